// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "shell/shell.h"
#include "state/game_state.h"

namespace {

using Sizes = std::vector<std::pair<int, int>>;

// Drives the display surface through the fake platform and checks what the fake recorded. The
// tests share two globals: game, which holds the scale, the active flag and the lost-surface flag,
// and the fake's records of renderers, fonts, textures, sprites and texts. Most tests compute the
// scale first and create the device second, because the renderer and font sizes come from the
// scale. Frames then run as BeginFrame, drawing, EndFrame, and drawing belongs only after a
// BeginFrame that returned true.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device is released before the fake is reset, so whatever an earlier round still holds is
    // given back to the fake that recorded it. The scale test relies on this when it calls SetUp
    // again in each round.
    ReleaseDisplayDevice();
    fake::Reset();
    game = GameState{};
  }
  void TearDown() override { ReleaseDisplayDevice(); }

  // A multiset keeps duplicates: if a rebuild loaded a picture again without releasing the old
  // handle, its path would appear twice and the comparison would fail.
  static std::multiset<std::string> LiveTextures() {
    std::multiset<std::string> paths;
    for (const auto& [handle, path] : fake::Get().liveTextures) paths.insert(path);
    return paths;
  }
  // Holds the path of each texture id except those in left, once each, to be compared with
  // LiveTextures.
  static std::multiset<std::string> AllTexturesBut(std::set<TextureId> left) {
    std::multiset<std::string> paths;
    for (int id = 0; id < TextureCount; ++id) {
      if (!left.count(static_cast<TextureId>(id))) {
        paths.insert(TexturePath(static_cast<TextureId>(id)));
      }
    }
    return paths;
  }
};

// Font heights follow sy and widths follow sx, both truncated. At 1024 x 768 the medium font is 40
// * 1.28 = 51.2, so 51, by 12 * 1.28 = 15.36, so 15. At 1280 x 1024 the two scales differ: the
// small font is 35 * 1.7067 = 59.7, so 59, by 12 * 1.6 = 19.2, so 19.
TEST_F(SurfaceTest, ScreenScaleAndFontSizes) {
  const struct {
    bool fullScreen;
    int desktopWidth, desktopHeight;
    float sx, sy;
    Sizes fonts;  // medium, large, small: height x width
  } cases[] = {
      {false, 1920, 1080, 1.0f, 1.0f, {{40, 12}, {50, 20}, {35, 12}}},
      {true, 800, 600, 1.0f, 1.0f, {{40, 12}, {50, 20}, {35, 12}}},
      {true, 1024, 768, 1.28f, 1.28f, {{51, 15}, {64, 25}, {44, 15}}},
      {true, 1280, 1024, 1.6f, 1024.0f / 600.0f, {{68, 19}, {85, 32}, {59, 19}}},
  };
  for (const auto& c : cases) {
    // Each round needs empty records, since fontsCreated accumulates and is compared with exactly
    // three fonts.
    SetUp();
    fake::Get().desktopWidth = c.desktopWidth;
    fake::Get().desktopHeight = c.desktopHeight;
    ComputeScreenScale(c.fullScreen);
    const ScreenScale& scale = game.scale;
    const std::string what = std::to_string(c.desktopWidth) + "x" +
                             std::to_string(c.desktopHeight) + (c.fullScreen ? " full" : "");
    // A window ignores the desktop size: the 1920 x 1080 case still gives 800 x 600 and a scale of
    // 1.
    EXPECT_EQ(scale.screenWidth, c.fullScreen ? c.desktopWidth : 800) << what;
    EXPECT_EQ(scale.screenHeight, c.fullScreen ? c.desktopHeight : 600) << what;
    EXPECT_FLOAT_EQ(scale.sx, c.sx) << what;
    EXPECT_FLOAT_EQ(scale.sy, c.sy) << what;
    // A cell is square only while sx equals sy. At 1280 x 1024 it is 64.512 wide and 68.8128 high.
    EXPECT_FLOAT_EQ(scale.cellWidth, c.sx * 40.32f) << what;
    EXPECT_FLOAT_EQ(scale.cellHeight, c.sy * 40.32f) << what;
    EXPECT_FLOAT_EQ(scale.boardLeft, c.sx * 238.0f) << what;
    EXPECT_FLOAT_EQ(scale.boardTop, c.sy * 63.16f) << what;

    ASSERT_TRUE(CreateDisplayDevice()) << what;
    EXPECT_EQ(fake::Get().rendererWidth, static_cast<int>(scale.screenWidth)) << what;
    EXPECT_EQ(fake::Get().rendererHeight, static_cast<int>(scale.screenHeight)) << what;
    EXPECT_EQ(fake::Get().fontsCreated, c.fonts) << what;
  }
  // The values the screens lean on, spelled out.
  EXPECT_NEAR(game.scale.cellHeight - game.scale.cellWidth, 4.3008f, 1e-3f);  // 1280 x 1024
  // The scale can be computed again without a new device. The last round left boardTop near 107.8,
  // so 63.16 shows that the old values were replaced.
  ComputeScreenScale(false);
  EXPECT_FLOAT_EQ(game.scale.boardTop, 63.16f);
  fake::Get().desktopWidth = 1024;
  fake::Get().desktopHeight = 768;
  ComputeScreenScale(true);
  EXPECT_NEAR(game.scale.cellWidth, 51.61f, 0.005f);
  EXPECT_FLOAT_EQ(game.scale.boardLeft, 304.64f);
  EXPECT_EQ(ScaleX(272.0f), 348);  // 348.16 truncated
  EXPECT_EQ(ScaleY(-10.0f), -12);  // -12.8 truncated toward zero
}

