// SPDX-License-Identifier: MIT
// Where the match screen puts its jars, previews, waiting halves and texts: in
// the 800 x 600 layout, and in the portrait layout of a screen held upright.
#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"

namespace {

// ---- The 800 x 600 layout ----

// Each jar stands where the single-player jar stands, moved sideways by this
// many layout units; its preview sits on the plate above it.
constexpr float JarShift[2] = {-214.0f, 216.0f};
constexpr float PreviewLeft[2] = {160.0f, 590.0f};  // layout units
constexpr float PreviewTop = 6.0f;
// Where the single-player screen puts its preview (DrawNextCapsule).
constexpr float SinglePreviewLeft = 595.0f;
constexpr float SinglePreviewTop = 170.0f;
// The halves waiting above a jar: four on each side of its preview plate, at
// half a cell's size.
constexpr float WaitingStep = 24.0f;  // layout units from one half to the next
constexpr float WaitingTop = 10.0f;
constexpr float WaitingLeft[2][2] = {{30.0f, 234.0f}, {460.0f, 664.0f}};

TextBox LayoutBox(float left, float top, float right, float bottom, TextPrimitive draw) {
  const ScreenScale& scale = game.scale;
  return TextBox{left * scale.sx, top * scale.sy, right * scale.sx, bottom * scale.sy, draw};
}

// ---- The portrait layout: 800 x 1000 units ----

// The part of the picture around each jar (its glass and frame), and the
// factor that puts the two side by side across the whole width.
constexpr float JarPartLeft[2] = {0.0f, 430.0f};
constexpr float JarPartTop = 36.0f;
constexpr float JarPartWidth = 370.0f;
constexpr float JarPartBottom = 600.0f;
constexpr float JarFactor = PortraitMatchWidth / 2 / JarPartWidth;
constexpr float JarTop = 200.0f;  // portrait units
constexpr float JarBottom = JarTop + (JarPartBottom - JarPartTop) * JarFactor;
// The preview plates of the picture, larger, above the middle of each jar.
constexpr float PlateLeft[2] = {145.0f, 575.0f};
constexpr float PlateWidth = 80.0f;
constexpr float PlateHeight = 36.0f;
constexpr float PlateFactor = 1.3f;
constexpr float PlateTop = 126.0f;

float Units(float units) {
  return static_cast<float>(PortraitPixels(units));
}

TextBox PortraitBox(float left, float top, float right, float bottom, TextPrimitive draw) {
  return TextBox{Units(left), Units(top), Units(right), Units(bottom), draw};
}

}  // namespace

MatchPlace LandscapeMatchPlace() {
  const ScreenScale& scale = game.scale;
  MatchPlace place;
  place.shape = FrameShape::Layout;
  place.backgroundParts = 0;  // the whole picture over the whole screen
  for (int side = 0; side < 2; ++side) {
    MatchSidePlace& at = place.sides[side];
    at.jar = JarView{1.0f, JarShift[side] * scale.sx, 0.0f};
    at.preview = JarView{1.0f, (PreviewLeft[side] - SinglePreviewLeft) * scale.sx,
                         (PreviewTop - SinglePreviewTop) * scale.sy};
    at.waitingLeft[0] = WaitingLeft[side][0] * scale.sx;
    at.waitingLeft[1] = WaitingLeft[side][1] * scale.sx;
    at.waitingTop = WaitingTop * scale.sy;
    at.waitingFactor = 0.5f;
    at.waitingStep = WaitingStep * scale.sx;
    // The panel between the jars: player one's texts above player two's.
    const float top = side == 0 ? 212.0f : 402.0f;
    at.name = LayoutBox(370, top, 432, top + 62, DrawTextSmall);
    at.scoreLabel = LayoutBox(370, top + 62, 432, top + 90, DrawTextSmall);
    at.score = LayoutBox(370, top + 83, 432, top + 111, DrawTextSmall);
    at.germsLabel = LayoutBox(370, top + 110, 432, top + 138, DrawTextSmall);
    at.germs = LayoutBox(370, top + 131, 432, top + 162, DrawTextSmall);
  }
  place.roundsLabel = LayoutBox(370, 74, 432, 106, DrawTextSmall);
  place.rounds = LayoutBox(374, 110, 432, 170, DrawTextLarge);
  place.endLine = LayoutBox(60, 250, 760, 330, DrawTextLarge);
  place.endNote = LayoutBox(60, 340, 760, 400, DrawTextMedium);
  place.pauseTitle = LayoutBox(330, 240, 750, 300, DrawTextLarge);
  place.pauseRows[0] = LayoutBox(270, 320, 750, 380, DrawTextLarge);
  place.pauseRows[1] = LayoutBox(270, 380, 750, 440, DrawTextLarge);
  return place;
}

