// SPDX-License-Identifier: MIT
// The player's options as text: one "name = value" a line, as options.cfg and
// a demo's "option" lines hold them.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "demo/demo_file.h"
#include "demo/parse_number.h"
#include "play/play.h"

namespace {

constexpr const char* LanguageNames[] = {"automatic", "english", "deutsch"};
constexpr const char* MotionNames[] = {"full", "reduced"};
constexpr const char* MusicTrackNames[MusicChoices] = {"off", "1", "2", "3", "each"};
// The actions' names in "key.NAME" and "pad.NAME", in the order of Action. The
// keys' own names are those of the demo files.
constexpr const char* ActionNames[ActionCount] = {"left",  "right", "turn",   "turn_back", "drop",
                                                  "pause", "save",  "choose", "more"};

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

template <size_t N>
int Choice(const char* const (&names)[N], std::string_view word) {
  for (size_t i = 0; i < N; ++i) {
    if (word == names[i])
      return static_cast<int>(i);
  }
  return -1;
}

// Option names are lower-case words joined by dots or underscores.
bool IsOptionName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  });
}

// The bindings of a match's players are named "one." and "two." before the
// single player's names.
constexpr const char* MatchPlayerNames[] = {"one.", "two."};

bool TakeKey(int action, std::string_view value, KeyBindings* keys) {
  const int code = demo::KeyCodeOf(std::string(value));
  // Escape is no key to take on the Keys page, but pausing has it from the start.
  if (!KeyCanBeTaken(code, false) && !(code == KeyEscape && action == ActionPause))
    return false;
  keys->keyboard[action] = code;
  return true;
}

// The buttons of one action: their names, separated by blanks.
bool TakePadButtons(int action, std::string_view value, KeyBindings* keys) {
  uint16_t buttons = 0;
  std::istringstream names{std::string(value)};
  for (std::string word; names >> word;) {
    const int code = demo::KeyCodeOf(word);
    if (!IsPadButton(code))
      return false;
    buttons = static_cast<uint16_t>(buttons | PadBit(code));
  }
  keys->pad[action] = buttons;
  return buttons != 0;
}

// No key and no button is two actions' (but the pad's turning button, which
// also chooses); a match's player has only the first `actions`.
bool KeysApart(const KeyBindings& keys, int32_t actions = ActionCount) {
  for (int32_t action = 0; action < actions; ++action) {
    if (ActionHolding(keys, action, keys.keyboard[action]) >= 0)
      return false;
    for (int code = KeyPadUp; code < KeyPadUp + PadButtons; ++code) {
      if ((keys.pad[action] & PadBit(code)) != 0 && ActionHolding(keys, action, code) >= 0)
        return false;
    }
  }
  return true;
}

// One line's value into the options; false when the value is not one the
// option can take. Names the game does not know are passed over, so that a file
// written by a later version still gives this one its options.
bool TakeValue(std::string_view name, std::string_view value, PlayerOptions* options) {
  int32_t number = 0;
  KeyBindings* keys = &options->keys;
  int32_t actions = ActionCount;
  for (size_t side = 0; side < 2; ++side) {
    if (name.starts_with(MatchPlayerNames[side])) {
      name.remove_prefix(4);
      keys = &options->matchKeys[side];
      actions = MatchActions;
    }
  }
  if (name.starts_with("key.") || name.starts_with("pad.")) {
    const bool pad = name.starts_with("pad.");
    const int action = Choice(ActionNames, name.substr(4));
    if (action < 0 || action >= actions)
      return true;  // an action of a later version
    return pad ? TakePadButtons(action, value, keys) : TakeKey(action, value, keys);
  }
  if (name == "language") {
    const int choice = Choice(LanguageNames, value);
    options->language = choice;
    return choice >= 0;
  }
  if (name == "music" || name == "effects") {
    int32_t& volume = name == "music" ? options->musicVolume : options->effectsVolume;
    return ParseNumber(value, &volume) && volume >= 0 && volume <= LoudestVolume;
  }
  if (name == "pace") {
    if (!ParseNumber(value, &number))
      return false;
    options->pace = number;
    for (int32_t pace : Paces) {
      if (pace == number)
        return true;
    }
    return false;
  }
  if (name == "music.track") {
    const int choice = Choice(MusicTrackNames, value);
    options->musicTrack = choice;
    return choice >= 0;
  }
  if (name == "motion") {
    const int choice = Choice(MotionNames, value);
    options->reducedMotion = choice == 1;
    return choice >= 0;
  }
  return true;
}

