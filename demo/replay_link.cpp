// SPDX-License-Identifier: MIT
#include "demo/replay_link.h"

#include <zlib.h>

#include <array>

namespace demo {

namespace {

// The packed key changes name each key by an index (a change is the frames
// since the last one, how many keys it turns, and their indices): the named
// keys' places in Keys, then one that stands for "the window has no keyboard
// focus", then, where the version holds them, the second player's keys in the
// same order. A link without the second player's keys packs as before they
// were carried.
int AwayIndex() {
  // The index is a place in the packed format, not just in memory: inserting or adding a name in
  // Keys moves this index and those after it, so links already made would name other keys unless
  // LinkMark changes too.
  return KeyCount;
}
// With KeyCount at K, the first player's keys take 0 to K-1, the lost focus K, and the second
// player's keys K+1 to 2K, so LastIndex is 2K and there are 2K+1 indices.
int SecondIndex(int k) {
  return KeyCount + 1 + k;
}
int LastIndex() {
  return SecondIndex(KeyCount - 1);
}
// Room for every index: Keys names at most one key a keyboard code.
using HeldIndices = std::bitset<2 * 256 + 1>;

// Seven bits a byte, lowest first, with the high bit set on each byte but the last. 300 becomes
// 0xAC 0x02: its low seven bits are 0x2C, marked as going on, and 300 >> 7 is 2. Zero still takes
// one byte.
void PutNumber(std::string* out, uint64_t value) {
  while (value >= 0x80) {
    out->push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out->push_back(static_cast<char>(value));
}

// The length goes first, so the text needs no end mark and may hold line feeds; Reader::Text takes
// it back.
void PutText(std::string* out, const std::string& text) {
  PutNumber(out, text.size());
  *out += text;
}

// Reads the packed bytes front to back; once anything is missing or out of
// range it stays failed, and every later read gives 0.
struct Reader {
  std::string_view bytes;
  size_t at = 0;
  bool failed = false;

  // Undoes PutNumber. A number may take ten bytes at most, shifts 0 to 63. A value above `largest`
  // fails the reader as missing bytes do, so callers can cast the result to the narrower type
  // whose range they passed.
  uint64_t Number(uint64_t largest) {
    uint64_t value = 0;
    for (int shift = 0; !failed; shift += 7) {
      if (at >= bytes.size() || shift > 63) {
        failed = true;
        break;
      }
      const auto byte = static_cast<uint8_t>(bytes[at++]);
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0)
        break;
    }
    if (failed || value > largest) {
      failed = true;
      return 0;
    }
    return value;
  }
  uint8_t Byte() {
    if (failed || at >= bytes.size()) {
      failed = true;
      return 0;
    }
    return static_cast<uint8_t>(bytes[at++]);
  }
  std::string Text(size_t longest) {
    const auto size = static_cast<size_t>(Number(longest));
    // `at` never passes the end, so this subtraction cannot wrap, while adding an unchecked size
    // to `at` might.
    if (failed || bytes.size() - at < size) {
      failed = true;
      return {};
    }
    std::string text(bytes.substr(at, size));
    at += size;
    return text;
  }
};

// What a run's frames hold that the key changes carry: the keys, the focus and
// the second player's keys, as a demo of its version holds them.
HeldIndices HeldOf(const Run& run, int version) {
  // HeldIn comes first so that a key the version does not name is never packed; DecodeLink would
  // refuse the whole link for it.
  const Run held = HeldIn(run, version);
  HeldIndices indices;
  for (int k = 0; k < KeyCount; ++k) {
    const auto code = static_cast<size_t>(Keys[k].code);
    indices.set(static_cast<size_t>(k), held.keys.test(code));
    indices.set(static_cast<size_t>(SecondIndex(k)), held.second.test(code));
  }
  indices.set(static_cast<size_t>(AwayIndex()), held.away);
  return indices;
}

// A character's place is its six-bit value; FromBase64Url spells out the same order in its ranges
// and must change with it.
constexpr const char* Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// zlib's inflate, stopping once more than `limit` bytes would come out.
bool Inflate(std::string_view packed, size_t limit, std::string* out, std::string* why) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    *why = "cannot unpack";
    return false;
  }
  // zlib's next_in is not const by default, but inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  std::array<char, 16384> buffer;
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const size_t made = buffer.size() - stream.avail_out;
    // Tested before the append, so `out` never grows past the limit, however far a small input
    // would expand; the excess is at most one buffer.
    if (out->size() + made > limit) {
      inflateEnd(&stream);
      *why = "it unpacks to more than " + std::to_string(limit) + " bytes";
      return false;
    }
    out->append(buffer.data(), made);
    if (status == Z_BUF_ERROR && stream.avail_in == 0)
      break;  // all input taken and the stream is not over: cut short
  }
  // The stream must end, and end exactly at the last input byte: trailing bytes are refused even
  // after a complete stream.
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole)
    *why = status == Z_STREAM_END ? "bytes after its end" : "damaged or cut short";
  return whole;
}

}  // namespace

