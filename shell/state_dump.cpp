// SPDX-License-Identifier: MIT
#include "shell/state_dump.h"

#include <cstdio>

#include "state/game_state.h"

namespace {

// Turns the global game state into JSON text by appending to a string, with no tree in between.
// JsonWriter adds one key and value at a time and leaves its object open, so whoever made the
// writer appends the closing brace. A nested object comes from a second writer, whose finished
// text goes in behind a key of the outer one. The functions below only read the state, so the
// order of their calls is simply the order of the keys.
class JsonWriter {
 public:
  std::string text = "{";

  // Leaves the text ending in a colon and a space, so a value must be appended before the next
  // Key.
  void Key(const char* name) {
    // An opening brace at the end means the object has no member yet, so the first key gets no
    // comma. This works because no value ends in one: strings end in a quote, objects in a closing
    // brace.
    if (text.back() != '{')
      text += ',';
    text += "\n  \"";
    text += name;
    text += "\": ";
  }
  void Int(const char* name, long long value) {
    Key(name);
    text += std::to_string(value);
  }
  void Flag(const char* name, bool value) { Int(name, value ? 1 : 0); }
  void Float(const char* name, float value) {
    Key(name);
    text += FloatText(value);
  }
  // One list of numbers, written on one line.
  template <typename T, size_t N>
  static std::string ListText(const T (&values)[N]) {
    std::string list = "[";
    for (size_t i = 0; i < N; ++i) {
      if (i)
        list += ", ";
      // Overload resolution picks the format: floats keep their fraction, other types go through
      // an integer, so the bools {true, false, true} become [1, 0, 1].
      list += ValueText(values[i]);
    }
    return list + "]";
  }
  template <typename T, size_t N>
  void List(const char* name, const T (&values)[N]) {
    Key(name);
    text += ListText(values);
  }
  // A grid of cells, one row of the jar to a line.
  template <size_t Rows>
  void Grid(const char* name, const CellCode (&grid)[Rows][BoardColumns]) {
    Key(name);
    text += '[';
    for (size_t r = 0; r < Rows; ++r) {
      // The comma goes before each row but the first, so none trails after the last, which JSON
      // forbids.
      text += r ? ",\n    " : "\n    ";
      text += ListText(grid[r]);
    }
    text += ']';
  }
  void String(const char* name, const char* value) {
    Key(name);
    text += Quoted(value);
  }

  static std::string ValueText(float value) { return FloatText(value); }
  template <typename T>
  static std::string ValueText(T value) {
    // A float prefers the plain overload above; a double would match this template and lose its
    // fraction.
    return std::to_string(static_cast<long long>(value));
  }
  static std::string FloatText(float value) {
    char buffer[32];
    // Nine significant digits are enough to read the same float back: 0.1f is written 0.100000001,
    // and 0.5f as 0.5.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
  }
  // Text bytes as JSON: bytes outside printable ASCII are written as \u00XX.
  static std::string Quoted(const char* value) {
    std::string out = "\"";
    for (const char* p = value; *p; ++p) {
      // Plain char may be signed: byte 0xE4 would then be negative, and %04x would print eight
      // digits instead of 00e4.
      unsigned char byte = static_cast<unsigned char>(*p);
      if (byte == '"' || byte == '\\') {
        out += '\\';
        out += static_cast<char>(byte);
      } else if (byte < 0x20 || byte >= 0x7F) {
        // Holds the backslash, the u, four digits and the NUL: seven bytes.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", byte);
        out += escape;
      } else {
        out += static_cast<char>(byte);
      }
    }
    return out + "\"";
  }
};

}  // namespace

