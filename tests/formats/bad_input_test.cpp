// Every bad input gives one line on standard error naming the file, exit 1,
// and no output file, whole or half-written.
#include <filesystem>

#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "formats/raw.h"

namespace {

// Keeps the first size bytes; a size beyond the end would pad with zeros instead.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Changes the first match only, and the two texts may differ in length. An empty from matches at
// 0, so to is put in front of the data: that is how the damaged gzip case gets its false header.
Bytes Replaced(const Bytes& bytes, const std::string& from, const std::string& to) {
  std::string text(bytes.begin(), bytes.end());
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  return Text(text);
}

// Lowest byte first: 0x80000000 at offset 16 writes zeros to 16, 17 and 18 and 0x80 to 19. All
// four bytes must already exist.
Bytes WithLe32(Bytes bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// The -n option leaves name and time out of the header, so the same input packs the same way on
// each run. Both helper files are removed again because the test counts whatever lies beside the
// input.
Bytes Gzip(const Bytes& bytes, const ScratchDirectory& scratch) {
  WriteBytes(scratch / "plain", bytes);
  EXPECT_EQ(RunShell("gzip -9n -c " + ShellQuote(scratch / "plain") + " > " + ShellQuote(scratch / "packed")), 0);
  std::filesystem::remove(scratch / "plain");
  Bytes packed = ReadBytes(scratch / "packed");
  std::filesystem::remove(scratch / "packed");
  return packed;
}

// A true-colour 80 x 80 sheet with 17 colours, written by PIL.
Bytes SeventeenColours(const ScratchDirectory& scratch) {
  // The 17 pixels sit four apart in the top row, from (0, 255, 0) to (240, 15, 48), no two alike:
  // one colour more than the 16 the expected message speaks of.
  std::string script =
      "from PIL import Image\nim = Image.new('RGB', (80, 80))\n"
      "for i in range(17): im.putpixel((i * 4 % 80, i * 4 // 80 * 8), (i * 15, 255 - i * 15, 3 * i))\n"
      "im.save('" +
      scratch / "many.png" + "')\n";
  EXPECT_EQ(RunShell(Python() + " -c " + ShellQuote(script)), 0);
  Bytes png = ReadBytes(scratch / "many.png");
  std::filesystem::remove(scratch / "many.png");
  return png;
}

struct BadInput {
  std::string What;
  std::string Command;  // the glyfo-font command line; IN is the input, OUT the output
  Bytes Input;
  std::string Message;  // a part of the one line
};

TEST(FormatBadInput, OneLineExitOneAndNoOutput) {
  ScratchDirectory scratch;
  FontImage mono = SampleMonoFont(), colour = SampleColourFont();
  Bytes gly = EncodedFont(mono), colourGly = EncodedFont(colour);
  Bytes psf = ExportPsf(mono), bdf = ExportBdf(mono), png = ExportPngSheet(mono, {});
  Bytes wrongMagic = gly;
  wrongMagic[MagicOffset] = 'f';
  Bytes badCrc = png;
  // The signature and the IHDR chunk take 33 bytes and the next chunk's length four more, so
  // offset 40 is the last letter of that chunk's type. The stored checksum covers the type and no
  // longer matches.
  badCrc[40] ^= 0xFF;
  // A PSF1 header: two magic bytes, mode 2 for a Unicode table, and 8 rows a glyph. The 256 glyphs
  // are complete, but the table behind them is ten zero bytes with no end mark for any glyph.
  Bytes psf1 = {0x36, 0x04, 0x02, 8};
  psf1.resize(4 + 256 * 8 + 10, 0);
  Bytes zeroGlyphs = WithLe32(psf, 16, 0);
  // Copied from the Colour font so that colr cannot refuse it for being Mono; what is left to
  // complain of is the lack of pixels.
  FontImage empty = colour;
  empty.Glyphs.fill(0);
  const std::string exportPng = "export IN --to png -o OUT", importPsf = "import IN --from psf -o OUT";
  const std::string importBdf = "import IN --from bdf -o OUT", importPng = "import IN --from png -o OUT";
  // Each input should be wrong in one way, so related fields change together. In PSF2, offset 8
  // holds the header size, 16 the glyph count, 20 the bytes a glyph, 24 the height and 28 the
  // width. The 16 x 16 case therefore also sets 32 bytes a glyph (16 rows of 2), leaving only the
  // size to refuse, while the case of 9 bytes contradicts the 8 that 8 x 8 needs. Likewise the BDF
  // glyph of 12 rows gets four more bitmap lines, whereas the one widened to 16 keeps two digits
  // where four are due.
  const std::vector<BadInput> cases = {
      {"empty font file", exportPng, {}, "is empty"},
      {"font file inside its header", exportPng, Cut(gly, ModeOffset), "cut short"},
      {"font file with fnt", exportPng, wrongMagic, "not a Glyfo font"},
      {"Mono font of 825 bytes", "export IN --to bdf -o OUT", Cut(gly, MonoImageSize - 1), "826"},
      {"Colour font of 12873 bytes", "export IN --to c -o OUT", Cut(colourGly, ColourImageSize - 1), "12874"},
      {"render of a cut font", "render IN Hello -o OUT", Cut(gly, 100), "cut short"},
      {"Mono font to colr", "export IN --to colr -o OUT", gly, "is a Mono font; colr needs a Colour font"},
      {"empty font to ttf", "export IN --to ttf -o OUT", EncodedFont(empty), "no pixel set in any glyph"},
      {"empty font to colr", "export IN --to colr -o OUT", EncodedFont(empty), "no pixel set in any glyph"},
      {"cut font to ttf", "export IN --to ttf -o OUT", Cut(colourGly, 12000), "12874"},
      {"PSF wrong magic", importPsf, Text("not a font at all"), "no PSF1 or PSF2 magic"},
      {"PSF2 inside its header", importPsf, Cut(psf, 20), "header"},
      {"PSF2 cut inside its glyphs", importPsf, Cut(psf, 32 + 100 * 8), "cut short"},
      {"PSF2 cut inside its table", importPsf, Cut(psf, psf.size() - 3), "Unicode table"},
      {"PSF2 of 2^31 glyphs", importPsf, WithLe32(psf, 16, 0x80000000u), "2147483648 glyphs"},
      {"PSF2 of no glyphs", importPsf, zeroGlyphs, "0 glyphs"},
      {"PSF2 of 16 x 16 glyphs", importPsf, WithLe32(WithLe32(WithLe32(psf, 20, 32), 24, 16), 28, 16), "16 x 16"},
      {"PSF2 of huge glyphs", importPsf, WithLe32(WithLe32(psf, 24, 0x7FFFFFFF), 28, 0x7FFFFFFF), "at most 8 x 8"},
      {"PSF2 with a wrong glyph size", importPsf, WithLe32(psf, 20, 9), "9 bytes a glyph"},
      {"PSF2 with a header size past the end", importPsf, WithLe32(psf, 8, 0xFFFFFF00u), "cut short"},
      {"PSF1 cut inside its table", importPsf, psf1, "Unicode table"},
      {"gzip cut short", importPsf, Cut(Gzip(psf, scratch), 100), "cut short"},
      {"gzip damaged", importPsf, Replaced(Gzip(psf, scratch), "", std::string("\x1F\x8B\x08\x00garbage", 11)), "gzip"},
      {"raw of 2047 bytes", "import IN --from raw -o OUT", Cut(ExportRaw(mono), 2047), "2047 bytes"},
      {"raw of 8 x 16 glyphs", "import IN --from raw -o OUT", Bytes(4096, 0), "16 rows"},
      {"raw empty", "import IN --from raw -o OUT", {}, "0 bytes"},
      {"PNG that is text", importPng, Text("GIF89a"), "not a PNG"},
      {"PNG cut short", importPng, Cut(png, png.size() / 2), "damaged PNG"},
      {"PNG with a damaged chunk", importPng, badCrc, "damaged PNG"},
      {"PNG of 80 x 81", importPng, EncodePng({80, 81, true, Bytes(80 * 81, 0), {{}, {}}}), "80 x 81"},
      {"PNG of 100 x 100", importPng, EncodePng({100, 100, true, Bytes(100 * 100, 0), {{}, {}}}), "not a sheet"},
      {"PNG of 6000 x 6000", importPng, EncodePng({6000, 6000, true, Bytes(6000 * 6000, 0), {{}, {}}}),
       "larger than any sheet"},
      {"PNG of 17 colours", "import IN --from png --mode colour -o OUT", SeventeenColours(scratch), "16 colours"},
      {"BDF without STARTFONT", importBdf, Text("FONT x\nENDFONT\n"), "no STARTFONT"},
      {"BDF without ENDCHAR", importBdf, Replaced(bdf, "ENDCHAR\nSTARTCHAR uni0022", "STARTCHAR uni0022"), "ENDCHAR"},
      {"BDF with a garbage bitmap", importBdf, Replaced(bdf, "BITMAP\n00", "BITMAP\nZZ"), "hex digits"},
      {"BDF with a short bitmap", importBdf, Replaced(bdf, "BBX 8 8 0 -1\nBITMAP\n00", "BBX 16 8 0 -1\nBITMAP\n00"),
       "4 hex digits"},
      {"BDF with an absurd BBX", importBdf, Replaced(bdf, "BBX 8 8 0 -1\nBITMAP", "BBX 99999999 8 0 -1\nBITMAP"),
       "BBX"},
      {"BDF with a glyph too large", importBdf,
       Replaced(bdf, "ENCODING 126\nSWIDTH 960 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n00\n00\n00\n00\n00\n00\n00\n00\n",
                "ENCODING 126\nSWIDTH 960 0\nDWIDTH 8 0\nBBX 8 12 0 -5\nBITMAP\n00\n00\n00\n00\n00\n00\n00\n00\n"
                "FF\nFF\nFF\nFF\n"),
       "does not fit"},
      {"BDF with absurd CHARS", importBdf, Replaced(bdf, "CHARS 101", "CHARS 99999999999"), "glyphs"},
      {"BDF cut short", importBdf, Cut(bdf, bdf.size() - 8), "ENDFONT"},
      {"BDF without codes 33 to 132", importBdf,
       Text("STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR x\nENCODING 5000\nBBX 1 1 0 0\nBITMAP\n80\n"
            "ENDCHAR\nENDFONT\n"),
       "no glyph for any of codes 33 to 132"},
  };
  // The table is complete before the first pass, so the helper files of Gzip and SeventeenColours
  // are gone by the time files are counted.
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.What);
    std::string input = "in.data", output = "out.result";
    WriteBytes(scratch / input, bad.Input);
    std::string command = bad.Command;
    // The search is case-sensitive and takes the first match, so "import IN --from raw -o OUT"
    // becomes "import in.data --from raw -o out.result".
    command.replace(command.find("IN"), 2, input);
    command.replace(command.find("OUT"), 3, output);
    // Run inside the scratch directory, so the bare names resolve there and a stray file would
    // land where the count below sees it.
    ToolRun run = RunFontTool(command, scratch.Path);
    EXPECT_EQ(run.Exit, 1) << run.Err;
    // A search that starts at 0 and may not go further back is a prefix test: the line must begin
    // with the tool's name and the input as the command gave it.
    EXPECT_EQ(run.Err.rfind("glyfo-font: " + input + ": ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(bad.Message), std::string::npos) << run.Err;
    // One newline in all, so a second line of complaint fails even when the first is right.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(run.Out, "");
    size_t files = 0;
    // Counts every name but the input's, so a temporary file is caught as well as out.result.
    // Nothing here deletes such a file: once one case leaves it, later cases can fail too, and the
    // first failing trace is the one to look at.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path))
      files += entry.path().filename() != input;
    EXPECT_EQ(files, 0u) << "something was written beside the input";
  }
}

}  // namespace
