// SPDX-License-Identifier: MIT
// The match: two jars side by side, attacks between them, rounds and the
// match's end. Its records; the rules of attacks, chance and rounds, each free
// of any jar so that it can be checked on its own (match_rules.cpp); a round's
// frame of both jars (match.cpp); and the computer's side (computer_side.cpp).
#pragma once

#include <cstdint>

#include "computer/computer.h"
#include "rules/jar.h"

constexpr int MatchSides = 2;       // side 0 plays the left jar, side 1 the right
constexpr int32_t RoundsToWin = 3;  // the first to win this many rounds wins the match

// The single halves that wait above a match's jar until they can drop, oldest
// first, each by its colour (1..3); a jar's mouth has eight columns.
constexpr int32_t MostWaitingHalves = 8;
struct WaitingHalves {
  int32_t count = 0;
  int32_t colours[MostWaitingHalves] = {};
  bool operator==(const WaitingHalves&) const = default;
};

// One side of a match: side 0 plays the left jar, side 1 the right.
struct MatchSide {
  Jar jar;
  bool computer = false;
  int32_t strength = 1;        // the computer's: 0 easy, 1 medium, 2 hard (ComputerStrength)
  int32_t level = 1;           // 1..15, the jar's level in every round
  int32_t speed = 1;           // 1..3
  int32_t roundsWon = 0;       // 0..3
  bool keyGate = false;        // this player's key gate
  uint32_t gateFrames = 0;     // frames since this player's gate last ticked
  WaitingHalves waiting;       // halves the other side sent, not dropped yet
  bool halvesFalling = false;  // the falling layer holds dropped halves, not a chain
  uint32_t columnChance = 0;   // the generator that picks the halves' columns
  int32_t lastSent = 0;        // halves this side's last attack sent the other
  int32_t sentFrames = 0;      // frames of play since it went
  // The computer's hands on this jar, started afresh at every round; a demo
  // of a match against the computer replays its presses without recording them.
  ComputerPlayer player;
};

// The stages of a match.
enum MatchStage : int32_t {
  MatchPlaying = 0,
  MatchRoundOver = 1,  // a round's end is shown; the next round comes after it
  MatchOverStage = 2,  // the match's end is shown until a choice is made
  MatchCountdown = 3,  // "Round N" and a count of three before the capsules fall
};

// The choices at the match's end, in their order on the screen.
enum MatchEndChoiceRow : int32_t {
  MatchEndRematch,   // the same set-up again, with a new seed
  MatchEndSettings,  // the set-up page
  MatchEndMenu,      // the More page
  MatchEndChoices
};

// A round's countdown takes this many frames (about two seconds), a third of
// them for each of its three numbers.
constexpr int32_t CountdownFrames = 120;

struct Match {
  MatchSide sides[MatchSides];
  uint32_t seed = 0;  // every jar's germs, capsules and halves come from it
  int32_t round = 0;  // rounds begun, counting from 0
  int32_t stage = MatchPlaying;
  int32_t lastRound = 0;    // how the last round ended (RoundResult)
  int32_t winner = 0;       // 1 left, 2 right, 0 none yet or drawn
  int32_t stageFrames = 0;  // frames the countdown or the round's end has been shown
  int64_t frames = 0;       // frames the match has run, its countdowns not counted
  // Whether the match plays as this version's do: a countdown before each
  // round and the end's choices. A match of a demo recorded before them
  // (version 3 or older) plays as it was recorded: no countdown, and Return at
  // its end leaves for the More page.
  bool latestRules = false;
  int32_t pausedBy = 0;   // who paused: 1 left, 2 right, 0 neither's own key
  bool headless = false;  // a computer match run without a window: it ends the run
};

// The halves a chain sends the other side: one for each run when it cleared
// two or more, at most four, in the colours of the runs. Halves beyond what
// the jar's mouth holds are lost.
void SendAttack(const ChainRuns& chain, WaitingHalves* waiting);
// Takes up to `most` halves from the front of the queue into `colours`;
// returns how many.
int32_t TakeHalves(WaitingHalves* waiting, int32_t most, int32_t* colours);

// Picks `count` distinct columns among the free ones (free[c] true), drawn from
// the match's own chance (NextRandom on a state apart from the jars', so the
// capsules both players draw stay alike whatever attacks fall), in the
// order they are drawn; returns how many it could pick (fewer when fewer are free).
int32_t PickColumns(uint32_t* state, const bool free[8], int32_t count, int32_t* columns);

// The seeds a round gives the jars: both jars take the same germs' seed (so
// that one level gives one jar of germs) and the same capsules' seed (so that
// both draw one sequence of capsules, whatever their levels); each side's
// attack columns come from a seed of their own.
uint32_t GermSeed(uint32_t matchSeed, int32_t round);
uint32_t CapsuleSeed(uint32_t matchSeed, int32_t round);
uint32_t ColumnSeed(uint32_t matchSeed, int32_t side);

// How a frame ends a round. Clearing every germ beats a blocked spawn, so a
// player who clears in the frame the other is blocked wins it; two players who
// end the round the same way in one frame (both clear, or both are blocked)
// share it, and each is given the round.
enum RoundResult : int32_t { RoundGoesOn, RoundToLeft, RoundToRight, RoundShared };
RoundResult DecideRound(const bool cleared[MatchSides], const bool blocked[MatchSides]);
// The winner of a match by its rounds and scores: 1 the left side, 2 the right,
// 0 while nobody has three rounds, or when both reached three in a shared
// round with equal scores (a drawn match); the higher score wins a match whose
// last round both sides won.
int32_t MatchWinner(const int32_t roundsWon[MatchSides], const int32_t score[MatchSides]);
bool MatchOver(const int32_t roundsWon[MatchSides]);

// ---- A match's frames (match.cpp) ----
// Begins a match from `seed` with the sides as `match` holds them (who is the
// computer, each side's level and speed): rounds and scores from nothing, the
// first round's jars filled, the computers' hands started.
void StartMatch(Match& match, uint32_t seed, const JarContext& at);
// Fills a side's jar for a round at its level and speed, its score kept: the
// germs from `germSeed`, then the capsules from `capsuleSeed`.
void FillMatchJar(MatchSide& side, uint32_t germSeed, uint32_t capsuleSeed, const JarContext& at);
// One frame of play: each side's keys (a table of the game's own keys, as
// JarInput takes it), then each jar's update and falling phase, the attacks
// between them, and the round's end when it comes. During a countdown the
// frame only counts (no key acts, nothing falls) until play begins; nothing
// moves once a round's end is shown; the caller does not step a paused match.
// Either player's pause key asks for the pause in `events`.
void MatchStep(Match& match, const uint8_t* const keys[MatchSides], const JarContext& at,
               JarEvents& events);
// The next round after a round's end: both jars filled again, the computers'
// hands started afresh.
void NextRound(Match& match, const JarContext& at);

// ---- The computer's side (computer_side.cpp) ----
// The number a countdown shows in its frame (3, 2, 1), or 0 outside one.
int32_t CountdownNumber(const Match& match);

// Starts the computer's hands on each side for the match's round.
void StartComputerSides(Match& match);
// Fills `keys` with what the computer playing `side` holds in this frame.
void ComputerSideKeys(Match& match, int side, uint8_t keys[256]);
