/*
 * Gives the tests a bare machine in the editor's mode, picture building and comparison, and ways
 * to work the editor's file list. A screen snapshot is compared with a picture built by hand, and
 * only a mismatch writes both to disk, through a given palette or made-up colours. The list
 * helpers read EditorState to see where the selection is but move it with arrow presses, under a
 * step limit so that a stuck selection fails instead of hanging.
 */
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "../tools/picture_file.h"
#include "editor/editor_state.h"
#include "editor/startup.h"
#include "editor_test_support.h"
#include "font_codec/font_codec.h"
#include "font_test_support.h"
#include "screen/video_modes.h"

// The machine is attached first because setting the mode acts on whichever machine is attached.
LibraryPc::LibraryPc() {
  host::AttachMachine(&Pc);
  ResetProgramVariables();
  SetVideoMode(VideoModeTable[EditorModeIndex]);
}

LibraryPc::~LibraryPc() { host::AttachMachine(nullptr); }

Bytes LibraryPc::Screen() const { return {Pc.Video.Memory.begin(), Pc.Video.Memory.begin() + ScreenPixels}; }

// Writes the memory directly, so it logs no BIOS call and leaves the current bank alone.
void LibraryPc::Fill(uint8_t colour) {
  std::fill(Pc.Video.Memory.begin(), Pc.Video.Memory.begin() + ScreenPixels, colour);
}

// Both corners are included and reversed ones draw nothing. Nothing is clipped: x = 320 would land
// at the start of the next row, so callers keep to 0..319 and 0..199.
void FillPicture(Bytes& picture, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) picture[static_cast<size_t>(y * 320 + x)] = colour;
}

Bytes DacPalette8(const host::Machine& pc) {
  Bytes palette(768);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette[static_cast<size_t>(i * 3 + c)] = EightBitLevel(pc.Colours.Levels[i][c]);
  return palette;
}

void WritePpm(const std::string& path, const Bytes& pixels, int width, int height, const Bytes& palette8) {
  picture_file::WritePicture(path, picture_file::ThroughPalette(pixels, width, height, palette8));
}

namespace {

// Index 0 stays black. The products wrap at 256, but the multipliers are odd, so no two indices
// share a colour: index 7 gives 259, 637 and 371, stored as 3, 125 and 115.
Bytes FalseColours() {
  Bytes palette(768);
  for (int i = 1; i < 256; ++i) {
    palette[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i * 37);
    palette[static_cast<size_t>(i * 3 + 1)] = static_cast<uint8_t>(i * 91);
    palette[static_cast<size_t>(i * 3 + 2)] = static_cast<uint8_t>(i * 53);
  }
  return palette;
}

}  // namespace

// An empty mask compares every pixel; otherwise a zero byte skips its pixel, and the mask must
// hold ScreenPixels bytes, as its size is not checked. A mismatch is reported without ending the
// calling test.
void ExpectSamePicture(const Bytes& actual, const Bytes& expected, const std::string& name, const Bytes& palette8,
                       const Bytes& mask) {
  ASSERT_EQ(actual.size(), static_cast<size_t>(ScreenPixels));
  ASSERT_EQ(expected.size(), static_cast<size_t>(ScreenPixels));
  int differences = 0;
  std::string first;
  for (int i = 0; i < ScreenPixels; ++i) {
    size_t at = static_cast<size_t>(i);
    if ((!mask.empty() && mask[at] == 0) || actual[at] == expected[at]) continue;
    if (differences++ == 0)
      first = "(" + std::to_string(i % 320) + ", " + std::to_string(i / 320) + ") is " + std::to_string(actual[at]) +
              ", expected " + std::to_string(expected[at]);
  }
  if (differences == 0) return;
  std::string file = name;
  std::replace(file.begin(), file.end(), ' ', '-');
  std::filesystem::path folder = std::filesystem::path(GLYFO_BINARY_DIR) / "test-pictures";
  std::filesystem::create_directories(folder);
  // Either branch yields a temporary, which the reference keeps alive until the function ends.
  const Bytes& colours = palette8.empty() ? FalseColours() : palette8;
  WritePpm((folder / (file + ".actual.ppm")).string(), actual, 320, 200, colours);
  WritePpm((folder / (file + ".expected.ppm")).string(), expected, 320, 200, colours);
  ADD_FAILURE() << name << ": " << differences << " pixels differ; first " << first << "; pictures in "
                << (folder / (file + ".*.ppm")).string();
}

// The condition is tested before each step and once more after the last, so a limit of 3 allows
// three steps and four tests, and 0 only tests.
bool StepUntil(const std::function<bool()>& holds, const std::function<void()>& step, int limit,
               std::string_view what) {
  for (int steps = 0; !holds(); ++steps) {
    if (steps == limit) {
      ADD_FAILURE() << what << " does not hold after " << limit << " steps";
      return false;
    }
    step();
  }
  return true;
}

// ---- the editor's file list (editor_test_support.h) --------------------------------

int SlotOf(std::string_view name) {
  // Starts at slot 1, which leaves 0 free to mean "not listed".
  for (int slot = 1; slot < EditorState.FileListCount; ++slot) {
    std::string_view text = EditorState.FileList[slot].EntryText.View();
    // Compares only the text before the first space; an entry without one is compared whole, since
    // substr accepts npos.
    if (text.substr(0, text.find(' ')) == name) return slot;
  }
  return 0;
}

void Select(host::HeadlessPc& pc, int slot) {
  // Each press of an arrow moves the selection one line: the list's length
  // of them reaches any slot.
  int limit = EditorState.FileListCount;
  std::string what = "the selection on slot " + std::to_string(slot);
  // At most one of the two loops presses anything: from slot 2 to 5 it is three downs and no ups,
  // from 5 to 2 three ups and no downs.
  ASSERT_TRUE(StepUntil([&] { return EditorState.FileListIndex >= slot; }, [&] { PressDown(pc); }, limit, what));
  ASSERT_TRUE(StepUntil([&] { return EditorState.FileListIndex <= slot; }, [&] { PressUp(pc); }, limit, what));
  ASSERT_EQ(EditorState.FileListIndex, slot);
}

void SelectSlotOf(host::HeadlessPc& pc, std::string_view name) {
  int slot = SlotOf(name);
  // Stops before Select, which would otherwise take the 0 for a real slot.
  ASSERT_NE(slot, 0) << name << " is not listed";
  Select(pc, slot);
}

void SelectNamed(host::HeadlessPc& pc, std::string_view name) {
  SelectSlotOf(pc, name);
  PressSelect(pc);
}

// ---- fonts (font_test_support.h) -----------------------------------------------

bool SameFont(const FontRecord& a, const FontRecord& b) {
  // The description's characters are compared over DescriptionSize whatever Length says, so
  // differing bytes beyond the length also make two fonts differ.
  return a.Magic.View() == b.Magic.View() && a.Description.Length == b.Description.Length &&
         std::memcmp(a.Description.Chars, b.Description.Chars, DescriptionSize) == 0 && a.Mode == b.Mode &&
         a.Glyphs == b.Glyphs && a.Palette == b.Palette;
}
