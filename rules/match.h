// SPDX-License-Identifier: MIT
// The match: two jars side by side, attacks between them, rounds and the
// match's end. What a round's frame does with both jars is in rules/match.cpp;
// the pieces here are the rules themselves, free of any jar, so each can be
// checked on its own.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

constexpr int MatchSides = 2;       // side 0 plays the left jar, side 1 the right
constexpr int32_t RoundsToWin = 3;  // the first to win this many rounds wins the match

// Counts one cleared run of `colour` (1..3) into the chain.
void NoteChainRun(ChainRuns* chain, int32_t colour);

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

// ---- A match's frames (rules/match.cpp), on game.match ----
// Begins a match from `seed` with the sides as game.match holds them (who is
// the computer, each side's level and speed): rounds and scores from nothing,
// the first round's jars filled, the scene the match's.
void StartMatch(uint32_t seed);
// Fills a side's jar for a round at its level and speed, its score kept: the
// germs from `germSeed`, then the capsules from `capsuleSeed`.
void FillMatchJar(MatchSide& side, uint32_t germSeed, uint32_t capsuleSeed);
// One frame of play: each side's keys (a table of the game's own keys, as
// JarInput takes it), then each jar's update and falling phase, the attacks
// between them, and the round's end when it comes. Nothing moves while the
// match is paused or a round's end is shown.
void MatchStep(const uint8_t* const keys[MatchSides]);
// The next round after a round's end: both jars filled again.
void NextRound();
