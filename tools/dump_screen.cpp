// Runs the editor headless until it is idle after start-up and writes what
// the display shows, through its colour registers, as a picture:
//   dump_screen [OUTPUT.png | OUTPUT.ppm [DIRECTORY [X,Y ...]]]
// (default docs/editor-screen.png). With a directory, the editor starts
// among copies of its files; each X,Y is then a left click on that screen
// pixel, so the picture shows what a user sees after those clicks.
// A 6-bit register level L becomes the 8-bit level round(L * 255 / 63).

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/headless_pc.h"
#include "picture_file.h"

namespace {

// The frame through its palette, as a screen shows it.
picture_file::RgbPicture PictureOf(const host::Frame& frame) {
  picture_file::RgbPicture picture{frame.Width, frame.Height, {}};
  for (uint8_t index : frame.Pixels)
    for (uint8_t level : frame.Palette[index]) picture.Rgb.push_back(host::EightBitLevel(level));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::array<int, 2>> clicks;
  for (int i = 3; i < argc; ++i) {
    std::array<int, 2> at = {};
    if (std::sscanf(argv[i], "%d,%d", &at[0], &at[1]) != 2) {
      std::fprintf(stderr, "usage: dump_screen [OUTPUT.png | OUTPUT.ppm [DIRECTORY [X,Y ...]]]\n");
      return 2;
    }
    clicks.push_back(at);
  }
  // The bench runs the editor in a directory of its own: fix the name first.
  std::filesystem::path out = std::filesystem::absolute(argc >= 2 ? argv[1] : "docs/editor-screen.png");
  host::Frame frame;
  {
    host::HeadlessPc pc;
    std::error_code failed;
    if (argc > 2)
      for (const auto& entry : std::filesystem::directory_iterator(argv[2], failed))
        if (entry.is_regular_file())
          std::filesystem::copy_file(entry.path(), pc.PathOf(entry.path().filename().string()), failed);
    if (failed) {
      std::fprintf(stderr, "dump_screen: cannot copy %s: %s\n", argv[2], failed.message().c_str());
      return 1;
    }
    pc.Start();
    for (const auto& at : clicks) pc.Click(at[0], at[1]);
    if (!host::CopyFrameIfNewer(pc.Pc(), 0, frame) || frame.Width != 320 || frame.Height != 200) {
      std::fprintf(stderr, "dump_screen: the editor shows no 320 x 200 screen\n%s", pc.Console().c_str());
      return 1;
    }
  }
  std::error_code ignored;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ignored);
  if (!picture_file::WritePicture(out.string(), PictureOf(frame))) {
    std::fprintf(stderr, "dump_screen: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
