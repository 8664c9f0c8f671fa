#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace host {

// The tests' host: a fresh emulated PC with no window, driven by hand. Every
// step returns once the program is idle again (waiting for a tick or a key,
// or ended), so tests are deterministic and never sleep.
enum class Button : uint16_t { Left = 1, Right = 2, Middle = 4 };

struct DacLevels {
  int red, green, blue;
  bool operator==(const DacLevels&) const = default;
};

class HeadlessPc {
 public:
  // Runs the editor; or any program entry, such as a test's own code.
  HeadlessPc();
  explicit HeadlessPc(std::function<int()> entry);
  ~HeadlessPc();
  HeadlessPc(const HeadlessPc&) = delete;
  HeadlessPc& operator=(const HeadlessPc&) = delete;

  // Starts the program in Directory() and runs it until it is idle.
  void Start();
  // Runs code of the test's on the program thread, until it returns or waits.
  void Run(std::function<void()> code);
  void Tick(int count = 1);
  void MoveTo(int x, int y);  // screen pixels
  void Press(Button button);
  void Press(uint16_t mask);
  void Release();
  // A press and release of the left button at (x, y), with the ticks between.
  void Click(int x, int y);
  // Characters as typed: \r is Enter, \b Backspace, \x1b Escape.
  void Type(std::string_view text);
  void Key(uint8_t character, uint8_t scan);  // 0 and a scan code for an extended key
  void CloseWindow();
  // A click on glyph in a host's view of the font, and its tick; false when
  // the machine did not pass it on.
  bool ChooseGlyph(int glyph);

  bool Ended();
  int ExitCode();  // waits for the end
  uint8_t Pixel(int x, int y);
  std::vector<uint8_t> Screen();  // the whole 320 x 200 picture, row by row
  DacLevels Dac(int index);
  uint16_t VideoMode();
  std::vector<BiosCall> BiosLog();
  void ClearBiosLog();
  std::string Console();
  const std::string& Directory() const { return directory_; }
  std::string PathOf(std::string_view name) const;
  Machine& Pc() { return pc_; }

 private:
  Machine pc_;
  std::function<int()> entry_;
  std::string directory_;
  std::string previousDirectory_;
  bool started_ = false;
};

}  // namespace host
