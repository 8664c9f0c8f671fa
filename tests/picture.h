#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Whole-picture comparison for screen tests. A mismatch writes the actual
// and the expected picture (palette indices as grey levels, plus a map of
// the differing pixels) under the build directory, so a person can look.
struct Picture {
  int Width = 320;
  int Height = 200;
  std::vector<uint8_t> Pixels = std::vector<uint8_t>(320 * 200);

  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y * Width + x)]; }
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) At(x, y) = colour;
  }
};

Picture PictureOf(const std::vector<uint8_t>& screen, int width = 320, int height = 200);

// Compares the pictures and reports where they differ; name picks the files.
testing::AssertionResult SamePicture(const std::string& name, const Picture& actual,
                                     const Picture& expected);
