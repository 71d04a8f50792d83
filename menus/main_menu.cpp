// SPDX-License-Identifier: MIT
// The main menu: the main page with its five rows, the new-game options page
// (level, speed, sound) and the information page.
#include <cstdio>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/menus.h"
#include "persistence/persistence.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

// The information page's fixed first lines: the name, the version and the day
// it was released (the build's).
constexpr const char* InformationHeader =
    "Tarvanel\n"
    "Version " TARVANEL_VERSION ";   " TARVANEL_RELEASE_DAY "\n";

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t NoteYellow = 0xFFFFFF37;

constexpr int32_t MainRows = 5;
constexpr int32_t OptionRows = 3;

void ChooseMainRow() {
  switch (game.menuItem) {
    case 0:  // new game: the options page, with the level row highlighted
      game.menuPage = 1;
      if (game.jar.level < 1)
        game.jar.level = 1;
      break;
    case 1:  // continue the saved game; without a file the menu stays
      NewSinglePlayerGame();
      game.scene = LoadSavedGame() ? SceneGame : SceneMenu;
      break;
    case 2:                        // endless mode, always from the slowest speed
      PlayMenuEffect(EffectMenu);  // this row clicks twice
      game.jar.level = 0;
      game.jar.speed = 1;
      NewChosenGame();
      break;
    case 3:
      game.menuPage = 2;
      break;
    case 4:
      game.scene = SceneClosing;
      break;
    default:
      break;
  }
}

// The highlighted value of the options page, one step up or down. Level and
// speed stop at their ends; the key still clicks there.
void ChangeOption(int32_t step) {
  switch (game.menuItem) {
    case 0:
      if ((step > 0 && game.jar.level < HighestLevel) || (step < 0 && game.jar.level > 1)) {
        game.jar.level += step;
      }
      break;
    case 1:
      if ((step > 0 && game.jar.speed < HighestSpeed) || (step < 0 && game.jar.speed > 1)) {
        game.jar.speed += step;
      }
      break;
    case 2:
      game.soundOption = step > 0 ? 1 : 0;
      break;
    default:
      break;
  }
}

int32_t NextRow(int32_t rows) {
  return game.menuItem + 1 >= rows ? 0 : game.menuItem + 1;
}
int32_t PreviousRow(int32_t rows) {
  return game.menuItem - 1 < 0 ? rows - 1 : game.menuItem - 1;
}

const char* Text(int key) {
  return game.text.entry[key];
}

// Sprites and texts placed in the 800 x 600 layout.
void Picture(TextureId texture, float texels, float drawn, float x, float y) {
  const platform::Vec2 size{drawn / texels * game.scale.sx, drawn / texels * game.scale.sy};
  const platform::Vec2 at{x * game.scale.sx, y * game.scale.sy};
  SpriteDraw(texture, 0.0f, 0.0f, texels, texels, &size, nullptr, 0.0f, &at, White);
}

void Words(TextPrimitive draw, const char* text, float left, float top, float right, float bottom,
           uint32_t argb = White) {
  DrawLayoutText(draw, text, left, top, right, bottom, argb);
}

void DrawMainPage() {
  DrawLayoutBackground(TexMenuBack);
  DrawHighlightBar(game.menuItem);
  Words(DrawTextLarge, Text(1), 280, 340, 750, 500);
  Words(DrawTextLarge, Text(2), 245, 390, 750, 500);
  Words(DrawTextLarge, Text(4), 255, 440, 750, 500);
  Words(DrawTextLarge, Text(5), 265, 490, 750, 590);
  Words(DrawTextLarge, Text(6), 330, 540, 750, 590);
  // The way to the further pages, at the foot beside the rows.
  Words(DrawTextSmall, game.text.word[WordMoreHint], 560, 565, 795, 600, NoteYellow);
}

