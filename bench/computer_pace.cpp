// SPDX-License-Identifier: MIT
// computer_pace: how each of the computer's strengths plays a jar alone, as a
// person would be measured. For every strength it plays jars of levels 1, 5
// and 10 at the slowest speed (the rules, their key handler and gate; the
// computer sees the jar and holds keys, nothing else) and writes, over the
// first minute of each jar (or until it was cleared, when sooner): the
// capsules placed a minute, the germs cleared, the presses a second, and how
// long the first germ and the whole level took to clear (medians; "-" when no
// jar got there in ten minutes). A measuring
// program, not a test: docs/computer.md keeps its figures.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/computer_alone.h"
#include "computer/computer.h"
#include "computer/jar_view.h"
#include "rules/rules.h"

namespace {

constexpr int FramesPerSecond = 60;
constexpr int MinuteFrames = 60 * FramesPerSecond;
constexpr int MostFrames = 10 * MinuteFrames;
constexpr int Seeds = 8;

struct Minute {
  int placed = 0;        // capsules locked in the first minute
  int cleared = 0;       // germs cleared in the first minute
  int64_t presses = 0;   // key presses in the first minute
  int clearFrames = -1;  // frames until the jar was cleared, -1 when it was not
  int firstFrames = -1;  // frames until its first germ was cleared, -1 when none was
  bool blocked = false;  // the jar's mouth was blocked before it was cleared
};

Minute PlayJar(ComputerStrength strength, int32_t level, uint32_t seed) {
  JarContext at;
  at.framesPerSecond = static_cast<float>(FramesPerSecond);
  AloneJar alone = StartAloneJar(strength, level, seed, seed * 7919u + 1u, at);
  const Jar& jar = alone.jar;
  const ComputerPlayer& player = alone.player;
  const int32_t germs = jar.germsLeft;
  Minute minute;
  // A capsule locked when the next one appears at the top: its y drops back
  // (the lock and the next spawn may come in one frame).
  int32_t lastY = jar.capsule.y;
  for (int frame = 0; frame < MostFrames; ++frame) {
    PlayAloneFrame(alone, ViewOfJar(jar), at);
    const bool next = jar.capsuleActive && jar.capsule.y < lastY;
    if (jar.capsuleActive)
      lastY = jar.capsule.y;
    if (frame < MinuteFrames) {
      minute.placed += next;
      minute.cleared = germs - jar.germsLeft;
      minute.presses = player.presses;
    }
    if (minute.firstFrames < 0 && jar.germsLeft < germs)
      minute.firstFrames = frame + 1;
    if (jar.germsLeft <= 0) {
      minute.clearFrames = frame + 1;
      break;
    }
    if (jar.gameOver || jar.levelEnded) {
      minute.blocked = jar.gameOver;
      break;
    }
  }
  return minute;
}

// The median of frames as seconds, or "-" when there are none.
void Median(std::vector<int> frames, char* text, size_t size) {
  if (frames.empty()) {
    std::snprintf(text, size, "-");
    return;
  }
  std::sort(frames.begin(), frames.end());
  std::snprintf(text, size, "%.1f s",
                frames[frames.size() / 2] / static_cast<double>(FramesPerSecond));
}

}  // namespace

int main() {
  const char* names[ComputerStrengthCount] = {"easy", "medium", "hard"};
  std::printf(
      "| strength | level | capsules placed a minute | germs cleared in the first minute "
      "| presses a second | first germ cleared after (median) | level cleared after (median) "
      "| cleared |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int strength = 0; strength < ComputerStrengthCount; ++strength) {
    for (const int32_t level : {1, 5, 10}) {
      double placed = 0, cleared = 0, presses = 0;
      int won = 0;
      std::vector<int> clearFrames;
      std::vector<int> firstFrames;
      for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        const Minute minute = PlayJar(static_cast<ComputerStrength>(strength), level, seed);
        // A jar cleared within the minute counts its capsules a minute as the
        // pace it kept while it played.
        const int played = minute.clearFrames > 0 && minute.clearFrames < MinuteFrames
                               ? minute.clearFrames
                               : MinuteFrames;
        placed += minute.placed * static_cast<double>(MinuteFrames) / played;
        cleared += minute.cleared;
        presses += static_cast<double>(minute.presses) * FramesPerSecond / played;
        if (minute.firstFrames > 0)
          firstFrames.push_back(minute.firstFrames);
        if (minute.clearFrames > 0) {
          won += 1;
          clearFrames.push_back(minute.clearFrames);
        }
      }
      char after[32];
      char first[32];
      Median(clearFrames, after, sizeof after);
      Median(firstFrames, first, sizeof first);
      std::printf("| %s | %d | %.1f | %.1f | %.1f | %s | %s | %d of %d |\n", names[strength], level,
                  placed / Seeds, cleared / Seeds, presses / Seeds, first, after, won, Seeds);
    }
  }
  return 0;
}
