// SPDX-License-Identifier: MIT
// Deciding where a capsule goes: every pose the capsule can reach at its row,
// each locked on a copy of the jar, its runs cleared and its pieces let fall,
// and the jar it leaves scored.
#include "computer/search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "rules/rules.h"

namespace computer {

namespace {

// Colour and kind of every cell code, read once from the rules' own helpers:
// the search asks them for every cell of every jar it foresees.
struct CodeFacts {
  int8_t colour[HighestCode + 1];
  int8_t kind[HighestCode + 1];
};

CodeFacts ReadCodeFacts() {
  CodeFacts facts{};
  for (CellCode code = 1; code <= HighestCode; ++code) {
    facts.colour[code] = static_cast<int8_t>(CodeColour(code));
    facts.kind[code] = static_cast<int8_t>(CodeKind(code));
  }
  return facts;
}

const CodeFacts Facts = ReadCodeFacts();

int ColourOf(int8_t code) {
  return Facts.colour[code];
}
int KindOf(int8_t code) {
  return Facts.kind[code];
}
bool Germ(int8_t code) {
  return code != 0 && Facts.kind[code] == KindGerm;
}

// As the rules' side moves see the jar: the hidden row and below the floor are empty.
bool Occupied(const Grid& grid, int row, int column) {
  return row >= 0 && row < BoardRows && grid.Get(row, column) != 0;
}

// ---- The rules' own moves and turns ----
//
// The capsule is put in each pose, in turn, into a jar that holds the grid's
// cells, and moved and turned there by the rules. The jar stands at the top of
// the picture in rows of whole pixels, its capsule sinking one pixel a frame,
// so that a capsule whose top edge lies low in its row reaches into the row
// below in the rules' eyes, and one at the row's top edge does not.
constexpr JarContext PoseContext = {.speedClass = 1.0f, .boardTop = 0.0f, .cellHeight = 40.0f};
constexpr int32_t PoseRowPixels = 40;
static_assert(PoseContext.cellHeight == static_cast<float>(PoseRowPixels));

void FillJar(const Grid& grid, Jar* jar) {
  for (int row = 0; row < BoardRows + HiddenRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      jar->board[row][column] = grid.cell[row][column];
  }
  jar->speed = 1;
  jar->fastDrop = 0;
  jar->capsuleActive = true;
}

void PutCapsule(Jar& jar, int row, Pose pose, bool reaches) {
  Capsule& capsule = jar.capsule;
  capsule.horizontal = pose.horizontal;
  capsule.column = pose.column;
  capsule.row = row;
  capsule.y = row * PoseRowPixels + (reaches ? PoseRowPixels - 1 : 0);
  capsule.leftColour = pose.horizontal ? pose.first : 0;
  capsule.rightColour = pose.horizontal ? pose.second : 0;
  capsule.upperColour = pose.horizontal ? 0 : pose.first;
  capsule.lowerColour = pose.horizontal ? 0 : pose.second;
}

Pose PoseOfCapsule(const Capsule& capsule) {
  return {capsule.horizontal, static_cast<int8_t>(capsule.column),
          static_cast<int8_t>(capsule.horizontal ? capsule.leftColour : capsule.upperColour),
          static_cast<int8_t>(capsule.horizontal ? capsule.rightColour : capsule.lowerColour)};
}

// One press on the capsule at `row` in `pose`, as the key handler acts on it: a
// side move unless the rules find that side blocked, a turn unless they refuse
// it (a refused turn leaves the capsule as it lay).
bool Step(Jar& jar, int row, Pose pose, Move move, bool reaches, Pose* next) {
  PutCapsule(jar, row, pose, reaches);
  Capsule& capsule = jar.capsule;
  switch (move) {
    case MoveLeft:
      if (LeftBlocked(jar, PoseContext))
        return false;
      capsule.column -= 1;
      break;
    case MoveRight:
      if (RightBlocked(jar, PoseContext))
        return false;
      capsule.column += 1;
      break;
    case MoveTurn:
      TurnClockwise(jar, PoseContext);
      if (capsule.horizontal == pose.horizontal)
        return false;
      break;
    case MoveTurnBack:
      TurnAnticlockwise(jar, PoseContext);
      if (capsule.horizontal == pose.horizontal)
        return false;
      break;
    default:
      return false;
  }
  *next = PoseOfCapsule(capsule);
  return true;
}

// The rules' orphan rule, on a jar that holds the grid's cells: a half whose
// partner is gone (or lies above the jar) stands alone from now on.
void OrphanRule(Grid& grid) {
  Jar jar;
  for (int row = 0; row < BoardRows + HiddenRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      jar.board[row][column] = grid.cell[row][column];
  }
  MarkSingles(jar);
  for (int row = 0; row < BoardRows + HiddenRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      grid.cell[row][column] = static_cast<int8_t>(jar.board[row][column]);
  }
}

}  // namespace

Grid GridOf(const CellCode (&cells)[BoardRows][BoardColumns]) {
  Grid grid{};
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = cells[row][column];
      grid.Set(row, column, static_cast<int8_t>(code >= 0 && code <= HighestCode ? code : 0));
    }
  }
  // A jar in play has been through the orphan rule since its last lock; a view
  // that has not (a half with no partner beside it, or one whose partner would
  // lie outside the jar) is read as the rules would leave it, so that no half
  // the search lets fall brings a partner from outside the jar.
  OrphanRule(grid);
  return grid;
}

