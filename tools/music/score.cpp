// SPDX-License-Identifier: MIT
// Reads a text score into a Song. The format is described in docs/music-format.md:
// a few header lines, instruments by name, patterns written one channel per line
// (one token a row), and the order list with its restart position.
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "music.h"

namespace music {

namespace {

// Splits on whitespace, so runs of spaces or tabs make one break and the carriage return of a CRLF
// line disappears. A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The whole text must be one decimal number within low..high: "12x", an empty string and a leading
// "+" all fail. On failure value keeps what it held, so a caller's default survives.
bool Number(const std::string& text, int low, int high, int& value) {
  int parsed = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, parsed);
  if (error != std::errc() || at != end || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}

// Each letter's semitone above C: A B C D E F G.
constexpr int Steps[7] = {9, 11, 0, 2, 4, 5, 7};

// "C5", "C#5", "Db3", "C-5" (a tracker's spelling): XM note 1..96, else 0.
int ParseNote(const std::string& text) {
  if (text.size() < 2 || text.size() > 3)
    return 0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G')
    return 0;
  int semitone = Steps[letter - 'A'];
  std::size_t at = 1;
  // With three characters the middle one is an accidental or the tracker's dash, which moves the
  // octave digit from index 1 to 2.
  if (text.size() == 3) {
    if (text[1] == '#')
      ++semitone;
    else if (text[1] == 'b')
      --semitone;
    else if (text[1] != '-')
      return 0;
    at = 2;
  }
  if (!std::isdigit(static_cast<unsigned char>(text[at])))
    return 0;
  // "C5" gives 5 * 12 + 0 + 1 = 61 and "Db3" gives 3 * 12 + 1 + 1 = 38. The range check matters at
  // the edges: "Cb0" comes to 0, and "B#7" to 97, which would otherwise read as NoteOff.
  const int note = (text[at] - '0') * 12 + semitone + 1;
  return note >= 1 && note <= 96 ? note : 0;
}

// One row's token: ".", "^" (key off), a note, a note with "@volume", or "@volume".
bool ParseCell(const std::string& token, int instrument, Cell& cell) {
  // Clears the cell first, so whatever the token leaves out stays at its "none" value: 0, or -1
  // for the volume.
  cell = Cell{};
  if (token == ".")
    return true;
  if (token == "^") {
    cell.note = NoteOff;
    return true;
  }
  const std::size_t mark = token.find('@');
  const std::string notePart = token.substr(0, mark);
  if (mark != std::string::npos && !Number(token.substr(mark + 1), 0, 64, cell.volume))
    return false;
  // A bare "@32" changes only the volume. It returns before the instrument is set, so the cell
  // carries neither note nor instrument.
  if (notePart.empty())
    return mark != std::string::npos;
  cell.note = ParseNote(notePart);
  cell.instrument = instrument;
  return cell.note != 0;
}

// Expands "[ a b ]x4" groups (nested allowed) and drops the bar marks "|".
bool Expand(const std::vector<std::string>& words, std::size_t& at, std::vector<std::string>& out,
            bool inGroup, std::string& error) {
  // The position is shared with the nested calls by reference, so each word is consumed once,
  // whatever the depth. Tokens are appended to out, and a group collects its own in a separate
  // list so that it can be repeated.
  while (at < words.size()) {
    const std::string& word = words[at++];
    if (word == "|")
      continue;
    if (word == "[") {
      std::vector<std::string> group;
      if (!Expand(words, at, group, true, error))
        return false;
      // The nested call stops just past its closing word, so the word before the position is the
      // "]xN" that holds the count.
      const std::string& close = words[at - 1];
      int times = 1;
      if (close.size() < 2 || close[1] != 'x' || !Number(close.substr(2), 1, 256, times)) {
        error = "a group ends with ]xN (N repeats)";
        return false;
      }
      // Inner groups are already expanded here, so counts multiply: "[ [ C4 ]x2 . ]x3" gives (2 +
      // 1) * 3 = 9 tokens.
      for (int i = 0; i < times; ++i) out.insert(out.end(), group.begin(), group.end());
      continue;
    }
    if (word[0] == ']') {
      if (!inGroup) {
        error = "a ] without its [";
        return false;
      }
      return true;
    }
    // "TOKEN*N": the token N times, as ".*15" holds a note for fifteen more rows.
    const std::size_t star = word.rfind('*');
    int times = 1;
    // A "*" at the very start has no token to repeat, so the word passes through unchanged and
    // ParseCell refuses it.
    if (star != std::string::npos && star > 0) {
      if (!Number(word.substr(star + 1), 1, 256, times)) {
        error = "TOKEN*N repeats a token N times";
        return false;
      }
      out.insert(out.end(), static_cast<std::size_t>(times), word.substr(0, star));
      continue;
    }
    out.push_back(word);
  }
  if (inGroup)
    error = "a [ without its ]xN";
  // Running out of words is the normal end at the top level, but a mistake inside a group.
  return !inGroup;
}

// Lets a group's brackets touch its tokens: "[C4" is "[ C4", "D4]x2" is "D4 ]x2".
std::vector<std::string> LooseGroups(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (std::string word : words) {
    // Peels one bracket a turn, so "[[C4" becomes "[", "[", "C4". A lone "[" is already loose and
    // is left alone.
    while (word.size() > 1 && word[0] == '[') {
      out.emplace_back("[");
      word.erase(0, 1);
    }
    // Splits at the first "]" only, so two closings need a space between them: "D4]x2 ]x3".
    const std::size_t close = word.find(']');
    if (close != std::string::npos && close > 0) {
      out.push_back(word.substr(0, close));
      word.erase(0, close);
    }
    out.push_back(word);
  }
  return out;
}

}  // namespace

bool ReadScore(const std::string& text, Song& song, std::string& error) {
  song = Song{};
  std::map<std::string, int> instrumentIndex;  // 1-based
  std::map<std::string, int> patternIndex;
  // Kept in step with song.patterns: both grow together, so filled.back() belongs to the pattern
  // now being written.
  std::vector<std::vector<int>> filled;  // per pattern, rows written per channel
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  Pattern* pattern = nullptr;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    // A comment runs from a "#" that starts a word to the line's end (a sharp,
    // as in C#5, is inside its word).
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
      if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))) {
        line.erase(at);
        break;
      }
    }
    const std::vector<std::string> words = Words(line);
    if (words.empty())
      continue;
    const std::string& key = words[0];
    if (key == "title") {
      // Taken from the raw line, not from the words, so spacing inside the title survives. An
      // empty title works too: both searches find nothing, and the erases leave an empty string.
      song.title = line.substr(line.find("title") + 5);
      song.title.erase(0, song.title.find_first_not_of(" \t"));
      song.title.erase(song.title.find_last_not_of(" \t\r") + 1);
    } else if (key == "tempo" || key == "speed" || key == "channels" || key == "global" ||
               key == "restart") {
      struct Range {
        int low, high;
        int* value;
      };
      // Pairs the key with its limits and the Song field it sets, so one call to Number both
      // checks and stores. The restart is only roughly bounded here, as the order's length is not
      // known until the end.
      const Range range = key == "tempo"      ? Range{32, 255, &song.tempo}
                          : key == "speed"    ? Range{1, 31, &song.speed}
                          : key == "channels" ? Range{1, 32, &song.channels}
                          : key == "global"   ? Range{0, 64, &song.global}
                                              : Range{0, 255, &song.restart};
      if (words.size() != 2 || !Number(words[1], range.low, range.high, *range.value))
        return fail(key + " takes one number from " + std::to_string(range.low) + " to " +
                    std::to_string(range.high));
      // A pattern's cells are laid out by the channel count when it is declared, so a later change
      // would make the row and channel arithmetic miss.
      if (key == "channels" && !song.patterns.empty())
        return fail("channels comes before the first pattern");
    } else if (key == "instrument") {
      // NAME and VOICE make three words with the key, and options come in pairs, so a well-formed
      // line has an odd count.
      if (words.size() < 3 || words.size() % 2 == 0)
        return fail("instrument NAME VOICE [volume N] [pan N]");
      InstrumentUse use{words[1], words[2]};
      if (!KnownVoice(use.voice))
        return fail("no voice called " + use.voice);
      for (std::size_t i = 3; i + 1 < words.size(); i += 2) {
        bool ok = words[i] == "volume"
                      ? Number(words[i + 1], 0, 64, use.volume)
                      : words[i] == "pan" && Number(words[i + 1], -100, 100, use.pan);
        if (!ok)
          return fail("volume takes 0..64, pan -100..100");
      }
      if (instrumentIndex.count(use.name) || song.instruments.size() >= 128)
        return fail("instrument " + use.name + " twice, or more than 128");
      song.instruments.push_back(use);
      // Taken after the push, so the first instrument gets 1 and 0 stays free to mean none.
      instrumentIndex[use.name] = static_cast<int>(song.instruments.size());
    } else if (key == "pattern") {
      int rows = 0;
      if (words.size() != 3 || !Number(words[2], 1, 256, rows))
        return fail("pattern NAME ROWS (1..256)");
      // With at most 256 patterns an index is 0..255, which fits the single byte the module's
      // order list gives it.
      if (patternIndex.count(words[1]) || song.patterns.size() >= 256)
        return fail("pattern " + words[1] + " twice, or more than 256");
      patternIndex[words[1]] = static_cast<int>(song.patterns.size());
      song.patterns.push_back(
          {words[1], rows, std::vector<Cell>(static_cast<std::size_t>(rows * song.channels))});
      filled.emplace_back(static_cast<std::size_t>(song.channels), 0);
      // Adding a pattern can move the vector's storage, so this pointer has to be taken again
      // after every push.
      pattern = &song.patterns.back();
    } else if (key == "order") {
      // Several order lines add to one list. A name must already be declared, though its channel
      // lines may still follow.
      for (std::size_t i = 1; i < words.size(); ++i) {
        auto found = patternIndex.find(words[i]);
        if (found == patternIndex.end())
          return fail("no pattern called " + words[i] + " before the order");
        song.order.push_back(found->second);
      }
    } else {
      // A channel line: "CHANNEL INSTRUMENT : tokens", or "CHANNEL : tokens" for
      // lines of key-offs and volumes only.
      int channel = 0;
      // Any key not matched above lands here, so a misspelt keyword is reported by this message as
      // well.
      if (pattern == nullptr || !Number(key, 1, song.channels, channel))
        return fail("unknown line (a channel line needs its pattern and a channel 1.." +
                    std::to_string(song.channels) + ")");
      std::size_t at = 1;
      int instrument = 0;
      if (at < words.size() && words[at] != ":") {
        auto found = instrumentIndex.find(words[at]);
        if (found == instrumentIndex.end())
          return fail("no instrument called " + words[at]);
        instrument = found->second;
        ++at;
      }
      if (at >= words.size() || words[at] != ":")
        return fail("a channel line reads CHANNEL INSTRUMENT : tokens");
      ++at;
      std::vector<std::string> tokens;
      std::string groupError;
      const std::vector<std::string> loose = LooseGroups(words);
      if (!Expand(loose, at, tokens, false, groupError))
        return fail(groupError);
      // A reference into the running count, so a further line for the same channel carries on
      // where the last stopped: two lines of 16 tokens fill 32 rows.
      int& row = filled.back()[static_cast<std::size_t>(channel - 1)];
      for (const std::string& token : tokens) {
        if (row >= pattern->rows)
          return fail("channel " + std::to_string(channel) + " has more than " +
                      std::to_string(pattern->rows) + " rows");
        // Cells lie row by row: with 8 channels, row 2 (from 0) of channel 3 is cell 2 * 8 + 3 - 1
        // = 18.
        Cell& cell = pattern->cells[static_cast<std::size_t>(row * song.channels + channel - 1)];
        if (!ParseCell(token, instrument, cell))
          return fail("cannot read \"" + token + "\" (., ^, a note like C#5, @volume)");
        if (cell.note != 0 && cell.note != NoteOff && instrument == 0)
          return fail("a note needs the line's instrument");
        ++row;
      }
    }
  }
  for (std::size_t p = 0; p < song.patterns.size(); ++p) {
    for (std::size_t c = 0; c < filled[p].size(); ++c) {
      // A channel never written stays silent and is fine, but one begun must reach the last row.
      // This waits for the end of the text because later lines may continue a channel, so the
      // message names the pattern and not a line.
      if (filled[p][c] != 0 && filled[p][c] != song.patterns[p].rows) {
        error = "pattern " + song.patterns[p].name + ": channel " + std::to_string(c + 1) +
                " has " + std::to_string(filled[p][c]) + " of its " +
                std::to_string(song.patterns[p].rows) + " rows";
        return false;
      }
    }
  }
  // WriteModule reads the first order entry without checking and writes a table of 256, so both
  // limits are needed.
  if (song.order.empty() || song.order.size() > 256) {
    error = "the order lists 1 to 256 patterns";
    return false;
  }
  if (song.restart >= static_cast<int>(song.order.size())) {
    error = "restart is an order position, from 0 to " + std::to_string(song.order.size() - 1);
    return false;
  }
  return true;
}

}  // namespace music
