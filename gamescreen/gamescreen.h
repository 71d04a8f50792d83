// SPDX-License-Identifier: MIT
// Game screen: one complete frame of the running game.
#pragma once

#include <cstdint>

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
