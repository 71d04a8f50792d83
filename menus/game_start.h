// SPDX-License-Identifier: MIT
// The game in play's start taken from the game, and a game begun at one.
#pragma once

#include "play/game_start.h"

// The game in play's start, at the end of the frame in which it began.
GameStart CurrentGameStart(GameMode mode);
// Begins the game as it began (the textures and sounds loaded, the menus passed
// by): the jar dealt again from the same chance, the frame's state put back.
void BeginGameAt(const GameStart& start);
