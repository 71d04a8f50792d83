// SPDX-License-Identifier: MIT
// The text log: one line for each text drawn in each frame, so that a check
// outside the game can find texts that overlap or leave their panel.
//
// A text's line reads "FRAME LEFT TOP RIGHT BOTTOM PANEL TEXT": the frame's
// number, the pixels of the back buffer the laid-out text takes (its extent,
// not the rectangle it was given), the name of the panel it belongs to ("-" for
// none) and the text, its line feeds written "\n" and its backslashes "\\".
// A panel opened in a frame has a line "panel FRAME LEFT TOP RIGHT BOTTOM NAME"
// before the texts in it.
#pragma once

// Opens the log (named in UTF-8) and writes its first line. False when it
// cannot be made.
bool OpenTextLog(const char* path);
void CloseTextLog();
