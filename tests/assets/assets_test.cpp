// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/picture.h"
#include "tests/assets/text_measure.h"

namespace {

const std::string GameDir = TARVANEL_GAME_DIR;
const std::string SourceDir = TARVANEL_SOURCE_DIR;

// ---- pictures -----------------------------------------------------------------

// Alpha of one texel, 0..255.
int Alpha(const SDL_Surface* picture, int x, int y) {
  return Texel(picture, x, y)[3];
}

// Share of the texels in a rectangle whose alpha is above the threshold
// (by default: nearly opaque).
double OpaqueShare(const SDL_Surface* picture, int left, int top, int width, int height,
                   int threshold = 200) {
  int opaque = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) opaque += Alpha(picture, x, y) > threshold ? 1 : 0;
  }
  return static_cast<double>(opaque) / (width * height);
}

// The largest alpha in a rectangle.
int MostOpaque(const SDL_Surface* picture, int left, int top, int width, int height) {
  int most = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) most = std::max(most, Alpha(picture, x, y));
  }
  return most;
}

// The PNG header's own width and height: the file is what the game loads.
bool PngSize(const std::string& path, int& width, int& height) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header))
    return false;
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(signature, signature + 8, header))
    return false;
  auto big = [&](int at) {
    return static_cast<int>(static_cast<std::uint32_t>(header[at]) << 24 |
                            static_cast<std::uint32_t>(header[at + 1]) << 16 |
                            static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3]);
  };
  width = big(16);
  height = big(20);
  return true;
}

struct TextureSize {
  const char* file;
  int size;  // texels, square
};

const TextureSize Textures[] = {
    {"textures/back.txe", 1024},       {"textures/pilules.txe", 256},
    {"textures/menuback.txe", 1024},   {"textures/ngback.txe", 1024},
    {"textures/sel.txe", 64},          {"textures/sel1.txe", 256},
    {"textures/sel2.txe", 128},        {"textures/cursor.txe", 32},
    {"textures/levcomplete.txe", 256}, {"textures/gameover.txe", 256},
    {"textures/germy.txe", 128},       {"textures/germb.txe", 128},
    {"textures/germr.txe", 128},       {"textures/germy2.txe", 128},
    {"textures/germb2.txe", 128},      {"textures/germr2.txe", 128},
    {"textures/logos.txe", 256},       {"textures/loading.txe", 256},
    {"icons/tarvanel-16.png", 16},     {"icons/tarvanel-32.png", 32},
    {"icons/tarvanel-48.png", 48},     {"icons/tarvanel-128.png", 128},
    {"icons/tarvanel-256.png", 256},
};

TEST(Pictures, EveryTextureAndIconDecodesAtItsExactSize) {
  for (const TextureSize& texture : Textures) {
    std::string path = GameDir + "/" + texture.file;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(PngSize(path, width, height)) << path << " is not a PNG file";
    EXPECT_EQ(width, texture.size) << texture.file;
    EXPECT_EQ(height, texture.size) << texture.file;
    Picture picture = LoadPicture(path);
    ASSERT_TRUE(picture) << path << " does not decode";
    EXPECT_EQ(picture->w, texture.size) << texture.file;
  }
}

