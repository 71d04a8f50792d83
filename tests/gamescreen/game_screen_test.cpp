// SPDX-License-Identifier: MIT
#include "gamescreen/gamescreen.h"
#include "screen_fixture.h"
#include "shell/shell.h"

namespace {

// One text call as the screen should make it: the rectangle in whole back-buffer pixels, the
// colour with its alpha in the top byte.
struct ExpectedText {
  std::string text;
  int left, top, right, bottom;
  uint32_t argb;
};

// Compares a run of text calls starting at index from. Calls after the run are allowed, so a test
// that needs the exact number checks the size itself. A failed ASSERT here leaves this helper but
// not the test that called it.
void ExpectTexts(const std::vector<fake::TextCall>& texts, size_t from,
                 const std::vector<ExpectedText>& expected) {
  ASSERT_GE(texts.size(), from + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    const fake::TextCall& text = texts[from + i];
    EXPECT_EQ(text.text, expected[i].text);
    EXPECT_EQ(text.left, expected[i].left);
    EXPECT_EQ(text.top, expected[i].top);
    EXPECT_EQ(text.right, expected[i].right);
    EXPECT_EQ(text.bottom, expected[i].bottom);
    EXPECT_EQ(text.argb, expected[i].argb);
  }
}

// The ten status texts of a window at 800 x 600 with these numbers.
std::vector<ExpectedText> StatusTexts(const char* score, const char* germs, const char* speed,
                                      const char* best, const char* level) {
  // Labels and values alternate in drawing order, so the score's label is entry 0 and the level's
  // value entry 9. The comparison is by position: a text drawn in between shifts all that follow.
  return {
      {"string22", 600, 320, 750, 500, 0xFAFFFFFF}, {score, 670, 320, 750, 500, 0xFAFFFF37},
      {"string23", 600, 360, 750, 500, 0xFAFFFFFF}, {germs, 725, 360, 750, 500, 0xFAFFFF37},
      {"string24", 600, 400, 750, 500, 0xFAFFFFFF}, {speed, 727, 400, 750, 500, 0xFAFFFF37},
      {"string25", 600, 440, 850, 500, 0xFAFFFFFF}, {best, 695, 440, 750, 500, 0xFAFFFF37},
      {"string26", 30, 60, 850, 500, 0xFAFFFFFF},   {level, 155, 60, 750, 500, 0xFAFFFF37},
  };
}

// A game in its falling phase: one loose half on its way down.
void StartFallingPhase() {
  // The falling phase runs while no capsule is active. The loose half gives one pilules sprite and
  // the two preview colours give two more, which is the count of 3 expected once the fall is
  // drawn.
  game.jar.capsuleActive = false;
  game.jar.fallingLayer[2][4] = 5;
  game.jar.fallY = 100.0f;
  game.jar.fallShift = 0;
  game.jar.fallVelocity = 3.0f;
  game.jar.nextLeftColour = Blue;  // the preview, drawn beside the fall
  game.jar.nextRightColour = Red;
  game.SpeedClass = 1.0f;
  game.framesPerSecond = 60.0f;
}

}  // namespace

