// SPDX-License-Identifier: MIT
// The frame log: after each frame of a run, one line with the frame's number,
// its tick, the screen it shows and how light each region of the picture is,
// so that a check outside the game can look for flashing pictures.
//
// A line reads "FRAME TICK SCREEN" and then FrameLogColumns x FrameLogRows
// numbers, the regions row after row from the top left, each the mean relative
// luminance of the region (0 black .. 1 white, as WCAG measures it for sRGB).
#pragma once

#include <cstdint>

// Each region is a 192nd of the screen, well below the smallest area that can
// make a flash count (a quarter of a 10-degree field of view, about a 36th of
// the screen at the usual distance), so the check can gather regions into
// blocks of that size.
constexpr int FrameLogColumns = 16;
constexpr int FrameLogRows = 12;
constexpr int FrameLogRegions = FrameLogColumns * FrameLogRows;
// Every FrameLogStep-th pixel of every FrameLogStep-th row is measured: the
// regions' means come out the same to the log's precision at a sixteenth of
// the cost of every pixel.
constexpr int FrameLogStep = 4;

// The relative luminance (0..1) of a pixel 0xAARRGGBB; alpha is not looked at.
double RelativeLuminance(uint32_t argb);

// The mean relative luminance of each region of a width x height picture, from
// the picture's sampled rows (rows FrameLogStep / 2, then every FrameLogStep-th,
// each `width` pixels, one after another).
void RegionLuminances(const uint32_t* sampledRows, int width, int height,
                      double region[FrameLogRegions]);

// The name of the screen the game shows now: "title", "main-menu", "new-game",
// "information", "game", "pause", "level-cleared", "game-over", "closing".
const char* ScreenName();

// Opens the log (named in UTF-8) and writes its first line. False when it
// cannot be made.
bool OpenFrameLog(const char* path);
// Measures the frame just drawn and writes its line (nothing while no log is
// open or no surface stands).
void LogFrame();
void CloseFrameLog();
