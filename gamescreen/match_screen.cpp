// SPDX-License-Identifier: MIT
// One frame of a match: two jars on the match's background, each with its
// player's name, the rounds won as three marks, the halves waiting to drop
// into it (or the ones it just sent) and its preview; between them each
// player's germs left and score. Over them, in a panel of its own: the
// countdown before a round, the pause (over dimmed jars), a round's end and
// the match's end (WIN or LOSE on each jar, and at the end its choices).
//
// Where everything goes is one placement record (MatchPlacement): the 800 x 600
// layout's, or on a screen held upright the portrait layout's, which puts the
// jars side by side across the width with each player's band above its jar
// and the germs and scores below them.
#include <string>
#include <string_view>

#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"
#include "match/match.h"
#include "rules/rules.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t TitleYellow = 0xFFFFFF37;
constexpr uint32_t LabelColour = 0xFAFFFFFF;
constexpr uint32_t ValueColour = 0xFAFFFF37;
constexpr uint32_t LoseColour = 0xFFB8C4FF;
constexpr uint32_t Dimmed = 0xB0000000;      // over the jars behind a panel
constexpr uint32_t PanelShade = 0xE0080C28;  // a panel's ground
constexpr uint32_t MarkEmpty = 0x50FFFFFF;   // a round not yet won
constexpr uint32_t NoTint = 0xFFFFFFFF;
// The sender is told of its attack this long (frames), then the tray is quiet.
constexpr int32_t SentShownFrames = 90;

// ---- The 800 x 600 layout ----

// The jars at four fifths of the single-player jar's size in the lower part,
// the band above each for its player, the column between them for the germs
// and the scores.
constexpr float WideJarFactor = 0.8f;
constexpr float WideJarShift[MatchSides][2] = {{-160.0f, 120.0f}, {321.6f, 120.0f}};
constexpr float WidePreviewAt[MatchSides][2] = {{139.4f, 124.8f}, {621.0f, 124.8f}};

constexpr MatchPlacement Wide = {
    .shape = FrameShape::Layout,
    .partCount = 0,
    .parts = {},
    .jarFactor = WideJarFactor,
    .jarShift = {{WideJarShift[0][0], WideJarShift[0][1]},
                 {WideJarShift[1][0], WideJarShift[1][1]}},
    .jarArea = {{10, 146, 309, 600}, {491, 146, 790, 600}},
    .previewAt = {{WidePreviewAt[0][0], WidePreviewAt[0][1]},
                  {WidePreviewAt[1][0], WidePreviewAt[1][1]}},
    .name = {{16, 2, 306, 46}, {496, 2, 786, 46}},
    .marks = {{16, 52, 130, 84}, {496, 52, 610, 84}},
    .tray = {{16, 90, 230, 118}, {496, 90, 710, 118}},
    .trayStep = 26.0f,
    .trayNote = {{136, 48, 306, 88}, {616, 48, 786, 88}},
    .counts = {314, 156, 486, 346},
    .germsLabel = {330, 158, 486, 194},
    .germs = {{318, 194, 398, 252}, {408, 194, 486, 252}},
    .scoreLabel = {330, 262, 486, 298},
    .score = {{318, 298, 398, 342}, {408, 298, 486, 342}},
    .result = {{20, 180, 300, 240}, {500, 180, 780, 240}},
    .countdown = {200, 390, 600, 560},
    .panel = {150, 252, 650, 500},
    .rowsLeft = 260.0f,
    .rowsTop = 340.0f,
    .rowStep = 50.0f,
    .nameText = DrawTextMedium,
    .scoreText = DrawTextMedium,
    .panelText = DrawTextMedium,
    .labelText = DrawTextSmall,
    .countsBesidePanels = false,
};

// ---- The portrait layout: 800 x 1100 units ----

// Each jar with its preview plate, cut from the picture, fills its half of the
// width; the players' bands above them and one panel below for the germs and
// the scores are the picture's band, larger.
constexpr UnitBox SkyPart = {372, 0, 428, 30};  // stretched behind everything
constexpr UnitBox BandPart[MatchSides] = {{6, 0, 312, 121}, {488, 0, 794, 121}};
constexpr float JarPartLeft[MatchSides] = {6.0f, 491.5f};
constexpr float JarPartTop = 121.0f;
constexpr float JarPartWidth = 302.4f;
constexpr float JarPartBottom = 600.0f;
constexpr float Half = PortraitMatchWidth / 2;
constexpr float PartFactor = Half / JarPartWidth;  // the picture's jar to the portrait's
constexpr float BandBottom = 190.0f;
constexpr float JarTop = 192.0f;
constexpr float JarBottom = JarTop + (JarPartBottom - JarPartTop) * PartFactor;
constexpr UnitBox CountsBox = {4, 834, 796, 1096};

