// SPDX-License-Identifier: MIT
// Game screen: one complete frame of the running game.
#pragma once

#include <cstdint>

#include "graphics/graphics.h"
#include "state/game_state.h"

// Where a jar is drawn. The rules keep a jar in the back-buffer pixels of the
// single-player screen (game.scale); a view draws it there scaled by `factor`
// about the back buffer's top-left corner, then moved by shiftX, shiftY pixels.
// The default view is the single-player screen's own placement, unchanged.
struct JarView {
  float factor = 1.0f;  // size against the single-player jar's
  float shiftX = 0.0f;  // back-buffer pixels, after scaling
  float shiftY = 0.0f;  // back-buffer pixels, after scaling
};

// A text's box in back-buffer pixels and the font it is written in.
struct TextBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  TextPrimitive draw = nullptr;
};

// Where the match screen puts one player's things: the jar and its preview (as
// views of the single-player jar's pixels), the halves waiting above the jar
// (two groups of up to four), and the texts of the player's name, score and
// germs left, each label in a box of its own beside its value.
struct MatchSidePlace {
  JarView jar;
  JarView preview;
  float waitingLeft[2] = {};  // pixels: the first half of each group
  float waitingTop = 0.0f;
  float waitingFactor = 0.5f;  // against a cell of the single-player jar
  float waitingStep = 0.0f;    // pixels from one half to the next
  TextBox name, scoreLabel, score, germsLabel, germs;
};
// Where the match screen puts everything: the back buffer's shape, the parts
// of the match's background and where they go (layout units of the picture,
// then pixels), both sides, the rounds, and the boxes of the pause and of a
// round's or the match's end, which lie across both jars.
struct BackgroundPart {
  float left, top, right, bottom;          // layout units of the 800 x 600 picture
  float toLeft, toTop, toRight, toBottom;  // back-buffer pixels
};
constexpr int MatchBackgroundParts = 6;
struct MatchPlace {
  FrameShape shape = FrameShape::Layout;
  BackgroundPart background[MatchBackgroundParts] = {};
  int backgroundParts = 0;
  MatchSidePlace sides[2];
  TextBox roundsLabel, rounds;
  TextBox endLine, endNote;
  TextBox pauseTitle, pauseRows[2];
};
// The 800 x 600 layout's placement, and the portrait layout's of a screen
// held upright (PortraitMatchWidth x PortraitMatchHeight units): the two jars
// side by side across the whole width, the names and the rounds above them,
// the score and the germs left large below them (match_place.cpp).
// Portrait, in units (800 across): the names at 20..330 and 470..780 from the
// top, the rounds between them, the preview plates at 126, the jars at 200 to
// about 810 (each 400 wide, factor 1.08), the score and germs below them.
MatchPlace LandscapeMatchPlace();
MatchPlace PortraitMatchPlace();

void DrawGameScreen();
void DrawMatchScreen();  // a match: two jars side by side (match_screen.cpp)
void DrawBoardCell(CellCode code, int32_t column, int32_t row, const JarView& view);
// pixelY: the cell's top edge in the rules' back-buffer pixels, before the view.
void DrawFallingCell(CellCode code, int32_t column, int32_t pixelY, const JarView& view);
void DrawBoard(const Jar& jar, const JarView& view);         // the settled cells
void DrawFallingLayer(const Jar& jar, const JarView& view);  // the pieces falling after a lock
void DrawCapsule(const Jar& jar, const JarView& view);
void DrawNextCapsule(const Jar& jar, const JarView& view);  // the preview
void DrawBigGerms(const Jar& jar);  // beside the single-player jar, for its colours

// The picture of a germ texture shown at this germPhase: the top-left texel of its
// 64 x 64 square. False when no picture is shown (0 or less, or above 4).
bool GermPicture(float germPhase, float* left, float* top);
