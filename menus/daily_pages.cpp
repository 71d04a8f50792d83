// SPDX-License-Identifier: MIT
// Today's jar and the replays: the day's game and its result page, the last
// game's page, and a replay's end with the result it reached beside the one
// its link claims. They use the menu's keys: Up and Down, Return to choose,
// Escape back.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/page_layout.h"
#include "menus/words.h"
#include "online/online.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/daily.h"
#include "rules/rules.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

constexpr uint32_t VerdictRed = 0xFFFF5050;
// Today's jar's pages stand in two columns parted here: the heading and the
// result's lines at the left; the practice mark, the date (at the line's end)
// and the result page's rows at the right.
constexpr float DayColumn = 420.0f;
constexpr float DateLeft = PageTextRight - 155.0f;

// The rows of the daily result page and of the last game's page.
enum DailyRow : int32_t { DailyShare, DailyWatch, DailyBack, DailyRows };
enum LastGameRow : int32_t { LastWatch, LastShare, LastGameRows };

const char* WordText(Word word) {
  return game.text.word[word];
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

void Share(int32_t day, bool practice, const GameResult& result, const std::string& link) {
  // The day's game the ranking verified goes by its short link, which its
  // server keeps; any other by its whole replay link.
  const Submission& sent = onlineClient.submission;
  const std::string shortLink = !practice && day >= 0 && day == sent.day ? ShortLink(sent) : "";
  const std::string text = shortLink.empty()
                               ? ShareText(day, result, link, practice)
                               : ShareText(day, result, "", practice) + '\n' + shortLink;
  game.shareResult = platform::ShareText(text);
  game.sharedLink = !link.empty() || !shortLink.empty();
  game.daily.shared = true;
}

// What became of the shared text, as the page's foot says it.
const char* SharedNote() {
  switch (game.shareResult) {
    case platform::ShareResult::Copied:
      return WordText(game.sharedLink ? WordCopied : WordCopiedAlone);
    case platform::ShareResult::Shared:
      return WordText(game.sharedLink ? WordShared : WordSharedAlone);
    case platform::ShareResult::Failed:
      break;
  }
  return WordText(WordShareFailed);
}

// A page of today's jar: the heading, with the date at the line's end and,
// for a practice game, its mark between them. EndPage closes it.
void BeginDayPage(int32_t day, bool practice) {
  BeginPage(WordText(WordDailyJar), DayColumn);
  if (practice)
    DrawHeadingAside(WordText(WordPracticeMark), DayColumn + 10.0f, DateLeft - 10.0f, MediumFont);
  DrawHeadingAside(DateText(day), DateLeft, PageTextRight, MediumFont, PageWhite);
}

// A result as a line of its own begins with a capital.
std::string Line(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// The day's game begins: the first one counts from its start, so that one
// closed before its end stays the day's result, as a loss.
void BeginDailyGame(int32_t day, bool practice) {
  if (!practice && !game.replaying)
    NoteDailyResult({day, false, 0, 0});
  PlayEvents events;
  StartDailyGame(game, GameFrame(), day, practice, events);
  ActOnPlayEvents(events);
}

void DailyStartPageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape))) {
    game.menuPage = MorePage;  // its row of today's jar still chosen
  } else if (MenuKeyActs(IsKeyDown(KeyReturn))) {
    // The day the page showed, whatever the clock says by now; a result that
    // came meanwhile makes it practice.
    BeginDailyGame(game.daily.day, DailyResultOf(game.daily.day) != nullptr);
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn});
}

void LeaveDailyPage() {
  game.daily.playing = false;
  game.jar.score = 0;  // a game given up kept its points for this page
  game.menuPage = MainPage;
  game.menuItem = 0;
}

void DailyPageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape)) ||
      (game.moreItem == DailyBack && MenuKeyActs(IsKeyDown(KeyReturn)))) {
    LeaveDailyPage();
  } else if (game.moreItem == DailyShare && MenuKeyActs(IsKeyDown(KeyReturn))) {
    Share(game.daily.day, game.daily.practice, game.result, HaveLastGame() ? LastGameLink() : "");
  } else if (game.moreItem == DailyWatch && MenuKeyActs(IsKeyDown(KeyReturn))) {
    // Watched from here, and back here after it.
    WatchLastGame();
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
    Share(LastGameDay(), false, LastGameResult(), LastGameLink());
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

// Before the day's first game: what it is, that it counts, and the one row
// that starts it.
void DrawDailyStartPage() {
  const int32_t day = game.daily.day;
  BeginDayPage(day, false);
  float top = PageBodyTop;
  DrawPageLine(
      FillWord(FillWord(WordText(WordDailyLevel), "level", std::to_string(DailyLevel(day))),
               "speed", std::to_string(DailySpeed)),
      top, MediumFont, PageWhite, PageColumnLeft);
  top += MediumFont.height + 2.0f;
  // Two lines of small words at the most.
  DrawPageBlock(WordText(WordDailyCounts), PageColumnLeft, top, PageTextRight,
                top + 2.0f * SmallFont.height, SmallFont, PageYellow);
  top += 2.0f * SmallFont.height;
  DrawPageLine(WordText(WordDailySameJar), top, SmallFont, PageWhite, PageColumnLeft);
  RowColumn play;
  play.top = top + SmallFont.height + 3.0f;
  play.font = LargeFont;
  play.bottom = play.top + LargeFont.height;
  DrawPageRows({PageRow(WordText(WordDailyPlay))}, 0, play);
  DrawPageNote(WithPlayersKeys(WordText(WordDailyStartNote)));
  EndPage();
}

// The day's game's end: its result, time and points, the days played in a
// row, then Share, Watch and Back beside them.
void DrawDailyPage() {
  const GameResult& result = game.result;
  BeginDayPage(game.daily.day, game.daily.practice);
  const Word said = result.cleared ? WordResultCleared : WordResultNotCleared;
  float top = PageBodyTop;
  const auto line = [&top](const std::string& text, const PageFont& font, uint32_t argb) {
    DrawPageBlock(text, PageColumnLeft, top, DayColumn - 10.0f, top + font.height, font, argb);
    top += font.height;
  };
  line(WordText(said), MediumFont, result.cleared ? PageYellow : PageWhite);
  top += 2.0f;
  line(FillWord(WordText(WordResultTime), "time", TimeText(result.timeMs)), SmallFont, PageWhite);
  line(FillWord(WordText(WordResultScore), "score", std::to_string(result.score)), SmallFont,
       PageWhite);
  line(FillWord(WordText(WordStreak), "days", std::to_string(DailyStreak(game.daily.day))),
       SmallFont, PageWhite);
  // The next small line is kept for the day's place among its players, once a
  // server tells it.
  RowColumn column;
  column.barLeft = DayColumn;
  column.labelLeft = DayColumn + 25.0f;
  column.bottom = column.top + MediumFont.height * static_cast<float>(DailyRows);
  DrawPageRows({PageRow(WordText(WordShare)), PageRow(WordText(WordWatch)),
                PageRow(WordText(WordBackToMenu))},
               game.moreItem, column);
  if (game.daily.shared)
    DrawPageNote(SharedNote());
  EndPage();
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
  DrawPageNote(game.daily.shared ? SharedNote() : WordText(WordMoreNote));
  EndPage();
}

void DrawReplayPage() {
  BeginPage(WordText(WordWatch));
  float top = PageBodyTop;
  DrawPageLine(FillWord(WordText(WordReplayReached), "result", ResultText(ReplayReached())), top,
               MediumFont);
  top += MediumFont.height + 4.0f;
  DrawPageLine(FillWord(WordText(WordLinkClaims), "result", ResultText(ReplayClaimed())), top,
               MediumFont);
  top += MediumFont.height + 10.0f;
  // The verdict may take two lines (German's does), clear of the note.
  const bool verified = ReplayVerified();
  DrawPageBlock(WordText(verified ? WordVerified : WordNotVerified), PageColumnLeft, top,
                PageTextRight, top + 2.0f * LargeFont.height, LargeFont,
                verified ? PageYellow : VerdictRed);
  DrawPageNote(WordText(WordReplayNote));
  EndPage();
}

}  // namespace

void StartDailyJar(int32_t day, bool counts) {
  const bool practice = !counts || DailyResultOf(day) != nullptr;
  if (practice || game.replaying) {
    BeginDailyGame(day, practice);
    return;
  }
  // The day's first game: the page that says it counts comes first.
  game.daily.day = day;
  game.daily.shared = false;
  game.menuPage = DailyStartPage;
}

void DailyEndSteps() {
  game.scene = SceneMenu;
  game.menuPage = DailyPage;
  game.moreItem = DailyShare;
}

void DailyPagesHandler() {
  switch (game.menuPage) {
    case DailyStartPage:
      DailyStartPageHandler();
      break;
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
    case DailyStartPage:
      DrawDailyStartPage();
      break;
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
  return FillWord(FillWord(WordText(word), "time", TimeText(result.timeMs)), "score",
                  std::to_string(result.score));
}

std::string TodayLine() {
  const int32_t today = Today();
  const DailyResult* result = DailyResultOf(today);
  const std::string first =
      result == nullptr ? WordText(WordTodayWaiting)
                        : FillWord(WordText(WordToday), "result",
                                   ResultText({result->cleared, result->timeMs, result->score}));
  return first + "  " + FillWord(WordText(WordStreak), "days", std::to_string(DailyStreak(today)));
}

std::string ShareText(int32_t day, const GameResult& result, const std::string& link,
                      bool practice) {
  const Word daily = practice ? WordSharePractice : WordShareDaily;
  std::string text = day >= 0 ? FillWord(FillWord(WordText(daily), "date", DateText(day)), "result",
                                         ResultText(result))
                              : FillWord(WordText(WordShareGame), "result", ResultText(result));
  if (!link.empty())
    text += '\n' + LinkPage() + link;
  return text;
}

void ShowReplayResult() {
  game.scene = SceneMenu;
  game.menuPage = ReplayPage;
  game.paused = false;
}