int PoseKey(Pose start, Pose pose) {
  const bool swapped = !(pose.first == start.first && pose.second == start.second);
  return (pose.horizontal ? 16 : 0) + (swapped ? 8 : 0) + pose.column;
}

bool Resting(const Grid& grid, int row, Pose pose) {
  if (row >= BoardRows - 1)
    return true;
  if (pose.horizontal)
    return Occupied(grid, row + 1, pose.column) || Occupied(grid, row + 1, pose.column + 1);
  return Occupied(grid, row + 1, pose.column);
}

namespace {

// Whether a capsule in `pose` sinks from row `from` down to row `to` without
// coming to rest on the way.
bool SinksTo(const Grid& grid, Pose pose, int from, int to) {
  for (int row = from + 1; row <= to; ++row) {
    if (row >= BoardRows || Occupied(grid, row, pose.column))
      return false;
    if (pose.horizontal && Occupied(grid, row, pose.column + 1))
      return false;
  }
  return true;
}

}  // namespace

bool Valid(bool horizontal, int32_t column, int32_t first, int32_t second, int32_t row) {
  const auto colour = [](int32_t c) { return c >= Blue && c <= Yellow; };
  return colour(first) && colour(second) && column >= 0 &&
         column <= (horizontal ? BoardColumns - 2 : BoardColumns - 1) && row >= 0 &&
         row < BoardRows;
}

void ReachFrom(const Grid& grid, int row, Pose start, const PressTiming& timing, Reach* reach) {
  std::fill(std::begin(reach->reached), std::end(reach->reached), false);
  Jar jar;  // the rules move and turn the capsule here
  FillJar(grid, &jar);
  // The row of the capsule at its n-th press.
  const auto rowAtPress = [&](int press) {
    if (timing.framesPerRow <= 0)
      return row;
    return row + (timing.framesBeforeFirstPress + (press - 1) * timing.framesPerPress) /
                     timing.framesPerRow;
  };
  int queue[PoseKeys];
  int head = 0;
  int tail = 0;
  const int startKey = PoseKey(start, start);
  reach->reached[startKey] = true;
  reach->presses[startKey] = 0;
  reach->firstMove[startKey] = MoveNone;
  reach->row[startKey] = static_cast<int8_t>(row);
  reach->pose[startKey] = start;
  queue[tail++] = startKey;
  while (head < tail) {
    const int key = queue[head++];
    const Pose pose = reach->pose[key];
    const int pressRow = rowAtPress(reach->presses[key] + 1);
    if (!SinksTo(grid, pose, reach->row[key], pressRow))
      continue;  // it comes to rest before the next press
    const bool reaches = !Resting(grid, pressRow, pose);
    for (int move = 0; move < MoveCount; ++move) {
      Pose next{};
      if (!Step(jar, pressRow, pose, static_cast<Move>(move), reaches, &next))
        continue;
      const int nextKey = PoseKey(start, next);
      if (reach->reached[nextKey])
        continue;
      reach->reached[nextKey] = true;
      reach->presses[nextKey] = static_cast<int8_t>(reach->presses[key] + 1);
      reach->firstMove[nextKey] =
          key == startKey ? static_cast<int8_t>(move) : reach->firstMove[key];
      reach->row[nextKey] = static_cast<int8_t>(pressRow);
      reach->pose[nextKey] = next;
      queue[tail++] = nextKey;
    }
  }
}