// The two players of a match share the keyboard: no key is both players'.
bool MatchPlayersApart(const PlayerOptions& options) {
  for (int one = 0; one < MatchActions; ++one) {
    for (int two = 0; two < MatchActions; ++two) {
      if (options.matchKeys[0].keyboard[one] == options.matchKeys[1].keyboard[two])
        return false;
    }
  }
  return true;
}

}  // namespace

std::string OptionsText(const PlayerOptions& options) {
  std::ostringstream out;
  out << "language = " << LanguageNames[options.language] << '\n'
      << "music = " << options.musicVolume << '\n'
      << "effects = " << options.effectsVolume << '\n'
      << "pace = " << options.pace << '\n'
      << "motion = " << MotionNames[options.reducedMotion ? 1 : 0] << '\n'
      << "music.track = " << MusicTrackNames[options.musicTrack] << '\n';
  for (int action = 0; action < ActionCount; ++action)
    out << "key." << ActionNames[action] << " = " << demo::KeyNameOf(options.keys.keyboard[action])
        << '\n';
  auto padLine = [&out](const char* prefix, int action, uint16_t buttons) {
    out << prefix << "pad." << ActionNames[action] << " =";
    for (int code = KeyPadUp; code < KeyPadUp + PadButtons; ++code) {
      if ((buttons & PadBit(code)) != 0)
        out << ' ' << demo::KeyNameOf(code);
    }
    out << '\n';
  };
  for (int action = 0; action < ActionCount; ++action)
    padLine("", action, options.keys.pad[action]);
  for (size_t side = 0; side < 2; ++side) {
    const KeyBindings& keys = options.matchKeys[side];
    for (int action = 0; action < MatchActions; ++action) {
      out << MatchPlayerNames[side] << "key." << ActionNames[action] << " = "
          << demo::KeyNameOf(keys.keyboard[action]) << '\n';
      padLine(MatchPlayerNames[side], action, keys.pad[action]);
    }
  }
  return out.str();
}

std::string ChangedOptionsText(const PlayerOptions& options) {
  // Whole lines are compared: "key.left = A" is no default for being the end
  // of the default "one.key.left = A".
  const std::string defaults = '\n' + OptionsText(PlayerOptions{});
  std::istringstream lines(OptionsText(options));
  std::string changed;
  for (std::string line; std::getline(lines, line);) {
    if (defaults.find('\n' + line + '\n') == std::string::npos)
      changed += line + '\n';
  }
  return changed;
}

bool ParseOptionsText(const std::string& text, PlayerOptions* options, std::string* error) {
  *options = PlayerOptions{};
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#')
      continue;
    const size_t equals = content.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? content : Trim(content.substr(0, equals));
    if (equals == std::string_view::npos || !IsOptionName(name) ||
        !TakeValue(name, Trim(content.substr(equals + 1)), options)) {
      *options = PlayerOptions{};
      *error = "line " + std::to_string(number) + " (\"" + std::string(content.substr(0, 60)) +
               "\") is not an option";
      return false;
    }
  }
  if (!KeysApart(options->keys) || !KeysApart(options->matchKeys[0], MatchActions) ||
      !KeysApart(options->matchKeys[1], MatchActions) || !MatchPlayersApart(*options)) {
    *options = PlayerOptions{};
    *error = "a key or a button is given to two actions";
    return false;
  }
  return true;
}

std::string OnlineOptionsText(const OnlineOptions& online) {
  std::string text = std::string("online = ") + (online.on ? "on" : "off") + '\n';
  if (!online.server.empty())
    text += "server = " + online.server + '\n';
  if (!online.name.empty())
    text += "name = " + online.name + '\n';
  return text;
}

OnlineOptions ParseOnlineOptions(const std::string& text) {
  // The server's address is checked where it is used; here only that it is one
  // line of printable ASCII of a sensible length.
  constexpr size_t LongestAddress = 2000;
  OnlineOptions online;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::string_view content = Trim(line);
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos)
      continue;
    const std::string_view name = Trim(content.substr(0, equals));
    const std::string_view value = Trim(content.substr(equals + 1));
    if (name == "online" && (value == "on" || value == "off")) {
      online.on = value == "on";
    } else if (name == "server" && value.size() <= LongestAddress &&
               std::all_of(value.begin(), value.end(),
                           [](char c) { return c > ' ' && c <= '~'; })) {
      online.server = value;
    } else if (name == "name" && PlayerNameHolds(value)) {
      online.name = value;
    }
  }
  return online;
}

bool PlayerNameHolds(std::string_view name) {
  constexpr size_t LongestName = 16;
  if (name.empty() || name.size() > LongestName || name.front() == ' ' || name.back() == ' ')
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
  });
}
