// SPDX-License-Identifier: MIT
// The match from the menus' side: the set-up page the More page's "Two
// players" and "Against the computer" lead to (each side's level and speed,
// the computer's strength), and the match scene's keys: each player's own,
// the computer's, the pause both share and the ends of rounds and of the match.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "match/match.h"
#include "menus/menus.h"
#include "menus/page_layout.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

// A round's end stays on screen this many frames (about two and a half
// seconds), or until Return.
constexpr int32_t RoundEndFrames = 150;
constexpr int32_t Strengths = 3;  // easy, medium, hard (the computer's)

// The set-up page's rows; the strength only against the computer.
enum SetupRow : int32_t {
  RowLeftLevel,
  RowLeftSpeed,
  RowRightLevel,
  RowRightSpeed,
  RowStrength,
  RowStart,
  SetupRows
};

const char* WordText(Word word) {
  return game.text.word[word];
}

bool AgainstComputer() {
  return game.match.sides[1].computer;
}

bool RowShown(int32_t row) {
  return row != RowStrength || AgainstComputer();
}

int32_t StepRow(int32_t row, int32_t step) {
  do {
    row = (row + step + SetupRows) % SetupRows;
  } while (!RowShown(row));
  return row;
}

void Clamped(int32_t* value, int32_t step, int32_t highest) {
  *value += step;
  if (*value < 1)
    *value = 1;
  if (*value > highest)
    *value = highest;
}

void ChangeSetup(int32_t step) {
  Match& match = game.match;
  switch (game.moreItem) {
    case RowLeftLevel:
    case RowRightLevel:
      Clamped(&match.sides[game.moreItem == RowLeftLevel ? 0 : 1].level, step, HighestLevel);
      break;
    case RowLeftSpeed:
    case RowRightSpeed:
      Clamped(&match.sides[game.moreItem == RowLeftSpeed ? 0 : 1].speed, step, HighestSpeed);
      break;
    case RowStrength: {
      int32_t& strength = match.sides[1].strength;
      strength = (strength + step + Strengths) % Strengths;
      break;
    }
    default:
      break;
  }
}

// A recorded match of two at one keyboard writes player two's keys apart.
void NameSecondPlayersKeys() {
  if (AgainstComputer()) {
    platform::SetSecondPlayerKeys(nullptr);
    return;
  }
  uint8_t keys[256] = {};
  for (int action = 0; action < MatchActions; ++action)
    keys[game.options.matchKeys[1].keyboard[static_cast<size_t>(action)] & 0xFF] = 1;
  for (int code = KeySecondPadUp; code < KeySecondPadUp + PadButtons; ++code) keys[code] = 1;
  platform::SetSecondPlayerKeys(keys);
}

void BeginMatch() {
  NameSecondPlayersKeys();
  // The match's seed comes from the clock, as every game's chance does, so a
  // demo of it plays back the same match; a rematch in the same second still
  // gets a seed of its own.
  const uint32_t before = game.scene == SceneMatch ? game.match.seed : 0;
  uint32_t seed = static_cast<uint32_t>(CurrentSeconds());
  if (game.scene == SceneMatch && seed == before)
    seed += 1;
  game.match.latestRules = platform::LatestMatches();
  game.match.pausedBy = 0;
  StartMatch(game.match, seed, GameContext());
  game.paused = false;
  game.menuItem = 0;
  game.scene = SceneMatch;
}

void LeaveMatch() {
  platform::SetSecondPlayerKeys(nullptr);
  game.paused = false;
  game.scene = SceneMenu;
  game.menuPage = MorePage;
  game.moreItem = AgainstComputer() ? 2 : 1;  // the row that led here
}

// The match's end: Rematch (the same set-up, a new seed), Change settings (the
// set-up page) or Menu (the More page).
void MatchEndChoice() {
  if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.menuItem = (game.menuItem + 1) % MatchEndChoices;
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.menuItem = (game.menuItem + MatchEndChoices - 1) % MatchEndChoices;
  } else if (MenuKeyActs(IsKeyDown(KeyReturn))) {
    switch (game.menuItem) {
      case MatchEndRematch:
        BeginMatch();
        break;
      case MatchEndSettings:
        platform::SetSecondPlayerKeys(nullptr);
        game.scene = SceneMenu;
        game.menuPage = MatchSetupPage;
        game.moreItem = RowStart;
        break;
      default:
        LeaveMatch();
        break;
    }
  }
  ReleaseGateUnlessDown({KeyReturn, KeyDown, KeyUp});
}

