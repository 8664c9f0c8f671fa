/*
 * Reads and writes PNG pictures in memory through libpng, and looks up colours in fonts and
 * pictures. libpng moves its data through callbacks on a byte buffer, and a fatal error comes back
 * by longjmp to the setjmp in WritePng or DecodePng, with its message in an array of that
 * function. Both encoders end in WritePng, which returns an empty buffer on failure; DecodePng
 * returns a text instead, empty on success. In memory the rows lie without gaps, one byte a pixel
 * when indexed and four otherwise after decoding, whatever depth the file has.
 */
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Source is borrowed and must outlive the read. At is the offset of the next byte to hand over and
// never passes the end of the buffer.
struct Reading {
  const Bytes* Source;
  size_t At;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t size) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  // png_error does not return: it goes through KeepError to the setjmp in DecodePng, so the copy
  // runs only when size bytes are left.
  if (reading->At + size > reading->Source->size()) png_error(png, "the picture is cut short");
  std::memcpy(out, reading->Source->data() + reading->At, size);
  reading->At += size;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Given a null flush callback, libpng would use its own, which takes the io pointer for a FILE.
void FlushNothing(png_structp) {}

// libpng reports through longjmp; the message is kept for the one line we print.
void KeepError(png_structp png, png_const_charp message) {
  auto* error = static_cast<char*>(png_get_error_ptr(png));
  // Both callers pass a zeroed array of 200 bytes, so its last byte still ends a message cut at
  // 199.
  std::strncpy(error, message, 199);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

PaletteColour FontColour(const FontImage& font, int index) {
  return {EightBitLevel(font.Palette[index * 3]), EightBitLevel(font.Palette[index * 3 + 1]),
          EightBitLevel(font.Palette[index * 3 + 2]), 255};
}

PaletteColour ColourAt(const PngPicture& picture, int x, int y) {
  // x and y must lie inside the picture. The palette lookup is not checked either; DecodePng makes
  // 256 entries so that any byte is a valid index.
  size_t at = static_cast<size_t>(y) * picture.Width + x;
  if (picture.Indexed) return picture.Palette[picture.Pixels[at]];
  const uint8_t* p = &picture.Pixels[at * 4];
  return {p[0], p[1], p[2], p[3]};
}

namespace {

// One picture through libpng into memory: the header, the palette chunks of an
// indexed picture (palette, else null) and the rows, each rowBytes long.
Bytes WritePng(int width, int height, int depth, int colourType, const PngPicture* palette, const uint8_t* pixels,
               size_t rowBytes) {
  Bytes out;
  char error[200] = "";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Reached first when a struct could not be made, and again by longjmp when a libpng call below
  // fails; both need the same cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  png_byte alphas[256];
  if (palette) {
    size_t entries = palette->Palette.size();
    // A transparency chunk may be shorter than the palette, and the entries it leaves out are
    // opaque. It therefore ends at the last entry that is not: alphas 0, 255, 255 give a chunk of
    // one byte.
    int lastTranslucent = -1;
    for (size_t i = 0; i < entries; ++i) {
      colours[i] = {palette->Palette[i].Red, palette->Palette[i].Green, palette->Palette[i].Blue};
      alphas[i] = palette->Palette[i].Alpha;
      if (alphas[i] != 255) lastTranslucent = static_cast<int>(i);
    }
    png_set_PLTE(png, info, colours, static_cast<int>(entries));
    if (lastTranslucent >= 0) png_set_tRNS(png, info, alphas, lastTranslucent + 1, nullptr);
  }
  png_write_info(png, info);
  // The rows hold one index a byte, and libpng packs them to the depth in the header. Without this
  // it would take a byte at depth 1 for eight pixels.
  png_set_packing(png);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

Bytes EncodePng(const PngPicture& picture) {
  size_t entries = picture.Palette.size();
  // Two entries give 1 bit, three give 2, sixteen give 4, and the seventeen of a Colour sheet with
  // a grid give 8.
  int depth = entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
  return WritePng(picture.Width, picture.Height, depth, PNG_COLOR_TYPE_PALETTE, &picture, picture.Pixels.data(),
                  static_cast<size_t>(picture.Width));
}

Bytes EncodeTrueColourPng(int width, int height, int channels, const Bytes& pixels) {
  return WritePng(width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, nullptr, pixels.data(),
                  static_cast<size_t>(width) * channels);
}

// The picture is filled step by step, so its contents mean nothing after a non-empty result.
std::string DecodePng(const Bytes& bytes, PngPicture& picture, int mostSide) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return "is not a PNG picture";
  char error[200] = "";
  Reading reading{&bytes, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "cannot be read (libpng)";
  }
  std::vector<png_bytep> rows;
  // Everything the jump may cross is plain data or lives outside this frame.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::string("is a damaged PNG picture: ") + error;
  }
  png_set_read_fn(png, &reading, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // A tiny file can claim huge sides, so they are compared before Pixels is allocated from them.
  if (width > static_cast<png_uint_32>(mostSide) || height > static_cast<png_uint_32>(mostSide)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than any sheet (at most " +
           std::to_string(mostSide) + " a side)";
  }
  int type = png_get_color_type(png, info);
  picture.Width = static_cast<int>(width);
  picture.Height = static_cast<int>(height);
  picture.Indexed = type == PNG_COLOR_TYPE_PALETTE;
  picture.Palette.clear();
  if (picture.Indexed) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p ignored = nullptr;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, &ignored);
    picture.Palette.resize(256);  // an index past the palette reads as opaque black
    for (int i = 0; i < count; ++i)
      picture.Palette[i] = {colours[i].red, colours[i].green, colours[i].blue,
                            static_cast<uint8_t>(i < alphaCount ? alphas[i] : 255)};
    // Spreads indices of 1, 2 or 4 bits to a byte each without scaling their values.
    png_set_packing(png);
  } else {
    // Brings the other colour types to 8-bit red, green, blue and alpha, the four bytes a pixel
    // that ColourAt reads; a picture without transparency gets alpha 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Has to follow the transforms above, as it works out the row size they lead to.
  png_read_update_info(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  picture.Pixels.assign(rowBytes * height, 0);
  rows.resize(height);
  // These pointers reach into Pixels, which must not be resized until the rows are read.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &picture.Pixels[y * rowBytes];
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off behind its pixels is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return "";
}
