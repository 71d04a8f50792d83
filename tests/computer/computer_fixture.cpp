// SPDX-License-Identifier: MIT
#include "tests/computer/computer_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "computer/jar_view.h"
#include "rules/key_codes.h"
#include "rules/rules.h"

namespace {

// The place of a letter in its string, plus one, is the colour or kind number, so the order of
// both strings matters: "r<" gives colour 2 and kind 1. An unknown letter fails the test but does
// not stop it; the cell is then built with number 0 for that part.
CellCode ParseCell(const std::string& token) {
  if (token == "..")
    return 0;
  const std::string colours = "bry";
  const std::string kinds = "<>v^o*";
  const size_t colour = colours.find(token[0]);
  const size_t kind = kinds.find(token[1]);
  EXPECT_NE(colour, std::string::npos) << token;
  EXPECT_NE(kind, std::string::npos) << token;
  return CodeFor(static_cast<int32_t>(colour) + 1, static_cast<int32_t>(kind) + 1);
}

// The inverse of ParseCell, so both must list the letters in the same order. The colour must lie
// in 1..3 and the kind in 1..7, or the lookup reads outside its string.
std::string CellToken(CellCode code) {
  if (code == 0)
    return "..";
  return std::string(1, "bry"[CodeColour(code) - 1]) + "<>v^o*"[CodeKind(code) - 1];
}

// How many landings of one frame of the falls cleared a run. The layer's
// pieces land in one order, bottom row first and each row from the left, a
// capsule's two halves as one (whichever finds support brings the other), and
// each landing's check pass sees only what the landings before it did. So the
// first k pieces of that order, alone in the layer, land and clear as they did
// with the rest behind them, and what the k-th adds is its own pass's.
int32_t ClearingLandings(const Jar& start, const JarContext& at, int32_t runsOfTheFrame) {
  // The number of the piece each cell belongs to, in landing order from 0; -1 marks a cell that
  // belongs to none.
  int piece[BoardRows][BoardColumns];
  std::memset(piece, -1, sizeof piece);
  int pieces = 0;
  for (int row = BoardRows - 1; row >= 0; --row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = FallingCell(start, row, column);
      // A half already numbered through its partner is skipped, so a capsule counts once, at its
      // lower or left half.
      if (code == 0 || piece[row][column] >= 0)
        continue;
      piece[row][column] = pieces;
      Partner partner{};
      if (PartnerOf(code, &partner)) {
        const int partnerRow = row + partner.rowStep;
        const int partnerColumn = column + partner.columnStep;
        if (partnerRow >= 0 && partnerRow < BoardRows && partnerColumn >= 0 &&
            partnerColumn < BoardColumns)
          piece[partnerRow][partnerColumn] = pieces;
      }
      ++pieces;
    }
  }
  int32_t clearing = 0;
  int32_t runs = start.chain.runs;
  // Each round replays the frame with one more piece. If the totals after one, two and three
  // pieces are 0, 2 and 2 runs, only the second landing cleared, and the result is 1 although two
  // runs went.
  for (int first = 1; first <= pieces; ++first) {
    Jar alone = start;
    for (int row = 0; row < BoardRows; ++row) {
      for (int column = 0; column < BoardColumns; ++column) {
        // Takes out the pieces that land later; cells marked -1 are left as they are.
        if (piece[row][column] >= first)
          SetFallingCell(alone, row, column, 0);
      }
    }
    JarEvents events;
    LandFallingPieces(alone, at, events);
    clearing += alone.chain.runs > runs ? 1 : 0;
    runs = alone.chain.runs;
  }
  // The last round holds the whole layer, so its total must agree with the real frame; otherwise
  // the landing order assumed here is wrong.
  EXPECT_EQ(runs - start.chain.runs, runsOfTheFrame)
      << "the landings one by one clear what the frame did";
  return clearing;
}

}  // namespace

JarContext PlayContext() {
  JarContext at;
  at.framesPerSecond = 60.0f;
  return at;
}

VisibleJar ViewWithBottom(const Rows& rows, int32_t left, int32_t right) {
  VisibleJar view;
  // Aligns the last text row with the jar's floor. There must be no more than BoardRows rows, or
  // the index turns negative.
  const int first = BoardRows - static_cast<int>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    std::istringstream tokens(rows[i]);
    std::string token;
    // A row with fewer tokens leaves its remaining cells at the view's defaults, and tokens past
    // the last column are ignored.
    for (int column = 0; column < BoardColumns && tokens >> token; ++column)
      view.cells[first + static_cast<int>(i)][column] = ParseCell(token);
  }
  view.capsuleActive = true;
  view.horizontal = true;
  view.column = 3;
  view.row = 0;
  view.y = 63;
  view.firstColour = left;
  view.secondColour = right;
  view.nextLeftColour = left;
  view.nextRightColour = right;
  return view;
}

Rows CellsText(const Cells& cells, int firstRow) {
  Rows rows;
  for (int row = firstRow; row < BoardRows; ++row) {
    std::string text;
    for (int column = 0; column < BoardColumns; ++column) {
      if (column > 0)
        text += ' ';
      text += CellToken(cells[row][column]);
    }
    rows.push_back(text);
  }
  return rows;
}

