// glyfo-font as a Unix tool: usage errors, outputs it will not replace,
// standard input and output, and what info and render give.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "formats/raw.h"

namespace {

// Arguments is a piece of shell text, so quotes in it group words and '' is an empty argument.
// Message need only occur somewhere in what the tool prints.
struct Usage {
  std::string Arguments;
  std::string Message;
};

// Exit status 2 is for a command line that can't be carried out as written; the tests below expect
// 1 when the command is well formed but a file stands in its way.
TEST(FontToolCommandLine, UsageErrorsExitTwoWithOneLineAndAHint) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  // Only f.gly exists, yet rows that name f.psf, f.png or f.gif still expect a usage error, so the
  // arguments must be judged before an input is opened. In the last row --version belongs to
  // export and takes a value, unlike the lone --version that prints the tool's own.
  const std::vector<Usage> cases = {
      {"", "no command given"},
      {"frobnicate f.gly", "unknown command frobnicate"},
      {"export f.gly", "needs --to FORMAT"},
      {"export f.gly --to gif", "unknown export format gif"},
      {"export f.gly --to png --scale 0", "--scale takes a whole number"},
      {"export f.gly --to png --scale 65", "--scale takes a whole number"},
      {"export f.gly --to png --scale x2", "--scale takes a whole number"},
      {"export f.gly --to bdf --grid", "--grid does not apply to bdf"},
      {"export f.gly --to c --name 9lives", "C identifier"},
      {"export f.gly --to bmfont -o -", "needs -o OUT.fnt"},
      {"export f.gly --to", "--to needs a value"},
      {"export f.gly g.gly --to png", "takes one file"},
      {"import f.psf --from psf", "needs -o OUT"},
      {"import f.psf --from c -o x.gly", "unknown import format c"},
      {"import f.psf --from psf --mode colour -o x.gly", "--mode colour applies to png only, not to psf"},
      {"import f.png --from png --mode grey -o x.gly", "--mode takes mono or colour"},
      {"info f.gly --grid", "--grid is not an option of info"},
      {"render f.gly -o x.png", "a font file and a text"},
      {"render f.gly '' -o x.png", "not empty"},
      {"info f.gly --frob", "unknown option --frob"},
      {"import f.gif -o x.gly", "cannot tell the format of f.gif from its name; give --from FORMAT"},
      {"import - -o x.gly", "cannot tell the format of standard input"},
      {"export f.gly --to png --to bdf", "--to is given twice"},
      {"export f.gly --to png -o a.png --output b.png", "-o is given twice"},
      {"import f.psf -o x.gly --description 'costs 5 \xe2\x82\xac'",
       "only the characters of code page 437, not \xe2\x82\xac"},
      {"import f.psf -o x.gly --description 12345678901234567890123", "at most 22 characters, not 23"},
      {"export f.gly --to ttf --version", "--version needs a value"},
  };
  for (const auto& usage : cases) {
    ToolRun run = RunFontTool(usage.Arguments, scratch.Path);
    EXPECT_EQ(run.Exit, 2) << usage.Arguments;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the tool's name.
    EXPECT_EQ(run.Err.rfind("glyfo-font: ", 0), 0u) << usage.Arguments;
    EXPECT_NE(run.Err.find(usage.Message), std::string::npos) << usage.Arguments << ": " << run.Err;
    EXPECT_NE(run.Err.find("Try 'glyfo-font --help' or 'man glyfo-font'."), std::string::npos);
  }
  // The directory still holds f.gly alone: a refused command leaves no output behind, not even the
  // ones that named a valid -o.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path), {}), 1);
}