TEST_F(ScreenTest, PauseLayerShowsTitleBarAndRowsOverTheBackgroundOnly) {
  game.paused = true;
  SetCell(game.jar, 12, 0, 6);  // the jar is hidden while paused
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    game.menuItem = item;
    fake::ClearRecords();
    DrawGameScreen();
    ASSERT_EQ(SpritePaths(), (std::vector<std::string>{"textures/back.txe", "textures/sel.txe"}));
    const fake::SpriteCall& back = Sprites()[0];
    EXPECT_EQ(back.right, 1024);
    EXPECT_EQ(back.bottom, 1024);
    // The 1024-pixel picture is squeezed to the window: 800 / 1024 = 0.78125 and 600 / 1024 =
    // 0.5859375.
    EXPECT_FLOAT_EQ(back.scale.x, 0.78125f);
    EXPECT_FLOAT_EQ(back.scale.y, 0.5859375f);
    const fake::SpriteCall& bar = Sprites()[1];
    EXPECT_EQ(bar.right, 64);
    EXPECT_EQ(bar.bottom, 64);
    EXPECT_FLOAT_EQ(bar.scale.x, 5.0f);
    EXPECT_FLOAT_EQ(bar.scale.y, 0.8f);
    EXPECT_FLOAT_EQ(bar.translation.x, 240.0f);
    // The bar steps by the rows' spacing of 50, so its top matches the chosen text's: 340, 390 or
    // 440.
    EXPECT_FLOAT_EQ(bar.translation.y, 340.0f + 50.0f * static_cast<float>(item));
    ExpectTexts(Texts(), 0,
                {{"string18", 330, 260, 750, 500, 0xFFFFFF37},
                 {"string19", 270, 340, 750, 500, 0xFFFFFFFF},
                 {"string20", 285, 390, 750, 500, 0xFFFFFFFF},
                 {"string21", 330, 440, 750, 500, 0xFFFFFFFF}});
    // The four pause texts come first, so the status texts take places 4 to 13.
    ExpectTexts(Texts(), 4, StatusTexts("0", "0", "1", "0", "1"));
    EXPECT_EQ(Texts().size(), 14u);
    EXPECT_EQ(Texts()[0].fontHeight, 50);  // FontLarge
    EXPECT_EQ(Texts()[4].fontHeight, 40);  // FontMedium
  }
  // ClearRecords leaves these two counters alone: one clear and one present for each of the three
  // frames add up across the loop.
  EXPECT_EQ(fake::Get().clears, 3);
  EXPECT_EQ(fake::Get().presents, 3);
  EXPECT_EQ(fake::Get().lastClear, 0xFF000000u);
}

TEST_F(ScreenTest, ResultsPicturesAreCentredWithNoJarBehindThem) {
  Start(true);  // 1024 x 768
  game.jar.levelEnded = true;
  game.jar.gameOver = true;
  SetCell(game.jar, 12, 0, 6);
  // The active capsule and the germ would both show if the play layer were drawn, so the exact
  // sprite list proves that it is left out.
  game.jar.capsuleActive = true;
  DrawGameScreen();
  ASSERT_EQ(SpritePaths(),
            (std::vector<std::string>{"textures/back.txe", "textures/gameover.txe"}));
  const fake::SpriteCall& picture = Sprites()[1];
  EXPECT_EQ(picture.right, 256);
  EXPECT_EQ(picture.bottom, 256);
  EXPECT_FLOAT_EQ(picture.scale.x, 1.28f);
  EXPECT_FLOAT_EQ(picture.scale.y, 1.28f);
  // The picture measures 256 * 1.28 = 327.68, which puts its left edge at 348.16 and its top at
  // 220.16, both uncut.
  EXPECT_FLOAT_EQ(picture.translation.x, (1024.0f - 256.0f * 1.28f) / 2);
  EXPECT_FLOAT_EQ(picture.translation.y, (768.0f - 256.0f * 1.28f) / 2);
  EXPECT_EQ(Texts().size(), 10u);  // the status texts only

  // A cleared level that was then lost shows both, the level-complete one last.
  fake::ClearRecords();
  game.jar.levelCleared = true;
  DrawGameScreen();
  EXPECT_EQ(SpritePaths(), (std::vector<std::string>{"textures/back.txe", "textures/gameover.txe",
                                                     "textures/levcomplete.txe"}));

  // Pause takes precedence over the results.
  fake::ClearRecords();
  game.paused = true;
  DrawGameScreen();
  EXPECT_EQ(SpritePaths(), (std::vector<std::string>{"textures/back.txe", "textures/sel.txe"}));
}

