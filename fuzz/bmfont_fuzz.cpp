// The BMFont importer on any descriptor (text, XML or binary, made text as
// the format table's row does), its page a sheet of glyfo-font's.
#include "formats/bmfont.h"
#include "formats/bmfont_forms.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Bytes page = [] {
    FontImage font;
    for (size_t i = 0; i < font.Glyphs.size(); i += 3) font.Glyphs[i] = 1;
    return ExportBmFont(font, 1, "f_0.png").Page;
  }();
  FuzzImport(data, size, [](const Bytes& bytes) {
    BmFontText text = BmFontDescriptorText(bytes);
    if (!text.Error.empty()) {
      FontImport refused;
      refused.Error = text.Error;
      return refused;
    }
    return ImportBmFont(text.Text, [](const std::string&, Bytes& out) {
      out = page;
      return std::string();
    });
  });
  return 0;
}
