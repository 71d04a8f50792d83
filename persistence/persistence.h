// Persistence: the saved game and the best score of each mode.
#pragma once

#include <cstdint>
#include <string>

// savegame.sav, 271 lines, written through a temporary file and a rename.
void WriteSavedGame();
// Reads savegame.sav into game (after NewGame); false when it cannot be opened.
bool LoadSavedGame();
// Brings every field a damaged file can reach back into range.
void ValidateGameState();

// best.sav (level mode) or best2.sav (endless mode), by game.level.
void ReadBestScore();
void WriteBestScore(int32_t score);

// Replaces a file's contents all at once: a temporary file in the same folder,
// flushed and renamed over the old one. False on any failure; the old file stays.
bool ReplaceFile(const char* path, const std::string& bytes);

// The saved game's text of a float: 6 significant digits without trailing zeros,
// plain between 1e-4 and 1e6, else a mantissa and a three-digit exponent (1e+006).
std::string FormatSavedFloat(float value);
