// SPDX-License-Identifier: MIT
// The one record of everything that changes while Tarvanel runs.
//
// The rooms above the rules read and write the single global `game`;
// operations are free functions without objects. The rules act on the Jar they
// are handed and never see `game`; the single-player game's is game.jar. Every field carries its unit or range. Fields are
// grouped by the subsystem that owns them; the start values are the values the
// program begins with.
#pragma once

#include <array>
#include <cstdint>

#include "match/match.h"
#include "platform/key_codes.h"
#include "rules/jar.h"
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
// key beside each (see WordEntries in shell/text_table.cpp).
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
  WordRounds,
  WordWinsRound,
  WordWinsMatch,
  WordRoundShared,
  WordMatchDrawn,
  WordMatchEndNote,
  WordLeaveMatch,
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
  WordReplayReached,  // {result} filled in
  WordLinkClaims,     // {result} filled in
  WordVerified,
  WordNotVerified,
  WordReplayNote,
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

// What the player does with the keys. Each action has one key of the keyboard
// and one or more buttons of a pad; the game's own keys (KeyCode) stand for the actions,
// so the screens read an action as they always read its key.
enum Action : int32_t {
  ActionLeft,      // Left: move left
  ActionRight,     // Right: move right
  ActionTurn,      // Space: turn clockwise
  ActionTurnBack,  // Up: turn anticlockwise, and up in the menus
  ActionDrop,      // Down: drop fast, and down in the menus
  ActionPause,     // Escape: pause, and back in the menus
  ActionSave,      // F5: save the game
  ActionChoose,    // Return: choose a menu row
  ActionMore,      // Tab: the More page
  ActionCount
};

enum Language : int32_t {
  LanguageAutomatic = 0,
  LanguageEnglish = 1,
  LanguageGerman = 2,
  LanguageCount
};

// The paces the Options page offers, fastest first, in percent; and the
// loudest of the volumes, which run from 0 (silence) up to it.
constexpr std::array<int32_t, 4> Paces = {100, 75, 50, 25};
constexpr int32_t LoudestVolume = 10;

// The game's own key of each action, in the order of Action.
constexpr std::array<int32_t, ActionCount> ActionKeys = {
    KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown, KeyEscape, KeyF5, KeyReturn, KeyTab};

// A set of a pad's buttons: bit i is the button of code KeyPadUp + i, or of
// the second pad's KeySecondPadUp + i.
constexpr uint16_t PadBit(int code) {
  return static_cast<uint16_t>(1u << (code >= KeyPadUp ? code - KeyPadUp : code - KeySecondPadUp));
}

// Which key of the keyboard and which buttons of a pad give each action. The
// shipped layout is the game's own keys, and on a pad the D-pad (and the left
// stick, which holds the D-pad's buttons) for the arrows, A to turn and to
// choose, X to turn back, B and Start to pause, Back to save and Y for More.
struct KeyBindings {
  std::array<int32_t, ActionCount> keyboard = ActionKeys;
  std::array<uint16_t, ActionCount> pad = {
      PadBit(KeyPadLeft), PadBit(KeyPadRight),
      PadBit(KeyPadA),    static_cast<uint16_t>(PadBit(KeyPadUp) | PadBit(KeyPadX)),
      PadBit(KeyPadDown), static_cast<uint16_t>(PadBit(KeyPadB) | PadBit(KeyPadStart)),
      PadBit(KeyPadBack), PadBit(KeyPadA),
      PadBit(KeyPadY)};
  bool operator==(const KeyBindings&) const = default;
};

// The actions of a match's player: moving, turning, dropping and pausing (the
// first MatchActions of Action). In a match of two at one keyboard, player one
// plays on its left (A and D move, W turns, Q turns back, S drops, E pauses),
// player two on the arrows and the keys beside them (Right Control turns, Up
// turns back, Down drops, Right Shift pauses); each has a pad of their own,
// with the single player's buttons. Against the computer the human plays with
// the single player's keys.
constexpr int MatchActions = ActionPause + 1;
constexpr KeyBindings MatchKeys(int side) {
  KeyBindings keys;
  keys.keyboard =
      side == 0 ? std::array<int32_t, ActionCount>{0x1E, 0x20, 0x11, 0x10, 0x1F, 0x12}
                : std::array<int32_t, ActionCount>{KeyLeft, KeyRight, 0x9D, KeyUp, KeyDown, 0x36};
  for (int action = MatchActions; action < ActionCount; ++action) keys.pad[action] = 0;
  return keys;
}
// The Options page's Music row: one of the three tracks, each in turn (the
// next one at each new level or game), or no music.
enum MusicChoice : int32_t {
  MusicOff,
  MusicTrack1,
  MusicTrack2,
  MusicTrack3,
  MusicEachInTurn,
  MusicChoices
};

// What the player chose on the Options page; kept in options.cfg in the
// player's folder. The defaults are the game as it always was.
struct PlayerOptions {
  int32_t language = LanguageAutomatic;
  int32_t musicVolume = 6;     // 0..10; 0 is silence
  int32_t effectsVolume = 10;  // 0..10; 0 is silence
  int32_t pace = 100;  // percent of the capsule's sinking and the pieces' fall: 100, 75, 50, 25
  bool reducedMotion = false;  // the title shows its pictures at once; the big germs stand still
  KeyBindings keys;
  std::array<KeyBindings, 2> matchKeys = {MatchKeys(0), MatchKeys(1)};  // a match's two players
  int32_t musicTrack = MusicTrack1;  // MusicChoice: what a game plays
};

