#pragma once
// A bare emulated PC in mode 13h for the font library's tests, and whole-screen
// picture comparison that leaves both pictures on disk when they differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "font/active_font.h"
#include "font/builtin_font.h"
#include "machine/machine.h"
#include "screen/video_modes.h"

using Picture = std::vector<uint8_t>;  // 320 x 200 colour indices, row by row

struct FontBench {
  Machine Pc;
  FontBench() {
    AttachMachine(&Pc);
    ResetFontVariables();
    ResetVideoVariables();
    SetVideoMode(VideoModeTable[EditorModeIndex]);
  }
  ~FontBench() { AttachMachine(nullptr); }
  FontBench(const FontBench&) = delete;
  FontBench& operator=(const FontBench&) = delete;

  Picture Screen() const { return {Pc.Video.Memory.begin(), Pc.Video.Memory.begin() + 64000}; }
  void Fill(uint8_t colour) { std::fill(Pc.Video.Memory.begin(), Pc.Video.Memory.begin() + 64000, colour); }
};

// Ink of the built-in font's glyph g at (row, column), read from its image.
inline bool BuiltInInk(int g, int row, int column) {
  return (BuiltInFont[26 + g * 8 + row] & (0x80 >> column)) != 0;
}

// Indices shown as a fixed false-colour ramp, so the pictures can be told apart by eye.
inline void WritePicture(const std::filesystem::path& path, const Picture& picture) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n320 200\n255\n";
  for (uint8_t index : picture) {
    char rgb[3] = {static_cast<char>(index * 37), static_cast<char>(index * 91), static_cast<char>(index * 53)};
    if (index == 0) rgb[0] = rgb[1] = rgb[2] = 0;
    out.write(rgb, 3);
  }
}

inline void ExpectPicture(const Picture& actual, const Picture& expected, const std::string& name) {
  ASSERT_EQ(actual.size(), expected.size());
  int differing = 0;
  size_t first = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i] && differing++ == 0) first = i;
  if (differing == 0) return;
  std::filesystem::path folder = std::filesystem::path(GLYFO_BINARY_DIR) / "test-pictures";
  std::filesystem::create_directories(folder);
  WritePicture(folder / (name + "-actual.ppm"), actual);
  WritePicture(folder / (name + "-expected.ppm"), expected);
  ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % 320 << ", "
                << first / 320 << "): " << int(actual[first]) << " where " << int(expected[first])
                << " was expected; both pictures are in " << folder;
}
