// SPDX-License-Identifier: MIT
// The computer's hands: from the placement it chose, one key at a time, held
// for a frame or more and let go before the next, as a person presses them.
//
// The key handler acts on a gated key (the moves and turns) only while the gate
// is open; the gate closes when a key acts and opens again at the end of the
// first frame in which none of those keys is down. So every press is followed by
// at least one frame with the keys let go, and a press is never held long
// enough for the gate's tick (about three quarters of a second) to repeat it.
// Down is outside the gate and is simply held until the capsule locks.
#include <algorithm>
#include <array>
#include <cstring>

#include "computer/search.h"
#include "rules/key_codes.h"

namespace {

constexpr uint8_t Held = 0x80;

// Frames at the display's pace of about 60 a second.
struct Hands {
  int32_t thinkFrames;    // from a new capsule to the first press
  int32_t holdFrames;     // a press is held this long
  int32_t releaseFrames;  // and the keys let go this long before the next
  bool dropsFast;         // holds Down once the capsule is in place
  int32_t blunderPercent;
  int32_t blunderSpread;  // a blunder takes one of the next this many; 0 for any
};

// Each strength as a person of that skill plays (docs/computer.md has what
// each places and clears a minute): easy looks half a second at a new
// capsule, presses at most two and a half times a second, lets the capsule
// sink by itself and often (one in five) puts it somewhere worse; medium
// decides in 0.4 s, presses up to six times a second, drops the capsule once
// it is there and now and then takes the second-best place; hard decides in
// an eighth of a second, presses up to fifteen times a second and never errs.
constexpr std::array<Hands, ComputerStrengthCount> StrengthHands = {{
    {30, 6, 18, false, 20, 4},  // easy
    {24, 3, 6, true, 5, 1},     // medium
    {8, 2, 2, true, 0, 0},      // hard
}};

constexpr int MoveKeys[computer::MoveCount] = {KeyLeft, KeyRight, KeySpace, KeyUp};

computer::Pose PoseOf(const Placement& placement) {
  return {placement.horizontal, static_cast<int8_t>(placement.column),
          static_cast<int8_t>(placement.firstColour), static_cast<int8_t>(placement.secondColour)};
}

// How the hands keep up with the capsule's fall, as last watched.
PressTiming TimingOf(const ComputerPlayer& player, int32_t framesBeforeFirstPress) {
  const Hands& hands = StrengthHands[player.strength];
  PressTiming timing;
  timing.framesBeforeFirstPress = framesBeforeFirstPress;
  timing.framesPerPress = hands.holdFrames + hands.releaseFrames;
  timing.framesPerRow = std::max(1, player.framesPerRow);
  return timing;
}

// The first move from where the capsule is towards the target; MoveNone when it
// is there; false when the target cannot be reached from here any more.
bool NextMove(const ComputerPlayer& player, const VisibleJar& view, computer::Move* move) {
  const computer::Grid grid = computer::GridOf(view.cells);
  const computer::Pose here = computer::PoseOfView(view);
  computer::Reach reach;
  computer::ReachFrom(grid, view.row, here, TimingOf(player, 0), &reach);
  const computer::Pose goal = PoseOf(player.target);
  if (goal.first != here.first && goal.first != here.second)
    return false;  // not this capsule's colours
  const int key = computer::PoseKey(here, goal);
  if (!reach.reached[key])
    return false;
  *move = static_cast<computer::Move>(reach.firstMove[key]);
  return true;
}

Placement Decide(ComputerPlayer& player, const VisibleJar& view) {
  const Hands& hands = StrengthHands[player.strength];
  const std::vector<Placement> ranked =
      RankPlacements(view, player.strength, TimingOf(player, hands.thinkFrames));
  if (ranked.empty())
    return ChoosePlacement(view, player.strength);
  // The generator turns on every capsule, so one blunder does not shift the next.
  const uint32_t roll = NextComputerRandom(player.random);
  const uint32_t pick = NextComputerRandom(player.random);
  if (static_cast<int32_t>(roll % 100) >= hands.blunderPercent)
    return ranked.front();
  // A blunder is a worse place, never one that loses the round at once.
  int32_t choices = 0;
  while (choices + 1 < static_cast<int32_t>(ranked.size()) &&
         ranked[choices + 1].value > computer::Death / 2)
    ++choices;
  if (hands.blunderSpread > 0)
    choices = std::min(choices, hands.blunderSpread);
  if (choices == 0)
    return ranked.front();
  return ranked[1 + pick % static_cast<uint32_t>(choices)];
}

void Press(ComputerPlayer& player, int32_t key, uint8_t keys[256]) {
  const Hands& hands = StrengthHands[player.strength];
  keys[key] = Held;
  player.heldKey = key;
  player.holdFrames = hands.holdFrames - 1;
  player.waitFrames = hands.releaseFrames;
  player.presses += 1;
}

}  // namespace

uint32_t NextComputerRandom(ComputerRandom& random) {
  random.state += 0x9E3779B97F4A7C15ull;
  uint64_t z = random.state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

ComputerPlayer StartComputer(ComputerStrength strength, uint64_t seed) {
  ComputerPlayer player;
  player.strength = std::clamp(strength, ComputerEasy, ComputerHard);
  player.random.state = seed;
  return player;
}

void ComputerKeys(ComputerPlayer& player, const VisibleJar& view, uint8_t keys[256]) {
  std::memset(keys, 0, 256);
  // A capsule's y only grows while it sinks; the next one starts at the top again,
  // and it may come in the very frame the last one locked.
  const bool inPlay =
      view.capsuleActive &&
      computer::Valid(view.horizontal, view.column, view.firstColour, view.secondColour, view.row);
  const bool fresh = inPlay && (!player.sawCapsule || view.y < player.lastY);
  player.sawCapsule = inPlay;
  player.lastY = view.y;
  if (!inPlay) {
    player.dropping = false;
    player.heldKey = 0;
    player.holdFrames = 0;
    return;
  }
  const Hands& hands = StrengthHands[player.strength];
  // The capsule's pace, watched while it sinks by itself.
  if (fresh) {
    player.lastRow = view.row;
    player.framesInRow = 1;
  } else if (view.row != player.lastRow) {
    if (!player.dropping && view.row == player.lastRow + 1)
      player.framesPerRow = player.framesInRow;
    player.lastRow = view.row;
    player.framesInRow = 1;
  } else {
    player.framesInRow += 1;
  }
  if (fresh) {
    player.target = Decide(player, view);
    player.dropping = false;
    player.heldKey = 0;
    player.holdFrames = 0;
    player.waitFrames = hands.thinkFrames;
  }
  if (player.dropping) {
    keys[KeyDown] = Held;
    return;
  }
  if (player.holdFrames > 0) {
    keys[player.heldKey] = Held;
    player.holdFrames -= 1;
    return;
  }
  player.heldKey = 0;
  if (player.waitFrames > 0) {
    player.waitFrames -= 1;
    return;
  }
  computer::Move move = computer::MoveNone;
  if (!NextMove(player, view, &move)) {
    // The capsule sank past the way there (or a press went astray): the best
    // place from where it is now.
    player.target = ChoosePlacement(view, player.strength, TimingOf(player, 0));
    if (!NextMove(player, view, &move))
      move = computer::MoveNone;
  }
  if (move != computer::MoveNone) {
    Press(player, MoveKeys[move], keys);
    return;
  }
  if (hands.dropsFast) {
    player.dropping = true;
    keys[KeyDown] = Held;
    player.presses += 1;
  }
}
