// SPDX-License-Identifier: MIT
// Today's jar and the replays: the day's game and its result page, the last
// game's page, and a replay's end with the result it reached beside the one
// its link claims. They use the menu's keys: Up and Down, Return to choose,
// Escape back.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/page_layout.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/daily.h"
#include "rules/rules.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t NoteYellow = 0xFFFFFF37;

// The rows of the daily result page and of the last game's page.
enum DailyRow : int32_t { DailyShare, DailyBack, DailyRows };
enum LastGameRow : int32_t { LastWatch, LastShare, LastGameRows };

const char* WordText(Word word) {
  return game.text.word[word];
}

// A word with its {name} filled in.
std::string Filled(std::string text, std::string_view name, const std::string& value) {
  std::string mark(1, '{');
  mark += name;
  mark += '}';
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), value);
    at += value.size();
  }
  return text;
}

// Minutes and seconds, the seconds cut toward zero.
std::string TimeText(int32_t ms) {
  const int32_t seconds = ms / 1000;
  char text[24];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                static_cast<int>(seconds % 60));
  return text;
}

int32_t Wrapped(int32_t row, int32_t step, int32_t rows) {
  return (row + step + rows) % rows;
}

void Share(int32_t day, const GameResult& result, const std::string& link) {
  // Said on the page only once the system has taken it.
  game.daily.shared = platform::ShareText(ShareText(day, result, link));
}

void Words(TextPrimitive draw, const std::string& text, float top, uint32_t argb = White) {
  DrawLayoutText(draw, text.c_str(), 60, top, 760, top + 40, argb);
}

void DrawRows(const Word* words, int32_t rows) {
  for (int32_t row = 0; row < rows; ++row) {
    const float top = 440.0f + 40.0f * static_cast<float>(row);
    DrawLayoutText(DrawTextMedium, WordText(words[row]), 140, top, 760, top + 40,
                   row == game.moreItem ? NoteYellow : White);
  }
}

void DrawPageFrame(const std::string& title) {
  DrawLayoutBackground(TexMenuBack);
  DrawLayoutText(DrawTextLarge, title.c_str(), 60, 295, 760, 345, NoteYellow);
}

// A result as a line of its own begins with a capital.
std::string Line(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

void DailyPageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape)) ||
      (game.moreItem == DailyBack && MenuKeyActs(IsKeyDown(KeyReturn)))) {
    game.daily.playing = false;
    game.menuPage = MainPage;
    game.menuItem = 0;
  } else if (game.moreItem == DailyShare && MenuKeyActs(IsKeyDown(KeyReturn))) {
    Share(game.daily.day, game.result, HaveLastGame() ? LastGameLink() : "");
  } else if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.moreItem = Wrapped(game.moreItem, +1, DailyRows);
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.moreItem = Wrapped(game.moreItem, -1, DailyRows);
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyDown, KeyUp});
}

void LastGamePageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape))) {
    game.menuPage = MorePage;
    game.moreItem = 0;
  } else if (game.moreItem == LastWatch && MenuKeyActs(IsKeyDown(KeyReturn))) {
    WatchLastGame();
  } else if (game.moreItem == LastShare && MenuKeyActs(IsKeyDown(KeyReturn))) {
    Share(LastGameDay(), LastGameResult(), LastGameLink());
  } else if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.moreItem = Wrapped(game.moreItem, +1, LastGameRows);
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.moreItem = Wrapped(game.moreItem, -1, LastGameRows);
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyDown, KeyUp});
}

void ReplayPageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape) || IsKeyDown(KeyReturn)))
    EndReplay();
  ReleaseGateUnlessDown({KeyEscape, KeyReturn});
}

void DrawDailyPage() {
  DrawPageFrame(std::string(WordText(WordDailyJar)) + "  " + DateText(game.daily.day));
  Words(DrawTextMedium, Line(ResultText(game.result)), 345);
  if (game.daily.practice)
    Words(DrawTextSmall, WordText(WordPractice), 385, NoteYellow);
  constexpr Word Rows[DailyRows] = {WordShare, WordBackToMenu};
  DrawRows(Rows, DailyRows);
  if (game.daily.shared)
    Words(DrawTextSmall, WordText(WordShared), 560, NoteYellow);
}

