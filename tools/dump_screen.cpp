// Runs the editor headless until it is idle after start-up, makes the
// gestures given with the left button (screen pixels, as a person would:
// a tick after each press, move and release), and writes what the display
// shows, through its colour registers, as a picture:
//   dump_screen [OUTPUT.png | OUTPUT.ppm] [load FONT.GLY] [click X Y | drag X1 Y1 X2 Y2]...
// load puts a copy of the font beside the editor and loads it through the file
// browser before the gestures. The output defaults to docs/editor-screen.png. A 6-bit register level L
// becomes the 8-bit level round(L * 255 / 63).

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_state.h"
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

// Runs the gestures of args on pc; false when they do not parse.
bool MakeGestures(host::HeadlessPc& pc, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size();) {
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

// Steps the file list to name with its down button and loads it with the
// select button; false when name is not listed.
bool LoadListedFont(host::HeadlessPc& pc, std::string_view name) {
  int slot = 1;
  while (slot < EditorState.FileListCount && EditorState.FileList[slot].EntryText.View().substr(0, name.size()) != name)
    ++slot;
  if (slot >= EditorState.FileListCount) return false;
  while (EditorState.FileListIndex < slot) pc.Click(173, 190);
  pc.Click(173, 81);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> gestures(argv + (argc > 1 ? 2 : 1), argv + argc);
  // The bench runs the editor in a directory of its own: fix the name first.
  std::filesystem::path out = std::filesystem::absolute(argc >= 2 ? argv[1] : "docs/editor-screen.png");
  host::Frame frame;
  {
    host::HeadlessPc pc;
    bool load = gestures.size() >= 2 && gestures[0] == "load";
    if (load) std::filesystem::copy_file(gestures[1], pc.PathOf("SAMPLE.GLY"));
    pc.Start();
    if (load && !LoadListedFont(pc, "SAMPLE.GLY")) {
      std::fprintf(stderr, "dump_screen: the editor does not list the font to load\n");
      return 1;
    }
    if (load) gestures.erase(gestures.begin(), gestures.begin() + 2);
    if (!MakeGestures(pc, gestures)) {
      std::fprintf(stderr, "usage: dump_screen [OUTPUT.png | OUTPUT.ppm] [load FONT.GLY] [click X Y | drag X1 Y1 X2 Y2]...\n");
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
