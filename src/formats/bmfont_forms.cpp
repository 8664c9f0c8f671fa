/*
 * Rewrites a descriptor as the lines the text reader parses, choosing the form by its first bytes:
 * the letters BMF for binary, a leading < for XML, and otherwise the bytes unchanged. Both
 * converters pass quoted values through Quotable, since a quote or line end inside one would break
 * the line it stands on. The numbers themselves are not judged here; the reader of the text checks
 * them.
 */
#include "bmfont_forms.h"

#include <string_view>

#include "little_endian.h"

namespace {

// A value as a quoted text value holds it: no quotes, no line ends.
std::string Quotable(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '"' || c == '\n' || c == '\r' ? '_' : c;
  return out;
}

// One pass from left to right that never rereads its output, so &amp;lt; becomes &lt; and not a
// bare <. Numeric references stay as they are.
std::string Unescaped(std::string_view text) {
  constexpr std::pair<std::string_view, char> Entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (auto [entity, c] : Entities)
      if (text.substr(at, entity.size()) == entity) {
        out += c;
        at += entity.size();
        replaced = true;
        break;
      }
    if (!replaced) out += text[at++];
  }
  return out;
}

// Each element's tag and attributes on a line of its own: quoted values as
// they are (with their entities read), white space between them as spaces.
std::string TextOfXml(std::string_view xml) {
  std::string text;
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    size_t end = xml.find('>', at);
    if (end == std::string_view::npos) break;
    std::string_view element = xml.substr(at + 1, end - at - 1);
    at = end + 1;
    if (element.empty() || element[0] == '?' || element[0] == '!' || element[0] == '/') continue;
    if (element.back() == '/') element.remove_suffix(1);
    std::string line;
    char quote = 0;
    size_t valueStart = 0;
    // quote is the character that opened the current value, or 0 between values, so an apostrophe
    // inside double quotes is plain text.
    for (size_t i = 0; i < element.size(); ++i) {
      char c = element[i];
      if (quote) {
        if (c == quote) {
          // Entities are read before Quotable runs: the other way round, &quot; would put a bare
          // double quote into the line and end the value early.
          line += '"' + Quotable(Unescaped(element.substr(valueStart, i - valueStart))) + '"';
          quote = 0;
        }
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
        valueStart = i + 1;
      } else {
        line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
      }
    }
    text += line + "\n";
  }
  return text;
}

// Offsets can be negative: 0xFFFE reads as -2.
int SignedLe16(const Bytes& bytes, size_t at) { return static_cast<int16_t>(Le16At(bytes, at)); }

BmFontText TextOfBinary(const Bytes& bytes) {
  BmFontText out;
  auto fail = [&](const std::string& what) {
    out.Error = what;
    out.Text.clear();
    return out;
  };
  // The caller has matched the first three bytes; a descriptor that ends there is reported as
  // version 0.
  if (bytes.size() < 4 || bytes[3] != 3)
    return fail("is a binary BMFont descriptor of version " + std::to_string(bytes.size() < 4 ? 0 : bytes[3]) +
                "; glyfo-font reads version 3");
  std::string text;
  for (size_t at = 4; at < bytes.size();) {
    // A block is a type byte, a four-byte size and that many bytes of data.
    if (bytes.size() - at < 5) return fail("is a binary BMFont descriptor cut short in a block's header");
    int type = bytes[at];
    size_t size = Le32At(bytes, at + 1), start = at + 5;
    // Compared by subtraction, so that a huge size cannot wrap round; the header test above keeps
    // start within the bytes.
    if (size > bytes.size() - start)
      return fail("is a binary BMFont descriptor cut short in block " + std::to_string(type));
    // Moved on before the data is read, so at is the block's end in the branches below and unknown
    // types are passed over.
    at = start + size;
    if (type == 1) {  // info: the face name after 14 bytes of fields
      if (size < 14) return fail("is a binary BMFont descriptor with an info block too short");
      std::string face;
      for (size_t i = start + 14; i < at && bytes[i]; ++i) face += static_cast<char>(bytes[i]);
      text += "info face=\"" + Quotable(face) + "\"\n";
    } else if (type == 2) {  // common
      if (size < 15) return fail("is a binary BMFont descriptor with a common block too short");
      text += "common lineHeight=" + std::to_string(Le16At(bytes, start)) +
              " base=" + std::to_string(Le16At(bytes, start + 2)) + "\n";
    } else if (type == 3) {  // pages: names ending in a zero byte, one after another
      int id = 0;
      // The id is the name's position in the block, so an empty name uses one up as well.
      for (size_t i = start; i < at; ++id) {
        std::string name;
        while (i < at && bytes[i]) name += static_cast<char>(bytes[i++]);
        ++i;
        text += "page id=" + std::to_string(id) + " file=\"" + Quotable(name) + "\"\n";
      }
    } else if (type == 4) {  // chars, 20 bytes each
      if (size % 20) return fail("is a binary BMFont descriptor whose chars block is not 20 bytes a char");
      for (size_t c = start; c < at; c += 20)
        text += "char id=" + std::to_string(Le32At(bytes, c)) + " x=" + std::to_string(Le16At(bytes, c + 4)) +
                " y=" + std::to_string(Le16At(bytes, c + 6)) + " width=" + std::to_string(Le16At(bytes, c + 8)) +
                " height=" + std::to_string(Le16At(bytes, c + 10)) +
                " xoffset=" + std::to_string(SignedLe16(bytes, c + 12)) +
                " yoffset=" + std::to_string(SignedLe16(bytes, c + 14)) +
                " xadvance=" + std::to_string(SignedLe16(bytes, c + 16)) + " page=" + std::to_string(bytes[c + 18]) +
                "\n";
    }  // 5, kerning pairs, mean nothing to a cell
  }
  out.Text.assign(text.begin(), text.end());
  return out;
}

}  // namespace

BmFontText BmFontDescriptorText(const Bytes& descriptor) {
  std::string_view text(reinterpret_cast<const char*>(descriptor.data()), descriptor.size());
  if (text.substr(0, 3) == "BMF") return TextOfBinary(descriptor);
  // The set includes the three bytes of a UTF-8 byte order mark, which can stand before the XML.
  size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first != std::string_view::npos && text[first] == '<') {
    std::string converted = TextOfXml(text);
    return {Bytes(converted.begin(), converted.end()), ""};
  }
  return {descriptor, ""};
}
