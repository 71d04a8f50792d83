// SPDX-License-Identifier: MIT
#include <cstdio>

#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "match/match.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "online/online.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "shell/scene_handlers.h"
#include "shell/shell.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

// The window's words and icon. The icon is one of the game's own pictures,
// rendered into the game folder by the build.
constexpr const char* WindowTitle = "Tarvanel";
constexpr const char* WindowClass = "TARVANEL";
constexpr const char* WindowIcon = "icons/tarvanel-128.png";

// The handlers of the scene as it stood when the dispatch began: a handler that
// pauses the game or changes the scene steers the next frame, not this one.
void DispatchScene() {
  const int32_t scene = game.scene;
  switch (scene) {
    case SceneTitle:
      if (game.titleStep >= 4) {
        EndTitleSequence();
      } else {
        sceneHandlers.titleStep();
        sceneHandlers.drawTitle();
      }
      break;

    case SceneMenu: {
      const int32_t page = game.menuPage;
      if (page == 0) {
        sceneHandlers.mainPage();
      } else if (page == 1) {
        sceneHandlers.optionsPage();
      } else if (page == 2) {
        sceneHandlers.endOfLevel();  // on the information page it only leads back
      } else if (page >= MorePage) {
        sceneHandlers.morePages();
      }
      sceneHandlers.drawMenu();
      break;
    }

    case SceneGame:
      RunGameScene(game, {sceneHandlers.pause, sceneHandlers.endOfLevel, sceneHandlers.gameInput,
                          sceneHandlers.gameUpdate, sceneHandlers.levelCleared, ShowGameFrame});
      break;

    case SceneClosing:
      sceneHandlers.closingPoll();  // Escape ends the program here
      sceneHandlers.drawClosing();
      break;

    case SceneMatch:
      sceneHandlers.match();
      // A headless computer match shows only its end, so it runs as fast as
      // the rules do.
      if (!game.match.headless || game.match.stage == MatchOverStage)
        sceneHandlers.drawMatch();
      break;

    default:
      break;
  }
}

// The game's own handlers, fixed before the program starts.
constexpr SceneHandlers GameHandlers = {
    TitleStep,         DrawTitle,        MainPageHandler,   OptionsPageHandler,
    EndOfLevelHandler, DrawMenu,         PauseHandler,      GameInput,
    GameUpdate,        LevelClearedRule, DrawGameScreen,    ClosingScenePoll,
    DrawClosingScreen, MorePagesHandler, MatchSceneHandler, DrawMatchScreen};

}  // namespace

void ShowGameFrame() {
  // The falling phase advances only in frames that are shown: a lost surface
  // that cannot be rebuilt holds the game until the screen is back.
  game.shownFalls = JarShown{};
  if (SurfaceReady()) {
    PlayEvents events;
    FallsStep(game, GameFrame(), events);
    ActOnPlayEvents(events);
  }
  sceneHandlers.drawGameScreen();
}

SceneHandlers GameSceneHandlers() {
  return GameHandlers;
}

SceneHandlers sceneHandlers = GameHandlers;

// The rooms below ask for the end through AskToEnd; the shell ends the run.
const bool EndOfRunSet = (endOfRun = Shutdown, true);

bool StartUp() {
  TidyLeftoverSaves();
  LoadOptions();  // before the words: they follow the chosen language
  LoadDailyHistory();
  ReadTextTable();
  ReadSettings();
  platform::RunSwitches(&game.settings.fullScreen, &game.settings.soundOn);
  ComputeScreenScale(game.settings.fullScreen);
  game.startSeconds = platform::StartupSeconds();
  game.startTick = platform::StartupTicks();

  platform::WindowSpec window{};
  window.title = WindowTitle;
  window.className = WindowClass;
  window.width = static_cast<int>(game.scale.screenWidth);
  window.height = static_cast<int>(game.scale.screenHeight);
  window.fullScreen = game.settings.fullScreen;
  window.iconPath = WindowIcon;
  if (!platform::CreateGameWindow(window))
    return false;

  // Each failure has said why in one line by now (a game folder without its
  // title pictures has also asked to end): the window is never shown.
  bool ready = CreateDisplayDevice() && !game.quitRequested;
  if (ready && !SetUpKeyboard()) {
    std::fputs("tarvanel: the keyboard cannot be read\n", stderr);
    ready = false;
  }
  if (!ready) {
    platform::DestroyGameWindow();
    Shutdown();
    return false;
  }
  game.active = true;
  platform::ShowGameWindow();
  return true;
}

namespace {

// One turn of the loop, one frame. The frame waits for its moment first, then
// takes every event that came meanwhile, and only then fixes its keys: it is
// drawn and presented right after, so a key shows in the very next picture. No
// frame runs once Shutdown has asked the loop to end. False once the loop is to end.
bool LoopTurn() {
  if (game.quitRequested)
    return false;
  platform::AwaitFrame();
  for (platform::Event event = platform::PumpOneEvent(); event != platform::Event::None;
       event = platform::PumpOneEvent()) {
    if (event == platform::Event::Quit) {
      Shutdown();  // the player closed the window
      break;
    }
  }
  if (game.quitRequested || !game.active)
    return !game.quitRequested;
  if (platform::BeginFrameInput()) {
    RunFrame();
    if (afterFrame != nullptr)
      afterFrame();
  } else {
    Shutdown();  // a played-back run has shown its last frame
  }
  return !game.quitRequested;
}

}  // namespace

int MainLoop() {
  // The platform runs the turns: in a plain loop on the desktop, from the
  // browser's display frames in the browser.
  platform::RunFrames(LoopTurn, platform::DestroyGameWindow);
  return 0;
}

void RunFrame() {
  TickFrameClock(game, platform::Ticks());
  CurrentSeconds();  // read once a frame, so no wrap of the tick goes uncounted
  ReplayFrameStart();
  const int32_t sceneBefore = game.scene;
  DispatchScene();
  FollowGame(sceneBefore);
  UpdateMusic();  // after the handlers, so a pause or a level's end is heard in this frame
  OnlineStep(platform::Ticks());  // nothing at all while Online is off
  // The save key keeps a single-player game of the player's own while it is in
  // play: not at a level's end, not a replay's, which writes no file, nor
  // today's jar, which counts as it was first played.
  platform::SetSaveAvailable(game.scene == SceneGame && !game.jar.levelEnded && !game.replaying &&
                             !game.daily.playing);
}

void BeginComputerMatch(uint32_t seed, const int32_t strength[2], bool headless) {
  if (game.scene == SceneTitle)
    EndTitleSequence();
  for (int side = 0; side < 2; ++side) {
    MatchSide& player = game.match.sides[side];
    player.computer = true;
    player.strength = strength[side];
    player.level = 5;
    player.speed = 1;
  }
  game.match.latestRules = platform::LatestMatches();
  StartMatch(game.match, seed, GameContext());
  game.paused = false;
  game.menuItem = 0;
  game.scene = SceneMatch;
  game.match.headless = headless;
}

void (*atRunEnd)() = nullptr;
void (*afterFrame)() = nullptr;

void Shutdown() {
  if (atRunEnd != nullptr) {
    void (*runEnded)() = atRunEnd;
    atRunEnd = nullptr;
    runEnded();
  }
  // Each step is skipped when its part is already gone, so a second Shutdown
  // does nothing more.
  ForgetSound();
  ReleaseDisplayDevice();
  ReleaseKeyboard();
  game.quitRequested = true;
}
