#include "c_header.h"

#include <cctype>
#include <sstream>

#include "png_file.h"

namespace {

std::string Hex2(unsigned value) {
  const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[value >> 4 & 15] + digits[value & 15];
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The character in a comment, or nothing where it could end the comment or
// is not plain ASCII.
std::string CommentChar(int code) {
  if (code >= 127 || code == '*' || code == '/' || code == '\\' || code == '?') return "";
  return std::string(" '") + static_cast<char>(code) + "'";
}

}  // namespace

bool IsCIdentifier(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) > 127) return false;
  return true;
}

std::string CIdentifierFrom(std::string_view text) {
  std::string name;
  for (char c : text)
    name += std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128 ? c : '_';
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "font_" + name;
  return name;
}

Bytes ExportCHeader(const FontImage& font, std::string_view name, const FontNames& names) {
  bool colour = IsColourImage(font.Mode);
  std::string upper = Upper(name);
  std::string description = PrintableAscii(FamilyName(font, names), "*\\");
  std::ostringstream out;
  out << "/* " << name << ": the 8 x 8 " << (colour ? "Colour" : "Mono") << " font \"" << description
      << "\", made by glyfo-font.\n   Glyph g is the character of code " << upper << "_FIRST_CODE + g; "
      << (colour ? "row r holds 8 pixels in 4 bytes, two 4-bit palette indices a byte, the left one in the high bits."
                 : "row r is one byte, bit 7 the left column.")
      << " */\n#ifndef " << upper << "_H\n#define " << upper << "_H\n\n#include <stdint.h>\n\n#define " << upper
      << "_FIRST_CODE 33\n#define " << upper << "_GLYPHS 100\n#define " << upper << "_WIDTH 8\n#define " << upper
      << "_HEIGHT 8\n\n";
  if (colour) {
    out << "/* Red, green and blue, 8 bits each; entry 0 is the ground. */\nstatic const uint8_t " << name
        << "_palette[16][3] = {\n";
    for (int i = 0; i < 16; ++i) {
      PaletteColour c = FontColour(font, i);
      out << "  {" << Hex2(c.Red) << ", " << Hex2(c.Green) << ", " << Hex2(c.Blue) << "}" << (i < 15 ? "," : "")
          << "\n";
    }
    out << "};\n\nstatic const uint8_t " << name << "_glyphs[100][8][4] = {\n";
  } else {
    out << "static const uint8_t " << name << "_glyphs[100][8] = {\n";
  }
  for (int code = FirstCode; code <= LastCode; ++code) {
    out << "  {";
    for (int r = 0; r < CellSize; ++r) {
      if (r) out << ", ";
      if (!colour) {
        out << Hex2(InkRow(font, code, r));
        continue;
      }
      out << "{";
      for (int k = 0; k < 4; ++k)
        out << (k ? ", " : "")
            << Hex2((PixelAt(font, code, r, 2 * k) & 15u) << 4 | (PixelAt(font, code, r, 2 * k + 1) & 15u));
      out << "}";
    }
    out << "}" << (code < LastCode ? "," : " ") << " /* " << code << CommentChar(code) << " */\n";
  }
  out << "};\n\n/* The rows of the glyph for code, or NULL for a code without one. */\nstatic inline const uint8_t *"
      << name << "_glyph(int code) {\n  if (code < " << upper << "_FIRST_CODE || code >= " << upper << "_FIRST_CODE + "
      << upper << "_GLYPHS) return 0;\n  return " << name << "_glyphs[code - " << upper << "_FIRST_CODE]"
      << (colour ? "[0]" : "") << ";\n}\n";
  if (colour)
    out << "\n/* Red, green and blue of palette index, or NULL past the palette. */\nstatic inline const uint8_t *"
        << name << "_colour(int index) {\n  return index >= 0 && index < 16 ? " << name << "_palette[index] : 0;\n}\n";
  out << "\n#endif\n";
  std::string text = out.str();
  return Bytes(text.begin(), text.end());
}
