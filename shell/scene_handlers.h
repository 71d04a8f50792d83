// SPDX-License-Identifier: MIT
// The handlers the scene dispatch calls, one table for the whole program. It
// holds the game's own handlers; a test of the frame loop may put recorders in
// their place to see which run, and in what order.
#pragma once

struct SceneHandlers {
  void (*titleStep)();
  void (*drawTitle)();
  void (*mainPage)();
  void (*optionsPage)();
  void (*endOfLevel)();  // also the information page's
  void (*drawMenu)();
  void (*pause)();
  void (*gameInput)();
  void (*gameUpdate)();
  void (*levelCleared)();
  void (*drawGameScreen)();
  void (*closingPoll)();
  void (*drawClosing)();
  void (*morePages)();  // the More page and the pages it leads to
  void (*match)();      // a match's keys and frame
  void (*drawMatch)();
};

// The game's own handlers.
SceneHandlers GameSceneHandlers();
extern SceneHandlers sceneHandlers;