// Help that was asked for is a result and not an error, so it exits 0 and leaves standard error
// empty.
TEST(FontToolCommandLine, HelpAndVersionGoToStandardOutput) {
  ScratchDirectory scratch;
  ToolRun help = RunFontTool("--help", scratch.Path);
  EXPECT_EQ(help.Exit, 0);
  EXPECT_EQ(help.Out.rfind("usage: glyfo-font info FILE.GLY\n", 0), 0u);
  EXPECT_EQ(help.Err, "");
  // An installed user has the manual page, not the source tree's docs.
  EXPECT_NE(help.Out.find("man glyfo-font (glyfo-font(1))"), std::string::npos);
  EXPECT_EQ(help.Out.find("docs/"), std::string::npos);
  ToolRun version = RunFontTool("--version", scratch.Path);
  EXPECT_EQ(version.Exit, 0);
  // The literals are joined when compiled, so GLYFO_VERSION must be a string literal itself.
  EXPECT_EQ(version.Out, "glyfo-font " GLYFO_VERSION "\n");
}

TEST(FontToolCommandLine, NeverReplacesAnOutputWithoutForce) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  WriteBytes(scratch / "f.psf", Bytes{'o', 'l', 'd'});
  // Only the page of the coming BMFont export exists, not its descriptor g.fnt, so the tool has to
  // check both of its outputs.
  WriteBytes(scratch / "g_0.png", Bytes{'o', 'l', 'd'});
  // For the import, f.psf holds three bytes that are no PSF font, yet the message expected is the
  // one about the output. The existing output must therefore be reported ahead of the bad input.
  for (std::string command : {"export f.gly --to psf", "import f.psf --from psf -o f.gly",
                              "export f.gly --to bmfont -o g.fnt", "render f.gly Hi -o f.psf"}) {
    ToolRun run = RunFontTool(command, scratch.Path);
    EXPECT_EQ(run.Exit, 1) << command;
    EXPECT_NE(run.Err.find("exists already (--force replaces it)"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(ReadBytes(scratch / "f.psf"), (Bytes{'o', 'l', 'd'}));
  // The descriptor must not be left behind when its page is refused, or it would name a page that
  // belongs to something else.
  EXPECT_FALSE(std::filesystem::exists(scratch / "g.fnt"));
  ToolRun forced = RunFontTool("export f.gly --to psf --force", scratch.Path);
  EXPECT_EQ(forced.Exit, 0) << forced.Err;
  // Comparing with the library's export shows that the old bytes were replaced as a whole.
  EXPECT_EQ(ReadBytes(scratch / "f.psf"), ExportPsf(SampleMonoFont()));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path)) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"f.gly", "f.psf", "g_0.png"})) << "no temporary file is left";
}

