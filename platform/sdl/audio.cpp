// SPDX-License-Identifier: MIT
// The sound effects, mixed by the game itself on SDL's audio device.
//
// The mix runs at 22050 Hz, 16-bit, stereo. Each effect owns a fixed number of
// voices; a request starts the effect's first idle voice and does nothing when
// all of them are busy. Playback is one-shot at the file's own volume.
//
// Nine short effects need no more than a sum with clipping, so the game mixes
// them here instead of linking a mixing library: such a library brings some
// forty decoder libraries with it (MIDI, MOD, Ogg, FLAC, MP3...) that the game
// never uses, and about 3 MB of memory with them.
//
// The music is one XM module rendered by libxmp into the same mix, at the mix's
// rate, under the effects: its gain glides to each new volume over about 40 ms,
// and a stopped module fades out within as long before it goes silent.
#include <SDL.h>
#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/home.h"
#include "platform/sdl/sound.h"

namespace platform {

namespace {

constexpr int MixRate = 22050;      // Hz
constexpr int MixChannels = 2;      // stereo
constexpr Uint16 MixSamples = 512;  // sample frames per callback, about 23 ms

struct Sound {
  std::vector<Sint16> samples;  // the whole effect at the mix rate, 1 or 2 channels interleaved
  int channels = 1;             // 1: the same sample goes to both sides
  std::vector<size_t> voices;   // per voice: next sample frame, or Idle
};
constexpr size_t Idle = static_cast<size_t>(-1);

std::map<Effect, Sound> sounds;
// The player's effects volume in tenths, read by the audio thread.
std::atomic<Sint32> effectsTenths{10};
Effect nextEffect = 1;
SDL_AudioDeviceID device = 0;

// Should the program end with the device still open, the device's thread must
// stop before the sounds it reads are destroyed; this is destroyed before them.
struct CloseAtExit {
  ~CloseAtExit() {
    if (device != 0)
      SDL_CloseAudioDevice(device);
    device = 0;
  }
} closeAtExit;

// The music: read by the audio thread with the device locked, swapped by the
// game's thread under the same lock. A track that is replaced or stopped moves
// to `fading` and glides to silence there while the next one rises.
struct Track {
  xmp_context context = nullptr;  // a started player with its module, or none
  float gain = 0.0f;              // the mix's gain now, 0..1 (the audio thread's)
};
struct Music {
  Track playing;
  Track fading;
};
Music music;
std::atomic<int> musicPercent{100};  // the gain the playing track glides to, in percent
// The gain moves by at most this much a sample frame: full scale in about 40 ms.
constexpr float MusicGlide = 1.0f / (0.04f * MixRate);
// Music files are a few tens of KB; anything much larger is no file of ours.
constexpr Sint64 MaxMusicBytes = Sint64{4} << 20;

void FreeMusic(xmp_context context) {
  if (context == nullptr)
    return;
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
}

// Adds a track's next frames into sums, its gain gliding to target. A faded
// track stays silent until the game's thread lets it go (freeing memory has
// no place in the callback).
void MixTrack(Track& track, float target, Sint32* sums, size_t frames) {
  if (track.context == nullptr || (target <= 0.0f && track.gain <= 0.0f))
    return;
  Sint16 rendered[MixSamples * MixChannels];
  // Looping for ever: the module jumps back to its restart position by itself.
  xmp_play_buffer(track.context, rendered, static_cast<int>(frames * MixChannels * sizeof(Sint16)),
                  0);
  float gain = track.gain;
  for (size_t frame = 0; frame < frames; ++frame) {
    if (gain < target)
      gain = std::min(target, gain + MusicGlide);
    else if (gain > target)
      gain = std::max(target, gain - MusicGlide);
    sums[frame * 2] += static_cast<Sint32>(static_cast<float>(rendered[frame * 2]) * gain);
    sums[frame * 2 + 1] += static_cast<Sint32>(static_cast<float>(rendered[frame * 2 + 1]) * gain);
  }
  track.gain = gain;
}

// Adds every playing voice and the music into a block of at most MixFrames
// frames and lets finished voices go idle.
constexpr size_t MixFrames = MixSamples;
void MixBlock(Sint16* out, size_t frames) {
  Sint32 sums[MixFrames * MixChannels] = {};  // per output sample, before clipping
  for (auto& [handle, sound] : sounds) {
    const auto channels = static_cast<size_t>(sound.channels);
    const size_t soundFrames = sound.samples.size() / channels;
    for (size_t& voice : sound.voices) {
      if (voice == Idle)
        continue;
      const size_t count = std::min(frames, soundFrames - voice);
      const Sint16* from = sound.samples.data() + voice * channels;
      for (size_t frame = 0; frame < count; ++frame) {
        const Sint32 left = from[frame * channels];
        const Sint32 right = channels == 2 ? from[frame * 2 + 1] : left;
        sums[frame * 2] += left;
        sums[frame * 2 + 1] += right;
      }
      voice += count;
      if (voice >= soundFrames)
        voice = Idle;
    }
  }
  const Sint32 tenths = effectsTenths.load(std::memory_order_relaxed);
  for (size_t sample = 0; sample < frames * MixChannels; ++sample)
    sums[sample] = sums[sample] * tenths / 10;
  MixTrack(music.fading, 0.0f, sums, frames);
  MixTrack(music.playing, static_cast<float>(musicPercent.load(std::memory_order_relaxed)) / 100.0f,
           sums, frames);
  for (size_t sample = 0; sample < frames * MixChannels; ++sample)
    out[sample] = static_cast<Sint16>(std::clamp<Sint32>(sums[sample], -32768, 32767));
}

// Runs on the audio thread, with the device locked.
void Mix(void*, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<Sint16*>(stream);
  size_t frames = static_cast<size_t>(bytes) / (sizeof(Sint16) * MixChannels);
  while (frames > 0) {
    const size_t block = std::min(frames, MixFrames);
    MixBlock(out, block);
    out += block * MixChannels;
    frames -= block;
  }
}

}  // namespace

void SetEffectsVolume(int tenths) {
  effectsTenths.store(std::clamp(tenths, 0, 10), std::memory_order_relaxed);
}

bool OpenAudio() {
  if (device != 0)
    return true;
  // A machine without a sound card is no failure: the game plays silent and
  // says so in one line, instead of ALSA's many.
  sdl::HoldBackAlsaMessages(true);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sdl::HoldBackAlsaMessages(false);
    std::fprintf(stderr, "tarvanel: no sound (%s); the game plays silent\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = MixRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = MixChannels;
  wanted.samples = MixSamples;
  wanted.callback = Mix;
  // No changes allowed: SDL converts to whatever the card wants.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  sdl::HoldBackAlsaMessages(false);
  if (device == 0) {
    // No sound card (a build server, say): the game runs silent.
    std::fprintf(stderr, "tarvanel: no sound card (%s); the game plays silent\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseAudio() {
  if (device == 0)
    return;
  SDL_CloseAudioDevice(device);  // stops the callback before the sounds go
  device = 0;
  sounds.clear();
  FreeMusic(music.playing.context);
  FreeMusic(music.fading.context);
  music = Music{};
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// A file that is not a RIFF WAVE file, or whose chunks claim more bytes than the
// file holds, is damaged: SDL would set aside the claimed size (gigabytes, from
// four broken bytes) before finding that out, so such a file is refused as
// unreadable at once. Mended: a file that began with WAVE and no RIFF header
// used to pass, and SDL reads such a file without checking its chunk sizes.
bool DamagedWave(SDL_RWops* file) {
  const Sint64 size = SDL_RWsize(file);
  uint8_t header[12];
  if (size < 12 || SDL_RWread(file, header, 1, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return true;
  bool damaged = false;
  Sint64 at = 12;
  uint8_t chunk[8];
  while (!damaged && at + 8 <= size && SDL_RWseek(file, at, RW_SEEK_SET) == at &&
         SDL_RWread(file, chunk, 1, 8) == 8) {
    Uint32 declared = 0;
    std::memcpy(&declared, chunk + 4, sizeof declared);
    const Sint64 length = static_cast<Sint64>(SDL_SwapLE32(declared));
    damaged = at + 8 + length > size;
    at += 8 + length + (length & 1);
  }
  return damaged;
}

// The most memory the conversion of one sound may take. The longest effect
// lasts 2.2 s, about 200 KB at the mix rate; a file at a broken sample rate
// (1 Hz, say) would ask for gigabytes to be stretched to the mix rate, and is
// refused like any unreadable sound.
constexpr size_t MaxConversionBytes = size_t{8} << 20;

// Reads a RIFF WAVE file and converts its samples to 16-bit at the mix rate,
// keeping mono as mono. False for a file that cannot be read or converted.
bool ReadWave(const char* path, Sound& sound) {
  SDL_RWops* file = SDL_RWFromFile(sdl::GameFile(path).c_str(), "rb");
  if (file == nullptr)
    return false;
  if (DamagedWave(file) || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
    SDL_RWclose(file);
    return false;
  }
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(file, 1, &spec, &data, &length) == nullptr)
    return false;
  const Uint8 channels = spec.channels == 1 ? 1 : 2;
  SDL_AudioCVT convert{};
  bool read = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                channels, MixRate) >= 0;
  // The conversion works in place in a buffer len_mult times the file's samples.
  const size_t workBytes = static_cast<size_t>(length) * static_cast<size_t>(convert.len_mult);
  read = read && convert.len_mult > 0 &&
         workBytes / static_cast<size_t>(convert.len_mult) == length &&
         workBytes <= MaxConversionBytes;
  if (read) {
    convert.len = static_cast<int>(length);
    std::vector<Uint8> work(workBytes);
    if (length > 0)
      std::memcpy(work.data(), data, length);
    convert.buf = work.data();
    read = SDL_ConvertAudio(&convert) == 0;
    if (read) {
      const size_t frameBytes = sizeof(Sint16) * channels;
      const size_t frames = static_cast<size_t>(convert.len_cvt) / frameBytes;
      sound.samples.resize(frames * channels);
      if (frames > 0)
        std::memcpy(sound.samples.data(), work.data(), frames * frameBytes);
      sound.channels = channels;
    }
  }
  SDL_FreeWAV(data);
  return read;
}

}  // namespace

Effect LoadEffect(const char* path, int voices) {
  if (device == 0 || path == nullptr || voices <= 0)
    return 0;
  Sound sound;
  // A file without samples leaves the effect absent.
  if (!ReadWave(path, sound) || sound.samples.empty())
    return 0;
  sound.voices.assign(static_cast<size_t>(voices), Idle);
  const Effect handle = nextEffect++;
  SDL_LockAudioDevice(device);
  sounds[handle] = std::move(sound);
  SDL_UnlockAudioDevice(device);
  return handle;
}

void StartEffect(Effect effect) {
  if (device == 0)
    return;
  SDL_LockAudioDevice(device);
  auto found = sounds.find(effect);
  if (found != sounds.end()) {
    // All voices busy: the request is not heard.
    auto& voices = found->second.voices;
    auto idle = std::find(voices.begin(), voices.end(), Idle);
    if (idle != voices.end())
      *idle = 0;
  }
  SDL_UnlockAudioDevice(device);
}

void ReleaseEffect(Effect effect) {
  if (device == 0)
    return;
  SDL_LockAudioDevice(device);  // the mixer may be reading its samples
  sounds.erase(effect);
  SDL_UnlockAudioDevice(device);
}

namespace {

// Reads a whole game file of at most MaxMusicBytes. False when it cannot.
bool ReadMusicFile(const char* path, std::vector<Uint8>& bytes) {
  SDL_RWops* file = SDL_RWFromFile(sdl::GameFile(path).c_str(), "rb");
  if (file == nullptr)
    return false;
  const Sint64 size = SDL_RWsize(file);
  bool read = size > 0 && size <= MaxMusicBytes;
  if (read) {
    bytes.resize(static_cast<size_t>(size));
    read = SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
  }
  SDL_RWclose(file);
  return read;
}

// What every XM module begins with.
constexpr char XmMagic[] = "Extended Module: ";

// Whether the bytes are a whole XM module: its header, every pattern and every
// instrument with its samples inside the file, in the counts the format
// allows. libxmp makes do with a module cut short (it plays what is there);
// the game plays a whole file or none, so a damaged one is heard as silence.
bool WholeXm(const std::vector<Uint8>& bytes) {
  const uint64_t size = bytes.size();
  auto u16 = [&](uint64_t at) -> uint64_t {
    if (at + 2 > size)
      return 0;
    const auto index = static_cast<size_t>(at);  // below the vector's size
    return uint64_t{bytes[index]} | uint64_t{bytes[index + 1]} << 8;
  };
  auto u32 = [&](uint64_t at) { return at + 4 <= size ? u16(at) | u16(at + 2) << 16 : 0; };
  if (size < 80 || std::memcmp(bytes.data(), XmMagic, sizeof XmMagic - 1) != 0)
    return false;
  const uint64_t orders = u16(64), channels = u16(68), patterns = u16(70), instruments = u16(72);
  if (orders < 1 || orders > 256 || channels < 1 || channels > 32 || patterns > 256 ||
      instruments > 128)
    return false;
  uint64_t at = 60 + u32(60);
  for (uint64_t pattern = 0; pattern < patterns; ++pattern) {
    if (at + 9 > size)
      return false;
    at += u32(at) + u16(at + 7);
  }
  for (uint64_t instrument = 0; instrument < instruments; ++instrument) {
    if (at + 29 > size)
      return false;
    const uint64_t samples = u16(at + 27);
    const uint64_t sampleHeader = samples > 0 ? u32(at + 29) : 0;
    if (samples > 16 || (samples > 0 && sampleHeader < 40))
      return false;
    at += u32(at);
    uint64_t sampleBytes = 0;
    for (uint64_t sample = 0; sample < samples; ++sample)
      sampleBytes += u32(at + sample * sampleHeader);
    at += samples * sampleHeader + sampleBytes;
    if (at > size)
      return false;
  }
  return at <= size;
}

// A started player with the module, or none. Only whole XM modules (as our
// tool writes them) reach libxmp: its loaders of the many other formats it
// knows need never see a file of ours.
xmp_context StartModule(const std::vector<Uint8>& bytes) {
  if (!WholeXm(bytes))
    return nullptr;
  xmp_context context = xmp_create_context();
  if (context == nullptr)
    return nullptr;
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    xmp_free_context(context);
    return nullptr;
  }
  if (xmp_start_player(context, MixRate, 0) != 0) {
    xmp_release_module(context);
    xmp_free_context(context);
    return nullptr;
  }
  return context;
}

// Moves the playing track to fade out and puts next (or none) in its place,
// rising from silence. A track still fading from before is let go of: it is
// silent by now unless the game changes tracks twice within 40 ms.
void SwapMusic(xmp_context next) {
  SDL_LockAudioDevice(device);
  if (next == nullptr && music.playing.context == nullptr) {
    SDL_UnlockAudioDevice(device);  // nothing plays: nothing to fade
    return;
  }
  xmp_context gone = music.fading.context;
  music.fading = music.playing;
  music.playing = Track{next, 0.0f};
  SDL_UnlockAudioDevice(device);
  FreeMusic(gone);
}

}  // namespace

bool PlayMusic(const char* path) {
  if (device == 0 || path == nullptr)
    return false;
  std::vector<Uint8> bytes;
  xmp_context next = ReadMusicFile(path, bytes) ? StartModule(bytes) : nullptr;
  SwapMusic(next);
  return next != nullptr;
}

void StopMusic() {
  if (device == 0)
    return;
  SwapMusic(nullptr);
}

void SetMusicVolume(int percent) {
  musicPercent.store(std::clamp(percent, 0, 100), std::memory_order_relaxed);
}

bool sdl::MusicPlaying() {
  if (device == 0)
    return false;
  SDL_LockAudioDevice(device);
  const bool playing = music.playing.context != nullptr || music.fading.gain > 0.0f;
  SDL_UnlockAudioDevice(device);
  return playing;
}

int sdl::VoicesPlaying() {
  if (device == 0)
    return 0;
  SDL_LockAudioDevice(device);
  int playing = 0;
  for (const auto& [handle, sound] : sounds)
    playing += static_cast<int>(std::count_if(sound.voices.begin(), sound.voices.end(),
                                              [](size_t voice) { return voice != Idle; }));
  SDL_UnlockAudioDevice(device);
  return playing;
}

}  // namespace platform
