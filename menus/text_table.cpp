// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "menus/last_game.h"
#include "menus/words.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// What a missing file, section or key shows on screen.
constexpr const char* MissingText = "####";
// The longest value taken from local.ini, in bytes; longer ones are cut.
constexpr size_t ValueBytes = 254;

// The information page's lines in the game's own English. A local.ini written
// before the page taught the game has no info1 .. info5: each missing line is
// taken from here, so an older word table still shows how to play. The key
// lines name each action's key by its {name}, filled in with the player's keys.
constexpr const char* BuiltInInformation[InformationLines] = {
    "Line up four of a colour, row or column;",
    "clear all germs to win; endless: until full.",
    "Move {left}{right}/{pad.move}, turn {turn}/{pad.turn} or {turn_back}/{pad.turn_back},",
    "drop {drop}, pause {pause}/{pad.pause}, save {save}/{pad.save}.",
    "{more}/{pad.more}: more. Game, music: Tarvanel team",
};

// The further screens' words: their keys in local.ini and the game's own
// English, which a word table without them (an older or a player's own) shows.
struct WordEntry {
  const char* key;
  const char* english;
};
constexpr WordEntry WordEntries[WordCount] = {
    {"more_hint", "Tab/Y: more"},
    {"more_title", "More"},
    {"options", "Options"},
    {"more_note", "Return chooses, Escape goes back."},
    {"language", "Language"},
    {"automatic", "Automatic"},
    {"english", "English"},
    {"german", "Deutsch"},
    {"keys", "Keys"},
    {"music_volume", "Music volume"},
    {"effects_volume", "Effects volume"},
    {"pace", "Pace"},
    {"motion", "Motion"},
    {"motion_full", "Full"},
    {"motion_reduced", "Reduced"},
    {"options_note", "Left, Right: change. Escape: back."},
    {"keys_title", "Keys"},
    {"keyboard", "Keyboard"},
    {"pad", "Pad"},
    {"reset_keys", "Reset to defaults"},
    {"press_key", "Press the new key, Escape cancels"},
    {"key_in_use", "That key is in use"},
    {"keys_note", "Return takes a key, Escape goes back."},
    {"action_left", "Move left"},
    {"action_right", "Move right"},
    {"action_turn", "Turn"},
    {"action_turn_back", "Turn back, up"},
    {"action_drop", "Drop, down"},
    {"action_pause", "Pause, back"},
    {"action_save", "Save"},
    {"action_choose", "Choose"},
    {"action_more", "More"},
    {"key_up", "Up"},
    {"key_space", "Space"},
    {"key_dpad", "D-pad"},
    {"key_return", "Return"},
    {"key_backspace", "Backspace"},
    {"key_left_control", "Left Ctrl"},
    {"key_right_control", "Right Ctrl"},
    {"key_left_shift", "Left Shift"},
    {"key_right_shift", "Right Shift"},
    {"key_left_alt", "Alt"},
    {"key_right_alt", "Right Alt"},
    {"key_home", "Home"},
    {"key_end", "End"},
    {"key_page_up", "Page Up"},
    {"key_page_down", "Page Down"},
    {"key_insert", "Insert"},
    {"key_delete", "Delete"},
    {"key_keypad", "Num {key}"},
    {"two_players", "Two players"},
    {"against_computer", "Against the computer"},
    {"player_one", "Player one"},
    {"player_two", "Player two"},
    {"computer", "Computer"},
    {"strength", "Strength"},
    {"strength_easy", "Easy"},
    {"strength_medium", "Medium"},
    {"strength_hard", "Hard"},
    {"start_match", "Start the match"},
    {"match_setup_note", "Left, Right: change. Return: start. Escape: back."},
    {"wins_round", "wins the round"},
    {"wins_match", "wins the match!"},
    {"round_shared", "The round goes to both"},
    {"match_drawn", "The match is drawn"},
    {"leave_match", "Leave the match"},
    {"you", "You"},
    {"you_paused", "You paused the match"},
    {"paused_by", "{name} paused the match"},
    {"round_number", "Round {round}"},
    {"win_mark", "WIN"},
    {"lose_mark", "LOSE"},
    {"draw_mark", "DRAW"},
    {"rematch", "Rematch"},
    {"change_settings", "Change settings"},
    {"menu", "Menu"},
    {"halves_coming", "{count} coming"},
    {"halves_sent", "{count} sent"},
    {"music_track", "Music"},
    {"track", "Track"},
    {"music_turns", "Each in turn"},
    {"music_off", "Off"},
    {"daily_jar", "Today's jar"},
    {"last_game", "The last game"},
    {"watch", "Watch it again"},
    {"share", "Share"},
    {"back_to_menu", "Back to the menu"},
    {"practice", "Practice: the day's first game is its result"},
    {"cleared", "cleared in {time}, {score} points"},
    {"not_cleared", "not cleared after {time}, {score} points"},
    {"today_waiting", "Today's jar is waiting for you."},
    {"today", "Today: {result}."},
    {"streak", "Days in a row: {days}"},
    {"shared", "Shared: the result and its link."},
    {"share_daily", "Tarvanel, today's jar of {date}: {result}."},
    {"share_game", "Tarvanel: {result}."},
    {"share_practice", "Tarvanel, today's jar of {date}, practice: {result}."},
    {"practice_mark", "practice"},
    {"daily_counts", "This game counts: the day's first game is its result."},
    {"daily_same_jar", "Everyone plays this jar today."},
    {"daily_level", "Level {level}, speed {speed}"},
    {"daily_play", "Play"},
    {"daily_start_note", "{choose}/{pad.choose}: play, {pause}/{pad.pause}: back"},
    {"result_cleared", "Cleared!"},
    {"result_not_cleared", "Not cleared"},
    {"result_time", "Time: {time}"},
    {"result_score", "Points: {score}"},
    {"copied", "Copied: the result and its link."},
    {"copied_alone", "Copied: the result; this game has no replay."},
    {"shared_alone", "Shared: the result; this game has no replay."},
    {"share_failed", "Not shared: the system took nothing."},
    {"replay_reached", "The replay: {result}."},
    {"link_claims", "The link claims: {result}."},
    {"verified", "Verified: they agree."},
    {"not_verified", "Not verified: they differ."},
    {"replay_note", "Escape goes back."},
    {"replay_mark", "Replay"},
    {"online", "Online"},
    {"online_off", "Off"},
    {"online_on", "On"},
    {"player_name", "Name"},
    {"name_none", "none yet"},
    {"name_typing", "Type a name, Return keeps it"},
    {"online_place", "Today: {place} of {of}"},
    {"ordinals", "th st nd rd"},
    {"online_waiting", "Today: waiting to be sent"},
    {"online_checking", "Today: being checked"},
    {"online_refused", "Today: not counted: {reason}"},
    {"ranking", "Today's ranking"},
    {"ranking_row", "{place} {name}: {result}"},
    {"ranking_none", "No result of the day has been checked yet."},
    {"ranking_off", "Online is off: the Options page turns it on."},
    {"ranking_note", "Escape goes back."},
};

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The value of `key` in the first section called `section` of an
// initialisation file, if it has one. Section names and keys ignore case;
// blanks around keys and values go; a value wholly in matching quotes loses
// them; lines starting with ';' or '#' are comments; the first match wins.
std::optional<std::string> ReadIniValue(const std::string& contents, std::string_view section,
                                        std::string_view key) {
  bool inSection = false;
  bool sectionSeen = false;
  size_t start = 0;
  // A UTF-8 byte-order mark before the first line is not part of it.
  if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0)
    start = 3;
  while (start <= contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos)
      end = contents.size();
    std::string_view line = Trim(std::string_view(contents).substr(start, end - start));
    start = end + 1;

    if (line.empty() || line.front() == ';' || line.front() == '#')
      continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos)
        continue;
      if (inSection)
        break;  // the first section of that name is the only one read
      inSection = !sectionSeen && SameWord(Trim(line.substr(1, close - 1)), section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection)
      continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      continue;
    if (!SameWord(Trim(line.substr(0, equals)), key))
      continue;

    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, ValueBytes));
  }
  return std::nullopt;
}

