// SPDX-License-Identifier: MIT
// Setting a game up and keeping it going: new games and levels, the germs of
// both modes, and the per-frame update of the running game.
#include "persistence/persistence.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

constexpr double HalfTurn = 3.1415927;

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

namespace {

// Swings a big germ's angle one frame's step, turning it back once it reaches 0 or
// half a turn; it may pass either by up to one step.
void SwingGerm(int index) {
  game.germAngle[index] =
      static_cast<float>(game.germAngle[index] +
                         game.SpeedClass * static_cast<float>(game.germAngleDir[index]) * 0.02);
  if (game.germAngle[index] >= HalfTurn && game.germAngleDir[index] == 1) {
    game.germAngleDir[index] = -1;
  }
  if (game.germAngle[index] <= 0 && game.germAngleDir[index] == -1) {
    game.germAngleDir[index] = 1;
  }
}

}  // namespace

void NewGame(Jar& jar) {
  jar.settleCounter = 0;
  jar.paceCredit = 0;
  jar.capsulesSinceClear = 0;
  ReseedFromClock(jar);
  jar.nextLeftColour = Random(jar) % 3 + 1;
  jar.nextRightColour = Random(jar) % 3 + 1;
  for (auto& row : jar.fallingLayer) {
    for (CellCode& cell : row) cell = 0;
  }
  for (auto& row : jar.board) {
    for (CellCode& cell : row) cell = 0;
  }
  jar.fallVelocity = 3.0f;
  jar.fallShift = 0;
  game.germAngle[Blue - 1] = 5.2359877f;
  game.germAngle[Red - 1] = 7.3303833f;
  game.germAngle[Yellow - 1] = 3.1415927f;
  for (int16_t& direction : game.germAngleDir) direction = 1;
  jar.germsLeft = SeedGerms(jar, jar.level > 0 ? jar.level : 1);
  jar.settleY = 0.0f;
  // These hold for the rest of this frame; the main loop measures both again.
  game.framesPerSecond = 76.0f;
  game.SpeedClass = 1.0f;
  jar.levelEnded = false;
  game.paused = false;
  jar.gameOver = false;
  jar.levelCleared = false;
  jar.victoryPending = true;
  jar.capsule.column = 3;
  jar.capsule.row = 0;
  jar.fastDrop = 0;
  jar.landingRow = 13;
  jar.settling = false;
  for (bool& present : jar.germColourPresent) present = true;
  for (int32_t& stage : jar.colourGoneStage) stage = -1;
  ReadBestScore();  // a missing file leaves bestScore as it was
  if (jar.level < 1)
    jar.germsLeft = 0;
  SpawnCapsule(jar);
  game.scene = SceneGame;
}

int32_t SeedGerms(Jar& jar, int32_t n) {
  ReseedFromClock(jar);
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

void AddEndlessGerms(Jar& jar) {
  jar.capsulesSinceClear += 1;
  const int32_t destroyed = jar.germsLeft;
  const int32_t count = EndlessGermCount(jar.capsulesSinceClear, destroyed);
  // The germ count uses 70 and more, the speed more than 70.
  if (destroyed > 70)
    jar.speed = 2;
  if (destroyed > 160)
    jar.speed = 3;
  ReseedFromClock(jar);
  const int32_t colour = Random(jar) % 3 + 1;
  PlaceGerms(jar, count, colour);
}

void GameUpdate() {
  game.germPhase = static_cast<float>(game.germPhase + 0.25 * game.SpeedClass);
  if (game.germPhase > 4.0)
    game.germPhase = 1.0f;
  // Reduced motion: the big germs stand where they are.
  if (!game.options.reducedMotion) {
    SwingGerm(Yellow - 1);
    SwingGerm(Blue - 1);
    SwingGerm(Red - 1);
  }
  UpdateJar(game.jar);
}

void UpdateJar(Jar& jar) {
  // A blocked spawn cell ends the game; asked again every update until the
  // end-of-level prompt leaves the game.
  if (Cell(jar, 0, 3) != 0 || Cell(jar, 0, 4) != 0) {
    jar.levelEnded = true;
    jar.gameOver = true;
    PlayGameEffect(EffectGameOver);
  }

  FollowCapsuleRow(jar);
  MoveCapsule(jar);

  if (jar.runCleared)
    jar.capsulesSinceClear = 0;

  if (jar.level > 0) {
    // A colour's last germ is gone: its big germ begins to vanish, once per level.
    for (int colour : {Yellow, Red, Blue}) {
      if (!jar.germColourPresent[colour - 1] && jar.colourGoneStage[colour - 1] == -1) {
        jar.colourGoneStage[colour - 1] = 0;
        PlayGameEffect(EffectGermDie);
      }
    }
  } else {
    for (bool& present : jar.germColourPresent) present = true;
  }
  // The vanishing starts with a new germ cycle (the phase is exactly 1.0 just after
  // a wrap) and is over once the phase reaches 3.7 in that cycle.
  for (int32_t& stage : jar.colourGoneStage) {
    if (stage == 0 && game.germPhase == 1.0f)
      stage = 1;
  }
  jar.fastDrop = 0;
  for (int32_t& stage : jar.colourGoneStage) {
    if (stage == 1 && game.germPhase >= 3.7)
      stage = 2;
  }
}
