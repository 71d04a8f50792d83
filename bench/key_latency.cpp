// SPDX-License-Identifier: MIT
// Key to screen: how long a program's window takes to show a key.
//
//   key_latency WINDOW KEY-FORWARD KEY-BACK PRESSES
//
// Under an X display (Xvfb, no window manager) the probe presses KEY-FORWARD
// once to learn which pixels of WINDOW the key changes (in a menu: where the
// highlight leaves and where it arrives), then presses KEY-BACK and KEY-FORWARD
// by turns, PRESSES times each. Each press is one XTEST key event down and up
// (a tap, as a quick player or a tool gives it), sent at a random moment of the
// frame; the probe then reads back only a small square of the changed pixels,
// again and again (each read costs about a tenth of a millisecond), until it
// differs from before. One line per press: the key and the milliseconds from
// the key going down to the change being seen; "miss" when nothing changed
// within half a second.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Square {
  int x = 0;
  int y = 0;
  int size = 0;
};

std::vector<unsigned long> ReadPixels(Display* display, Window window, int x, int y, int width,
                                      int height) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row));
  }
  XDestroyImage(image);
  return pixels;
}

void Tap(Display* display, KeyCode key) {
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XFlush(display);
}

void Sleep(double milliseconds) {
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
}

// The square of the window around the first pixel that KEY changes, or a
// square of size 0 when the key changes nothing.
Square FindChangedSquare(Display* display, Window window, KeyCode key, int width, int height) {
  const std::vector<unsigned long> before = ReadPixels(display, window, 0, 0, width, height);
  Tap(display, key);
  Sleep(400);
  const std::vector<unsigned long> after = ReadPixels(display, window, 0, 0, width, height);
  if (before.empty() || before.size() != after.size())
    return {};
  constexpr int Size = 16;
  for (size_t index = 0; index < before.size(); ++index) {
    if (before[index] != after[index]) {
      const int x = static_cast<int>(index % static_cast<size_t>(width));
      const int y = static_cast<int>(index / static_cast<size_t>(width));
      return {std::min(std::max(x - Size / 2, 0), width - Size),
              std::min(std::max(y - Size / 2, 0), height - Size), Size};
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: key_latency WINDOW KEY-FORWARD KEY-BACK PRESSES\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "key_latency: no X display\n");
    return 1;
  }
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "key_latency: the display has no XTEST extension\n");
    return 1;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const KeyCode forward = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
  const KeyCode back = XKeysymToKeycode(display, XStringToKeysym(argv[3]));
  const int presses = std::atoi(argv[4]);
  XWindowAttributes attributes;
  if (forward == 0 || back == 0 || presses <= 0 ||
      XGetWindowAttributes(display, window, &attributes) == 0) {
    std::fprintf(stderr, "key_latency: no such window or key\n");
    return 1;
  }

  const Square square =
      FindChangedSquare(display, window, forward, attributes.width, attributes.height);
  if (square.size == 0) {
    std::fprintf(stderr, "key_latency: %s changes nothing in the window\n", argv[2]);
    return 1;
  }
  std::mt19937 chance(12345);
  std::uniform_real_distribution<double> pause(60.0, 140.0);
  for (int press = 0; press < 2 * presses; ++press) {
    const bool goingBack = press % 2 == 0;  // the first key already went forward
    Sleep(pause(chance));
    const std::vector<unsigned long> before =
        ReadPixels(display, window, square.x, square.y, square.size, square.size);
    const Clock::time_point down = Clock::now();
    Tap(display, goingBack ? back : forward);
    bool seen = false;
    while (Clock::now() - down < std::chrono::milliseconds(500)) {
      if (ReadPixels(display, window, square.x, square.y, square.size, square.size) != before) {
        seen = true;
        break;
      }
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - down).count();
    const char* key = goingBack ? argv[3] : argv[2];
    if (seen) {
      std::printf("%s %.2f\n", key, milliseconds);
    } else {
      std::printf("%s miss\n", key);
    }
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
