// SPDX-License-Identifier: MIT
// Sound: the nine effects and when they may play.
#pragma once

#include "rules/jar.h"  // EffectId, JarEvents

const char* EffectPath(EffectId id);  // "sounds/menu.wav"
const char* EffectName(EffectId id);  // "menu"

// Writes one line "FRAME EFFECT" to the file for every effect request that
// reaches PlayEffect, whether or not a voice was free. False when it can't be made.
bool OpenEffectsLog(const char* path);
void CloseEffectsLog();

// Opens the mixer and loads the effects when sound is switched on; clears
// game.settings.soundOn when the mixer cannot open.
void SetUpSound();
// Opens the mixer for the music when the effects did not (their switch is off);
// true when it is open. Tried once: a mixer that failed is not asked again.
bool OpenMixerForMusic();
// Hands the player's volumes (game.options) to the mixer.
void ApplyVolumes();
// Forgets every effect and closes the mixer.
void ForgetSound();
// Plays an effect on a free voice; an absent effect does nothing.
void PlayEffect(EffectId id);
// The two enable rules: menu pages need soundOn; the game scene needs soundOption too.
void PlayMenuEffect(EffectId id);
void PlayGameEffect(EffectId id);
// Every effect a rules call asked for, in order, by the game scene's rule.
void PlayJarEffects(const JarEvents& events);