MatchPlace PortraitMatchPlace() {
  const ScreenScale& scale = game.scale;
  const float s = scale.sy;
  MatchPlace place;
  place.shape = FrameShape::MatchPortrait;
  // The sky between the jars' tops stretched behind everything, then each jar
  // and its preview plate.
  place.background[0] = BackgroundPart{372.0f,
                                       0.0f,
                                       428.0f,
                                       30.0f,
                                       0.0f,
                                       0.0f,
                                       Units(PortraitMatchWidth),
                                       Units(PortraitMatchHeight)};
  place.backgroundParts = 1;
  for (int side = 0; side < 2; ++side) {
    const float column = PortraitMatchWidth / 2 * static_cast<float>(side);  // the side's left edge
    place.background[place.backgroundParts++] = BackgroundPart{
        JarPartLeft[side], JarPartTop,    JarPartLeft[side] + JarPartWidth,       JarPartBottom,
        Units(column),     Units(JarTop), Units(column + PortraitMatchWidth / 2), Units(JarBottom)};
    const float plateLeft = column + (PortraitMatchWidth / 2 - PlateWidth * PlateFactor) / 2;
    place.background[place.backgroundParts++] =
        BackgroundPart{PlateLeft[side],
                       0.0f,
                       PlateLeft[side] + PlateWidth,
                       PlateHeight,
                       Units(plateLeft),
                       Units(PlateTop),
                       Units(plateLeft + PlateWidth * PlateFactor),
                       Units(PlateTop + PlateHeight * PlateFactor)};

    MatchSidePlace& at = place.sides[side];
    // The single-player jar's pixels: layout x 238 is the jar's left edge,
    // which the 800 x 600 match shifts by JarShift onto the picture's jar.
    const float partLeft = JarPartLeft[side] - JarShift[side];  // in the single player's units
    at.jar = JarView{JarFactor, (column - partLeft * JarFactor) * s,
                     (JarTop - JarPartTop * JarFactor) * s};
    // The preview 15 units right of the plate's edge and 6 down, as in the layout.
    const float previewLeft = plateLeft + (PreviewLeft[side] - PlateLeft[side]) * PlateFactor;
    const float previewTop = PlateTop + PreviewTop * PlateFactor;
    at.preview = JarView{PlateFactor, previewLeft * s - SinglePreviewLeft * scale.sx * PlateFactor,
                         previewTop * s - SinglePreviewTop * scale.sy * PlateFactor};
    at.waitingLeft[0] = Units(column + 24.0f);
    at.waitingLeft[1] = Units(column + 264.0f);
    at.waitingTop = Units(PlateTop + 8.0f);
    at.waitingFactor = 0.6f;
    at.waitingStep = Units(28.0f);
    // The names above the jars, beside the rounds in the middle.
    at.name = side == 0 ? PortraitBox(20, 24, 330, 84, DrawTextLarge)
                        : PortraitBox(470, 24, 780, 84, DrawTextLarge);
    // The score and the germs left under each jar, large.
    at.scoreLabel =
        PortraitBox(column + 30, JarBottom + 40, column + 170, JarBottom + 90, DrawTextMedium);
    at.score =
        PortraitBox(column + 170, JarBottom + 34, column + 380, JarBottom + 94, DrawTextLarge);
    at.germsLabel =
        PortraitBox(column + 30, JarBottom + 130, column + 170, JarBottom + 180, DrawTextMedium);
    at.germs =
        PortraitBox(column + 170, JarBottom + 124, column + 380, JarBottom + 184, DrawTextLarge);
  }
  place.roundsLabel = PortraitBox(340, 20, 460, 60, DrawTextMedium);
  place.rounds = PortraitBox(352, 60, 460, 120, DrawTextLarge);
  place.endLine = PortraitBox(40, 430, 760, 510, DrawTextLarge);
  place.endNote = PortraitBox(40, 520, 760, 590, DrawTextMedium);
  place.pauseTitle = PortraitBox(300, 410, 760, 470, DrawTextLarge);
  place.pauseRows[0] = PortraitBox(240, 490, 760, 550, DrawTextLarge);
  place.pauseRows[1] = PortraitBox(240, 560, 760, 620, DrawTextLarge);
  return place;
}
