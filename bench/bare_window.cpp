// SPDX-License-Identifier: MIT
// The least a program on the game's libraries costs: an 800 x 600 window drawn
// by SDL's software renderer, presented through X's shared memory as the game
// presents it, the sound device open at the game's format, and one line of
// text in the face fontconfig finds for bold Arial, redrawn every frame at
// 60 Hz. No picture, no sound and no rule of the game. scripts/bench measures
// its memory beside the game's and LTris's, as the floor the game stands on.
//   bare_window [seconds]   default 30
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/home.h"

namespace {

void Silence(void*, Uint8* stream, int bytes) {
  SDL_memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0)
    return 1;
  SDL_AudioSpec wanted{};
  wanted.freq = 22050;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = Silence;
  const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (audio != 0)
    SDL_PauseAudioDevice(audio, 0);
  TTF_Font* font = TTF_OpenFont(platform::sdl::BoldArialFile().c_str(), 30);
  SDL_Window* window =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (font == nullptr || renderer == nullptr)
    return 1;
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds) * 1000;
  bool running = true;
  while (running && SDL_GetTicks64() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) running = running && event.type != SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 20, 30, 80, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Press Return to play", {255, 255, 255, 255});
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text)) {
      const SDL_Rect place{100, 100, text->w, text->h};
      SDL_RenderCopy(renderer, texture, nullptr, &place);
      SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(text);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  if (audio != 0)
    SDL_CloseAudioDevice(audio);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
