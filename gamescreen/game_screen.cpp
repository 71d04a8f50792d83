// SPDX-License-Identifier: MIT
// One complete frame of the running game: the background, then the pause menu,
// the results picture or the jar in play, then the status texts. The falling
// phase is shown as the frame left it (game.shownFalls). On a screen held
// upright the same frame is drawn in the portrait layout: the jar across the
// whole width below the status panel and the preview.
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

// The jar in play where `view` puts it, its preview where `preview` does.
void DrawJarInPlay(const JarView& view, const JarView& preview) {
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
  DrawNextCapsule(jar, preview);
  if (falls.fallsRan || !jar.capsuleActive) {
    DrawFallingLayer(jar, view);
  } else {
    DrawCapsule(jar, view);
  }
  // Settled cells are drawn last so they cover the pieces passing over them.
  DrawBoard(jar, view);
}

void DrawFrameRate(int left, int top) {
  if (!game.frameRateShown)
    return;
  const DecimalText fps(static_cast<int32_t>(game.framesPerSecond));
  DrawTextMedium(fps.text, left, top, left + 490, top + 690, FrameCounterColour);
}

void DrawPlayLayer() {
  const JarView view{};  // the single-player jar where it always stood
  DrawJarInPlay(view, view);
  DrawBigGerms(game.jar);
  // Fixed pixels in the corner, whatever the screen size.
  DrawFrameRate(10, 10);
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

// ---- The portrait layout: 600 x 1100 units, the status panel and the
// preview on top, the jar below across the whole width ----

// The part of the background around the jar (its glass and frame), in layout
// units, and where the portrait puts it: scaled to the full width, at the foot.
constexpr float JarPartLeft = 213.0f;
constexpr float JarPartTop = 36.0f;
constexpr float JarPartRight = 585.0f;
constexpr float JarPartBottom = 600.0f;
constexpr float JarFactor = PortraitGameWidth / (JarPartRight - JarPartLeft);
constexpr float JarTop = PortraitGameHeight - (JarPartBottom - JarPartTop) * JarFactor;
// The status panel and the preview's box of the background, and where they go.
constexpr float PanelLeft = 12.0f;
constexpr float PanelTop = 14.0f;
constexpr float PanelRight = 424.0f;
constexpr float PanelBottom = 184.0f;
constexpr float PreviewBoxLeft = 580.0f;  // layout units
constexpr float PreviewBoxTop = 155.0f;
constexpr float PreviewFactor = 1.6f;
constexpr float PortraitPreviewLeft = 452.0f;  // portrait units
constexpr float PortraitPreviewTop = 40.0f;
// The status texts: three rows of two columns, each a label and its value.
constexpr float RowTop[3] = {20.0f, 74.0f, 128.0f};
constexpr float ColumnLeft[2] = {30.0f, 232.0f};
constexpr float ValueOffset = 108.0f;
constexpr float ColumnWidth = 190.0f;

float Units(float units) {
  return static_cast<float>(PortraitPixels(units));
}

// Where the portrait puts the single-player jar: the rules' pixels of the
// 800 x 600 layout scaled about the back buffer's corner, then moved.
JarView PortraitJarView() {
  const ScreenScale& scale = game.scale;
  return JarView{JarFactor, -JarPartLeft * scale.sx * JarFactor,
                 (JarTop - JarPartTop * JarFactor) * scale.sy};
}

JarView PortraitPreviewView() {
  const ScreenScale& scale = game.scale;
  // The preview sits 15 units into its box in both layouts.
  return JarView{
      PreviewFactor,
      (PortraitPreviewLeft + 15.0f * PreviewFactor) * scale.sy - 595.0f * scale.sx * PreviewFactor,
      (PortraitPreviewTop + 15.0f * PreviewFactor) * scale.sy - 170.0f * scale.sy * PreviewFactor};
}

void PortraitText(TextPrimitive draw, const char* text, float left, float top, float right,
                  float bottom, uint32_t argb) {
  draw(text, PortraitPixels(left), PortraitPixels(top), PortraitPixels(right),
       PortraitPixels(bottom), argb);
}

void DrawPortraitBackground() {
  // The sky above the jar stretched behind everything, then the jar's part.
  DrawBackgroundPart(TexBack, 230.0f, 0.0f, 570.0f, 34.0f, 0, 0, Units(PortraitGameWidth),
                     Units(PortraitGameHeight));
  DrawBackgroundPart(TexBack, JarPartLeft, JarPartTop, JarPartRight, JarPartBottom, 0,
                     Units(JarTop), Units(PortraitGameWidth), Units(PortraitGameHeight));
  DrawBackgroundPart(TexBack, 588.0f, 310.0f, 768.0f, 485.0f, Units(PanelLeft), Units(PanelTop),
                     Units(PanelRight), Units(PanelBottom));
  DrawBackgroundPart(TexBack, PreviewBoxLeft, PreviewBoxTop, 662.0f, 210.0f,
                     Units(PortraitPreviewLeft), Units(PortraitPreviewTop),
                     Units(PortraitPreviewLeft + 82.0f * PreviewFactor),
                     Units(PortraitPreviewTop + 55.0f * PreviewFactor));
}

void PortraitStatus(int row, int column, const char* label, int32_t value) {
  const float left = ColumnLeft[column];
  const float top = RowTop[row];
  PortraitText(DrawTextMedium, label, left, top, left + ValueOffset - 4.0f, top + 50.0f,
               LabelColour);
  PortraitText(DrawTextMedium, DecimalText(value).text, left + ValueOffset, top, left + ColumnWidth,
               top + 50.0f, ValueColour);
}

void DrawPortraitStatus() {
  PortraitStatus(0, 0, Text(26), game.jar.level);
  PortraitStatus(0, 1, Text(24), game.jar.speed);
  PortraitStatus(1, 0, Text(22), game.jar.score);
  PortraitStatus(1, 1, Text(23), game.jar.germsLeft);
  PortraitStatus(2, 0, Text(25), game.bestScore);
}

void DrawPortraitPause() {
  constexpr float RowsTop = 540.0f;
  constexpr float RowStep = 80.0f;
  constexpr float RowsLeft = 120.0f;
  PortraitText(DrawTextLarge, Text(18), RowsLeft + 40.0f, RowsTop - 110.0f, 560.0f, 600.0f,
               TitleYellow);
  // The main menu's bar, 64 texels drawn 320 x 51.2 units, under the chosen row.
  const float s = game.scale.sy;
  const platform::Vec2 size{5.0f * s, 0.8f * s};
  const platform::Vec2 at{(RowsLeft - 30.0f) * s,
                          (RowsTop + RowStep * static_cast<float>(game.menuItem)) * s};
  SpriteDraw(TexSel, 0, 0, 64, 64, &size, nullptr, 0.0f, &at, White);
  // The rows of the 800 x 600 layout's pause: a day's jar has no Save.
  const int rows[] = {19, 20, 21};
  const bool save = PauseOffersSave(game);
  for (int row = 0, shown = 0; row < 3; ++row) {
    if (rows[row] == 20 && !save)
      continue;
    const float top = RowsTop + RowStep * static_cast<float>(shown++);
    PortraitText(DrawTextLarge, Text(rows[row]), RowsLeft, top, 580.0f, top + 70.0f, White);
  }
}

// A results picture at half again its size, in the middle of the jar.
void DrawPortraitResultPicture(TextureId texture) {
  const float s = game.scale.sy;
  constexpr float Side = 256.0f * 1.5f;
  constexpr float Middle = JarTop + (JarPartBottom - JarPartTop) * JarFactor / 2;
  const platform::Vec2 size{1.5f * s, 1.5f * s};
  const platform::Vec2 at{(PortraitGameWidth - Side) / 2 * s, (Middle - Side / 2) * s};
  SpriteDraw(texture, 0, 0, 256, 256, &size, nullptr, 0.0f, &at, White);
}

void DrawPortraitResults() {
  // Both when a cleared level was then lost, as in the 800 x 600 layout.
  if (game.jar.gameOver)
    DrawPortraitResultPicture(TexGameOver);
  if (game.jar.levelCleared)
    DrawPortraitResultPicture(TexLevComplete);
}

// A day's jar's label and a replay's mark in the portrait layout. The day's
// jar and its date read as one line across the status panel's free place
// (its third row's second column) and on under the preview; "practice", or a
// replay's mark, stands in the top right corner above the preview, where the
// 800 x 600 layout puts the replay's mark.
void DrawPortraitMarks() {
  constexpr float LineHeight = 35.0f;  // the small font's cell
  constexpr float DailyTop = RowTop[2];
  constexpr float DateLeft = PortraitPreviewLeft - 12.0f;
  constexpr float MarkLeft = PortraitPreviewLeft - 4.0f;
  constexpr float MarkTop = 2.0f;
  const char* mark = game.daily.playing && game.daily.practice ? game.text.word[WordPracticeMark]
                     : game.replaying                          ? game.text.word[WordReplayMark]
                                                               : nullptr;
  if (game.daily.playing) {
    OpenPixelPanel("daily",
                   {PortraitPixels(ColumnLeft[1] - 4.0f), PortraitPixels(DailyTop - 4.0f),
                    PortraitPixels(PortraitGameWidth - 2.0f), PortraitPixels(PanelBottom + 2.0f)});
    PortraitText(DrawTextSmall, game.text.word[WordDailyJar], ColumnLeft[1], DailyTop,
                 ColumnLeft[1] + ColumnWidth, DailyTop + LineHeight, TitleYellow);
    PortraitText(DrawTextSmall, DateText(game.daily.day).c_str(), DateLeft, DailyTop + 8.0f,
                 PortraitGameWidth - 4.0f, DailyTop + 8.0f + LineHeight, LabelColour);
    ClosePanel();
  }
  if (mark != nullptr) {
    OpenPixelPanel("mark",
                   {PortraitPixels(MarkLeft - 4.0f), 0, PortraitPixels(PortraitGameWidth - 2.0f),
                    PortraitPixels(PortraitPreviewTop)});
    PortraitText(DrawTextSmall, mark, MarkLeft, MarkTop, PortraitGameWidth - 4.0f,
                 MarkTop + LineHeight, TitleYellow);
    ClosePanel();
  }
}

void DrawPortraitGameScreen() {
  if (!BeginFrame(FrameShape::GamePortrait))
    return;
  DrawPortraitBackground();
  if (game.paused) {
    DrawPortraitPause();
  } else if (game.jar.levelEnded && !game.shownFalls.fallsRan) {
    DrawPortraitResults();
  } else {
    DrawJarInPlay(PortraitJarView(), PortraitPreviewView());
    DrawFrameRate(PortraitPixels(PanelRight + 20.0f), PortraitPixels(136.0f));
  }
  DrawPortraitStatus();
  DrawPortraitMarks();
  EndFrame();
}

}  // namespace

void DrawGameScreen() {
  // The same frame in the portrait layout, on a screen held upright.
  if (PortraitWanted()) {
    DrawPortraitGameScreen();
    return;
  }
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
