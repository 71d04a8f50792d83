// SPDX-License-Identifier: MIT
// Picture files: PNG and JPEG, recognised by their first bytes whatever the
// extension, read a row at a time as ARGB8888; and PNG screenshots written.
//
// Reading a row at a time lets a full-screen background be stretched to the
// screen straight from its file, without the whole decoded picture in memory.
// Both libraries report a damaged file by jumping back to the setjmp of the
// call that met it; the functions that call them hold nothing that needs a
// destructor across such a jump.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/files.h"
#include "platform/sdl/home.h"

namespace platform::sdl {

namespace {

// Pictures wider or taller than this are refused as damaged. The game's biggest
// is 1024 texels; this leaves room for a full-screen background drawn at the
// size of a 2560 x 1600 desktop. Mended: at 4096 a side, a 66 KB progressive
// JPEG or an interlaced PNG, both decoded whole, took over 100 MB.
constexpr int MaxPictureSide = 2560;

// The most memory libpng may set aside at once. Its own blocks are rows (at most
// 2560 pixels of 8 bytes) and chunks other than the pixels (text, colour
// profiles), which 8 MB holds; an interlaced picture's pixels are ours.
constexpr png_alloc_size_t MaxPngChunkBytes = 8000000;

// The most working memory libjpeg may take for one picture. A progressive JPEG
// keeps every coefficient of the picture until its last scan, 2 bytes a sample:
// 39 MB for the largest picture allowed, in full colour. A file that would need
// more is refused as damaged rather than allowed to grow.
constexpr long MaxJpegMemory = 48L << 20;

uint32_t Argb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
         static_cast<uint32_t>(green) << 8 | blue;
}

// ---- PNG ----

struct PngFile {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> bytes;   // one row as RGBA, or the whole picture if interlaced
  std::vector<png_bytep> rows;  // an interlaced picture's rows in bytes
  bool interlaced = false;
};

void PngWarning(png_structp, png_const_charp) {}  // warnings do not stop a picture

// Mended: a text chunk whose length claimed a gigabyte had that much set aside
// before the file ran out, since libpng only warns about a chunk too large for
// its limit. A block beyond the limit is refused: a chunk that asked for it is
// skipped, and any other request fails the picture as damaged.
png_voidp PngAllocate(png_structp, png_alloc_size_t size) {
  return size <= MaxPngChunkBytes ? std::malloc(size) : nullptr;
}
void PngRelease(png_structp, png_voidp block) {
  std::free(block);
}

void PngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// Reads the header and sets the transforms that give 8-bit RGBA rows. An
// interlaced picture is decoded whole here, since its rows come in passes.
bool OpenPng(FILE* file, PngFile& png, int* width, int* height, bool* hasAlpha) {
  png.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, nullptr,
                                     PngAllocate, PngRelease);
  if (png.png == nullptr)
    return false;
  png.info = png_create_info_struct(png.png);
  if (png.info == nullptr)
    return false;
  if (setjmp(png_jmpbuf(png.png)))
    return false;
  png_set_user_limits(png.png, MaxPictureSide, MaxPictureSide);
  png_set_chunk_malloc_max(png.png, MaxPngChunkBytes);
  png_init_io(png.png, file);
  png_read_info(png.png, png.info);
  const png_byte colourType = png_get_color_type(png.png, png.info);
  *hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
              png_get_valid(png.png, png.info, PNG_INFO_tRNS) != 0;
  png_set_expand(png.png);
  png_set_strip_16(png.png);
  png_set_gray_to_rgb(png.png);
  png_set_add_alpha(png.png, 0xFF, PNG_FILLER_AFTER);
  png.interlaced = png_get_interlace_type(png.png, png.info) != PNG_INTERLACE_NONE;
  if (png.interlaced)
    png_set_interlace_handling(png.png);
  png_read_update_info(png.png, png.info);
  *width = static_cast<int>(png_get_image_width(png.png, png.info));
  *height = static_cast<int>(png_get_image_height(png.png, png.info));
  if (*width <= 0 || *height <= 0 ||
      png_get_rowbytes(png.png, png.info) != static_cast<size_t>(*width) * 4)
    return false;
  const size_t rowBytes = static_cast<size_t>(*width) * 4;
  png.bytes.resize(png.interlaced ? rowBytes * static_cast<size_t>(*height) : rowBytes);
  if (png.interlaced) {
    png.rows.resize(static_cast<size_t>(*height));
    for (size_t row = 0; row < png.rows.size(); ++row)
      png.rows[row] = png.bytes.data() + row * rowBytes;
    png_read_image(png.png, png.rows.data());
  }
  return true;
}

