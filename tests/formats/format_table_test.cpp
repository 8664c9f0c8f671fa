// The table of formats against what glyfo-font does and what its manual says.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "format_test_support.h"
#include "formats/format_table.h"

namespace {

std::set<std::string> FilesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// The lines of the manual's table that starts with this heading row.
std::string ManualTable(const std::string& heading) {
  std::ifstream manual(std::string(GLYFO_SOURCE_DIR) + "/docs/glyfo-font.md");
  std::string line, table;
  bool inside = false;
  while (std::getline(manual, line)) {
    if (line == heading) inside = true;
    else if (inside && line.rfind("|", 0) != 0) break;
    if (inside) table += line + "\n";
  }
  return table;
}

TEST(FormatTable, TheManualShowsTheTable) {
  for (const std::string& table : {FormatListMarkdown(), FormatKeepsMarkdown()})
    EXPECT_EQ(ManualTable(table.substr(0, table.find('\n'))), table) << "docs/glyfo-font.md's table should read:\n"
                                                                     << table;
}

// Each cell says something: no empty cell, no list begun and left empty (a
// format imported only by --from, as BMFont is, has no names of its own).
TEST(FormatTable, EveryCellOfTheTablesIsFilled) {
  for (const std::string& table : {FormatListMarkdown(), FormatKeepsMarkdown()}) {
    std::istringstream rows(table);
    for (std::string row; std::getline(rows, row);) {
      if (row.starts_with("|---")) continue;  // the rule under the heading
      std::istringstream cells(row.substr(1));
      for (std::string cell; std::getline(cells, cell, '|');) {
        EXPECT_FALSE(cell.size() < 3 || cell.front() != ' ' || cell.back() != ' ' || cell[1] == ' ' ||
                     cell[cell.size() - 2] == ' ')
            << "'" << cell << "' in " << row;
      }
    }
  }
}

TEST(FormatTable, EveryFormatThatReadsAndWritesGivesTheFontBackAsItKeepsIt) {
  for (const auto& format : FontFormats()) {
    if (!format.Export || !format.Import) continue;
    for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
      bool colour = IsColourImage(font.Mode);
      std::string what = std::string(format.Name) + (colour ? " Colour" : " Mono");
      ExportRequest request;
      request.Stem = "f";
      std::vector<ExportedFile> files = format.Export(font, request);
      ASSERT_FALSE(files.empty()) << what;
      ImportRequest reading;
      reading.Colour = colour && format.ImportsColour;
      reading.ReadBeside = [&files](const std::string& name, Bytes& bytes) {
        for (const auto& file : files)
          if (file.Name == name) {
            bytes = file.Contents;
            return std::string();
          }
        return "is not there: " + name;
      };
      FontImport back = format.Import(files[0].Contents, reading);
      ASSERT_EQ(back.Error, "") << what;
      bool inkOnly = format.KeepsInkOnly || !format.ImportsColour;
      ExpectSameFont(back.Font, colour && inkOnly ? InkOf(font) : font, what);
    }
  }
}

TEST(FormatTable, EachExportWritesTheFilesItsRowNamesAndTellsWhatItDrops) {
  for (const auto& format : FontFormats()) {
    if (!format.Export) continue;
    for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
      bool colour = IsColourImage(font.Mode);
      std::string what = std::string(format.Name) + (colour ? " Colour" : " Mono");
      ScratchDirectory scratch;
      WriteBytes(scratch / "f.gly", EncodedFont(font));
      ToolRun run = RunFontTool("export f.gly --to " + std::string(format.Name), scratch.Path);
      if (format.NeedsColour && !colour) {
        EXPECT_EQ(run.Exit, 1) << what;
        EXPECT_NE(run.Err.find("is a Mono font; " + std::string(format.Name) + " needs a Colour font"),
                  std::string::npos)
            << what << ": " << run.Err;
        EXPECT_EQ(FilesIn(scratch.Path), std::set<std::string>{"f.gly"}) << what;
        continue;
      }
      EXPECT_EQ(run.Exit, 0) << what << ": " << run.Err;
      std::set<std::string> expected = {"f.gly", "f" + std::string(format.Extension)};
      if (*format.Beside) expected.insert("f" + std::string(format.Beside));
      EXPECT_EQ(FilesIn(scratch.Path), expected) << what;
      // Nothing on standard error but the note of what a two-colour format keeps.
      std::string note = "glyfo-font: note: f.gly is a Colour font; " + std::string(format.Name) +
                         " keeps every pixel that is not 0 as ink\n";
      EXPECT_EQ(run.Err, colour && format.KeepsInkOnly ? note : "") << what;
    }
  }
}

TEST(FormatTable, AnOptionAFormatDoesNotTakeIsAUsageError) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleColourFont()));
  const std::pair<ExportOption, std::string> options[] = {
      {ScaleOption, "--scale 2"},        {GridOption, "--grid"},
      {NameOption, "--name n"},          {FamilyOption, "--family F"},
      {MetadataOption, "--copyright C"}, {MetadataOption, "--version 2.0"},
      {MetadataOption, "--vendor V"}};
  for (const auto& format : FontFormats()) {
    if (!format.Export) continue;
    for (const auto& [bit, option] : options) {
      std::string arguments = "export f.gly --to " + std::string(format.Name) + " -o out " + option + " --force";
      ToolRun run = RunFontTool(arguments, scratch.Path);
      EXPECT_EQ(run.Exit, format.ExportOptions & bit ? 0 : 2) << arguments << ": " << run.Err;
    }
  }
}

TEST(FormatTable, HelpNamesEveryFormatAndTheNamesAnImportTellsThemBy) {
  ScratchDirectory scratch;
  std::string help = RunFontTool("--help", scratch.Path).Out;
  std::string exports = help.substr(help.find("export formats: "));
  exports = exports.substr(0, exports.find(';'));
  std::string imports = help.substr(help.find("import formats: "));
  imports = imports.substr(0, imports.find(','));
  for (const auto& format : FontFormats()) {
    std::string word = " " + std::string(format.Name) + " ";
    EXPECT_EQ((exports + " ").find(word) != std::string::npos, format.Export != nullptr) << format.Name;
    EXPECT_EQ((imports + " ").find(word) != std::string::npos, format.Import != nullptr) << format.Name;
    std::istringstream endings(format.Endings);
    for (std::string ending; endings >> ending;) {
      EXPECT_NE(help.find(ending), std::string::npos) << ending;
      EXPECT_EQ(ImportFormatOfName("dir.x/Name" + ending), &format) << ending;
    }
  }
}

}  // namespace
