// SPDX-License-Identifier: MIT
// The picture reader: the kinds of PNG and JPEG file a picture may be saved
// as all come out as the same ARGB8888 pixels, and a file cut short is refused.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/files.h"
#include "tests/platform_sdl/sdl_fixtures.h"

namespace {

// Each test writes its own PNG or JPEG with libpng or libjpeg, hands the path to LoadPictureFile
// or LoadTexture, and checks either the pixels or the refusal. PngKind chooses the PNG format, and
// WritePng calls back to the test for every pixel's bytes, so the same expected picture can be
// stored in several encodings. WriteJpeg makes pictures of a single flat colour, because JPEG's
// losses rule out an exact comparison. The files go to the shared fixtures folder, where a reused
// name replaces the earlier file, so each is read before the next one is written.
struct PngKind {
  const char* name;
  int colourType;
  // Bits per sample, not per pixel: RGB at 16 takes six bytes a pixel, and a palette at 4 packs
  // two pixels into one byte.
  int bitDepth;
  bool interlaced;
};

// Writes a width x height PNG whose pixel (x, y) is given as row bytes by
// `pixel`, in the file's own colour type and depth.
std::string WritePng(const std::string& name, const PngKind& kind, int width, int height,
                     const std::function<void(int x, int y, std::vector<uint8_t>& row)>& pixel,
                     const std::vector<png_color>& palette = {},
                     const std::vector<uint8_t>& clear = {}) {
  const std::string path = (fixtures::Folder() / name).string();
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               kind.bitDepth, kind.colourType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette and its transparency belong to the header part of a PNG, so both must be set
  // before png_write_info writes that part out.
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // The list may be shorter than the palette, and colours past its end are opaque: {255, 0} over
  // three colours hides the second and leaves the third solid.
  if (!clear.empty())
    png_set_tRNS(png, info, clear.data(), static_cast<int>(clear.size()), nullptr);
  png_write_info(png, info);
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) {
    // The callback appends to the row rather than indexing it, so it must be called with x
    // ascending. It may also add nothing for a pixel whose bits went into an earlier byte.
    for (int x = 0; x < width; ++x) pixel(x, y, rows[static_cast<size_t>(y)]);
    // The row gets exactly the length libpng will read, with zeros filling any shortfall. The
    // pointer is taken only afterwards, since resizing can move the row's storage.
    rows[static_cast<size_t>(y)].resize(png_get_rowbytes(png, info));
    pointers.push_back(rows[static_cast<size_t>(y)].data());
  }
  // All rows are handed over at once because an interlaced file goes over the picture in seven
  // passes. png_write_image makes those passes itself, so both layouts share this call.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

// Writes a JPEG of one flat colour. A grey file has a single channel, taken from `red`, and
// ignores `green` and `blue`.
std::string WriteJpeg(const std::string& name, int width, int height, bool grey, uint8_t red,
                      uint8_t green, uint8_t blue, bool progressive = false) {
  const std::string path = (fixtures::Folder() / name).string();
  FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr error{};
  // The error handler goes in before jpeg_create_compress, which already reports its own failures
  // through it.
  jpeg.err = jpeg_std_error(&error);
  jpeg_create_compress(&jpeg);
  jpeg_stdio_dest(&jpeg, file);
  jpeg.image_width = static_cast<JDIMENSION>(width);
  jpeg.image_height = static_cast<JDIMENSION>(height);
  jpeg.input_components = grey ? 1 : 3;
  jpeg.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. Quality and progression
  // come after, because this call would reset them.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 100, TRUE);
  if (progressive)
    jpeg_simple_progression(&jpeg);
  jpeg_start_compress(&jpeg, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < width; ++x) {
    if (grey) {
      row.push_back(red);
    } else {
      row.insert(row.end(), {red, green, blue});
    }
  }
  // The same row serves for the whole height. libjpeg advances next_scanline with each line it
  // takes, which is what ends the loop.
  while (jpeg.next_scanline < jpeg.image_height) {
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&jpeg, &pointer, 1);
  }
  // Finishing flushes the last buffered bytes to the file. libjpeg does not close the file, so
  // fclose comes after it.
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  std::fclose(file);
  return path;
}

// Whether the game's texture loader takes the file.
bool TextureLoads(const std::string& path) {
  const platform::Texture texture = platform::LoadTexture(path.c_str());
  // The handle is released before the answer is given, so no texture outlives the check; for a
  // refused file the handle passed here is 0.
  platform::ReleaseTexture(texture);
  return texture != 0;
}