// Reads the next row into png.bytes; false for a damaged one.
bool DecodePngRow(PngFile& png) {
  if (setjmp(png_jmpbuf(png.png)))
    return false;
  png_read_row(png.png, png.bytes.data(), nullptr);
  return true;
}

bool ReadPngRow(PngFile& png, int row, int width, uint32_t* out) {
  if (!png.interlaced && !DecodePngRow(png))
    return false;
  const uint8_t* bytes = png.bytes.data();
  if (png.interlaced)
    bytes += static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
  for (int x = 0; x < width; ++x, bytes += 4) out[x] = Argb(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

void ClosePng(PngFile& png) {
  if (png.png != nullptr)
    png_destroy_read_struct(&png.png, png.info != nullptr ? &png.info : nullptr, nullptr);
}

// ---- JPEG ----

struct JpegError {
  jpeg_error_mgr manager;  // first, so the library's pointer to it is a pointer to this
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr jpeg) {
  std::longjmp(reinterpret_cast<JpegError*>(jpeg->err)->jump, 1);
}
void JpegMessage(j_common_ptr) {}

// Level -1 is the library's warning that the data is damaged (a file cut
// short, say), which it would paper over with grey rows: such a file is refused.
void JpegWarning(j_common_ptr jpeg, int level) {
  if (level < 0)
    JpegFail(jpeg);
}

struct JpegFile {
  jpeg_decompress_struct jpeg{};
  JpegError error{};
  bool created = false;
  std::vector<uint8_t> bytes;  // one row as RGB
};

bool OpenJpeg(FILE* file, JpegFile& jpeg, int* width, int* height) {
  jpeg.jpeg.err = jpeg_std_error(&jpeg.error.manager);
  jpeg.error.manager.error_exit = JpegFail;
  jpeg.error.manager.output_message = JpegMessage;
  jpeg.error.manager.emit_message = JpegWarning;
  if (setjmp(jpeg.error.jump))
    return false;
  jpeg_create_decompress(&jpeg.jpeg);
  jpeg.created = true;
  jpeg.jpeg.mem->max_memory_to_use = MaxJpegMemory;
  jpeg_stdio_src(&jpeg.jpeg, file);
  jpeg_read_header(&jpeg.jpeg, TRUE);
  if (jpeg.jpeg.image_width > MaxPictureSide || jpeg.jpeg.image_height > MaxPictureSide)
    return false;
  jpeg.jpeg.out_color_space = JCS_RGB;  // greyscale is widened; other spaces fail here
  jpeg_start_decompress(&jpeg.jpeg);
  if (jpeg.jpeg.output_components != 3)
    return false;
  *width = static_cast<int>(jpeg.jpeg.output_width);
  *height = static_cast<int>(jpeg.jpeg.output_height);
  jpeg.bytes.resize(static_cast<size_t>(*width) * 3);
  return *width > 0 && *height > 0;
}

// Reads the next row into jpeg.bytes; false for a damaged one.
bool DecodeJpegRow(JpegFile& jpeg) {
  if (setjmp(jpeg.error.jump))
    return false;
  JSAMPROW row = jpeg.bytes.data();
  return jpeg_read_scanlines(&jpeg.jpeg, &row, 1) == 1;
}

bool ReadJpegRow(JpegFile& jpeg, int width, uint32_t* out) {
  if (!DecodeJpegRow(jpeg))
    return false;
  const uint8_t* bytes = jpeg.bytes.data();
  for (int x = 0; x < width; ++x, bytes += 3) out[x] = Argb(bytes[0], bytes[1], bytes[2], 0xFF);
  return true;
}

void CloseJpeg(JpegFile& jpeg) {
  if (jpeg.created)
    jpeg_destroy_decompress(&jpeg.jpeg);
}

}  // namespace

struct PictureFile {
  FILE* file = nullptr;
  bool isPng = false;
  PngFile png;
  JpegFile jpeg;
  int width = 0;  // pixels
  int height = 0;
  bool hasAlpha = false;  // the file may hold see-through pixels
  int nextRow = 0;
};

PictureFile* OpenPictureFile(const char* path) {
  if (path == nullptr)
    return nullptr;
  FILE* file = OpenFile(GameFile(path).c_str(), "rb");
  if (file == nullptr)
    return nullptr;
  auto picture = std::make_unique<PictureFile>();
  picture->file = file;
  uint8_t magic[8] = {};
  const size_t read = std::fread(magic, 1, sizeof magic, file);
  std::rewind(file);
  bool opened = false;
  if (read == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) {
    picture->isPng = true;
    opened = OpenPng(file, picture->png, &picture->width, &picture->height, &picture->hasAlpha);
  } else if (read >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    opened = OpenJpeg(file, picture->jpeg, &picture->width, &picture->height);
  }
  if (!opened) {
    ClosePictureFile(picture.release());
    return nullptr;
  }
  return picture.release();
}

void PictureFileSize(const PictureFile* picture, int* width, int* height, bool* hasAlpha) {
  *width = picture->width;
  *height = picture->height;
  *hasAlpha = picture->hasAlpha;
}

bool ReadPictureRow(PictureFile* picture, uint32_t* row) {
  if (picture->nextRow >= picture->height)
    return false;
  const bool read = picture->isPng ? ReadPngRow(picture->png, picture->nextRow, picture->width, row)
                                   : ReadJpegRow(picture->jpeg, picture->width, row);
  // A damaged row ends the picture: no further row is read from a broken stream.
  picture->nextRow = read ? picture->nextRow + 1 : picture->height;
  return read;
}

void ClosePictureFile(PictureFile* picture) {
  if (picture == nullptr)
    return;
  ClosePng(picture->png);
  CloseJpeg(picture->jpeg);
  std::fclose(picture->file);
  delete picture;
}

SDL_Surface* ReadPictureSurface(PictureFile* picture) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture->width, picture->height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  bool read = surface != nullptr;
  for (int y = picture->nextRow; read && y < picture->height; ++y) {
    read = ReadPictureRow(picture,
                          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                      static_cast<ptrdiff_t>(y) * surface->pitch));
  }
  if (!read) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

SDL_Surface* LoadPictureFile(const char* path) {
  PictureFile* picture = OpenPictureFile(path);
  if (picture == nullptr)
    return nullptr;
  SDL_Surface* surface = ReadPictureSurface(picture);
  ClosePictureFile(picture);
  return surface;
}

bool SavePng(const char* path, const uint32_t* argb, int width, int height) {
  if (path == nullptr || argb == nullptr || width <= 0 || height <= 0)
    return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // ARGB8888 words lie in memory as B, G, R, A on a little-endian machine.
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  FILE* file = OpenFile(path, "wb");
  if (file == nullptr)
    return false;
  bool saved = png_image_write_to_stdio(&image, file, 0, argb, width * 4, nullptr) != 0;
  png_image_free(&image);
  saved = std::fclose(file) == 0 && saved;
  return saved;
}

}  // namespace platform::sdl
