#include "bmfont.h"

#include <sstream>

std::string BmFontPageName(std::string_view stem) {
  std::string name;
  for (char c : stem) name += c == '"' || static_cast<unsigned char>(c) < 32 || c == 127 ? '_' : c;
  return name + "_0.png";
}

BmFont ExportBmFont(const FontImage& font, int scale, std::string_view pageFile, const FontNames& names) {
  SheetLayout layout{scale, false};
  PngPicture page = DrawSheet(font, layout);
  std::string face = PrintableAscii(FamilyName(font, names), "\"");
  int size = CellSize * scale;
  std::ostringstream out;
  out << "info face=\"" << face << "\" size=" << size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=0,0\n"
      << "common lineHeight=" << size << " base=" << 7 * scale << " scaleW=" << page.Width << " scaleH=" << page.Height
      << " pages=1 packed=0\n"
      << "page id=0 file=\"" << pageFile << "\"\nchars count=101\n"
      << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=" << size << " page=0 chnl=15\n";
  for (int code = FirstCode; code <= LastCode; ++code)
    out << "char id=" << static_cast<uint32_t>(UnicodeOfCode(code)) << " x=" << CellLeft(code, layout)
        << " y=" << CellTop(code, layout) << " width=" << size << " height=" << size
        << " xoffset=0 yoffset=0 xadvance=" << size << " page=0 chnl=15\n";
  std::string text = out.str();
  return {Bytes(text.begin(), text.end()), EncodePng(page)};
}
