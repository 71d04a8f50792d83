// SPDX-License-Identifier: MIT
// What the menus show and take of the day's ranking: the More page's line on
// today's result with the server, and the name the ranking shows, typed on the
// Options page.
#include <algorithm>
#include <iterator>
#include <string>

#include "input/input.h"
#include "menus/menus.h"
#include "menus/page_layout.h"
#include "menus/words.h"
#include "online/online.h"
#include "persistence/persistence.h"
#include "play/play.h"
#include "rules/daily.h"
#include "state/game_state.h"

namespace {

// The key table's letters, digits and signs a name may hold, lower case.
struct NameKey {
  int code;
  char sign;
};
constexpr NameKey NameKeys[] = {
    {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'}, {0x06, '5'}, {0x07, '6'}, {0x08, '7'},
    {0x09, '8'}, {0x0A, '9'}, {0x0B, '0'}, {0x0C, '-'}, {0x10, 'q'}, {0x11, 'w'}, {0x12, 'e'},
    {0x13, 'r'}, {0x14, 't'}, {0x15, 'y'}, {0x16, 'u'}, {0x17, 'i'}, {0x18, 'o'}, {0x19, 'p'},
    {0x1E, 'a'}, {0x1F, 's'}, {0x20, 'd'}, {0x21, 'f'}, {0x22, 'g'}, {0x23, 'h'}, {0x24, 'j'},
    {0x25, 'k'}, {0x26, 'l'}, {0x2C, 'z'}, {0x2D, 'x'}, {0x2E, 'c'}, {0x2F, 'v'}, {0x30, 'b'},
    {0x31, 'n'}, {0x32, 'm'}, {0x34, '.'}, {0x39, ' '},
};
constexpr int KeyBackspace = 0x0E;
constexpr int KeyLeftShift = 0x2A;
constexpr int KeyRightShift = 0x36;
constexpr size_t LongestName = 16;

uint8_t keysBefore[256] = {};  // the keys held when the last name key was read

bool Pressed(int code) {
  return (game.heldKeys[code] & 0x80) != 0 && (keysBefore[code] & 0x80) == 0;
}

// A place as the language writes it: "12th", "12.".
std::string Ordinal(int32_t place) {
  const std::string endings = game.text.word[WordOrdinals];
  if (endings.find(' ') == std::string::npos)
    return std::to_string(place) + endings;
  // "th st nd rd": 1st, 2nd, 3rd, but 11th to 13th, and th for the rest.
  std::string ending[4];
  size_t at = 0;
  for (std::string& word : ending) {
    const size_t next = endings.find(' ', at);
    word = endings.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next == std::string::npos ? endings.size() : next + 1;
  }
  const int32_t last = place % 10;
  const bool teen = place % 100 >= 11 && place % 100 <= 13;
  return std::to_string(place) + ending[!teen && last >= 1 && last <= 3 ? last : 0];
}

}  // namespace

std::string OnlineLine() {
  const Submission& submission = onlineClient.submission;
  if (!game.online.on || submission.day != Today())
    return "";
  switch (submission.standing) {
    case Standing::Waiting:
      return game.text.word[WordOnlineWaiting];
    case Standing::Pending:
      return game.text.word[WordOnlineChecking];
    case Standing::Verified:
      return FillWord(FillWord(game.text.word[WordOnlinePlace], "place", Ordinal(submission.place)),
                      "of", std::to_string(submission.of));
    case Standing::Refused:
      return FillWord(game.text.word[WordOnlineRefused], "reason", submission.reason);
    case Standing::None:
      break;
  }
  return "";
}

void StartTypingName() {
  game.typingName = true;
  game.typedName = game.online.name;
  std::copy(std::begin(game.heldKeys), std::end(game.heldKeys), keysBefore);
}

void TypeName() {
  const bool shift =
      (game.heldKeys[KeyLeftShift] & 0x80) != 0 || (game.heldKeys[KeyRightShift] & 0x80) != 0;
  if (Pressed(KeyEscape)) {
    game.typingName = false;
  } else if (Pressed(KeyReturn)) {
    // A name the ranking cannot show is not kept: the one before stays.
    if (PlayerNameHolds(game.typedName) && game.typedName != game.online.name) {
      game.online.name = game.typedName;
      WriteOptions();
    }
    game.typingName = false;
  } else if (Pressed(KeyBackspace)) {
    if (!game.typedName.empty())
      game.typedName.pop_back();
  } else {
    for (const NameKey& key : NameKeys) {
      if (!Pressed(key.code) || game.typedName.size() >= LongestName)
        continue;
      char sign = key.sign;
      if (shift && sign >= 'a' && sign <= 'z')
        sign = static_cast<char>(sign - 'a' + 'A');
      else if (shift && sign == '-')
        sign = '_';
      game.typedName += sign;
    }
  }
  std::copy(std::begin(game.heldKeys), std::end(game.heldKeys), keysBefore);
}

std::string NameShown() {
  if (game.typingName)
    return game.typedName + "_";
  return game.online.name.empty() ? game.text.word[WordNameNone] : game.online.name;
}

void OpenRankingPage() {
  game.menuPage = RankingPage;
  game.moreItem = 0;
  AskForRanking(Today());
}

void RankingPageHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape) || IsKeyDown(KeyReturn))) {
    game.menuPage = MorePage;
    game.moreItem = 5;  // its row
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn});
}

// The day's first places (as many as the panel holds), then the player's own
// place once the server has it, or why there is none to show.
void DrawRankingPage() {
  const int32_t today = Today();
  BeginPage(game.text.word[WordRanking], 560.0f);
  DrawHeadingAside(DateText(today), 600.0f);
  constexpr int32_t Shown = 5;
  const Ranking& ranking = onlineClient.ranking;
  float top = PageBodyTop;
  if (ranking.day == today && !ranking.rows.empty()) {
    for (size_t row = 0; row < ranking.rows.size() && row < Shown; ++row) {
      const RankingRow& line = ranking.rows[row];
      const std::string result = ResultText({line.cleared, line.timeMs, line.score});
      DrawPageLine(
          FillWord(FillWord(FillWord(game.text.word[WordRankingRow], "place", Ordinal(line.place)),
                            "name", line.name),
                   "result", result),
          top, SmallFont, PageWhite, PageColumnLeft);
      top += SmallFont.height;
    }
  } else {
    DrawPageBlock(game.text.word[game.online.on ? WordRankingNone : WordRankingOff], PageColumnLeft,
                  top, PageTextRight, top + 2.0f * SmallFont.height, SmallFont);
    top += 2.0f * SmallFont.height;
  }
  const std::string own = OnlineLine();
  if (!own.empty())
    DrawPageLine(own, PageNoteTop - SmallFont.height, SmallFont, PageYellow, PageColumnLeft);
  DrawPageNote(game.text.word[WordRankingNote]);
  EndPage();
}
