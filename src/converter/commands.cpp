/*
 * Carries out a parsed command line and returns the exit code. RunCommand settles usage errors,
 * help and version first, then passes the line to one runner: info prints what a font holds,
 * export and import convert through an entry of the format table, and render draws a text as a
 * PNG. Export and import check their options before they read the input, so a usage error costs no
 * file work. File helpers hand back an error text that is empty on success; Complain or UsageError
 * prints it to standard error and supplies the exit code, which keeps standard output free for the
 * result.
 */
#include "commands.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "codepage/code_page_437.h"
#include "files.h"
#include "host_files/path_parts.h"
#include "formats/c_header.h"
#include "formats/format_table.h"
#include "formats/png_file.h"
#include "formats/text_picture.h"

namespace {

// The text continues the file's name as a sentence, as in "a.fnt: is empty", so callers pass a
// phrase that starts with a verb. Handing the code back lets a caller report and leave in one
// return statement.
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

// Returns a phrase for Complain to put after the file's name, "" for a whole font. The mode
// matters for ShortData alone, where it decides how many bytes the font should have had.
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
  // An empty text means the file was read. On failure Complain gives ExitBadInput, which is not 0,
  // so callers can test the result as a truth value and pass it on.
  if (std::string error = ReadInputFile(path, bytes); !error.empty()) return Complain(ShownName(path), error);
  FontImageCheck check = DecodeFontImage(bytes.data(), bytes.size(), font);
  // The mode byte is looked up only when the file is long enough to hold it; a shorter file counts
  // as Mono, which keeps the index inside the bytes.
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

// The buffer fits exactly: the #, two hex digits for each of three colour parts, and the closing
// zero make 8.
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
    // Printable ASCII stays as it is and everything else becomes \x and two hex digits. The quote
    // and the backslash are escaped too, since the text is printed between quotes and a plain
    // backslash would look like the start of an escape: a backslash byte comes out as \x5C.
    description += c >= 32 && c < 127 && c != '\\' && c != '"' ? std::string(1, static_cast<char>(c)) : escaped;
  }
  std::string mode = IsColourImage(font.Mode) ? "Colour" : "Mono";
  // A mode byte above Colour still counts as one of the two kinds, so its raw number is added to
  // keep it visible.
  if (font.Mode > Colour) mode += " (mode byte " + std::to_string(font.Mode) + ")";
  std::string used;
  int count = 0;
  for (int code = FirstCode; code <= LastCode; ++code)
    if (GlyphInUse(font, code)) {
      // Each character brings its own leading space, so the list can follow the colon directly;
      // with a count of 0 both the colon and the list are empty.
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

// The file's name without directory and extension. A closing .gz goes first, so "a/font.psf.gz"
// gives "font". A name that is only ".gz", or whose single dot comes first, is kept whole, so the
// result does not become empty by cutting.
std::string Stem(const std::string& path) {
  std::string name = BaseName(path);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0) name.resize(name.size() - 3);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Keeps the directory, unlike Stem, and takes off one extension only. The dot is sought in the
// base name, so "v1.2/font" is left alone; for "fonts/a.psf" the name has 5 characters with the
// dot at 1, so 4 are cut from the path, leaving "fonts/a".
std::string WithoutExtension(const std::string& path) {
  std::string name = BaseName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? path : path.substr(0, path.size() - (name.size() - dot));
}

// The export option a format does not take, or "" when it takes them all.
std::string OptionNotTaken(const CommandLine& line, unsigned options) {
  // Options are recognised by differing from their defaults, so an explicit scale of 1 passes for
  // every format. The first option that does not fit is the one reported.
  if (line.Scale != 1 && !(options & ScaleOption)) return "--scale";
  if (line.Grid && !(options & GridOption)) return "--grid";
  if (!line.Name.empty() && !(options & NameOption)) return "--name";
  if (!line.Names.Family.empty() && !(options & FamilyOption)) return "--family";
  for (auto [given, option] : {std::pair{&line.Names.Copyright, "--copyright"},
                               {&line.Names.Version, "--version"},
                               {&line.Names.Vendor, "--vendor"}})
    if (!given->empty() && !(options & MetadataOption)) return option;
  return "";
}

int RunExport(const CommandLine& line) {
  const FontFormat* format = FindExportFormat(line.Format);
  if (!format) return UsageError("unknown export format " + line.Format + " (" + ExportFormatNames() + ")");
  std::string input = line.Operands[0];
  if (std::string option = OptionNotTaken(line, format->ExportOptions); !option.empty())
    return UsageError(option + " does not apply to " + line.Format);
  if (!line.Name.empty() && !IsCIdentifier(line.Name)) return UsageError("--name takes a C identifier: " + line.Name);
  std::string output = line.Output;
  // Without -o, standard input goes to standard output, and a file's result lands beside it with
  // the extension exchanged: "a/b.fnt" and an extension of ".x" give "a/b.x".
  if (output.empty()) output = input == "-" ? "-" : WithoutExtension(input) + format->Extension;
  // Standard output can carry one file only. The test comes after the default is chosen, because
  // reading standard input without -o also ends up at "-".
  if (*format->Beside && output == "-")
    return UsageError(std::string(format->Name) + " writes two files and needs -o OUT" + format->Extension);
  FontImage font;
  if (int failed = ReadFont(input, font)) return failed;
  if (format->NeedsInk && !FontHasInk(font))
    return Complain(ShownName(input), "has no pixel set in any glyph; an outline font of it would be empty");
  if (format->NeedsColour && !IsColourImage(font.Mode))
    return Complain(ShownName(input), "is a Mono font; " + std::string(format->Name) + " needs a Colour font");
  // Only a note, since the export still goes ahead. It goes to standard error because standard
  // output may be carrying the exported file.
  if (format->KeepsInkOnly && IsColourImage(font.Mode))
    std::fprintf(stderr, "glyfo-font: note: %s is a Colour font; %s keeps every pixel that is not 0 as ink\n",
                 ShownName(input).c_str(), format->Name);
  ExportRequest request{line.Scale, line.Grid, line.Name, Stem(output == "-" ? input : output), line.Names};
  // WithoutLibraryMessages takes a plain function pointer, which a capturing lambda cannot become.
  // This struct therefore carries the arguments in and the files out through the context pointer.
  // The references stay valid because the call finishes before font and request go out of scope.
  struct Work {
    const FontFormat* Format;
    const FontImage& Font;
    const ExportRequest& Request;
    std::vector<ExportedFile> Files;
  } work{format, font, request, {}};
  WithoutLibraryMessages(
      [](void* context) {
        Work& it = *static_cast<Work*>(context);
        it.Files = it.Format->Export(it.Font, it.Request);
      },
      &work);
  std::vector<ExportedFile>& files = work.Files;
  // Tested only after WithoutLibraryMessages has returned, as a message printed inside it would be
  // lost with the library's.
  if (files.empty()) return Complain(ShownOutput(output), "could not be made (out of memory?)");
  // The files beside the output are named as the output names them, in its directory.
  std::string folder(SplitPath(output).Directory);
  // An empty folder stays empty, so that the files beside the output get relative names; adding a
  // slash would move them to the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<std::string> paths;
  for (const auto& file : files) paths.push_back(file.Name.empty() ? output : folder + file.Name);
  // All paths are checked before the first write, so one existing file stops the export with
  // nothing written. WriteOutput still refuses a file that appears after this check.
  if (!line.Force)
    for (const auto& path : paths)
      if (OutputExists(path)) return Complain(path, "exists already (--force replaces it)");
  // The output last: it names the others, which a failure takes back.
  for (size_t i = files.size(); i-- > 0;)
    if (int failed = WriteOutput(paths[i], files[i].Contents, line.Force)) {
      // Files are written from the last index down, so those already done lie above i. With two
      // files, a failure at index 0 removes paths[1]; a failure at index 1 has nothing to remove.
      for (size_t written = i + 1; written < files.size(); ++written) RemoveOutputFile(paths[written]);
      return failed;
    }
  return ExitDone;
}

// The description's bytes for a UTF-8 text: code page 437 characters, at
// most 22; else what is wrong with it.
std::string DescriptionOfText(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (char32_t point : CharactersOfUtf8(text, 0xFFFD)) {
    // Control characters are refused before the code page is asked, so a tab or a line break in
    // the text is an error.
    int code = point < 32 || point == 0x7F ? -1 : CodePageOfUnicode(point);
    if (code < 0) return "takes only the characters of code page 437, not " + Utf8Of(point);
    bytes += static_cast<char>(code);
  }
  // The limit applies to the converted bytes, one for each character, and not to the UTF-8 length:
  // an é takes two bytes in the argument but counts once here.
  if (bytes.size() > static_cast<size_t>(DescriptionSize))
    return "takes at most " + std::to_string(DescriptionSize) + " characters, not " + std::to_string(bytes.size());
  return "";
}

int RunImport(const CommandLine& line) {
  std::string input = line.Operands[0];
  // A format given with --from wins over the file's name. Standard input has no name to judge by,
  // so without --from it gives null, and the next test asks for the option; an unknown --from name
  // gets its own message after that.
  const FontFormat* format = line.Format.empty() ? (input == "-" ? nullptr : ImportFormatOfName(input))
                                                 : FindImportFormat(line.Format);
  if (line.Format.empty() && !format)
    return UsageError("cannot tell the format of " + ShownName(input) + " from its name; give --from FORMAT (" +
                      ImportFormatNames() + ")");
  if (!format) return UsageError("unknown import format " + line.Format + " (" + ImportFormatNames() + ")");
  if (line.Crop.On && !format->Crops) {
    // The formats are gathered from the table for the message, so a new format that crops is
    // listed without a change here.
    std::string takers;
    for (const auto& each : FontFormats())
      if (each.Import && each.Crops) takers += std::string(takers.empty() ? "" : " ") + each.Name;
    return UsageError("--crop applies to " + takers + " only, not to " + format->Name);
  }
  if (line.Colour && !format->ImportsColour) {
    std::string takers;
    for (const auto& each : FontFormats())
      if (each.Import && each.ImportsColour) takers += std::string(takers.empty() ? "" : " ") + each.Name;
    return UsageError("--mode colour applies to " + takers + " only, not to " + format->Name);
  }
  std::string description;
  if (line.HasDescription) {
    std::string error = DescriptionOfText(line.Description, description);
    if (!error.empty()) return UsageError("--description " + error);
  }
  // An early refusal that saves reading and converting the input. WriteOutput at the end gets the
  // same force flag and decides again.
  if (!line.Force && OutputExists(line.Output)) return Complain(line.Output, "exists already (--force replaces it)");
  Bytes bytes;
  if (std::string error = ReadInputFile(input, bytes); !error.empty()) return Complain(ShownName(input), error);
  // The reader for neighbouring files is set just below. It holds a reference to input, so the
  // request must not outlive this call.
  ImportRequest request{line.Colour, line.Crop, {}};
  // The files a descriptor names lie beside it.
  request.ReadBeside = [&input](const std::string& name, Bytes& beside) {
    // The explicit std::string matters: the lambda's return type is deduced, and both returns must
    // agree with what ReadInputFile gives.
    if (input == "-") return std::string("cannot be read from beside standard input");
    std::string folder(SplitPath(input).Directory);
    return ReadInputFile(folder.empty() ? name : folder + "/" + name, beside);
  };
  FontImport import = format->Import(bytes, request);
  if (!import.Error.empty()) return Complain(ShownName(input), import.Error);
  if (!import.Note.empty())
    std::fprintf(stderr, "glyfo-font: note: %s %s\n", ShownName(input).c_str(), import.Note.c_str());
  // The order of preference is --description, then a description the imported font already has,
  // then the stem of the input's name. The flag is tested and not the text, so a description given
  // as empty still replaces the imported one.
  if (line.HasDescription) {
    SetDescription(import.Font, description);
  } else if (DescriptionText(import.Font).empty()) {
    if (input == "-")
      std::fprintf(stderr,
                   "glyfo-font: note: standard input gives no description; the font has none "
                   "(--description gives one)\n");
    SetDescription(import.Font, input == "-" ? "" : Stem(input));
  }
  // EncodeFontImage is given no length, so the buffer must have the full size for this font's own
  // mode, which the import may have set.
  Bytes image(static_cast<size_t>(FontImageSize(import.Font.Mode)));
  EncodeFontImage(import.Font, image.data());
  return WriteOutput(line.Output, image, line.Force);
}

int RunRender(const CommandLine& line) {
  FontImage font;
  if (int failed = ReadFont(line.Operands[0], font)) return failed;
  // Relies on the parser having supplied two operands; only the emptiness of the text is tested
  // here.
  if (line.Operands[1].empty()) return UsageError("render needs a text that is not empty");
  TextPicture text = DrawTextPicture(font, line.Operands[1], line.Scale);
  // Characters without a glyph do not stop the render: they are listed in one note, and the exit
  // code depends on the write alone.
  if (!text.Missing.empty()) {
    std::string missing;
    for (char32_t point : text.Missing) missing += std::string(missing.empty() ? "" : " ") + Utf8Of(point);
    std::fprintf(stderr, "glyfo-font: note: %s has no glyph for %s; drawn blank\n", ShownName(line.Operands[0]).c_str(),
                 missing.c_str());
  }
  return WriteOutput(line.Output, EncodePng(text.Picture), line.Force);
}

}  // namespace

// A usage error comes before help and version, and those before the commands, because Command is
// empty with them. Whatever is not info, export or import is rendered, so the parser must report
// an unknown command through Error, and must supply the operands that the runners index without
// checking.
int RunCommand(const CommandLine& line) {
  if (!line.Error.empty()) return UsageError(line.Error);
  if (line.Help) {
    std::fputs(UsageText().c_str(), stdout);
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
