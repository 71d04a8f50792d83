// SPDX-License-Identifier: MIT
// The one record of everything that changes while Tarvanel runs.
//
// The rooms above the rules read and write the single global `game`;
// operations are free functions without objects. The rules act on the Jar they
// are handed and never see `game`; the single-player game's is game.jar. Every field carries its
// unit or range. Fields are grouped by the subsystem that owns them; the start values are the
// values the program begins with.
#pragma once

#include <array>
#include <cstdint>

#include "match/match.h"
#include "platform/platform.h"
#include "play/play.h"
#include "rules/jar.h"
#include "rules/key_codes.h"
#include "rules/rules.h"

// Scenes of the main loop.
enum Scene : int32_t {
  SceneTitle = 0,    // title sequence; game textures and sounds not loaded yet
  SceneMenu = 1,     // main menu and its pages
  SceneGame = 2,     // a game in progress: running, paused, or at a level's end
  SceneClosing = 3,  // closing screen after the player chose to leave
  SceneMatch = 4,    // a match of two jars (game.match)
};

// The back buffer's size and how the 800 x 600 layout maps onto it; fixed at start-up.
struct ScreenScale {
  float screenWidth = 800.0f;   // back-buffer pixels
  float screenHeight = 600.0f;  // back-buffer pixels
  float sx = 1.0f;              // pixels per layout unit, x
  float sy = 1.0f;              // pixels per layout unit, y
  float cellWidth = 40.32f;     // pixels, one board cell
  float cellHeight = 40.32f;    // pixels, one board cell
  float boardLeft = 238.0f;     // pixels, x of the jar's left edge
  float boardTop = 63.16f;      // pixels, y of the jar's top edge
};

// The words of the screens beyond the main menu's own, named in local.ini by the
// key beside each (see WordEntries in menus/text_table.cpp).
enum Word : int32_t {
  WordMoreHint,   // the main page's foot: how to reach the More page
  WordMoreTitle,  // the More page's title
  WordOptions,    // the row and the page of the options
  WordMoreNote,   // the More page's foot: its keys
  WordLanguage,   // the options' rows and their values
  WordAutomatic,
  WordEnglish,
  WordGerman,
  WordKeys,
  WordMusicVolume,
  WordEffectsVolume,
  WordPace,
  WordMotion,
  WordMotionFull,
  WordMotionReduced,
  WordOptionsNote,  // the Options page's foot: its keys
  WordKeysTitle,    // the Keys page
  WordKeyboard,
  WordPad,
  WordResetKeys,
  WordPressKey,    // while a key is being taken
  WordKeyInUse,    // a key refused because another action has it
  WordKeysNote,    // the Keys page's foot: its keys
  WordActionLeft,  // the actions, in the order of Action
  WordActionRight,
  WordActionTurn,
  WordActionTurnBack,
  WordActionDrop,
  WordActionPause,
  WordActionSave,
  WordActionChoose,
  WordActionMore,
  WordKeyUp,  // the names of keys the screens show in the player's language
  WordKeySpace,
  WordDPad,
  WordKeyReturn,  // the keyboard keys named in words, the keypad with {key} filled in
  WordKeyBackspace,
  WordKeyLeftControl,
  WordKeyRightControl,
  WordKeyLeftShift,
  WordKeyRightShift,
  WordKeyLeftAlt,
  WordKeyRightAlt,
  WordKeyHome,
  WordKeyEnd,
  WordKeyPageUp,
  WordKeyPageDown,
  WordKeyInsert,
  WordKeyDelete,
  WordKeyKeypad,
  WordTwoPlayers,  // the match: the More page's rows, its set-up page and its screen
  WordAgainstComputer,
  WordPlayerOne,
  WordPlayerTwo,
  WordComputer,
  WordStrength,
  WordEasy,
  WordMedium,
  WordHard,
  WordStartMatch,
  WordMatchSetupNote,
  WordWinsRound,
  WordWinsMatch,
  WordRoundShared,
  WordMatchDrawn,
  WordLeaveMatch,
  WordYou,  // the match screen's names, marks, panels and attack tray
  WordYouPaused,
  WordPausedBy,
  WordRoundNumber,
  WordWinMark,
  WordLoseMark,
  WordDrawMark,
  WordRematch,
  WordChangeSettings,
  WordMenu,
  WordHalvesComing,
  WordHalvesSent,
  WordMusicTrack,  // the Options page's Music row and its values
  WordTrack,
  WordMusicTurns,
  WordMusicOff,
  WordDailyJar,  // today's jar: the More page's row, its result page and the shared text
  WordLastGame,
  WordWatch,
  WordShare,
  WordBackToMenu,
  WordPractice,
  WordCleared,  // a result: {time} and {score} filled in
  WordNotCleared,
  WordTodayWaiting,
  WordToday,   // the More page's line: {result} filled in
  WordStreak,  // {days} filled in
  WordShared,
  WordShareDaily,     // the shared text: {date} and {result} filled in
  WordShareGame,      // {result} filled in
  WordSharePractice,  // the shared text of a practice game
  WordPracticeMark,   // the game screen's and the result page's mark of a practice game
  WordDailyCounts,    // the page before the day's first game
  WordDailySameJar,
  WordDailyLevel,  // {level} and {speed} filled in
  WordDailyPlay,
  WordDailyStartNote,  // the player's keys filled in
  WordResultCleared,   // the result page
  WordResultNotCleared,
  WordResultTime,
  WordResultScore,
  WordCopied,  // what became of a shared text
  WordCopiedAlone,
  WordSharedAlone,
  WordShareFailed,
  WordReplayReached,  // {result} filled in
  WordLinkClaims,     // {result} filled in
  WordVerified,
  WordNotVerified,
  WordReplayNote,
  WordReplayMark,  // shown on the game screen while a replay plays
  WordOnline,      // the Options page's row, and its two values
  WordOnlineOff,
  WordOnlineOn,
  WordPlayerName,  // the Options page's row of the ranking's name
  WordNameNone,
  WordNameTyping,      // the note while a name is typed
  WordOnlinePlace,     // {place} and {of} filled in
  WordOrdinals,        // the endings of a place: "th st nd rd", or "." alone
  WordOnlineWaiting,   // the day's result not yet with the server
  WordOnlineChecking,  // the server replays it
  WordOnlineRefused,   // {reason} filled in
  WordRanking,         // the More page's row, and the heading of its page
  WordRankingRow,      // {place}, {name} and {result} filled in
  WordRankingNone,     // no result of the day verified yet
  WordRankingOff,      // Online is off
  WordRankingNote,
  WordCount
};

