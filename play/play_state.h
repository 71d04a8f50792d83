// SPDX-License-Identifier: MIT
// One game in play as the rules run it, without a screen: the player's options
// and keys, the frame clock (the frame-rate window, SpeedClass, the key gate),
// the keys as the game reads them, the jar and the pause, and the result.
// GameState is made of it; the verifier runs one on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "demo/replay_link.h"
#include "rules/jar.h"
#include "rules/key_codes.h"
#include "rules/rules.h"

// What the player does with the keys. Each action has one key of the keyboard
// and one or more buttons of a pad; the game's own keys (KeyCode) stand for the actions,
// so the screens read an action as they always read its key.
enum Action : int32_t {
  ActionLeft,      // Left: move left
  ActionRight,     // Right: move right
  ActionTurn,      // Space: turn clockwise
  ActionTurnBack,  // Up: turn anticlockwise, and up in the menus
  ActionDrop,      // Down: drop fast, and down in the menus
  ActionPause,     // Escape: pause, and back in the menus
  ActionSave,      // F5: save the game
  ActionChoose,    // Return: choose a menu row
  ActionMore,      // Tab: the More page
  ActionCount
};

enum Language : int32_t {
  LanguageAutomatic = 0,
  LanguageEnglish = 1,
  LanguageGerman = 2,
  LanguageCount
};

// The paces the Options page offers, fastest first, in percent; and the
// loudest of the volumes, which run from 0 (silence) up to it.
constexpr std::array<int32_t, 4> Paces = {100, 75, 50, 25};
constexpr int32_t LoudestVolume = 10;

// The game's own key of each action, in the order of Action.
constexpr std::array<int32_t, ActionCount> ActionKeys = {
    KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown, KeyEscape, KeyF5, KeyReturn, KeyTab};

// A set of a pad's buttons: bit i is the button of code KeyPadUp + i, or of
// the second pad's KeySecondPadUp + i.
constexpr uint16_t PadBit(int code) {
  return static_cast<uint16_t>(1u << (code >= KeyPadUp ? code - KeyPadUp : code - KeySecondPadUp));
}

// Which key of the keyboard and which buttons of a pad give each action. The
// shipped layout is the game's own keys, and on a pad the D-pad (and the left
// stick, which holds the D-pad's buttons) for the arrows, A to turn and to
// choose, X to turn back, B and Start to pause, Back to save and Y for More.
struct KeyBindings {
  std::array<int32_t, ActionCount> keyboard = ActionKeys;
  std::array<uint16_t, ActionCount> pad = {
      PadBit(KeyPadLeft), PadBit(KeyPadRight),
      PadBit(KeyPadA),    static_cast<uint16_t>(PadBit(KeyPadUp) | PadBit(KeyPadX)),
      PadBit(KeyPadDown), static_cast<uint16_t>(PadBit(KeyPadB) | PadBit(KeyPadStart)),
      PadBit(KeyPadBack), PadBit(KeyPadA),
      PadBit(KeyPadY)};
  bool operator==(const KeyBindings&) const = default;
};

// The actions of a match's player: moving, turning, dropping and pausing (the
// first MatchActions of Action). In a match of two at one keyboard, player one
// plays on its left (A and D move, W turns, Q turns back, S drops, E pauses),
// player two on the arrows and the keys beside them (Right Control turns, Up
// turns back, Down drops, Right Shift pauses); each has a pad of their own,
// with the single player's buttons. Against the computer the human plays with
// the single player's keys.
constexpr int MatchActions = ActionPause + 1;
constexpr KeyBindings MatchKeys(int side) {
  KeyBindings keys;
  keys.keyboard =
      side == 0 ? std::array<int32_t, ActionCount>{0x1E, 0x20, 0x11, 0x10, 0x1F, 0x12}
                : std::array<int32_t, ActionCount>{KeyLeft, KeyRight, 0x9D, KeyUp, KeyDown, 0x36};
  for (int action = MatchActions; action < ActionCount; ++action) keys.pad[action] = 0;
  return keys;
}
// The Options page's Music row: one of the three tracks, each in turn (the
// next one at each new level or game), or no music.
enum MusicChoice : int32_t {
  MusicOff,
  MusicTrack1,
  MusicTrack2,
  MusicTrack3,
  MusicEachInTurn,
  MusicChoices
};

