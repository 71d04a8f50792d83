// SPDX-License-Identifier: MIT
// Graphics: the drawing surface, the screen scale, the textures and the sprite
// and text primitives. Every screen lays itself out in the 800 x 600 layout and
// converts with game.scale; the primitives work in back-buffer pixels.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The textures, in the order the game loads them.
enum TextureId : int {
  TexLogos,    // textures/logos.txe, with the surface
  TexLoading,  // textures/loading.txe, with the surface; dropped after the title
  TexBack,     // first of the game textures
  TexPilules,
  TexMenuBack,
  TexNgBack,
  TexSel,
  TexSel1,
  TexSel2,
  TexCursor,
  TexLevComplete,
  TexGameOver,
  TexGermY,
  TexGermB,
  TexGermR,
  TexGermY2,
  TexGermB2,
  TexGermR2,
  TexMatchBack,  // last of the game textures
  TextureCount
};

// The file of each texture, relative to the game folder ("textures/back.txe").
const char* TexturePath(TextureId id);

// Fills game.scale from the full-screen switch and the desktop size.
void ComputeScreenScale(bool fullScreen);
// Fills game.scale for a back buffer of width x height pixels.
void ScreenScaleFor(int width, int height);

// Makes the drawing surface, the three fonts and the two start-up pictures.
// Asks for Shutdown when a start-up picture cannot be loaded. False on failure.
bool CreateDisplayDevice();
// Rebuilds a lost surface and everything made from it, when it can be rebuilt.
void RestoreDevice();
// Releases the surface and everything made from it.
void ReleaseDisplayDevice();
bool LoadStartupPictures();
void LoadGameTextures();
void DropLoadingPicture();

// The back buffer's shapes. Every screen draws in the 800 x 600 layout; on a
// screen held upright (platform::ScreenUpright) the game and the match draw
// their portrait layouts instead, each in a back buffer of its own shape. A
// portrait layout is measured in units of the 800 x 600 layout's height
// (game.scale.sy pixels each), so its cells and letters are the layout's.
enum class FrameShape {
  Layout,         // 800 x 600 units, the screen's own size
  GamePortrait,   // PortraitGameWidth x PortraitGameHeight units
  MatchPortrait,  // PortraitMatchWidth x PortraitMatchHeight units
};
constexpr float PortraitGameWidth = 600.0f;
constexpr float PortraitGameHeight = 1100.0f;
constexpr float PortraitMatchWidth = 800.0f;
constexpr float PortraitMatchHeight = 1100.0f;
// A length of a portrait layout in whole pixels (truncated).
int PortraitPixels(float units);
// Whether the game and the match draw their portrait layouts this frame.
bool PortraitWanted();

// The frame pattern of every screen: BeginFrame returns false when nothing may
// be drawn this frame (surface lost and not rebuilt, or no surface); otherwise it
// has given the back buffer the frame's shape and cleared it to opaque black,
// and EndFrame presents it.
// Whether this frame can be drawn: a lost surface is rebuilt first, once.
bool SurfaceReady();
bool BeginFrame(FrameShape shape = FrameShape::Layout);
void EndFrame();

// One sprite. scale, centre and translation may be null (1 x 1, origin, no move).
// The source rectangle is truncated toward zero; an absent texture draws nothing.
void SpriteDraw(TextureId texture, float left, float top, float right, float bottom,
                const platform::Vec2* scale, const platform::Vec2* centre, float rotation,
                const platform::Vec2* translation, uint32_t argb);

// Text in a pixel rectangle, word-wrapped, top-left aligned, one per font.
void DrawTextMedium(const char* text, int left, int top, int right, int bottom, uint32_t argb);
void DrawTextLarge(const char* text, int left, int top, int right, int bottom, uint32_t argb);
void DrawTextSmall(const char* text, int left, int top, int right, int bottom, uint32_t argb);

// ---- Panels, and what the texts drawn in a frame cover ----

// A panel: a named rectangle of the 800 x 600 layout that holds texts. The texts
// drawn from OpenPanel until ClosePanel (or the next OpenPanel) belong to it and
// are laid out to stay inside it. Panels draw nothing themselves.
void OpenPanel(const char* name, float left, float top, float right, float bottom);
// The same for a panel given in back-buffer pixels (a portrait layout's).
void OpenPixelPanel(const char* name, const platform::TextExtent& pixels);
void ClosePanel();
// The name of the open panel, "-" when none is.
const char* OpenPanelName();

// Told of every panel opened and every text drawn, in back-buffer pixels, when
// set (the text log of the shell): null by default.
struct TextWatcher {
  void (*panel)(const char* name, const platform::TextExtent& box);
  void (*text)(const char* text, const platform::TextExtent& drawn, const char* panel);
};
void WatchTexts(const TextWatcher* watcher);
// Hands a text that was drawn to the watcher.
void NoteText(const char* text, const platform::TextExtent& drawn);

// Layout helpers: a rectangle of the 800 x 600 layout in whole pixels (truncated).
int ScaleX(float x);
int ScaleY(float y);

// ---- Placing things in the 800 x 600 layout ----

// A whole-screen background: its 1024 x 1024 texels stretched over 800 x 600 units.
void DrawLayoutBackground(TextureId texture);
// A part of a whole-screen background, given in layout units of the 800 x 600
// layout it was drawn for, stretched over a rectangle of the back buffer's pixels.
void DrawBackgroundPart(TextureId texture, float left, float top, float right, float bottom,
                        float toLeft, float toTop, float toRight, float toBottom);
// The highlight bar of the main page and the pause menu (sel.txe, 64 texels drawn
// 320 x 51.2 units) behind row `row` of the rows that start at y 340, 50 units apart.
void DrawHighlightBar(int32_t row);
// Text in a rectangle of the layout, converted to whole pixels by truncation.
using TextPrimitive = void (*)(const char*, int, int, int, int, uint32_t);
void DrawLayoutText(TextPrimitive draw, const char* text, float left, float top, float right,
                    float bottom, uint32_t argb);

// A number as the screens write it: decimal, with its minus sign when negative.
struct DecimalText {
  explicit DecimalText(int32_t value);
  char text[16];
};