// Capsule atlas: rows blue, red, yellow; columns left half, right half, single.
// The left half's flat side reaches its tile's right edge so two halves join;
// its round end leaves the tile's left edge clear; the single half is round.
TEST(Pictures, CapsuleTilesAreDrawnWhereTheyJoinAndClearAroundTheirEnds) {
  Picture atlas = LoadPicture(GameDir + "/textures/pilules.txe");
  ASSERT_TRUE(atlas);
  for (int row = 0; row < 3; ++row) {
    int top = 64 * row;
    SCOPED_TRACE("atlas row " + std::to_string(row));
    // left half: open on the left, solid up to the joint on the right
    EXPECT_EQ(Alpha(atlas.get(), 2, top + 32), 0);
    EXPECT_GT(Alpha(atlas.get(), 63, top + 32), 200);
    EXPECT_GT(Alpha(atlas.get(), 20, top + 32), 200);
    // right half: the mirror
    EXPECT_GT(Alpha(atlas.get(), 64, top + 32), 200);
    EXPECT_EQ(Alpha(atlas.get(), 125, top + 32), 0);
    // single half: a round end, clear at all four sides
    EXPECT_GT(Alpha(atlas.get(), 160, top + 32), 200);
    for (auto [x, y] : {std::pair{130, 32}, {189, 32}, {160, 2}, {160, 61}}) {
      EXPECT_EQ(Alpha(atlas.get(), x, top + y), 0) << x << "," << y;
    }
    // every tile keeps a clear margin above and below (and corners), so a tile
    // turned upright stays inside its own cell
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(MostOpaque(atlas.get(), 64 * column, top, 64, 3), 0) << "column " << column;
      EXPECT_EQ(MostOpaque(atlas.get(), 64 * column, top + 61, 64, 3), 0) << "column " << column;
      EXPECT_GT(OpaqueShare(atlas.get(), 64 * column, top, 64, 64), 0.3) << "column " << column;
    }
  }
  // nothing outside the 3 x 3 tiles
  EXPECT_EQ(MostOpaque(atlas.get(), 192, 0, 64, 256), 0);
  EXPECT_EQ(MostOpaque(atlas.get(), 0, 192, 256, 64), 0);
}

// The four 64 x 64 pictures of a germ texture.
const int PictureCorner[4][2] = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};

// A germ picture is clear in its corners, and at least the given share of it
// has an alpha above the threshold.
void ExpectGermPicture(const SDL_Surface* texture, int picture, double least, int threshold) {
  int left = PictureCorner[picture][0];
  int top = PictureCorner[picture][1];
  SCOPED_TRACE("picture " + std::to_string(picture + 1));
  EXPECT_GE(OpaqueShare(texture, left, top, 64, 64, threshold), least);
  for (auto [x, y] : {std::pair{0, 0}, {61, 0}, {0, 61}, {61, 61}}) {
    EXPECT_EQ(MostOpaque(texture, left + x, top + y, 3, 3), 0) << "corner " << x << "," << y;
  }
}

TEST(Pictures, GermsAreSolidInTheMiddleClearInTheCornersAndMoveFromPictureToPicture) {
  for (const char* name : {"germb", "germr", "germy"}) {
    SCOPED_TRACE(name);
    Picture germ = LoadPicture(GameDir + "/textures/" + name + ".txe");
    ASSERT_TRUE(germ);
    for (int picture = 0; picture < 4; ++picture) {
      ExpectGermPicture(germ.get(), picture, 0.3, 200);
      EXPECT_GT(Alpha(germ.get(), PictureCorner[picture][0] + 32, PictureCorner[picture][1] + 34),
                200);
    }
    // the outlines of consecutive pictures differ: the germ wobbles
    for (int picture = 1; picture < 4; ++picture) {
      int changed = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          bool before = Alpha(germ.get(), PictureCorner[picture - 1][0] + x,
                              PictureCorner[picture - 1][1] + y) > 128;
          bool now =
              Alpha(germ.get(), PictureCorner[picture][0] + x, PictureCorner[picture][1] + y) > 128;
          changed += before != now ? 1 : 0;
        }
      }
      EXPECT_GT(changed, 40) << "picture " << picture << " to " << picture + 1;
    }
  }
}

// A player who cannot tell the hues apart still tells the germs by their shape:
// the solid outlines of any two colours differ in a good part of the picture.
TEST(Pictures, EachGermColourHasItsOwnOutline) {
  Picture germs[3] = {LoadPicture(GameDir + "/textures/germb.txe"),
                      LoadPicture(GameDir + "/textures/germr.txe"),
                      LoadPicture(GameDir + "/textures/germy.txe")};
  for (const Picture& germ : germs) ASSERT_TRUE(germ);
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      int differ = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          differ +=
              (Alpha(germs[a].get(), 64 + x, y) > 128) != (Alpha(germs[b].get(), 64 + x, y) > 128)
                  ? 1
                  : 0;
        }
      }
      EXPECT_GT(differ, 64 * 64 / 10) << "germs " << a << " and " << b;
    }
  }
}

