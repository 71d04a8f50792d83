// SPDX-License-Identifier: MIT
// What the computer sees of a jar: the one place that reads the jar's record.
#pragma once

#include "computer/computer.h"

// The jar as its player sees it: its cells, its capsule and its preview.
VisibleJar ViewOfJar(const Jar& jar);