// Only regular files are made by rename: a device or a FIFO is written as it
// is and stays what it is, the standard descriptors' names are their
// descriptors, a link is followed unless --force replaces it, and copies a
// killed run left are cleared away.
TEST(FontToolCommandLine, AnOutputThatIsNoRegularFileIsWrittenAsItIsAndALinkIsFollowed) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  Bytes psf = ExportPsf(SampleMonoFont());
  namespace fs = std::filesystem;
  // As root a device node of the test's own, the same as /dev/null: a tool
  // that replaced it must not take the machine's /dev/null with it.
  std::string null = "/dev/null";
  // Making a device node takes root's rights. Any other user gets the system's own node, which
  // such a user normally has no right to replace.
  if (geteuid() == 0) {
    null = scratch / "null";
    // Major 1, minor 3 is the null device on Linux.
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  // Each kind of target is tried with and without --force, since --force may replace a regular
  // file or a link but must leave these as they are.
  for (const char* force : {"", " --force"}) {
    ToolRun run = RunFontTool("export f.gly --to psf -o " + ShellQuote(null) + force, scratch.Path);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(fs::is_character_file(null)) << force;
    // Standard output a file the shell made, then a pipe: the names of the
    // descriptors are the descriptors, never looked up and replaced (the
    // file's case by /proc's name, which no regression could replace).
    run = RunFontTool(std::string("export f.gly --to psf -o /proc/self/fd/1") + force, scratch.Path);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(Bytes(run.Out.begin(), run.Out.end()), psf) << force;
    fs::remove(scratch / "piped.psf");
    // The exit status of a pipeline is that of its last command, here cat, so it is the comparison
    // of the bytes below that shows whether the tool did its work.
    EXPECT_EQ(RunShell("cd " + ShellQuote(scratch.Path) + " && " + ShellQuote(GLYFO_FONT_TOOL) +
                       " export f.gly --to psf -o /dev/stdout" + force + " | cat >piped.psf"),
              0);
    EXPECT_EQ(ReadBytes(scratch / "piped.psf"), psf) << force;
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    // A FIFO with a reader at its other end.
    fs::remove(scratch / "pipe.psf");
    // mkfifo fails on a name that exists, which is why the FIFO of the round before is removed
    // first.
    ASSERT_EQ(mkfifo((scratch / "pipe.psf").c_str(), 0644), 0);
    // Opening a FIFO to write waits for a reader, so cat is started in the background first. Had
    // the tool replaced the FIFO, cat could wait for ever, and the timeout ends that. The wait
    // lets cat finish read.psf before it is compared; its status is 0, so the tool's own failure
    // would show in the bytes.
    EXPECT_EQ(RunShell("cd " + ShellQuote(scratch.Path) + " && { timeout 10 cat pipe.psf >read.psf & " +
                       ShellQuote(GLYFO_FONT_TOOL) + " export f.gly --to psf -o pipe.psf" + force + "; wait; }"),
              0);
    EXPECT_TRUE(fs::is_fifo(scratch / "pipe.psf")) << force;
    EXPECT_EQ(ReadBytes(scratch / "read.psf"), psf) << force;
  }
  // A link to a file: refused without --force; with it, the link is replaced.
  WriteBytes(scratch / "real.psf", Bytes{'o', 'l', 'd'});
  // The target is relative and so is found from the link's own directory.
  fs::create_symlink("real.psf", scratch / "link.psf");
  ToolRun run = RunFontTool("export f.gly --to psf -o link.psf", scratch.Path);
  EXPECT_EQ(run.Exit, 1);
  EXPECT_NE(run.Err.find("exists already (--force replaces it)"), std::string::npos) << run.Err;
  run = RunFontTool("export f.gly --to psf -o link.psf --force", scratch.Path);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  // With --force the name itself is replaced: link.psf becomes a regular file with the new font,
  // and real.psf keeps its old bytes.
  EXPECT_FALSE(fs::is_symlink(scratch / "link.psf"));
  EXPECT_EQ(ReadBytes(scratch / "link.psf"), psf);
  EXPECT_EQ(ReadBytes(scratch / "real.psf"), (Bytes{'o', 'l', 'd'}));
  // A dangling link is followed: its file is made, and the link stays.
  fs::create_directory(scratch / "sub");
  // The link exists but its target doesn't, so there is nothing to refuse and no --force is
  // needed.
  fs::create_symlink("sub/made.psf", scratch / "dangling.psf");
  run = RunFontTool("export f.gly --to psf -o dangling.psf", scratch.Path);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_TRUE(fs::is_symlink(scratch / "dangling.psf"));
  EXPECT_EQ(ReadBytes(scratch / "sub/made.psf"), psf);
  // A copy a killed run left (its process gone) goes at the next run there.
  pid_t gone = fork();
  // The child leaves by _exit so that it runs none of the test program's exit handlers and doesn't
  // write out its copied buffers a second time.
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process number and would look alive.
  // After this the number belongs to no process, short of being handed out anew.
  waitpid(gone, nullptr, 0);
  char host[256] = {};
  // The last byte is held back and the array starts as zeros, so the name stays terminated even
  // when it is cut.
  gethostname(host, sizeof host - 1);
  // The name carries the process number and the host, because a process number tells whether the
  // writer is gone only on the machine it ran on. The tool must recognise this pattern, so the two
  // have to change together.
  std::string left = ".glyfo-0123456789abcdef-" + std::to_string(gone) + "-" + host + ".tmp";
  WriteBytes(scratch / left, Bytes{'h', 'a', 'l', 'f'});
  run = RunFontTool("export f.gly --to psf -o next.psf", scratch.Path);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_FALSE(fs::exists(scratch / left));
}

