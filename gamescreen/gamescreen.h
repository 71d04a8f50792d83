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

// A rectangle of a frame's layout, in its units: the 800 x 600 layout's, or a
// portrait layout's (units of the 800 x 600 layout's height).
struct UnitBox {
  float left, top, right, bottom;
};

// A part of the match's background picture (in units of the 800 x 600 layout
// it was drawn for) and where a layout puts it (in that layout's units).
struct PicturePart {
  UnitBox from, to;
};
constexpr int MostPictureParts = 6;

// Where the match screen puts each of its parts, in the units of its frame's
// layout. The jars are the single-player jar, scaled by `jarFactor` about the
// layout's top-left corner and moved by `jarShift`; everything else is a box
// of its own. The 800 x 600 layout draws the whole background picture; a
// portrait layout draws the picture's parts where `parts` puts them.
struct MatchPlacement {
  FrameShape shape;
  int partCount;  // 0: the whole picture over the whole layout
  PicturePart parts[MostPictureParts];
  float jarFactor;
  float jarShift[2][2];
  UnitBox jarArea[2];     // what the dimming covers
  float previewAt[2][2];  // the preview's top-left corner
  UnitBox name[2];
  UnitBox marks[2];     // three round marks, side by side
  UnitBox tray[2];      // the waiting halves, side by side
  float trayStep;       // from one waiting half to the next
  UnitBox trayNote[2];  // their count, or the halves just sent
  UnitBox counts;       // the panel of the germs and the scores
  UnitBox germsLabel;   // for both players' germs
  UnitBox germs[2];
  UnitBox scoreLabel;  // for both scores
  UnitBox score[2];
  UnitBox result[2];  // WIN, LOSE or DRAW over the jar
  UnitBox countdown;
  UnitBox panel;            // the pause's, a round's end's and the match's end's
  float rowsLeft;           // where a panel's rows begin, on the highlight bar
  float rowsTop;            // the panel's first row
  float rowStep;            // from one row to the next
  TextPrimitive nameText;   // the players' names
  TextPrimitive scoreText;  // the scores
  TextPrimitive panelText;  // a panel's heading and rows
  TextPrimitive labelText;  // the counts' labels and the tray's note
  bool countsBesidePanels;  // the counts stay while a panel is shown (else it covers them)
};
// The 800 x 600 layout's placement, or on a screen held upright the portrait
// layout's (PortraitMatchWidth x PortraitMatchHeight units): the two jars side
// by side across the whole width, each player's band above its jar, the germs
// and the scores below them (match_screen.cpp).
const MatchPlacement& ScreenPlacement();
// Where a placement puts a side's jar, as a view of the single-player jar.
JarView MatchJarView(const MatchPlacement& at, int side);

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