// The switches of settings.cfg.
struct Settings {
  bool fullScreen = false;  // full screen at the desktop's size, else an 800 x 600 window
  bool soundOn = true;      // effects are set up and may play; cleared if set-up fails
};

// One day of today's jar, as daily.sav keeps it: the result of the day's first game.
struct DailyResult {
  int32_t day = 0;       // days since 1970-01-01, UTC (rules/daily.h)
  bool cleared = false;  // every germ of the jar was destroyed
  int32_t timeMs = 0;    // ms from the game's start to its end (the clearing, or the loss)
  int32_t score = 0;     // points reached, 0..HighestCount
  bool operator==(const DailyResult&) const = default;
};
constexpr int DailyHistoryDays = 400;  // the newest days daily.sav keeps

// Today's jar: the history of daily.sav and the daily game in play.
struct DailyState {
  DailyResult history[DailyHistoryDays] = {};  // days in rising order
  int32_t days = 0;                            // entries of history in use, 0..DailyHistoryDays
  bool playing = false;                        // the game in play is a day's jar
  bool practice = false;  // that day had its result already when the game began
  int32_t day = 0;        // the day of the jar in play
  bool shared = false;    // its result page has shared it
};

// The game in play, or the last one, as a replay or a shared text tells it.
struct GameResult {
  bool cleared = false;  // its last level ended with every germ destroyed
  int32_t timeMs = 0;    // ms from its start to the end of its last level
  int32_t score = 0;     // points reached then
  bool operator==(const GameResult&) const = default;
};

// How often the 32-bit millisecond tick has come round since start-up.
struct TickWraps {
  uint32_t lastElapsed = 0;  // ms since start-up, modulo 2^32, at the last reading
  int64_t wraps = 0;
};

struct GameState {
  // --- Application shell: frame loop and scene switch ---
  int32_t scene = SceneTitle;
  bool active = false;           // frames run only while set
  bool quitRequested = false;    // Shutdown asked the loop to end
  int32_t windowStart = 0;       // ms tick at which the frame-rate window began
  int32_t windowFrames = 0;      // frames counted in the open window
  int32_t fpsCount = 0;          // frames counted in the last closed window
  float framesPerSecond = 0.0f;  // fpsCount as a float
  float SpeedClass = 0.0f;       // factor on every per-frame motion: 1, 2 or 3
  uint32_t gateFrames = 0;       // frames since the key gate last ticked
  int64_t startSeconds = 0;      // wall-clock seconds at start-up
  uint32_t startTick = 0;        // ms tick at start-up
  int64_t frame = 0;             // frames run since start-up
  TickWraps tickWraps;           // CurrentSeconds' count of the tick's wraps

  TextTable text;
  Settings settings;
  PlayerOptions options;

  // --- Graphics ---
  ScreenScale scale;
  bool deviceLost = false;          // the last present reported the drawing surface lost
  bool gameTexturesLoaded = false;  // the title sequence ended and loaded the game textures

  // --- Input ---
  uint8_t KeyState[256] = {};  // the game's own keys (KeyCode) as the bindings give them
  uint8_t heldKeys[256] = {};  // the machine's keys and pad buttons as the platform handed them
  // The pad's buttons seen by the last two frames that read the keys, for
  // "choose", which a pad button gives only in the first frame of its press.
  int64_t padFrame = -1;        // game.frame of the last read
  uint16_t padHeld = 0;         // buttons held then
  int64_t padFrameBefore = -1;  // the read before that one
  uint16_t padHeldBefore = 0;
  bool keyGate = false;  // while set, gated keys do not act

  // --- Game rules: the single-player game's jar, and what is not a jar's ---
  Jar jar;
  JarShown shownFalls;     // the falling phase as this frame's picture shows it
  Match match;             // two jars side by side, while scene is SceneMatch
  int32_t bestScore = 0;   // best score of the current mode
  float germPhase = 1.0f;  // 1.0 .. 4.0, germ picture cycle
  float germAngle[3] = {5.2359877f, 7.3303833f, 3.1415927f};  // radians, big germ swing
  int16_t germAngleDir[3] = {1, 1, 1};                        // +1 or -1
  bool paused = false;                                        // the pause menu is up
  bool frameRateShown = false;                                // F toggles the frame counter

  // --- Menus and screens ---
  int32_t titleStep = 0;   // 0 logo in, 1 logo held/out, 2 loading in, 3 held, 4 done
  float titleFade = 0.0f;  // alpha of the title picture, 0..255 scale
  float titleHold = 0.0f;  // frames a title picture has been fully shown
  int32_t menuPage = 0;    // 0 main, 1 new-game options, 2 information, MorePage..
  int32_t moreItem = 0;    // highlighted row of the More, Options and Keys pages
  int32_t keysColumn =
      0;                  // the Keys page: 0 and 1 the keyboard and the pad, 2..5 a match's players
  int32_t takingKey = 0;  // the Keys page: 0, or taking its row's new key (keys_page.cpp)
  bool keyRefused = false;  // the last key pressed there is another action's
  int32_t menuItem = 0;     // highlighted row (also the pause menu's)
  int32_t soundOption = 1;  // 0/1: effects play during a game

  // --- Today's jar and replays ---
  DailyState daily;
  bool replaying = false;      // the frames are a replay's: no file of the player's is written
  uint32_t gameStartTick = 0;  // ms tick of the frame in which the game in play began
  bool gameEnded = false;      // its current level has ended and `result` tells how
  GameResult result;           // the game in play at the end of its last level
  bool continuedGame = false;  // the game in play was continued from savegame.sav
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
