// SPDX-License-Identifier: MIT
// A match's frames: two jars through the same rules as the single player's,
// the attacks a chain sends across, and the rounds.
//
// Each jar draws from a generator of fixed chance: a round seeds it for the
// germs (so one level gives both jars the same germs) and then again for the
// capsules (so both players draw one sequence of capsules, whatever their
// levels and however many draws the germs took). The columns of the halves an
// attack drops come from each side's generator of its own, so they never
// change what capsules a player gets.
#include "match/match.h"

#include <algorithm>

#include "rules/rules.h"

namespace {

// The halves waiting above a jar drop into distinct random columns of its
// mouth's free cells, as single halves at the top of the falling layer.
// Halves that find no free column are lost.
void DropHalves(MatchSide& side, const JarContext& at) {
  Jar& jar = side.jar;
  bool free[BoardColumns] = {};
  for (int column = 0; column < BoardColumns; ++column) free[column] = Cell(jar, 0, column) == 0;
  int32_t colours[MostAttackHalves] = {};
  const int32_t count = TakeHalves(&side.waiting, MostAttackHalves, colours);
  int32_t columns[MostAttackHalves] = {};
  const int32_t placed = PickColumns(&side.columnChance, free, count, columns);
  for (int32_t i = 0; i < placed; ++i)
    SetFallingCell(jar, 0, columns[i], CodeFor(colours[i], KindSingle));
  jar.fallY = at.boardTop;
  jar.fallShift = 0;
  jar.fallVelocity = 3.0f;
  side.halvesFalling = placed > 0;
}

// A jar's falling phase for one frame, as the single-player screen runs it.
// When its falls end and the next capsule comes, the chain they ended is
// over: it sends its attack, and the halves waiting for this jar drop before
// that capsule (which is held back, the jar's chance as it was, and comes
// once they have landed).
void MatchFalls(MatchSide& side, MatchSide& other, const JarContext& at, JarEvents& events) {
  Jar& jar = side.jar;
  if (jar.capsuleActive)
    return;
  const uint32_t chance = jar.randomState;
  const int32_t nextLeft = jar.nextLeftColour;
  const int32_t nextRight = jar.nextRightColour;
  LandFallingPieces(jar, at, events);
  if (jar.capsuleActive) {
    if (!side.halvesFalling) {
      const int32_t before = other.waiting.count;
      SendAttack(jar.chain, &other.waiting);
      if (other.waiting.count > before) {
        side.lastSent = other.waiting.count - before;
        side.sentFrames = 0;
      }
    }
    jar.chain = ChainRuns{};
    side.halvesFalling = false;
    if (side.waiting.count > 0 && !jar.gameOver) {
      jar.capsuleActive = false;
      jar.randomState = chance;
      jar.nextLeftColour = nextLeft;
      jar.nextRightColour = nextRight;
      DropHalves(side, at);
    }
  }
  SinkFallingLayer(jar, at);
}

void EndRoundIfOver(Match& match) {
  bool cleared[MatchSides] = {};
  bool blocked[MatchSides] = {};
  for (int side = 0; side < MatchSides; ++side) {
    cleared[side] = match.sides[side].jar.germsLeft <= 0;
    blocked[side] = match.sides[side].jar.gameOver;
  }
  const RoundResult result = DecideRound(cleared, blocked);
  if (result == RoundGoesOn)
    return;
  if (result == RoundToLeft || result == RoundShared)
    match.sides[0].roundsWon += 1;
  if (result == RoundToRight || result == RoundShared)
    match.sides[1].roundsWon += 1;
  const int32_t rounds[MatchSides] = {match.sides[0].roundsWon, match.sides[1].roundsWon};
  const int32_t scores[MatchSides] = {match.sides[0].jar.score, match.sides[1].jar.score};
  match.lastRound = result;
  match.stageFrames = 0;
  match.winner = MatchWinner(rounds, scores);
  match.stage = MatchOver(rounds) ? MatchOverStage : MatchRoundOver;
}

void FillRound(Match& match, const JarContext& at) {
  for (int side = 0; side < MatchSides; ++side) {
    FillMatchJar(match.sides[side], GermSeed(match.seed, match.round),
                 CapsuleSeed(match.seed, match.round), at);
  }
  match.stage = match.latestRules ? MatchCountdown : MatchPlaying;
  match.stageFrames = 0;
}

}  // namespace

void FillMatchJar(MatchSide& side, uint32_t germSeed, uint32_t capsuleSeed, const JarContext& at) {
  const int32_t score = side.jar.score;
  side.jar = Jar{};
  Jar& jar = side.jar;
  StartLevelValues(jar);
  jar.fixedChance = true;
  jar.level = side.level;
  jar.speed = side.speed;
  jar.score = score;
  SeedRandom(jar, germSeed);
  jar.germsLeft = SeedGerms(jar, jar.level, at.seconds);
  SeedRandom(jar, capsuleSeed);
  jar.nextLeftColour = Random(jar) % 3 + 1;
  jar.nextRightColour = Random(jar) % 3 + 1;
  SpawnCapsule(jar, at);
  side.waiting = WaitingHalves{};
  side.halvesFalling = false;
  side.lastSent = 0;
  side.keyGate = true;  // a key still held from the last round acts only once let go
}

void StartMatch(Match& match, uint32_t seed, const JarContext& at) {
  match.seed = seed;
  match.round = 0;
  match.winner = 0;
  match.lastRound = RoundGoesOn;
  match.frames = 0;
  for (int side = 0; side < MatchSides; ++side) {
    MatchSide& player = match.sides[side];
    player.roundsWon = 0;
    player.jar.score = 0;
    player.columnChance = ColumnSeed(seed, side);
  }
  FillRound(match, at);
  StartComputerSides(match);
}

void NextRound(Match& match, const JarContext& at) {
  match.round += 1;
  FillRound(match, at);
  StartComputerSides(match);
}

void MatchStep(Match& match, const uint8_t* const keys[MatchSides], const JarContext& at,
               JarEvents& events) {
  if (match.stage == MatchCountdown) {
    match.stageFrames += 1;
    if (match.stageFrames >= CountdownFrames) {
      match.stage = MatchPlaying;
      match.stageFrames = 0;
    }
    return;
  }
  if (match.stage != MatchPlaying)
    return;
  match.frames += 1;
  // Each player's gate ticks on its own count, as the single player's does on
  // the game's: one player's presses never hold back the other's held key.
  for (int side = 0; side < MatchSides; ++side) {
    MatchSide& player = match.sides[side];
    player.sentFrames += 1;
    player.gateFrames += 1;
    TickKeyGate(player.keyGate, player.gateFrames, at.framesPerSecond);
    JarInput(player.jar, keys[side], player.keyGate, player.gateFrames, at, events);
  }
  for (MatchSide& side : match.sides) UpdateJar(side.jar, at, events);
  MatchFalls(match.sides[0], match.sides[1], at, events);
  MatchFalls(match.sides[1], match.sides[0], at, events);
  EndRoundIfOver(match);
}

int32_t CountdownNumber(const Match& match) {
  if (match.stage != MatchCountdown)
    return 0;
  const int32_t beat = CountdownFrames / 3;
  return 3 - std::min(match.stageFrames / beat, 2);
}
