// SPDX-License-Identifier: MIT
#include "menus/page_layout.h"

#include <algorithm>

#include "state/game_state.h"

namespace {

// The bar's picture is taken as a square: this is both the width the texel columns are counted in
// and the full height each piece draws.
constexpr float BarTexels = 64.0f;
// The main page's bar: 64 texels drawn 320 x 51.2 units over rows 50 units
// high. Its first and last 12 texels are its fading ends.
constexpr float BarEndTexels = 12.0f;
// 320 / 64 is 5 units a texel, so each 12-texel end is 60 units wide at its natural size.
constexpr float BarEndUnits = 320.0f / BarTexels * BarEndTexels;
// A little over 1, so the bar reaches just below its row: 40.96 units for a 40-unit row.
constexpr float BarOverRow = 51.2f / 50.0f;

// The marks of rows hidden above and below the shown ones.
constexpr const char* MoreAbove = "\u25B2";
constexpr const char* MoreBelow = "\u25BC";
constexpr float MarkWidth = 20.0f;

void Text(const PageFont& font, const std::string& text, float left, float top, float right,
          uint32_t argb) {
  DrawLayoutText(font.draw, text.c_str(), left, top, right, top + font.height, argb);
}

// A piece of the bar: texels [from, to) of its width over units [left, right).
void BarPiece(float from, float to, float left, float right, float top, float bottom) {
  // SpriteDraw takes a scale, not a size: units per texel times the screen's scale. An end of 12
  // texels over 60 units gets 5 * sx across. `from` and `to` must differ, as their distance
  // divides.
  const platform::Vec2 size{(right - left) / (to - from) * game.scale.sx,
                            (bottom - top) / BarTexels * game.scale.sy};
  const platform::Vec2 at{left * game.scale.sx, top * game.scale.sy};
  SpriteDraw(TexSel, from, 0.0f, to, BarTexels, &size, nullptr, 0.0f, &at, PageWhite);
}

}  // namespace

void BeginPage(const std::string& heading, float headingRight) {
  DrawLayoutBackground(TexMenuBack);
  OpenPanel("page", PageLeft, PageTop, PageRight, PageBottom);
  Text(LargeFont, heading, PageTextLeft, PageTop + 6.0f, headingRight, PageYellow);
}

void EndPage() {
  ClosePanel();
}

void DrawPageLine(const std::string& text, float top, const PageFont& font, uint32_t argb,
                  float left) {
  Text(font, text, left, top, PageTextRight, argb);
}

void DrawPageBlock(const std::string& text, float left, float top, float right, float bottom,
                   const PageFont& font, uint32_t argb) {
  DrawLayoutText(font.draw, text.c_str(), left, top, right, bottom, argb);
}

void DrawPageNote(const std::string& note) {
  Text(SmallFont, note, PageColumnLeft, PageNoteTop, PageTextRight, PageYellow);
}

void DrawHeadingAside(const std::string& text, float left, float right, const PageFont& font,
                      uint32_t argb) {
  // Small text gets its top at 292 + 6 + 50 - 35 - 4 = 309 and its box's foot at 344, four units
  // above the foot of the heading's box.
  Text(font, text, left, PageTop + 6.0f + LargeFont.height - font.height - 4.0f, right, argb);
}

void DrawRowBar(float left, float top, float right, float bottom) {
  // A bar narrower than 120 units has no room for two full ends, so each takes half and the middle
  // shrinks to nothing instead of turning negative.
  const float end = std::min(BarEndUnits, (right - left) / 2.0f);
  BarPiece(0.0f, BarEndTexels, left, left + end, top, bottom);
  BarPiece(BarEndTexels, BarTexels - BarEndTexels, left + end, right - end, top, bottom);
  BarPiece(BarTexels - BarEndTexels, BarTexels, right - end, right, top, bottom);
}

int32_t VisibleRows(const RowColumn& column) {
  // Only whole rows count: the default column gives (563 - 350) / 40 = 5.3, so 5. A column too
  // short for one row still reports 1.
  return std::max(1, static_cast<int32_t>((column.bottom - column.top) / column.font.height));
}

int32_t FirstShownRow(int32_t rows, int32_t chosen, const RowColumn& column) {
  const int32_t shown = VisibleRows(column);
  // Returning here also keeps the upper bound of the clamp below from going negative. With 10 rows
  // and 5 shown, row 3 chosen starts at 0, row 4 at 1, and row 9 would give 6 but is held at 5.
  if (rows <= shown)
    return 0;
  // The chosen row one from the window's edge where it can be, so the next
  // row is in view before it is reached.
  return std::clamp(chosen - shown + 2, 0, rows - shown);
}

void DrawPageRows(const std::vector<PageRow>& rows, int32_t chosen, const RowColumn& column) {
  const auto count = static_cast<int32_t>(rows.size());
  const int32_t first = FirstShownRow(count, chosen, column);
  // One past the last row drawn; with no rows it equals `first` and nothing is drawn.
  const int32_t last = std::min(count, first + VisibleRows(column));
  const bool scrolls = first > 0 || last < count;
  // While the column scrolls, every text ends 20 units earlier, which leaves a strip at the right
  // for the marks.
  const float right = scrolls ? column.right - MarkWidth : column.right;
  for (int32_t row = first; row < last; ++row) {
    const float top = column.top + column.font.height * static_cast<float>(row - first);
    // The bar is drawn before the row's texts so that they lie on top of it.
    const bool isChosen = row == chosen;
    if (isChosen)
      DrawRowBar(column.barLeft, top, column.barRight, top + column.font.height * BarOverRow);
    const uint32_t argb = isChosen ? PageYellow : PageWhite;
    const PageRow& shown = rows[static_cast<size_t>(row)];
    const bool hasValue = column.valueLeft > 0.0f;
    const bool hasSecond = column.secondLeft > 0.0f;
    // A row without values (a "Reset" row, say) has the row's width to itself.
    const bool alone = shown.value.empty() && shown.second.empty();
    Text(column.font, shown.label, column.labelLeft, top,
         hasValue && !alone ? column.valueLeft - 10.0f : right, argb);
    // The value stops 10 units short of the second column even in a row whose second value is
    // empty.
    if (hasValue && !shown.value.empty())
      Text(column.font, shown.value, column.valueLeft, top,
           hasSecond ? column.secondLeft - 10.0f : right, argb);
    if (hasSecond && !shown.second.empty())
      Text(column.font, shown.second, column.secondLeft, top, right, argb);
  }
  if (first > 0)
    Text(SmallFont, MoreAbove, right, column.top, column.right, PageYellow);
  if (last < count) {
    // The mark stands beside the last row drawn: with five default rows its top is 350 + 40 * 4 =
    // 510.
    const float lastTop = column.top + column.font.height * static_cast<float>(last - first - 1);
    Text(SmallFont, MoreBelow, right, lastTop, column.right, PageYellow);
  }
}
