// SPDX-License-Identifier: MIT
// The Keys page: each action's key on the keyboard and button on a pad.
#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/menus.h"
#include "shell/game_state.h"
#include "sound/sound.h"

void KeysPageHandler() {
  PollKeyboard();
  if (IsKeyDown(KeyEscape) && GateClear()) {
    ActOnGatedKey();
    PlayMenuEffect(EffectMenu);
    game.menuPage = OptionsPage;
    game.moreItem = 1;
  }
  ReleaseGateUnlessDown({KeyEscape});
}

void DrawKeysPage() {
  DrawLayoutBackground(TexMenuBack);
  DrawLayoutText(DrawTextLarge, game.text.word[WordKeysTitle], 60, 295, 760, 345, 0xFFFFFF37);
}
