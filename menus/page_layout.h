// SPDX-License-Identifier: MIT
// The look the pages beyond the main menu share: the menu's background, its
// title and germs above, and below them one panel that holds every text of
// the page: a heading as its first line, lines of text, a column of rows with
// the main page's highlight bar behind the chosen one, and a note at its foot.
// Places are in the 800 x 600 layout; each text's box is at least its font's
// cell high and the boxes of a page never overlap, so no letter's tail is cut.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics.h"

// The panel of every page, below the title's germs, and the texts' margins in
// it. Below the heading's line texts begin at PageColumnLeft, right of the
// germ and the capsule the menu's picture shows at the panel's lower left.
constexpr float PageLeft = 20.0f;
constexpr float PageTop = 292.0f;
constexpr float PageRight = 780.0f;
constexpr float PageBottom = 600.0f;
constexpr float PageTextLeft = 50.0f;
constexpr float PageTextRight = 765.0f;
constexpr float PageColumnLeft = 160.0f;

constexpr uint32_t PageWhite = 0xFFFFFFFF;
constexpr uint32_t PageYellow = 0xFFFFFF37;

// A font of the pages with the height of its cell in layout units.
struct PageFont {
  TextPrimitive draw;
  float height;
};
inline constexpr PageFont SmallFont{DrawTextSmall, 35.0f};
inline constexpr PageFont MediumFont{DrawTextMedium, 40.0f};
inline constexpr PageFont LargeFont{DrawTextLarge, 50.0f};

// Where the first line below the heading begins, and where the note's begins.
constexpr float PageBodyTop = 350.0f;
constexpr float PageNoteTop = PageBottom - 2.0f - SmallFont.height;

// The background and the panel "page", with the heading (large, yellow) as the
// panel's first line, up to `headingRight` (short of what stands beside it).
// Every text until EndPage belongs to the panel.
void BeginPage(const std::string& heading, float headingRight = PageTextRight);
void EndPage();

// One line of text from `left` to the panel's right margin, its top at `top`.
void DrawPageLine(const std::string& text, float top, const PageFont& font,
                  uint32_t argb = PageWhite, float left = PageTextLeft);
// A text that may take several lines, wrapped in the box from `left`, `top` to
// `right`, `bottom`.
void DrawPageBlock(const std::string& text, float left, float top, float right, float bottom,
                   const PageFont& font, uint32_t argb = PageWhite);
// The page's note (small, yellow) on the panel's last line.
void DrawPageNote(const std::string& note);
// A text in the heading's line, from `left` to `right`, its foot level with
// the heading's: small and yellow, the note of a page whose foot is taken and
// whose heading is short, or the heads of a page's columns; in another font or
// colour, what the heading is of, such as a day's date at the line's end.
void DrawHeadingAside(const std::string& text, float left, float right = PageTextRight,
                      const PageFont& font = SmallFont, uint32_t argb = PageYellow);

// The main page's highlight bar stretched over a rectangle: its ends keep the
// main page's proportions and fade out as they do there, its middle stretches.
void DrawRowBar(float left, float top, float right, float bottom);

// A row: its label and the values beside it (empty for none).
struct PageRow {
  explicit PageRow(std::string rowLabel, std::string rowValue = {}, std::string secondValue = {})
      : label(std::move(rowLabel)), value(std::move(rowValue)), second(std::move(secondValue)) {}
  std::string label;
  std::string value;
  std::string second;  // a second column's value
};
// Where a column of rows goes: rows of `font`'s cell height from `top`, as many
// as fit above `bottom`; labels from `labelLeft`, values from `valueLeft`
// (up to the second column's), a second column's from `secondLeft`, each up
// to `right`; the bar from `barLeft` to `barRight`.
struct RowColumn {
  float top = PageBodyTop;
  float bottom = PageNoteTop;
  PageFont font = MediumFont;
  float labelLeft = PageColumnLeft;
  float valueLeft = 0.0f;   // 0: the label takes the row's width
  float secondLeft = 0.0f;  // 0: no second column
  float right = PageTextRight;
  float barLeft = PageColumnLeft - 40.0f;
  float barRight = PageRight - 10.0f;
};
// How many rows of the column are shown at once.
int32_t VisibleRows(const RowColumn& column);
// The first row shown: the column scrolls so that the chosen row is in view.
int32_t FirstShownRow(int32_t rows, int32_t chosen, const RowColumn& column);
// Draws the rows that fit, the chosen one yellow on the bar, the others white;
// where rows are hidden above or below, a mark at the column's right end says so.
void DrawPageRows(const std::vector<PageRow>& rows, int32_t chosen, const RowColumn& column);