namespace {

// ---- The lock foreseen ----

struct Gains {
  int germs = 0;
  int runs = 0;
  int chainSteps = 0;
};

// Clears every run of four or more cells of one colour along one line of the
// jar: `length` cells from `first`, `stride` apart. Returns the runs.
int ClearLine(int8_t* first, int stride, int length, int* germs) {
  int runs = 0;
  int start = 0;
  while (start < length) {
    const int8_t code = first[start * stride];
    if (code == 0) {
      ++start;
      continue;
    }
    const int colour = ColourOf(code);
    int end = start + 1;
    while (end < length) {
      const int8_t next = first[end * stride];
      if (next == 0 || ColourOf(next) != colour)
        break;
      ++end;
    }
    if (end - start >= 4) {
      ++runs;
      for (int p = start; p < end; ++p) {
        *germs += Germ(first[p * stride]);
        first[p * stride] = 0;
      }
    }
    start = end;
  }
  return runs;
}

int ClearRow(Grid& grid, int row, int* germs) {
  return ClearLine(&grid.cell[row + 1][0], 1, BoardColumns, germs);
}

// A column from the hidden row down, as the rules scan it.
int ClearColumn(Grid& grid, int column, int* germs) {
  return ClearLine(&grid.cell[0][column], BoardColumns, BoardRows + 1, germs);
}

int FreeBelow(const Grid& grid, int row, int column) {
  int free = 0;
  while (row + free + 1 < BoardRows && grid.Get(row + free + 1, column) == 0) ++free;
  return free;
}

// The falling phase as the rules play it: every capsule piece is lifted into a
// layer that sinks a row at a time; a piece lands as soon as the cell under it
// is taken (or it reaches the floor), bringing its partner along, and every
// landing gets its own check pass. Germs never move, and a piece that has landed
// stays where it is until the next lock lifts it again, even when a later run
// takes its support away.
void FallingPhase(Grid& grid, Gains* gains) {
  int8_t layer[BoardRows][BoardColumns] = {};
  int pieces = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const int8_t code = grid.Get(row, column);
      if (code != 0 && !Germ(code)) {
        layer[row][column] = code;
        grid.Set(row, column, 0);
        ++pieces;
      }
    }
  }
  for (int shift = 0; pieces > 0 && shift < BoardRows; ++shift) {
    for (int row = BoardRows - 1 - shift; row >= 0; --row) {
      const int target = shift + row;
      for (int column = 0; column < BoardColumns; ++column) {
        const int8_t code = layer[row][column];
        if (code == 0 || grid.Get(target, column) != 0)
          continue;
        if (target != BoardRows - 1 && grid.Get(target + 1, column) == 0)
          continue;
        grid.Set(target, column, code);
        layer[row][column] = 0;
        --pieces;
        const int kind = KindOf(code);
        int partnerRow = row;
        int partnerColumn = column;
        if (kind == KindLeftHalf)
          ++partnerColumn;
        else if (kind == KindRightHalf)
          --partnerColumn;
        else if (kind == KindLowerHalf)
          --partnerRow;
        if (partnerRow != row || partnerColumn != column) {
          grid.Set(target + partnerRow - row, partnerColumn, layer[partnerRow][partnerColumn]);
          pieces -= layer[partnerRow][partnerColumn] != 0;
          layer[partnerRow][partnerColumn] = 0;
        }
        // The jar had no run before this landing, so a new one runs through the
        // landed cells: the rows and columns of those are all the pass must scan.
        const int topRow = std::min(target, target + partnerRow - row);
        const int leftColumn = std::min(column, partnerColumn);
        int runs = 0;
        for (int r = topRow; r <= std::max(target, target + partnerRow - row); ++r)
          runs += ClearRow(grid, r, &gains->germs);
        for (int c = leftColumn; c <= std::max(column, partnerColumn); ++c)
          runs += ClearColumn(grid, c, &gains->germs);
        if (runs > 0) {
          gains->runs += runs;
          gains->chainSteps += 1;
          OrphanRule(grid);
        }
      }
    }
  }
}

