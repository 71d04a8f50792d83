// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Measures text the way the game draws it: bold "Arial" found through
// fontconfig (Liberation Sans Bold on Debian), opened at the size whose line
// height is the font's height, and squeezed horizontally so that its average
// character width is the font's width. All sizes in layout units at 800 x 600.

// Opens the face; false when fontconfig or SDL_ttf cannot find or open it.
bool OpenMeasuringFont();
void CloseMeasuringFont();

// Width of one line of UTF-8 text after the squeeze, in layout units.
double SqueezedWidth(const std::string& text, int height, int width);
