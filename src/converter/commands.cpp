#include "commands.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "codepage/code_page_437.h"
#include "files.h"
#include "formats/bdf.h"
#include "formats/bmfont.h"
#include "formats/c_header.h"
#include "formats/colr.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "formats/raw.h"
#include "formats/text_picture.h"

namespace {

int Complain(const std::string& file, const std::string& what, int code = ExitBadInput) {
  std::fprintf(stderr, "glyfo-font: %s: %s\n", file.c_str(), what.c_str());
  return code;
}

int UsageError(const std::string& what) {
  std::fprintf(stderr, "glyfo-font: %s\nTry 'glyfo-font --help' or 'man glyfo-font'.\n", what.c_str());
  return ExitUsage;
}

std::string ShownName(const std::string& path) { return path == "-" ? "standard input" : path; }
std::string ShownOutput(const std::string& path) { return path == "-" ? "standard output" : path; }

std::string FontCheckText(FontImageCheck check, size_t size, FontMode mode) {
  switch (check) {
    case FontImageCheck::Empty:
      return "is empty";
    case FontImageCheck::ShortHeader:
      return "is cut short: " + CountOf(size, "byte") + ", a font file starts with 26";
    case FontImageCheck::NotFnt:
      return "is not a Glyfo font (no FNT at offset 22)";
    case FontImageCheck::ShortData:
      return "is cut short: a " + std::string(IsColourImage(mode) ? "Colour" : "Mono") + " font needs " +
             CountOf(static_cast<uint64_t>(FontImageSize(mode)), "byte") + ", it has " + std::to_string(size);
    case FontImageCheck::Whole:
      break;
  }
  return "";
}

// Reads and decodes a font file; 0 when it did, else the exit code.
int ReadFont(const std::string& path, FontImage& font) {
  Bytes bytes;
  if (std::string error = ReadInputFile(path, bytes); !error.empty()) return Complain(ShownName(path), error);
  FontImageCheck check = DecodeFontImage(bytes.data(), bytes.size(), font);
  if (check != FontImageCheck::Whole)
    return Complain(ShownName(path),
                    FontCheckText(check, bytes.size(), bytes.size() > ModeOffset ? bytes[ModeOffset] : Mono));
  return 0;
}

int WriteOutput(const std::string& path, const Bytes& bytes, bool force) {
  if (std::string error = WriteOutputFile(path, bytes, force); !error.empty())
    return Complain(ShownOutput(path), error);
  return 0;
}

std::string Utf8Of(char32_t point) {
  std::string text;
  AppendUtf8(text, point);
  return text;
}

std::string HexColour(PaletteColour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.Red, colour.Green, colour.Blue);
  return text;
}

int RunInfo(const CommandLine& line) {
  FontImage font;
  if (int failed = ReadFont(line.Operands[0], font)) return failed;
  std::string description;
  for (uint8_t c : font.Description) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    description += c >= 32 && c < 127 && c != '\\' && c != '"' ? std::string(1, static_cast<char>(c)) : escaped;
  }
  std::string mode = IsColourImage(font.Mode) ? "Colour" : "Mono";
  if (font.Mode > Colour) mode += " (mode byte " + std::to_string(font.Mode) + ")";
  std::string used;
  int count = 0;
  for (int code = FirstCode; code <= LastCode; ++code)
    if (GlyphInUse(font, code)) {
      used += " " + Utf8Of(UnicodeOfCode(code));
      ++count;
    }
  std::printf("file:        %s\nmode:        %s\ndescription: \"%s\"\nglyphs:      %d of 100 in use%s%s\n",
              ShownName(line.Operands[0]).c_str(), mode.c_str(), description.c_str(), count, count ? ":" : "",
              used.c_str());
  if (!IsColourImage(font.Mode)) {
    std::printf("palette:     none (Mono)\n");
    return ExitDone;
  }
  std::printf("palette:    ");
  for (int i = 0; i < 16; ++i) std::printf(" %d %s", i, HexColour(FontColour(font, i)).c_str());
  std::printf("\n");
  return std::fflush(stdout) == 0 ? ExitDone : Complain("standard output", "cannot be written");
}

