// SPDX-License-Identifier: MIT
// Setting a jar up and keeping it going: new games and levels, the germs of
// both modes, and the per-frame update of a jar.
#include "rules/rules.h"

namespace {

bool EmptyCellForGerms(const Jar& jar) {
  for (int row = FirstGermRow; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      if (Cell(jar, row, column) == 0)
        return true;
    }
  }
  return false;
}

// Puts `count` germs on empty cells of rows 5..12, cycling the colours blue, red,
// yellow from `colour`; returns how many it placed. Positions are drawn until an
// empty cell comes up. When those 64 cells are full no position can be found: we
// stop placing instead of drawing for ever, which would hang the game.
int32_t PlaceGerms(Jar& jar, int32_t count, int32_t colour) {
  int32_t placed = 0;
  for (; placed < count && EmptyCellForGerms(jar); ++placed) {
    int row = 0;
    int column = 0;
    do {
      row = FirstGermRow + Random(jar) % 8;
      column = Random(jar) % 8;
    } while (Cell(jar, row, column) != 0);
    SetCell(jar, row, column, CodeFor(colour, KindGerm));
    colour = colour % 3 + 1;
  }
  return placed;
}

// The third of three equal germs in a line takes the next colour: code + 6, and
// yellow's 18 becomes blue's 6.
CellCode NextGermColour(CellCode code) {
  return code == 18 ? 6 : code + 6;
}

}  // namespace

void BreakLinesOfThree(Jar& jar) {
  for (int row = 0; row < BoardRows; ++row) {
    int count = 0;
    for (int column = 1; column < BoardColumns; ++column) {
      const CellCode code = Cell(jar, row, column);
      if (code != 0 && code == Cell(jar, row, column - 1)) {
        if (++count == 2) {
          SetCell(jar, row, column, NextGermColour(code));
          count = 0;
        }
      } else {
        count = 0;
      }
    }
  }
  // No row step follows the columns, so a column change can leave three equal
  // germs in a row (or even a run of four until the first check pass).
  for (int column = 0; column < BoardColumns; ++column) {
    int count = 0;
    for (int row = 1; row < BoardRows; ++row) {
      const CellCode code = Cell(jar, row, column);
      if (code != 0 && code == Cell(jar, row - 1, column)) {
        if (++count == 2) {
          SetCell(jar, row, column, NextGermColour(code));
          count = 0;
        }
      } else {
        count = 0;
      }
    }
  }
}

void StartLevelValues(Jar& jar) {
  jar.settleCounter = 0;
  jar.paceCredit = 0;
  jar.capsulesSinceClear = 0;
  jar.fallVelocity = 3.0f;
  jar.fallShift = 0;
  jar.settleY = 0.0f;
  jar.levelEnded = false;
  jar.gameOver = false;
  jar.levelCleared = false;
  jar.victoryPending = true;
  jar.capsule.column = SpawnColumn;
  jar.capsule.row = 0;
  jar.fastDrop = 0;
  jar.landingRow = BoardRows;
  jar.settling = false;
  for (bool& present : jar.germColourPresent) present = true;
  for (int32_t& stage : jar.colourGoneStage) stage = -1;
}

void NewGame(Jar& jar, const JarContext& at) {
  // None of the values a new level starts with is read while the germs are
  // placed, so they are all set first.
  StartLevelValues(jar);
  ReseedFromClock(jar, at.seconds);
  jar.nextLeftColour = Random(jar) % 3 + 1;
  jar.nextRightColour = Random(jar) % 3 + 1;
  for (auto& row : jar.fallingLayer) {
    for (CellCode& cell : row) cell = 0;
  }
  for (auto& row : jar.board) {
    for (CellCode& cell : row) cell = 0;
  }
  jar.germsLeft = SeedGerms(jar, jar.level > 0 ? jar.level : 1, at.seconds);
  if (jar.level < 1)
    jar.germsLeft = 0;
  SpawnCapsule(jar, at);
}

int32_t SeedGerms(Jar& jar, int32_t n, int64_t seconds) {
  ReseedFromClock(jar, seconds);
  const int32_t colour = Random(jar) % 3 + 1;
  const int32_t placed = PlaceGerms(jar, 4 * n, colour);
  BreakLinesOfThree(jar);
  return placed;  // 4 * n: at most 60 germs go into the 64 cells of rows 5..12
}

int32_t EndlessGermCount(int32_t capsules, int32_t destroyed) {
  const int32_t s = capsules;
  const int32_t g = destroyed;
  int32_t count = 0;
  if (s >= 2 && g >= 2)
    ++count;
  if (s >= 2 && g >= 20)
    ++count;
  if (s >= 3 && g >= 40)
    ++count;
  if (s >= 2 && g >= 70)
    ++count;
  if (g >= 100)
    ++count;
  if (g >= 150)
    ++count;
  return count;
}

void AddEndlessGerms(Jar& jar, const JarContext& at) {
  jar.capsulesSinceClear += 1;
  const int32_t destroyed = jar.germsLeft;
  const int32_t count = EndlessGermCount(jar.capsulesSinceClear, destroyed);
  // The germ count uses 70 and more, the speed more than 70.
  if (destroyed > 70)
    jar.speed = 2;
  if (destroyed > 160)
    jar.speed = 3;
  ReseedFromClock(jar, at.seconds);
  const int32_t colour = Random(jar) % 3 + 1;
  PlaceGerms(jar, count, colour);
}

void UpdateJar(Jar& jar, const JarContext& at, JarEvents& events) {
  // A blocked spawn cell ends the game; asked again every update until the
  // end-of-level prompt leaves the game.
  if (Cell(jar, 0, SpawnColumn) != 0 || Cell(jar, 0, SpawnColumn + 1) != 0) {
    jar.levelEnded = true;
    jar.gameOver = true;
    events.Play(EffectGameOver);
  }

  FollowCapsuleRow(jar, at);
  MoveCapsule(jar, at, events);

  if (jar.runCleared)
    jar.capsulesSinceClear = 0;

  if (jar.level > 0) {
    // A colour's last germ is gone: its big germ begins to vanish, once per level.
    for (int colour : {Yellow, Red, Blue}) {
      if (!jar.germColourPresent[colour - 1] && jar.colourGoneStage[colour - 1] == -1) {
        jar.colourGoneStage[colour - 1] = 0;
        events.Play(EffectGermDie);
      }
    }
  } else {
    for (bool& present : jar.germColourPresent) present = true;
  }
  // The vanishing starts with a new germ cycle (the phase is exactly 1.0 just after
  // a wrap) and is over once the phase reaches 3.7 in that cycle.
  for (int32_t& stage : jar.colourGoneStage) {
    if (stage == 0 && at.germPhase == 1.0f)
      stage = 1;
  }
  jar.fastDrop = 0;
  for (int32_t& stage : jar.colourGoneStage) {
    if (stage == 1 && at.germPhase >= 3.7)
      stage = 2;
  }
}

void ClearedLevelRule(Jar& jar, JarEvents& events) {
  // The endless mode never ends this way.
  if (jar.level <= 0 || jar.germsLeft > 0)
    return;
  jar.levelEnded = true;
  jar.levelCleared = true;
  // The rule holds on every frame of the prompt; the fanfare sounds once.
  if (jar.victoryPending)
    events.Play(EffectVictory);
  jar.victoryPending = false;
}