// The row in which a pose dropped straight down from `row` comes to rest.
int RestRow(const Grid& grid, int row, Pose pose) {
  int rest = row + FreeBelow(grid, row, pose.column);
  if (pose.horizontal)
    rest = std::min(rest, row + FreeBelow(grid, row, pose.column + 1));
  return rest;
}

Gains Lock(Grid& grid, int row, Pose pose) {
  const int rest = RestRow(grid, row, pose);
  if (pose.horizontal) {
    grid.Set(rest, pose.column, static_cast<int8_t>(CodeFor(pose.first, KindLeftHalf)));
    grid.Set(rest, pose.column + 1, static_cast<int8_t>(CodeFor(pose.second, KindRightHalf)));
  } else {
    grid.Set(rest - 1, pose.column, static_cast<int8_t>(CodeFor(pose.first, KindUpperHalf)));
    grid.Set(rest, pose.column, static_cast<int8_t>(CodeFor(pose.second, KindLowerHalf)));
  }
  // A jar in play holds no run, so the lock's pass need only scan the lines
  // through the capsule: its row or rows (the hidden row is never scanned as a
  // row), then its column or columns.
  Gains gains;
  int runs = 0;
  for (int r = std::max(0, pose.horizontal ? rest : rest - 1); r <= rest; ++r)
    runs += ClearRow(grid, r, &gains.germs);
  for (int c = pose.column; c <= pose.column + (pose.horizontal ? 1 : 0); ++c)
    runs += ClearColumn(grid, c, &gains.germs);
  if (runs > 0) {
    gains.runs = runs;
    gains.chainSteps = 1;
  }
  // Halves lose partners only to a run, or above the jar.
  if (runs > 0 || rest <= 0)
    OrphanRule(grid);
  for (int column = 0; column < BoardColumns; ++column) grid.Set(-1, column, 0);
  FallingPhase(grid, &gains);
  return gains;
}

// ---- The jar it leaves, scored ----

struct Weights {
  int germ;        // each germ cleared
  int run;         // each run cleared: room in the jar
  int extraRun;    // each run of one lock beyond the first: an attack in a match
  int three;       // four cells in a line holding one colour only, three of them, with a germ
  int two;         // the same with two of them
  int cover;       // a piece of another colour lying on a germ
  int hole;        // an empty cell under a piece
  int mismatch;    // a piece lying on a cell of another colour
  int need;        // each half capsule still wanting for a germ's easiest run
  int height;      // each cell of each column's stack
  int mouth;       // each row a middle column's stack reaches into the top four
  int press;       // each press the capsule needs to get there
  bool lookahead;  // plans the preview's capsule as well
};

// Found by playing levels 1 and 5 alone on thirty jars at the slowest speed:
// the easy computer clears nearly every level 1 and few of level 5, the medium
// one nearly every level 5, the hard one all of them.
constexpr std::array<Weights, ComputerStrengthCount> StrengthWeights = {{
    // germ run extra three two cover hole mismatch need height mouth press lookahead
    {200, 20, 0, 15, 4, 10, 8, 10, 6, 2, 300, 8, false},  // easy: a short view, no preview
    {200, 25, 0, 30, 8, 10, 8, 10, 10, 2, 300, 1, false},
    {200, 25, 40, 30, 8, 10, 8, 10, 14, 2, 300, 1, true},  // hard: chains to attack, the preview
}};

constexpr int LookaheadWidth = 3;
constexpr int ClearedNow = 50;  // each germ the capsule itself clears, when looking ahead

bool MouthBlocked(const Grid& grid) {
  return grid.Get(0, SpawnColumn) != 0 || grid.Get(0, SpawnColumn + 1) != 0;
}

// Lines of four cells as promises: one colour only, two or three of it (worth
// more with a germ among them), and in a column nothing empty under a piece, so
// the rest can be dropped in from above. Each cell is read as a mask: a bit for
// its colour and one for a germ.
constexpr uint8_t GermBit = 16;

int LineValue(uint8_t masks, int pieces, const Weights& weights) {
  const uint8_t colours = masks & 0x0E;
  if ((colours & (colours - 1)) != 0)
    return 0;  // two colours
  const int value = pieces == 3 ? weights.three : pieces == 2 ? weights.two : 0;
  return (masks & GermBit) != 0 ? value : value / 3;
}