TEST_F(ScreenTest, PlayLayerDrawsPreviewCapsuleBoardAndBigGermsInOrder) {
  game.jar.capsuleActive = true;
  game.jar.capsule = Capsule{};
  game.jar.capsule.horizontal = true;
  game.jar.capsule.column = 3;
  game.jar.capsule.leftColour = Blue;
  game.jar.capsule.rightColour = Red;
  game.jar.capsule.y = 63;
  game.jar.nextLeftColour = Yellow;
  game.jar.nextRightColour = Yellow;
  SetCell(game.jar, -1, 0, 1);  // the hidden row is never drawn
  SetCell(game.jar, 0, 7, 18);  // top right
  SetCell(game.jar, 12, 0, 5);  // bottom left
  // With blue and red gone, yellow is the one big germ. It shares its picture with the board's
  // code 18, and the scale of 1.2 tells the two apart.
  game.jar.germColourPresent[Blue - 1] = false;
  game.jar.germColourPresent[Red - 1] = false;
  DrawGameScreen();
  // The index fixes the layer: 1 and 2 are the preview, 3 and 4 the capsule, 5 and 6 the board
  // from row 0 down, 7 the big germ.
  ASSERT_EQ(SpritePaths(), (std::vector<std::string>{
                               "textures/back.txe", "textures/pilules.txe", "textures/pilules.txe",
                               "textures/pilules.txe", "textures/pilules.txe", "textures/germy.txe",
                               "textures/pilules.txe", "textures/germy.txe"}));
  EXPECT_FLOAT_EQ(Sprites()[1].translation.x, 595.0f);               // preview
  EXPECT_FLOAT_EQ(Sprites()[3].translation.y, 63.0f);                // capsule
  EXPECT_FLOAT_EQ(Sprites()[5].translation.x, 238.0f + 7 * 40.32f);  // row 0 first
  EXPECT_FLOAT_EQ(Sprites()[5].translation.y, 63.16f);
  EXPECT_FLOAT_EQ(Sprites()[6].translation.y, 63.16f + 12 * 40.32f);
  EXPECT_FLOAT_EQ(Sprites()[7].scale.x, 1.2f);  // the yellow big germ last
  ExpectTexts(Texts(), 0, StatusTexts("0", "0", "1", "0", "1"));
}

// The counter's rectangle is the same at both window sizes, while the status texts scale. Its
// number is cut, not rounded: 59.9 shows as 59. It is drawn before the ten status texts, hence
// index 0 and a total of 11.
TEST_F(ScreenTest, FrameCounterKeepsItsPixelsOnEveryScreen) {
  for (bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen);
    Start(fullScreen);
    game.jar.capsuleActive = true;
    game.frameRateShown = true;
    game.framesPerSecond = 59.9f;
    DrawGameScreen();
    ASSERT_EQ(Texts().size(), 11u);
    ExpectTexts(Texts(), 0, {{"59", 10, 10, 500, 700, 0xFAFAFA32}});
    EXPECT_EQ(Texts()[0].fontWidth, fullScreen ? 15 : 12);  // FontMedium
  }
  // Hidden again, and never shown over the pause menu.
  fake::ClearRecords();
  game.paused = true;
  DrawGameScreen();
  EXPECT_EQ(Texts().size(), 14u);
  EXPECT_NE(Texts()[0].text, "59");
}

