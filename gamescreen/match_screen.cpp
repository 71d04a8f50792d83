// SPDX-License-Identifier: MIT
// One frame of a match: two jars on the match's background, each with its
// player's name, the rounds won as three marks, the halves waiting to drop
// into it (or the ones it just sent) and its preview; between them each
// player's germs left and score. Over them, in a panel of its own: the
// countdown before a round, the pause (over dimmed jars), a round's end and
// the match's end (WIN or LOSE on each jar, and at the end its choices).
//
// Where everything goes is one placement record (MatchPlacement), so that
// another shape of screen can lay the same match out another way.
#include <cstdio>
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

struct Box {
  float left, top, right, bottom;  // layout units
};

// Where the match screen puts each of its parts, in the 800 x 600 layout. The
// jars are the single-player jar, scaled by `jarFactor` about the layout's
// top-left corner and moved by `jarShift` (as the background's art draws
// them); everything else is a box of its own.
struct MatchPlacement {
  float jarFactor;
  float jarShift[MatchSides][2];
  Box jarArea[MatchSides];         // what the dimming covers
  float previewAt[MatchSides][2];  // the preview's top-left corner
  Box name[MatchSides];
  Box marks[MatchSides];     // three round marks, side by side
  Box tray[MatchSides];      // the waiting halves, side by side
  Box trayNote[MatchSides];  // their count, or the halves just sent
  Box counts;                // the column between the jars
  Box germsLabel;            // over both players' germs
  Box germs[MatchSides];
  Box scoreLabel;  // over both scores
  Box score[MatchSides];
  Box result[MatchSides];  // WIN, LOSE or DRAW over the jar
  Box countdown;
  Box panel;       // the pause's, a round's end's and the match's end's
  float rowsLeft;  // where a panel's rows begin, on the highlight bar
  float rowsTop;   // the panel's first row; rows are 50 units apart, as the bar's
};

// The layout of the 800 x 600 screen: jars at four fifths of the
// single-player jar's size in the lower part, the top band above each for its
// player, the column between them for the germs and the scores.
constexpr MatchPlacement Wide = {
    0.8f,
    {{-160.0f, 120.0f}, {321.6f, 120.0f}},
    {{10, 146, 309, 600}, {491, 146, 790, 600}},
    {{139.4f, 124.8f}, {621.0f, 124.8f}},
    {{16, 2, 306, 46}, {496, 2, 786, 46}},
    {{16, 52, 130, 84}, {496, 52, 610, 84}},
    {{16, 90, 230, 118}, {496, 90, 710, 118}},
    {{136, 48, 306, 88}, {616, 48, 786, 88}},
    {314, 156, 486, 346},
    {330, 158, 486, 194},
    {{318, 194, 398, 252}, {408, 194, 486, 252}},
    {330, 262, 486, 298},
    {{318, 298, 398, 342}, {408, 298, 486, 342}},
    {{20, 180, 300, 240}, {500, 180, 780, 240}},
    {200, 390, 600, 560},
    {150, 252, 650, 500},
    260.0f,
    340.0f,
};

const MatchPlacement& ScreenPlacement() {
  return Wide;
}

// Where the single-player screen puts its preview (DrawNextCapsule).
constexpr float SinglePreviewLeft = 595.0f;
constexpr float SinglePreviewTop = 170.0f;
constexpr float TrayStep = 26.0f;  // layout units from one waiting half to the next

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

// A view of the rules' pixels that puts a point of the single-player layout at
// factor * point + shift (layout units).
JarView ViewAt(float factor, float shiftX, float shiftY) {
  return JarView{factor, shiftX * game.scale.sx, shiftY * game.scale.sy};
}

JarView SideView(const MatchPlacement& at, int side) {
  return ViewAt(at.jarFactor, at.jarShift[side][0], at.jarShift[side][1]);
}

JarView PreviewView(const MatchPlacement& at, int side) {
  return ViewAt(at.jarFactor, at.previewAt[side][0] - at.jarFactor * SinglePreviewLeft,
                at.previewAt[side][1] - at.jarFactor * SinglePreviewTop);
}

