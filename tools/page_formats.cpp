// Writes the formats the web page offers, from glyfo-font's table, as JSON:
// the page makes its buttons from it without loading the formats, which it
// loads only when an export or an import is first asked.
//   page_formats OUTPUT.json
// Each one's name, button label and title, whether it exports, whether it
// needs a Colour font, whether it takes a scale, and the file names an import
// of it is told by (none when it does not import).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "formats/format_table.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

std::string PageFormats() {
  std::string list = "[";
  for (const auto& format : FontFormats()) {
    if (!format.OnWebPage) continue;
    std::string title = std::string(format.Title) + (format.NeedsColour ? ", for a Colour font" : "") + " (" +
                        format.Extension + (*format.Beside ? std::string(" and ") + format.Beside : "") + ")";
    std::string endings;
    for (std::string_view rest = format.Import && format.ImportOnWebPage ? format.Endings : ""; !rest.empty();) {
      size_t space = std::min(rest.find(' '), rest.size());
      endings += (endings.empty() ? "" : ",") + Quoted(rest.substr(0, space));
      rest.remove_prefix(std::min(space + 1, rest.size()));
    }
    list += std::string(list.size() > 1 ? ",\n" : "") + "{\"name\":" + Quoted(format.Name) +
            ",\"label\":" + Quoted(format.WebLabel) + ",\"title\":" + Quoted(title) +
            ",\"exports\":" + (format.Export ? "true" : "false") +
            ",\"colour\":" + (format.NeedsColour ? "true" : "false") +
            ",\"scales\":" + ((format.ExportOptions & ScaleOption) ? "true" : "false") + ",\"endings\":[" + endings +
            "]}";
  }
  return list + "]\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: page_formats OUTPUT.json\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << PageFormats();
  if (!out.flush()) {
    std::cerr << argv[1] << ": cannot write\n";
    return 1;
  }
  return 0;
}
