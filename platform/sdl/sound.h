// SPDX-License-Identifier: MIT
// The SDL home's sound: the mixer's own helpers.
// Nothing outside platform/sdl and the homes includes it (the layer's own tests
// excepted).
#pragma once

namespace platform::sdl {

// Holds ALSA's own error messages back (true) or lets them through again
// (false), around SDL's opening of the sound card.
void HoldBackAlsaMessages(bool holdBack);

// How many effect voices are sounding now, over all effects.
int VoicesPlaying();

// Whether a music module is playing now (a fading one counts until it is silent).
bool MusicPlaying();

}  // namespace platform::sdl