// Three bytes make four characters; a last group of one byte makes two and of two bytes three,
// with no padding. The single byte 0x4D gives the six-bit values 19 and 16, "TQ".
std::string Base64Url(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size())
      group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size())
      group |= static_cast<uint8_t>(bytes[i + 2]);
    const size_t characters = bytes.size() - i >= 3 ? 4 : bytes.size() - i + 1;
    for (size_t c = 0; c < characters; ++c) text += Alphabet[(group >> (18 - 6 * c)) & 0x3F];
  }
  return text;
}

bool FromBase64Url(std::string_view text, std::string* bytes) {
  bytes->clear();
  // A lone last character carries six bits, too few for a byte, so no encoder output has this
  // length.
  if (text.size() % 4 == 1)
    return false;
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    uint32_t value = 0;
    if (c >= 'A' && c <= 'Z')
      value = static_cast<uint32_t>(c - 'A');
    else if (c >= 'a' && c <= 'z')
      value = static_cast<uint32_t>(c - 'a' + 26);
    else if (c >= '0' && c <= '9')
      value = static_cast<uint32_t>(c - '0' + 52);
    else if (c == '-')
      value = 62;
    else if (c == '_')
      value = 63;
    else
      return false;
    // Only the low `bits` bits still matter, so older ones may fall off the top of `group`. For
    // "TQ", 19 and 16 give twelve bits; the upper eight are 0x4D and the remaining four are
    // dropped.
    group = (group << 6) | value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes->push_back(static_cast<char>((group >> bits) & 0xFF));
    }
  }
  return true;
}

std::string Deflate(std::string_view bytes) {
  // compressBound is the worst case for this input size, so the buffer is large enough; compress2
  // then puts the real length into `size`, and the resize cuts the rest.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
            Z_BEST_COMPRESSION);
  packed.resize(size);
  return packed;
}

// The fields carry no names, so DecodeLink must read them in just this order and with the same
// kind of number, byte or text.
std::string EncodeLink(const Demo& demo, const Claim& claim) {
  std::string packed;
  PutNumber(&packed, static_cast<uint64_t>(demo.version));
  PutNumber(&packed, static_cast<uint64_t>(demo.width));
  PutNumber(&packed, static_cast<uint64_t>(demo.height));
  packed.push_back(static_cast<char>((demo.fullScreen ? 1 : 0) | (demo.soundOn ? 2 : 0)));
  PutNumber(&packed, static_cast<uint64_t>(demo.seconds));
  PutNumber(&packed, demo.tick);
  const VersionHolds holds = Holds(demo.version);
  // A version without options or a start still writes an empty text, which keeps the layout the
  // same for all versions.
  PutText(&packed, holds.options ? demo.options : std::string());
  PutText(&packed, holds.start ? demo.start : std::string());
  packed.push_back(static_cast<char>(claim.cleared ? 1 : 0));
  PutNumber(&packed, static_cast<uint64_t>(claim.timeMs));
  PutNumber(&packed, static_cast<uint64_t>(claim.score));

  // The tick's steps, run-length: a display's frames repeat a few steps.
  std::string steps;
  uint64_t stepRuns = 0;
  // The inner loop moves `i` on. Runs of 300 frames at 16 ms, 40 at 17, 12 at 16 and 30 at 16 give
  // three entries: 16 for 300, 17 for 40, 16 for 42. Key changes do not split them.
  for (size_t i = 0; i < demo.runs.size();) {
    const uint32_t step = demo.runs[i].stepMs;
    uint64_t frames = 0;
    for (; i < demo.runs.size() && demo.runs[i].stepMs == step; ++i) frames += demo.runs[i].frames;
    // The reader refuses an entry of no frames.
    if (frames == 0)
      continue;
    PutNumber(&steps, step);
    PutNumber(&steps, frames);
    ++stepRuns;
  }
  // The key changes: the frames since the last change, then the keys that
  // went down or up, the last of them marked.
  std::string changes;
  uint64_t changeCount = 0;
  // Nothing is held before frame 0, so keys held from the start are a change with a gap of 0, the
  // one place where the reader allows that gap.
  HeldIndices held;
  uint64_t frame = 0;
  uint64_t lastChange = 0;
  for (const Run& run : demo.runs) {
    // A run of no frames would put its change on the same frame as the next one's, which the
    // reader refuses.
    if (run.frames == 0)
      continue;
    const HeldIndices now = HeldOf(run, demo.version);
    const HeldIndices toggled = now ^ held;
    if (toggled.any()) {
      PutNumber(&changes, frame - lastChange);
      PutNumber(&changes, toggled.count());
      for (int k = 0; k <= LastIndex(); ++k) {
        if (toggled.test(static_cast<size_t>(k)))
          PutNumber(&changes, static_cast<uint64_t>(k));
      }
      held = now;
      lastChange = frame;
      ++changeCount;
    }
    frame += run.frames;
  }
  // Each count goes ahead of its entries but is known only after them, hence the separate strings.
  PutNumber(&packed, stepRuns);
  packed += steps;
  PutNumber(&packed, changeCount);
  packed += changes;
  if (frame > MostGameFrames || packed.size() > LargestPacked)
    return {};
  std::string link = std::string(LinkMark) + Base64Url(Deflate(packed));
  return link.size() <= LongestLink ? link : std::string();
}

