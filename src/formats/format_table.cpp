#include "format_table.h"

#include <cctype>

#include "bdf.h"
#include "bmfont.h"
#include "c_header.h"
#include "colr.h"
#include "png_sheet.h"
#include "psf.h"
#include "raw.h"

namespace {

std::vector<ExportedFile> One(Bytes bytes) {
  if (bytes.empty()) return {};
  return {{"", std::move(bytes)}};
}

std::vector<ExportedFile> PngExport(const FontImage& font, const ExportRequest& request) {
  return One(ExportPngSheet(font, {request.Scale, request.Grid}));
}

std::vector<ExportedFile> BmFontExport(const FontImage& font, const ExportRequest& request) {
  std::string page = BmFontPageName(request.Stem);
  BmFont bm = ExportBmFont(font, request.Scale, page);
  if (bm.Descriptor.empty() || bm.Page.empty()) return {};
  return {{"", std::move(bm.Descriptor)}, {page, std::move(bm.Page)}};
}

std::vector<ExportedFile> CExport(const FontImage& font, const ExportRequest& request) {
  return One(ExportCHeader(font, request.Name.empty() ? CIdentifierFrom(request.Stem) : request.Name));
}

template <Bytes (*Export)(const FontImage&)>
std::vector<ExportedFile> Plain(const FontImage& font, const ExportRequest&) {
  return One(Export(font));
}

template <FontImport (*Import)(const Bytes&)>
FontImport PlainImport(const Bytes& bytes, const ImportRequest&) {
  return Import(bytes);
}

FontImport PngImport(const Bytes& bytes, const ImportRequest& request) { return ImportPngSheet(bytes, request.Colour); }

constexpr const char* Outline = "ink only, as outlines";

const FontFormat Formats[] = {
    {"png",
     "PNG sheet",
     ".png",
     "",
     ".png",
     PngExport,
     PngImport,
     ScaleOption | GridOption,
     true,
     false,
     false,
     false,
     true,
     "PNG",
     {"every index (Colour); ink (Mono)", "8-bit, exact back", "lost", "by place in the sheet",
      "pixels, and with `--mode colour` indices and palette"}},
    {"bmfont",
     "BMFont",
     ".fnt",
     "_0.png",
     "",
     BmFontExport,
     nullptr,
     ScaleOption,
     false,
     false,
     false,
     false,
     true,
     "BMFont",
     {"as png, in the page", "8-bit, in the page", "`face`, printable ASCII (`\"` as `_`)", "Unicode ids", "no"}},
    {"c",
     "C header",
     ".h",
     "",
     "",
     CExport,
     nullptr,
     NameOption,
     false,
     false,
     false,
     false,
     true,
     "C",
     {"every index (Colour); ink (Mono)", "8-bit", "a comment, printable ASCII", "by code, from 33", "no"}},
    {"bdf",
     "BDF",
     ".bdf",
     "",
     ".bdf",
     Plain<ExportBdf>,
     PlainImport<ImportBdf>,
     0,
     false,
     false,
     true,
     false,
     true,
     "BDF",
     {"ink only", "lost", "family name, printable ASCII", "Unicode", "ink and description"}},
    {"psf",
     "PSF console font",
     ".psf",
     "",
     ".psf .psfu .psf.gz .psfu.gz",
     Plain<ExportPsf>,
     PlainImport<ImportPsf>,
     0,
     false,
     false,
     true,
     false,
     true,
     "PSF",
     {"ink only", "lost", "lost", "Unicode table", "ink"}},
    {"raw",
     "raw bitmap",
     ".raw",
     "",
     ".raw .f08",
     Plain<ExportRaw>,
     PlainImport<ImportRaw>,
     0,
     false,
     false,
     true,
     false,
     true,
     "raw",
     {"ink only", "lost", "lost", "by code page 437 position", "ink"}},
    {"ttf",
     "TrueType",
     ".ttf",
     "",
     "",
     Plain<ExportTtf>,
     nullptr,
     0,
     false,
     false,
     true,
     true,
     true,
     "TTF",
     {Outline, "lost", "font names, code page 437 text", "Unicode `cmap`", "no"}},
    {"colr",
     "Colour TrueType",
     "-colour.ttf",
     "",
     "",
     Plain<ExportColr>,
     nullptr,
     0,
     false,
     true,
     false,
     true,
     true,
     "COLR",
     {"every index as a colour layer; ink as the plain glyph", "8-bit, opaque, index 0 the ground",
      "font names, code page 437 text", "Unicode `cmap`", "no"}},
};

bool EndsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

// The space-separated words of text, one at a time.
template <typename Each>
void ForEachWord(std::string_view text, Each each) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) each(text.substr(start, end - start));
    start = end + 1;
  }
}

