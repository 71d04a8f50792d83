// SPDX-License-Identifier: MIT
#include "shell/text_log.h"

#include <cstdio>

#include "graphics/graphics.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// Writes panel and text lines to one shared log file through two callbacks, which are registered
// while the file is open and take the frame number from game as they run.
std::FILE* logFile = nullptr;

void LogPanel(const char* name, const platform::TextExtent& box) {
  std::fprintf(logFile, "panel %lld %d %d %d %d %s\n", static_cast<long long>(game.frame), box.left,
               box.top, box.right, box.bottom, name);
}

void LogText(const char* text, const platform::TextExtent& drawn, const char* panel) {
  std::fprintf(logFile, "%lld %d %d %d %d %s ", static_cast<long long>(game.frame), drawn.left,
               drawn.top, drawn.right, drawn.bottom, panel);
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '\n')
      std::fputs("\\n", logFile);
    else if (*at == '\\')
      std::fputs("\\\\", logFile);
    else
      std::fputc(*at, logFile);
  }
  std::fputc('\n', logFile);
}

constexpr TextWatcher Watcher{LogPanel, LogText};

}  // namespace

bool OpenTextLog(const char* path) {
  logFile = platform::OpenFile(path, "wb");
  if (logFile == nullptr)
    return false;
  std::fputs("# frame left top right bottom panel text; panel frame left top right bottom name\n",
             logFile);
  // Registered only once logFile is set, since both callbacks write to it without a null check.
  WatchTexts(&Watcher);
  return true;
}

void CloseTextLog() {
  if (logFile == nullptr)
    return;
  // Unhooked before the close, so that no callback writes to a closed file.
  WatchTexts(nullptr);
  std::fclose(logFile);
  logFile = nullptr;
}