TEST_F(SurfaceTest, FramePatternClearsDrawsAndPresents) {
  EXPECT_FALSE(BeginFrame());  // no surface yet: nothing is drawn
  EXPECT_EQ(fake::Get().clears, 0);
  ASSERT_TRUE(CreateDisplayDevice());
  ASSERT_TRUE(BeginFrame());
  // The clear belongs to BeginFrame and the present to EndFrame; the clear colour is opaque black.
  EXPECT_EQ(fake::Get().clears, 1);
  EXPECT_EQ(fake::Get().lastClear, 0xFF000000u);
  EndFrame();
  EXPECT_EQ(fake::Get().presents, 1);
  EXPECT_FALSE(game.deviceLost);
}

// The surface is lost on the closing screen's present, and Escape quits in the
// next frame before that frame draws: the drawing finds the game shut down and
// makes nothing again.
TEST_F(SurfaceTest, NothingIsRebuiltAfterShutdown) {
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  game.active = true;
  // The loss is armed here but takes effect at the present, so this frame still begins normally
  // and deviceLost rises only in EndFrame.
  fake::Get().loseOnNextPresent = true;
  ASSERT_TRUE(BeginFrame());
  EndFrame();
  ASSERT_TRUE(game.deviceLost);
  Shutdown();
  EXPECT_FALSE(BeginFrame());
  // A rebuild would have raised this count to 2.
  EXPECT_EQ(fake::Get().renderersCreated, 1);
  EXPECT_FALSE(fake::Get().rendererExists);
  EXPECT_TRUE(fake::Get().liveFonts.empty());
  EXPECT_TRUE(fake::Get().liveTextures.empty());
}

TEST_F(SurfaceTest, LostSurfaceIsRebuiltWholeWithTheGameTextures) {
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  game.active = true;
  LoadGameTextures();
  DropLoadingPicture();
  ASSERT_EQ(LiveTextures(), AllTexturesBut({TexLoading}));

  fake::Get().loseOnNextPresent = true;
  ASSERT_TRUE(BeginFrame());
  EndFrame();
  EXPECT_TRUE(game.deviceLost);

  // Not yet rebuildable: frames draw nothing and show the last picture.
  fake::Get().canRebuild = false;
  EXPECT_FALSE(BeginFrame());
  EXPECT_EQ(fake::Get().renderersCreated, 1);
  EXPECT_EQ(fake::Get().clears, 1);

  fake::Get().canRebuild = true;
  const size_t loadsBefore = fake::Get().texturesLoaded.size();
  ASSERT_TRUE(BeginFrame());
  EXPECT_FALSE(game.deviceLost);
  EXPECT_TRUE(game.active);
  EXPECT_EQ(fake::Get().renderersCreated, 2);
  EXPECT_EQ(fake::Get().fontsCreated,
            (Sizes{{40, 12}, {50, 20}, {35, 12}, {40, 12}, {50, 20}, {35, 12}}));
  EXPECT_EQ(fake::Get().liveFonts.size(), 3u);
  EXPECT_EQ(fake::Get().texturesLoaded.size() - loadsBefore, 19u);  // start-up pictures too
  EXPECT_EQ(LiveTextures(), AllTexturesBut({TexLoading}));
  fake::ClearRecords();
  SpriteDraw(TexGermR2, 0, 0, 64, 64, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF);
  ASSERT_EQ(fake::Get().sprites.size(), 1u);
  EXPECT_EQ(fake::Get().sprites[0].path, "textures/germr2.txe");  // drawn from the new texture
  DrawTextLarge("Level", 0, 0, 100, 50, 0xFFFFFFFF);
  ASSERT_EQ(fake::Get().texts.size(), 1u);
  EXPECT_EQ(fake::Get().texts[0].fontHeight, 50);
}

