// SPDX-License-Identifier: MIT
// One complete frame of the running game: the background, then the pause menu,
// the results picture or the jar in play, then the status texts. The falling
// phase is shown as the frame left it (game.shownFalls).
#include <cstdio>
#include <string>

#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"
#include "rules/daily.h"
#include "rules/rules.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t TitleYellow = 0xFFFFFF37;
constexpr uint32_t LabelColour = 0xFAFFFFFF;
constexpr uint32_t ValueColour = 0xFAFFFF37;
constexpr uint32_t FrameCounterColour = 0xFAFAFA32;

const char* Text(int key) {
  return game.text.entry[key];
}

// A text rectangle of the 800 x 600 layout, in whole pixels.
void MediumText(const char* text, float left, float top, float right, float bottom, uint32_t argb) {
  DrawLayoutText(DrawTextMedium, text, left, top, right, bottom, argb);
}
void LargeText(const char* text, float left, float top, float right, float bottom, uint32_t argb) {
  DrawLayoutText(DrawTextLarge, text, left, top, right, bottom, argb);
}

void DrawPauseLayer() {
  LargeText(Text(18), 330, 260, 750, 500, TitleYellow);
  DrawHighlightBar(game.menuItem);  // under the row texts
  LargeText(Text(19), 270, 340, 750, 500, White);
  if (PauseOffersSave(game)) {
    LargeText(Text(20), 285, 390, 750, 500, White);
    LargeText(Text(21), 330, 440, 750, 500, White);
  } else {
    // A day's jar has no Save: Give up is its second row.
    LargeText(Text(21), 330, 390, 750, 500, White);
  }
}

// The game-over or level-complete picture, centred on the screen.
void DrawResultPicture(TextureId texture) {
  const ScreenScale& scale = game.scale;
  const platform::Vec2 size{scale.sx, scale.sy};
  const platform::Vec2 at{(scale.screenWidth - 256.0f * scale.sx) / 2,
                          (scale.screenHeight - 256.0f * scale.sy) / 2};
  SpriteDraw(texture, 0, 0, 256, 256, &size, nullptr, 0.0f, &at, White);
}

void DrawResultsLayer() {
  if (game.jar.gameOver)
    DrawResultPicture(TexGameOver);
  if (game.jar.levelCleared)
    DrawResultPicture(TexLevComplete);
}

void DrawPlayLayer() {
  const JarShown& falls = game.shownFalls;
  Jar jar = game.jar;
  if (falls.fallsRan) {
    // The layer where its pieces landed, before it sank, and the preview as it
    // stood before a capsule that came in this frame took it: that capsule is
    // first drawn in the next frame.
    jar.fallY = falls.fallY;
    jar.nextLeftColour = falls.nextLeftColour;
    jar.nextRightColour = falls.nextRightColour;
  }
  const JarView view{};  // the single-player jar where it always stood
  DrawNextCapsule(jar, view);
  if (falls.fallsRan || !jar.capsuleActive) {
    DrawFallingLayer(jar, view);
  } else {
    DrawCapsule(jar, view);
  }
  // Settled cells are drawn last so they cover the pieces passing over them.
  DrawBoard(jar, view);
  DrawBigGerms(jar);
  if (game.frameRateShown) {
    // Fixed pixels in the corner, whatever the screen size.
    const DecimalText fps(static_cast<int32_t>(game.framesPerSecond));
    DrawTextMedium(fps.text, 10, 10, 500, 700, FrameCounterColour);
  }
}

void DrawStatusTexts() {
  // Labels and values keep their own places, however long a label is. A value
  // too long for its box is drawn narrower to fit it; the best score's box ends
  // with the others at the panel's edge rather than past the screen's, so the
  // widest best score stays on the panel.
  MediumText(Text(22), 600, 320, 750, 500, LabelColour);
  MediumText(DecimalText(game.jar.score).text, 670, 320, 750, 500, ValueColour);
  MediumText(Text(23), 600, 360, 750, 500, LabelColour);
  MediumText(DecimalText(game.jar.germsLeft).text, 725, 360, 750, 500, ValueColour);
  MediumText(Text(24), 600, 400, 750, 500, LabelColour);
  MediumText(DecimalText(game.jar.speed).text, 727, 400, 750, 500, ValueColour);
  MediumText(Text(25), 600, 440, 850, 500, LabelColour);
  MediumText(DecimalText(game.bestScore).text, 695, 440, 750, 500, ValueColour);
  MediumText(Text(26), 30, 60, 850, 500, LabelColour);
  MediumText(DecimalText(game.jar.level).text, 155, 60, 750, 500, ValueColour);
}

// A day's jar says so under the level, beside the jar: the jar and its date,
// and whether this game is practice.
void DrawDailyLabel() {
  if (!game.daily.playing)
    return;
  OpenPanel("daily", 20, 110, 218, 222);
  DrawLayoutText(DrawTextSmall, game.text.word[WordDailyJar], 30, 112, 215, 147, TitleYellow);
  DrawLayoutText(DrawTextSmall, DateText(game.daily.day).c_str(), 30, 147, 215, 182, LabelColour);
  if (game.daily.practice)
    DrawLayoutText(DrawTextSmall, game.text.word[WordPracticeMark], 30, 182, 215, 217, TitleYellow);
  ClosePanel();
}

// While a replay plays, a small mark says so in the top right corner, above
// the title and clear of the jar, the preview and the status texts.
void DrawReplayMark() {
  if (game.replaying)
    DrawLayoutText(DrawTextSmall, game.text.word[WordReplayMark], 650, 8, 792, 40, TitleYellow);
}

}  // namespace

void DrawGameScreen() {
  // A lost surface that cannot be rebuilt skips the whole frame, the falling
  // phase included, so the game waits for the screen.
  if (!BeginFrame())
    return;
  DrawLayoutBackground(TexBack);
  if (game.paused) {
    DrawPauseLayer();
  } else if (game.jar.levelEnded && !game.shownFalls.fallsRan) {
    DrawResultsLayer();
  } else {
    DrawPlayLayer();
  }
  DrawStatusTexts();
  DrawDailyLabel();
  DrawReplayMark();
  EndFrame();
}
