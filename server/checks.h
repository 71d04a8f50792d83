// SPDX-License-Identifier: MIT
// What the ranking server checks of a submission, as free functions on plain
// values: the player's name and key, a date, and the day's game its link
// carries, replayed with the rules alone before it counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "play/play_state.h"

namespace server {

// The most bytes a submission's body holds; a bigger one is not read.
constexpr size_t LargestBody = 64 * 1024;
// A name: 1 to 16 letters (ASCII and the Latin letters of U+00C0..U+017F, in
// UTF-8), digits, spaces, '-', '_' and '.', neither beginning nor ending with a space.
constexpr size_t LongestName = 16;
// False, with one line in `why`, for a name outside the rule.
bool NameHolds(std::string_view name, std::string* why);
// The name as it is compared: two names that differ only in the case of
// their ASCII letters are one name.
std::string NameKey(std::string_view name);

// A player's key: 64 hex digits (256 bits), in either case. The server keeps
// only its SHA-256, as 64 lowercase hex digits.
bool KeyHolds(std::string_view key);
std::string KeyDigest(std::string_view key);
// SHA-256 of any bytes, as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);

// "YYYY-MM-DD" of a real date, as the game counts days (1970-01-01 is 0), or -1.
int32_t DayOfDateText(std::string_view text);

// What a link says before its replay: that it is a day's jar, and of which
// day. False, with one line in `why`, for a damaged link or one that is no
// day's jar: such a submission is refused at once and never stored.
struct LinkGlance {
  int32_t day = -1;
};
bool GlanceAtLink(std::string_view link, LinkGlance* glance, std::string* why);

// The frame intervals a link records are a claim of the display it was played
// on: a display that shows more than 500 frames a second, or fewer than 10,
// for this many frames in a row is no real one.
constexpr uint32_t FastestFrameMs = 2;
constexpr uint32_t SlowestFrameMs = 100;
constexpr uint64_t LongestOddRun = 60;
// The most key presses (a key going down) in any one second of a game: a
// person's hands give fewer; a program pressing for them gives more.
constexpr int32_t MostPressesASecond = 25;
// The longest day's game a link may hold, in ms of its frames: an hour.
constexpr int64_t LongestGameMs = 60 * 60 * 1000;

// The verdict on a submission of a day's game sent on `submittedDay`.
struct Verdict {
  bool counts = false;  // verified: the replay reached exactly its claim
  std::string reason;   // why not, in one line
  int32_t day = -1;     // the jar's day
  GameResult result;    // what the replay reached
};
// The link decoded, a day's jar of `submittedDay` or the day before, its frames
// those of a real display and a person's hands, replayed from the game's own
// start to exactly what it claims.
Verdict VerifyDailyLink(std::string_view link, int32_t submittedDay);

}  // namespace server
