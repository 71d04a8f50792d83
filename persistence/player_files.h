// SPDX-License-Identifier: MIT
// The names of the files the game keeps for the player in its working folder.
// Each is written all at once (ReplaceFile), so each may have left a temporary
// file behind when a save was cut short.
#pragma once

constexpr const char* SavedGameFile = "savegame.sav";  // the one game in progress
constexpr const char* LevelBestFile = "best.sav";      // the level mode's best score
constexpr const char* EndlessBestFile = "best2.sav";   // the endless mode's best score
constexpr const char* OptionsFile = "options.cfg";     // the options of the Options page
constexpr const char* DailyFile = "daily.sav";         // the results of today's jar, by day
constexpr const char* PlayerKeyFile = "player.key";    // the ranking's proof of the player's name
constexpr const char* SubmissionFile = "submission.json";  // the day's result for the ranking
constexpr const char* RankingFile = "ranking.json";        // the last ranking seen

constexpr const char* PlayerFiles[] = {SavedGameFile, LevelBestFile, EndlessBestFile, OptionsFile,
                                       DailyFile,     PlayerKeyFile, SubmissionFile,  RankingFile};
