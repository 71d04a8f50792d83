// SPDX-License-Identifier: MIT
// The pieces of one colour must be told from those of another without seeing
// hue: by their lightness alone, and under each kind of dichromacy. The checks
// measure the built pictures: the mean lightness (CIE L*) of each colour's
// capsule halves, single halves and germs, and the colour difference
// (CIEDE2000) of their mean colours as a protanope, a deuteranope and a
// tritanope see them and in plain grey.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/assets/picture.h"

namespace {

const std::string GameDir = TARVANEL_GAME_DIR;

// ---- colour science ---------------------------------------------------------------

constexpr double Pi = 3.14159265358979323846;

struct Rgb {  // linear light, 0..1
  double r = 0, g = 0, b = 0;
};
struct Lab {  // CIE 1976 L*a*b*, D65 white
  double lightness = 0, a = 0, b = 0;
};
using Matrix = std::array<std::array<double, 3>, 3>;

Rgb Apply(const Matrix& m, const Rgb& c) {
  auto row = [&](int i) { return m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b; };
  return {row(0), row(1), row(2)};
}

// The sRGB transfer function (IEC 61966-2-1), from an 8-bit value to linear light.
double LinearFromSrgb(std::uint8_t value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Linear sRGB to CIE XYZ (D65), then CIE 1976 L*a*b*.
Lab LabFromRgb(const Rgb& c) {
  const Matrix toXyz{{{0.4124564, 0.3575761, 0.1804375},
                      {0.2126729, 0.7151522, 0.0721750},
                      {0.0193339, 0.1191920, 0.9503041}}};
  const Rgb xyz = Apply(toXyz, c);
  auto f = [](double t) {
    constexpr double Delta = 6.0 / 29.0;
    return t > Delta * Delta * Delta ? std::cbrt(t) : t / (3 * Delta * Delta) + 4.0 / 29.0;
  };
  const double fx = f(xyz.r / 0.95047);
  const double fy = f(xyz.g / 1.0);
  const double fz = f(xyz.b / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 colour difference with kL = kC = kH = 1, as written out by Sharma,
// Wu and Dalal, "The CIEDE2000 color-difference formula: implementation notes,
// supplementary test data, and mathematical observations" (2005).
double Ciede2000(const Lab& one, const Lab& two) {
  auto degrees = [](double angle) { return angle * 180.0 / Pi; };
  auto radians = [](double angle) { return angle * Pi / 180.0; };
  auto pow7 = [](double x) { return std::pow(x, 7.0); };
  const double meanChroma = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
  const double g = 0.5 * (1 - std::sqrt(pow7(meanChroma) / (pow7(meanChroma) + pow7(25.0))));
  const double a1 = (1 + g) * one.a;
  const double a2 = (1 + g) * two.a;
  const double c1 = std::hypot(a1, one.b);
  const double c2 = std::hypot(a2, two.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0)
      return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(one.b, a1);
  const double h2 = hue(two.b, a2);

  const double deltaL = two.lightness - one.lightness;
  const double deltaC = c2 - c1;
  double deltaHue = 0;
  if (c1 * c2 != 0) {
    deltaHue = h2 - h1;
    if (deltaHue > 180)
      deltaHue -= 360;
    else if (deltaHue < -180)
      deltaHue += 360;
  }
  const double deltaH = 2 * std::sqrt(c1 * c2) * std::sin(radians(deltaHue / 2));

  const double meanL = (one.lightness + two.lightness) / 2;
  const double meanC = (c1 + c2) / 2;
  double meanHue = h1 + h2;
  if (c1 * c2 != 0) {
    if (std::fabs(h1 - h2) <= 180)
      meanHue = (h1 + h2) / 2;
    else if (h1 + h2 < 360)
      meanHue = (h1 + h2 + 360) / 2;
    else
      meanHue = (h1 + h2 - 360) / 2;
  }
  const double t =
      1 - 0.17 * std::cos(radians(meanHue - 30)) + 0.24 * std::cos(radians(2 * meanHue)) +
      0.32 * std::cos(radians(3 * meanHue + 6)) - 0.20 * std::cos(radians(4 * meanHue - 63));
  const double deltaTheta = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
  const double rc = 2 * std::sqrt(pow7(meanC) / (pow7(meanC) + pow7(25.0)));
  const double sl =
      1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
  const double sc = 1 + 0.045 * meanC;
  const double sh = 1 + 0.015 * meanC * t;
  const double rt = -std::sin(radians(2 * deltaTheta)) * rc;
  const double l = deltaL / sl;
  const double c = deltaC / sc;
  const double h = deltaH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// How a colour looks to a viewer: the matrices of Machado, Oliveira and
// Fernandes, "A physiologically-based model for simulation of color vision
// deficiency" (2009), at severity 1.0, on linear RGB; and plain grey of the
// same luminance (Rec. 709 weights).
struct View {
  const char* name;
  Matrix matrix;
};
const View Views[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
    {"greyscale", {{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}}},
};

double Clamp01(double x) {
  return x < 0 ? 0 : (x > 1 ? 1 : x);
}

// ---- the pieces ---------------------------------------------------------------------

// A rectangle of texels in a texture.
struct Area {
  std::string texture;  // under textures/
  int left, top, width, height;
};

// What the eye takes from an area: the mean of each texel's L*, and the
// mean colour under each view, every texel weighted by its alpha. The mean is
// taken in CIELAB, so a bright speck counts for no more than its area and the
// mean colour's L* is the mean lightness.
struct Measure {
  double meanLightness = 0;
  std::vector<Lab> viewed;  // by Views
};

Measure MeasureArea(const Area& area) {
  Measure measure;
  Picture picture = LoadPicture(GameDir + "/textures/" + area.texture);
  EXPECT_TRUE(picture) << area.texture;
  if (!picture)
    return measure;
  double weight = 0;
  double lightness = 0;
  std::vector<Lab> sums(std::size(Views));
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      const std::uint8_t* texel = Texel(picture.get(), x, y);
      const double alpha = texel[3] / 255.0;
      if (alpha == 0)
        continue;
      const Rgb colour{LinearFromSrgb(texel[0]), LinearFromSrgb(texel[1]),
                       LinearFromSrgb(texel[2])};
      weight += alpha;
      lightness += alpha * LabFromRgb(colour).lightness;
      for (size_t view = 0; view < std::size(Views); ++view) {
        const Rgb seen = Apply(Views[view].matrix, colour);
        const Lab lab = LabFromRgb({Clamp01(seen.r), Clamp01(seen.g), Clamp01(seen.b)});
        sums[view].lightness += alpha * lab.lightness;
        sums[view].a += alpha * lab.a;
        sums[view].b += alpha * lab.b;
      }
    }
  }
  if (weight == 0)
    return measure;
  measure.meanLightness = lightness / weight;
  for (const Lab& sum : sums) {
    measure.viewed.push_back({sum.lightness / weight, sum.a / weight, sum.b / weight});
  }
  return measure;
}

const char* const ColourNames[3] = {"blue", "red", "yellow"};

// The pieces of one kind, by colour (blue, red, yellow). The capsule atlas has
// rows blue, red, yellow and columns left half, right half, single half; a germ
// texture holds its four pictures.
struct Piece {
  const char* name;
  Area colour[3];
};
const Piece Pieces[] = {
    {"capsule halves",
     {{"pilules.txe", 0, 0, 128, 64},
      {"pilules.txe", 0, 64, 128, 64},
      {"pilules.txe", 0, 128, 128, 64}}},
    {"single halves",
     {{"pilules.txe", 128, 0, 64, 64},
      {"pilules.txe", 128, 64, 64, 64},
      {"pilules.txe", 128, 128, 64, 64}}},
    {"germs",
     {{"germb.txe", 0, 0, 128, 128}, {"germr.txe", 0, 0, 128, 128}, {"germy.txe", 0, 0, 128, 128}}},
};

// Lightness apart, in L*, that greyscale alone tells two colours apart by.
constexpr double LeastLightnessStep = 15;
// CIEDE2000 apart under every view: a difference seen at a glance.
constexpr double LeastViewedDifference = 20;

// Published pairs of Sharma, Wu and Dalal (2005), table 1, so the formula
// above is the formula and not a near miss.
TEST(ColourVision, Ciede2000MatchesThePublishedPairs) {
  struct Pair {
    Lab one, two;
    double difference;
  };
  const Pair pairs[] = {
      {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
      {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
      {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NEAR(Ciede2000(pair.one, pair.two), pair.difference, 5e-5);
    EXPECT_NEAR(Ciede2000(pair.two, pair.one), pair.difference, 5e-5);
  }
  // sRGB white and black are L* 100 and 0 with no colour.
  const Lab white = LabFromRgb({1, 1, 1});
  EXPECT_NEAR(white.lightness, 100, 1e-3);
  EXPECT_NEAR(white.a, 0, 1e-2);
  EXPECT_NEAR(white.b, 0, 1e-2);
  EXPECT_NEAR(LabFromRgb({0, 0, 0}).lightness, 0, 1e-9);
}

// Every pair of colours differs by at least 15 in mean L*, and by a CIEDE2000
// of at least 20 under each simulated dichromacy and in grey: the capsule
// halves, the single halves and the germs alike.
TEST(ColourVision, EveryTwoColoursStayApartInLightnessAndForEveryEye) {
  for (const Piece& piece : Pieces) {
    SCOPED_TRACE(piece.name);
    Measure measures[3];
    for (int colour = 0; colour < 3; ++colour) {
      measures[colour] = MeasureArea(piece.colour[colour]);
      ASSERT_EQ(measures[colour].viewed.size(), std::size(Views)) << ColourNames[colour];
    }
    // Lightest last: yellow over red over blue, so the order is the same everywhere.
    EXPECT_LT(measures[0].meanLightness, measures[1].meanLightness);
    EXPECT_LT(measures[1].meanLightness, measures[2].meanLightness);
    for (int one = 0; one < 3; ++one) {
      for (int two = one + 1; two < 3; ++two) {
        const std::string pair = std::string(ColourNames[one]) + " and " + ColourNames[two];
        EXPECT_GE(std::fabs(measures[one].meanLightness - measures[two].meanLightness),
                  LeastLightnessStep)
            << pair << ": mean L* " << measures[one].meanLightness << " and "
            << measures[two].meanLightness;
        for (size_t view = 0; view < std::size(Views); ++view) {
          EXPECT_GE(Ciede2000(measures[one].viewed[view], measures[two].viewed[view]),
                    LeastViewedDifference)
              << pair << " under " << Views[view].name;
        }
      }
    }
  }
}

}  // namespace
