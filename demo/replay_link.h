// SPDX-License-Identifier: MIT
// Replay links: a demo and the result its player claims, packed into the part
// of a web address after '#'.
//
// The demo is packed as its header, the steps of the tick (run-length) and the
// frames at which keys change (not one entry a frame), deflated with zlib and
// written in base64url behind a version mark. A link comes from anyone: the
// reader refuses a damaged, truncated, oversized or hostile one with one
// message, and never inflates more than LargestPacked bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "demo/demo_file.h"

namespace demo {

// What the player of a linked game says they reached.
struct Claim {
  bool cleared = false;  // the last level ended with every germ destroyed
  int32_t timeMs = 0;    // ms from the game's start to the end of its last level, 0..2^31-1
  int32_t score = 0;     // 0..999999999
  bool operator==(const Claim&) const = default;
};

// The mark that begins every link's payload; a new packing gets a new mark.
constexpr std::string_view LinkMark = "1.";
// The longest link the reader takes, in characters after the '#', and the most
// bytes it inflates: a demo of some hours of play stays below both. A link
// holds at most MostGameFrames frames.
constexpr size_t LongestLink = 256 * 1024;
constexpr size_t LargestPacked = 1024 * 1024;

// The payload of a link (the mark and base64url, without '#'); empty for a demo
// past what the reader takes (its frames, its packed bytes or its length), so
// that no link is made that cannot be read.
std::string EncodeLink(const Demo& demo, const Claim& claim);
// Reads a link: a whole address with '#' (only what follows the last '#' is
// read) or the payload alone. False with one line in `error` when it is not a
// link this game can play.
bool DecodeLink(std::string_view link, Demo* demo, Claim* claim, std::string* error);
// Whether a command-line argument looks like a link rather than a file name.
bool LooksLikeLink(std::string_view text);

// base64url without padding, and back; false on a character outside it.
std::string Base64Url(std::string_view bytes);
bool FromBase64Url(std::string_view text, std::string* bytes);
// zlib's deflate at its best compression, for the reader's comparisons.
std::string Deflate(std::string_view bytes);

}  // namespace demo
