// SPDX-License-Identifier: MIT
// The Keys page: each action's key on the keyboard and buttons on a pad. Up
// and Down choose an action, Left and Right the keyboard's or the pad's column,
// Return takes the next key pressed (the next button in the pad's column) for
// it, Escape cancels; the last row brings the shipped layout back. A change is
// written to options.cfg at once.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/page_layout.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

// Where the keyboard's and the pad's columns begin.
constexpr float KeyboardLeft = 380.0f;
constexpr float PlayerLeft = 200.0f;  // beside the heading: whose keys they are
constexpr float PadLeft = 600.0f;

// The page shows one set of keys at a time, in two columns each: the single
// player's (keysColumn 0 and 1), then a match's player one (2, 3) and player
// two (4, 5); Left and Right walk across all six.
constexpr int32_t KeysColumns = 6;
int32_t KeySet() {
  return game.keysColumn / 2;
}
bool PadColumn() {
  return game.keysColumn % 2 == 1;
}
KeyBindings& SetKeys(int32_t set) {
  return set == 0 ? game.options.keys : game.options.matchKeys[static_cast<size_t>(set - 1)];
}

// The rows: one an action (a match's player has the first MatchActions), then
// "Reset to defaults".
int32_t ResetRow() {
  return KeySet() == 0 ? ActionCount : MatchActions;
}
int32_t KeysRows() {
  return ResetRow() + 1;
}

// A match's two players share the keyboard: a key of one is not the other's.
bool OtherPlayerHas(int code) {
  if (KeySet() == 0 || IsPadButton(code))
    return false;
  const KeyBindings& other = game.options.matchKeys[static_cast<size_t>(2 - KeySet())];
  for (int action = 0; action < MatchActions; ++action) {
    if (other.keyboard[static_cast<size_t>(action)] == code)
      return true;
  }
  return false;
}

// The stages of taking a key (game.takingKey).
enum Taking : int32_t {
  NotTaking = 0,
  AwaitingRelease = 1,  // every key let go first, so the key that began it is not taken
  AwaitingKey = 2,
};

bool AnyKeyHeld() {
  for (uint8_t key : game.heldKeys) {
    if (key != 0)
      return true;
  }
  return false;
}

// The bindings changed: kept at once, and the information page names the new keys.
void KeepKeys() {
  WriteOptions();
  ReadTextTable();
}

void TakeKey(int code) {
  const bool pad = PadColumn();
  KeyBindings& keys = SetKeys(KeySet());
  const int32_t action = game.moreItem;
  if (ActionHolding(keys, action, code) >= 0 || OtherPlayerHas(code)) {
    game.keyRefused = true;
    game.takingKey = AwaitingRelease;  // the refused key is let go before the next is taken
    return;
  }
  if (pad)
    keys.pad[action] = PadBit(code);
  else
    keys.keyboard[action] = code;
  game.takingKey = NotTaking;
  game.keyRefused = false;
  ActOnGatedKey();  // the new key, still held, does not act on this page too
  PlayMenuEffect(EffectMenu);
  KeepKeys();
}

// While a key is taken, the machine's keys are read as they are: Escape (or
// whatever pauses) cancels, and the first other key pressed that the column
// can take is the new one; keys it cannot take (F, a pad button in the
// keyboard's column) are passed over.
void TakingHandler() {
  if (IsKeyDown(KeyEscape) || game.heldKeys[KeyEscape] != 0) {
    game.takingKey = NotTaking;
    game.keyRefused = false;
    ActOnGatedKey();
    PlayMenuEffect(EffectMenu);
    return;
  }
  if (game.takingKey == AwaitingRelease) {
    if (!AnyKeyHeld())
      game.takingKey = AwaitingKey;
    return;
  }
  const bool pad = PadColumn();
  for (int code = 0; code < 256; ++code) {
    if (game.heldKeys[code] != 0 && KeyCanBeTaken(code, pad)) {
      TakeKey(code);
      return;
    }
  }
}

}  // namespace

void KeysPageHandler() {
  PollKeyboard();
  if (game.takingKey != NotTaking) {
    TakingHandler();
  } else if (MenuKeyActs(IsKeyDown(KeyEscape))) {
    game.menuPage = OptionsPage;
    game.moreItem = 1;  // the Options page's Keys row
    game.keyRefused = false;
  } else if (MenuKeyActs(IsKeyDown(KeyReturn))) {
    game.keyRefused = false;
    if (game.moreItem == ResetRow()) {
      SetKeys(KeySet()) = KeySet() == 0 ? KeyBindings{} : MatchKeys(KeySet() - 1);
      KeepKeys();
    } else {
      game.takingKey = AwaitingRelease;
    }
  } else if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.moreItem = (game.moreItem + 1) % KeysRows();
    game.keyRefused = false;
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.moreItem = (game.moreItem + KeysRows() - 1) % KeysRows();
    game.keyRefused = false;
  } else if (MenuKeyActs(IsKeyDown(KeyLeft) || IsKeyDown(KeyRight))) {
    const int32_t step = IsKeyDown(KeyRight) ? 1 : -1;
    game.keysColumn = std::clamp(game.keysColumn + step, 0, KeysColumns - 1);
    // The reset row stays the reset row in a set with fewer actions.
    if (game.moreItem >= ResetRow())
      game.moreItem = ResetRow();
    game.keyRefused = false;
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyDown, KeyUp, KeyLeft, KeyRight});
}

void DrawKeysPage() {
  const auto& words = game.text.word;
  // The heading with, beside it, the match's player whose keys these are and
  // the columns' heads; the actions' rows below.
  BeginPage(words[WordKeysTitle], (KeySet() > 0 ? PlayerLeft : KeyboardLeft) - 10.0f);
  if (KeySet() > 0)
    DrawHeadingAside(words[KeySet() == 1 ? WordPlayerOne : WordPlayerTwo], PlayerLeft,
                     KeyboardLeft - 10.0f);
  DrawHeadingAside(words[WordKeyboard], KeyboardLeft, PadLeft - 10.0f);
  DrawHeadingAside(words[WordPad], PadLeft);
  const KeyBindings& keys = SetKeys(KeySet());
  std::vector<PageRow> rows;
  for (int32_t row = 0; row < KeysRows(); ++row) {
    if (row == ResetRow()) {
      rows.emplace_back(words[WordResetKeys], "");
      continue;
    }
    std::string cells[2] = {KeyLabel(keys.keyboard[row]), PadLabel(keys.pad[row])};
    if (row == game.moreItem) {
      std::string& cell = cells[PadColumn() ? 1 : 0];
      cell = game.takingKey != NotTaking ? "< ? >" : "< " + cell + " >";
    }
    rows.emplace_back(words[WordActionLeft + row], cells[0], cells[1]);
  }
  RowColumn column;
  column.font = SmallFont;
  column.valueLeft = KeyboardLeft;
  column.secondLeft = PadLeft;
  DrawPageRows(rows, game.moreItem, column);
  // The foot: the page's keys, or what a key being taken waits for.
  Word note = WordKeysNote;
  if (game.keyRefused)
    note = WordKeyInUse;
  else if (game.takingKey != NotTaking)
    note = WordPressKey;
  DrawPageNote(words[note]);
  EndPage();
}
