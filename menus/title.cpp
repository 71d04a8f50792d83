// SPDX-License-Identifier: MIT
// The title sequence: the logo fades in, is held and fades out, then the loading
// picture fades in and is held. No key is read; the frame loop loads the game
// textures and sounds once the sequence has finished.
#include "graphics/graphics.h"
#include "menus/menus.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

// Reduced motion: each picture shows at once and is held as long as the fading
// sequence holds it fully shown, then the next shows at once.
void StillTitleStep() {
  const float s = game.SpeedClass;
  game.titleFade = 255.0f;
  game.titleHold += 1.0f;
  if (game.titleStep <= 1) {
    game.titleStep = 1;
    if (game.titleHold > 110.0f * s) {
      game.titleStep = 3;
      game.titleHold = 0.0f;
    }
  } else if (game.titleHold > 70.0f * s) {
    game.titleStep = 4;
  }
}

}  // namespace

void TitleStep() {
  if (game.options.reducedMotion) {
    StillTitleStep();
    return;
  }
  // The rules run in this order, each seeing what the ones before it changed.
  const float s = game.SpeedClass;
  const float fadeStep = 3.0f * s;
  // 1. The logo fades in.
  if (game.titleStep == 0 && game.titleFade < 250.0f)
    game.titleFade += fadeStep;
  // 2. Once it is (nearly) fully shown, the logo is held.
  if (game.titleFade > 245.0f && (game.titleStep == 0 || game.titleStep == 1) &&
      game.titleHold < 255.0f * s) {
    game.titleStep = 1;
    game.titleHold += 1.0f;
  }
  // 3. After its hold the logo fades out; the loading picture follows.
  if (game.titleStep == 1) {
    if (game.titleFade > 4.0f && game.titleHold > 110.0f * s)
      game.titleFade -= fadeStep;
    if (game.titleFade <= fadeStep + 1.0f) {
      game.titleStep = 2;
      game.titleHold = 0.0f;
    }
  }
  // 4. The loading picture fades in, in the same frame that the logo went.
  if (game.titleStep == 2 && game.titleFade < 249.0f)
    game.titleFade += fadeStep;
  // 5. Then it is held.
  if (game.titleFade > 245.0f && (game.titleStep == 2 || game.titleStep == 3) &&
      game.titleHold < 255.0f * s) {
    game.titleStep = 3;
    game.titleHold += 1.0f;
  }
  // 6. Held long enough: the sequence is finished.
  if (game.titleStep == 3 && game.titleHold > 70.0f * s)
    game.titleStep = 4;
}

void DrawTitle() {
  if (!BeginFrame())
    return;
  // The fade can overshoot 255 when the speed class rises mid-fade; the picture
  // is then simply fully shown.
  uint32_t alpha = 0;
  if (game.titleFade > 255.0f) {
    alpha = 255;
  } else if (game.titleFade > 0.0f) {
    alpha = static_cast<uint32_t>(game.titleFade);
  }
  const TextureId picture = game.titleStep <= 1 ? TexLogos : TexLoading;
  const platform::Vec2 size{game.scale.sx, game.scale.sy};
  const platform::Vec2 at{272.0f * game.scale.sx, 172.0f * game.scale.sy};
  SpriteDraw(picture, 0, 0, 256, 256, &size, nullptr, 0.0f, &at, alpha << 24 | 0x00FFFFFFu);
  EndFrame();
}

// The frame in which the title sequence has run its course: the rest of the
// pictures and the sounds are loaded while the loading picture, fully shown,
// stays on screen. Nothing is drawn in this frame.
void EndTitleSequence() {
  LoadGameTextures();
  SetUpSound();
  game.titleFade = 0.0f;
  DropLoadingPicture();
  game.titleStep = 0;
  game.scene = SceneMenu;
}
