// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/graphics.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

constexpr const char* TextureFiles[TextureCount] = {
    "textures/logos.txe",     "textures/loading.txe",     "textures/back.txe",
    "textures/pilules.txe",   "textures/menuback.txe",    "textures/ngback.txe",
    "textures/sel.txe",       "textures/sel1.txe",        "textures/sel2.txe",
    "textures/cursor.txe",    "textures/levcomplete.txe", "textures/gameover.txe",
    "textures/germy.txe",     "textures/germb.txe",       "textures/germr.txe",
    "textures/germy2.txe",    "textures/germb2.txe",      "textures/germr2.txe",
    "textures/matchback.txe",
};

// Loads one texture into its slot, putting away whatever the slot held.
bool LoadInto(TextureId id) {
  platform::Texture& slot = surface.textures[id];
  if (slot != 0)
    platform::ReleaseTexture(slot);
  slot = platform::LoadTexture(TextureFiles[id]);
  return slot != 0;
}

// A texel coordinate to a whole texel, toward zero. Values beyond any texture's
// size are held at a bound far outside it so that the conversion stays defined.
int Texel(float value) {
  if (std::isnan(value))
    return 0;
  constexpr float Bound = 1.0e9f;
  if (value > Bound)
    value = Bound;
  if (value < -Bound)
    value = -Bound;
  return static_cast<int>(value);
}

void DrawWithFont(platform::Font font, const char* text, int left, int top, int right, int bottom,
                  uint32_t argb) {
  if (font == 0 || text == nullptr)
    return;
  NoteText(text, platform::DrawText(font, text, left, top, right, bottom, argb));
}

}  // namespace

const char* TexturePath(TextureId id) {
  return id >= 0 && id < TextureCount ? TextureFiles[id] : "";
}

bool LoadStartupPictures() {
  // Both pictures are tried, so the player learns of every missing one at once.
  bool loading = LoadInto(TexLoading);
  bool logos = LoadInto(TexLogos);
  if (loading && logos)
    return true;
  std::string missing;
  if (!loading)
    missing = TextureFiles[TexLoading];
  if (!logos)
    missing += std::string(missing.empty() ? "" : " and ") + TextureFiles[TexLogos];
  std::fprintf(stderr, "tarvanel: cannot start: %s missing or unreadable\n", missing.c_str());
  return false;
}

void LoadGameTextures() {
  // A picture that cannot be loaded only stays absent; the others still load.
  for (int id = TexBack; id <= TexMatchBack; ++id) LoadInto(static_cast<TextureId>(id));
  game.gameTexturesLoaded = true;
}

void DropLoadingPicture() {
  platform::Texture& slot = surface.textures[TexLoading];
  if (slot != 0)
    platform::ReleaseTexture(slot);
  slot = 0;
}

void SpriteDraw(TextureId texture, float left, float top, float right, float bottom,
                const platform::Vec2* scale, const platform::Vec2* centre, float rotation,
                const platform::Vec2* translation, uint32_t argb) {
  if (texture < 0 || texture >= TextureCount || surface.textures[texture] == 0)
    return;
  platform::DrawSprite(surface.textures[texture], Texel(left), Texel(top), Texel(right),
                       Texel(bottom), scale ? *scale : platform::Vec2{1.0f, 1.0f},
                       centre ? *centre : platform::Vec2{0.0f, 0.0f}, rotation,
                       translation ? *translation : platform::Vec2{0.0f, 0.0f}, argb);
}

void DrawTextMedium(const char* text, int left, int top, int right, int bottom, uint32_t argb) {
  DrawWithFont(surface.fontMedium, text, left, top, right, bottom, argb);
}

void DrawTextLarge(const char* text, int left, int top, int right, int bottom, uint32_t argb) {
  DrawWithFont(surface.fontLarge, text, left, top, right, bottom, argb);
}

void DrawTextSmall(const char* text, int left, int top, int right, int bottom, uint32_t argb) {
  DrawWithFont(surface.fontSmall, text, left, top, right, bottom, argb);
}
