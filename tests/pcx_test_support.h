#pragma once
// What the picture tests share beyond the common test support: files and outside tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "screen/pcx_picture.h"
#include "screen/video_modes.h"

inline std::string SourcePath(const std::string& relative) { return std::string(GLYFO_SOURCE_DIR) + "/" + relative; }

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

// A picture as another program decoded it.
struct Decoded {
  int Width = 0, Height = 0;
  Bytes Pixels;   // indices (PIL) or red, green, blue triples (ImageMagick)
  Bytes Palette;  // 768 8-bit levels (PIL only)
};

inline Decoded ReadPpm(const std::string& path) {
  Bytes file = ReadBytes(path);
  std::string text(file.begin(), file.end());
  std::istringstream in(text);
  std::string magic;
  int maxval = 0;
  Decoded d;
  in >> magic >> d.Width >> d.Height >> maxval;
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxval, 255);
  size_t start = static_cast<size_t>(in.tellg()) + 1;  // one whitespace byte ends the header
  d.Pixels.assign(file.begin() + static_cast<long>(start), file.end());
  EXPECT_EQ(d.Pixels.size(), static_cast<size_t>(d.Width * d.Height * 3));
  return d;
}

inline Decoded ImageMagickColours(const std::string& pcx) {
  std::string ppm = pcx + ".im.ppm";
  std::filesystem::remove(ppm);
  EXPECT_TRUE(ShellSucceeds("convert '" + pcx + "' '" + ppm + "'")) << pcx;
  return ReadPpm(ppm);
}

inline constexpr const char* PilScript = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1])
if im.mode not in ("P", "L"):
    sys.exit("not a palette picture: " + im.mode)
palette = im.getpalette() if im.mode == "P" else [v for i in range(256) for v in (i, i, i)]
with open(sys.argv[2], "wb") as out:
    out.write(b"%d %d\n" % im.size)
    out.write(bytes(palette))
    out.write(bytes(im.getdata()))
)";

// name keeps the files of tests that run side by side apart.
inline Decoded PilIndices(const std::string& python, const std::string& pcx, const std::string& name) {
  std::string script = OutputPath(name + ".pil.py");
  WriteBytes(script, Bytes(PilScript, PilScript + std::char_traits<char>::length(PilScript)));
  std::string out = OutputPath(name + ".pil");
  std::filesystem::remove(out);
  EXPECT_TRUE(ShellSucceeds(python + " '" + script + "' '" + pcx + "' '" + out + "'")) << pcx;
  Bytes file = ReadBytes(out);
  Decoded d;
  std::string text(file.begin(), file.end());
  std::istringstream in(text);
  in >> d.Width >> d.Height;
  size_t start = static_cast<size_t>(in.tellg()) + 1;
  if (file.size() < start + 768) return d;
  d.Palette.assign(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start) + 768);
  d.Pixels.assign(file.begin() + static_cast<long>(start) + 768, file.end());
  return d;
}