struct ExportFormat {
  const char* Name;
  const char* Extension;
  bool TwoColour;
};

constexpr ExportFormat ExportFormats[] = {
    {"png", ".png", false}, {"bmfont", ".fnt", false}, {"c", ".h", false},    {"bdf", ".bdf", true},
    {"psf", ".psf", true},  {"raw", ".raw", true},     {"ttf", ".ttf", true}, {"colr", "-colour.ttf", false},
};

std::string Stem(const std::string& path) {
  std::string name = BaseName(path);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0) name.resize(name.size() - 3);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string WithoutExtension(const std::string& path) {
  std::string name = BaseName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? path : path.substr(0, path.size() - (name.size() - dot));
}

int RunExport(const CommandLine& line) {
  const ExportFormat* format = nullptr;
  for (const auto& candidate : ExportFormats)
    if (line.Format == candidate.Name) format = &candidate;
  if (!format) return UsageError("unknown export format " + line.Format + " (png bmfont c bdf psf raw ttf colr)");
  std::string input = line.Operands[0];
  if ((line.Scale != 1 && line.Format != "png" && line.Format != "bmfont") || (line.Grid && line.Format != "png"))
    return UsageError(std::string(line.Grid ? "--grid" : "--scale") + " does not apply to " + line.Format);
  if (!line.Name.empty() && line.Format != "c") return UsageError("--name applies to c only");
  if (!line.Name.empty() && !IsCIdentifier(line.Name)) return UsageError("--name takes a C identifier: " + line.Name);
  std::string output = line.Output;
  if (output.empty()) output = input == "-" ? "-" : WithoutExtension(input) + format->Extension;
  if (line.Format == "bmfont" && output == "-") return UsageError("bmfont writes two files and needs -o OUT.fnt");
  FontImage font;
  if (int failed = ReadFont(input, font)) return failed;
  std::string_view name = format->Name;
  if ((name == "ttf" || name == "colr") && !FontHasInk(font))
    return Complain(ShownName(input), "has no pixel set in any glyph; an outline font of it would be empty");
  if (name == "colr" && !IsColourImage(font.Mode))
    return Complain(ShownName(input), "is a Mono font; colr needs a Colour font (ttf makes its outline font)");
  if (format->TwoColour && IsColourImage(font.Mode))
    std::fprintf(stderr, "glyfo-font: note: %s is a Colour font; %s keeps every pixel that is not 0 as ink\n",
                 ShownName(input).c_str(), format->Name);
  if (name == "bmfont") {
    std::string stem = WithoutExtension(output);
    std::string base = BaseName(stem);
    std::string pageName = BmFontPageName(base);
    std::string page = stem.substr(0, stem.size() - base.size()) + pageName;  // beside the descriptor
    if (!line.Force && OutputExists(page)) return Complain(page, "exists already (--force replaces it)");
    if (!line.Force && OutputExists(output)) return Complain(output, "exists already (--force replaces it)");
    BmFont bm = ExportBmFont(font, line.Scale, pageName);
    if (int failed = WriteOutput(page, bm.Page, line.Force)) return failed;
    if (int failed = WriteOutput(output, bm.Descriptor, line.Force)) {
      RemoveOutputFile(page);
      return failed;
    }
    return ExitDone;
  }
  Bytes bytes;
  if (name == "png") bytes = ExportPngSheet(font, {line.Scale, line.Grid});
  else if (name == "c")
    bytes = ExportCHeader(font, line.Name.empty() ? CIdentifierFrom(Stem(output == "-" ? input : output)) : line.Name);
  else if (name == "bdf") bytes = ExportBdf(font);
  else if (name == "psf") bytes = ExportPsf(font);
  else if (name == "raw") bytes = ExportRaw(font);
  else if (name == "ttf") bytes = ExportTtf(font);
  else if (name == "colr") bytes = ExportColr(font);
  if (bytes.empty()) return Complain(ShownOutput(output), "could not be made (out of memory?)");
  return WriteOutput(output, bytes, line.Force);
}

