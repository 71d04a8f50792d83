// SPDX-License-Identifier: MIT
// Fonts and the text primitive over SDL_ttf.
//
// The game's fonts are bold "Arial" given as a cell height and an average
// character width in pixels. The face is Liberation Sans Bold, whose advances
// match Arial Bold's (BoldArialFile finds it: fontconfig on the desktop, the
// packed data in the browser). It is opened at the size whose line height is the
// wanted height, and the text is squeezed sideways by the wanted width over the
// face's own average width. The game's text is
// deliberately narrow and its layout depends on it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/home.h"
#include "platform/sdl/window.h"

namespace platform {

using sdl::Get;

namespace {

struct FontFace {
  int wantedHeight = 0;  // pixels, as the font was asked for
  int wantedWidth = 0;   // pixels, average character width; 0 keeps the face's own
  bool opened = false;   // the face has been looked up and opened (or failed to)
  TTF_Font* face = nullptr;
  int height = 0;        // cell height, pixels
  float squeeze = 1.0f;  // horizontal scale: wanted width / the face's average width
};
std::map<Font, FontFace> fonts;
Font nextFont = 1;  // handles are never reused, so a stale one draws nothing

// One laid-out text, rendered white and squeezed; colour comes by modulation.
struct TextKey {
  Font font;
  std::string text;  // the bytes as the game gave them
  int wrapWidth;     // pixels
  // Spelled out rather than a defaulted <=>: the browser build's C++ library
  // cannot compare strings that way.
  bool operator<(const TextKey& other) const {
    return std::tie(font, text, wrapWidth) < std::tie(other.font, other.text, other.wrapWidth);
  }
};
struct RenderedText {
  SDL_Texture* texture = nullptr;
  int width = 0;  // pixels, after the squeeze
  int height = 0;
  uint64_t lastUsed = 0;  // frame number
};
std::map<TextKey, RenderedText> renderedTexts;
uint64_t textFrame = 1;  // counts presents

// The screens redraw the same few dozen strings every frame.
constexpr size_t TextCacheEntries = 192;
constexpr uint64_t TextLifetimeFrames = 600;

// The classic average character width of a TrueType face: the advances of the
// lowercase letters and the space, weighted by their English frequencies.
struct LetterWeight {
  char letter;
  int weight;  // per thousand
};
constexpr LetterWeight LetterWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20},  {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20},  {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71},  {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166},
};

// Sets the face to the size whose line height is `height`. Whole point sizes at
// 72 dots per inch come first; heights that no whole point size gives are
// reached by the resolution. The nearest height wins when none is exact.
void SizeFaceToHeight(TTF_Font* face, int height) {
  int bestPoints = std::max(1, height * 7 / 8);
  int bestDpi = 72;
  int bestMiss = 1 << 30;
  auto attempt = [&](int points, int dpi) {
    if (TTF_SetFontSizeDPI(face, points, static_cast<unsigned>(dpi), static_cast<unsigned>(dpi)) !=
        0) {
      return false;
    }
    const int miss = std::abs(TTF_FontHeight(face) - height);
    if (miss < bestMiss) {
      bestMiss = miss;
      bestPoints = points;
      bestDpi = dpi;
    }
    return miss == 0;
  };
  // A line is a little taller than the point size: start there and work outwards.
  bool exact = false;
  const int guess = std::max(1, height * 7 / 8);
  for (int step = 0; step <= 2 * height + 2 && !exact; ++step) {
    if (guess + step <= 2 * height + 2)
      exact = attempt(guess + step, 72);
    if (!exact && step > 0 && guess - step >= 1)
      exact = attempt(guess - step, 72);
  }
  for (int dpi = 36; dpi <= 144 && !exact; ++dpi) exact = attempt(height, dpi);
  TTF_SetFontSizeDPI(face, bestPoints, static_cast<unsigned>(bestDpi),
                     static_cast<unsigned>(bestDpi));
}

float AverageCharacterWidth(TTF_Font* face) {
  int sum = 0;
  for (const LetterWeight& letter : LetterWeights) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, static_cast<Uint32>(letter.letter), &minX, &maxX, &minY, &maxY,
                           &advance) == 0) {
      sum += advance * letter.weight;
    }
  }
  return static_cast<float>(sum) / 1000.0f;
}