constexpr MatchPlacement MakePortrait() {
  MatchPlacement at{};
  at.shape = FrameShape::MatchPortrait;
  at.partCount = 0;
  at.parts[at.partCount++] = {SkyPart, {0, 0, PortraitMatchWidth, PortraitMatchHeight}};
  for (int side = 0; side < MatchSides; ++side) {
    const float column = Half * static_cast<float>(side);  // the side's left edge
    at.parts[at.partCount++] = {BandPart[side], {column + 4, 0, column + Half - 4, BandBottom}};
    at.parts[at.partCount++] = {
        {JarPartLeft[side], JarPartTop, JarPartLeft[side] + JarPartWidth, JarPartBottom},
        {column, JarTop, column + Half, JarBottom}};
    // A point of the picture lands PartFactor times as far from its part's corner.
    const auto x = [&](float picture) {
      return column + (picture - JarPartLeft[side]) * PartFactor;
    };
    const auto y = [](float picture) { return JarTop + (picture - JarPartTop) * PartFactor; };
    at.jarShift[side][0] = x(WideJarShift[side][0]);
    at.jarShift[side][1] = y(WideJarShift[side][1]);
    at.previewAt[side][0] = x(WidePreviewAt[side][0]);
    at.previewAt[side][1] = y(WidePreviewAt[side][1]);
    at.jarArea[side] = {column, JarTop, column + Half, JarBottom};
    // The band: the name, the round marks with the tray's note beside them,
    // and the tray.
    at.name[side] = {column + 24, 14, column + 388, 62};
    at.marks[side] = {column + 24, 76, column + 176, 120};
    at.trayNote[side] = {column + 188, 78, column + 388, 124};
    at.tray[side] = {column + 24, 134, column + 384, 176};
    // WIN or LOSE over the top of the jar.
    at.result[side] = {column + 40, 250, column + Half - 40, 320};
  }
  at.parts[at.partCount++] = {BandPart[0], CountsBox};
  at.jarFactor = WideJarFactor * PartFactor;
  at.trayStep = 40.0f;
  // Below the jars each player's germs and score under their jar, the labels
  // between them.
  at.counts = {16, 846, 784, 1084};
  at.germsLabel = {334, 876, 470, 920};
  at.germs[0] = {170, 866, 330, 926};
  at.germs[1] = {570, 866, 770, 926};
  at.scoreLabel = {334, 986, 470, 1030};
  at.score[0] = {170, 976, 330, 1036};
  at.score[1] = {570, 976, 770, 1036};
  at.countdown = {200, 420, 600, 590};
  at.panel = {40, 360, 760, 704};
  at.rowsLeft = 200.0f;
  at.rowsTop = 500.0f;
  at.rowStep = 64.0f;
  at.nameText = DrawTextMedium;  // "Computer 1 · Medium" across half the width
  at.scoreText = DrawTextLarge;
  at.panelText = DrawTextLarge;
  at.labelText = DrawTextMedium;
  at.countsBesidePanels = true;
  return at;
}
constexpr MatchPlacement Upright = MakePortrait();

// Where the single-player screen puts its preview (DrawNextCapsule).
constexpr float SinglePreviewLeft = 595.0f;
constexpr float SinglePreviewTop = 170.0f;

const char* Word(::Word word) {
  return game.text.word[word];
}

// A word with its {name} filled in, as the menus' pages fill theirs.
std::string Filled(std::string text, std::string_view name, const std::string& value) {
  std::string mark(1, '{');
  mark += name;
  mark += '}';
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), value);
    at += value.size();
  }
  return text;
}

// Pixels of a unit across: the 800 x 600 layout is stretched to the screen, a
// portrait layout keeps one factor for both axes (units of the layout's height).
float Across(const MatchPlacement& at) {
  return at.shape == FrameShape::Layout ? game.scale.sx : game.scale.sy;
}

// A box of the placement in whole pixels (truncated).
platform::TextExtent Pixels(const MatchPlacement& at, const UnitBox& box) {
  const float across = Across(at);
  const float down = game.scale.sy;
  return {static_cast<int>(box.left * across), static_cast<int>(box.top * down),
          static_cast<int>(box.right * across), static_cast<int>(box.bottom * down)};
}