// Every word the game shows, by its key number in local.ini (string1 .. string28).
constexpr int TextEntries = 29;
constexpr int TextEntryBytes = 512;  // room for a joined entry: 254 + LF + 254 + NUL
// The information page's lines on how to play and who made the game: info1 ..
// info5 of local.ini, joined by line feeds.
constexpr int InformationLines = 5;
constexpr int InformationBytes = InformationLines * 255;  // 254 a line, LF or NUL after each
struct TextTable {
  char entry[TextEntries][TextEntryBytes] = {};  // single-byte text, NUL-terminated
  char information[InformationBytes] = {};       // single-byte text, NUL-terminated
  char word[WordCount][TextEntryBytes] = {};     // the further screens' words, by Word
};

// The switches of settings.cfg.
struct Settings {
  bool fullScreen = false;  // full screen at the desktop's size, else an 800 x 600 window
  bool soundOn = true;      // effects are set up and may play; cleared if set-up fails
};

// Everything that changes while Tarvanel runs. The game in play, as the rules
// and play/ run it (the frame clock, the keys, the options, the jar and the
// pause), is the PlayState it is made of; the rest is grouped by the room that
// owns it.
struct GameState : PlayState {
  // --- The player's online options (options.cfg; never a run's) ---
  OnlineOptions online;

  // --- Application shell: frame loop and scene switch ---
  int32_t scene = SceneTitle;
  bool active = false;         // frames run only while set
  bool quitRequested = false;  // Shutdown asked the loop to end
  int64_t startSeconds = 0;    // wall-clock seconds at start-up
  uint32_t startTick = 0;      // ms tick at start-up
  TickWraps tickWraps;         // CurrentSeconds' count of the tick's wraps

  TextTable text;
  Settings settings;

  // --- The match ---
  Match match;  // two jars side by side, while scene is SceneMatch

  // --- Graphics ---
  ScreenScale scale;
  bool deviceLost = false;          // the last present reported the drawing surface lost
  bool gameTexturesLoaded = false;  // the title sequence ended and loaded the game textures

  // --- Menus and screens ---
  int32_t titleStep = 0;    // 0 logo in, 1 logo held/out, 2 loading in, 3 held, 4 done
  float titleFade = 0.0f;   // alpha of the title picture, 0..255 scale
  float titleHold = 0.0f;   // frames a title picture has been fully shown
  int32_t menuPage = 0;     // 0 main, 1 new-game options, 2 information, MorePage..
  bool typingName = false;  // the Options page's name row takes letters
  std::string typedName;    // the name as typed so far
  int32_t moreItem = 0;     // highlighted row of the More, Options and Keys pages
  int32_t keysColumn =
      0;                  // the Keys page: 0 and 1 the keyboard and the pad, 2..5 a match's players
  int32_t takingKey = 0;  // the Keys page: 0, or taking its row's new key (keys_page.cpp)
  bool keyRefused = false;  // the last key pressed there is another action's

  // --- Today's jar and replays ---
  bool replaying = false;      // the frames are a replay's: no file of the player's is written
  bool continuedGame = false;  // the game in play was continued from savegame.sav
  // What became of the text a result page shared (while daily.shared is set),
  // and whether it held the game's replay link.
  platform::ShareResult shareResult = platform::ShareResult::Copied;
  bool sharedLink = false;
};

extern GameState game;

// A room below the shell that finds the run must end asks for it here; the
// shell, which owns the end (endOfRun: Shutdown), ends it at once, so nothing
// more of the frame is drawn. Without a shell the loop only stops.
void AskToEnd();
extern void (*endOfRun)();

// Wall-clock seconds: the start-up second plus the whole seconds the tick has
// run since, both clocks from the platform.
int64_t CurrentSeconds();
// Today, by the platform's clock (a day of rules/daily.h).
int32_t Today();
// The rules' view of the game's frame as it stands: SpeedClass, the pace, the
// jar's place on the single-player screen, the wall clock and the big germs'
// cycle. Read afresh at every call, since a handler can change them.
JarContext GameContext();
// The same as play/ takes it: the wall clock and the jar's place.
PlayFrame GameFrame();