// Finds, opens and sizes the face of a font the first time it is needed.
// False when there is no face (the font then draws nothing).
bool OpenFace(FontFace& font) {
  if (font.opened)
    return font.face != nullptr;
  font.opened = true;
  if (TTF_WasInit() == 0 && TTF_Init() != 0)
    return false;
  const std::string& file = sdl::BoldArialFile();
  if (file.empty())
    return false;
  TTF_Font* face = TTF_OpenFont(file.c_str(), font.wantedHeight);
  if (face == nullptr)
    return false;
  // Widths are measured and drawn without kerning, as the game's layout was.
  TTF_SetFontKerning(face, 0);
  SizeFaceToHeight(face, font.wantedHeight);
  font.face = face;
  font.height = TTF_FontHeight(face);
  const float average = AverageCharacterWidth(face);
  // A width of 0 keeps the face's own proportions.
  if (font.wantedWidth > 0 && average > 0.0f)
    font.squeeze = static_cast<float>(font.wantedWidth) / average;
  return true;
}

int LineWidth(TTF_Font* face, const std::string& line) {
  int width = 0;
  int height = 0;
  if (line.empty() || TTF_SizeUTF8(face, line.c_str(), &width, &height) != 0)
    return 0;
  return width;
}

// Breaks the text at line feeds and, at spaces, where a line would pass
// `limit` (in the face's own pixels). A word wider than the whole line stays
// on a line of its own (RenderBlock squeezes it to fit).
std::vector<std::string> LayOut(TTF_Font* face, const std::string& text, float limit) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
      const size_t wordStart = paragraph.find_first_not_of(' ', at);
      if (wordStart == std::string::npos)
        break;  // spaces at the end of a line are not drawn
      size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string::npos)
        wordEnd = paragraph.size();
      std::string longer = line + paragraph.substr(at, wordEnd - at);
      if (!line.empty() && static_cast<float>(LineWidth(face, longer)) > limit) {
        lines.push_back(line);
        line = paragraph.substr(wordStart, wordEnd - wordStart);
      } else {
        line = std::move(longer);
      }
      at = wordEnd;
    }
    lines.push_back(line);
    if (end >= text.size())
      break;
    // A carriage return followed by a line feed is one break.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// Renders the laid-out lines white on see-through, one cell height apart, each
// squeezed sideways by the font's squeeze. A line still wider than `fitWidth`
// (one word that no break can shorten, such as a long number) is squeezed
// further to that width rather than cut at the rectangle's edge. Null when
// nothing would show.
SDL_Surface* RenderBlock(const FontFace& font, const std::vector<std::string>& lines,
                         int fitWidth) {
  std::vector<SDL_Surface*> rendered;
  std::vector<int> widths;  // each line's width in the block, pixels
  int width = 0;
  const SDL_Color white{0xFF, 0xFF, 0xFF, 0xFF};
  for (const std::string& line : lines) {
    SDL_Surface* surface =
        line.empty() ? nullptr : TTF_RenderUTF8_Blended(font.face, line.c_str(), white);
    int squeezed = 0;
    if (surface != nullptr) {
      squeezed = static_cast<int>(std::lround(static_cast<float>(surface->w) * font.squeeze));
      squeezed = std::clamp(squeezed, 1, std::max(1, fitWidth));
    }
    width = std::max(width, squeezed);
    rendered.push_back(surface);
    widths.push_back(squeezed);
  }
  SDL_Surface* block = nullptr;
  const int height = font.height * static_cast<int>(lines.size());
  if (width > 0 && height > 0) {
    block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  if (block != nullptr) {
    // White see-through around the glyphs, so blending keeps their edges white.
    SDL_FillRect(block, nullptr, 0x00FFFFFF);
    for (size_t index = 0; index < rendered.size(); ++index) {
      SDL_Surface* line = rendered[index];
      const int top = font.height * static_cast<int>(index);
      const int lineHeight = line != nullptr ? std::min(line->h, block->h - top) : 0;
      if (lineHeight <= 0)
        continue;
      SDL_Rect from{0, 0, line->w, lineHeight};
      SDL_Rect to{0, top, widths[index], lineHeight};
      SDL_Surface* source = line;
      if (line->format->format != SDL_PIXELFORMAT_ARGB8888)
        source = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
      if (source != nullptr)
        SDL_SoftStretchLinear(source, &from, block, &to);
      if (source != line)
        SDL_FreeSurface(source);
    }
  }
  for (SDL_Surface* surface : rendered) SDL_FreeSurface(surface);
  return block;
}

void DropText(std::map<TextKey, RenderedText>::iterator text) {
  SDL_DestroyTexture(text->second.texture);
  renderedTexts.erase(text);
}

const RenderedText* FindOrRender(Font handle, const FontFace& font, const char* text,
                                 int wrapWidth) {
  TextKey key{handle, text, wrapWidth};
  auto found = renderedTexts.find(key);
  if (found != renderedTexts.end()) {
    found->second.lastUsed = textFrame;
    return &found->second;
  }
  if (renderedTexts.size() >= TextCacheEntries) {
    auto oldest = renderedTexts.begin();
    for (auto entry = renderedTexts.begin(); entry != renderedTexts.end(); ++entry) {
      if (entry->second.lastUsed < oldest->second.lastUsed)
        oldest = entry;
    }
    DropText(oldest);
  }

  RenderedText rendered;
  rendered.lastUsed = textFrame;
  const float limit = static_cast<float>(wrapWidth) / font.squeeze;
  if (SDL_Surface* block =
          RenderBlock(font, LayOut(font.face, sdl::TextToUtf8(text), limit), wrapWidth)) {
    rendered.texture = SDL_CreateTextureFromSurface(Get().renderer, block);
    rendered.width = block->w;
    rendered.height = block->h;
    SDL_FreeSurface(block);
    if (rendered.texture != nullptr) {
      SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
    }
  }
  // A text that shows nothing is remembered too, so it is not rendered again.
  return &renderedTexts.emplace(std::move(key), rendered).first->second;
}

}  // namespace