// The last step is the fading remains of the germ: faint, yet still there.
TEST(Pictures, DyingGermsShowFourStepsOnAClearGround) {
  for (const char* name : {"germb2", "germr2", "germy2"}) {
    SCOPED_TRACE(name);
    Picture germ = LoadPicture(GameDir + "/textures/" + name + ".txe");
    ASSERT_TRUE(germ);
    for (int picture = 0; picture < 4; ++picture) ExpectGermPicture(germ.get(), picture, 0.03, 60);
  }
}

// The pictures drawn over others leave the background visible where they must:
// the highlight bar fades out at its ends, the row frame and the sound frame are
// open inside, the slider marker is round, the results pictures and the logo
// have clear corners.
TEST(Pictures, OverlaysAreTransparentWhereTheBackgroundShows) {
  Picture bar = LoadPicture(GameDir + "/textures/sel.txe");
  Picture rowFrame = LoadPicture(GameDir + "/textures/sel1.txe");
  Picture soundFrame = LoadPicture(GameDir + "/textures/sel2.txe");
  Picture cursor = LoadPicture(GameDir + "/textures/cursor.txe");
  ASSERT_TRUE(bar && rowFrame && soundFrame && cursor);
  EXPECT_LT(Alpha(bar.get(), 0, 32), 40);
  EXPECT_GT(Alpha(bar.get(), 32, 32), 150);
  EXPECT_LT(MostOpaque(rowFrame.get(), 30, 112, 204, 100), 100);
  EXPECT_GT(Alpha(rowFrame.get(), 24, 161), 200);
  EXPECT_LT(MostOpaque(soundFrame.get(), 34, 54, 50, 30), 100);
  EXPECT_GT(Alpha(soundFrame.get(), 17, 68), 200);
  EXPECT_EQ(Alpha(cursor.get(), 0, 0), 0);
  EXPECT_GT(Alpha(cursor.get(), 16, 16), 200);
  for (const char* name : {"levcomplete", "gameover", "logos", "loading"}) {
    Picture picture = LoadPicture(GameDir + "/textures/" + name + ".txe");
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(Alpha(picture.get(), 0, 0), 0) << name;
    EXPECT_EQ(Alpha(picture.get(), 255, 0), 0) << name;
    EXPECT_GT(OpaqueShare(picture.get(), 0, 0, 256, 256), 0.2) << name;
  }
  // the closing screen writes its words from 228 units below the logo's top
  Picture logo = LoadPicture(GameDir + "/textures/logos.txe");
  ASSERT_TRUE(logo);
  EXPECT_LT(MostOpaque(logo.get(), 0, 228, 256, 28), 60);
}

// The game screen: the jar's inside lies exactly behind the board (layout
// x 238..560.56, y 63.16..587.32), dark so the capsules stand out, and its wall
// is drawn just outside it.
TEST(Pictures, TheJarsInsideLiesBehindTheBoard) {
  Picture back = LoadPicture(GameDir + "/textures/back.txe");
  ASSERT_TRUE(back);
  auto texel = [&](double x, double y, int channel) {
    int tx = static_cast<int>(x / 0.78125);
    int ty = static_cast<int>(y / 0.5859375);
    const auto* row = static_cast<const std::uint8_t*>(back->pixels) + ty * back->pitch;
    return row[tx * 4 + channel];
  };
  auto brightness = [&](double x, double y) {
    return texel(x, y, 0) + texel(x, y, 1) + texel(x, y, 2);
  };
  EXPECT_EQ(MostOpaque(back.get(), 0, 0, 1024, 1024), 255);
  for (double y = 80; y < 580; y += 37) {
    EXPECT_LT(brightness(250, y), 150) << "inside, left, y " << y;
    EXPECT_LT(brightness(548, y), 150) << "inside, right, y " << y;
    EXPECT_GT(brightness(231, y), brightness(250, y) + 60) << "left wall, y " << y;
    EXPECT_GT(brightness(567, y), brightness(548, y) + 60) << "right wall, y " << y;
  }
  for (double x = 250; x < 560; x += 41) {
    EXPECT_LT(brightness(x, 70), 150) << "inside, top, x " << x;
    EXPECT_LT(brightness(x, 580), 150) << "inside, bottom, x " << x;
    EXPECT_GT(brightness(x, 50), brightness(x, 70) + 60) << "jar's mouth, x " << x;
    EXPECT_GT(brightness(x, 594), brightness(x, 580) + 60) << "jar's foot, x " << x;
  }
}

