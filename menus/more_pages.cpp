// SPDX-License-Identifier: MIT
// The pages beyond the main menu: the More page, reached by Tab (the pad's Y,
// the page's "More" button), which lists the further screens, and the Options
// page. They use the menu's keys: Up and Down, Return to choose, Escape back;
// Left and Right change an option.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/page_layout.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "rules/daily.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

// The rows of the More page.
enum MoreRow : int32_t {
  MoreOptions,
  MoreTwoPlayers,
  MoreAgainstComputer,
  MoreDaily,
  MoreLastGame,
  MoreRanking,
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
  RowOnline,
  RowName,
  OptionRows
};

constexpr auto PaceCount = static_cast<int32_t>(Paces.size());

// Where the Options page's note begins, beside its heading.
constexpr float NoteLeft = 250.0f;
// Where the More page's line on today's jar begins, right of its rows.
constexpr float TodayLeft = 500.0f;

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
    case RowOnline:  // only the player turns it on
      game.online.on = step > 0;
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
    case MoreRanking:
      OpenRankingPage();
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
  if (game.typingName) {
    TypeName();
    // The key that ended the typing acts on the page only once let go.
    if (!game.typingName)
      MenuKeyActs(true);
    return;
  }
  if (MenuKeyActs(IsKeyDown(KeyReturn) && game.moreItem == RowName)) {
    StartTypingName();
  } else if (MenuKeyActs(IsKeyDown(KeyEscape))) {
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

// The More page: its six rows in the main page's manner, beside them the
// line on today's jar (today's result, or that the day's jar waits, and the
// days played in a row), the page's keys beside its heading.
void DrawMorePage() {
  // Six rows fill the panel: the page's keys stand beside its heading.
  BeginPage(WordText(WordMoreTitle), NoteLeft - 10.0f);
  DrawHeadingAside(WordText(WordMoreNote), NoteLeft);
  constexpr Word RowWords[MoreRows] = {WordOptions,  WordTwoPlayers, WordAgainstComputer,
                                       WordDailyJar, WordLastGame,   WordRanking};
  std::vector<PageRow> rows;
  for (Word word : RowWords) rows.emplace_back(WordText(word));
  RowColumn column;
  column.top = PageBodyTop + 2.0f;
  column.bottom = column.top + MediumFont.height * static_cast<float>(MoreRows);
  column.labelLeft = 200.0f;
  column.barLeft = 160.0f;
  column.barRight = TodayLeft - 20.0f;
  column.right = column.barRight;
  DrawPageRows(rows, game.moreItem, column);
  const std::string online = OnlineLine();
  DrawPageBlock(online.empty() ? TodayLine() : TodayLine() + "  " + online, TodayLeft,
                column.top + 3.0f, PageTextRight, column.bottom, SmallFont, PageYellow);
  EndPage();
}

// At most this many characters of a value: the Keys row's keys stay on their line.
constexpr size_t LongestValue = 30;

// A text cut to `most` characters (not bytes), with an ellipsis where it was cut.
std::string CutToCharacters(const std::string& text, size_t most) {
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
      continue;
    if (++characters > most)
      return text.substr(0, at) + "\u2026";
  }
  return text;
}

// The keyboard's keys of the single player's play (moving, turning, dropping,
// pausing), in the actions' order; the Keys page shows the rest.
std::string KeysInOrder() {
  std::string keys;
  for (int action = 0; action < MatchActions; ++action) {
    if (!keys.empty())
      keys += ' ';
    keys += KeyLabel(game.options.keys.keyboard[static_cast<size_t>(action)]);
  }
  return CutToCharacters(keys, LongestValue);
}

// A music track by its name, or by its number when its module names none.
std::string TrackName(int32_t track) {
  std::string name = MusicTrackTitle(track);
  if (name.empty())
    name = std::string(WordText(WordTrack)) + ' ' + std::to_string(track);
  return name;
}

std::string Arrows(const std::string& value) {
  return "< " + value + " >";
}

// The value shown beside an option's name.
std::string OptionValue(int32_t row) {
  const PlayerOptions& options = game.options;
  switch (row) {
    case RowLanguage: {
      constexpr Word Languages[] = {WordAutomatic, WordEnglish, WordGerman};
      return Arrows(WordText(Languages[options.language]));
    }
    case RowKeys:
      return KeysInOrder();
    case RowMusic:
      return Arrows(std::to_string(options.musicVolume));
    case RowEffects:
      return Arrows(std::to_string(options.effectsVolume));
    case RowPace:
      return Arrows(std::to_string(options.pace) + " %");
    case RowMotion:
      return Arrows(WordText(options.reducedMotion ? WordMotionReduced : WordMotionFull));
    case RowOnline:
      return Arrows(WordText(game.online.on ? WordOnlineOn : WordOnlineOff));
    case RowName:
      return NameShown();
    case RowMusicTrack:
      if (options.musicTrack == MusicOff)
        return Arrows(WordText(WordMusicOff));
      if (options.musicTrack == MusicEachInTurn)
        return Arrows(WordText(WordMusicTurns));
      return Arrows(TrackName(options.musicTrack));
    default:
      return "";
  }
}

// The Options page: its seven rows with their values below the heading and
// the page's keys beside it.
void DrawOptionsPage() {
  BeginPage(WordText(WordOptions), NoteLeft - 10.0f);
  DrawHeadingAside(WordText(game.typingName ? WordNameTyping : WordOptionsNote), NoteLeft);
  constexpr Word RowWords[OptionRows] = {WordLanguage,      WordKeys,   WordMusicVolume,
                                         WordEffectsVolume, WordPace,   WordMotion,
                                         WordMusicTrack,    WordOnline, WordPlayerName};
  std::vector<PageRow> rows;
  for (int32_t row = 0; row < OptionRows; ++row)
    rows.emplace_back(WordText(RowWords[row]), OptionValue(row));
  RowColumn column;
  column.font = SmallFont;
  column.bottom = PageBottom - 4.0f;
  column.valueLeft = 360.0f;
  DrawPageRows(rows, game.moreItem, column);
  EndPage();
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
    case RankingPage:
      RankingPageHandler();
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
    case RankingPage:
      DrawRankingPage();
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