TEST(FontToolCommandLine, OnlyARegularFileOrDashIsReadAndAFifoDoesNotBlock) {
  ScratchDirectory scratch;
  // Nothing ever writes to this FIFO, so a plain open for reading would hang the tool and the test
  // with it.
  ASSERT_EQ(mkfifo((scratch / "pipe.gly").c_str(), 0644), 0);
  std::filesystem::create_directory(scratch / "dir.gly");
  // A FIFO, a device that never ends and a directory: each must be refused by its kind before its
  // content is read. The message gives the name, then what it is.
  for (const char* input : {"pipe.gly", "/dev/zero", "dir.gly"}) {
    ToolRun run = RunFontTool(std::string("info ") + input, scratch.Path);
    EXPECT_EQ(run.Exit, 1) << input;
    EXPECT_NE(run.Err.find(std::string(input) + ": is "), std::string::npos) << run.Err;
  }
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  // The first command makes f.psf new and the second replaces it, so both ways of putting an
  // output in place are covered.
  for (const char* command : {"export f.gly --to psf", "export f.gly --to psf --force"}) {
    ToolRun run = RunFontTool(command, scratch.Path);
    EXPECT_EQ(run.Exit, 0) << command << ": " << run.Err;
  }
  // Written through unnamed files: nothing beside the outputs.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dir.gly", "f.gly", "f.psf", "pipe.gly"}));
}

TEST(FontToolCommandLine, AnUnwritableOutputLeavesNothing) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  std::filesystem::create_directory(scratch / "locked");
  // The owner may list and enter the directory but not create anything in it.
  chmod((scratch / "locked").c_str(), 0500);
  bool root = geteuid() == 0;  // root writes anywhere; a missing directory stops it too
  for (const std::string& output :
       {std::string("missing/out.bdf"), std::string(root ? "missing/x.ttf" : "locked/out.ttf")}) {
    // The format is the output's last three letters, so the names in the list must end in bdf or
    // ttf.
    ToolRun run = RunFontTool("export f.gly --to " + output.substr(output.size() - 3) + " -o " + output, scratch.Path);
    EXPECT_EQ(run.Exit, 1);
    // The message begins with the output's path as it was given, followed by the reason; the
    // reason's wording is left open since it depends on the case.
    EXPECT_EQ(run.Err.rfind("glyfo-font: " + output + ": cannot be written: ", 0), 0u) << run.Err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch / "locked"));
  chmod((scratch / "locked").c_str(), 0700);
}

// The output of the first run is kept as the input of the second, which sends one font through
// both directions by way of the standard streams.
TEST(FontToolCommandLine, DashIsStandardInputAndOutput) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleColourFont()));
  // The third argument of RunFontTool is the file the tool gets as its standard input.
  ToolRun run = RunFontTool("export - --to psf", scratch.Path, scratch / "f.gly");
  EXPECT_EQ(run.Exit, 0);
  EXPECT_EQ(Bytes(run.Out.begin(), run.Out.end()), ExportPsf(SampleColourFont()));
  // The note goes to standard error, as on standard output it would be mixed into the font's
  // bytes. With no file name to give, the note says standard input.
  EXPECT_EQ(run.Err, "glyfo-font: note: standard input is a Colour font; psf keeps every pixel that is not 0 as ink\n");
  WriteBytes(scratch / "f.psf", Bytes(run.Out.begin(), run.Out.end()));
  ToolRun back = RunFontTool("import - --from psf -o -", scratch.Path, scratch / "f.psf");
  EXPECT_EQ(back.Exit, 0) << back.Err;
  // The size is checked exactly, so stray text on standard output would show.
  EXPECT_EQ(back.Out.size(), 826u);
}