int Promises(const Grid& grid, int highest, const Weights& weights) {
  uint8_t mask[BoardRows + 1][BoardColumns] = {};  // one row of empty cells below the floor
  for (int row = highest; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const int8_t code = grid.cell[row + 1][column];
      if (code != 0)
        mask[row][column] =
            static_cast<uint8_t>((1 << ColourOf(code)) | (Germ(code) ? GermBit : 0));
    }
  }
  int value = 0;
  for (int row = highest; row < BoardRows; ++row) {
    const uint8_t* line = mask[row];
    for (int column = 0; column + 3 < BoardColumns; ++column) {
      const int pieces = (line[column] != 0) + (line[column + 1] != 0) + (line[column + 2] != 0) +
                         (line[column + 3] != 0);
      if (pieces >= 2)
        value += LineValue(line[column] | line[column + 1] | line[column + 2] | line[column + 3],
                           pieces, weights);
    }
  }
  for (int column = 0; column < BoardColumns; ++column) {
    for (int row = std::max(0, highest - 3); row + 3 < BoardRows; ++row) {
      uint8_t masks = 0;
      int pieces = 0;
      bool open = true;  // no empty cell under a piece
      for (int k = 0; k < 4; ++k) {
        const uint8_t cell = mask[row + k][column];
        if (cell == 0 && pieces > 0)
          open = false;
        masks |= cell;
        pieces += cell != 0;
      }
      if (open && pieces >= 2)
        value += LineValue(masks, pieces, weights);
    }
  }
  return value;
}

// How far a cell is from being cleared, in halves of a capsule still to come:
// over the lines of four through it, the cheapest to complete. An empty cell
// costs one half and, in a row, one more for each empty cell under it that must
// be filled first; a piece of another colour costs what clearing it away costs,
// itself found the same way one step deep (and three halves beyond that); a
// germ of another colour, or a cell that cannot be filled (under a piece in the
// column), closes the line.
constexpr int NoLine = 30;

// What the needs of one jar are worked out from: the jar, the empty cells under
// each cell, and the need of each piece of another colour in a germ's way.
struct NeedSight {
  int8_t colour[BoardRows][BoardColumns];  // 0 for an empty cell
  bool germ[BoardRows][BoardColumns];
  int8_t freeBelow[BoardRows][BoardColumns];
  int8_t piece[BoardRows][BoardColumns];  // -1 until asked
};

void SeeNeeds(const Grid& grid, NeedSight* sight) {
  for (int column = 0; column < BoardColumns; ++column) {
    int free = 0;
    for (int row = BoardRows - 1; row >= 0; --row) {
      const int8_t code = grid.cell[row + 1][column];
      sight->colour[row][column] = static_cast<int8_t>(code == 0 ? 0 : ColourOf(code));
      sight->germ[row][column] = Germ(code);
      sight->freeBelow[row][column] = static_cast<int8_t>(free);
      free = code == 0 ? free + 1 : 0;
    }
  }
  std::memset(sight->piece, -1, sizeof sight->piece);
}

int LineNeed(NeedSight& sight, int row, int column, bool deep);

int WrongPieceCost(NeedSight& sight, int row, int column, bool deep) {
  if (!deep)
    return 6;
  int8_t& known = sight.piece[row][column];
  if (known < 0)
    known = static_cast<int8_t>(std::min(NoLine, LineNeed(sight, row, column, false)));
  return 2 + known;
}

int LineNeed(NeedSight& sight, int row, int column, bool deep) {
  const int colour = sight.colour[row][column];
  // What each cell of the row and of the column costs the line through this one.
  const auto cellCost = [&](int r, int c, bool inColumn) {
    const int own = sight.colour[r][c];
    if (own == 0)
      return inColumn ? 2 : 2 + sight.freeBelow[r][c];
    if (own == colour)
      return 0;
    if (sight.germ[r][c] || (inColumn && r > row))
      return NoLine;
    return WrongPieceCost(sight, r, c, deep);
  };
  int best = NoLine;
  for (int first = std::max(0, column - 3); first <= column && first + 3 < BoardColumns; ++first) {
    int cost = 0;
    for (int c = first; c < first + 4 && cost < best; ++c) cost += cellCost(row, c, false);
    best = std::min(best, cost);
  }
  for (int first = std::max(0, row - 3); first <= row && first + 3 < BoardRows; ++first) {
    int cost = 0;
    bool filled = false;
    for (int r = first; r < first + 4 && cost < best; ++r) {
      if (sight.colour[r][column] == 0 && filled) {
        cost += NoLine;  // empty under a piece: it cannot be filled
      } else {
        filled = filled || sight.colour[r][column] != 0;
        cost += cellCost(r, column, true);
      }
    }
    best = std::min(best, cost);
  }
  return best;
}

