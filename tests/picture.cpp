/*
 * Compares two pictures of palette indices pixel by pixel and, on a mismatch, leaves three grey
 * images on disk and a failure message locating the first difference.
 */
#include "picture.h"

#include <filesystem>
#include <fstream>

namespace {

void WritePgm(const std::filesystem::path& path, const Picture& picture) {
  std::ofstream out(path, std::ios::binary);
  // A maximum of 255 means one byte per pixel, so the indices go out unscaled.
  out << "P5\n" << picture.Width << " " << picture.Height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.Pixels.data()),
            static_cast<std::streamsize>(picture.Pixels.size()));
}

}  // namespace

// Takes the first width * height bytes with no row stride, so screen must hold that many and have
// rows exactly width long.
Picture PictureOf(const std::vector<uint8_t>& screen, int width, int height) {
  Picture picture{width, height, std::vector<uint8_t>(screen.begin(), screen.begin() + width * height)};
  return picture;
}

testing::AssertionResult SamePicture(const std::string& name, const Picture& actual,
                                     const Picture& expected) {
  // One index serves both pictures below, which needs equal sizes.
  if (actual.Width != expected.Width || actual.Height != expected.Height)
    return testing::AssertionFailure() << name << ": sizes differ";
  int differing = 0;
  int firstX = -1, firstY = -1;
  Picture map = expected;
  for (int y = 0; y < expected.Height; ++y)
    for (int x = 0; x < expected.Width; ++x) {
      size_t i = static_cast<size_t>(y * expected.Width + x);
      bool same = actual.Pixels[i] == expected.Pixels[i];
      map.Pixels[i] = same ? 0 : 255;
      if (same) continue;
      // The scan goes row by row, so this keeps the topmost difference, leftmost in its row.
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  if (differing == 0) return testing::AssertionSuccess();
  std::filesystem::path folder = std::filesystem::path(GLYFO_BINARY_DIR) / "test-pictures";
  std::filesystem::create_directories(folder);
  // A later failure under the same name overwrites these files.
  WritePgm(folder / (name + ".actual.pgm"), actual);
  WritePgm(folder / (name + ".expected.pgm"), expected);
  WritePgm(folder / (name + ".difference.pgm"), map);
  size_t first = static_cast<size_t>(firstY * expected.Width + firstX);
  return testing::AssertionFailure()
         << name << ": " << differing << " pixels differ, the first at (" << firstX << ", "
         << firstY << "): " << int(actual.Pixels[first]) << " instead of "
         << int(expected.Pixels[first]) << "; pictures in " << folder.string();
}
