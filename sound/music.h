// SPDX-License-Identifier: MIT
// Music: what plays when. The menus play the calm track softly; a game plays
// the player's choice (each in turn: the next track at each new level or
// game), softer while paused; the end of a level or a game is heard alone.
// Music is no part of the game's state: nothing here is saved, dumped or
// recorded, and a run plays the same with or without it.
#pragma once

#include <string>

const char* MusicTrackPath(int track);  // "music/track1.xm" for 1..3, else ""
// A track's name as its module carries it ("Bright Jar"), read once from the
// module's header; empty when the module cannot be read or names no title.
std::string MusicTrackTitle(int track);

// Once a frame, after the scene's handlers: asks the mixer for the track and
// the loudness this frame calls for, when they differ from the last frame's.
void UpdateMusic();
// Forgets what was playing, which tracks it said cannot play and the names
// it read (the mixer closed with the sound).
void ForgetMusic();