// A view of the rules' pixels that puts a point of the single-player layout at
// factor * point + shift (units of the placement).
JarView ViewAt(const MatchPlacement& at, float factor, float shiftX, float shiftY) {
  return JarView{factor, shiftX * Across(at), shiftY * game.scale.sy};
}

JarView PreviewView(const MatchPlacement& at, int side) {
  return ViewAt(at, at.jarFactor, at.previewAt[side][0] - at.jarFactor * SinglePreviewLeft,
                at.previewAt[side][1] - at.jarFactor * SinglePreviewTop);
}

// A box filled with a colour: the background's opaque texels, tinted.
void Shade(const MatchPlacement& at, const UnitBox& box, uint32_t argb) {
  constexpr float Texels = 16.0f;
  const float across = Across(at);
  const float down = game.scale.sy;
  const platform::Vec2 size{(box.right - box.left) * across / Texels,
                            (box.bottom - box.top) * down / Texels};
  const platform::Vec2 corner{box.left * across, box.top * down};
  SpriteDraw(TexMatchBack, 0, 0, Texels, Texels, &size, nullptr, 0.0f, &corner, argb);
}

void Text(const MatchPlacement& at, TextPrimitive draw, const std::string& text, const UnitBox& box,
          uint32_t argb) {
  const platform::TextExtent pixels = Pixels(at, box);
  draw(text.c_str(), pixels.left, pixels.top, pixels.right, pixels.bottom, argb);
}

void Panel(const MatchPlacement& at, const char* name, const UnitBox& box) {
  OpenPixelPanel(name, Pixels(at, box));
}

void DrawBackground(const MatchPlacement& at) {
  if (at.partCount == 0) {
    DrawLayoutBackground(TexMatchBack);
    return;
  }
  const float across = Across(at);
  const float down = game.scale.sy;
  for (int i = 0; i < at.partCount; ++i) {
    const PicturePart& part = at.parts[i];
    DrawBackgroundPart(TexMatchBack, part.from.left, part.from.top, part.from.right,
                       part.from.bottom, part.to.left * across, part.to.top * down,
                       part.to.right * across, part.to.bottom * down);
  }
}

// A side's name: "You" against the computer, else each player's; a computer
// with its strength, two computers told apart by their numbers.
std::string SideName(int side) {
  const Match& match = game.match;
  const MatchSide& player = match.sides[side];
  if (!player.computer) {
    if (match.sides[1 - side].computer)
      return Word(WordYou);
    return Word(side == 0 ? WordPlayerOne : WordPlayerTwo);
  }
  constexpr ::Word Strengths[] = {WordEasy, WordMedium, WordHard};
  std::string name = Word(WordComputer);
  if (match.sides[0].computer && match.sides[1].computer)
    name += side == 0 ? " 1" : " 2";
  const int32_t strength = player.strength >= 0 && player.strength < 3 ? player.strength : 1;
  return name + " \xC2\xB7 " + Word(Strengths[strength]);
}

// A single half of a colour, its top-left corner at a point of the placement,
// `size` units square.
void DrawMark(const MatchPlacement& at, int32_t colour, float left, float top, float size,
              uint32_t tint) {
  constexpr float Tile = 64.0f;
  constexpr int SingleColumn = 2;  // the capsule atlas's column of single halves
  const float across = Across(at);
  const float down = game.scale.sy;
  const platform::Vec2 factor{size / Tile * across, size / Tile * down};
  const platform::Vec2 corner{left * across, top * down};
  const float texLeft = Tile * SingleColumn;
  const float texTop = Tile * static_cast<float>(colour - 1);
  SpriteDraw(TexPilules, texLeft, texTop, texLeft + Tile, texTop + Tile, &factor, nullptr, 0.0f,
             &corner, tint);
}

