// SPDX-License-Identifier: MIT
// The pages beyond the main menu: the More page, reached by Tab (the pad's Y,
// the page's "More" button), which lists the further screens, and the Options
// page. They use the menu's keys: Up and Down, Return to choose, Escape back;
// Left and Right change an option.
#include <algorithm>
#include <cstdio>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "rules/daily.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t NoteYellow = 0xFFFFFF37;

// The rows of the More page.
enum MoreRow : int32_t {
  MoreOptions,
  MoreTwoPlayers,
  MoreAgainstComputer,
  MoreDaily,
  MoreLastGame,
  MoreRows
};

// The rows of the Options page.
enum OptionRow : int32_t {
  RowLanguage,
  RowKeys,
  RowMusic,
  RowEffects,
  RowPace,
  RowMotion,
  RowMusicTrack,
  OptionRows
};

constexpr auto PaceCount = static_cast<int32_t>(Paces.size());

const char* WordText(Word word) {
  return game.text.word[word];
}

int32_t Wrapped(int32_t row, int32_t step, int32_t rows) {
  return (row + step + rows) % rows;
}

void OpenPage(int32_t page) {
  game.menuPage = page;
  game.moreItem = 0;
}

// One step of the highlighted option, stopping at its ends. The options are
// written at once: a change is kept even when the game is closed right after.
void ChangeOption(int32_t step) {
  PlayerOptions& options = game.options;
  switch (game.moreItem) {
    case RowLanguage:
      options.language = Wrapped(options.language, step, LanguageCount);
      ReadTextTable();
      break;
    case RowMusic:
    case RowEffects: {
      int32_t& volume = game.moreItem == RowMusic ? options.musicVolume : options.effectsVolume;
      volume = std::clamp(volume + step, 0, LoudestVolume);
      ApplyVolumes();
      break;
    }
    case RowPace: {
      int32_t index = 0;
      while (index < PaceCount && Paces[static_cast<size_t>(index)] != options.pace) ++index;
      // A step to the right slows the game: the paces are listed from the fastest.
      options.pace = Paces[static_cast<size_t>(std::clamp(index + step, 0, PaceCount - 1))];
      break;
    }
    case RowMotion:
      options.reducedMotion = step > 0;
      break;
    case RowMusicTrack:  // off, the three tracks, each in turn, stopping at the ends
      options.musicTrack = std::clamp(options.musicTrack + step, 0, MusicChoices - 1);
      break;
    default:
      return;
  }
  WriteOptions();
}

void ChooseMoreRow() {
  switch (game.moreItem) {
    case MoreOptions:
      OpenPage(OptionsPage);
      break;
    case MoreTwoPlayers:
    case MoreAgainstComputer:
      OpenMatchSetup(game.moreItem == MoreAgainstComputer);
      break;
    case MoreDaily:
      StartDailyJar(Today());
      break;
    case MoreLastGame:
      // Nothing to watch before a game was played.
      if (HaveLastGame()) {
        game.daily.shared = false;
        OpenPage(LastGamePage);
      }
      break;
    default:
      break;
  }
}

void MorePageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape))) {
    game.menuPage = 0;  // back to the main page, its row as it was
  } else if (MenuKeyActs(IsKeyDown(KeyReturn) || IsKeyDown(KeyRight))) {
    ChooseMoreRow();
  } else if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.moreItem = Wrapped(game.moreItem, +1, MoreRows);
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.moreItem = Wrapped(game.moreItem, -1, MoreRows);
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyRight, KeyDown, KeyUp});
}

void PlayerOptionsHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape))) {
    OpenPage(MorePage);
  } else if (MenuKeyActs(IsKeyDown(KeyReturn) && game.moreItem == RowKeys)) {
    OpenPage(KeysPage);
  } else if (MenuKeyActs(IsKeyDown(KeyRight))) {
    ChangeOption(+1);
  } else if (MenuKeyActs(IsKeyDown(KeyLeft))) {
    ChangeOption(-1);
  } else if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.moreItem = Wrapped(game.moreItem, +1, OptionRows);
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.moreItem = Wrapped(game.moreItem, -1, OptionRows);
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyRight, KeyLeft, KeyDown, KeyUp});
}

void Words(TextPrimitive draw, const char* text, float left, float top, float right, float bottom,
           uint32_t argb = White) {
  DrawLayoutText(draw, text, left, top, right, bottom, argb);
}