namespace sdl {

bool IsValidUtf8(const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    uint32_t code = 0;
    uint32_t smallest = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1Fu;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07u;
      smallest = 0x10000;
    } else {
      return false;
    }
    if (at + static_cast<size_t>(length) > bytes.size())
      return false;
    for (int index = 1; index < length; ++index) {
      const auto next = static_cast<unsigned char>(bytes[at + static_cast<size_t>(index)]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogate halves and values past Unicode are not UTF-8.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    at += static_cast<size_t>(length);
  }
  return true;
}

std::string TextToUtf8(const char* text) {
  std::string bytes = text != nullptr ? text : "";
  if (IsValidUtf8(bytes))
    return bytes;
  // Windows-1252: Latin-1 with typographic signs in 0x80-0x9F. The five unused
  // codes stand for the control characters of the same number, as Windows reads them.
  static constexpr uint16_t High[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string utf8;
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    const uint32_t code = value >= 0x80 && value < 0xA0 ? High[value - 0x80] : value;
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

void ReleaseAllFonts() {
  for (auto& [key, text] : renderedTexts) SDL_DestroyTexture(text.texture);
  renderedTexts.clear();
  for (auto& [handle, font] : fonts) {
    if (font.face != nullptr)
      TTF_CloseFont(font.face);
  }
  fonts.clear();
}

void OpenWaitingFont() {
  for (auto& [handle, font] : fonts) {
    if (!font.opened) {
      OpenFace(font);
      return;
    }
  }
}

void AgeTextCache() {
  ++textFrame;
  for (auto text = renderedTexts.begin(); text != renderedTexts.end();) {
    auto current = text++;
    if (current->second.lastUsed + TextLifetimeFrames < textFrame)
      DropText(current);
  }
}

}  // namespace sdl

Font CreateFont(int height, int width) {
  if (Get().renderer == nullptr || height <= 0)
    return 0;
  // The face is opened later, in the spare time after a present or at the first
  // text drawn with it: finding and sizing it takes longer than anything else at
  // start-up, and the title sequence draws no text.
  FontFace font;
  font.wantedHeight = height;
  font.wantedWidth = width;
  const Font handle = nextFont++;
  fonts[handle] = font;
  return handle;
}

void ReleaseFont(Font font) {
  auto found = fonts.find(font);
  if (found == fonts.end())
    return;
  for (auto text = renderedTexts.begin(); text != renderedTexts.end();) {
    auto current = text++;
    if (current->first.font == font)
      DropText(current);
  }
  if (found->second.face != nullptr)
    TTF_CloseFont(found->second.face);
  fonts.erase(found);
}

TextExtent DrawText(Font font, const char* text, int left, int top, int right, int bottom,
                    uint32_t argb) {
  SDL_Renderer* renderer = Get().renderer;
  auto found = fonts.find(font);
  if (renderer == nullptr || found == fonts.end() || text == nullptr || text[0] == '\0')
    return {};
  if (!OpenFace(found->second))
    return {};  // no face to be had: text drawn with this font does not appear
  const int width = right - left;
  const int height = bottom - top;
  if (width <= 0 || height <= 0)
    return {};
  const RenderedText* rendered = FindOrRender(font, found->second, text, width);
  if (rendered->texture == nullptr)
    return {};

  // Nothing is drawn outside the rectangle: below its bottom or past its right.
  const SDL_Rect source{0, 0, std::min(rendered->width, width), std::min(rendered->height, height)};
  const SDL_Rect destination{left, top, source.w, source.h};
  SDL_SetTextureColorMod(rendered->texture, static_cast<Uint8>(argb >> 16),
                         static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb));
  SDL_SetTextureAlphaMod(rendered->texture, static_cast<Uint8>(argb >> 24));
  SDL_RenderCopy(renderer, rendered->texture, &source, &destination);
  return {left, top, left + rendered->width, top + rendered->height};
}

}  // namespace platform