// The word tables the game itself put in a player's folder, by their digests
// (below): on a first start the launcher (and on Windows the game) copies the
// English table there, so a player who never touched it has one of these. Each
// English table a released version shipped is listed, so that a copy an older
// version made also follows the player's language. Add the digest of
// lang/en/local.ini here whenever a release changes it.
constexpr uint64_t ShippedEnglishTables[] = {
    0x87768107f818233a,  // the first words: the menus, the game and the closing screen
    0x075148757b830132,  // the information page teaches the game
};

// FNV-1a, 64 bits: enough to tell a table the game shipped from one a player wrote.
uint64_t Digest(const std::string& bytes) {
  uint64_t digest = 0xcbf29ce484222325;
  for (const char byte : bytes) {
    digest ^= static_cast<unsigned char>(byte);
    digest *= 0x100000001b3;
  }
  return digest;
}

// A whole file's bytes; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::string bytes;
  if (!platform::ReadFileContents(path.c_str(), &bytes))
    return std::nullopt;
  return bytes;
}

// The game's own word table of a language, from the game's folder.
std::optional<std::string> GamesOwnTable(int32_t language) {
  return ReadWholeFile(platform::GameDataFile(language == LanguageGerman ? "lang/de/local.ini"
                                                                         : "lang/en/local.ini"));
}