namespace {

// Returns a closed object, ready to append behind a key. The capsule's column and row are flat
// keys here, while GameStateJson nests the capsule in an object of its own.
std::string JarJson(const Jar& jar) {
  JsonWriter json;
  json.Grid("board", jar.board);
  json.Grid("fallingLayer", jar.fallingLayer);
  json.Flag("capsuleActive", jar.capsuleActive);
  json.Int("capsuleColumn", jar.capsule.column);
  json.Int("capsuleRow", jar.capsule.row);
  json.Int("nextLeftColour", jar.nextLeftColour);
  json.Int("nextRightColour", jar.nextRightColour);
  json.Int("level", jar.level);
  json.Int("speed", jar.speed);
  json.Int("score", jar.score);
  json.Int("germsLeft", jar.germsLeft);
  json.Flag("gameOver", jar.gameOver);
  json.Int("randomState", jar.randomState);
  return json.text + "}";
}

}  // namespace

namespace {

// Adds its keys to the caller's open object and leaves it open, so both public functions can share
// it: GameStateJson nests them under "match", MatchStateJson has them at the top.
void MatchFields(JsonWriter& json) {
  const Match& match = game.match;
  json.Int("seed", match.seed);
  json.Int("stage", match.stage);
  // One more than the stored index: round 0 is written as 1.
  json.Int("rounds", match.round + 1);
  json.Int("matchFrames", match.frames);
  json.Int("winner", match.winner);
  // List takes a built-in array, and these values lie in two separate sides, so they are gathered
  // first, left before right.
  const int32_t rounds[2] = {match.sides[0].roundsWon, match.sides[1].roundsWon};
  const int32_t scores[2] = {match.sides[0].jar.score, match.sides[1].jar.score};
  json.List("roundsWon", rounds);
  json.List("scores", scores);
  for (int side = 0; side < 2; ++side) {
    const MatchSide& player = match.sides[side];
    json.Key(side == 0 ? "left" : "right");
    // A fresh writer for each side starts from its own brace, so its first key gets no comma
    // whatever the outer text holds.
    JsonWriter about;
    about.Flag("computer", player.computer);
    about.Int("strength", player.strength);
    about.Int("waiting", player.waiting.count);
    about.Key("jar");
    about.text += JarJson(player.jar);
    json.text += about.text + "}";
  }
}

}  // namespace

