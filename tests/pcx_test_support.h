#pragma once
// Shared by the picture tests: a machine in mode 13h on the test thread,
// file and tool helpers, and whole-picture comparison that leaves the two
// pictures side by side under the build directory on a mismatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "screen/pcx_picture.h"
#include "screen/video_modes.h"

using Bytes = std::vector<uint8_t>;
constexpr int ScreenPixels = 320 * 200;

// The library called straight from the test thread, on a machine of its own.
struct LibraryPc {
  Machine Pc;
  LibraryPc() {
    AttachMachine(&Pc);
    SetVideoMode(VideoModeTable[EditorModeIndex]);
  }
  ~LibraryPc() { AttachMachine(nullptr); }
  LibraryPc(const LibraryPc&) = delete;
  LibraryPc& operator=(const LibraryPc&) = delete;
  Bytes Screen() const { return {Pc.Video.Memory.begin(), Pc.Video.Memory.begin() + ScreenPixels}; }
};

inline std::string SourcePath(const std::string& relative) {
  return std::string(GLYFO_SOURCE_DIR) + "/" + relative;
}

// A directory of the build for what the tests make and leave to look at.
inline std::string OutputPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(GLYFO_BINARY_DIR) / "pcx-test-output";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool ShellSucceeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool HaveImageMagick() { return ShellSucceeds("convert -version"); }

// Debian's python3 has PIL where a python3 of another installation may not.
inline std::string PythonWithPil() {
  for (const char* python : {"/usr/bin/python3", "python3"})
    if (ShellSucceeds(std::string(python) + " -c 'import PIL'")) return python;
  return "";
}

// Indices (or levels) as a binary PPM through a palette of 8-bit levels.
inline void WritePpm(const std::string& path, const Bytes& pixels, int width, int height,
                     const Bytes& palette8) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (uint8_t index : pixels)
    for (int c = 0; c < 3; ++c) out.put(static_cast<char>(palette8[index * 3 + c]));
}

// The display's colours as 8-bit levels (level * 255 / 63, rounded).
inline Bytes DacPalette8(const Machine& pc) {
  Bytes palette(768);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      palette[i * 3 + c] = static_cast<uint8_t>((pc.Colours.Levels[i][c] * 255 + 31) / 63);
  return palette;
}

// Compares two 320 x 200 pictures where mask (when given) is not 0; on a
// mismatch both are written as PPM files named after the test.
inline void ExpectSamePicture(const Bytes& actual, const Bytes& expected, const std::string& name,
                              const Bytes& palette8, const Bytes& mask = {}) {
  std::string file = name;
  std::replace(file.begin(), file.end(), ' ', '-');
  int differences = 0;
  std::string first;
  for (int i = 0; i < ScreenPixels; ++i) {
    if (!mask.empty() && mask[i] == 0) continue;
    if (actual[i] == expected[i]) continue;
    if (differences++ == 0)
      first = "(" + std::to_string(i % 320) + ", " + std::to_string(i / 320) + ") is " +
              std::to_string(actual[i]) + ", expected " + std::to_string(expected[i]);
  }
  if (differences == 0) return;
  WritePpm(OutputPath(file + ".actual.ppm"), actual, 320, 200, palette8);
  WritePpm(OutputPath(file + ".expected.ppm"), expected, 320, 200, palette8);
  ADD_FAILURE() << differences << " pixels differ; first " << first << "; pictures in "
                << OutputPath(file + ".*.ppm");
}