TEST(FontToolCommandLine, AnImportFromStandardInputTakesTheDescriptionGivenOrSaysItHasNone) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.psf", ExportPsf(SampleMonoFont()));
  WriteBytes(scratch / "f.bdf", ExportBdf(SampleMonoFont()));
  struct Case {
    std::string Arguments, Input, Description, Note;
  };
  // The description is typed in UTF-8 and stored in code page 437: C cedilla becomes 0x80 and the
  // house 0x7F. The literals are split before the a because it is a hex digit and would be taken
  // into the escape. A PSF file read by name gets its description from that name, f, and one given
  // on the command line wins over the BDF's own.
  const Case cases[] = {
      {"import - --from psf -o -", "f.psf", "",
       "glyfo-font: note: standard input gives no description; the font has none (--description gives one)\n"},
      {"import - --from psf -o - --description 'Ember \xc3\x87"
       "a \xe2\x8c\x82'",
       "f.psf",
       "Ember \x80"
       "a \x7f",
       ""},
      {"import f.psf -o -", "", "f", ""},
      {"import f.bdf -o - --description Other", "", "Other", ""},
  };
  for (const Case& c : cases) {
    // A case without Input reads its file by name and gets no standard input.
    ToolRun run = RunFontTool(c.Arguments, scratch.Path, c.Input.empty() ? "" : scratch / c.Input);
    ASSERT_EQ(run.Exit, 0) << c.Arguments << ": " << run.Err;
    EXPECT_EQ(run.Err, c.Note) << c.Arguments;
    FontImage back;
    ASSERT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(run.Out.data()), run.Out.size(), back),
              FontImageCheck::Whole);
    EXPECT_EQ(DescriptionText(back), c.Description) << c.Arguments;
  }
}

// A recognised name ending stands in for --from. The names in capitals show that case doesn't
// matter, and f.psf.gz that the ending before .gz counts.
TEST(FontToolCommandLine, ImportTellsTheFormatByTheNameAndNotesAReadingByPosition) {
  ScratchDirectory scratch;
  FontImage font = SampleMonoFont();
  WriteBytes(scratch / "f.bdf", ExportBdf(font));
  WriteBytes(scratch / "f.psf", ExportPsf(font));
  WriteBytes(scratch / "F.PSFU", ExportPsf(font));
  WriteBytes(scratch / "f.raw", ExportRaw(font));
  WriteBytes(scratch / "f.F08", ExportRaw(font));
  WriteBytes(scratch / "f.png", ExportPngSheet(font, {}));
  // The -k keeps f.psf, which the loop still imports under its own name.
  ASSERT_EQ(RunShell("gzip -k " + ShellQuote(scratch / "f.psf")), 0);
  for (std::string name : {"f.bdf", "f.psf", "F.PSFU", "f.psf.gz", "f.raw", "f.F08", "f.png"}) {
    // The whole name is kept in front of .GLY, so f.psf and f.psf.gz don't collide on one output,
    // which the second import would have to refuse.
    ToolRun run = RunFontTool("import " + name + " -o " + name + ".GLY", scratch.Path);
    ASSERT_EQ(run.Exit, 0) << name << ": " << run.Err;
    // These files state their character set or have a fixed layout, so a note about a reading by
    // position would be wrong here.
    EXPECT_EQ(run.Err, "") << name;
    Bytes image = ReadBytes(scratch / (name + ".GLY"));
    FontImage back;
    ASSERT_EQ(DecodeFontImage(image.data(), image.size(), back), FontImageCheck::Whole);
    EXPECT_EQ(back.Glyphs, font.Glyphs) << name;
  }
  // A PSF1 without a Unicode table, and a BDF that names no character set.
  Bytes psf1 = {0x36, 0x04, 0x00, 0x08};
  Bytes raw = ExportRaw(font);
  // The four header bytes are the PSF1 mark, mode 0 for 256 glyphs with no Unicode table, and 8
  // bytes for each glyph. The raw export supplies the glyph rows in code page 437 order, the order
  // the importer falls back on.
  psf1.insert(psf1.end(), raw.begin(), raw.end());
  WriteBytes(scratch / "plain.psf", psf1);
  Bytes bdf = ExportBdf(font);
  std::string text(bdf.begin(), bdf.end());
  // Both properties go here and the tail of the FONT name below. If one place were missed the
  // importer could still learn the set from it, as it does from an XLFD name alone, and there
  // would be no note.
  for (std::string key : {"CHARSET_REGISTRY \"ISO10646\"\n", "CHARSET_ENCODING \"1\"\n"})
    text.erase(text.find(key), key.size());
  text.replace(text.find("-ISO10646-1\n"), 12, "\n");
  WriteBytes(scratch / "plain.bdf", Bytes(text.begin(), text.end()));
  const std::pair<std::string, std::string> notes[] = {
      {"plain.psf",
       "glyfo-font: note: plain.psf has no Unicode table; its glyphs are read as code page 437, by position\n"},
      {"plain.bdf",
       "glyfo-font: note: plain.bdf has no CHARSET_REGISTRY; its encodings are read as code page 437 positions\n"}};
  for (const auto& [name, note] : notes) {
    ToolRun run = RunFontTool("import " + name + " -o " + name + ".GLY", scratch.Path);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, note);
    Bytes image = ReadBytes(scratch / (name + ".GLY"));
    FontImage back;
    ASSERT_EQ(DecodeFontImage(image.data(), image.size(), back), FontImageCheck::Whole);
    // Reading by position gives the same glyphs as reading by character, so the note is the only
    // difference from the loop above.
    EXPECT_EQ(back.Glyphs, font.Glyphs) << name;
  }
}