void DrawOptionsPage() {
  DrawLayoutBackground(TexNgBack);
  Picture(TexCursor, 32, 16, 206.0f + 15.9f * static_cast<float>(game.jar.level - 1), 225);
  Picture(TexCursor, 32, 16, 192.0f + 120.0f * static_cast<float>(game.jar.speed - 1), 400);
  Picture(TexSel1, 256, 321.28f, 149, 177.0f * static_cast<float>(game.menuItem) - 30.0f);
  Picture(TexSel2, 128, 153.6f, game.soundOption == 1 ? 299.0f : 159.0f, 470);
  Words(DrawTextMedium, Text(7), 180, 28, 750, 500);
  Words(DrawTextSmall, Text(8), 205, 109, 750, 500);
  Words(DrawTextSmall, Text(9), 205, 289, 750, 600);
  Words(DrawTextSmall, Text(10), 205, 467, 750, 600);
  Words(DrawTextSmall, Text(11), 205, 535, 750, 600);
  Words(DrawTextSmall, Text(12), 345, 535, 750, 600);
  Words(DrawTextMedium, Text(13), 455, 500, 750, 600, NoteYellow);
  // A two-digit level starts further left so it stays in its box.
  Words(DrawTextLarge, DecimalText(game.jar.level).text, game.jar.level < 10 ? 510.0f : 500.0f, 179,
        750, 600);
  Words(DrawTextLarge, DecimalText(game.jar.speed).text, 510, 357, 750, 600);
}

void DrawInformationPage() {
  DrawLayoutBackground(TexMenuBack);
  // The name and the version, then how to play and the credits in the words
  // of the text table.
  char page[sizeof game.text.information + 64];
  std::snprintf(page, sizeof page, "%s%s", InformationHeader, game.text.information);
  Words(DrawTextSmall, page, 250, 300, 750, 600);
  Words(DrawTextSmall, Text(15), 250, 550, 750, 600, NoteYellow);
}

}  // namespace

bool MenuKeyActs(bool down) {
  if (!down || !GateClear())
    return false;
  ActOnGatedKey();
  PlayMenuEffect(EffectMenu);
  return true;
}

void MainPageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyReturn) || IsKeyDown(KeyRight)))
    ChooseMainRow();
  if (MenuKeyActs(IsKeyDown(KeyDown)))
    game.menuItem = NextRow(MainRows);
  if (MenuKeyActs(IsKeyDown(KeyUp)))
    game.menuItem = PreviousRow(MainRows);
  // Tab opens the More page; the five rows keep their keys.
  if (MenuKeyActs(IsKeyDown(KeyTab))) {
    game.menuPage = MorePage;
    game.moreItem = 0;
  }
  ReleaseGateUnlessDown({KeyDown, KeyRight, KeyReturn, KeyUp, KeyTab});
}

void OptionsPageHandler() {
  PollKeyboard();
  // Escape always leads back, even right after another key acted.
  if (IsKeyDown(KeyEscape)) {
    ActOnGatedKey();
    PlayMenuEffect(EffectMenu);
    game.menuItem = 0;
    game.menuPage = 0;
  }
  if (MenuKeyActs(IsKeyDown(KeyRight)))
    ChangeOption(+1);
  if (MenuKeyActs(IsKeyDown(KeyLeft)))
    ChangeOption(-1);
  if (MenuKeyActs(IsKeyDown(KeyDown)))
    game.menuItem = NextRow(OptionRows);
  if (MenuKeyActs(IsKeyDown(KeyReturn)))
    NewChosenGame();  // a level-mode game at the chosen level
  if (MenuKeyActs(IsKeyDown(KeyUp)))
    game.menuItem = PreviousRow(OptionRows);
  ReleaseGateUnlessDown({KeyDown, KeyRight, KeyLeft, KeyReturn, KeyUp});
}

void DrawMenu() {
  if (!BeginFrame())
    return;
  switch (game.menuPage) {
    case 0:
      DrawMainPage();
      break;
    case 1:
      DrawOptionsPage();
      break;
    case 2:
      DrawInformationPage();
      break;
    default:
      DrawMorePages();
      break;
  }
  EndFrame();
}
