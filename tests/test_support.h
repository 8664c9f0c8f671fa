#pragma once
// What the tests share: the libraries run straight from the test thread on a
// machine of their own, and whole-picture comparison that leaves the actual
// and the expected picture side by side under the build directory on a mismatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

using Bytes = std::vector<uint8_t>;
constexpr int ScreenPixels = 320 * 200;

// A fresh machine in mode 13h with the program's libraries at their start values.
struct LibraryPc {
  host::Machine Pc;
  LibraryPc();
  ~LibraryPc();
  LibraryPc(const LibraryPc&) = delete;
  LibraryPc& operator=(const LibraryPc&) = delete;
  Bytes Screen() const;
  void Fill(uint8_t colour);
};

// Fills the rectangle of a 320-wide picture, both corners included.
void FillPicture(Bytes& picture, int x1, int y1, int x2, int y2, uint8_t colour);

// The display's colours as 8-bit levels (level * 255 / 63, rounded).
Bytes DacPalette8(const host::Machine& pc);

// Indices or levels as a binary PPM through a palette of 8-bit levels.
void WritePpm(const std::string& path, const Bytes& pixels, int width, int height, const Bytes& palette8);

// Compares two 320 x 200 pictures where mask (when given) is not 0. On a
// mismatch both are written as PPM files named after the test, through
// palette8 or, without one, a fixed false-colour ramp that tells indices apart.
void ExpectSamePicture(const Bytes& actual, const Bytes& expected, const std::string& name, const Bytes& palette8 = {},
                       const Bytes& mask = {});

// Takes step until holds() is true, at most limit steps; a failure naming what
// when it never does, so that a control that has stopped working fails its
// test at once rather than leaving it to spin until its timeout.
[[nodiscard]] bool StepUntil(const std::function<bool()>& holds, const std::function<void()>& step, int limit,
                             std::string_view what);