RulesLock LockByTheRules(const Cells& cells, int32_t row, const Placement& placement,
                         const JarContext& at, float fallVelocity) {
  constexpr int32_t Germs = 1000;  // more than any jar holds: the level never ends
  Jar jar;
  jar.level = 1;
  jar.speed = 1;
  jar.germsLeft = Germs;
  jar.fallVelocity = fallVelocity;
  for (int r = 0; r < BoardRows; ++r) {
    for (int column = 0; column < BoardColumns; ++column) SetCell(jar, r, column, cells[r][column]);
  }
  Capsule& capsule = jar.capsule;
  capsule.horizontal = placement.horizontal;
  capsule.column = placement.column;
  // The placement's first colour is the left or the upper half, its second the right or the lower
  // one.
  if (placement.horizontal) {
    capsule.leftColour = placement.firstColour;
    capsule.rightColour = placement.secondColour;
  } else {
    capsule.upperColour = placement.firstColour;
    capsule.lowerColour = placement.secondColour;
  }
  capsule.row = row;
  jar.capsuleActive = true;
  // The cells and the capsule's pose and row must be in place before this call; the row to lock in
  // is one less than the landingRow it leaves.
  FindLandingRow(jar);
  capsule.row = jar.landingRow - 1;

  RulesLock result;
  JarEvents events;
  LockSequence(jar, at, events);
  // The lock has a single check pass, so it counts as one step however many runs it cleared.
  result.chainSteps = jar.chain.runs > 0 ? 1 : 0;
  // Ends when the next capsule comes; the frame limit keeps a fall that never settles from hanging
  // the test, and settled then stays false.
  for (int frame = 0; frame < 20000 && !jar.capsuleActive; ++frame) {
    // ClearingLandings has to replay the frame from its start, which FallStep overwrites.
    const Jar before = jar;
    FallStep(jar, at, events);
    events = JarEvents{};  // a frame asks for few effects; many frames would fill the record
    const int32_t runs = jar.chain.runs - before.chain.runs;
    // A single run can only come from one landing. Two or more may be one landing or several,
    // which only the replay can tell apart.
    if (runs == 1)
      result.chainSteps += 1;
    else if (runs > 1)
      result.chainSteps += ClearingLandings(before, at, runs);
  }
  result.settled = jar.capsuleActive;
  for (int r = 0; r < BoardRows; ++r) {
    for (int column = 0; column < BoardColumns; ++column)
      result.cells[r][column] = Cell(jar, r, column);
  }
  result.germsCleared = Germs - jar.germsLeft;
  result.runsCleared = jar.chain.runs;
  return result;
}

RulesLock LockByTheRules(const Rows& rows, const Placement& placement) {
  // The colours 1, 1 only fill the view's own capsule, which is not used here; the locked colours
  // come from the placement.
  const VisibleJar view = ViewWithBottom(rows, 1, 1);
  return LockByTheRules(view.cells, 0, placement, PlayContext());
}

void StartRealGame(Jar& jar, int32_t level, int32_t speed, uint32_t jarSeed) {
  // The reset must come first, since it would wipe the seed, and the seed must be set before
  // NewGame draws from it.
  jar = Jar{};
  jar.fixedChance = true;
  SeedRandom(jar, jarSeed);
  jar.level = level;
  jar.speed = speed;
  NewGame(jar, PlayContext());
}

JarEvents JarFrame(Jar& jar, const uint8_t keys[256], PlayerGate& gate) {
  const JarContext at = PlayContext();
  gate.frames += 1;
  TickKeyGate(gate.closed, gate.frames, at.framesPerSecond);
  // As the single-player game takes a frame: the keys, the update, the
  // cleared-level rule, then the falls.
  JarEvents events;
  if (!jar.levelEnded)
    JarInput(jar, keys, gate.closed, gate.frames, at, events);
  UpdateJar(jar, at, events);
  ClearedLevelRule(jar, events);
  // levelEnded is read afresh, so a level that ended earlier in this same frame gets no falling
  // step.
  if (!jar.capsuleActive && !jar.levelEnded)
    FallStep(jar, at, events);
  return events;
}

AloneResult PlayAlone(ComputerStrength strength, int32_t level, int32_t speed, uint32_t jarSeed,
                      uint64_t computerSeed, int64_t frameBudget) {
  Jar jar;
  StartRealGame(jar, level, speed, jarSeed);
  ComputerPlayer player = StartComputer(strength, computerSeed);
  AloneResult result;
  PlayerGate gate;
  uint8_t keys[256] = {};
  uint8_t before[256] = {};
  for (; result.frames < frameBudget && !jar.levelEnded; ++result.frames) {
    ComputerKeys(player, ViewOfJar(jar), keys);
    for (int code = 0; code < 256; ++code) {
      // Only the change from up to down is recorded: key 40 held from frame 10 to 14 adds just
      // "10:40 ".
      if (keys[code] != 0 && before[code] == 0) {
        result.keyDownFrames.push_back(result.frames);
        result.keysPressed.push_back(code);
        result.keyRecord += std::to_string(result.frames) + ":" + std::to_string(code) + " ";
      }
    }
    std::memcpy(before, keys, sizeof keys);
    const JarEvents events = JarFrame(jar, keys, gate);
    // A frame that asks for several of these still counts once.
    if (events.pauseAsked || events.saveAsked || events.frameRateToggled)
      result.asked += 1;
  }
  // When the budget runs out with the level still open, frames equals frameBudget.
  result.lost = jar.gameOver;
  result.cleared = jar.levelCleared;
  result.presses = player.presses;
  return result;
}
