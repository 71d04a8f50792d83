// SPDX-License-Identifier: MIT
// Panels of the layout and the watcher of the texts drawn in them.
#include "graphics/graphics.h"

namespace {

// Only the pointer is kept, so the name must stay valid until the panel is closed or replaced.
const char* openPanel = nullptr;
// Also held by pointer: the watcher must outlive its use, and null turns watching off.
const TextWatcher* watching = nullptr;

}  // namespace

void OpenPanel(const char* name, float left, float top, float right, float bottom) {
  OpenPixelPanel(name, {ScaleX(left), ScaleY(top), ScaleX(right), ScaleY(bottom)});
}

void OpenPixelPanel(const char* name, const platform::TextExtent& pixels) {
  openPanel = name;
  // Either callback may be null, so a watcher can follow panels or texts alone.
  if (watching != nullptr && watching->panel != nullptr)
    watching->panel(name, pixels);
}

void ClosePanel() {
  openPanel = nullptr;
}

const char* OpenPanelName() {
  return openPanel != nullptr ? openPanel : "-";
}

void WatchTexts(const TextWatcher* watcher) {
  watching = watcher;
}

void NoteText(const char* text, const platform::TextExtent& drawn) {
  // A text whose drawn extent has no width is not reported.
  if (watching != nullptr && watching->text != nullptr && drawn.right > drawn.left)
    watching->text(text, drawn, OpenPanelName());
}