// The human's table of the game's own keys. Against the computer the human
// plays with the single player's keys (and the touch controls) but saves
// nothing; two at one keyboard each have their own.
void HumanKeys(int side, uint8_t keys[256]) {
  if (AgainstComputer()) {
    std::memcpy(keys, game.KeyState, 256);
    keys[KeyF5] = 0;
    keys[KeyF] = 0;
    return;
  }
  MapMatchKeys(game, game.options.matchKeys[static_cast<size_t>(side)], side, keys);
}

// The pause both players share: Up and Down choose between going on and
// leaving, Return chooses, Escape or either player's pause key goes on.
void MatchPauseHandler(const uint8_t* const keys[MatchSides]) {
  const bool pauseKey = keys[0][KeyEscape] != 0 || keys[1][KeyEscape] != 0;
  if (MenuKeyActs(IsKeyDown(KeyEscape) || pauseKey ||
                  (IsKeyDown(KeyReturn) && game.menuItem == 0))) {
    game.paused = false;
    for (MatchSide& side : game.match.sides) side.keyGate = true;
  } else if (MenuKeyActs(IsKeyDown(KeyReturn))) {
    LeaveMatch();
  } else if (MenuKeyActs(IsKeyDown(KeyDown) || IsKeyDown(KeyUp))) {
    game.menuItem = 1 - game.menuItem;
  }
  if (!pauseKey)
    ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyDown, KeyUp});
}

}  // namespace

void OpenMatchSetup(bool againstComputer) {
  game.match.sides[0].computer = false;
  game.match.sides[1].computer = againstComputer;
  game.menuPage = MatchSetupPage;
  game.moreItem = RowStart;
}

void MatchSetupHandler() {
  PollKeyboard();
  if (MenuKeyActs(IsKeyDown(KeyEscape))) {
    game.menuPage = MorePage;
    game.moreItem = AgainstComputer() ? 2 : 1;
  } else if (MenuKeyActs(IsKeyDown(KeyReturn))) {
    BeginMatch();
  } else if (MenuKeyActs(IsKeyDown(KeyRight))) {
    ChangeSetup(+1);
  } else if (MenuKeyActs(IsKeyDown(KeyLeft))) {
    ChangeSetup(-1);
  } else if (MenuKeyActs(IsKeyDown(KeyDown))) {
    game.moreItem = StepRow(game.moreItem, +1);
  } else if (MenuKeyActs(IsKeyDown(KeyUp))) {
    game.moreItem = StepRow(game.moreItem, -1);
  }
  ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyRight, KeyLeft, KeyDown, KeyUp});
}

void DrawMatchSetupPage() {
  const Match& match = game.match;
  BeginPage(WordText(AgainstComputer() ? WordAgainstComputer : WordTwoPlayers));
  const char* names[MatchSides] = {WordText(WordPlayerOne),
                                   WordText(AgainstComputer() ? WordComputer : WordPlayerTwo)};
  // The rows in the order of SetupRow, the strength's only against the computer.
  std::vector<PageRow> rows;
  for (int side = 0; side < MatchSides; ++side) {
    const std::string name = names[side];
    rows.emplace_back(name + ": " + game.text.entry[8],
                      "< " + std::to_string(match.sides[side].level) + " >");
    rows.emplace_back(name + ": " + game.text.entry[9],
                      "< " + std::to_string(match.sides[side].speed) + " >");
  }
  int32_t chosen = game.moreItem;
  if (AgainstComputer()) {
    constexpr Word StrengthWords[Strengths] = {WordEasy, WordMedium, WordHard};
    rows.emplace_back(WordText(WordStrength),
                      std::string("< ") + WordText(StrengthWords[match.sides[1].strength]) + " >");
  } else if (chosen > RowStrength) {
    chosen -= 1;  // no strength row: the rows after it move up
  }
  rows.emplace_back(WordText(WordStartMatch), "");
  RowColumn column;
  column.font = SmallFont;
  column.valueLeft = 480.0f;
  DrawPageRows(rows, chosen, column);
  DrawPageNote(WordText(WordMatchSetupNote));
  EndPage();
}

