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