// The descriptor writes the page name between double quotes, so a quote within the name would end
// it early. Only the page is renamed, with underscores for the quotes; the descriptor keeps the
// name the user gave. The name in the text and the file on disk must agree, or the page can't be
// found.
TEST(FontToolCommandLine, BmFontPageNameStaysLegalInTheDescriptor) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  ToolRun run = RunFontTool("export f.gly --to bmfont -o 'say \"hi\".fnt'", scratch.Path);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  Bytes descriptor = ReadBytes(scratch / "say \"hi\".fnt");
  std::string text(descriptor.begin(), descriptor.end());
  EXPECT_NE(text.find("\npage id=0 file=\"say _hi__0.png\"\n"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(scratch / "say _hi__0.png"));
}

// The input lies in sub while the tool runs one level up, so outputs put in the working directory
// would be missed below. The ending follows the format, .h for c and .fnt for bmfont, which also
// makes a page, Font_0.png.
TEST(FontToolCommandLine, ExportWithoutOutputWritesBesideTheInput) {
  ScratchDirectory scratch;
  std::filesystem::create_directory(scratch / "sub");
  WriteBytes(scratch / "sub/Font.GLY", EncodedFont(SampleMonoFont()));
  for (std::string format : {"png", "c", "bdf", "psf", "raw", "ttf"})
    EXPECT_EQ(RunFontTool("export sub/Font.GLY --to " + format, scratch.Path).Exit, 0) << format;
  EXPECT_EQ(RunFontTool("export sub/Font.GLY --to bmfont", scratch.Path).Exit, 0);
  for (std::string name :
       {"Font.png", "Font.h", "Font.bdf", "Font.psf", "Font.raw", "Font.ttf", "Font.fnt", "Font_0.png"})
    EXPECT_TRUE(std::filesystem::exists(scratch / ("sub/" + name))) << name;
}

