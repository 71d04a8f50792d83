// SPDX-License-Identifier: MIT
#include "server/checks.h"

#include <openssl/evp.h>

#include <deque>

#include "demo/replay_link.h"
#include "play/game_start.h"
#include "play/replay.h"
#include "rules/daily.h"

namespace server {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

std::string Hex(const unsigned char* bytes, size_t size) {
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    text += HexDigits[bytes[i] >> 4];
    text += HexDigits[bytes[i] & 15];
  }
  return text;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The next code point of UTF-8 `text` at `at`, moving `at` past it; -1 for a
// byte sequence that is not UTF-8 of the shortest form.
int32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) {
    at += 1;
    return first;
  }
  // Only two-byte sequences can be letters of the rule (U+0080..U+07FF).
  if ((first & 0xE0) != 0xC0 || first < 0xC2 || at + 1 >= text.size() ||
      (byte(at + 1) & 0xC0) != 0x80)
    return -1;
  const int32_t point = ((first & 0x1F) << 6) | (byte(at + 1) & 0x3F);
  at += 2;
  return point;
}

bool IsNameCharacter(int32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  if (c == ' ' || c == '-' || c == '_' || c == '.')
    return true;
  // The Latin letters of Latin-1 and Latin Extended-A, without × and ÷.
  return c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7;
}

// The longest run of frames in a row whose steps are all below `fastest` or
// all above `slowest`.
uint64_t LongestOddRunOf(const demo::Demo& demo) {
  uint64_t longest = 0, fast = 0, slow = 0;
  for (const demo::Run& run : demo.runs) {
    fast = run.stepMs < FastestFrameMs ? fast + run.frames : 0;
    slow = run.stepMs > SlowestFrameMs ? slow + run.frames : 0;
    longest = std::max({longest, fast, slow});
  }
  return longest;
}

int64_t GameMs(const demo::Demo& demo) {
  int64_t ms = 0;
  for (const demo::Run& run : demo.runs) ms += int64_t{run.frames} * run.stepMs;
  return ms;
}

// The most key presses in any second of the game: each key of a run that the
// run before did not hold went down at the run's first frame.
int32_t MostPressesInASecond(const demo::Demo& demo) {
  std::deque<int64_t> presses;  // the ms of each press within the last second
  int32_t most = 0;
  int64_t now = 0;
  std::bitset<256> held;
  for (const demo::Run& run : demo.runs) {
    if (run.frames == 0)
      continue;
    now += run.stepMs;
    const std::bitset<256> keys = run.away ? std::bitset<256>() : (run.keys | run.second);
    const size_t pressed = (keys & ~held).count();
    held = keys;
    for (size_t i = 0; i < pressed; ++i) presses.push_back(now);
    while (!presses.empty() && presses.front() <= now - 1000) presses.pop_front();
    most = std::max(most, static_cast<int32_t>(presses.size()));
    now += int64_t{run.frames - 1} * run.stepMs;
  }
  return most;
}

// The start lines of a demo decoded from a link: false with `why` for a link
// that is no day's jar.
bool DailyStart(const demo::Demo& demo, GameStart* start, std::string* why) {
  if (demo.version != demo::GameStartVersion || !ParseGameStart(demo.start, start, why)) {
    *why = "the link is not one game from its start";
    return false;
  }
  if (start->mode != GameMode::Daily) {
    *why = "the link is not a game of a day's jar";
    return false;
  }
  return true;
}

Verdict Refused(int32_t day, std::string reason) {
  Verdict verdict;
  verdict.day = day;
  verdict.reason = std::move(reason);
  return verdict;
}

}  // namespace

bool NameHolds(std::string_view name, std::string* why) {
  size_t characters = 0;
  for (size_t at = 0; at < name.size();) {
    const int32_t c = NextCodePoint(name, at);
    if (c < 0 || !IsNameCharacter(c)) {
      *why = "a name holds only letters, digits, spaces, '-', '_' and '.'";
      return false;
    }
    ++characters;
  }
  if (characters == 0 || characters > LongestName) {
    *why = "a name has 1 to 16 characters";
    return false;
  }
  if (name.front() == ' ' || name.back() == ' ') {
    *why = "a name neither begins nor ends with a space";
    return false;
  }
  return true;
}

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool KeyHolds(std::string_view key) {
  if (key.size() != 64)
    return false;
  for (const char c : key) {
    if (!IsHexDigit(c))
      return false;
  }
  return true;
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  return Hex(digest, size);
}

std::string KeyDigest(std::string_view key) {
  // The key's 32 bytes, so that one key in either case is one player.
  std::string bytes;
  for (size_t i = 0; i + 1 < key.size(); i += 2) {
    const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    bytes += static_cast<char>(value(key[i]) * 16 + value(key[i + 1]));
  }
  return Sha256Hex(bytes);
}

int32_t DayOfDateText(std::string_view text) {
  if (text.size() != 10)
    return -1;
  return DayOfDate(std::string(text));
}

bool GlanceAtLink(std::string_view link, LinkGlance* glance, std::string* why) {
  demo::Demo demo;
  demo::Claim claim;
  if (!demo::DecodeLink(link, &demo, &claim, why)) {
    *why = "the link is damaged: " + *why;
    return false;
  }
  GameStart start;
  if (!DailyStart(demo, &start, why))
    return false;
  glance->day = start.day;
  return true;
}

Verdict VerifyDailyLink(std::string_view link, int32_t submittedDay) {
  demo::Demo demo;
  demo::Claim claim;
  std::string why;
  if (!demo::DecodeLink(link, &demo, &claim, &why))
    return Refused(-1, "the link is damaged: " + why);
  GameStart start;
  if (!DailyStart(demo, &start, &why))
    return Refused(-1, why);
  if (start.day != submittedDay && start.day != submittedDay - 1)
    return Refused(start.day,
                   "another date: " + DateText(start.day) + " is neither today nor yesterday");
  // The game picks today's jar by its own clock, in the second it began.
  if (DayOfSeconds(demo.seconds) != start.day)
    return Refused(start.day, "forged start: its clock is not on its jar's day");
  if (!StartHolds(demo, start, &why))
    return Refused(start.day, "forged start: " + why);
  if (start.practice)
    return Refused(start.day, "practice");
  if (GameMs(demo) > LongestGameMs)
    return Refused(start.day, "it is longer than an hour");
  if (LongestOddRunOf(demo) > LongestOddRun)
    return Refused(start.day, "its frames come at a pace no real display shows");
  const int32_t presses = MostPressesInASecond(demo);
  if (presses > MostPressesASecond)
    return Refused(start.day,
                   "inhumanly fast input: " + std::to_string(presses) + " presses in one second");
  const ReplayOutcome outcome = ReplayGame(demo, claim);
  Verdict verdict;
  verdict.day = start.day;
  verdict.result = outcome.reached;
  switch (outcome.verdict) {
    case ReplayVerdict::Verified:
      verdict.counts = true;
      break;
    case ReplayVerdict::Unreadable:
      verdict.reason = "the link is not one game from its start: " + outcome.why;
      break;
    case ReplayVerdict::NotVerified:
      verdict.reason = outcome.why == "it reaches another result than it claims"
                           ? "forged result: its replay reaches " +
                                 std::string(outcome.reached.cleared ? "cleared" : "lost") + " " +
                                 std::to_string(outcome.reached.timeMs) + " ms " +
                                 std::to_string(outcome.reached.score) + " points"
                           : "forged: " + outcome.why;
      break;
  }
  return verdict;
}

}  // namespace server