int Position(const Grid& grid, const Weights& weights) {
  if (MouthBlocked(grid))
    return Death;
  int value = 0;
  int germs = 0;
  int highest = BoardRows;  // the highest row any piece lies in
  NeedSight sight;
  if (weights.need != 0)
    SeeNeeds(grid, &sight);
  for (int column = 0; column < BoardColumns; ++column) {
    int top = BoardRows;
    bool pieceAbove = false;
    // The pieces lying on the stack since the last empty cell or germ, by colour:
    // those not of the next germ's colour must go before it can be cleared.
    int lying[4] = {};
    int lyingAll = 0;
    for (int row = 0; row < BoardRows; ++row) {
      const int8_t code = grid.Get(row, column);
      if (code == 0) {
        if (pieceAbove)
          value -= weights.hole;
        if (lyingAll != 0) {
          std::fill(std::begin(lying), std::end(lying), 0);
          lyingAll = 0;
        }
        continue;
      }
      if (top == BoardRows)
        top = row;
      // A hole under a germ was there from the start; one under a capsule piece was made.
      pieceAbove = !Germ(code);
      const int colour = ColourOf(code);
      const int8_t below = grid.Get(row + 1, column);
      if (below != 0 && ColourOf(below) != colour && !Germ(code))
        value -= weights.mismatch;
      if (Germ(code)) {
        ++germs;
        if (weights.need != 0)
          value -= weights.need * std::min(NoLine, LineNeed(sight, row, column, true));
        value -= weights.cover * (lyingAll - lying[colour]);
        std::fill(std::begin(lying), std::end(lying), 0);
        lyingAll = 0;
      } else {
        ++lying[colour];
        ++lyingAll;
      }
    }
    value -= weights.height * (BoardRows - top);
    highest = std::min(highest, top);
    // The middle columns under the spawn must stay low; a stack reaching the top
    // two rows anywhere closes the way there.
    if ((column == 3 || column == 4) && top < 4)
      value -= (4 - top) * weights.mouth;
    else if (top < 2)
      value -= (2 - top) * weights.mouth / 2;
  }
  if (germs == 0)
    return Cleared;
  // Lines wholly above the highest piece promise nothing.
  if (weights.three != 0 || weights.two != 0)
    value += Promises(grid, highest, weights);
  return value;
}

int GainValue(const Gains& gains, const Weights& weights) {
  return gains.germs * weights.germ + gains.runs * weights.run +
         std::max(0, gains.runs - 1) * weights.extraRun;
}

// The best the preview's capsule can make of `grid`, from the spawn.
int BestNext(const Grid& grid, const VisibleJar& view, const Weights& weights,
             const PressTiming& timing) {
  const Pose spawn{true, SpawnColumn, static_cast<int8_t>(view.nextLeftColour),
                   static_cast<int8_t>(view.nextRightColour)};
  if (MouthBlocked(grid))
    return Death;
  Reach reach;
  ReachFrom(grid, 0, spawn, timing, &reach);
  int best = Death;
  for (int key = 0; key < PoseKeys; ++key) {
    if (!reach.reached[key])
      continue;
    Grid after = grid;
    const Gains gains = Lock(after, reach.row[key], reach.pose[key]);
    const int position = Position(after, weights);
    const int value = position <= Death ? Death : GainValue(gains, weights) + position;
    best = std::max(best, value);
  }
  return best;
}

}  // namespace

Pose PoseOfView(const VisibleJar& view) {
  return {view.horizontal, static_cast<int8_t>(view.column), static_cast<int8_t>(view.firstColour),
          static_cast<int8_t>(view.secondColour)};
}

}  // namespace computer

using computer::Grid;
using computer::Pose;

