#include "x11_fonts.h"

#include <iconv.h>

#include <cctype>

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The character set's 256 bytes as codes (-1 where a byte stands for none of
// the 100 characters), through iconv; false when iconv does not know it.
bool MapCharacterSet(const std::string& name, std::array<int, 256>& codes) {
  iconv_t convert = iconv_open("UTF-32LE", name.c_str());
  if (convert == reinterpret_cast<iconv_t>(-1)) return false;
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[8] = {};
    char* from = &in;
    char* to = reinterpret_cast<char*>(out);
    size_t left = 1, room = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    bool one = iconv(convert, &from, &left, &to, &room) != static_cast<size_t>(-1) && left == 0 && room == 4;
    char32_t point = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
    codes[static_cast<size_t>(byte)] = one ? CodeOfUnicode(point) : -1;
  }
  iconv_close(convert);
  return true;
}

// XLFD field values exclude the hyphen, asterisk, question mark, comma and double quote.
constexpr std::string_view NotInXlfd = "-*?,\"";

std::u32string Family(const FontImage& font, const FontNames& names) {
  std::u32string family = FamilyName(font, names);
  return family.empty() ? U"Glyfo" : family;
}

std::u32string Foundry(const FontNames& names) { return names.Vendor.empty() ? U"Glyfo" : NameText(names.Vendor); }

}  // namespace

std::string ChooseBitmapEncoding(const std::string& registryName, const std::string& encodingName, BitmapEncoding& map,
                                 std::string& note) {
  std::string registry = Upper(registryName), encoding = Upper(encodingName);
  if (registry.empty()) {
    // An encoding without a character set can only be a position; taken as a
    // Unicode (Latin-1) character, a glyph at 127 to 159 would be a control
    // and dropped, while such fonts are mostly PC fonts, as glyfo-font's
    // codes are.
    map.Kind = BitmapEncoding::Position;
    note = "has no CHARSET_REGISTRY; its encodings are read as code page 437 positions";
    return "";
  }
  if (registry == "ISO10646") {
    map.Kind = BitmapEncoding::Unicode;
    return "";
  }
  std::string name = encoding.empty() ? registry : registry + "-" + encoding;
  // iconv knows most XLFD character sets by their own names (ISO8859-5,
  // KOI8-R); others by one of the two halves (IBM-CP437 as CP437, ASCII-0 as
  // ASCII), and these few by spellings of their own.
  std::vector<std::string> names = {name, registry};
  if (!encoding.empty() && !std::isdigit(static_cast<unsigned char>(encoding[0]))) names.push_back(encoding);
  if (name == "ISO646.1991-IRV") names.push_back("ISO_646.IRV:1991");
  if (name == "VISCII1.1-1") names.push_back("VISCII");
  for (const std::string& candidate : names) {
    // Code page 437 is glyfo-font's own: its positions are the codes, 127 the
    // house as the PC draws it (iconv makes it DEL).
    if (candidate == "CP437" || candidate == "IBM437") {
      map.Kind = BitmapEncoding::Position;
      return "";
    }
    if (MapCharacterSet(candidate, map.Codes)) {
      map.Kind = BitmapEncoding::CharacterSet;
      return "";
    }
  }
  return "is encoded in " + name + ", a character set glyfo-font cannot map to Unicode";
}

int CodeOfEncoding(const BitmapEncoding& map, long encoding) {
  if (encoding < 0) return -1;
  switch (map.Kind) {
    case BitmapEncoding::Unicode:
      return encoding < 0x110000 ? CodeOfUnicode(static_cast<char32_t>(encoding)) : -1;
    case BitmapEncoding::CharacterSet:
      return encoding < 256 ? map.Codes[static_cast<size_t>(encoding)] : -1;
    case BitmapEncoding::Position:
      return encoding >= FirstCode && encoding <= LastCode ? static_cast<int>(encoding) : -1;
    case BitmapEncoding::Unknown:
      break;
  }
  return -1;
}

std::vector<XlfdProperty> XlfdProperties(const FontImage& font, const FontNames& names) {
  auto text = [](const char* name, std::u32string_view value) {
    return XlfdProperty{name, PrintableAscii(value), 0, true};
  };
  auto number = [](const char* name, long value) { return XlfdProperty{name, "", value, false}; };
  // No property is an empty string: X11's fonttosfnt, for one, cannot take them.
  std::vector<XlfdProperty> properties = {text("FOUNDRY", Foundry(names)),
                                          text("FAMILY_NAME", Family(font, names)),
                                          text("WEIGHT_NAME", U"Medium"),
                                          text("SLANT", U"R"),
                                          text("SETWIDTH_NAME", U"Normal"),
                                          number("PIXEL_SIZE", 8),
                                          number("POINT_SIZE", 80),
                                          number("RESOLUTION_X", 75),
                                          number("RESOLUTION_Y", 75),
                                          text("SPACING", U"C"),
                                          number("AVERAGE_WIDTH", 80),
                                          text("CHARSET_REGISTRY", U"ISO10646"),
                                          text("CHARSET_ENCODING", U"1"),
                                          number("FONT_ASCENT", 7),
                                          number("FONT_DESCENT", 1),
                                          number("DEFAULT_CHAR", 32),
                                          text("FONT_VERSION", NameText(VersionText(names)))};
  if (std::u32string copyright = NameText(names.Copyright); !copyright.empty())
    properties.push_back(text("COPYRIGHT", copyright));
  return properties;
}

std::string XlfdName(const FontImage& font, const FontNames& names) {
  return "-" + PrintableAscii(Foundry(names), NotInXlfd) + "-" + PrintableAscii(Family(font, names), NotInXlfd) +
         "-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1";
}