// ---- sounds ---------------------------------------------------------------------

struct Wave {
  int channels = 0;
  int rate = 0;  // samples per second
  int bits = 0;
  std::vector<std::int16_t> samples;
};

bool ReadWave(const std::string& path, Wave& wave) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  auto u16 = [&](std::size_t at) { return static_cast<int>(bytes[at] | bytes[at + 1] << 8); };
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    return false;
  }
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id(bytes.begin() + static_cast<long>(at),
                   bytes.begin() + static_cast<long>(at) + 4);
    std::size_t size = u32(at + 4);
    if (at + 8 + size > bytes.size())
      return false;
    if (id == "fmt " && size >= 16) {
      if (u16(at + 8) != 1)
        return false;  // PCM only
      wave.channels = u16(at + 10);
      wave.rate = static_cast<int>(u32(at + 12));
      wave.bits = u16(at + 22);
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        wave.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)));
      }
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

struct Effect {
  const char* name;
  double longest;  // seconds
};

// move and menu stay short so five overlapping voices are still crisp.
const Effect Effects[] = {{"menu", 0.12},    {"move", 0.12}, {"fail", 1.0},
                          {"die", 1.0},      {"save", 1.0},  {"victory", 2.5},
                          {"gameover", 2.5}, {"sovp", 1.0},  {"germdie", 1.0}};

TEST(Sounds, EveryEffectIsShortCleanWaveAtTheMixersRate) {
  for (const Effect& effect : Effects) {
    SCOPED_TRACE(effect.name);
    Wave wave;
    ASSERT_TRUE(ReadWave(GameDir + "/sounds/" + effect.name + ".wav", wave));
    EXPECT_EQ(wave.rate, 22050);
    EXPECT_EQ(wave.bits, 16);
    ASSERT_EQ(wave.channels, 1);
    ASSERT_GT(wave.samples.size(), 100u);
    double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
    EXPECT_LT(seconds, effect.longest);
    int loudest = 0;
    for (std::int16_t s : wave.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_LT(loudest, 32767 * 9 / 10) << "too close to full scale";
    EXPECT_GT(loudest, 32767 / 5) << "too quiet to hear";
    // starts and ends at silence: no click
    EXPECT_LT(std::abs(static_cast<int>(wave.samples.front())), 200);
    EXPECT_LT(std::abs(static_cast<int>(wave.samples.back())), 200);
  }
}

// ---- words and settings ----------------------------------------------------------

std::map<std::string, std::string> ReadMainSection(const std::string& path) {
  std::map<std::string, std::string> values;
  std::ifstream file(path);
  std::string line;
  bool inMain = false;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#')
      continue;
    if (line[0] == '[') {
      inMain = line == "[main]";
      continue;
    }
    auto equals = line.find('=');
    if (inMain && equals != std::string::npos)
      values.emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  return values;
}

class Words : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { fontOpen = OpenMeasuringFont(); }
  static void TearDownTestSuite() { CloseMeasuringFont(); }
  void SetUp() override {
    ASSERT_TRUE(fontOpen) << "bold Arial (Liberation Sans Bold) not found";
    words = ReadMainSection(GetParam());
    ASSERT_FALSE(words.empty()) << GetParam();
  }
  std::string Word(const std::string& key) { return words.count(key) ? words[key] : "####"; }
  static bool fontOpen;
  std::map<std::string, std::string> words;
};
bool Words::fontOpen = false;