void DrawLastGamePage() {
  BeginPage(WordText(WordLastGame));
  DrawPageBlock(Line(ResultText(LastGameResult())), PageTextLeft, PageBodyTop, PageTextRight,
                PageBodyTop + 2.0f * MediumFont.height, MediumFont);
  std::vector<PageRow> rows = {PageRow(WordText(WordWatch)), PageRow(WordText(WordShare))};
  RowColumn column;
  column.top = PageBodyTop + 2.0f * MediumFont.height + 10.0f;
  column.bottom = column.top + MediumFont.height * static_cast<float>(LastGameRows);
  DrawPageRows(rows, game.moreItem, column);
  DrawPageNote(WordText(game.daily.shared ? WordShared : WordMoreNote));
  EndPage();
}

void DrawReplayPage() {
  DrawPageFrame(WordText(WordWatch));
  Words(DrawTextMedium, Filled(WordText(WordReplayReached), "result", ResultText(ReplayReached())),
        345);
  Words(DrawTextMedium, Filled(WordText(WordLinkClaims), "result", ResultText(ReplayClaimed())),
        385);
  const bool verified = ReplayVerified();
  DrawLayoutText(DrawTextLarge, WordText(verified ? WordVerified : WordNotVerified), 60, 435, 760,
                 485, verified ? NoteYellow : 0xFFFF5050);
  Words(DrawTextSmall, WordText(WordReplayNote), 560, NoteYellow);
}

}  // namespace

void StartDailyJar(int32_t day, bool counts) {
  const bool practice = !counts || DailyResultOf(day) != nullptr;
  // The day's first game counts from its start: one closed before its end
  // stays the day's result, as a loss.
  if (!practice && !game.replaying)
    NoteDailyResult({day, false, 0, 0});
  PlayEvents events;
  StartDailyGame(game, GameFrame(), day, practice, events);
  ActOnPlayEvents(events);
}

void DailyEndSteps() {
  game.scene = SceneMenu;
  game.menuPage = DailyPage;
  game.moreItem = DailyShare;
  game.jar.score = 0;
}

void DailyPagesHandler() {
  switch (game.menuPage) {
    case DailyPage:
      DailyPageHandler();
      break;
    case LastGamePage:
      LastGamePageHandler();
      break;
    case ReplayPage:
      ReplayPageHandler();
      break;
    default:
      break;
  }
}

void DrawDailyPages() {
  switch (game.menuPage) {
    case DailyPage:
      DrawDailyPage();
      break;
    case LastGamePage:
      DrawLastGamePage();
      break;
    case ReplayPage:
      DrawReplayPage();
      break;
    default:
      break;
  }
}

std::string ResultText(const GameResult& result) {
  const Word word = result.cleared ? WordCleared : WordNotCleared;
  return Filled(Filled(WordText(word), "time", TimeText(result.timeMs)), "score",
                std::to_string(result.score));
}

std::string TodayLine() {
  const int32_t today = Today();
  const DailyResult* result = DailyResultOf(today);
  const std::string first =
      result == nullptr ? WordText(WordTodayWaiting)
                        : Filled(WordText(WordToday), "result",
                                 ResultText({result->cleared, result->timeMs, result->score}));
  return first + "  " + Filled(WordText(WordStreak), "days", std::to_string(DailyStreak(today)));
}

std::string ShareText(int32_t day, const GameResult& result, const std::string& link) {
  std::string text = day >= 0 ? Filled(Filled(WordText(WordShareDaily), "date", DateText(day)),
                                       "result", ResultText(result))
                              : Filled(WordText(WordShareGame), "result", ResultText(result));
  if (!link.empty())
    text += '\n' + LinkPage() + link;
  return text;
}

void ShowReplayResult() {
  game.scene = SceneMenu;
  game.menuPage = ReplayPage;
  game.paused = false;
}
