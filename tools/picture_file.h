#pragma once
// Pictures the tools and the tests write: PPM, or PNG through a small encoder
// of our own (true colour, with or without alpha, one fixed-code deflate
// block), so that they need no library and the same picture always gives the
// same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace picture_file {

using Bytes = std::vector<uint8_t>;

struct RgbPicture {
  int Width = 0;
  int Height = 0;
  Bytes Rgb;         // 8-bit red, green, blue (and alpha), row by row
  int Channels = 3;  // 4 with alpha; PNG only
};

inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

struct BitWriter {
  Bytes Out;
  uint32_t Buffer = 0;
  int Count = 0;
  void Put(uint32_t bits, int count) {  // least significant bit first
    for (int i = 0; i < count; ++i) {
      Buffer |= ((bits >> i) & 1u) << Count;
      if (++Count == 8) Flush();
    }
  }
  void PutCode(uint32_t code, int length) {  // Huffman codes go most significant bit first
    for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
  }
  void Flush() {
    if (Count == 0) return;
    Out.push_back(static_cast<uint8_t>(Buffer));
    Buffer = 0;
    Count = 0;
  }
};

inline void PutLiteral(BitWriter& w, int symbol) {
  if (symbol < 144) w.PutCode(0x30 + symbol, 8);
  else if (symbol < 256) w.PutCode(0x190 + symbol - 144, 9);
  else if (symbol < 280) w.PutCode(symbol - 256, 7);
  else w.PutCode(0xC0 + symbol - 280, 8);
}

constexpr int LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                  33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

inline void PutMatch(BitWriter& w, int length, int distance) {
  int l = 28;
  while (LengthBase[l] > length) --l;
  PutLiteral(w, 257 + l);
  w.Put(static_cast<uint32_t>(length - LengthBase[l]), LengthExtra[l]);
  int d = 29;
  while (DistanceBase[d] > distance) --d;
  w.PutCode(static_cast<uint32_t>(d), 5);
  w.Put(static_cast<uint32_t>(distance - DistanceBase[d]), DistanceExtra[d]);
}

// One fixed-code block; matches repeat the byte or the pixel before, or the
// row above, which is what a screen of flat colours is made of.
inline Bytes Deflate(const Bytes& data, int pixelBytes, int rowBytes) {
  BitWriter w;
  w.Put(1, 1);  // the last block
  w.Put(1, 2);  // fixed codes
  size_t i = 0;
  while (i < data.size()) {
    int bestLength = 0, bestDistance = 0;
    for (int distance : {1, pixelBytes, rowBytes}) {
      if (i < static_cast<size_t>(distance)) continue;
      int length = 0;
      while (length < 258 && i + length < data.size() && data[i + length] == data[i + length - distance])
        ++length;
      if (length > bestLength) {
        bestLength = length;
        bestDistance = distance;
      }
    }
    if (bestLength >= 3) {
      PutMatch(w, bestLength, bestDistance);
      i += static_cast<size_t>(bestLength);
    } else {
      PutLiteral(w, data[i++]);
    }
  }
  PutLiteral(w, 256);
  w.Flush();
  Bytes z(2 + w.Out.size());
  z[0] = 0x78;  // deflate, 32 KiB window, no dictionary
  z[1] = 0x01;
  std::copy(w.Out.begin(), w.Out.end(), z.begin() + 2);
  uint32_t adler = Adler32(data);
  for (int shift = 24; shift >= 0; shift -= 8) z.push_back(static_cast<uint8_t>(adler >> shift));
  return z;
}

inline void PutChunk(Bytes& png, const char* type, const Bytes& body) {
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(body.size() >> shift));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  uint32_t crc = Crc32(&png[start], png.size() - start);
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(crc >> shift));
}

inline Bytes EncodePng(const RgbPicture& picture) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header(13, 0);
  header[2] = static_cast<uint8_t>(picture.Width >> 8);
  header[3] = static_cast<uint8_t>(picture.Width);
  header[6] = static_cast<uint8_t>(picture.Height >> 8);
  header[7] = static_cast<uint8_t>(picture.Height);
  header[8] = 8;  // bits per channel
  header[9] = picture.Channels == 4 ? 6 : 2;  // true colour, with alpha or without
  PutChunk(png, "IHDR", header);
  int rowBytes = picture.Width * picture.Channels;
  Bytes rows;
  for (int y = 0; y < picture.Height; ++y) {
    rows.push_back(0);  // no filter
    auto row = picture.Rgb.begin() + static_cast<long>(y) * rowBytes;
    rows.insert(rows.end(), row, row + rowBytes);
  }
  PutChunk(png, "IDAT", Deflate(rows, picture.Channels, rowBytes + 1));
  PutChunk(png, "IEND", {});
  return png;
}

// Palette indices as a screen shows them through palette8 (768 8-bit levels).
inline RgbPicture ThroughPalette(const Bytes& indices, int width, int height, const Bytes& palette8) {
  RgbPicture picture{width, height, {}};
  picture.Rgb.reserve(indices.size() * 3);
  for (uint8_t index : indices)
    picture.Rgb.insert(picture.Rgb.end(), palette8.begin() + index * 3, palette8.begin() + index * 3 + 3);
  return picture;
}

inline Bytes EncodePpm(const RgbPicture& picture) {
  std::string header = "P6\n" + std::to_string(picture.Width) + " " + std::to_string(picture.Height) + "\n255\n";
  Bytes ppm(header.begin(), header.end());
  ppm.insert(ppm.end(), picture.Rgb.begin(), picture.Rgb.end());
  return ppm;
}

// A name ending in .ppm gives a PPM, any other a PNG; false when it cannot be written.
inline bool WritePicture(const std::string& path, const RgbPicture& picture) {
  bool ppm = path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
  if (ppm && picture.Channels != 3) return false;
  Bytes bytes = ppm ? EncodePpm(picture) : EncodePng(picture);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return file != nullptr && std::fclose(file) == 0 && written;
}

}  // namespace picture_file