std::vector<Placement> RankPlacements(const VisibleJar& view, ComputerStrength strength,
                                      const PressTiming& timing) {
  std::vector<Placement> ranked;
  if (!view.capsuleActive ||
      !computer::Valid(view.horizontal, view.column, view.firstColour, view.secondColour, view.row))
    return ranked;
  const computer::Weights& weights =
      computer::StrengthWeights[std::clamp(strength, ComputerEasy, ComputerHard)];
  const Grid grid = computer::GridOf(view.cells);
  const Pose start = computer::PoseOfView(view);
  computer::Reach reach;
  computer::ReachFrom(grid, view.row, start, timing, &reach);

  Grid after[computer::PoseKeys];
  int gain[computer::PoseKeys];
  int germsNow[computer::PoseKeys];
  for (int key = 0; key < computer::PoseKeys; ++key) {
    if (!reach.reached[key])
      continue;
    const Pose pose = reach.pose[key];
    after[key] = grid;
    const computer::Gains gains = computer::Lock(after[key], reach.row[key], pose);
    gain[key] = computer::GainValue(gains, weights) - weights.press * reach.presses[key];
    germsNow[key] = gains.germs;
    const int position = computer::Position(after[key], weights);
    Placement placement;
    placement.horizontal = pose.horizontal;
    placement.column = pose.column;
    placement.firstColour = pose.first;
    placement.secondColour = pose.second;
    placement.presses = reach.presses[key];
    placement.value = position <= computer::Death ? computer::Death : gain[key] + position;
    ranked.push_back(placement);
  }
  auto better = [](const Placement& a, const Placement& b) {
    if (a.value != b.value)
      return a.value > b.value;
    return a.presses < b.presses;
  };
  std::stable_sort(ranked.begin(), ranked.end(), better);

  if (weights.lookahead) {
    // The preview's capsule comes next: the best few are judged by the jar the
    // two capsules leave together.
    const int width = std::min<int>(computer::LookaheadWidth, static_cast<int>(ranked.size()));
    for (int i = 0; i < width; ++i) {
      Placement& placement = ranked[i];
      if (placement.value <= computer::Death)
        continue;
      if (placement.value >= computer::Cleared) {
        placement.value += computer::Cleared;  // won with this capsule, not the next
        continue;
      }
      const Pose pose{placement.horizontal, static_cast<int8_t>(placement.column),
                      static_cast<int8_t>(placement.firstColour),
                      static_cast<int8_t>(placement.secondColour)};
      const int key = computer::PoseKey(start, pose);
      const int next = computer::BestNext(after[key], view, weights, timing);
      // A germ cleared now is worth more than the same germ by the next capsule,
      // which is then free for another.
      placement.value = next <= computer::Death
                            ? computer::Death / 2
                            : gain[key] + next + computer::ClearedNow * germsNow[key];
    }
    std::stable_sort(ranked.begin(), ranked.begin() + width, better);
  }
  return ranked;
}

Placement ChoosePlacement(const VisibleJar& view, ComputerStrength strength,
                          const PressTiming& timing) {
  const std::vector<Placement> ranked = RankPlacements(view, strength, timing);
  if (!ranked.empty())
    return ranked.front();
  Placement here;
  here.horizontal = view.horizontal;
  here.column = view.column;
  here.firstColour = view.firstColour;
  here.secondColour = view.secondColour;
  return here;
}

LockOutcome SimulateLock(const CellCode (&cells)[BoardRows][BoardColumns], int32_t row,
                         const Placement& placement) {
  LockOutcome outcome;
  std::memcpy(outcome.cells, cells, sizeof outcome.cells);
  if (!computer::Valid(placement.horizontal, placement.column, placement.firstColour,
                       placement.secondColour, row))
    return outcome;  // no such capsule: nothing locks
  Grid grid = computer::GridOf(cells);
  const Pose pose{placement.horizontal, static_cast<int8_t>(placement.column),
                  static_cast<int8_t>(placement.firstColour),
                  static_cast<int8_t>(placement.secondColour)};
  const computer::Gains gains = computer::Lock(grid, row, pose);
  for (int r = 0; r < BoardRows; ++r) {
    for (int column = 0; column < BoardColumns; ++column)
      outcome.cells[r][column] = grid.Get(r, column);
  }
  outcome.germsCleared = gains.germs;
  outcome.runsCleared = gains.runs;
  outcome.chainSteps = gains.chainSteps;
  return outcome;
}