bool EndsWith(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

// The import format a file's name tells, or "" when it tells none.
std::string FormatOfName(const std::string& path) {
  constexpr std::pair<std::string_view, std::string_view> Endings[] = {
      {".bdf", "bdf"},     {".psf", "psf"}, {".psfu", "psf"}, {".psf.gz", "psf"},
      {".psfu.gz", "psf"}, {".raw", "raw"}, {".f08", "raw"},  {".png", "png"}};
  for (const auto& [ending, format] : Endings)
    if (path != "-" && EndsWith(path, ending)) return std::string(format);
  return "";
}

int RunImport(const CommandLine& line) {
  std::string input = line.Operands[0];
  std::string chosen = line.Format.empty() ? FormatOfName(input) : line.Format;
  if (chosen.empty())
    return UsageError("cannot tell the format of " + ShownName(input) +
                      " from its name; give --from FORMAT (bdf psf raw png)");
  std::string_view format = chosen;
  if (format != "bdf" && format != "psf" && format != "raw" && format != "png")
    return UsageError("unknown import format " + chosen + " (bdf psf raw png)");
  if (line.Colour && format != "png") return UsageError("--mode colour applies to png sheets only");
  if (!line.Force && OutputExists(line.Output)) return Complain(line.Output, "exists already (--force replaces it)");
  Bytes bytes;
  if (std::string error = ReadInputFile(input, bytes); !error.empty()) return Complain(ShownName(input), error);
  FontImport import = format == "bdf"   ? ImportBdf(bytes)
                      : format == "psf" ? ImportPsf(bytes)
                      : format == "raw" ? ImportRaw(bytes)
                                        : ImportPngSheet(bytes, line.Colour);
  if (!import.Error.empty()) return Complain(ShownName(input), import.Error);
  if (!import.Note.empty())
    std::fprintf(stderr, "glyfo-font: note: %s %s\n", ShownName(input).c_str(), import.Note.c_str());
  if (DescriptionText(import.Font).empty()) SetDescription(import.Font, input == "-" ? "" : Stem(input));
  Bytes image(static_cast<size_t>(FontImageSize(import.Font.Mode)));
  EncodeFontImage(import.Font, image.data());
  return WriteOutput(line.Output, image, line.Force);
}

int RunRender(const CommandLine& line) {
  FontImage font;
  if (int failed = ReadFont(line.Operands[0], font)) return failed;
  if (line.Operands[1].empty()) return UsageError("render needs a text that is not empty");
  TextPicture text = DrawTextPicture(font, line.Operands[1], line.Scale);
  if (!text.Missing.empty()) {
    std::string missing;
    for (char32_t point : text.Missing) missing += std::string(missing.empty() ? "" : " ") + Utf8Of(point);
    std::fprintf(stderr, "glyfo-font: note: %s has no glyph for %s; drawn blank\n", ShownName(line.Operands[0]).c_str(),
                 missing.c_str());
  }
  return WriteOutput(line.Output, EncodePng(text.Picture), line.Force);
}

}  // namespace

int RunCommand(const CommandLine& line) {
  if (!line.Error.empty()) return UsageError(line.Error);
  if (line.Help) {
    std::fputs(UsageText, stdout);
    return ExitDone;
  }
  if (line.Version) {
    std::printf("glyfo-font %s\n", GLYFO_VERSION);
    return ExitDone;
  }
  if (line.Command == "info") return RunInfo(line);
  if (line.Command == "export") return RunExport(line);
  if (line.Command == "import") return RunImport(line);
  return RunRender(line);
}
