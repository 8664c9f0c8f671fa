// Runs the editor headless until it is idle after start-up, makes the
// gestures given with the left button (screen pixels, as a person would:
// a tick after each press, move and release), and writes what the display
// shows, through its colour registers, as a picture:
//   dump_screen [OUTPUT.png | OUTPUT.ppm] [in DIRECTORY] [click X Y | drag X1 Y1 X2 Y2 | put FILE]...
// "put" is another program's save of FILE into the editor's directory (as
// another tab's save arrives in the web page's): its bytes written beside the
// file of its name and renamed over it, then the directory listed again.
// The output defaults to docs/editor-screen.png. With "in", the editor starts
// among copies of the directory's files. A 6-bit register level L becomes
// the 8-bit level round(L * 255 / 63).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "font_codec/font_codec.h"
#include "host/headless/headless_pc.h"
#include "picture_file.h"

namespace {

// The frame through its palette, as a screen shows it.
picture_file::RgbPicture PictureOf(const host::Frame& frame) {
  picture_file::Bytes palette8;
  for (const uint8_t* levels : frame.Palette)
    for (int c = 0; c < 3; ++c) palette8.push_back(EightBitLevel(levels[c]));
  return picture_file::ThroughPalette(frame.Pixels, frame.Width, frame.Height, palette8);
}

// FILE's bytes renamed into place over the file of its name, as a save
// through a copy puts them; false when it cannot.
bool PutFile(host::HeadlessPc& pc, const std::filesystem::path& file) {
  std::error_code failed;
  std::string arriving = pc.PathOf(".dump-screen-arriving");
  std::filesystem::copy_file(file, arriving, std::filesystem::copy_options::overwrite_existing, failed);
  if (!failed) std::filesystem::rename(arriving, pc.PathOf(file.filename().string()), failed);
  if (failed) std::fprintf(stderr, "dump_screen: cannot put %s: %s\n", file.c_str(), failed.message().c_str());
  return !failed;
}

// Runs the gestures of args on pc; false when they do not parse.
bool MakeGestures(host::HeadlessPc& pc, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size();) {
    if (args[i] == "put" && i + 1 < args.size()) {
      if (!PutFile(pc, args[i + 1])) return false;
      RelistFiles(pc.Pc());
      pc.Tick();
      i += 2;
      continue;
    }
    bool drag = args[i] == "drag";
    size_t count = drag ? 4 : 2;
    if ((!drag && args[i] != "click") || i + count >= args.size()) return false;
    int n[4] = {};
    for (size_t k = 0; k < count; ++k) n[k] = std::atoi(args[i + 1 + k].c_str());
    pc.MoveTo(n[0], n[1]);
    pc.Press(host::Button::Left);
    pc.Tick();
    if (drag) {
      pc.MoveTo(n[2], n[3]);
      pc.Tick();
    }
    pc.Release();
    pc.Tick();
    i += count + 1;
  }
  return true;
}

// Copies the regular files of directory into the headless PC's own; false when it cannot.
bool CopyFilesInto(host::HeadlessPc& pc, const std::string& directory) {
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(directory, failed))
    if (entry.is_regular_file(failed))
      std::filesystem::copy_file(entry.path(), pc.PathOf(entry.path().filename().string()), failed);
  if (failed) std::fprintf(stderr, "dump_screen: cannot copy %s: %s\n", directory.c_str(), failed.message().c_str());
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> gestures(argv + (argc > 1 ? 2 : 1), argv + argc);
  // The headless PC runs the editor in a directory of its own: fix the name first.
  std::filesystem::path out = std::filesystem::absolute(argc >= 2 ? argv[1] : "docs/editor-screen.png");
  host::Frame frame;
  {
    host::HeadlessPc pc;
    if (gestures.size() >= 2 && gestures[0] == "in") {
      if (!CopyFilesInto(pc, gestures[1])) return 1;
      gestures.erase(gestures.begin(), gestures.begin() + 2);
    }
    pc.Start();
    if (!MakeGestures(pc, gestures)) {
      std::fprintf(
          stderr,
          "usage: dump_screen [OUTPUT.png | OUTPUT.ppm] [in DIRECTORY] [click X Y | drag X1 Y1 X2 Y2 | put FILE]...\n");
      return 2;
    }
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
