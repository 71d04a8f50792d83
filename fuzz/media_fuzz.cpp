// SPDX-License-Identifier: MIT
// Pictures, sounds and music through the real SDL platform, on any bytes: a
// file that is not a picture, a sound or a module the game can use is refused
// (handle 0, or no music); one that is can be drawn and played. Runs on SDL's
// dummy video and audio drivers.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "platform/platform.h"
#include "platform/run_control.h"

namespace {

bool SetUpOnce() {
  platform::RunHeadless();
  const platform::WindowSpec window{"Tarvanel", "TARVANEL", 64, 64, false, nullptr};
  return platform::CreateGameWindow(window) && platform::CreateRenderer(64, 64) &&
         platform::OpenAudio();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpOnce();
  FUZZ_CHECK(ready);
  FuzzFolder folder;
  FuzzFolder::Put("input.txe", data, size);

  const platform::Texture texture = platform::LoadTexture("input.txe");
  if (texture != 0) {
    int width = 0, height = 0;
    platform::TextureSize(texture, &width, &height);
    FUZZ_CHECK(width > 0 && height > 0);
    FUZZ_CHECK((width & (width - 1)) == 0 && (height & (height - 1)) == 0);
    platform::Clear(0xFF000000u);
    platform::DrawSprite(texture, 0, 0, width, height, {0.25f, 0.25f}, {8, 8}, 1.5707964f, {4, 4},
                         0xFFFFFFFFu);
    platform::ReleaseTexture(texture);
  }

  // Each input's sound goes with it: kept, a long search's effects would fill
  // the memory limit with nothing wrong in the game.
  const platform::Effect effect = platform::LoadEffect("input.txe", 5);
  if (effect != 0) {
    platform::StartEffect(effect);
    platform::ReleaseEffect(effect);
  }

  // A module that plays is let go of again: the next input's replaces it.
  if (platform::PlayMusic("input.txe"))
    platform::StopMusic();
  return 0;
}