void MatchSceneHandler() {
  const uint32_t result = PollKeyboard();
  Match& match = game.match;
  // Another window took the keyboard: the match pauses by itself, as a game does.
  if ((result == platform::KeyboardOtherAppHasPriority ||
       result == platform::KeyboardNotAcquired) &&
      (match.stage == MatchPlaying || match.stage == MatchCountdown) && KeyboardReady()) {
    game.paused = true;
    game.menuItem = 0;
    match.pausedBy = 0;
  }
  // The humans' keys in every frame (a pause key goes on); the computer's only
  // in frames in which its jar's key handler runs, so that it thinks at the
  // pace of play and not through a pause.
  uint8_t tables[MatchSides][256] = {};
  for (int side = 0; side < MatchSides; ++side) {
    if (!match.sides[side].computer)
      HumanKeys(side, tables[side]);
  }
  const uint8_t* const keys[MatchSides] = {tables[0], tables[1]};
  switch (match.stage) {
    case MatchCountdown:
    case MatchPlaying:
      if (game.paused) {
        MatchPauseHandler(keys);
        break;
      }
      // Two at one keyboard pause with their own keys, and with the single
      // player's Escape too; so does whoever watches two computers. (Against
      // the computer the human's keys are the single player's already.)
      if ((!AgainstComputer() || match.sides[0].computer) && MenuKeyActs(IsKeyDown(KeyEscape))) {
        game.paused = true;
        game.menuItem = 0;
        match.pausedBy = 0;
        ReleaseGateUnlessDown({KeyEscape});
        break;
      }
      if (match.stage == MatchCountdown) {
        // The countdown only counts: no key reaches a jar, and the computer
        // does not think yet; a player's own pause key pauses it.
        const int side = keys[0][KeyEscape] != 0 ? 0 : keys[1][KeyEscape] != 0 ? 1 : -1;
        if (side >= 0 && MenuKeyActs(true)) {
          game.paused = true;
          game.menuItem = 0;
          match.pausedBy = side + 1;
          break;
        }
        if (side < 0)
          ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyDown, KeyUp});
        const uint8_t none[256] = {};
        const uint8_t* const still[MatchSides] = {none, none};
        JarEvents events;
        MatchStep(match, still, GameContext(), events);
        break;
      }
      ReleaseGateUnlessDown({KeyEscape, KeyReturn, KeyDown, KeyUp});
      for (int side = 0; side < MatchSides; ++side) {
        if (match.sides[side].computer)
          ComputerSideKeys(match, side, tables[side]);
      }
      {
        JarEvents events;
        MatchStep(match, keys, GameContext(), events);
        TakeJarAsks(game, events);
        ActOnJarEvents(events);
        if (match.stage == MatchOverStage)
          game.menuItem = MatchEndRematch;
        // Mended: the pause a player's own key asked for left the menu's gate
        // open, so the pause's handler saw the key still held in the next
        // frame and went on at once; a pause lasted one frame. The key that
        // paused acts again only once it has been let go.
        if (events.pauseAsked) {
          ActOnGatedKey();
          match.pausedBy = keys[0][KeyEscape] != 0 ? 1 : keys[1][KeyEscape] != 0 ? 2 : 0;
        }
      }
      break;
    case MatchRoundOver:
      match.stageFrames += 1;
      if (match.stageFrames >= RoundEndFrames || match.headless ||
          MenuKeyActs(IsKeyDown(KeyReturn))) {
        NextRound(match, GameContext());
      }
      ReleaseGateUnlessDown({KeyReturn});
      break;
    case MatchOverStage:
      if (match.headless) {
        // A computer match without a window ends the run with the match, once
        // its end has been drawn.
        match.stageFrames += 1;
        if (match.stageFrames > 1)
          AskToEnd();
      } else if (!match.latestRules) {
        // A match recorded before the end's choices: Return leaves.
        match.stageFrames += 1;
        if (MenuKeyActs(IsKeyDown(KeyReturn)))
          LeaveMatch();
        ReleaseGateUnlessDown({KeyReturn});
      } else if (match.stageFrames == 0 &&
                 (IsKeyDown(KeyDown) || IsKeyDown(KeyUp) || IsKeyDown(KeyReturn))) {
        // A key held as the match ended (Down, dropping) chooses nothing
        // until it has been let go.
      } else {
        match.stageFrames += 1;
        MatchEndChoice();
      }
      break;
    default:
      break;
  }
}
