#include "desktop.h"

#include <algorithm>

#include "machine/pc.h"

namespace {

constexpr uint16_t OemTextFormat = 7;  // text in the DOS code page

uint16_t ClipboardCall(uint8_t function, uint16_t format = 0) {
  Registers regs;
  regs.AX = MakeWord(ClipboardFunctions, function);
  regs.DX = format;
  Int2Fh(regs);
  return regs.AX;
}

bool OpenClipboard() { return ClipboardCall(0x00) != 0x1700 && ClipboardCall(0x01) != 0; }

}  // namespace

void SetWindowTitle(std::string_view title) {
  char text[256];
  size_t length = std::min<size_t>(title.size(), 255);
  std::copy_n(title.begin(), length, text);
  text[length] = 0;
  Registers regs;
  regs.AX = SetTitleFunction;
  regs.DX = 0;
  regs.EsDi = text;
  Int2Fh(regs);
}

bool PutClipboardText(std::string_view text) {
  if (text.size() > 255 || !OpenClipboard()) return false;
  char data[256];
  std::copy(text.begin(), text.end(), data);
  data[text.size()] = 0;
  ClipboardCall(0x02);
  Registers regs;
  regs.AX = MakeWord(ClipboardFunctions, 0x03);
  regs.DX = OemTextFormat;
  regs.EsBx = data;
  regs.CX = static_cast<uint16_t>(text.size() + 1);
  Int2Fh(regs);
  ClipboardCall(0x08);
  return regs.AX != 0;
}

ClipboardRead ReadClipboardText(String& text) {
  if (!OpenClipboard()) return ClipboardRead::NoText;
  Registers size;
  size.AX = MakeWord(ClipboardFunctions, 0x04);
  size.DX = OemTextFormat;
  Int2Fh(size);
  if (size.AX == 0 && size.DX == 0 && size.BX == 1) {
    ClipboardCall(0x08);
    return ClipboardRead::NotYet;
  }
  bool fits = size.DX == 0 && size.AX >= 1 && size.AX <= 256;
  char data[256];
  Registers copy;
  if (fits) {
    copy.AX = MakeWord(ClipboardFunctions, 0x05);
    copy.DX = OemTextFormat;
    copy.EsBx = data;
    Int2Fh(copy);
  }
  ClipboardCall(0x08);
  if (!fits || copy.AX == 0) return ClipboardRead::NoText;
  StoreText(text, std::string_view(data, size.AX - 1u));
  return ClipboardRead::Text;
}