// Expects a surface of 32-bit pixels and coordinates inside it. The pitch is in bytes and may
// include padding, so it is divided by 4 to step in pixels: with a pitch of 80, pixel (3, 2) is
// element 2 * 80 / 4 + 3 = 43.
uint32_t PixelAt(const SDL_Surface* surface, int x, int y) {
  return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
}

// Every kind of PNG holds the same picture: a red-to-blue ramp across, green
// growing downwards; the last column is see-through where the kind has alpha.
TEST(SdlPictureFile, EveryKindOfPngReadsAsTheSamePixels) {
  constexpr int Width = 19;  // odd sizes exercise the interlaced passes' edges
  constexpr int Height = 11;
  // The factors keep each ramp within a byte: red ends at 18 * 13 = 234 and green at 10 * 23 =
  // 230, so no value wraps round.
  const auto red = [](int x) { return static_cast<uint8_t>(x * 13); };
  const auto green = [](int y) { return static_cast<uint8_t>(y * 23); };
  const auto blue = [](int x) { return static_cast<uint8_t>(255 - x * 13); };
  const auto alpha = [](int x) { return static_cast<uint8_t>(x == Width - 1 ? 0 : 255); };
  const PngKind kinds[] = {
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
      {"rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"rgb 16-bit", PNG_COLOR_TYPE_RGB, 16, false},
  };
  for (const PngKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const bool hasAlpha = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    const std::string path =
        WritePng("kind.png", kind, Width, Height, [&](int x, int y, std::vector<uint8_t>& row) {
          for (uint8_t channel : {red(x), green(y), blue(x)}) {
            row.push_back(channel);
            // PNG stores 16-bit samples high byte first, so the channel value leads and this
            // filler follows.
            if (kind.bitDepth == 16)
              row.push_back(0x7F);  // the low byte is dropped
          }
          if (hasAlpha)
            row.push_back(alpha(x));
        });
    SDL_Surface* picture = platform::sdl::LoadPictureFile(path.c_str());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->w, Width);
    ASSERT_EQ(picture->h, Height);
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        // See-through pixels must keep their colour: the corner (18, 10) is 0x00EAE615 with alpha
        // and 0xFFEAE615 without.
        const uint32_t expected = static_cast<uint32_t>(hasAlpha ? alpha(x) : 255) << 24 |
                                  static_cast<uint32_t>(red(x)) << 16 |
                                  static_cast<uint32_t>(green(y)) << 8 | blue(x);
        ASSERT_EQ(PixelAt(picture, x, y), expected) << x << "," << y;
      }
    }
    SDL_FreeSurface(picture);
  }
}

TEST(SdlPictureFile, PalettesAndGreysBecomeColoursWithTheirTransparency) {
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const std::string indexed =
      WritePng("indexed.png", {"palette", PNG_COLOR_TYPE_PALETTE, 4, false}, 3, 1,
               [](int x, int, std::vector<uint8_t>& row) {
                 if (x % 2 == 0) {
                   // Two 4-bit indices share a byte, the left pixel in the high half. Pixels 0 and
                   // 1 give 0x01 and pixel 2 gives 0x23, whose low half lies beyond the
                   // three-pixel row and is never shown.
                   row.push_back(static_cast<uint8_t>(x << 4 | (x + 1)));
                 }
               },
               palette, {255, 0});  // green is see-through
  const std::string grey =
      WritePng("grey.png", {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, 2, 1,
               [](int x, int, std::vector<uint8_t>& row) {
                 // Gives 0x40 at full alpha, then 0x80 at alpha 128. The expected 0x80808080 shows
                 // that the grey is not multiplied by its alpha.
                 row.insert(row.end(), {static_cast<uint8_t>(0x40 + x * 0x40),
                                        static_cast<uint8_t>(x == 0 ? 255 : 128)});
               });
  struct Case {
    std::string path;
    std::vector<uint32_t> pixels;
  };
  const Case cases[] = {
      {indexed, {0xFFFF0000, 0x0000FF00, 0xFF0000FF}},
      {grey, {0xFF404040, 0x80808080}},
  };
  for (const Case& test : cases) {
    SDL_Surface* picture = platform::sdl::LoadPictureFile(test.path.c_str());
    ASSERT_NE(picture, nullptr) << test.path;
    ASSERT_EQ(picture->w, static_cast<int>(test.pixels.size()));
    for (int x = 0; x < picture->w; ++x)
      EXPECT_EQ(PixelAt(picture, x, 0), test.pixels[static_cast<size_t>(x)])
          << test.path << " " << x;
    SDL_FreeSurface(picture);
  }
}

// JPEG is lossy, so each colour channel may be off by up to 3. Alpha has to be exactly 0xFF, since
// the format carries none.
TEST(SdlPictureFile, JpegsInColourAndGreyAreRead) {
  struct Case {
    bool grey;
    uint8_t red, green, blue;
  };
  for (const Case& test : {Case{false, 200, 40, 90}, Case{true, 120, 120, 120}}) {
    SCOPED_TRACE(test.grey ? "grey" : "colour");
    const std::string path =
        WriteJpeg("picture.jpg", 24, 16, test.grey, test.red, test.green, test.blue);
    SDL_Surface* picture = platform::sdl::LoadPictureFile(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 24);
    EXPECT_EQ(picture->h, 16);
    const uint32_t pixel = PixelAt(picture, 12, 8);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), test.red, 3);
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), test.green, 3);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), test.blue, 3);
    SDL_FreeSurface(picture);
  }
}