// A box of the layout filled with a colour: the background's opaque texels,
// tinted.
void Shade(const Box& box, uint32_t argb) {
  constexpr float Texels = 16.0f;
  const ScreenScale& scale = game.scale;
  const platform::Vec2 size{(box.right - box.left) * scale.sx / Texels,
                            (box.bottom - box.top) * scale.sy / Texels};
  const platform::Vec2 at{box.left * scale.sx, box.top * scale.sy};
  SpriteDraw(TexMatchBack, 0, 0, Texels, Texels, &size, nullptr, 0.0f, &at, argb);
}

void Text(TextPrimitive draw, const std::string& text, const Box& box, uint32_t argb) {
  DrawLayoutText(draw, text.c_str(), box.left, box.top, box.right, box.bottom, argb);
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

// A single half of a colour, its top-left corner at a layout point, `size`
// layout units square.
void DrawMark(int32_t colour, float left, float top, float size, uint32_t tint) {
  constexpr float Tile = 64.0f;
  constexpr int SingleColumn = 2;  // the capsule atlas's column of single halves
  const ScreenScale& scale = game.scale;
  const platform::Vec2 factor{size / Tile * scale.sx, size / Tile * scale.sy};
  const platform::Vec2 at{left * scale.sx, top * scale.sy};
  const float texLeft = Tile * SingleColumn;
  const float texTop = Tile * static_cast<float>(colour - 1);
  SpriteDraw(TexPilules, texLeft, texTop, texLeft + Tile, texTop + Tile, &factor, nullptr, 0.0f,
             &at, tint);
}

// The top band over a jar: the name, the three round marks, the waiting
// halves with their count, or the count its own last attack sent.
void DrawSideBand(const MatchPlacement& at, int side) {
  const MatchSide& player = game.match.sides[side];
  char panel[16];
  std::snprintf(panel, sizeof panel, "band-%s", side == 0 ? "left" : "right");
  const Box& band = at.name[side];
  OpenPanel(panel, band.left, band.top, at.trayNote[side].right, at.tray[side].bottom);
  Text(DrawTextMedium, SideName(side), at.name[side], TitleYellow);
  const Box& marks = at.marks[side];
  const float markSize = marks.bottom - marks.top;
  const float markStep = (marks.right - marks.left - markSize) / (RoundsToWin - 1);
  for (int32_t round = 0; round < RoundsToWin; ++round) {
    const bool won = round < player.roundsWon;
    DrawMark(Yellow, marks.left + markStep * static_cast<float>(round), marks.top, markSize,
             won ? NoTint : MarkEmpty);
  }
  const Box& tray = at.tray[side];
  const float half = tray.bottom - tray.top;
  for (int32_t i = 0; i < player.waiting.count; ++i)
    DrawMark(player.waiting.colours[i], tray.left + TrayStep * static_cast<float>(i), tray.top,
             half, NoTint);
  if (player.waiting.count > 0) {
    Text(DrawTextSmall,
         Filled(Word(WordHalvesComing), "count", DecimalText(player.waiting.count).text),
         at.trayNote[side], ValueColour);
  } else if (player.lastSent > 0 && player.sentFrames < SentShownFrames) {
    Text(DrawTextSmall, Filled(Word(WordHalvesSent), "count", DecimalText(player.lastSent).text),
         at.trayNote[side], LabelColour);
  }
  ClosePanel();
}

void DrawSide(const MatchPlacement& at, int side) {
  const Jar& jar = game.match.sides[side].jar;
  const JarView view = SideView(at, side);
  DrawNextCapsule(jar, PreviewView(at, side));
  if (jar.capsuleActive)
    DrawCapsule(jar, view);
  else
    DrawFallingLayer(jar, view);
  DrawBoard(jar, view);
}

// Between the jars: each player's germs left, large, and their score.
void DrawCounts(const MatchPlacement& at) {
  OpenPanel("counts", at.counts.left, at.counts.top, at.counts.right, at.counts.bottom);
  Text(DrawTextSmall, game.text.entry[23], at.germsLabel, LabelColour);
  Text(DrawTextSmall, game.text.entry[22], at.scoreLabel, LabelColour);
  for (int side = 0; side < MatchSides; ++side) {
    const Jar& jar = game.match.sides[side].jar;
    Text(DrawTextLarge, DecimalText(jar.germsLeft).text, at.germs[side], ValueColour);
    Text(DrawTextMedium, DecimalText(jar.score).text, at.score[side], ValueColour);
  }
  ClosePanel();
}

void DrawCountdown(const MatchPlacement& at) {
  const Match& match = game.match;
  const Box& box = at.countdown;
  Shade(box, PanelShade);
  OpenPanel("countdown", box.left, box.top, box.right, box.bottom);
  Text(DrawTextLarge, Filled(Word(WordRoundNumber), "round", DecimalText(match.round + 1).text),
       {box.left + 24, box.top + 14, box.right - 24, box.top + 74}, TitleYellow);
  const float middle = (box.left + box.right) / 2;
  Text(DrawTextLarge, DecimalText(CountdownNumber(match)).text,
       {middle - 20, box.top + 90, middle + 30, box.top + 150}, White);
  ClosePanel();
}

void DimJars(const MatchPlacement& at) {
  for (const Box& area : at.jarArea) Shade(area, Dimmed);
}

// A panel's rows, the chosen one on the highlight bar.
void DrawPanelRows(const MatchPlacement& at, const char* const* rows, int32_t count) {
  for (int32_t row = 0; row < count; ++row) {
    const float top = at.rowsTop + 50.0f * static_cast<float>(row);
    if (row == game.menuItem)
      DrawHighlightBar(row);
    Text(DrawTextMedium, rows[row], {at.rowsLeft, top + 4, at.panel.right - 16, top + 48},
         row == game.menuItem ? TitleYellow : White);
  }
}

void DrawPause(const MatchPlacement& at) {
  const Match& match = game.match;
  DimJars(at);
  const Box& box = at.panel;
  Shade({box.left, box.top, box.right, at.rowsTop + 110}, PanelShade);
  OpenPanel("pause", box.left, box.top, box.right, at.rowsTop + 110);
  std::string heading = game.text.entry[18];
  if (match.pausedBy > 0) {
    const int side = match.pausedBy - 1;
    heading = !match.sides[side].computer && match.sides[1 - side].computer
                  ? Word(WordYouPaused)
                  : Filled(Word(WordPausedBy), "name", SideName(side));
  }
  Text(DrawTextMedium, heading, {box.left + 20, box.top + 12, box.right - 20, box.top + 80},
       TitleYellow);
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
    const Box& box = at.result[side];
    Shade(box, PanelShade);
    OpenPanel(side == 0 ? "result-left" : "result-right", box.left, box.top, box.right, box.bottom);
    const ::Word mark = drawn ? WordDrawMark : won ? WordWinMark : WordLoseMark;
    Text(DrawTextLarge, Word(mark), {box.left + 16, box.top + 4, box.right - 8, box.bottom},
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
  const Box& box = at.panel;
  const bool choices = match.stage == MatchOverStage && !match.headless;
  const float bottom = choices ? box.bottom : at.rowsTop;
  Shade({box.left, box.top, box.right, bottom}, PanelShade);
  OpenPanel(match.stage == MatchOverStage ? "match-end" : "round-end", box.left, box.top, box.right,
            bottom);
  Text(DrawTextMedium, EndLine(), {box.left + 20, box.top + 12, box.right - 20, box.top + 84},
       TitleYellow);
  if (choices) {
    const char* rows[MatchEndChoices] = {Word(WordRematch), Word(WordChangeSettings),
                                         Word(WordMenu)};
    DrawPanelRows(at, rows, MatchEndChoices);
  }
  ClosePanel();
}

}  // namespace

void DrawMatchScreen() {
  if (!BeginFrame())
    return;
  const MatchPlacement& at = ScreenPlacement();
  const Match& match = game.match;
  DrawLayoutBackground(TexMatchBack);
  for (int side = 0; side < MatchSides; ++side) {
    DrawSide(at, side);
    DrawSideBand(at, side);
  }
  if (game.paused) {
    DrawPause(at);
  } else if (match.stage == MatchRoundOver || match.stage == MatchOverStage) {
    DrawEnd(at);
  } else {
    DrawCounts(at);
    if (match.stage == MatchCountdown)
      DrawCountdown(at);
  }
  EndFrame();
}
