// SPDX-License-Identifier: MIT
#include "tests/assets/text_measure.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>

namespace {

std::string facePath;
std::map<int, TTF_Font*> fonts;  // by line height in pixels

// The face's path for bold "Arial", as the game resolves it.
std::string FindBoldArial() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Arial:bold"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match != nullptr)
    FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// The face opened at the largest point size whose line height is the wanted height.
TTF_Font* FontOfHeight(int height) {
  auto found = fonts.find(height);
  if (found != fonts.end())
    return found->second;
  TTF_Font* best = nullptr;
  for (int points = 4; points < 4 * height; ++points) {
    TTF_Font* font = TTF_OpenFont(facePath.c_str(), points);
    if (font == nullptr)
      break;
    if (TTF_FontHeight(font) > height) {
      TTF_CloseFont(font);
      break;
    }
    if (best != nullptr)
      TTF_CloseFont(best);
    best = font;
  }
  fonts[height] = best;
  return best;
}

// The classic average character width: lowercase letters and the space,
// weighted by how often they occur in English text (the weights sum to 1000).
double AverageWidth(TTF_Font* font) {
  const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                           56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  double sum = 0.0;
  for (int i = 0; i < 27; ++i) {
    Uint16 glyph = i < 26 ? static_cast<Uint16>('a' + i) : static_cast<Uint16>(' ');
    int advance = 0;
    TTF_GlyphMetrics(font, glyph, nullptr, nullptr, nullptr, nullptr, &advance);
    sum += advance * weights[i];
  }
  return sum / 1000.0;
}

}  // namespace

bool OpenMeasuringFont() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0)
    return false;
  facePath = FindBoldArial();
  return !facePath.empty() && FontOfHeight(40) != nullptr;
}

void CloseMeasuringFont() {
  for (auto& [height, font] : fonts) {
    if (font != nullptr)
      TTF_CloseFont(font);
  }
  fonts.clear();
  TTF_Quit();
}

double SqueezedWidth(const std::string& text, int height, int width) {
  TTF_Font* font = FontOfHeight(height);
  if (font == nullptr)
    return 1e9;
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return w * (width / AverageWidth(font));
}
