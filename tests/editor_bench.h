#pragma once
// What the editor's whole-program tests share: pointing in MouseState
// coordinates, the pointer's visibility, and expected pictures painted from
// the built-in font's image and the places of the editor screen.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string_view>

#include "font_test_bench.h"
#include "host/headless/headless_pc.h"
#include "screen/pcx_picture.h"

// Screen pixel that puts MouseState at (x, y): MouseState is one less than the pixel.
inline void PointAt(host::HeadlessPc& pc, int x, int y) { pc.MoveTo(x + 1, y + 1); }

inline bool PointerShown(host::HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return host::MousePointerShown(pc.Pc().Mouse);
}

// A press of the left button at MouseState (x, y) and its release there,
// with a tick after each so the program sees both.
inline void ClickAt(host::HeadlessPc& pc, int x, int y) { pc.Click(x + 1, y + 1); }

// Text as the built-in font draws it: ink in fg, the rest in bg when opaque.
// Codes outside 33..132 are blank cells.
inline void PaintText(Picture& picture, std::string_view text, int x, int y, uint8_t fg, uint8_t bg,
                      bool opaque = true) {
  for (char ch : text) {
    auto code = static_cast<uint8_t>(ch);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        bool ink = code >= 33 && code <= 132 && BuiltInInk(code - 33, r, c);
        if (ink || opaque) picture[static_cast<size_t>((y + r) * 320 + x + c)] = ink ? fg : bg;
      }
    x += 8;
  }
}

// The editor screen picture as the program shows it, with its palette.
struct ShownPicture {
  Picture Screen;
  Bytes Palette8;
  uint8_t Levels[256][3];
};

inline ShownPicture ShowEditorScreenPicture() {
  LibraryPc bench;
  ShowPcxPicture(EditorScreenPicture, EditorScreenPictureSize, 0, 0, 1);
  ShownPicture shown{bench.Screen(), DacPalette8(bench.Pc), {}};
  std::memcpy(shown.Levels, bench.Pc.Colours.Levels, sizeof shown.Levels);
  return shown;
}

// Places of the editor screen, in screen pixels.
constexpr int GridCellX(int column) { return 15 + 11 * column; }
constexpr int GridCellY(int row) { return 25 + 11 * row; }
constexpr int SliderValueRow[3] = {159, 172, 185};  // red, green, blue; text at x 115
constexpr int KnobTop[3] = {160, 173, 186};
