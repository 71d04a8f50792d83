// SPDX-License-Identifier: MIT
// Picture files (PNG or JPEG, known by content), read a row at a time.
// Nothing outside platform/sdl and the homes includes it (the layer's own tests
// excepted).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// Rows come as ARGB8888, top to bottom. Open gives null for a file that cannot
// be read.
struct PictureFile;
PictureFile* OpenPictureFile(const char* path);
void PictureFileSize(const PictureFile* picture, int* width, int* height, bool* hasAlpha);
// False once the picture has no more rows or a row is damaged.
bool ReadPictureRow(PictureFile* picture, uint32_t* row);
void ClosePictureFile(PictureFile* picture);
// The rows not yet read as an ARGB8888 surface of the whole picture (rows
// already read stay blank), or null.
SDL_Surface* ReadPictureSurface(PictureFile* picture);
// The whole picture as an ARGB8888 surface, or null.
SDL_Surface* LoadPictureFile(const char* path);
// Writes ARGB8888 pixels (rows of width * 4 bytes) as a PNG file.
bool SavePng(const char* path, const uint32_t* argb, int width, int height);

}  // namespace platform::sdl