// Fonts in layout units: height and average width.
struct Font {
  int height;
  int width;
};
constexpr Font Large{50, 20};
constexpr Font Medium{40, 12};
constexpr Font Small{35, 12};

TEST_P(Words, EveryKeyTheGameReadsIsThere) {
  for (int number : {1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                     15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}) {
    std::string key = "string" + std::to_string(number);
    ASSERT_TRUE(words.count(key)) << key;
    EXPECT_FALSE(words[key].empty()) << key;
    EXPECT_LE(words[key].size(), 254u) << key;
  }
}

// The game screen's labels end before their numbers start, with a little room.
TEST_P(Words, StatusLabelsEndBeforeTheirValues) {
  struct Label {
    const char* key;
    double left;
    double valueLeft;
  };
  const Label labels[] = {{"string22", 600, 670},
                          {"string23", 600, 725},
                          {"string24", 600, 727},
                          {"string25", 600, 695},
                          {"string26", 30, 155}};
  for (const Label& label : labels) {
    double right = label.left + SqueezedWidth(Word(label.key), Medium.height, Medium.width);
    EXPECT_LE(right, label.valueLeft - 4) << label.key << " \"" << Word(label.key) << "\"";
  }
}

// Each row starts at its own x; its words must look centred in the highlight
// bar (x 240..560) and stay inside it.
TEST_P(Words, MenuAndPauseRowsLookCentredInTheBar) {
  struct Row {
    const char* key;
    double left;
  };
  const Row rows[] = {{"string1", 280}, {"string2", 245},  {"string4", 255},  {"string5", 265},
                      {"string6", 330}, {"string19", 270}, {"string20", 285}, {"string21", 330}};
  for (const Row& row : rows) {
    double width = SqueezedWidth(Word(row.key), Large.height, Large.width);
    EXPECT_NEAR(row.left + width / 2, 400, 16) << row.key << " \"" << Word(row.key) << "\"";
    EXPECT_LE(row.left + width, 560) << row.key;
  }
  double title = SqueezedWidth(Word("string18"), Large.height, Large.width);
  EXPECT_LE(330 + title, 560) << "pause title";
}

// Texts that must stay on one line within their rectangles, and the new-game
// page's words inside the frames drawn round them: the row frame reaches to
// layout x 449 on its inside, the sound frame 267 (off) and 407 (on).
TEST_P(Words, PageTextsStayOnTheirLinesAndInsideTheirFrames) {
  struct Line {
    const char* key;
    Font font;
    double left;
    double right;
  };
  const Line lines[] = {
      {"string7", Medium, 180, 750},  {"string8", Small, 205, 449},   {"string9", Small, 205, 449},
      {"string10", Small, 205, 449},  {"string11", Small, 205, 265},  {"string12", Small, 345, 405},
      {"string13", Medium, 455, 750}, {"string14", Medium, 455, 750}, {"string15", Small, 250, 750},
      {"string27", Large, 150, 800},  {"string28", Large, 150, 800}};
  for (const Line& line : lines) {
    double width = SqueezedWidth(Word(line.key), line.font.height, line.font.width);
    EXPECT_LE(line.left + width, line.right) << line.key << " \"" << Word(line.key) << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, Words,
                         ::testing::Values(GameDir + "/local.ini",
                                           SourceDir + "/lang/de/local.ini"),
                         [](const auto& param) {
                           return param.index == 0 ? std::string("English") : std::string("German");
                         });

TEST(Settings, TheGameStartsWindowedWithSound) {
  std::ifstream file(GameDir + "/settings.cfg");
  int fullScreen = -1;
  int unused = -1;
  int soundOn = -1;
  ASSERT_TRUE(file >> fullScreen >> unused >> soundOn);
  EXPECT_EQ(fullScreen, 0);
  EXPECT_NE(soundOn, 0);
}

}  // namespace