// The top band over a jar: the name, the three round marks, the waiting
// halves with their count, or the count its own last attack sent.
void DrawSideBand(const MatchPlacement& at, int side) {
  const MatchSide& player = game.match.sides[side];
  const UnitBox& name = at.name[side];
  Panel(at, side == 0 ? "band-left" : "band-right",
        {name.left, name.top, at.trayNote[side].right, at.tray[side].bottom});
  Text(at, at.nameText, SideName(side), name, TitleYellow);
  const UnitBox& marks = at.marks[side];
  const float markSize = marks.bottom - marks.top;
  const float markStep = (marks.right - marks.left - markSize) / (RoundsToWin - 1);
  for (int32_t round = 0; round < RoundsToWin; ++round) {
    const bool won = round < player.roundsWon;
    DrawMark(at, Yellow, marks.left + markStep * static_cast<float>(round), marks.top, markSize,
             won ? NoTint : MarkEmpty);
  }
  const UnitBox& tray = at.tray[side];
  const float half = tray.bottom - tray.top;
  for (int32_t i = 0; i < player.waiting.count; ++i)
    DrawMark(at, player.waiting.colours[i], tray.left + at.trayStep * static_cast<float>(i),
             tray.top, half, NoTint);
  if (player.waiting.count > 0) {
    Text(at, at.labelText,
         Filled(Word(WordHalvesComing), "count", DecimalText(player.waiting.count).text),
         at.trayNote[side], ValueColour);
  } else if (player.lastSent > 0 && player.sentFrames < SentShownFrames) {
    Text(at, at.labelText, Filled(Word(WordHalvesSent), "count", DecimalText(player.lastSent).text),
         at.trayNote[side], LabelColour);
  }
  ClosePanel();
}

void DrawSide(const MatchPlacement& at, int side) {
  const Jar& jar = game.match.sides[side].jar;
  const JarView view = MatchJarView(at, side);
  DrawNextCapsule(jar, PreviewView(at, side));
  if (jar.capsuleActive)
    DrawCapsule(jar, view);
  else
    DrawFallingLayer(jar, view);
  DrawBoard(jar, view);
}

// Each player's germs left, large, and their score.
void DrawCounts(const MatchPlacement& at) {
  Panel(at, "counts", at.counts);
  Text(at, at.labelText, game.text.entry[23], at.germsLabel, LabelColour);
  Text(at, at.labelText, game.text.entry[22], at.scoreLabel, LabelColour);
  for (int side = 0; side < MatchSides; ++side) {
    const Jar& jar = game.match.sides[side].jar;
    Text(at, DrawTextLarge, DecimalText(jar.germsLeft).text, at.germs[side], ValueColour);
    Text(at, at.scoreText, DecimalText(jar.score).text, at.score[side], ValueColour);
  }
  ClosePanel();
}

void DrawCountdown(const MatchPlacement& at) {
  const Match& match = game.match;
  const UnitBox& box = at.countdown;
  Shade(at, box, PanelShade);
  Panel(at, "countdown", box);
  Text(at, DrawTextLarge, Filled(Word(WordRoundNumber), "round", DecimalText(match.round + 1).text),
       {box.left + 24, box.top + 14, box.right - 24, box.top + 74}, TitleYellow);
  const float middle = (box.left + box.right) / 2;
  Text(at, DrawTextLarge, DecimalText(CountdownNumber(match)).text,
       {middle - 20, box.top + 90, middle + 30, box.top + 150}, White);
  ClosePanel();
}

void DimJars(const MatchPlacement& at) {
  for (const UnitBox& area : at.jarArea) Shade(at, area, Dimmed);
}

// The main menu's highlight bar (sel.txe: 64 texels drawn 320 x 51.2 units
// for rows 50 units apart), behind a panel's row, as large as its rows are.
void DrawRowBar(const MatchPlacement& at, int32_t row) {
  const float rows = at.rowStep / 50.0f;
  const platform::Vec2 size{5.0f * Across(at) * rows, 0.8f * game.scale.sy * rows};
  const platform::Vec2 corner{(at.rowsLeft - 20.0f) * Across(at),
                              (at.rowsTop + at.rowStep * static_cast<float>(row)) * game.scale.sy};
  SpriteDraw(TexSel, 0, 0, 64, 64, &size, nullptr, 0.0f, &corner, NoTint);
}

// The bottom of a panel that holds `count` rows.
float RowsBottom(const MatchPlacement& at, int32_t count) {
  return at.rowsTop + at.rowStep * static_cast<float>(count) + 10.0f;
}

// A panel's heading, above its rows.
UnitBox Heading(const MatchPlacement& at) {
  return {at.panel.left + 20, at.panel.top + 12, at.panel.right - 20, at.rowsTop - 4};
}

