/*
 * Holds the table of font formats and what is worked out from it: lookups by name or file ending,
 * lists of names and the manual's Markdown tables. The small functions before the table bring
 * exporters and importers of differing signatures to the two pointer types a row stores, picking
 * from the request what each takes. A null Export or Import means that direction does not exist,
 * and the lookups and lists test for it, so a row left without one in some build drops out of them
 * by itself. Table order is the order of the lists and settles ties between equal endings.
 */
#include "format_table.h"

#include <cctype>

#include "bdf.h"
#include "bmfont.h"
#ifndef __EMSCRIPTEN__
#include "bmfont_forms.h"
#endif
#include "c_header.h"
#include "colr.h"
#include "otb.h"
#include "pcf.h"
#include "png_sheet.h"
#include "psf.h"
#include "raw.h"
#include "unifont_hex.h"
#include "windows_fnt.h"
#include "yaff.h"
#if GLYFO_WOFF2
#include "woff2.h"
#endif
#if GLYFO_FREETYPE
#include "pixel_outlines.h"
#endif

namespace {

// Turns an exporter's empty bytes, its sign of failure, into an empty list; a list with one empty
// file in it would look like a success. The empty name marks the output itself.
std::vector<ExportedFile> One(Bytes bytes) {
  if (bytes.empty()) return {};
  return {{"", std::move(bytes)}};
}

std::vector<ExportedFile> PngExport(const FontImage& font, const ExportRequest& request) {
  return One(ExportPngSheet(font, {request.Scale, request.Grid}));
}

std::vector<ExportedFile> BmFontExport(const FontImage& font, const ExportRequest& request) {
  // The page's name is made once and used twice, inside the descriptor and as the name of the
  // second file, so that the descriptor finds its page.
  std::string page = BmFontPageName(request.Stem);
  BmFont bm = ExportBmFont(font, request.Scale, page, request.Names);
  // Half a result counts as none: a descriptor without its page, or a page alone, is not handed
  // on.
  if (bm.Descriptor.empty() || bm.Page.empty()) return {};
  return {{"", std::move(bm.Descriptor)}, {page, std::move(bm.Page)}};
}

std::vector<ExportedFile> CExport(const FontImage& font, const ExportRequest& request) {
  // A name given with --name is passed on as it stands; only the default, taken from the output's
  // file name, goes through CIdentifierFrom.
  return One(ExportCHeader(font, request.Name.empty() ? CIdentifierFrom(request.Stem) : request.Name, request.Names));
}

// The exporter is a template argument, not a captured value, so each instance is an ordinary
// function whose address fits a row's Export pointer. The request is dropped, which is why rows
// made with it list no export options.
template <Bytes (*Export)(const FontImage&)>
std::vector<ExportedFile> Plain(const FontImage& font, const ExportRequest&) {
  return One(Export(font));
}

// As Plain, for exporters that also take the names; the rows that use it set NamesOptions.
template <Bytes (*Export)(const FontImage&, const FontNames&)>
std::vector<ExportedFile> Named(const FontImage& font, const ExportRequest& request) {
  return One(Export(font, request.Names));
}

// Drops the whole request, so a format read through it must not claim Crops or ImportsColour in
// its row.
template <FontImport (*Import)(const Bytes&)>
FontImport PlainImport(const Bytes& bytes, const ImportRequest&) {
  return Import(bytes);
}

// The counterpart that passes the crop on; rows that use it set Crops.
template <FontImport (*Import)(const Bytes&, const CropRequest&)>
FontImport CroppingImport(const Bytes& bytes, const ImportRequest& request) {
  return Import(bytes, request.Crop);
}

FontImport BmFontImport(const Bytes& bytes, const ImportRequest& request) {
  // Without a reader for the files beside it the pages cannot be had, so the import is refused
  // before the descriptor is looked at. The refusal travels in Error, on an otherwise empty font.
  if (!request.ReadBeside) {
    FontImport refused = StartImport();
    refused.Error = "has its pages in files beside it, which this import cannot read";
    return refused;
  }
#ifdef __EMSCRIPTEN__  // the page does not import BMFont; its first visit stays as it was
  return ImportBmFont(bytes, request.ReadBeside);
#else
  // The descriptor is brought to text first, so that ImportBmFont has one form to read; an error
  // found on the way is carried over into a new import, since the two results are different types.
  BmFontText text = BmFontDescriptorText(bytes);
  if (!text.Error.empty()) {
    FontImport refused = StartImport();
    refused.Error = text.Error;
    return refused;
  }
  return ImportBmFont(text.Text, request.ReadBeside);
#endif
}

FontImport PngImport(const Bytes& bytes, const ImportRequest& request) { return ImportPngSheet(bytes, request.Colour); }

// TrueType and OpenType pixel fonts are read through FreeType, which the
// browser's build goes without.
#if GLYFO_FREETYPE
constexpr auto PixelFontImport = CroppingImport<ImportPixelFont>;
#else
// With a null pointer the ttf and otb rows can stay in the table without an #if of their own: they
// still export, FindImportFormat passes them by and Direction calls them "export".
constexpr FontImport (*PixelFontImport)(const Bytes&, const ImportRequest&) = nullptr;
#endif

// clang-format off
const FontFormat Formats[] = {
    {.Name = "png", .Title = "PNG sheet", .WebLabel = "PNG", .Extension = ".png", .Endings = ".png",
     .Export = PngExport, .Import = PngImport, .ExportOptions = ScaleOption | GridOption, .ImportsColour = true,
     .Keeps = {"every index (Colour); ink (Mono)", "8-bit, exact back", "lost", "by place in the sheet",
               "pixels, and with `--mode colour` indices and palette"}},
    {.Name = "bmfont", .Title = "BMFont", .WebLabel = "BMFont", .Extension = ".fnt", .Beside = "_0.png",
     .Export = BmFontExport, .Import = BmFontImport, .ExportOptions = ScaleOption | FamilyOption,
     .ImportOnWebPage = false,
     .Keeps = {"as png, in the page", "8-bit, in the page", "`face`, printable ASCII (`\"` as `_`)", "Unicode ids",
               "ink (at any `--scale`) and description"}},
    {.Name = "c", .Title = "C header", .WebLabel = "C", .Extension = ".h",
     .Export = CExport, .ExportOptions = NameOption | FamilyOption,
     .Keeps = {"every index (Colour); ink (Mono)", "8-bit", "a comment, printable ASCII", "by code, from 33", "no"}},
    {.Name = "bdf", .Title = "BDF", .WebLabel = "BDF", .Extension = ".bdf", .Endings = ".bdf",
     .Export = Named<ExportBdf>, .Import = CroppingImport<ImportBdf>, .ExportOptions = NamesOptions, .Crops = true,
     .KeepsInkOnly = true,
     .Keeps = {"ink only", "lost", "family name, printable ASCII", "Unicode", "ink and description"}},
    {.Name = "pcf", .Title = "PCF", .WebLabel = "PCF", .Extension = ".pcf", .Endings = ".pcf .pcf.gz",
     .Export = Named<ExportPcf>, .Import = CroppingImport<ImportPcf>, .ExportOptions = NamesOptions, .Crops = true,
     .KeepsInkOnly = true,
     .Keeps = {"ink only", "lost", "family name, printable ASCII", "Unicode", "ink and description"}},
    {.Name = "psf", .Title = "PSF console font", .WebLabel = "PSF", .Extension = ".psf",
     .Endings = ".psf .psfu .psf.gz .psfu.gz", .Export = Plain<ExportPsf>, .Import = CroppingImport<ImportPsf>, .Crops = true,
     .KeepsInkOnly = true,
     .Keeps = {"ink only", "lost", "lost", "Unicode table", "ink"}},
    {.Name = "raw", .Title = "raw bitmap", .WebLabel = "raw", .Extension = ".raw", .Endings = ".raw .f08",
     .Export = Plain<ExportRaw>, .Import = PlainImport<ImportRaw>, .KeepsInkOnly = true,
     .Keeps = {"ink only", "lost", "lost", "by code page 437 position", "ink"}},
    {.Name = "hex", .Title = "Unifont hex", .WebLabel = "hex", .Extension = ".hex", .Endings = ".hex",
     .Export = Plain<ExportUnifontHex>, .Import = CroppingImport<ImportUnifontHex>, .Crops = true, .KeepsInkOnly = true,
     .Keeps = {"ink only, in 8 x 16 cells", "lost", "lost", "Unicode code points", "ink"}},
    {.Name = "yaff", .Title = "yaff text", .WebLabel = "yaff", .Extension = ".yaff", .Endings = ".yaff",
     .Export = Named<ExportYaff>, .Import = CroppingImport<ImportYaff>, .ExportOptions = NamesOptions, .Crops = true,
     .KeepsInkOnly = true,
     .Keeps = {"ink only, as . and @", "lost", "family and name, printable ASCII", "Unicode labels",
               "ink and description"}},
    {.Name = "fnt", .Title = "Windows raster font", .WebLabel = "FNT", .Extension = ".fnt",
     .Endings = ".fnt .fon", .Export = Named<ExportWindowsFnt>, .Import = CroppingImport<ImportWindowsFont>,
     .ExportOptions = NamesOptions, .Crops = true, .KeepsInkOnly = true,
     .Keeps = {"ink only", "lost", "face name, printable ASCII", "OEM (code page 437) positions",
               "ink and description"}},
#ifndef __EMSCRIPTEN__  // the page leaves it out, so that its first visit stays as it was; fnt reads .fon
    {.Name = "fon", .Title = "Windows font library", .WebLabel = "FON", .Extension = ".fon",
     .Export = Named<ExportWindowsFon>, .ExportOptions = NamesOptions, .KeepsInkOnly = true, .OnWebPage = false,
     .Keeps = {"as fnt, in a 16-bit Windows executable", "lost", "as fnt", "as fnt", "no (fnt reads it)"}},
#endif
    {.Name = "ttf", .Title = "TrueType", .WebLabel = "TTF", .Extension = ".ttf",
     .Endings = ".ttf .otf .ttc .woff .woff2",
     .Export = Named<ExportTtf>, .Import = PixelFontImport, .ExportOptions = NamesOptions, .Crops = true,
     .KeepsInkOnly = true, .NeedsInk = true, .ImportOnWebPage = false,
     .Keeps = {"ink only, as outlines and 8 to 32 pixel strikes", "lost", "font names, code page 437 text", "Unicode `cmap`", "ink and family, through FreeType"}},
#if GLYFO_WOFF2  // the browser's build has no WOFF2
    {.Name = "woff2", .Title = "TrueType as WOFF2", .WebLabel = "WOFF2", .Extension = ".woff2",
     .Export = Named<ExportTtfWoff2>, .ExportOptions = NamesOptions, .KeepsInkOnly = true, .NeedsInk = true,
     .OnWebPage = false,
     .Keeps = {"as ttf", "lost", "font names, code page 437 text", "Unicode `cmap`", "no"}},
    {.Name = "colr-woff2", .Title = "Colour TrueType as WOFF2", .WebLabel = "COLR WOFF2", .Extension = "-colr.woff2",
     .Export = Named<ExportColrWoff2>, .ExportOptions = NamesOptions, .NeedsColour = true, .NeedsInk = true,
     .OnWebPage = false,
     .Keeps = {"as colr", "8-bit, opaque, index 0 the ground", "font names, code page 437 text", "Unicode `cmap`",
               "no"}},
#endif
    {.Name = "otb", .Title = "OpenType bitmap", .WebLabel = "OTB", .Extension = ".otb", .Endings = ".otb",
     .Export = Named<ExportOtb>, .Import = PixelFontImport, .ExportOptions = NamesOptions, .Crops = true,
     .KeepsInkOnly = true, .NeedsInk = true, .ImportOnWebPage = false,
     .Keeps = {"ink only, as strikes of 8 to 32 pixels an em", "lost", "font names, code page 437 text",
               "Unicode `cmap`", "ink and family, through FreeType"}},
    {.Name = "colr", .Title = "Colour TrueType", .WebLabel = "COLR", .Extension = "-colour.ttf",
     .Export = Named<ExportColr>, .ExportOptions = NamesOptions, .NeedsColour = true, .NeedsInk = true,
     .Keeps = {"every index as a colour layer; ink as the plain glyph", "8-bit, opaque, index 0 the ground",
               "font names, code page 437 text", "Unicode `cmap`", "no"}},
};
// clang-format on

bool EndsWith(std::string_view name, std::string_view ending) {
  // Keeps the unsigned subtraction below from wrapping round when the name is the shorter one.
  if (name.size() < ending.size()) return false;
  // Only the name is lowered, so an ending must already be in lower case to match: "A.PSF" ends
  // with ".psf", but nothing ends with ".PSF". The cast to unsigned char is needed because tolower
  // is undefined for negative values other than EOF.
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

// The space-separated words of text, one at a time.
template <typename Each>
void ForEachWord(std::string_view text, Each each) {
  // For ".psf .psfu" the first word is 0 to 4 and the next search starts at 5; the last word ends
  // at the text's size, and start then passes it and ends the loop. Empty text and doubled spaces
  // cause no call.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) each(text.substr(start, end - start));
    start = end + 1;
  }
}

// Joins the names of the rows keep accepts with single spaces, in table order.
template <typename Keep>
std::string NamesOf(Keep keep) {
  std::string names;
  for (const auto& format : Formats)
    if (keep(format)) names += std::string(names.empty() ? "" : " ") + format.Name;
  return names;
}

// What the web page offers of a format.
std::string WebPage(const FontFormat& format) {
  if (!format.OnWebPage) return "no";
  // The word "export" is not tested against Export here, so a row without one has to set OnWebPage
  // to false.
  return format.Import && format.ImportOnWebPage ? "export, import" : "export";
}

std::string Direction(const FontFormat& format) {
  if (format.Export && format.Import) return "export, import";
  return format.Export ? "export" : "import";
}

// The options of an export format, in the manual's words.
std::string ExportOptionNames(unsigned options) {
  std::string names;
  // All four names (--family, --copyright, --version, --vendor) are "the names".
  bool all = (options & NamesOptions) == NamesOptions;
  // The first pair is spelled out because it gives the list its type, to which the bare braces
  // after it are converted. The last entry hangs on FamilyOption alone: bmfont, with only that
  // bit, shows `--family`, bdf with both bits shows "the names", and MetadataOption without it
  // would show nothing.
  for (auto [bit, name] : {std::pair{ScaleOption, "`--scale`"},
                           {GridOption, "`--grid`"},
                           {NameOption, "`--name`"},
                           {FamilyOption, all ? "the names" : "`--family`"}})
    if (options & bit) names += std::string(names.empty() ? "" : ", ") + name;
  return names;
}

}  // namespace