template <typename Keep>
std::string NamesOf(Keep keep) {
  std::string names;
  for (const auto& format : Formats)
    if (keep(format)) names += std::string(names.empty() ? "" : " ") + format.Name;
  return names;
}

std::string Direction(const FontFormat& format) {
  if (format.Export && format.Import) return "export, import";
  return format.Export ? "export" : "import";
}

}  // namespace

std::span<const FontFormat> FontFormats() { return Formats; }

const FontFormat* FindExportFormat(std::string_view name) {
  for (const auto& format : Formats)
    if (format.Export && name == format.Name) return &format;
  return nullptr;
}

const FontFormat* FindImportFormat(std::string_view name) {
  for (const auto& format : Formats)
    if (format.Import && name == format.Name) return &format;
  return nullptr;
}

const FontFormat* ImportFormatOfName(std::string_view path) {
  const FontFormat* found = nullptr;
  size_t longest = 0;  // .psf.gz before .gz
  for (const auto& format : Formats)
    ForEachWord(format.Endings, [&](std::string_view ending) {
      if (format.Import && ending.size() > longest && EndsWith(path, ending)) {
        found = &format;
        longest = ending.size();
      }
    });
  return found;
}

std::string ExportFormatNames() {
  return NamesOf([](const FontFormat& format) { return format.Export != nullptr; });
}

std::string ImportFormatNames() {
  return NamesOf([](const FontFormat& format) { return format.Import != nullptr; });
}

std::string ImportEndings() {
  std::string endings;
  for (const auto& format : Formats)
    if (format.Import) endings += std::string(endings.empty() || !*format.Endings ? "" : " ") + format.Endings;
  return endings;
}

std::string ExportOptionNames(unsigned options) {
  std::string names;
  for (auto [bit, name] : {std::pair{ScaleOption, "--scale"}, {GridOption, "--grid"}, {NameOption, "--name"}})
    if (options & bit) names += std::string(names.empty() ? "" : ", ") + "`" + name + "`";
  return names;
}

std::string FormatTableMarkdown() {
  std::string table =
      "| format | direction | file names | pixels | palette | description | characters | import reads | options | "
      "Colour font only | web page |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& format : Formats) {
    std::string names = format.Export ? std::string(format.Extension) : "";
    if (*format.Beside) names += " and " + std::string(format.Beside);
    if (format.Import && format.Endings != names) {
      std::string endings;
      ForEachWord(format.Endings, [&](std::string_view ending) {
        if (ending != names) endings += std::string(endings.empty() ? "" : " ") + std::string(ending);
      });
      names += std::string(names.empty() ? "" : "; ") + "also " + endings;
    }
    std::string options = ExportOptionNames(format.ExportOptions);
    if (format.ImportsColour) options += std::string(options.empty() ? "" : ", ") + "`--mode colour`";
    if (options.empty()) options = "none";
    table += "| " + std::string(format.Name) + " | " + Direction(format) + " | " + names + " | " + format.Keeps.Pixels +
             " | " + format.Keeps.Palette + " | " + format.Keeps.Description + " | " + format.Keeps.Characters + " | " +
             format.Keeps.ImportReads + " | " + options + " | " + (format.NeedsColour ? "yes" : "no") + " | " +
             (format.OnWebPage ? "yes" : "no") + " |\n";
  }
  return table;
}
