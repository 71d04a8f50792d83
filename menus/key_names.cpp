// SPDX-License-Identifier: MIT
// The names the screens show for keys and pad buttons, and the information
// page's key lines filled in with the player's own keys.
#include <string>
#include <string_view>

#include "demo/demo_file.h"
#include "menus/last_game.h"
#include "menus/words.h"
#include "state/game_state.h"

namespace {

// The arrows and Escape by their signs and short names, as the page has always
// shown them, and the keys of punctuation by the sign they print.
struct KeySign {
  int code;
  const char* sign;
};
constexpr KeySign KeySigns[] = {
    {KeyLeft, "\u2190"},
    {KeyRight, "\u2192"},
    {KeyDown, "\u2193"},
    {KeyEscape, "Esc"},
    {KeyPadUp, "\u2191"},
    {KeyPadDown, "\u2193"},
    {KeyPadLeft, "\u2190"},
    {KeyPadRight, "\u2192"},
    {KeyPadLeftShoulder, "LB"},
    {KeyPadRightShoulder, "RB"},
    {KeyPadLeftTrigger, "LT"},
    {KeyPadRightTrigger, "RT"},
    {KeyPadLeftStick, "L3"},
    {KeyPadRightStick, "R3"},
    {0x0C, "-"},
    {0x0D, "="},
    {0x1A, "["},
    {0x1B, "]"},
    {0x27, ";"},
    {0x28, "'"},
    {0x29, "`"},
    {0x2B, "\\"},
    {0x33, ","},
    {0x34, "."},
    {0x35, "/"},
};

// The keys named in the player's language: Up and Space, the keys of more
// than one word and those a German keyboard labels otherwise.
struct KeyWord {
  int code;
  Word word;
};
constexpr KeyWord KeyWords[] = {
    {KeyUp, WordKeyUp},       {KeySpace, WordKeySpace},   {KeyReturn, WordKeyReturn},
    {0x0E, WordKeyBackspace}, {0x1D, WordKeyLeftControl}, {0x9D, WordKeyRightControl},
    {0x2A, WordKeyLeftShift}, {0x36, WordKeyRightShift},  {0x38, WordKeyLeftAlt},
    {0xB8, WordKeyRightAlt},  {0xC7, WordKeyHome},        {0xCF, WordKeyEnd},
    {0xC9, WordKeyPageUp},    {0xD1, WordKeyPageDown},    {0xD2, WordKeyInsert},
    {0xD3, WordKeyDelete},
};

// The keypad's keys: "Num" and the key's own sign, as the player's language
// joins them.
struct KeypadKey {
  int code;
  const char* sign;
};
constexpr KeypadKey KeypadKeys[] = {
    {0x37, "*"}, {0x4A, "-"}, {0x4E, "+"}, {0x53, "."},     {0xB5, "/"}, {0x52, "0"},
    {0x4F, "1"}, {0x50, "2"}, {0x51, "3"}, {0x4B, "4"},     {0x4C, "5"}, {0x4D, "6"},
    {0x47, "7"}, {0x48, "8"}, {0x49, "9"}, {0x9C, "Enter"},
};

std::string KeypadLabel(const char* sign) {
  std::string label = game.text.word[WordKeyKeypad];
  const size_t at = label.find("{key}");
  if (at == std::string::npos)
    return label + ' ' + sign;
  return label.replace(at, 5, sign);
}

constexpr uint16_t DPad =
    PadBit(KeyPadUp) | PadBit(KeyPadDown) | PadBit(KeyPadLeft) | PadBit(KeyPadRight);

constexpr const char* ActionNames[ActionCount] = {"left",  "right", "turn",   "turn_back", "drop",
                                                  "pause", "save",  "choose", "more"};

// A pad's buttons as the information page names them: the D-pad's are left
// out beside other buttons, for the D-pad is named once as the way to move.
std::string PadButtonsBesideDPad(uint16_t buttons) {
  return PadLabel((buttons & ~DPad) != 0 ? static_cast<uint16_t>(buttons & ~DPad) : buttons);
}

// The text a {name} of an information line stands for, or nothing for a name
// it does not know.
std::string Placeholder(std::string_view name) {
  const KeyBindings& keys = game.options.keys;
  const bool pad = name.starts_with("pad.");
  if (pad)
    name.remove_prefix(4);
  if (pad && name == "move") {
    if (keys.pad[ActionLeft] == PadBit(KeyPadLeft) && keys.pad[ActionRight] == PadBit(KeyPadRight))
      return game.text.word[WordDPad];
    return PadLabel(keys.pad[ActionLeft]) + ' ' + PadLabel(keys.pad[ActionRight]);
  }
  for (int action = 0; action < ActionCount; ++action) {
    if (name == ActionNames[action])
      return pad ? PadButtonsBesideDPad(keys.pad[action]) : KeyLabel(keys.keyboard[action]);
  }
  std::string mark(1, '{');
  mark += pad ? "pad." : "";
  mark += name;
  return mark + '}';
}

}  // namespace

std::string KeyLabel(int code) {
  for (const KeyWord& key : KeyWords) {
    if (key.code == code)
      return game.text.word[key.word];
  }
  for (const KeySign& key : KeySigns) {
    if (key.code == code)
      return key.sign;
  }
  for (const KeypadKey& key : KeypadKeys) {
    if (key.code == code)
      return KeypadLabel(key.sign);
  }
  const char* name = demo::KeyNameOf(code);
  if (name == nullptr)
    return "?";
  std::string_view label = name;
  if (label.starts_with("Pad"))
    label.remove_prefix(3);
  return std::string(label);
}

std::string PadLabel(uint16_t buttons) {
  std::string label;
  for (int code = KeyPadUp; code < KeyPadUp + PadButtons; ++code) {
    if ((buttons & PadBit(code)) == 0)
      continue;
    if (!label.empty())
      label += '/';
    label += KeyLabel(code);
  }
  return label;
}

std::string WithPlayersKeys(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    out += Placeholder(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return out;
}
