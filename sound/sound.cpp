// SPDX-License-Identifier: MIT
#include "sound/sound.h"

#include <cstdio>

#include "platform/platform.h"
#include "sound/music.h"
#include "state/game_state.h"

namespace {

// Every effect can sound up to five times at once.
constexpr int VoicesPerEffect = 5;

struct SoundBank {
  bool open = false;   // the mixer is open
  bool tried = false;  // the mixer was asked to open, and opened or failed
  platform::Effect effects[EffectCount] = {};
};
SoundBank bank;

// The order in which the effects are loaded.
constexpr const char* EffectFiles[EffectCount] = {
    "sounds/menu.wav",     "sounds/move.wav", "sounds/die.wav",
    "sounds/fail.wav",     "sounds/save.wav", "sounds/victory.wav",
    "sounds/gameover.wav", "sounds/sovp.wav", "sounds/germdie.wav",
};

// Indexed by EffectId, so the order must match the enum and EffectFiles.
constexpr const char* EffectNames[EffectCount] = {
    "menu", "move", "die", "fail", "save", "victory", "gameover", "sovp", "germdie",
};

std::FILE* effectsLog = nullptr;

}  // namespace

const char* EffectName(EffectId id) {
  return id >= 0 && id < EffectCount ? EffectNames[id] : "";
}

bool OpenEffectsLog(const char* path) {
  // Closing first lets a second call switch files without leaking the earlier handle; if the new
  // open fails, logging stays off.
  CloseEffectsLog();
  effectsLog = platform::OpenFile(path, "wb");  // LF lines on every system
  return effectsLog != nullptr;
}

void CloseEffectsLog() {
  if (effectsLog)
    std::fclose(effectsLog);
  // Null makes a repeated close harmless and stops PlayEffect from writing to a closed file.
  effectsLog = nullptr;
}

const char* EffectPath(EffectId id) {
  return id >= 0 && id < EffectCount ? EffectFiles[id] : "";
}

void SetUpSound() {
  if (!game.settings.soundOn)
    return;
  bank.tried = true;
  if (!platform::OpenAudio()) {
    // No sound device: the game runs silent, the menus included.
    game.settings.soundOn = false;
    return;
  }
  bank.open = true;
  ApplyVolumes();
  for (int id = 0; id < EffectCount; ++id) {
    bank.effects[id] = platform::LoadEffect(EffectFiles[id], VoicesPerEffect);
  }
}

bool OpenMixerForMusic() {
  if (bank.open)
    return true;
  if (bank.tried || game.options.musicTrack == MusicOff)
    return false;
  // The effects are switched off: the mixer opens for the music alone, and
  // a machine without a sound device stays silent as before.
  bank.tried = true;
  bank.open = platform::OpenAudio();
  if (bank.open)
    ApplyVolumes();
  return bank.open;
}

void ApplyVolumes() {
  platform::SetEffectsVolume(game.options.effectsVolume);
}

void ForgetSound() {
  if (bank.open)
    platform::CloseAudio();
  bank = SoundBank{};
  ForgetMusic();
}

void PlayEffect(EffectId id) {
  if (id < 0 || id >= EffectCount)
    return;
  // Logged before the handle check, so a silent run still records requests: EffectMove at frame
  // 120 writes "120 move".
  if (effectsLog) {
    std::fprintf(effectsLog, "%lld %s\n", static_cast<long long>(game.frame), EffectNames[id]);
    std::fflush(effectsLog);
  }
  if (bank.effects[id] == 0)
    return;
  platform::StartEffect(bank.effects[id]);
}

void PlayMenuEffect(EffectId id) {
  if (game.settings.soundOn)
    PlayEffect(id);
}

// A request blocked here never reaches PlayEffect, so it is not logged either.
void PlayGameEffect(EffectId id) {
  if (game.soundOption && game.settings.soundOn)
    PlayEffect(id);
}

void PlayJarEffects(const JarEvents& events) {
  for (int32_t i = 0; i < events.count; ++i)
    PlayGameEffect(static_cast<EffectId>(events.effects[static_cast<size_t>(i)]));
}
