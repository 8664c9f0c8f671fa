#pragma once
// The one table of glyfo-font's outside formats: what each is called, reads
// and writes, keeps and takes. The converter's commands, help and errors, the
// manual's table (checked against FormatTableMarkdown) and the web page's
// buttons are all made from it, so a new format is its own file and a row.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmfont.h"
#include "font_formats.h"

// What an export is asked for beside the font.
struct ExportRequest {
  int Scale = 1;      // --scale
  bool Grid = false;  // --grid
  std::string Name;   // --name; empty for the format's own default
  std::string Stem;   // the output's file name without directory and extension
  FontNames Names;    // --family, --copyright, --version, --vendor
};

// One file an export makes: the output itself (Name empty), or a file beside
// it that the output names.
struct ExportedFile {
  std::string Name;
  Bytes Contents;
};

struct ImportRequest {
  bool Colour = false;  // --mode colour
  CropRequest Crop;     // --crop
  // For a format of several files: reads one beside the input, by its name.
  ReadBesideFile ReadBeside;
};

// The export options a format takes, as bits.
enum ExportOption : unsigned {
  ScaleOption = 1,
  GridOption = 2,
  NameOption = 4,
  FamilyOption = 8,     // --family
  MetadataOption = 16,  // --copyright, --version, --vendor
};
constexpr unsigned NamesOptions = FamilyOption | MetadataOption;

// What a format keeps of a font, as the manual's table says it.
struct FormatKeeps {
  const char* Pixels;
  const char* Palette;
  const char* Description;
  const char* Characters;
  const char* ImportReads;  // what an import of it gives; "no" when there is none
};

struct FontFormat {
  const char* Name = "";       // as --to and --from take it
  const char* Title = "";      // a few words for people: "PNG sheet"
  const char* WebLabel = "";   // the web page's button
  const char* Extension = "";  // what an export's output ends in
  // What an export writes beside its output ("_0.png"), so that it needs a
  // named output; empty for nothing.
  const char* Beside = "";
  // The file names an import tells the format by, lower case, space apart.
  const char* Endings = "";
  // Empty results: out of memory. The first file is the output itself.
  std::vector<ExportedFile> (*Export)(const FontImage& font, const ExportRequest& request) = nullptr;
  FontImport (*Import)(const Bytes& bytes, const ImportRequest& request) = nullptr;
  unsigned ExportOptions = 0;
  bool ImportsColour = false;   // takes --mode colour
  bool Crops = false;           // takes --crop
  bool NeedsColour = false;     // refuses a Mono font
  bool KeepsInkOnly = false;    // a Colour font's pixels not 0 become ink, with a note
  bool NeedsInk = false;        // refuses a font with no pixel set
  bool OnWebPage = true;        // the page offers the export
  bool ImportOnWebPage = true;  // and the import, where there is one: not one of several files, nor through FreeType
  FormatKeeps Keeps;
};

std::span<const FontFormat> FontFormats();
const FontFormat* FindExportFormat(std::string_view name);
const FontFormat* FindImportFormat(std::string_view name);
// The import format a file's name tells (any case), or nullptr.
const FontFormat* ImportFormatOfName(std::string_view path);
// "png bmfont c ...": the names of the formats that export (or import).
std::string ExportFormatNames();
std::string ImportFormatNames();
// ".bdf .psf ...": every ending an import tells a format by.
std::string ImportEndings();
// The manual's tables, in Markdown, one row a format: the formats with their
// file names and options, and what each keeps.
std::string FormatListMarkdown();
std::string FormatKeepsMarkdown();
