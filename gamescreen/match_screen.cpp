// SPDX-License-Identifier: MIT
// One frame of a match: two jars side by side on the match's background, each
// with its preview and the halves waiting above it, and between them the
// rounds won and each player's score and germs; over them the pause, or the
// end of a round or of the match.
#include <cstdio>
#include <string>

#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"
#include "match/match.h"
#include "rules/rules.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t TitleYellow = 0xFFFFFF37;
constexpr uint32_t LabelColour = 0xFAFFFFFF;
constexpr uint32_t ValueColour = 0xFAFFFF37;

// Each jar stands where the single-player jar stands, moved sideways by this
// many layout units; its preview sits on the plate above it.
constexpr float JarShift[MatchSides] = {-214.0f, 216.0f};
constexpr float PreviewLeft[MatchSides] = {160.0f, 590.0f};  // layout units
constexpr float PreviewTop = 6.0f;
// Where the single-player screen puts its preview (DrawNextCapsule).
constexpr float SinglePreviewLeft = 595.0f;
constexpr float SinglePreviewTop = 170.0f;
// The halves waiting above a jar: four on each side of its preview plate, at
// half a cell's size.
constexpr float WaitingFactor = 0.5f;
constexpr float WaitingStep = 24.0f;  // layout units from one half to the next
constexpr float WaitingTop = 10.0f;
constexpr float WaitingLeft[MatchSides][2] = {{30.0f, 234.0f}, {460.0f, 664.0f}};

const char* Word(::Word word) {
  return game.text.word[word];
}

JarView SideView(int side) {
  return JarView{1.0f, JarShift[side] * game.scale.sx, 0.0f};
}

JarView PreviewView(int side) {
  const ScreenScale& scale = game.scale;
  return JarView{1.0f, (PreviewLeft[side] - SinglePreviewLeft) * scale.sx,
                 (PreviewTop - SinglePreviewTop) * scale.sy};
}

void DrawWaitingHalves(int side, const WaitingHalves& waiting) {
  const ScreenScale& scale = game.scale;
  for (int32_t i = 0; i < waiting.count; ++i) {
    const float left = WaitingLeft[side][i / 4] + WaitingStep * static_cast<float>(i % 4);
    const JarView view{WaitingFactor, left * scale.sx - scale.boardLeft * WaitingFactor,
                       WaitingTop * scale.sy - scale.boardTop * WaitingFactor};
    DrawFallingCell(CodeFor(waiting.colours[i], KindSingle), 0,
                    static_cast<int32_t>(scale.boardTop), view);
  }
}

void DrawSide(int side) {
  const MatchSide& player = game.match.sides[side];
  const Jar& jar = player.jar;
  const JarView view = SideView(side);
  DrawNextCapsule(jar, PreviewView(side));
  DrawWaitingHalves(side, player.waiting);
  if (jar.capsuleActive)
    DrawCapsule(jar, view);
  else
    DrawFallingLayer(jar, view);
  DrawBoard(jar, view);
}

// A side's name; two computers are told apart by their numbers.
std::string SideName(int side) {
  const Match& match = game.match;
  if (!match.sides[side].computer)
    return Word(side == 0 ? WordPlayerOne : WordPlayerTwo);
  if (match.sides[0].computer && match.sides[1].computer)
    return std::string(Word(WordComputer)) + (side == 0 ? " 1" : " 2");
  return Word(WordComputer);
}

// Words over the jars, on a shadow of their own so the pieces behind them
// do not hide them.
void OverJars(TextPrimitive draw, const char* text, float left, float top, float right,
              float bottom) {
  constexpr uint32_t Shadow = 0xE0000000;
  for (const float x : {-2.0f, 2.0f}) {
    for (const float y : {-2.0f, 2.0f})
      DrawLayoutText(draw, text, left + x, top + y, right + x, bottom + y, Shadow);
  }
  DrawLayoutText(draw, text, left, top, right, bottom, TitleYellow);
}

void SmallText(const char* text, float left, float top, float right, float bottom, uint32_t argb) {
  DrawLayoutText(DrawTextSmall, text, left, top, right, bottom, argb);
}

void DrawPanel() {
  const Match& match = game.match;
  SmallText(Word(WordRounds), 370, 74, 432, 106, LabelColour);
  char rounds[32];
  std::snprintf(rounds, sizeof rounds, "%d:%d", match.sides[0].roundsWon, match.sides[1].roundsWon);
  DrawLayoutText(DrawTextLarge, rounds, 374, 110, 432, 170, ValueColour);
  for (int side = 0; side < MatchSides; ++side) {
    const Jar& jar = match.sides[side].jar;
    const float top = side == 0 ? 212.0f : 402.0f;
    SmallText(SideName(side).c_str(), 370, top, 432, top + 62, TitleYellow);
    SmallText(game.text.entry[22], 370, top + 62, 432, top + 90, LabelColour);
    SmallText(DecimalText(jar.score).text, 370, top + 83, 432, top + 111, ValueColour);
    SmallText(game.text.entry[23], 370, top + 110, 432, top + 138, LabelColour);
    SmallText(DecimalText(jar.germsLeft).text, 370, top + 131, 432, top + 162, ValueColour);
  }
}

// The words of a round's end or of the match's, across both jars.
void DrawEnd() {
  const Match& match = game.match;
  char line[TextEntryBytes * 2];
  if (match.stage == MatchOverStage) {
    if (match.winner == 0)
      std::snprintf(line, sizeof line, "%s", Word(WordMatchDrawn));
    else
      std::snprintf(line, sizeof line, "%s %s", SideName(match.winner - 1).c_str(),
                    Word(WordWinsMatch));
  } else if (match.lastRound == RoundShared) {
    std::snprintf(line, sizeof line, "%s", Word(WordRoundShared));
  } else {
    std::snprintf(line, sizeof line, "%s %s",
                  SideName(match.lastRound == RoundToLeft ? 0 : 1).c_str(), Word(WordWinsRound));
  }
  OverJars(DrawTextLarge, line, 60, 250, 760, 330);
  if (match.stage == MatchOverStage && !match.headless)
    OverJars(DrawTextMedium, Word(WordMatchEndNote), 60, 340, 760, 400);
}

void DrawPause() {
  DrawLayoutText(DrawTextLarge, game.text.entry[18], 330, 240, 750, 300, TitleYellow);
  DrawLayoutText(DrawTextLarge, game.text.entry[19], 270, 320, 750, 380,
                 game.menuItem == 0 ? TitleYellow : White);
  DrawLayoutText(DrawTextLarge, Word(WordLeaveMatch), 270, 380, 750, 440,
                 game.menuItem == 1 ? TitleYellow : White);
}

}  // namespace

void DrawMatchScreen() {
  if (!BeginFrame())
    return;
  DrawLayoutBackground(TexMatchBack);
  if (game.paused) {
    DrawPause();
  } else {
    for (int side = 0; side < MatchSides; ++side) DrawSide(side);
    if (game.match.stage != MatchPlaying)
      DrawEnd();
  }
  DrawPanel();
  EndFrame();
}
