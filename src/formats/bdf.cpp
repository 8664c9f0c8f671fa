#include "bdf.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

namespace {

// XLFD field values exclude the hyphen, asterisk, question mark, comma and double quote.
constexpr std::string_view NotInXlfd = "-*?,\"";

// A property's string: printable ASCII, its quotes doubled.
std::string Quoted(std::u32string_view text) {
  std::string quoted = "\"";
  for (char c : PrintableAscii(text)) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

std::string Hex(unsigned value, int digits) {
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0 && value; --i, value >>= 4)
    text[static_cast<size_t>(i)] = "0123456789ABCDEF"[value & 15];
  return text;
}

void PutChar(std::ostringstream& out, std::string_view name, char32_t point, const FontImage* font, int code) {
  out << "STARTCHAR " << name << "\nENCODING " << static_cast<uint32_t>(point)
      << "\nSWIDTH 960 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n";
  for (int r = 0; r < CellSize; ++r) out << Hex(font ? InkRow(*font, code, r) : 0, 2) << "\n";
  out << "ENDCHAR\n";
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool ToNumber(std::string_view word, long& value) {
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

bool Numbers(const std::vector<std::string_view>& words, size_t count, long* values) {
  if (words.size() < count + 1) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ToNumber(words[i + 1], values[i])) return false;
  return true;
}

std::string Unquoted(std::string_view line, std::string_view key) {
  std::string_view rest = line.substr(key.size());
  size_t open = rest.find('"'), close = rest.rfind('"');
  if (open == std::string_view::npos || close <= open) return std::string(Words(rest).empty() ? "" : Words(rest)[0]);
  std::string text;
  for (size_t i = open + 1; i < close; ++i) {
    text += rest[i];
    if (rest[i] == '"' && i + 1 < close && rest[i + 1] == '"') ++i;
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr long MostSize = 1024;  // a glyph dimension no bitmap font reaches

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

// How ENCODING numbers become codes, from CHARSET_REGISTRY and
// CHARSET_ENCODING or else the last two fields of the XLFD name.
struct Encoding {
  enum Reading { Unknown, Unicode, CharacterSet, Position } Kind = Unknown;
  std::array<int, 256> Codes = {};
};

struct BdfReader {
  std::vector<std::string_view> Lines;
  size_t Next = 0;
  long Cell[4] = {8, 8, 0, -1};  // width, height, x and y offsets of the font's bounding box
  long Ascent = -MostSize;       // FONT_ASCENT, when given
  std::string Registry, CharsetEncoding, XlfdRegistry, XlfdEncoding;
  Encoding Map;
  bool Found = false;
  FontImport Import = StartImport();

  bool Fail(const std::string& error) {
    Import.Error = "line " + std::to_string(Next) + ": " + error;
    return false;
  }
  bool ChooseEncoding();
  int CodeOf(long encoding) const;
  bool ReadChar(std::string_view name);
};

bool BdfReader::ChooseEncoding() {
  std::string registry = Upper(Registry.empty() ? XlfdRegistry : Registry);
  std::string encoding = Upper(Registry.empty() ? XlfdEncoding : CharsetEncoding);
  if (registry.empty()) {
    // An encoding without a character set can only be a position; taken as a
    // Unicode (Latin-1) character, a glyph at 127 to 159 would be a control
    // and dropped, while such fonts are mostly PC fonts, as glyfo-font's
    // codes are.
    Map.Kind = Encoding::Position;
    Import.Note = "has no CHARSET_REGISTRY; its encodings are read as code page 437 positions";
    return true;
  }
  if (registry == "ISO10646") {
    Map.Kind = Encoding::Unicode;
    return true;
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
      Map.Kind = Encoding::Position;
      return true;
    }
    if (MapCharacterSet(candidate, Map.Codes)) {
      Map.Kind = Encoding::CharacterSet;
      return true;
    }
  }
  Import.Error = "is encoded in " + name + ", a character set glyfo-font cannot map to Unicode";
  return false;
}

int BdfReader::CodeOf(long encoding) const {
  if (encoding < 0) return -1;
  switch (Map.Kind) {
    case Encoding::Unicode:
      return encoding < 0x110000 ? CodeOfUnicode(static_cast<char32_t>(encoding)) : -1;
    case Encoding::CharacterSet:
      return encoding < 256 ? Map.Codes[static_cast<size_t>(encoding)] : -1;
    case Encoding::Position:
      return encoding >= FirstCode && encoding <= LastCode ? static_cast<int>(encoding) : -1;
    case Encoding::Unknown:
      break;
  }
  return -1;
}

bool BdfReader::ReadChar(std::string_view name) {
  std::string glyph = "glyph " + std::string(name);
  long encoding = -1;
  long box[4] = {0, 0, 0, 0};
  bool haveBox = false;
  while (Next < Lines.size()) {
    auto words = Words(Lines[Next++]);
    if (words.empty()) continue;
    if (words[0] == "ENCODING") {
      if (!Numbers(words, 1, &encoding)) return Fail(glyph + " has no number after ENCODING");
    } else if (words[0] == "BBX") {
      if (!Numbers(words, 4, box) || box[0] < 0 || box[1] < 0 || box[0] > MostSize || box[1] > MostSize ||
          box[2] < -MostSize || box[2] > MostSize || box[3] < -MostSize || box[3] > MostSize)
        return Fail(glyph + " has a BBX that makes no sense");
      haveBox = true;
    } else if (words[0] == "BITMAP") {
      if (!haveBox) return Fail(glyph + " has a BITMAP before its BBX");
      int code = CodeOf(encoding);
      bool taken = code >= FirstCode && code <= LastCode;
      // The cell's top row is the font's top line above the baseline; its left
      // column is the origin, or the font's leftmost column when it draws left
      // of its origin.
      long top = std::max(Ascent, Cell[3] + Cell[1]);
      long left = std::min(Cell[2], 0L);
      size_t digits = static_cast<size_t>((box[0] + 7) / 8 * 2);
      for (long r = 0; r < box[1]; ++r) {
        if (Next >= Lines.size()) return Fail(glyph + " is cut short inside its BITMAP");
        auto row = Words(Lines[Next++]);
        if (row.size() != 1 || row[0].size() < digits || row[0].size() % 2 != 0)
          return Fail(glyph + " has a bitmap row that is not " + std::to_string(digits) + " hex digits");
        for (size_t d = 0; d < row[0].size(); ++d) {
          int nibble = HexDigit(row[0][d]);
          if (nibble < 0) return Fail(glyph + " has a bitmap row that is not hex digits");
          for (int bit = 0; bit < 4; ++bit) {
            long column = static_cast<long>(d) * 4 + bit;
            if (!taken || column >= box[0] || !(nibble & (8 >> bit))) continue;
            long cellRow = top - (box[3] + box[1]) + r;
            long cellColumn = box[2] - left + column;
            if (!SetImportedPixel(Import.Font, code, static_cast<int>(cellRow), static_cast<int>(cellColumn), 1))
              return Fail(glyph + " (code " + std::to_string(code) + ") does not fit in 8 x 8");
          }
        }
      }
      if (Next >= Lines.size() || Words(Lines[Next]).empty() || Words(Lines[Next])[0] != "ENDCHAR")
        return Fail(glyph + " has no ENDCHAR behind its bitmap");
      ++Next;
      Found = Found || taken;
      return true;
    } else if (words[0] == "STARTCHAR" || words[0] == "ENDFONT" || words[0] == "ENDCHAR") {
      return Fail(glyph + " has no BITMAP before " + std::string(words[0]));
    }
  }
  return Fail(glyph + " is cut short");
}

}  // namespace

Bytes ExportBdf(const FontImage& font, const FontNames& names) {
  std::u32string family = FamilyName(font, names);
  if (family.empty()) family = U"Glyfo";
  std::u32string foundry = names.Vendor.empty() ? U"Glyfo" : NameText(names.Vendor);
  // No property is an empty string: X11's fonttosfnt, for one, cannot take them.
  std::vector<std::string> properties = {"FOUNDRY " + Quoted(foundry),
                                         "FAMILY_NAME " + Quoted(family),
                                         "WEIGHT_NAME \"Medium\"",
                                         "SLANT \"R\"",
                                         "SETWIDTH_NAME \"Normal\"",
                                         "PIXEL_SIZE 8",
                                         "POINT_SIZE 80",
                                         "RESOLUTION_X 75",
                                         "RESOLUTION_Y 75",
                                         "SPACING \"C\"",
                                         "AVERAGE_WIDTH 80",
                                         "CHARSET_REGISTRY \"ISO10646\"",
                                         "CHARSET_ENCODING \"1\"",
                                         "FONT_ASCENT 7",
                                         "FONT_DESCENT 1",
                                         "DEFAULT_CHAR 32",
                                         "FONT_VERSION " + Quoted(NameText(VersionText(names)))};
  if (std::u32string copyright = NameText(names.Copyright); !copyright.empty())
    properties.push_back("COPYRIGHT " + Quoted(copyright));
  std::ostringstream out;
  out << "STARTFONT 2.1\nFONT -" << PrintableAscii(foundry, NotInXlfd) << "-" << PrintableAscii(family, NotInXlfd)
      << "-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\n"
      << "STARTPROPERTIES " << properties.size() << "\n";
  for (const auto& property : properties) out << property << "\n";
  out << "ENDPROPERTIES\nCHARS 101\n";
  PutChar(out, "space", 32, nullptr, 0);
  for (int code = FirstCode; code <= LastCode; ++code)
    PutChar(out, "uni" + Hex(static_cast<unsigned>(UnicodeOfCode(code)), 4), UnicodeOfCode(code), &font, code);
  out << "ENDFONT\n";
  std::string text = out.str();
  return Bytes(text.begin(), text.end());
}

FontImport ImportBdf(const Bytes& bytes) {
  BdfReader reader;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader.Lines.push_back(line);
    at = end + 1;
  }
  auto& lines = reader.Lines;
  auto& next = reader.Next;
  while (next < lines.size() && (Words(lines[next]).empty() || Words(lines[next])[0] == "COMMENT")) ++next;
  if (next >= lines.size() || Words(lines[next])[0] != "STARTFONT") {
    reader.Import.Error = "is not a BDF font (no STARTFONT)";
    return reader.Import;
  }
  std::string family;
  while (next < lines.size()) {
    std::string_view line = lines[next++];
    auto words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "FONTBOUNDINGBOX") {
      if (!Numbers(words, 4, reader.Cell) || reader.Cell[0] < 0 || reader.Cell[1] < 0 || reader.Cell[0] > MostSize ||
          reader.Cell[1] > MostSize || reader.Cell[2] < -MostSize || reader.Cell[2] > MostSize ||
          reader.Cell[3] < -MostSize || reader.Cell[3] > MostSize) {
        reader.Fail("has a FONTBOUNDINGBOX that makes no sense");
        return reader.Import;
      }
    } else if (words[0] == "FONT_ASCENT") {
      if (!Numbers(words, 1, &reader.Ascent) || reader.Ascent < -MostSize || reader.Ascent > MostSize) {
        reader.Fail("has a FONT_ASCENT that makes no sense");
        return reader.Import;
      }
    } else if (words[0] == "FONT") {
      // -FOUNDRY-FAMILY-...-REGISTRY-ENCODING: fourteen fields.
      std::string name(line.substr(4));
      while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
      if (!name.empty() && name[0] == '-' && std::count(name.begin(), name.end(), '-') == 14) {
        size_t last = name.rfind('-');
        size_t before = name.rfind('-', last - 1);
        reader.XlfdRegistry = name.substr(before + 1, last - before - 1);
        reader.XlfdEncoding = name.substr(last + 1);
      }
    } else if (words[0] == "FAMILY_NAME") {
      family = Unquoted(line, "FAMILY_NAME");
    } else if (words[0] == "CHARSET_REGISTRY") {
      reader.Registry = Unquoted(line, "CHARSET_REGISTRY");
    } else if (words[0] == "CHARSET_ENCODING") {
      reader.CharsetEncoding = Unquoted(line, "CHARSET_ENCODING");
    } else if (words[0] == "CHARS") {
      long count = 0;
      if (!Numbers(words, 1, &count) || count < 0 || count > 0x110000) {
        reader.Fail("claims " + std::string(words.size() > 1 ? words[1] : "no number of") + " glyphs");
        return reader.Import;
      }
    } else if (words[0] == "STARTCHAR") {
      if (reader.Map.Kind == Encoding::Unknown && !reader.ChooseEncoding()) return reader.Import;
      if (!reader.ReadChar(words.size() > 1 ? words[1] : "without a name")) return reader.Import;
    } else if (words[0] == "ENDFONT") {
      if (!reader.Found) reader.Import.Error = NoCodesError();
      SetDescription(reader.Import.Font, family);
      return reader.Import;
    }
  }
  reader.Fail("is cut short (no ENDFONT)");
  return reader.Import;
}
