// The sound effects over SDL_mixer.
//
// The mix runs at 22050 Hz, 16-bit, stereo. Each effect owns a group of
// mixer channels, one per voice, taken as the effects load; a request starts
// the group's first idle channel and does nothing when all of them are busy.
// Playback is one-shot at the file's own volume.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <map>

#include "platform/platform.h"

namespace platform {

namespace {

struct Sound {
  Mix_Chunk* chunk = nullptr;
  int voices = 0;
};
std::map<Effect, Sound> sounds;
Effect nextEffect = 1;
int channelsTaken = 0;  // mixer channels given to loaded effects
bool audioOpen = false;

}  // namespace

bool OpenAudio() {
  if (audioOpen)
    return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return false;
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    // No sound card (a build server, say): the game runs silent.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(0);
  channelsTaken = 0;
  audioOpen = true;
  return true;
}

void CloseAudio() {
  if (!audioOpen)
    return;
  Mix_HaltChannel(-1);
  for (auto& [handle, sound] : sounds) Mix_FreeChunk(sound.chunk);
  sounds.clear();
  Mix_AllocateChannels(0);
  channelsTaken = 0;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioOpen = false;
}

namespace {

// A RIFF WAVE file whose chunks claim more bytes than the file holds is damaged:
// SDL would set aside the claimed size (gigabytes, from four broken bytes)
// before finding that out, so such a file is refused as unreadable at once.
bool ClaimsMoreThanItHolds(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr)
    return false;  // Mix_LoadWAV reports the missing file itself
  const Sint64 size = SDL_RWsize(file);
  uint8_t header[12];
  bool damaged = false;
  if (size >= 12 && SDL_RWread(file, header, 1, 12) == 12 && std::memcmp(header, "RIFF", 4) == 0 &&
      std::memcmp(header + 8, "WAVE", 4) == 0) {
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
  }
  SDL_RWclose(file);
  return damaged;
}

}  // namespace

Effect LoadEffect(const char* path, int voices) {
  if (!audioOpen || path == nullptr || voices <= 0 || ClaimsMoreThanItHolds(path))
    return 0;
  Mix_Chunk* chunk = Mix_LoadWAV(path);
  if (chunk == nullptr)
    return 0;
  if (chunk->alen == 0) {
    // A file without samples leaves the effect absent.
    Mix_FreeChunk(chunk);
    return 0;
  }
  const int first = channelsTaken;
  if (Mix_AllocateChannels(first + voices) != first + voices) {
    Mix_FreeChunk(chunk);
    return 0;
  }
  const Effect handle = nextEffect++;
  Mix_GroupChannels(first, first + voices - 1, handle);
  channelsTaken += voices;
  sounds[handle] = Sound{chunk, voices};
  return handle;
}

void StartEffect(Effect effect) {
  auto found = sounds.find(effect);
  if (found == sounds.end())
    return;
  // All voices busy: the request is not heard.
  const int channel = Mix_GroupAvailable(effect);
  if (channel >= 0)
    Mix_PlayChannel(channel, found->second.chunk, 0);
}

}  // namespace platform
