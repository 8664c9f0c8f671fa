#include "headless_pc.h"

#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "editor/startup.h"

namespace host {

namespace {

std::string MakeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyfo-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

uint8_t ScanCodeOf(char character) {
  switch (character) {
    case '\r':
      return 0x1C;
    case '\b':
      return 0x0E;
    case '\x1b':
      return 0x01;
    case ' ':
      return 0x39;
    default:
      return 0;  // the program reads only the character of a typed key
  }
}

}  // namespace

HeadlessPc::HeadlessPc() : HeadlessPc(RunGlyfo) {}

HeadlessPc::HeadlessPc(std::function<int()> entry) : entry_(std::move(entry)), directory_(MakeTemporaryDirectory()) {
  AttachMachine(&pc_);
}

HeadlessPc::~HeadlessPc() {
  if (started_) {
    RequestClose(pc_);
    JoinProgram(pc_);
    // A test run as an ordinary user may not enter the directory it left;
    // the temporary one must be left all the same before it is removed.
    if (!previousDirectory_.empty() && chdir(previousDirectory_.c_str()) != 0 && chdir("/") != 0) std::abort();
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
  AttachMachine(nullptr);
}

void HeadlessPc::Start() {
  if (started_) {
    JoinProgram(pc_);  // a test may run several pieces of code one after another
  } else {
    previousDirectory_ = std::filesystem::current_path().string();
    if (chdir(directory_.c_str()) != 0) throw std::runtime_error("cannot enter " + directory_);
    started_ = true;
  }
  StartProgram(pc_, entry_);
  WaitUntilIdle(pc_);
}

void HeadlessPc::Run(std::function<void()> code) {
  entry_ = [code = std::move(code)] {
    code();
    return 0;
  };
  Start();
}

void HeadlessPc::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    host::Tick(pc_);
    WaitUntilIdle(pc_);
  }
}

void HeadlessPc::MoveTo(int x, int y) { MoveMouseToPixel(pc_, x, y); }
void HeadlessPc::Press(Button button) { PressMouse(pc_, static_cast<uint16_t>(button)); }
void HeadlessPc::Press(uint16_t mask) { PressMouse(pc_, mask); }
void HeadlessPc::Release() { ReleaseMouse(pc_, 0xFFFF); }

void HeadlessPc::Click(int x, int y) {
  MoveTo(x, y);
  Press(Button::Left);
  Tick();
  Release();
  Tick();
}

void HeadlessPc::Type(std::string_view text) {
  for (char character : text) Key(static_cast<uint8_t>(character), ScanCodeOf(character));
}

void HeadlessPc::Key(uint8_t character, uint8_t scan) {
  PushKey(pc_, character, scan);
  WaitUntilIdle(pc_);
}

void HeadlessPc::CloseWindow() {
  RequestClose(pc_);
  WaitUntilIdle(pc_);
}

bool HeadlessPc::ChooseGlyph(int glyph) {
  bool passed = host::ChooseGlyph(pc_, glyph);
  Tick();
  return passed;
}

bool HeadlessPc::Ended() { return ProgramHasEnded(pc_); }

int HeadlessPc::ExitCode() { return JoinProgram(pc_); }

// The editor's screen: mode 13h of the adapter's table.
constexpr VideoModeRecord EditorScreen = VideoModeTable[1];
static_assert(EditorScreen.ModeNumber == 0x13);

// The program writes video memory through ScreenWindow without the lock, so
// the tests may read it only while the program waits (every step returns
// then); a debug build checks that it does.
uint8_t HeadlessPc::Pixel(int x, int y) {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  assert(ProgramIdle(pc_) && "screen memory read while the program runs");
  const VideoMemory& memory = pc_.Video.Memory;
  return memory.at(static_cast<size_t>(y * EditorScreen.Width + x));
}

std::vector<uint8_t> HeadlessPc::Screen() {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  assert(ProgramIdle(pc_) && "screen memory read while the program runs");
  const VideoMemory& memory = pc_.Video.Memory;
  return {memory.begin(), memory.begin() + EditorScreen.Width * EditorScreen.Height};
}

DacLevels HeadlessPc::Dac(int index) {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  const uint8_t* levels = pc_.Colours.Levels[index & 0xFF];
  return {levels[0], levels[1], levels[2]};
}

uint16_t HeadlessPc::VideoMode() {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  return pc_.Video.Mode.ModeNumber;
}

std::vector<BiosCall> HeadlessPc::BiosLog() {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  return pc_.Video.Log;
}

void HeadlessPc::ClearBiosLog() {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  pc_.Video.Log.clear();
}

std::string HeadlessPc::Console() {
  std::lock_guard<std::mutex> hold(pc_.Lock);
  return pc_.Console;
}

std::string HeadlessPc::PathOf(std::string_view name) const {
  return (std::filesystem::path(directory_) / name).string();
}

}  // namespace host
