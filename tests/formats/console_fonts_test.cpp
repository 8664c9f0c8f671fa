// The 8 x 8 Linux console fonts Debian installs, which nobody here wrote,
// import into .GLY and export back to PSF with the same glyphs.
#include <sstream>

#include "format_test_support.h"

namespace {

// Gives the paths that dpkg lists, one a line. The pipeline's exit code is grep's, so a missing
// package and a package without such fonts both fail here; the caller then stops on the short
// list.
std::vector<std::string> ConsoleFonts() {
  ScratchDirectory scratch;
  // The -- keeps grep from taking the pattern's leading hyphen for an option.
  EXPECT_EQ(RunShell("dpkg -L console-setup-linux | grep -- '-VGA8\\.psf\\.gz$' > " + ShellQuote(scratch / "list")), 0)
      << "the console-setup-linux package is missing; ./test.sh installs it";
  Bytes list = ReadBytes(scratch / "list");
  std::istringstream lines(std::string(list.begin(), list.end()));
  std::vector<std::string> fonts;
  for (std::string line; std::getline(lines, line);) fonts.push_back(line);
  return fonts;
}

// The original and the re-exported PSF are compared by a separate script, so an error that the
// tool's import and export share cannot hide itself.
TEST(ConsoleFonts, ImportIntoGlyAndExportBackWithTheSameGlyphs) {
  std::vector<std::string> fonts = ConsoleFonts();
  ASSERT_GE(fonts.size(), 10u);
  ScratchDirectory scratch;
  for (const std::string& path : fonts) {
    SCOPED_TRACE(path);
    std::string name = path.substr(path.rfind('/') + 1);
    name.resize(name.size() - 7);  // .psf.gz
    ToolRun import = RunFontTool("import " + ShellQuote(path) + " --from psf -o " + name + ".GLY", scratch.Path);
    ASSERT_EQ(import.Exit, 0) << import.Err;
    Bytes image = ReadBytes(scratch / (name + ".GLY"));
    FontImage font;
    ASSERT_EQ(DecodeFontImage(image.data(), image.size(), font), FontImageCheck::Whole);
    EXPECT_EQ(image.size(), 826u);
    // The description comes from the file's name without its endings, cut to the 22 characters it
    // can hold.
    EXPECT_EQ(DescriptionText(font), name.substr(0, 22));
    EXPECT_TRUE(GlyphInUse(font, 'A'));
    ToolRun back = RunFontTool("export " + name + ".GLY --to psf -o " + name + ".psf", scratch.Path);
    ASSERT_EQ(back.Exit, 0) << back.Err;
    std::string compare = Python() + " " + ShellQuote(PsfGlyphsScript()) + " " + ShellQuote(path) + " " +
                          ShellQuote(scratch / (name + ".psf")) + " > " + ShellQuote(scratch / "same");
    ASSERT_EQ(RunShell(compare), 0);
    Bytes same = ReadBytes(scratch / "same");
    std::string result(same.begin(), same.end());
    // Codes the console font lacks stay empty here and are missing there.
    int equal = 0, total = 0, both = 0;
    // All three numbers must be read, or the variables would keep their zeros and equal would
    // match both for no reason.
    ASSERT_EQ(std::sscanf(result.c_str(), "same %d of %d in both %d", &equal, &total, &both), 3) << result;
    EXPECT_EQ(total, 100);
    // Codes 33 to 126 are 94 characters.
    EXPECT_GE(both, 94) << "the console font has ASCII";
    EXPECT_EQ(equal, both) << result;
  }
}

}  // namespace