void DrawTitleAndNote(const char* title, const char* note) {
  DrawLayoutBackground(TexMenuBack);
  Words(DrawTextLarge, title, 60, 295, 760, 345, NoteYellow);
  Words(DrawTextSmall, note, 60, 560, 780, 600, NoteYellow);
}

void DrawMorePage() {
  DrawTitleAndNote(WordText(WordMoreTitle), WordText(WordMoreNote));
  constexpr Word RowWords[MoreRows] = {WordOptions, WordTwoPlayers, WordAgainstComputer,
                                       WordDailyJar, WordLastGame};
  // Five rows fit between the line of today and the note in the Options
  // page's size of words, the chosen one in yellow as there.
  for (int32_t row = 0; row < MoreRows; ++row) {
    const float top = 385.0f + 34.0f * static_cast<float>(row);
    Words(DrawTextMedium, WordText(RowWords[row]), 280, top, 750, top + 42,
          row == game.moreItem ? NoteYellow : White);
  }
  // Under the title: today's result, or that the day's jar waits, and the
  // days played in a row.
  Words(DrawTextSmall, TodayLine().c_str(), 60, 348, 780, 380, NoteYellow);
}

// The value shown beside an option's name.
void OptionValue(int32_t row, char* text, size_t size) {
  const PlayerOptions& options = game.options;
  switch (row) {
    case RowLanguage: {
      constexpr Word Languages[] = {WordAutomatic, WordEnglish, WordGerman};
      std::snprintf(text, size, "< %s >", WordText(Languages[options.language]));
      break;
    }
    case RowKeys:
      std::snprintf(text, size, "...");
      break;
    case RowMusic:
      std::snprintf(text, size, "< %d >", options.musicVolume);
      break;
    case RowEffects:
      std::snprintf(text, size, "< %d >", options.effectsVolume);
      break;
    case RowPace:
      std::snprintf(text, size, "< %d %% >", options.pace);
      break;
    case RowMotion:
      std::snprintf(text, size, "< %s >",
                    WordText(options.reducedMotion ? WordMotionReduced : WordMotionFull));
      break;
    case RowMusicTrack:
      if (options.musicTrack == MusicOff || options.musicTrack == MusicEachInTurn)
        std::snprintf(text, size, "< %s >",
                      WordText(options.musicTrack == MusicOff ? WordMusicOff : WordMusicTurns));
      else
        std::snprintf(text, size, "< %s %d >", WordText(WordTrack), options.musicTrack);
      break;
    default:
      text[0] = '\0';
      break;
  }
}

void DrawOptionsPage() {
  DrawTitleAndNote(WordText(WordOptions), WordText(WordOptionsNote));
  constexpr Word RowWords[OptionRows] = {WordLanguage,      WordKeys, WordMusicVolume,
                                         WordEffectsVolume, WordPace, WordMotion,
                                         WordMusicTrack};
  // Seven rows between the title and the note at the page's foot, 30 px apart.
  // Each row's box reaches into the next one's, as on the More page: the
  // medium words' tails (g, y) hang below a 30 px box and a box clips them.
  for (int32_t row = 0; row < OptionRows; ++row) {
    const float top = 345.0f + 30.0f * static_cast<float>(row);
    const uint32_t colour = row == game.moreItem ? NoteYellow : White;
    char value[TextEntryBytes + 16];  // a word with its arrows and number
    OptionValue(row, value, sizeof value);
    Words(DrawTextMedium, WordText(RowWords[row]), 140, top, 460, top + 42, colour);
    Words(DrawTextMedium, value, 470, top, 780, top + 42, colour);
  }
}

}  // namespace

void MorePagesHandler() {
  switch (game.menuPage) {
    case MorePage:
      MorePageHandler();
      break;
    case OptionsPage:
      PlayerOptionsHandler();
      break;
    case KeysPage:
      KeysPageHandler();
      break;
    case MatchSetupPage:
      MatchSetupHandler();
      break;
    case DailyPage:
    case LastGamePage:
    case ReplayPage:
    case DailyStartPage:
      DailyPagesHandler();
      break;
    default:
      break;
  }
}

bool DrawMorePages() {
  switch (game.menuPage) {
    case MorePage:
      DrawMorePage();
      return true;
    case OptionsPage:
      DrawOptionsPage();
      return true;
    case KeysPage:
      DrawKeysPage();
      return true;
    case MatchSetupPage:
      DrawMatchSetupPage();
      return true;
    case DailyPage:
    case LastGamePage:
    case ReplayPage:
    case DailyStartPage:
      DrawDailyPages();
      return true;
    default:
      return false;
  }
}