TEST_F(SurfaceTest, LostSurfaceDuringTheTitleRebuildsOnlyTheTitlePictures) {
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  // The flag is set by hand, with the game not active and its textures never loaded, as while the
  // title shows.
  game.deviceLost = true;
  ASSERT_TRUE(BeginFrame());
  EXPECT_EQ(fake::Get().renderersCreated, 2);
  // One copy of each start-up picture is live, so the old pair was released and no game picture
  // was added.
  EXPECT_EQ(LiveTextures(),
            (std::multiset<std::string>{"textures/loading.txe", "textures/logos.txe"}));
}

TEST_F(SurfaceTest, FailedRebuildStopsTheFrames) {
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  game.active = true;
  game.deviceLost = true;
  fake::Get().failRenderer = true;
  EXPECT_FALSE(BeginFrame());
  // A failed rebuild lowers both flags. With deviceLost down, later frames meet a missing surface
  // instead of one waiting to be rebuilt.
  EXPECT_FALSE(game.active);
  EXPECT_FALSE(game.deviceLost);
  EXPECT_FALSE(BeginFrame());  // no surface: still nothing drawn, and no crash
  // EndFrame must accept a call after a refused BeginFrame; it presents nothing.
  EndFrame();
  EXPECT_EQ(fake::Get().presents, 0);
}

TEST_F(SurfaceTest, MissingGamePictureLeavesOnlyItselfAbsent) {
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  // The files go missing only after the device exists, because a missing start-up picture makes
  // CreateDisplayDevice fail, while a missing game picture is tolerated.
  fake::Get().missingFiles = {"textures/germr2.txe", "textures/sel1.txe"};
  LoadGameTextures();
  EXPECT_EQ(LiveTextures(), AllTexturesBut({TexGermR2, TexSel1}));
  fake::ClearRecords();
  // Absent and present pictures alternate. The absent ones draw nothing, and their neighbours
  // still draw their own files, so a gap does not shift the ids.
  for (TextureId id : {TexGermR2, TexGermR, TexSel1, TexSel}) {
    SpriteDraw(id, 0, 0, 64, 64, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF);
  }
  ASSERT_EQ(fake::Get().sprites.size(), 2u);
  EXPECT_EQ(fake::Get().sprites[0].path, "textures/germr.txe");
  EXPECT_EQ(fake::Get().sprites[1].path, "textures/sel.txe");
}

TEST_F(SurfaceTest, TexturesLiveInTheTexturesFolderInLoadingOrder) {
  const char* expected[TextureCount] = {
      "textures/logos.txe",    "textures/loading.txe",     "textures/back.txe",
      "textures/pilules.txe",  "textures/menuback.txe",    "textures/ngback.txe",
      "textures/sel.txe",      "textures/sel1.txe",        "textures/sel2.txe",
      "textures/cursor.txe",   "textures/levcomplete.txe", "textures/gameover.txe",
      "textures/germy.txe",    "textures/germb.txe",       "textures/germr.txe",
      "textures/germy2.txe",   "textures/germb2.txe",      "textures/germr2.txe",
      "textures/matchback.txe"};
  for (int id = 0; id < TextureCount; ++id) {
    EXPECT_STREQ(TexturePath(static_cast<TextureId>(id)), expected[id]);
  }
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  LoadGameTextures();
  const std::vector<std::string> loaded(fake::Get().texturesLoaded.begin() + 2,
                                        fake::Get().texturesLoaded.end());
  EXPECT_EQ(loaded, std::vector<std::string>(expected + 2, expected + TextureCount));
}