TEST(FontToolCommandLine, InfoShowsModeDescriptionGlyphsAndPalette) {
  ScratchDirectory scratch;
  FontImage font = SampleColourFont();
  font.Glyphs.fill(0);
  // Glyphs are stored from code 33 on with 64 pixels each, so 'A', code 65, starts at 32 * 64 =
  // 2048. One pixel that isn't 0 is enough to put a glyph in use.
  font.Glyphs[('A' - 33) * 64] = 3;
  // Code 132 is the last of the 100 glyphs, index 99; pixel 9 is its row 1, column 1. It is shown
  // as a umlaut in UTF-8.
  font.Glyphs[(132 - 33) * 64 + 9] = 15;
  // A zero inside the description must not end it: it is shown as \x00, and the space after it is
  // still printed.
  font.Description[20] = 0;
  WriteBytes(scratch / "f.gly", EncodedFont(font));
  ToolRun run = RunFontTool("info f.gly", scratch.Path);
  EXPECT_EQ(run.Exit, 0);
  EXPECT_EQ(run.Out,
            "file:        f.gly\n"
            "mode:        Colour\n"
            "description: \"Sample Colour       \\x00 \"\n"
            "glyphs:      2 of 100 in use: A \xC3\xA4\n"
            "palette:     0 #00FF00 1 #10F35D 2 #20E7BA 3 #31DB14 4 #41CE71 5 #51C2CE 6 #61B628 7 #71AA86"
            " 8 #829EE3 9 #92923D 10 #A2869A 11 #B279F7 12 #C26D51 13 #D261AE 14 #E35508 15 #F34965\n");
  EXPECT_EQ(run.Err, "");
  WriteBytes(scratch / "m.gly", EncodedFont(SampleMonoFont()));
  ToolRun mono = RunFontTool("info m.gly", scratch.Path);
  EXPECT_NE(mono.Out.find("mode:        Mono\n"), std::string::npos);
  // The sample leaves some glyphs empty, so the count differs from 100; only the start of the list
  // is compared.
  EXPECT_NE(mono.Out.find("glyphs:      93 of 100 in use: ! \" #"), std::string::npos);
  EXPECT_NE(mono.Out.find("palette:     none (Mono)\n"), std::string::npos);
}

TEST(FontToolCommandLine, RenderDrawsTheTextAndNamesMissingCharacters) {
  ScratchDirectory scratch;
  FontImage font = SampleColourFont();
  WriteBytes(scratch / "f.gly", EncodedFont(font));
  // The text has two lines, and the euro sign has no glyph in the font. That is worth a note but
  // not a failure, so the exit status stays 0.
  ToolRun run = RunFontTool("render f.gly " + ShellQuote("Hi \xC3\xA4\n\xE2\x82\xAC!") + " -o r.png --scale 2",
                            scratch.Path);
  EXPECT_EQ(run.Exit, 0);
  EXPECT_EQ(run.Err, "glyfo-font: note: f.gly has no glyph for \xE2\x82\xAC; drawn blank\n");
  PngPicture picture;
  ASSERT_EQ(DecodePng(ReadBytes(scratch / "r.png"), picture, 1 << 14), "");
  // At scale 2 a cell of 8 pixels takes 16. The longer line, H i space a umlaut, sets the width at
  // 4 cells, and the two lines make the height.
  ASSERT_EQ(picture.Width, 4 * 16);
  ASSERT_EQ(picture.Height, 2 * 16);
  // (line, place, code): H, i, space, a-umlaut; euro sign blank, then !
  const int cells[][3] = {{0, 0, 'H'}, {0, 1, 'i'}, {0, 2, 0}, {0, 3, 132},
                          {1, 0, 0},   {1, 1, '!'}, {1, 2, 0}, {1, 3, 0}};
  for (const auto& [line, place, code] : cells)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Halving x and y finds the font pixel that each 2 x 2 block was made from. Code 0 marks a
        // blank cell, be it a space, a missing character or the padding after a short line, and
        // must be colour 0 throughout.
        uint8_t expected = code ? PixelAt(font, code, y / 2, x / 2) : 0;
        ASSERT_EQ(picture.Pixels[(line * 16 + y) * picture.Width + place * 16 + x], expected)
            << "line " << line << " place " << place << " at " << x << ", " << y;
      }
  // The picture is indexed with the font's own 16 colours, so the numbers compared above mean the
  // same colours as in the font.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(picture.Palette[i], FontColour(font, i));
}

}  // namespace