// A panel's rows, the chosen one on the highlight bar.
void DrawPanelRows(const MatchPlacement& at, const char* const* rows, int32_t count) {
  for (int32_t row = 0; row < count; ++row) {
    const float top = at.rowsTop + at.rowStep * static_cast<float>(row);
    if (row == game.menuItem)
      DrawRowBar(at, row);
    Text(at, at.panelText, rows[row],
         {at.rowsLeft, top + 4, at.panel.right - 16, top + at.rowStep - 2},
         row == game.menuItem ? TitleYellow : White);
  }
}

void DrawPause(const MatchPlacement& at) {
  const Match& match = game.match;
  DimJars(at);
  const UnitBox box{at.panel.left, at.panel.top, at.panel.right, RowsBottom(at, 2)};
  Shade(at, box, PanelShade);
  Panel(at, "pause", box);
  std::string heading = game.text.entry[18];
  if (match.pausedBy > 0) {
    const int side = match.pausedBy - 1;
    heading = !match.sides[side].computer && match.sides[1 - side].computer
                  ? Word(WordYouPaused)
                  : Filled(Word(WordPausedBy), "name", SideName(side));
  }
  Text(at, at.panelText, heading, Heading(at), TitleYellow);
  // The single player's "Resume game", then leaving the match.
  const char* rows[] = {game.text.entry[19], Word(WordLeaveMatch)};
  DrawPanelRows(at, rows, 2);
  ClosePanel();
}

// WIN, LOSE or DRAW over each jar at a round's or the match's end.
void DrawResults(const MatchPlacement& at) {
  const Match& match = game.match;
  for (int side = 0; side < MatchSides; ++side) {
    bool won = false;
    bool drawn = false;
    if (match.stage == MatchOverStage) {
      drawn = match.winner == 0;
      won = match.winner == side + 1;
    } else {
      won = match.lastRound == RoundShared ||
            match.lastRound == (side == 0 ? RoundToLeft : RoundToRight);
    }
    const UnitBox& box = at.result[side];
    Shade(at, box, PanelShade);
    Panel(at, side == 0 ? "result-left" : "result-right", box);
    const ::Word mark = drawn ? WordDrawMark : won ? WordWinMark : WordLoseMark;
    Text(at, DrawTextLarge, Word(mark), {box.left + 16, box.top + 4, box.right - 8, box.bottom},
         won || drawn ? TitleYellow : LoseColour);
    ClosePanel();
  }
}

std::string EndLine() {
  const Match& match = game.match;
  if (match.stage == MatchOverStage) {
    if (match.winner == 0)
      return Word(WordMatchDrawn);
    return SideName(match.winner - 1) + " " + Word(WordWinsMatch);
  }
  if (match.lastRound == RoundShared)
    return Word(WordRoundShared);
  return SideName(match.lastRound == RoundToLeft ? 0 : 1) + " " + Word(WordWinsRound);
}

void DrawEnd(const MatchPlacement& at) {
  const Match& match = game.match;
  DimJars(at);
  DrawResults(at);
  const bool choices = match.stage == MatchOverStage && !match.headless;
  const UnitBox box{at.panel.left, at.panel.top, at.panel.right,
                    choices ? at.panel.bottom : at.rowsTop};
  Shade(at, box, PanelShade);
  Panel(at, match.stage == MatchOverStage ? "match-end" : "round-end", box);
  Text(at, at.panelText, EndLine(), Heading(at), TitleYellow);
  if (choices) {
    const char* rows[MatchEndChoices] = {Word(WordRematch), Word(WordChangeSettings),
                                         Word(WordMenu)};
    DrawPanelRows(at, rows, MatchEndChoices);
  }
  ClosePanel();
}

}  // namespace

const MatchPlacement& ScreenPlacement() {
  return PortraitWanted() ? Upright : Wide;
}

JarView MatchJarView(const MatchPlacement& at, int side) {
  return ViewAt(at, at.jarFactor, at.jarShift[side][0], at.jarShift[side][1]);
}

void DrawMatchScreen() {
  const MatchPlacement& at = ScreenPlacement();
  if (!BeginFrame(at.shape))
    return;
  const Match& match = game.match;
  DrawBackground(at);
  for (int side = 0; side < MatchSides; ++side) {
    DrawSide(at, side);
    DrawSideBand(at, side);
  }
  const bool ended = match.stage == MatchRoundOver || match.stage == MatchOverStage;
  if (at.countsBesidePanels || (!game.paused && !ended))
    DrawCounts(at);
  if (game.paused) {
    DrawPause(at);
  } else if (ended) {
    DrawEnd(at);
  } else if (match.stage == MatchCountdown) {
    DrawCountdown(at);
  }
  EndFrame();
}
