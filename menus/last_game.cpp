// SPDX-License-Identifier: MIT
// The last game played, kept in memory from its start as a version 4 demo, so
// that it can be watched again and shared as a link; and a replay's count of
// frames and its verdict.
#include "menus/last_game.h"

#include <cstdio>
#include <cstring>

#include "demo/replay_link.h"
#include "input/input.h"
#include "menus/game_start.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "online/online.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "play/replay.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

struct Recording {
  bool on = false;
  demo::GameRecording game;
  uint32_t lastTick = 0;  // the tick of the frame recorded last
};
Recording recording;

struct LastGame {
  bool kept = false;
  demo::Demo demo;
  GameResult result;
};
LastGame last;

struct Replay {
  bool on = false;
  uint64_t framesLeft = 0;
  GameResult claimed;
  bool inSession = false;  // the session goes on after it
  bool over = false;       // its last frame has run, and `reached` holds its result
  bool shown = false;      // its page is up
  GameResult reached;      // what it reached by its last frame
  bool startHolds = true;  // its start claims nothing the replay cannot check (StartHolds)
  bool backHeld = false;   // the one watching held a key that leaves it, in the frame before
};
Replay replay;
GameState watcher;  // the session as it was when the watching began

// How the replay of a link given at start ended, for the run's last words.
struct LinkEnd {
  bool reached = false;  // it played to its end
  GameResult result;
  GameResult claimed;
  bool verified = false;
};
LinkEnd linkEnd;

std::bitset<256> NamedKeys(const uint8_t keys[256]) {
  std::bitset<256> bits;
  for (int k = 0; k < demo::KeyCount; ++k) {
    if (keys[demo::Keys[k].code])
      bits.set(static_cast<size_t>(demo::Keys[k].code));
  }
  return bits;
}

void BeginRecording() {
  GameMode mode = GameMode::Level;
  if (game.daily.playing)
    mode = GameMode::Daily;
  else if (game.jar.level == 0)
    mode = GameMode::Endless;
  recording.game = demo::GameRecording{};
  demo::Demo& d = recording.game.demo;
  d.version = demo::GameStartVersion;
  d.width = static_cast<int>(game.scale.screenWidth);
  d.height = static_cast<int>(game.scale.screenHeight);
  d.fullScreen = game.settings.fullScreen;
  d.soundOn = game.settings.soundOn;
  // The game's seconds are the start-up second plus the whole seconds the tick
  // ran since; a start-up clock moved on by whole seconds gives the same ones,
  // and lies within a second of this frame.
  const uint32_t now = platform::Ticks();
  const uint32_t seconds = (now - platform::StartupTicks()) / 1000;
  d.seconds = platform::StartupSeconds() + seconds;
  d.tick = platform::StartupTicks() + seconds * 1000;
  d.options = ChangedOptionsText(game.options);
  d.start = GameStartText(CurrentGameStart(mode));
  recording.lastTick = d.tick;
  recording.on = true;
}

void RecordFrame() {
  uint8_t keys[256];
  bool focused = true;
  platform::FrameKeys(keys, &focused);
  const uint32_t now = platform::Ticks();
  demo::Run frame{1, now - recording.lastTick, focused ? NamedKeys(keys) : std::bitset<256>{},
                  !focused};
  recording.lastTick = now;
  if (!demo::RecordFrames(&recording.game, frame)) {
    // Too long to keep or to link: no game is kept, rather than the one before.
    recording = Recording{};
    last = LastGame{};
    std::fputs("tarvanel: the game has run longer than a replay holds; it is not kept\n", stderr);
  }
}

// The game in play's result so far (play's rule at this frame's tick).
GameResult ResultSoFar() {
  return ResultSoFar(game, platform::Ticks());
}

// A day's jar's first game keeps its result in daily.sav as soon as it has one.
void NoteDaily() {
  if (game.daily.playing && !game.daily.practice)
    NoteDailyResult({game.daily.day, game.result.cleared, game.result.timeMs, game.result.score});
}

void FollowFrame(int32_t sceneBefore) {
  const bool began = sceneBefore == SceneMenu && game.scene == SceneGame && !replay.on;
  if (began) {
    game.gameStartTick = platform::Ticks();
    game.gameEnded = false;
    game.result = GameResult{};
    // A game continued from its saved file begins where no replay can start.
    const bool continued = game.continuedGame;
    game.continuedGame = false;
    if (!continued)
      BeginRecording();
    return;
  }
  if (sceneBefore != SceneGame)
    return;
  if (recording.on)
    RecordFrame();
  if (game.scene == SceneGame) {
    const bool noted = game.gameEnded;
    FollowResult(game, platform::Ticks());
    if (!noted && game.gameEnded)
      NoteDaily();
    return;
  }
  // The game left for the menu: after its end, or from the pause menu.
  if (!game.gameEnded) {
    NoteResult(game, platform::Ticks());
    NoteDaily();
  }
  if (!replay.on) {
    FinishLastGame();
    // The day's first game goes to the day's ranking (once Online is on).
    if (game.daily.playing && !game.daily.practice && !game.replaying)
      SubmitDailyResult(game.daily.day, LastGameLink());
  }
  // Only a day's jar draws from a fixed seed; the next game draws as always.
  game.jar.fixedChance = false;
  game.daily.playing = game.daily.playing && game.menuPage == DailyPage;
}

// The replay has played its last frame: the result it reached.
void ReplayOver(const GameResult& reached) {
  replay.reached = reached;
  replay.over = true;
  if (!replay.inSession)
    linkEnd = {true, replay.reached, replay.claimed, ReplayVerified()};
}

