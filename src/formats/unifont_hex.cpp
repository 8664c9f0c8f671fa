/*
 * Writes a font image as lines of hex text and reads such lines back into one. Both directions
 * shift rows by the same HexTopRow, so an exported glyph returns to its own rows. Reading takes
 * one line at a time and places its ink pixel by pixel; a malformed line or ink that does not fit
 * ends the import with that line's number, while lines for characters outside the font's codes are
 * passed over.
 */
#include "unifont_hex.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int HexRows = 16, HexTopRow = 7;  // the cell's top row in Unifont's 16

constexpr char Digits[] = "0123456789ABCDEF";

// Gives -1 for anything but a hex digit; the import tests for that before it uses the value as
// bits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Highest digit first, with leading zeros: 32 in 4 digits gives 0020.
void PutHex(std::string& out, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += Digits[(value >> shift) & 15];
}

}  // namespace

Bytes ExportUnifontHex(const FontImage& font) {
  std::string text;
  for (int code : {32}) {
    PutHex(text, static_cast<unsigned>(UnicodeOfCode(code)), 4);
    text += ":" + std::string(2 * HexRows, '0') + "\n";
  }
  // Code point order: ASCII, then the letters, then the house.
  std::vector<int> codes;
  for (int code = FirstCode; code <= LastCode; ++code) codes.push_back(code);
  std::sort(codes.begin(), codes.end(), [](int a, int b) { return UnicodeOfCode(a) < UnicodeOfCode(b); });
  for (int code : codes) {
    PutHex(text, static_cast<unsigned>(UnicodeOfCode(code)), 4);
    text += ":";
    for (int row = 0; row < HexRows; ++row) {
      // Rows 0 to 6 give a negative r and row 15 gives 8: outside the cell, so they are written as
      // 00.
      int r = row - HexTopRow;
      PutHex(text, r >= 0 && r < CellSize ? InkRow(font, code, r) : 0, 2);
    }
    text += "\n";
  }
  return Bytes(text.begin(), text.end());
}

FontImport ImportUnifontHex(const Bytes& bytes, const CropRequest& crop) {
  FontImport import = StartImport(crop);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bool found = false;
  size_t lineNumber = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    auto fail = [&](const std::string& what) {
      import.Error = "line " + std::to_string(lineNumber) + ": " + what;
      return import;
    };
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon < 4 || colon > 6)
      return fail("is not CODE:ROWS (4 to 6 hex digits, a colon, the rows in hex)");
    uint32_t point = 0;
    for (char c : line.substr(0, colon)) {
      int digit = HexDigit(c);
      if (digit < 0) return fail("has a code point that is not hex digits");
      point = point << 4 | static_cast<uint32_t>(digit);
    }
    std::string_view rows = line.substr(colon + 1);
    // 16 digits are 8 rows of 2, 32 are 16 rows of 2, and 64 are 16 rows of 4.
    int width = rows.size() == 64 ? 16 : 8, height = rows.size() == 16 ? 8 : 16;
    if (rows.size() != 16 && rows.size() != 32 && rows.size() != 64)
      return fail("has " + std::to_string(rows.size()) +
                  " digits of rows, not 16 (8 x 8), 32 (8 x 16) or 64 (16 x 16)");
    for (char c : rows)
      if (HexDigit(c) < 0) return fail("has rows that are not hex digits");
    int code = point <= 0x10FFFF ? CodeOfUnicode(static_cast<char32_t>(point)) : -1;
    // The space and code points past 10FFFF end here too, but only after the line's syntax has
    // been checked.
    if (code < FirstCode) continue;
    int top = height == HexRows && !crop.On ? HexTopRow : 0;
    size_t digitsPerRow = static_cast<size_t>(width / 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int digit = HexDigit(rows[static_cast<size_t>(y) * digitsPerRow + static_cast<size_t>(x / 4)]);
        // The leftmost pixel is a digit's high bit: x = 5 tests the row's second digit against 4.
        if (!(digit & (8 >> (x % 4)))) continue;
        if (!PlaceImportedPixel(import, code, y - top, x))
          return fail("U+" + std::string(line.substr(0, colon)) + " has ink outside the 8 x 8 cell (" +
                      (height == HexRows ? "rows 7 to 14" : "8 rows") + " of its " + std::to_string(width) + " x " +
                      std::to_string(height) + ")" + CropHint);
      }
    // A glyph without ink counts as well.
    found = true;
  }
  if (!found) import.Error = NoCodesError();
  FinishImport(import, crop, HexTopRow + AscentRows);  // Unifont's ascent: 14 rows
  return import;
}
