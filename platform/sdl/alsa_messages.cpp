// SPDX-License-Identifier: MIT
// ALSA's own error messages, held back while SDL opens the sound card.
//
// On a machine without a sound card ALSA prints some eight lines of its own
// ("cannot find card", "Unknown PCM default"...) before SDL gives up on it. The
// game runs silent then, and says so in one line of its own; ALSA's lines would
// only bury it. ALSA is reached through dlopen, as SDL itself reaches it, so the
// game needs no ALSA at build time and a machine without ALSA simply has nothing
// to hold back.
#include <dlfcn.h>

#include "platform/sdl/sound.h"

namespace platform::sdl {

namespace {

// ALSA's error handler: the source place, the error number and a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void* alsa = nullptr;  // the library, held while its messages are held back

}  // namespace

void HoldBackAlsaMessages(bool holdBack) {
  if (holdBack && alsa == nullptr) {
    alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  }
  if (alsa == nullptr)
    return;
  auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr)
    setHandler(holdBack ? SayNothing : nullptr);  // null: ALSA's own printing again
  if (!holdBack) {
    dlclose(alsa);
    alsa = nullptr;
  }
}

}  // namespace platform::sdl