// The span and the pointers the lookups return point into the constant table, so they stay good
// while the program runs and nobody has to free them.
std::span<const FontFormat> FontFormats() { return Formats; }

// The match is exact, case included. A format that exists but cannot export gives nullptr just as
// an unknown name does, so a caller cannot tell the two apart from the result.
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
      // The longest matching ending wins, whatever the order of the rows, and the strict
      // comparison leaves a tie with the earlier row. An empty Endings gives no words, so bmfont
      // is never found here and "a.fnt" goes to the Windows row.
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

std::string FormatListMarkdown() {
  std::string table = "| format | direction | file names | options | web page |\n|---|---|---|---|---|\n";
  for (const auto& format : Formats) {
    std::string names = format.Export ? std::string(format.Extension) : "";
    if (*format.Beside) names += " and " + std::string(format.Beside);
    // Compares text, not pointers, since names is a std::string. Equal text, as for png, needs no
    // "also". For psf the ending ".psf" is skipped and the cell becomes ".psf; also .psfu .psf.gz
    // .psfu.gz".
    if (format.Import && format.Endings != names) {
      std::string endings;
      ForEachWord(format.Endings, [&](std::string_view ending) {
        if (ending != names) endings += std::string(endings.empty() ? "" : " ") + std::string(ending);
      });
      // An import told only by --from (BMFont's .fnt is Windows' too) adds no names.
      if (!endings.empty()) names += std::string(names.empty() ? "" : "; ") + "also " + endings;
    }
    std::string options = ExportOptionNames(format.ExportOptions);
    // Each part brings its own separator only when something stands before it. For png this gives
    // "`--scale`, `--grid`, `--mode colour`"; for colr the semicolon sets the condition apart from
    // the options: "the names; a Colour font only".
    if (format.ImportsColour) options += std::string(options.empty() ? "" : ", ") + "`--mode colour`";
    if (format.Crops) options += std::string(options.empty() ? "" : ", ") + "`--crop`";
    if (format.NeedsColour) options += std::string(options.empty() ? "" : "; ") + "a Colour font only";
    if (options.empty()) options = "none";
    table += "| " + std::string(format.Name) + " | " + Direction(format) + " | " + names + " | " + options + " | " +
             WebPage(format) + " |\n";
  }
  return table;
}

std::string FormatKeepsMarkdown() {
  std::string table =
      "| format | pixels | palette | description | characters | import reads |\n|---|---|---|---|---|---|\n";
  // The Keeps texts go in unescaped, so a '|' in one would split its cell. Each row must fill all
  // five: they have no defaults, and one left out would be a null pointer added to a string.
  for (const auto& format : Formats)
    table += "| " + std::string(format.Name) + " | " + format.Keeps.Pixels + " | " + format.Keeps.Palette + " | " +
             format.Keeps.Description + " | " + format.Keeps.Characters + " | " + format.Keeps.ImportReads + " |\n";
  return table;
}
