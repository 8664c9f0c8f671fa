#pragma once
// What the picture tests share beyond the common bench: files and outside tools.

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

#include "bench.h"
#include "screen/pcx_picture.h"
#include "screen/video_modes.h"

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
