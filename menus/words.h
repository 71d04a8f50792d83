// SPDX-License-Identifier: MIT
// The words the screens show: the text table of the player's language and the
// names of keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of the language the options choose (Automatic: the system's): the
// game's own table of that language (lang/LANGUAGE/local.ini of the game's
// folder), unless the player's local.ini in the working directory is one they
// edited, whose words then win.
void ReadTextTable();
// The language (LanguageEnglish or LanguageGerman) of the first locale name in
// the list that names one of the game's languages or C; English when none does.
int32_t LanguageOfLocales(const std::vector<std::string>& locales);

// A word with each {name} in it filled in with `value`.
std::string FillWord(std::string text, std::string_view name, const std::string& value);

// The names the screens show for keys (key_names.cpp): a key of the keyboard or
// a pad button; a set of a pad's buttons joined by '/'; and a text whose
// {left}, {pad.turn} ... (every action, and {pad.move} for the pad's way to
// move) are filled in with the player's keys.
std::string KeyLabel(int code);
std::string PadLabel(uint16_t buttons);
std::string WithPlayersKeys(std::string_view text);