// What the player chose on the Options page; kept in options.cfg in the
// player's folder. The defaults are the game as it always was.
struct PlayerOptions {
  int32_t language = LanguageAutomatic;
  int32_t musicVolume = 6;     // 0..10; 0 is silence
  int32_t effectsVolume = 10;  // 0..10; 0 is silence
  int32_t pace = 100;  // percent of the capsule's sinking and the pieces' fall: 100, 75, 50, 25
  bool reducedMotion = false;  // the title shows its pictures at once; the big germs stand still
  KeyBindings keys;
  std::array<KeyBindings, 2> matchKeys = {MatchKeys(0), MatchKeys(1)};  // a match's two players
  int32_t musicTrack = MusicTrack1;  // MusicChoice: what a game plays
};

// The player's online options, kept in options.cfg beside the others but no
// part of a run: a demo never carries them, and nothing of them changes play.
struct OnlineOptions {
  bool on = false;     // nothing leaves the machine while this is off
  std::string server;  // the ranking server's address ("https://...")
  std::string name;    // the name the day's ranking shows
  bool operator==(const OnlineOptions&) const = default;
};

// One day of today's jar, as daily.sav keeps it: the result of the day's first game.
struct DailyResult {
  int32_t day = 0;       // days since 1970-01-01, UTC (rules/daily.h)
  bool cleared = false;  // every germ of the jar was destroyed
  int32_t timeMs = 0;    // ms from the game's start to its end (the clearing, or the loss)
  int32_t score = 0;     // points reached, 0..HighestCount
  bool operator==(const DailyResult&) const = default;
};
constexpr int DailyHistoryDays = 400;  // the newest days daily.sav keeps

// Today's jar: the history of daily.sav and the daily game in play.
struct DailyState {
  DailyResult history[DailyHistoryDays] = {};  // days in rising order
  int32_t days = 0;                            // entries of history in use, 0..DailyHistoryDays
  bool playing = false;                        // the game in play is a day's jar
  bool practice = false;  // that day had its result already when the game began
  int32_t day = 0;        // the day of the jar in play
  bool shared = false;    // its result page has shared it
};

// The game in play, or the last one, as a replay or a shared text tells it:
// the result a link claims.
using GameResult = demo::Claim;

struct PlayState {
  // --- The frame clock ---
  int32_t windowStart = 0;       // ms tick at which the frame-rate window began
  int32_t windowFrames = 0;      // frames counted in the open window
  int32_t fpsCount = 0;          // frames counted in the last closed window
  float framesPerSecond = 0.0f;  // fpsCount as a float
  float SpeedClass = 0.0f;       // factor on every per-frame motion: 1, 2 or 3
  uint32_t gateFrames = 0;       // frames since the key gate last ticked
  int64_t frame = 0;             // frames run since start-up

  PlayerOptions options;

  // --- The keys ---
  uint8_t KeyState[256] = {};  // the game's own keys (KeyCode) as the bindings give them
  uint8_t heldKeys[256] = {};  // the machine's keys and pad buttons as the platform handed them
  // The pad's buttons seen by the last two frames that read the keys, for
  // "choose", which a pad button gives only in the first frame of its press.
  int64_t padFrame = -1;        // frame of the last read
  uint16_t padHeld = 0;         // buttons held then
  int64_t padFrameBefore = -1;  // the read before that one
  uint16_t padHeldBefore = 0;
  bool keyGate = false;  // while set, gated keys do not act

  // --- The single-player game: its jar, and what is not a jar's ---
  Jar jar;
  JarShown shownFalls;     // the falling phase as this frame's picture shows it
  int32_t bestScore = 0;   // best score of the current mode
  float germPhase = 1.0f;  // 1.0 .. 4.0, germ picture cycle
  float germAngle[3] = {5.2359877f, 7.3303833f, 3.1415927f};  // radians, big germ swing
  int16_t germAngleDir[3] = {1, 1, 1};                        // +1 or -1
  bool paused = false;                                        // the pause menu is up
  bool frameRateShown = false;                                // F toggles the frame counter
  int32_t menuItem = 0;     // highlighted row (the pause menu's, and the menus')
  int32_t soundOption = 1;  // 0/1: effects play during a game

  // --- Today's jar, and the result of the game in play ---
  DailyState daily;
  uint32_t gameStartTick = 0;  // ms tick of the frame in which the game in play began
  bool gameEnded = false;      // its current level has ended and `result` tells how
  GameResult result;           // the game in play at the end of its last level
};