TEST_F(ScreenTest, StatusNumbersAreDecimalWithTheirSign) {
  game.jar.capsuleActive = true;
  game.jar.score = -120;
  game.jar.germsLeft = 37;
  game.jar.speed = 3;
  // The largest 32-bit int, ten digits long.
  game.bestScore = 2147483647;
  game.jar.level = 0;  // the endless mode
  DrawGameScreen();
  ExpectTexts(Texts(), 0, StatusTexts("-120", "37", "3", "2147483647", "0"));

  // At full screen the rectangles are scaled and truncated to whole pixels.
  Start(true);
  game.paused = true;
  DrawGameScreen();
  ASSERT_EQ(Texts().size(), 14u);
  // Pausing puts four texts in front, so the score's label is entry 4. Its left edge is 600 * 1.28
  // = 768.
  const fake::TextCall& scoreLabel = Texts()[4];
  EXPECT_EQ(scoreLabel.left, 768);
  EXPECT_EQ(scoreLabel.top, 409);  // 320 x 1.28 = 409.6
  EXPECT_EQ(scoreLabel.right, 960);
  EXPECT_EQ(scoreLabel.bottom, 640);
  const fake::TextCall& pauseTitle = Texts()[0];
  EXPECT_EQ(pauseTitle.left, 422);  // 330 x 1.28 = 422.4
  EXPECT_EQ(pauseTitle.top, 332);   // 260 x 1.28 = 332.8
}

// ShowGameFrame moves the fall as well as drawing it. A paused frame and an ended level must leave
// fallY at 100, or loose halves would drop unseen.
TEST_F(ScreenTest, FallingPhaseAdvancesOnlyInDrawnPlayFrames) {
  StartFallingPhase();
  game.paused = true;
  ShowGameFrame();
  EXPECT_FLOAT_EQ(game.jar.fallY, 100.0f);
  EXPECT_EQ(CountSprites("textures/pilules.txe"), 0);

  game.paused = false;
  game.jar.levelEnded = true;
  ShowGameFrame();
  EXPECT_FLOAT_EQ(game.jar.fallY, 100.0f);
  EXPECT_EQ(CountSprites("textures/pilules.txe"), 0);

  // A lost surface that cannot be rebuilt: the whole frame waits.
  game.jar.levelEnded = false;
  // While the rebuild fails, nothing is drawn and the fall stands still. Once it succeeds, the
  // same call clears deviceLost, draws and moves the fall on.
  game.deviceLost = true;
  fake::Get().canRebuild = false;
  fake::ClearRecords();
  ShowGameFrame();
  EXPECT_FLOAT_EQ(game.jar.fallY, 100.0f);
  EXPECT_TRUE(Sprites().empty());
  EXPECT_TRUE(Texts().empty());

  fake::Get().canRebuild = true;
  ShowGameFrame();
  EXPECT_FALSE(game.deviceLost);
  EXPECT_GT(game.jar.fallY, 100.0f);
  // The preview and the falling half.
  EXPECT_EQ(CountSprites("textures/pilules.txe"), 3);
}

// The loss shows up at the end of a frame, so DrawGameScreen just sets the flag; the rebuild is
// left to a later frame, as the test above shows.
TEST_F(ScreenTest, ALostPresentMarksTheSurfaceLost) {
  game.jar.capsuleActive = true;
  fake::Get().loseOnNextPresent = true;
  DrawGameScreen();
  EXPECT_TRUE(game.deviceLost);
}

// The capsule comes in too late in the frame to be drawn, so the first count is the preview's two
// halves alone. The second count of 4 also needs both next colours to be set after the spawn,
// since a colour of 0 leaves its half out.
TEST_F(ScreenTest, CapsuleSpawnedByTheFallingPhaseIsFirstDrawnNextFrame) {
  // The falling phase's last frame: nothing left to fall, so the next capsule
  // comes in.
  game.jar.capsuleActive = false;
  game.SpeedClass = 1.0f;
  game.framesPerSecond = 60.0f;
  game.jar.nextLeftColour = Blue;
  game.jar.nextRightColour = Red;
  game.jar.level = 1;
  ShowGameFrame();
  ASSERT_TRUE(game.jar.capsuleActive);
  EXPECT_EQ(CountSprites("textures/pilules.txe"), 2);  // the preview only

  fake::ClearRecords();
  ShowGameFrame();
  EXPECT_EQ(CountSprites("textures/pilules.txe"), 4);  // preview and capsule
}