// A file whose pixel data is cut short is refused, whether it is a small
// picture decoded whole or a background read a row at a time.
TEST(SdlPictureFile, FilesCutShortInTheirPixelsAreRefused) {
  // Neighbouring pixels differ widely, so the file compresses poorly and half its bytes still
  // reach well into the pixel data, with the PNG header left whole.
  const auto noise = [](int x, int y, std::vector<uint8_t>& row) {
    const auto value = static_cast<uint8_t>((x * 7919 + y * 104729) >> 3);
    row.insert(row.end(), {value, static_cast<uint8_t>(value * 3), static_cast<uint8_t>(~value)});
  };
  const PngKind rgb{"rgb", PNG_COLOR_TYPE_RGB, 8, false};
  for (const auto& [name, side] : {std::pair{"small", 64}, {"background", 1024}}) {
    SCOPED_TRACE(name);
    const std::string whole = WritePng(std::string(name) + ".png", rgb, side, side, noise);
    std::string bytes;
    {
      std::ifstream file(whole, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    const std::string cut =
        fixtures::WriteBytes(std::string(name) + "_cut.png", bytes.substr(0, bytes.size() / 2));
    const std::string jpeg = WriteJpeg(std::string(name) + ".jpg", side, side, false, 10, 20, 30);
    std::string jpegBytes;
    {
      std::ifstream file(jpeg, std::ios::binary);
      jpegBytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    const std::string cutJpeg = fixtures::WriteBytes(std::string(name) + "_cut.jpg",
                                                     jpegBytes.substr(0, jpegBytes.size() / 2));
    // The whole files must load as well; otherwise a refusal of the cut ones could have some other
    // cause.
    EXPECT_TRUE(TextureLoads(whole));
    EXPECT_FALSE(TextureLoads(cut));
    EXPECT_EQ(platform::sdl::LoadPictureFile(cut.c_str()), nullptr);
    EXPECT_TRUE(TextureLoads(jpeg));
    EXPECT_FALSE(TextureLoads(cutJpeg));
  }
}

// No picture of the game is wider or taller than 1,024 pixels; a file that
// says it is more than 2,560 is refused before its pixels are set aside. The
// kinds read whole before their first row (an interlaced PNG, a progressive
// JPEG) are read at the largest size allowed, within the JPEG reader's memory.
TEST(SdlPictureFile, PicturesBeyondTheSizeLimitAreRefused) {
  const PngKind grey{"grey", PNG_COLOR_TYPE_GRAY, 8, false};
  const PngKind interlaced{"interlaced", PNG_COLOR_TYPE_GRAY, 8, true};
  const auto black = [](int, int, std::vector<uint8_t>& row) { row.push_back(0); };
  // One side is kept at 1 to show that the limit holds for width and height separately, not for
  // the area: 2560 x 1 is read and 2561 x 1 is not.
  for (const auto& [width, height, readable] :
       {std::tuple{2560, 1, true}, {1, 2560, true}, {2561, 1, false}, {1, 2561, false}}) {
    const std::string path = WritePng("limit.png", grey, width, height, black);
    SDL_Surface* picture = platform::sdl::LoadPictureFile(path.c_str());
    EXPECT_EQ(picture != nullptr, readable) << width << " x " << height;
    // Also runs for refused files, as SDL_FreeSurface ignores a null surface.
    SDL_FreeSurface(picture);
  }
  // At 2560 a side the picture has 6,553,600 pixels, about 26 MB at four bytes each.
  for (const auto& [side, readable] : {std::pair{2560, true}, {2561, false}}) {
    const std::string png = WritePng("whole.png", interlaced, side, side, black);
    const std::string jpeg = WriteJpeg("whole.jpg", side, side, false, 200, 40, 90, true);
    for (const std::string& path : {png, jpeg}) {
      SDL_Surface* picture = platform::sdl::LoadPictureFile(path.c_str());
      EXPECT_EQ(picture != nullptr, readable) << path << " " << side;
      SDL_FreeSurface(picture);
    }
  }
}

}  // namespace