TEST_F(SurfaceTest, SpriteSourceIsTruncatedAndAbsentVectorsMeanNoChange) {
  ComputeScreenScale(false);
  ASSERT_TRUE(CreateDisplayDevice());
  // Source edges are truncated toward zero, not floored: -0.5 gives 0 and -1.7 gives -1, where
  // flooring would give -1 and -2. A value too large for an int, such as 1e30, is held at
  // 1000000000.
  const struct {
    float value;
    int texel;
  } cases[] = {{63.9f, 63}, {64.0f, 64}, {0.99f, 0}, {-0.5f, 0}, {-1.7f, -1}, {1e30f, 1000000000}};
  for (const auto& c : cases) {
    fake::ClearRecords();
    // Null pointers stand for a scale of 1, a centre of 0 and no movement. The colour passes
    // through with its alpha of 0x80 intact.
    SpriteDraw(TexLogos, c.value, c.value, c.value, c.value, nullptr, nullptr, 0.0f, nullptr,
               0x80FFFFFF);
    ASSERT_EQ(fake::Get().sprites.size(), 1u);
    const fake::SpriteCall& sprite = fake::Get().sprites[0];
    EXPECT_EQ(sprite.left, c.texel) << c.value;
    EXPECT_EQ(sprite.bottom, c.texel) << c.value;
    EXPECT_EQ(sprite.scale.x, 1.0f);
    EXPECT_EQ(sprite.scale.y, 1.0f);
    EXPECT_EQ(sprite.centre.x, 0.0f);
    EXPECT_EQ(sprite.translation.y, 0.0f);
    EXPECT_EQ(sprite.argb, 0x80FFFFFFu);
  }

  fake::ClearRecords();
  // Given vectors reach the platform unrounded: the translation stays 348.16, unlike the source
  // edges, which become whole texels.
  const platform::Vec2 scale{1.28f, 1.5f}, centre{32.0f, 32.0f}, move{348.16f, 220.16f};
  SpriteDraw(TexLoading, 0, 0, 256, 256, &scale, &centre, 1.5707964f, &move, 0xFF102030);
  ASSERT_EQ(fake::Get().sprites.size(), 1u);
  const fake::SpriteCall& sprite = fake::Get().sprites[0];
  EXPECT_EQ(sprite.path, "textures/loading.txe");
  EXPECT_EQ(sprite.right, 256);
  EXPECT_EQ(sprite.scale.y, 1.5f);
  EXPECT_EQ(sprite.centre.x, 32.0f);
  EXPECT_EQ(sprite.rotation, 1.5707964f);
  EXPECT_EQ(sprite.translation.x, 348.16f);
  EXPECT_EQ(sprite.argb, 0xFF102030u);

  // After the title the loading picture is gone and draws nothing.
  DropLoadingPicture();
  fake::ClearRecords();
  SpriteDraw(TexLoading, 0, 0, 256, 256, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF);
  // TextureCount is one past the last id and must be ignored like a dropped picture.
  SpriteDraw(TextureCount, 0, 0, 256, 256, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF);
  EXPECT_TRUE(fake::Get().sprites.empty());
}

TEST_F(SurfaceTest, EachTextPrimitiveDrawsWithItsOwnFont) {
  DrawTextMedium("before the surface", 0, 0, 100, 100, 0xFFFFFFFF);
  EXPECT_TRUE(fake::Get().texts.empty());  // no font yet: nothing appears

  fake::Get().desktopWidth = 1024;
  fake::Get().desktopHeight = 768;
  // This scale gives the three fonts different heights, 51, 64 and 44, so the recorded height
  // tells which one drew. At this size medium and small share the width 15.
  ComputeScreenScale(true);
  ASSERT_TRUE(CreateDisplayDevice());
  DrawTextMedium("Score", 10, 20, 300, 60, 0xFFFFFFFF);
  DrawTextLarge("Paused", 1, 2, 3, 4, 0x80FF0000);
  DrawTextSmall("two\nlines", -5, 0, 400, 100, 0xFF00FF00);
  // Null text is skipped, which is why four calls leave three records.
  DrawTextSmall(nullptr, 0, 0, 10, 10, 0xFFFFFFFF);
  const std::vector<fake::TextCall>& texts = fake::Get().texts;
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(std::make_pair(texts[0].fontHeight, texts[0].fontWidth), std::make_pair(51, 15));
  EXPECT_EQ(std::make_pair(texts[1].fontHeight, texts[1].fontWidth), std::make_pair(64, 25));
  EXPECT_EQ(std::make_pair(texts[2].fontHeight, texts[2].fontWidth), std::make_pair(44, 15));
  EXPECT_EQ(texts[0].text, "Score");
  // The last two numbers are the right and bottom edges, not a width and height: this text spans
  // 10 to 300. They are passed on unscaled even at 1.28.
  EXPECT_EQ(texts[0].right, 300);
  EXPECT_EQ(texts[0].bottom, 60);
  EXPECT_EQ(texts[1].argb, 0x80FF0000u);
  EXPECT_EQ(texts[2].text, "two\nlines");
  EXPECT_EQ(texts[2].left, -5);
}

TEST_F(SurfaceTest, MissingStartupPictureAsksToEnd) {
  fake::Get().missingFiles = {"textures/loading.txe", "textures/logos.txe"};
  ComputeScreenScale(false);
  // Capturing has to begin before the device is created, since the message is written during that
  // call.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CreateDisplayDevice());
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game.quitRequested);
  EXPECT_NE(message.find("textures/loading.txe"), std::string::npos) << message;
  EXPECT_NE(message.find("textures/logos.txe"), std::string::npos) << message;
  // Both missing files are named in one message of a single line.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
  EXPECT_FALSE(fake::Get().rendererExists);
  // No font was ever created, so the failure came before the fonts were made, and no renderer is
  // left behind.
  EXPECT_TRUE(fake::Get().fontsCreated.empty());
}

}  // namespace
