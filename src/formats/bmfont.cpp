#include "bmfont.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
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

namespace {

// The key=value pairs of a descriptor line after its tag; quoted values keep their spaces.
std::map<std::string, std::string> Pairs(std::string_view line) {
  std::map<std::string, std::string> pairs;
  size_t at = line.find(' ');
  while (at != std::string_view::npos && at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    size_t equals = line.find('=', at);
    if (equals == std::string_view::npos) break;
    std::string key(line.substr(at, equals - at));
    size_t start = equals + 1, end;
    if (start < line.size() && line[start] == '"') {
      end = line.find('"', start + 1);
      if (end == std::string_view::npos) end = line.size();
      pairs[key] = std::string(line.substr(start + 1, end - start - 1));
      at = end + 1;
    } else {
      end = std::min(line.find(' ', start), line.size());
      pairs[key] = std::string(line.substr(start, end - start));
      at = end;
    }
  }
  return pairs;
}

bool Number(const std::map<std::string, std::string>& pairs, const char* key, long& value) {
  auto found = pairs.find(key);
  if (found == pairs.end()) return false;
  auto [end, error] = std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
  return error == std::errc() && end == found->second.data() + found->second.size();
}

struct BmChar {
  long Id, X, Y, Width, Height, XOffset, YOffset, Page;
};

}  // namespace

FontImport ImportBmFont(const Bytes& descriptor, const ReadBesideFile& readBeside) {
  FontImport import = StartImport();
  auto fail = [&](const std::string& what) {
    import.Error = what;
    return import;
  };
  if (descriptor.size() >= 3 && descriptor[0] == 'B' && descriptor[1] == 'M' && descriptor[2] == 'F')
    return fail("is a binary BMFont descriptor; glyfo-font reads the text one");
  std::string_view text(reinterpret_cast<const char*>(descriptor.data()), descriptor.size());
  long lineHeight = 0, base = 0;
  std::string face;
  std::map<long, std::string> pages;
  std::vector<BmChar> chars;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view tag = line.substr(0, line.find(' '));
    auto pairs = Pairs(line);
    if (tag == "info") {
      face = pairs["face"];
    } else if (tag == "common") {
      if (!Number(pairs, "lineHeight", lineHeight) || !Number(pairs, "base", base) || lineHeight <= 0 ||
          lineHeight > 4096 || base < 0 || base > lineHeight)
        return fail("has a common line without a sound lineHeight and base");
    } else if (tag == "page") {
      long id = 0;
      if (!Number(pairs, "id", id) || id < 0 || id > 255 || pairs["file"].empty())
        return fail("has a page without an id and a file");
      pages[id] = pairs["file"];
    } else if (tag == "char") {
      BmChar c = {};
      c.Page = 0;
      Number(pairs, "page", c.Page);
      if (!Number(pairs, "id", c.Id) || !Number(pairs, "x", c.X) || !Number(pairs, "y", c.Y) ||
          !Number(pairs, "width", c.Width) || !Number(pairs, "height", c.Height) ||
          !Number(pairs, "xoffset", c.XOffset) || !Number(pairs, "yoffset", c.YOffset))
        return fail("has a char line without its id, x, y, width, height and offsets");
      if (c.X < 0 || c.Y < 0 || c.Width < 0 || c.Height < 0 || c.Width > 4096 || c.Height > 4096 ||
          std::abs(c.XOffset) > 4096 || std::abs(c.YOffset) > 4096)
        return fail("has a char " + std::to_string(c.Id) + " whose cell makes no sense");
      chars.push_back(c);
    }
  }
  if (lineHeight == 0) return fail("is no BMFont text descriptor (no common line)");
  // Drawn N times as large: every measure a multiple of N.
  long scale = lineHeight % CellSize == 0 ? lineHeight / CellSize : 1;
  auto multiple = [&](long value) { return value % scale == 0; };
  if (base % scale != 0 || !std::all_of(chars.begin(), chars.end(), [&](const BmChar& c) {
        return multiple(c.X) && multiple(c.Y) && multiple(c.Width) && multiple(c.Height) && multiple(c.XOffset) &&
               multiple(c.YOffset);
      }))
    scale = 1;
  long top = base / scale - AscentRows;  // the source row that is the cell's top row
  std::map<long, PngPicture> pictures;
  std::map<long, PaletteColour> grounds;
  bool found = false;
  for (const BmChar& c : chars) {
    int code = c.Id >= 0 && c.Id <= 0x10FFFF ? CodeOfUnicode(static_cast<char32_t>(c.Id)) : -1;
    if (code < FirstCode || code > LastCode) continue;
    if (!pictures.count(c.Page)) {
      if (!pages.count(c.Page))
        return fail("has a char on page " + std::to_string(c.Page) + ", which it does not name");
      const std::string& name = pages[c.Page];
      if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
        return fail("names its page " + name + ", which is not a file beside it");
      Bytes png;
      if (std::string error = readBeside(name, png); !error.empty()) return fail("its page " + name + " " + error);
      PngPicture& picture = pictures[c.Page];
      if (std::string error = DecodePng(png, picture, 8192); !error.empty())
        return fail("its page " + name + " " + error);
      // The ground of a page without transparency: its most common colour.
      bool transparent = false;
      std::map<uint32_t, int> counts;
      for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
          PaletteColour colour = ColourAt(picture, x, y);
          transparent |= colour.Alpha < 255;
          ++counts[static_cast<uint32_t>(colour.Red) << 16 | colour.Green << 8 | colour.Blue];
        }
      PaletteColour ground;
      ground.Alpha = transparent ? 0 : 255;
      if (!transparent && !counts.empty()) {
        uint32_t most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                        })->first;
        ground = {static_cast<uint8_t>(most >> 16), static_cast<uint8_t>(most >> 8), static_cast<uint8_t>(most), 255};
      }
      grounds[c.Page] = ground;
    }
    const PngPicture& picture = pictures[c.Page];
    const PaletteColour& ground = grounds[c.Page];
    if (c.X + c.Width > picture.Width || c.Y + c.Height > picture.Height)
      return fail("has a char " + std::to_string(c.Id) + " outside its page");
    for (long y = 0; y < c.Height; y += scale)
      for (long x = 0; x < c.Width; x += scale) {
        PaletteColour colour = ColourAt(picture, static_cast<int>(c.X + x), static_cast<int>(c.Y + y));
        bool ink = colour.Alpha >= 128 && (ground.Alpha == 0 || !(colour == ground));
        if (!ink) continue;
        long row = (c.YOffset + y) / scale - top, column = (c.XOffset + x) / scale;
        if (!PlaceImportedPixel(import, code, static_cast<int>(row), static_cast<int>(column)))
          return fail("has a char " + std::to_string(c.Id) + " (code " + std::to_string(code) +
                      ") that does not fit in 8 x 8");
      }
    found = true;
  }
  if (!found) return fail(NoCodesError());
  std::string description;
  for (char ch : face) description += ch >= 32 && ch < 127 ? ch : '_';
  SetDescription(import.Font, description.substr(0, DescriptionSize));
  return import;
}
