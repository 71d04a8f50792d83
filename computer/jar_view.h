// SPDX-License-Identifier: MIT
// What the computer sees of a jar: the one place that reads the game's record.
#pragma once

#include "computer/computer.h"

// A jar as its player sees it.
JarView ViewOfJar(const Jar& jar);
// The single-player jar of `game` as its player sees it.
JarView ViewOfGame();
