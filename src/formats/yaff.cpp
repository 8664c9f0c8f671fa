/*
 * Writes the font as labelled rows of text and reads such text back in one pass over its lines.
 * The reader gathers labels until indented rows arrive and draws those rows into each labelled
 * code; the next label or property after them drops those labels. Labels that name no wanted
 * character stay in the list as negative codes, so their rows are checked but not drawn. The
 * baseline is set last, once the tallest glyph and shift-up are known.
 */
#include "yaff.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "codepage/code_page_437.h"

namespace {

// Takes the digits from the highest down, so 0x41 gives "0041"; a point must fit in 16 bits to be
// written whole.
std::string Hex4(uint32_t point) {
  static const char Digits[] = "0123456789abcdef";
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += Digits[point >> shift & 15];
  return text;
}

// The result is a view into the caller's text, which must outlive it. A carriage return goes only
// from the end, so CR LF lines read like LF ones.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The code a glyph label stands for: -1 for none of the 100, -2 for no label.
int CodeOfLabel(std::string_view label) {
  if (label.size() >= 3 && label.front() == '\'' && label.back() == '\'') {
    char32_t point = 0;
    std::string_view inner = label.substr(1, label.size() - 2);
    size_t length = DecodeUtf8(inner, 0, point);
    // The one character must fill the quotes: 'ab' decodes one byte of two and gives -1.
    return length == inner.size() && length > 0 ? CodeOfUnicode(point) : -1;
  }
  uint32_t value = 0;
  int base = 10;
  std::string_view digits = label;
  if (digits.size() > 2 && (digits.substr(0, 2) == "u+" || digits.substr(0, 2) == "U+")) {
    digits.remove_prefix(2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Leftover characters or a value too big for 32 bits make it no label, while a number past
    // 10FFFF that fits is only an unknown character.
    if (error != std::errc() || end != digits.data() + digits.size()) return -2;
    return value <= 0x10FFFF ? CodeOfUnicode(static_cast<char32_t>(value)) : -1;
  }
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  // Here the number is the code itself, so 65 and 0x41 both give 65 without a Unicode lookup.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return -2;
  return value >= FirstCode && value <= LastCode ? static_cast<int>(value) : -1;
}

}  // namespace

Bytes ExportYaff(const FontImage& font, const FontNames& names) {
  std::string family = PrintableAscii(FamilyName(font, names));
  std::string text = "# made by glyfo-font\n";
  auto property = [&](const char* key, const std::string& value) {
    if (!value.empty()) text += std::string(key) + ": " + value + "\n";
  };
  property("family", family.empty() ? "Glyfo" : family);
  property("name", family.empty() ? "Glyfo" : family);
  property("copyright", PrintableAscii(NameText(names.Copyright)));
  property("revision", VersionText(names));
  property("foundry", PrintableAscii(NameText(names.Vendor)));
  property("spacing", "character-cell");
  property("cell-size", "8x8");
  property("shift-up", std::to_string(AscentRows - CellSize));  // the bottom row lies below the baseline
  property("encoding", "unicode");
  std::vector<int> codes = {32};
  for (int code = FirstCode; code <= LastCode; ++code) codes.push_back(code);
  for (int code : codes) {
    text += "\nu+" + Hex4(static_cast<uint32_t>(UnicodeOfCode(code))) + ":\n";
    for (int r = 0; r < CellSize; ++r) {
      text += "    ";
      // The test for 32 comes first, so the space is all paper and IsInk is not asked about it.
      for (int c = 0; c < CellSize; ++c) text += code != 32 && IsInk(font, code, r, c) ? '@' : '.';
      text += "\n";
    }
  }
  return Bytes(text.begin(), text.end());
}

FontImport ImportYaff(const Bytes& bytes, const CropRequest& crop) {
  FontImport import = StartImport(crop);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<int> labelled;  // the codes of the labels before the rows now read
  bool inGlyph = false, found = false;
  int row = 0, width = -1, shiftUp = 0, height = 0;
  bool shiftGiven = false;
  std::string family, name;
  size_t lineNumber = 0;
  auto fail = [&](const std::string& what) {
    import.Error = "line " + std::to_string(lineNumber) + ": " + what;
    return import;
  };
  for (size_t at = 0; at <= text.size() && import.Error.empty();) {
    size_t end = std::min(text.find('\n', at), text.size());
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    bool indented = raw.front() == ' ' || raw.front() == '\t';
    // A colon marks a property or label even when indented; blank lines were skipped above, so
    // they do not end a glyph.
    if (indented && !labelled.empty() && line.find(':') == std::string_view::npos) {
      // A glyph's row, or "-" for a glyph without any.
      if (line == "-") continue;
      if (line.find_first_not_of(".@") != std::string_view::npos)
        return fail("has a glyph row of other characters than . and @");
      if (!inGlyph) {
        inGlyph = true;
        row = 0;
        width = static_cast<int>(line.size());
      } else if (static_cast<int>(line.size()) != width) {
        return fail("has a glyph whose rows differ in length");
      }
      for (int code : labelled)
        for (int c = 0; c < width; ++c)
          if (line[static_cast<size_t>(c)] == '@' && code >= FirstCode && !PlaceImportedPixel(import, code, row, c))
            return fail("has a glyph (code " + std::to_string(code) + ") that does not fit in " +
                        (import.LargeSide ? "64 x 64" : std::string("8 x 8") + CropHint));
      // A glyph without ink still counts as found, provided one of its labels is a wanted code.
      for (int code : labelled) found = found || code >= FirstCode;
      // The tallest glyph counts, undrawn ones included; with 8 rows and a shift-up of -1 the
      // baseline comes to 8 - 1 = 7.
      height = std::max(height, ++row);
      continue;
    }
    // Clearing must come before this line is parsed, or a new label would join the old glyph's and
    // a property would be refused as following a label without rows.
    if (inGlyph) {
      inGlyph = false;
      labelled.clear();
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return fail("is neither a property, a label nor a glyph row");
    std::string_view key = Trimmed(line.substr(0, colon)), value = Trimmed(line.substr(colon + 1));
    if (value.empty() && !indented) {  // a label; several may name one glyph
      int code = CodeOfLabel(key);
      bool tag = !key.empty() && std::isalpha(static_cast<unsigned char>(key.front())) &&
                 std::all_of(key.begin(), key.end(), [](char c) {
                   return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
                 });
      // Keeping -1 in the list lets the rows under a tag such as latin.a be consumed; with no
      // label pending they would be refused.
      if (code == -2 && tag) code = -1;  // a tag, which names no character
      else if (code == -2) return fail("has a label that is no character, tag or number: " + std::string(key));
      labelled.push_back(code);
      continue;
    }
    if (!labelled.empty()) return fail("has a glyph label without rows");
    if (key == "family") family = value;
    else if (key == "name") name = value;
    else if (key == "shift-up") {
      auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), shiftUp);
      // The whole value must parse and its size stay below MostCropSide, which also bounds the sum
      // taken for the baseline.
      shiftGiven = error == std::errc() && stop == value.data() + value.size() && std::abs(shiftUp) < MostCropSide;
      if (!shiftGiven) return fail("has a shift-up that is not a whole number");
    }
  }
  if (!import.Error.empty()) return import;
  if (!found) {
    import.Error = NoCodesError();
    return import;
  }
  std::string description;
  // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores.
  for (char c : family.empty() ? name : family) description += c >= 32 && c < 127 ? c : '_';
  SetDescription(import.Font, description.substr(0, DescriptionSize));
  // The baseline lies shift-up rows above the glyphs' bottom (yaff's default is the bottom itself).
  FinishImport(import, crop, shiftGiven || height > 0 ? height + shiftUp : -1);
  return import;
}
