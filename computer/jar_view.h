// SPDX-License-Identifier: MIT
// What the computer sees of a jar: the one place that reads the game's record.
#pragma once

#include "computer/computer.h"

// The single-player jar of `game` as its player sees it.
VisibleJar ViewOfGame();
