// SPDX-License-Identifier: MIT
// Game screen: one complete frame of the running game.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

void DrawGameScreen();
void DrawBoardCell(CellCode code, int32_t column, int32_t row);
void DrawFallingCell(CellCode code, int32_t column, int32_t pixelY);
void DrawCapsule();
void DrawNextCapsule();
void DrawBigGerms();

// The picture of a germ texture shown at this germPhase: the top-left texel of its
// 64 x 64 square. False when no picture is shown (0 or less, or above 4).
bool GermPicture(float germPhase, float* left, float* top);