// Whether the one watching has just pressed a key that leaves the replay:
// Escape, or whatever pauses their game (the page's Back, a pad's B or Start).
// Their own keys in a session; a link's watcher has the shipped ones.
bool WatcherLeaves() {
  uint8_t keys[256];
  platform::WatcherKeys(keys);
  const KeyBindings& bindings = replay.inSession ? watcher.options.keys : KeyBindings{};
  const bool held = keys[KeyEscape] != 0 || ActionHeldIn(keys, bindings, ActionPause);
  const bool pressed = held && !replay.backHeld;
  replay.backHeld = held;
  return pressed;
}

}  // namespace

void FollowGame(int32_t sceneBefore) {
  // A replay is watched, not recorded; its result is followed as a game's,
  // and taken as it stands at the end of its last frame.
  const bool lastOfReplay = replay.on && replay.framesLeft == 1;
  if (replay.on && replay.framesLeft > 0)
    --replay.framesLeft;
  FollowFrame(sceneBefore);
  if (lastOfReplay) {
    ReplayOver(ReplayReached());  // as it stands at the end of this frame
  } else if (replay.on && !replay.over && WatcherLeaves()) {
    // Left before its end: the frames it had yet to play are dropped, and the
    // next frame is the watcher's own, where the watching began.
    platform::EndPlayback();
    PlayMenuEffect(EffectMenu);
    EndReplay();
  }
}

void FinishLastGame() {
  if (!recording.on)
    return;
  recording.on = false;
  last.kept = true;
  last.demo = std::move(recording.game.demo);
  last.result = ResultSoFar();
}

bool HaveLastGame() {
  return last.kept;
}

std::string LastGameLink() {
  if (!last.kept)
    return {};
  const std::string link = demo::EncodeLink(last.demo, last.result);
  if (link.empty())
    std::fputs("tarvanel: the last game is too long for a replay link\n", stderr);
  return link;
}

void BeginReplay(uint64_t frames, const GameResult& claimed, bool inSession, bool startHolds) {
  if (!inSession) {
    // A link given at start comes back to the main menu, with the game's
    // pictures and sounds loaded as the title's end loads them.
    if (!game.gameTexturesLoaded)
      EndTitleSequence();
    game.scene = SceneMenu;
    game.menuPage = MainPage;
    game.menuItem = 0;
    linkEnd = LinkEnd{};
  }
  watcher = game;
  replay = Replay{true, frames, claimed, inSession, false, false, {}, startHolds, false};
  game.replaying = true;
  if (frames == 0)
    ReplayOver(GameResult{});  // no frame: nothing reached
}

void BeginReplayAtStart(const demo::Demo& recording, const demo::Demo& shown,
                        const GameResult& claimed, const GameStart& start) {
  uint64_t frames = 0;
  for (const demo::Run& run : shown.runs) frames += run.frames;
  std::string edited;
  BeginReplay(frames, claimed, false, StartHolds(recording, start, &edited));
  BeginGameAt(start);
}

void ReplayFrameStart() {
  if (!replay.on || !replay.over || replay.shown)
    return;
  // The replay's frames are all played: this frame is the watcher's own.
  replay.shown = true;
  ShowReplayResult();
}

bool Replaying() {
  return replay.on;
}

GameResult ReplayClaimed() {
  return replay.claimed;
}

GameResult ReplayReached() {
  return replay.over ? replay.reached : ResultSoFar();
}

bool ReplayVerified() {
  return replay.startHolds && ReplayReached() == replay.claimed;
}

void EndReplay() {
  // The keys as this frame read them stay, and the key that left acts again
  // only once it has been let go.
  uint8_t held[256];
  uint8_t keys[256];
  std::memcpy(held, game.heldKeys, sizeof held);
  std::memcpy(keys, game.KeyState, sizeof keys);
  replay = Replay{};
  game = watcher;
  std::memcpy(game.heldKeys, held, sizeof held);
  std::memcpy(game.KeyState, keys, sizeof keys);
  ActOnGatedKey();
}

bool LinkReplayEnd(GameResult* reached, GameResult* claimed, bool* verified) {
  *reached = linkEnd.result;
  *claimed = linkEnd.claimed;
  *verified = linkEnd.verified;
  return linkEnd.reached;
}

GameResult LastGameResult() {
  return last.result;
}

int32_t LastGameDay() {
  GameStart start;
  std::string error;
  const bool daily =
      last.kept && ParseGameStart(last.demo.start, &start, &error) && start.mode == GameMode::Daily;
  return daily ? start.day : -1;
}

void WatchLastGame() {
  GameStart start;
  std::string error;
  if (!last.kept || !ParseGameStart(last.demo.start, &start, &error))
    return;
  // The game up to its end, not the wait on its last prompt.
  const demo::Demo shown = UpToItsEnd(last.demo);
  uint64_t frames = 0;
  for (const demo::Run& run : shown.runs) frames += run.frames;
  // The session as it stands comes back when the watching ends: nothing the
  // replay does stays, and it writes none of the player's files. This frame,
  // the one that chose to watch, is counted down at its end too.
  BeginReplay(frames + 1, last.result, true, StartHolds(last.demo, start, &error));
  PlayerOptions options;
  ParseOptionsText(last.demo.options, &options, &error);
  options.language = watcher.options.language;  // the watcher's words
  game.options = options;
  platform::WatchRun(shown);
  BeginGameAt(start);
}

std::string LinkPage() {
  // Set when the game is built: the page's address, from the game's homepage.
  return std::string(TARVANEL_LINK_PAGE) + '#';
}