// Whether the player's local.ini is one of the game's own tables, unchanged:
// one of this version's (`tables`, English and German) or an English one an
// earlier version shipped.
bool IsGamesOwnCopy(const std::string& contents, const std::optional<std::string> (&tables)[2]) {
  for (const std::optional<std::string>& table : tables) {
    if (contents == table)
      return true;
  }
  const uint64_t digest = Digest(contents);
  return std::find(std::begin(ShippedEnglishTables), std::end(ShippedEnglishTables), digest) !=
         std::end(ShippedEnglishTables);
}

// The words to show: the table read first, and where it has no word, the one
// read next (the chosen language's, behind a player's own table).
struct WordSources {
  std::string first;
  std::string second;
  std::string Value(const std::string& key, const char* fallback) const {
    if (std::optional<std::string> value = ReadIniValue(first, "main", key))
      return *value;
    return ReadIniValue(second, "main", key).value_or(fallback);
  }
};

// The player's edited local.ini first, else the game's own table of the
// chosen language; with neither, whatever local.ini there is.
WordSources ChooseWordSources() {
  const int32_t language = game.options.language == LanguageAutomatic
                               ? LanguageOfLocales(platform::SystemLocales())
                               : game.options.language;
  // local.ini is looked for in the working directory, not beside the program.
  std::optional<std::string> players = ReadWholeFile("local.ini");
  std::optional<std::string> tables[2] = {GamesOwnTable(LanguageEnglish),
                                          GamesOwnTable(LanguageGerman)};
  std::optional<std::string>& own = tables[language == LanguageGerman ? 1 : 0];
  if (players && !IsGamesOwnCopy(*players, tables))
    return {std::move(*players), own.value_or("")};
  if (own)
    return {std::move(*own), ""};
  return {players.value_or(""), ""};
}

void CopyText(char* entry, size_t size, const std::string& text) {
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(entry, text.data(), length);
  entry[length] = '\0';
}

}  // namespace

void ReadTextTable() {
  const WordSources words = ChooseWordSources();
  std::string values[TextEntries];
  for (int number = 1; number < TextEntries; ++number)
    values[number] = words.Value("string" + std::to_string(number), MissingText);
  // Two entries are shown as two lines each: the second key's text goes under
  // the first after one line feed, and the second key is not shown on its own.
  values[13] += '\n' + values[14];
  values[27] += '\n' + values[28];
  for (int number = 1; number < TextEntries; ++number)
    CopyText(game.text.entry[number], TextEntryBytes, values[number]);
  for (int word = 0; word < WordCount; ++word) {
    CopyText(game.text.word[word], TextEntryBytes,
             words.Value(WordEntries[word].key, WordEntries[word].english));
  }

  std::string information;
  for (int line = 0; line < InformationLines; ++line) {
    if (line > 0)
      information += '\n';
    // The key lines name the player's own keys.
    information +=
        WithPlayersKeys(words.Value("info" + std::to_string(line + 1), BuiltInInformation[line]));
  }
  CopyText(game.text.information, InformationBytes, information);
}

std::string FillWord(std::string text, std::string_view name, const std::string& value) {
  const std::string mark = "{" + std::string(name) + "}";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), value);
    at += value.size();
  }
  return text;
}