// Only the mark is looked at; whether the rest can be read is left to DecodeLink. Without a '#'
// the whole text is taken as the payload.
bool LooksLikeLink(std::string_view text) {
  const size_t hash = text.rfind('#');
  return text.substr(hash == std::string_view::npos ? 0 : hash + 1).substr(0, LinkMark.size()) ==
         LinkMark;
}

bool DecodeLink(std::string_view link, Demo* demo, Claim* claim, std::string* error) {
  *demo = Demo{};
  *claim = Claim{};
  // Every refusal goes through here, so a caller never sees a half-read demo or claim. The demo is
  // built in `read` and handed over only at the end.
  auto fail = [&](const std::string& why) {
    *error = "not a replay link this game can play: " + why;
    *demo = Demo{};
    *claim = Claim{};
    return false;
  };
  const size_t hash = link.rfind('#');
  std::string_view payload = link.substr(hash == std::string_view::npos ? 0 : hash + 1);
  if (payload.size() > LongestLink)
    return fail("longer than " + std::to_string(LongestLink) + " characters");
  if (payload.substr(0, LinkMark.size()) != LinkMark)
    return fail("it does not begin with the mark \"" + std::string(LinkMark) + "\"");
  payload.remove_prefix(LinkMark.size());
  std::string deflated, packed, why;
  if (!FromBase64Url(payload, &deflated))
    return fail("a character outside base64url, or cut short");
  if (!Inflate(deflated, LargestPacked, &packed, &why))
    return fail(why);

  Reader in{packed};
  Demo read;
  // These bounds only keep the casts in range; the header check through ParseDemo below sets the
  // real limits.
  read.version = static_cast<int>(in.Number(LatestVersion));
  read.width = static_cast<int>(in.Number(1 << 20));
  read.height = static_cast<int>(in.Number(1 << 20));
  const uint8_t switches = in.Byte();
  read.fullScreen = (switches & 1) != 0;
  read.soundOn = (switches & 2) != 0;
  read.seconds = static_cast<int64_t>(in.Number(uint64_t{1} << 62));
  read.tick = static_cast<uint32_t>(in.Number(UINT32_MAX));
  read.options = in.Text(LargestPacked);
  read.start = in.Text(LargestPacked);
  const uint8_t cleared = in.Byte();
  claim->cleared = cleared == 1;
  claim->timeMs = static_cast<int32_t>(in.Number(INT32_MAX));
  claim->score = static_cast<int32_t>(in.Number(999999999));
  // A failed Reader stays failed, so one test covers all the reads above.
  if (in.failed || switches > 3 || cleared > 1)
    return fail("its header is damaged");

  // The header as a demo file would hold it, read by the demo reader: the same
  // limits hold for a link as for a file.
  Demo header;
  const VersionHolds holds = Holds(read.version);
  if ((!holds.options && !read.options.empty()) || (!holds.start && !read.start.empty()))
    return fail("options or a start its version does not hold");
  if (!ParseDemo(FormatHeader(read), &header, &why))
    return fail(why);
  read.options = header.options;
  read.start = header.start;

  struct StepRun {
    uint32_t step;
    uint64_t frames;
  };
  std::vector<StepRun> steps;
  uint64_t frames = 0;
  // An entry takes at least two bytes, so a count above the packed size cannot be true.
  const uint64_t stepRuns = in.Number(packed.size());
  for (uint64_t i = 0; i < stepRuns && !in.failed; ++i) {
    const auto step = static_cast<uint32_t>(in.Number(UINT32_MAX));
    const uint64_t count = in.Number(MostGameFrames);
    frames += count;
    // Testing the sum at each entry keeps it from overflowing, as one count adds at most
    // MostGameFrames.
    if (count == 0 || frames > MostGameFrames)
      return fail("more than " + std::to_string(MostGameFrames) + " frames, or an empty run");
    steps.push_back({step, count});
  }
  // Changes fall on different frames, so there cannot be more of them than frames.
  const uint64_t changeCount = in.Number(frames);
  struct Change {
    uint64_t frame;
    HeldIndices toggled;
  };
  std::vector<Change> changes;
  uint64_t frame = 0;
  for (uint64_t i = 0; i < changeCount && !in.failed; ++i) {
    const uint64_t gap = in.Number(frames);
    frame += gap;
    // After the first, each change must come later than the one before, and on a frame that
    // exists. The rebuilding loop below relies on this rising order.
    if ((i > 0 && gap == 0) || frame >= frames)
      return fail("a key change outside its frames");
    Change change{frame, {}};
    const uint64_t keys = in.Number(static_cast<uint64_t>(LastIndex()) + 1);
    for (uint64_t n = 0; n < keys && !in.failed; ++n) {
      const auto k = static_cast<int>(in.Number(static_cast<uint64_t>(LastIndex())));
      const bool second = k > AwayIndex();
      const int named = second ? k - SecondIndex(0) : k;
      // The focus index is let through first: it equals KeyCount, so the test against the
      // version's key count would refuse it.
      if (k != AwayIndex() && (named >= holds.keys || (second && !holds.secondKeys)))
        return fail("an unknown key");
      change.toggled.set(static_cast<size_t>(k));
    }
    if (keys == 0)
      return fail("a key change that changes no key");
    changes.push_back(change);
  }
  if (in.failed)
    return fail("its frames are damaged or cut short");
  if (in.at != packed.size())
    return fail("bytes after its frames");

  // The frames again, as runs of frames alike.
  HeldIndices held;
  size_t next = 0;
  frame = 0;
  // Runs are cut wherever the step or the held keys change. With steps 16 for 300, 17 for 40 and
  // 16 for 42, and changes at frames 300, 340 and 352, the last step entry is split at 352, giving
  // runs of 300, 40, 12 and 30 frames.
  for (const StepRun& stepRun : steps) {
    const uint64_t end = frame + stepRun.frames;
    while (frame < end) {
      if (next < changes.size() && changes[next].frame == frame)
        held ^= changes[next++].toggled;
      // The next change is always later than `frame`, since one due now has just been applied, so
      // each pass moves forward and none is skipped.
      const uint64_t until =
          next < changes.size() && changes[next].frame < end ? changes[next].frame : end;
      Run run;
      run.frames = static_cast<uint32_t>(until - frame);
      run.stepMs = stepRun.step;
      for (int k = 0; k < KeyCount; ++k) {
        const auto code = static_cast<size_t>(Keys[k].code);
        run.keys.set(code, held.test(static_cast<size_t>(k)));
        run.second.set(code, held.test(static_cast<size_t>(SecondIndex(k))));
      }
      run.away = held.test(static_cast<size_t>(AwayIndex()));
      // Neighbouring step entries may have the same step; joining them gives one run, so a demo
      // whose neighbouring runs were alike comes back with fewer runs but the same frames.
      Run* before = read.runs.empty() ? nullptr : &read.runs.back();
      if (before != nullptr && before->stepMs == run.stepMs && before->keys == run.keys &&
          before->second == run.second && before->away == run.away) {
        before->frames += run.frames;
      } else {
        read.runs.push_back(run);
      }
      frame = until;
    }
  }
  *demo = read;
  return true;
}

}  // namespace demo