std::string GameStateJson() {
  const GameState& g = game;
  JsonWriter json;
  json.Int("frame", g.frame);
  json.Int("scene", g.scene);
  json.Flag("active", g.active);
  json.Flag("quitRequested", g.quitRequested);
  json.Int("startSeconds", g.startSeconds);
  json.Int("startTick", g.startTick);
  json.Int("windowStart", g.windowStart);
  json.Int("windowFrames", g.windowFrames);
  json.Int("fpsCount", g.fpsCount);
  json.Float("framesPerSecond", g.framesPerSecond);
  json.Float("SpeedClass", g.SpeedClass);
  json.Int("gateFrames", g.gateFrames);
  json.Flag("keyGate", g.keyGate);
  json.Flag("fullScreen", g.settings.fullScreen);
  json.Flag("soundOn", g.settings.soundOn);
  json.Float("screenWidth", g.scale.screenWidth);
  json.Float("screenHeight", g.scale.screenHeight);
  json.Float("sx", g.scale.sx);
  json.Float("sy", g.scale.sy);
  json.Float("cellWidth", g.scale.cellWidth);
  json.Float("cellHeight", g.scale.cellHeight);
  json.Float("boardLeft", g.scale.boardLeft);
  json.Float("boardTop", g.scale.boardTop);
  json.Flag("deviceLost", g.deviceLost);
  json.Flag("gameTexturesLoaded", g.gameTexturesLoaded);
  json.Grid("board", g.jar.board);
  json.Grid("fallingLayer", g.jar.fallingLayer);
  json.Key("capsule");
  JsonWriter capsule;
  capsule.Flag("horizontal", g.jar.capsule.horizontal);
  capsule.Int("column", g.jar.capsule.column);
  capsule.Int("row", g.jar.capsule.row);
  capsule.Int("y", g.jar.capsule.y);
  capsule.Int("leftColour", g.jar.capsule.leftColour);
  capsule.Int("rightColour", g.jar.capsule.rightColour);
  capsule.Int("upperColour", g.jar.capsule.upperColour);
  capsule.Int("lowerColour", g.jar.capsule.lowerColour);
  json.text += capsule.text + "}";
  json.Int("nextLeftColour", g.jar.nextLeftColour);
  json.Int("nextRightColour", g.jar.nextRightColour);
  json.Flag("capsuleActive", g.jar.capsuleActive);
  json.Int("landingRow", g.jar.landingRow);
  json.Flag("settling", g.jar.settling);
  json.Int("settleCounter", g.jar.settleCounter);
  json.Float("settleY", g.jar.settleY);
  json.Int("fastDrop", g.jar.fastDrop);
  json.Int("fastDropFactor", g.jar.fastDropFactor);
  json.Int("level", g.jar.level);
  json.Int("speed", g.jar.speed);
  json.Int("score", g.jar.score);
  json.Int("bestScore", g.bestScore);
  json.Int("germsLeft", g.jar.germsLeft);
  // Copied into bools so that List gets a built-in array and writes each entry as 0 or 1.
  bool present[3] = {g.jar.germColourPresent[0], g.jar.germColourPresent[1],
                     g.jar.germColourPresent[2]};
  json.List("germColourPresent", present);
  json.List("colourGoneStage", g.jar.colourGoneStage);
  json.Float("germPhase", g.germPhase);
  json.List("germAngle", g.germAngle);
  json.List("germAngleDir", g.germAngleDir);
  json.Float("fallY", g.jar.fallY);
  json.Int("fallShift", g.jar.fallShift);
  json.Float("fallVelocity", g.jar.fallVelocity);
  json.Flag("runCleared", g.jar.runCleared);
  json.Int("capsulesSinceClear", g.jar.capsulesSinceClear);
  json.Flag("levelEnded", g.jar.levelEnded);
  json.Flag("levelCleared", g.jar.levelCleared);
  json.Flag("gameOver", g.jar.gameOver);
  json.Flag("victoryPending", g.jar.victoryPending);
  json.Flag("paused", g.paused);
  json.Flag("frameRateShown", g.frameRateShown);
  json.Int("randomState", g.jar.randomState);
  json.Int("titleStep", g.titleStep);
  json.Float("titleFade", g.titleFade);
  json.Float("titleHold", g.titleHold);
  json.Int("menuPage", g.menuPage);
  json.Int("menuItem", g.menuItem);
  json.Int("soundOption", g.soundOption);
  json.Flag("dailyPlaying", g.daily.playing);
  json.Flag("dailyPractice", g.daily.practice);
  json.Int("dailyDay", g.daily.day);
  json.Int("dailyDays", g.daily.days);
  json.Flag("replaying", g.replaying);
  json.Flag("gameEnded", g.gameEnded);
  json.Int("gameStartTick", g.gameStartTick);
  json.Flag("resultCleared", g.result.cleared);
  json.Int("resultTimeMs", g.result.timeMs);
  json.Int("resultScore", g.result.score);
  json.Key("text");
  json.text += '{';
  // A flag, not n == 1, decides the comma because empty entries are skipped: with only 2 and 5
  // filled, string2 comes first and has none.
  bool first = true;
  for (int n = 1; n < TextEntries; ++n) {
    if (!g.text.entry[n][0])
      continue;
    json.text += first ? "\n    \"string" : ",\n    \"string";
    json.text += std::to_string(n) + "\": " + JsonWriter::Quoted(g.text.entry[n]);
    first = false;
  }
  json.text += '}';
  // A run that played a match tells it too; no other run has this key.
  if (g.scene == SceneMatch || g.match.frames > 0) {
    json.Key("match");
    JsonWriter match;
    MatchFields(match);
    json.text += match.text + "}";
  }
  return json.text + "\n}\n";
}

// Calls MatchFields whatever the scene, unlike GameStateJson, so the match keys are there even
// when no match was played.
std::string MatchStateJson() {
  JsonWriter json;
  json.Int("frame", game.frame);
  json.Int("scene", game.scene);
  MatchFields(json);
  return json.text + "\n}\n";
}
