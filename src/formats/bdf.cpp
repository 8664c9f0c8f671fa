#include "bdf.h"

#include "x11_fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

namespace {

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

struct BdfReader {
  std::vector<std::string_view> Lines;
  size_t Next = 0;
  long Cell[4] = {8, 8, 0, -1};  // width, height, x and y offsets of the font's bounding box
  long Ascent = -MostSize;       // FONT_ASCENT, when given
  std::string Registry, CharsetEncoding, XlfdRegistry, XlfdEncoding;
  BitmapEncoding Map;
  bool Found = false;
  FontImport Import = StartImport();

  bool Fail(const std::string& error) {
    Import.Error = "line " + std::to_string(Next) + ": " + error;
    return false;
  }
  bool ChooseEncoding() {
    Import.Error = ChooseBitmapEncoding(Registry.empty() ? XlfdRegistry : Registry,
                                        Registry.empty() ? XlfdEncoding : CharsetEncoding, Map, Import.Note);
    return Import.Error.empty();
  }
  bool ReadChar(std::string_view name);
};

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
      int code = CodeOfEncoding(Map, encoding);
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
            if (!PlaceImportedPixel(Import, code, static_cast<int>(cellRow), static_cast<int>(cellColumn)))
              return Fail(glyph + " (code " + std::to_string(code) + ") does not fit in " +
                          (Import.LargeSide ? "64 x 64" : std::string("8 x 8") + CropHint));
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
  std::vector<XlfdProperty> properties = XlfdProperties(font, names);
  std::ostringstream out;
  out << "STARTFONT 2.1\nFONT " << XlfdName(font, names) << "\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES "
      << properties.size() << "\n";
  for (const auto& property : properties) {
    out << property.Name << " ";
    if (!property.IsText) out << property.Number << "\n";
    else {
      out << '"';
      for (char c : property.Text) out << (c == '"' ? "\"\"" : std::string(1, c));
      out << "\"\n";
    }
  }
  out << "ENDPROPERTIES\nCHARS 101\n";
  PutChar(out, "space", 32, nullptr, 0);
  for (int code = FirstCode; code <= LastCode; ++code)
    PutChar(out, "uni" + Hex(static_cast<unsigned>(UnicodeOfCode(code)), 4), UnicodeOfCode(code), &font, code);
  out << "ENDFONT\n";
  std::string text = out.str();
  return Bytes(text.begin(), text.end());
}

FontImport ImportBdf(const Bytes& bytes, const CropRequest& crop) {
  BdfReader reader;
  reader.Import = StartImport(crop);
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
      if (reader.Map.Kind == BitmapEncoding::Unknown && !reader.ChooseEncoding()) return reader.Import;
      if (!reader.ReadChar(words.size() > 1 ? words[1] : "without a name")) return reader.Import;
    } else if (words[0] == "ENDFONT") {
      if (!reader.Found) reader.Import.Error = NoCodesError();
      SetDescription(reader.Import.Font, family);
      FinishImport(reader.Import, crop, static_cast<int>(std::max(reader.Ascent, reader.Cell[3] + reader.Cell[1])));
      return reader.Import;
    }
  }
  reader.Fail("is cut short (no ENDFONT)");
  return reader.Import;
}
