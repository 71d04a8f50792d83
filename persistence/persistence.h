// SPDX-License-Identifier: MIT
// Persistence: the saved game and the best score of each mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "persistence/number_reader.h"

// savegame.sav, 271 lines, written through a temporary file and a rename.
// False when the save could not be made (the old file stays); one line on
// stderr then names the file and the reason.
bool WriteSavedGame();
void ReadSettings();  // settings.cfg in the working directory

// Reads savegame.sav into game (after NewGame); false when it cannot be opened.
bool LoadSavedGame();

// best.sav (level mode) or best2.sav (endless mode), by game.jar.level.
void ReadBestScore();
void WriteBestScore(int32_t score);

// options.cfg in the player's folder: the options of the Options page (their
// text: OptionsText and ParseOptionsText, play/play.h).
// game.options from options.cfg (or from the demo being played back). A
// missing or damaged file gives the defaults and one line on stderr.
void LoadOptions();
// options.cfg written whole, the durable way the saves are; false (and one line
// on stderr) when it could not be made.
bool WriteOptions();

// Whether this run writes the player's files (player_files.h), set by the entry
// point before start-up: a run that plays a demo back writes none of them and
// tidies none away, unless asked to write them as its recorded run did. On
// from the start.
void WritePlayerFiles(bool write);

// A player's file written all at once (platform::ReplaceFileContents), then
// handed to the platform (platform::FileWritten). While a replay plays
// (game.replaying) or the run writes no player's file (WritePlayerFiles),
// nothing is written and the answer is true: the game goes on as if it was.
// A run that writes no player's file keeps what it saved, and its later reads
// of that file (OpenPlayerFile, ReadPlayerFile) find it, so it plays on as the
// recorded run did.
bool ReplaceFile(const char* path, const std::string& bytes);

// A player's file open for reading, byte by byte: what this run kept of it,
// or else the file itself; closed when it goes.
struct PlayerFile {
  FileReader reader;
  PlayerFile() = default;
  PlayerFile(const PlayerFile&) = delete;
  PlayerFile& operator=(const PlayerFile&) = delete;
  ~PlayerFile() { Close(); }
  void Close() {
    if (reader.file != nullptr)
      std::fclose(reader.file);
    reader.file = nullptr;
  }
};
// False when the run kept nothing of `path` and the file cannot be opened.
bool OpenPlayerFile(const char* path, PlayerFile* file);
// A player's file whole, as platform::ReadFileContents reads one (at most a
// little past `limit`): what this run kept of it, or else the file.
bool ReadPlayerFile(const char* path, std::string* text, size_t limit);

// Removes what saves cut short by a crash or a power cut left in the game's
// folder: the temporary files of the saved game and the best scores, once they
// are a minute old (a save in progress lasts milliseconds, so another running
// game's is never taken). Nothing in a run that writes no player's file.
void TidyLeftoverSaves();

// The saved game's text of a float: 6 significant digits without trailing zeros,
// or as many more (up to 9) as it takes to read back the same float; plain when
// the decimal exponent lies below that count and from -4 up, else a mantissa and
// a three-digit exponent (1e+006).
std::string FormatSavedFloat(float value);

// daily.sav in the player's folder: the result of each day's first game of
// today's jar, a line a day ("2026-12-31 cleared 151234 12300": the date, cleared
// or lost, the ms the game lasted, the score), oldest first.
struct DailyState;
std::string DailyText(const DailyState& daily);
// Reads daily.sav's text into daily's history; a damaged one gives an empty
// history, false and one line in `error` naming what is wrong.
bool ParseDailyText(const std::string& text, DailyState* daily, std::string* error);
// game.daily's history from daily.sav. A missing file gives an empty history;
// a damaged one too, and one line on stderr.
void LoadDailyHistory();
// game.daily's history written whole, the durable way the saves are; false
// (and one line on stderr) when it could not be made.
bool WriteDailyHistory();
// The day's entry in game.daily's history, or null when it was not played.
struct DailyResult;
const DailyResult* DailyResultOf(int32_t day);
// The days played in a row up to `today`, or up to the day before while today
// is not played yet: 0 when neither was.
int32_t DailyStreak(int32_t today);
// The day's result into game.daily's history, in place of one there was (the
// oldest day goes when the history is full), and daily.sav written.
void NoteDailyResult(const DailyResult& result);
