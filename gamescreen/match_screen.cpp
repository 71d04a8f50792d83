// SPDX-License-Identifier: MIT
// One frame of a match: two jars side by side on the match's background, each
// with its preview and the halves waiting above it, and between them the
// rounds won and each player's score and germs; over them the pause, or the
// end of a round or of the match. Where each of them goes is the placement's
// (match_place.cpp): the 800 x 600 layout's, or the portrait's on a screen
// held upright.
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

const char* Word(::Word word) {
  return game.text.word[word];
}

void DrawWaitingHalves(const MatchSidePlace& at, const WaitingHalves& waiting) {
  const ScreenScale& scale = game.scale;
  for (int32_t i = 0; i < waiting.count; ++i) {
    const float left = at.waitingLeft[i / 4] + at.waitingStep * static_cast<float>(i % 4);
    const JarView view{at.waitingFactor, left - scale.boardLeft * at.waitingFactor,
                       at.waitingTop - scale.boardTop * at.waitingFactor};
    DrawFallingCell(CodeFor(waiting.colours[i], KindSingle), 0,
                    static_cast<int32_t>(scale.boardTop), view);
  }
}

void DrawSide(const MatchPlace& place, int side) {
  const MatchSide& player = game.match.sides[side];
  const MatchSidePlace& at = place.sides[side];
  const Jar& jar = player.jar;
  DrawNextCapsule(jar, at.preview);
  DrawWaitingHalves(at, player.waiting);
  if (jar.capsuleActive)
    DrawCapsule(jar, at.jar);
  else
    DrawFallingLayer(jar, at.jar);
  DrawBoard(jar, at.jar);
}

// A text in its box, in whole pixels (truncated).
void Write(const TextBox& box, const char* text, uint32_t argb) {
  box.draw(text, static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
           static_cast<int>(box.bottom), argb);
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
void OverJars(const TextBox& box, const char* text) {
  constexpr uint32_t Shadow = 0xE0000000;
  const float unit = game.scale.sx;  // the shadow's offset, two layout units
  for (const float x : {-2.0f, 2.0f}) {
    for (const float y : {-2.0f, 2.0f}) {
      // The layout's own truncation: each corner of the box moved, then cut to pixels.
      const TextBox moved{box.left + x * unit, box.top + y * game.scale.sy, box.right + x * unit,
                          box.bottom + y * game.scale.sy, box.draw};
      Write(moved, text, Shadow);
    }
  }
  Write(box, text, TitleYellow);
}

void DrawPanel(const MatchPlace& place) {
  const Match& match = game.match;
  Write(place.roundsLabel, Word(WordRounds), LabelColour);
  char rounds[32];
  std::snprintf(rounds, sizeof rounds, "%d:%d", match.sides[0].roundsWon, match.sides[1].roundsWon);
  Write(place.rounds, rounds, ValueColour);
  for (int side = 0; side < MatchSides; ++side) {
    const Jar& jar = match.sides[side].jar;
    const MatchSidePlace& at = place.sides[side];
    Write(at.name, SideName(side).c_str(), TitleYellow);
    Write(at.scoreLabel, game.text.entry[22], LabelColour);
    Write(at.score, DecimalText(jar.score).text, ValueColour);
    Write(at.germsLabel, game.text.entry[23], LabelColour);
    Write(at.germs, DecimalText(jar.germsLeft).text, ValueColour);
  }
}

// The words of a round's end or of the match's, across both jars.
void DrawEnd(const MatchPlace& place) {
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
  OverJars(place.endLine, line);
  if (match.stage == MatchOverStage && !match.headless)
    OverJars(place.endNote, Word(WordMatchEndNote));
}

void DrawPause(const MatchPlace& place) {
  Write(place.pauseTitle, game.text.entry[18], TitleYellow);
  Write(place.pauseRows[0], game.text.entry[19], game.menuItem == 0 ? TitleYellow : White);
  Write(place.pauseRows[1], Word(WordLeaveMatch), game.menuItem == 1 ? TitleYellow : White);
}

void DrawBackground(const MatchPlace& place) {
  if (place.backgroundParts == 0) {
    DrawLayoutBackground(TexMatchBack);
    return;
  }
  for (int i = 0; i < place.backgroundParts; ++i) {
    const BackgroundPart& part = place.background[i];
    DrawBackgroundPart(TexMatchBack, part.left, part.top, part.right, part.bottom, part.toLeft,
                       part.toTop, part.toRight, part.toBottom);
  }
}

}  // namespace

void DrawMatchScreen() {
  const MatchPlace place = PortraitWanted() ? PortraitMatchPlace() : LandscapeMatchPlace();
  if (!BeginFrame(place.shape))
    return;
  DrawBackground(place);
  if (game.paused) {
    DrawPause(place);
  } else {
    for (int side = 0; side < MatchSides; ++side) DrawSide(place, side);
    if (game.match.stage != MatchPlaying)
      DrawEnd(place);
  }
  DrawPanel(place);
  EndFrame();
}
