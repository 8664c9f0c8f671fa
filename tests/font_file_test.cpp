// Font files through the file services, checked byte for byte against where
// the format keeps each thing: the offsets below are read off the format, not
// computed by the codec under test.

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "font_test_support.h"
#include "font/active_font.h"
#include "font/font_file.h"
#include "platform_fixture.h"
#include "screen/palette.h"

namespace {

struct PixelAt {
  int Glyph, Row, Column, Value;
};

struct ByteAt {
  size_t Offset;
  uint8_t Byte;
};

// The layout's numbers are the codec's (font_codec_test pins them to the format's).
constexpr size_t MonoSize = MonoImageSize;
constexpr size_t ColourSize = ColourImageSize;
constexpr size_t PaletteStart = PaletteOffset;

// ReadDacColour needs a display; every test starts in a fresh directory.
class FontFiles : public PlatformTest {
 protected:
  LibraryPc library_;
};

// The file a name opens, recorded as a load records it: what a save writes.
FileRecord Recorded(std::string_view name) {
  FileRecord record;
  FileHandle file;
  BindFile(file, name);
  OpenFile(file, 1);
  if (TakeIoError() == 0) RecordFile(file, record);
  CloseFile(file);
  TakeIoError();
  return record;
}

SaveResult SaveNamed(std::string_view name) {
  FileRecord record = Recorded(name);
  SaveResult result = SaveFontFile(record);
  ForgetFile(record);
  return result;
}

bool LoadNamed(std::string_view name) {
  FileRecord record;
  bool loaded = LoadFontFile(name, record);
  EXPECT_EQ(IsRecorded(record), loaded) << name;
  ForgetFile(record);
  return loaded;
}

void SetPixels(GlyphTable& glyphs, const std::vector<PixelAt>& pixels) {
  for (const PixelAt& p : pixels) glyphs[p.Glyph * 64 + p.Row * 8 + p.Column] = static_cast<uint8_t>(p.Value);
}

// The header as the format lays it out, the rest zero, then the bytes given.
std::string ExpectedFile(size_t size, std::string_view description, uint8_t mode, const std::vector<ByteAt>& bytes) {
  std::string file(size, '\0');
  file.replace(0, description.size(), description);  // positions behind it stay zero
  file.replace(MagicOffset, MagicSize, "FNT");
  file[ModeOffset] = static_cast<char>(mode);
  for (const ByteAt& at : bytes) file[at.Offset] = static_cast<char>(at.Byte);
  return file;
}

// The description of 21 characters over one of 22 keeps the 22nd.
void DescribeEditedFont() {
  StoreText(ActiveFont.Description, "Twenty-two characters!");
  StoreText(ActiveFont.Description, "Created by Glyfo V5.0");
}
constexpr std::string_view WrittenDescription = "Created by Glyfo V5.0!";

// Registers 0 to 15 as (i, 2i + 1, 63 - i).
void ProgramFontRegisters() {
  for (uint8_t i = 0; i < 16; ++i) SetDacColour(i, i, static_cast<uint8_t>(2 * i + 1), static_cast<uint8_t>(63 - i));
}

std::vector<ByteAt> FontRegisterBytes() {
  std::vector<ByteAt> bytes;
  for (size_t i = 0; i < 16; ++i) {
    bytes.push_back({PaletteStart + 3 * i, static_cast<uint8_t>(i)});
    bytes.push_back({PaletteStart + 3 * i + 1, static_cast<uint8_t>(2 * i + 1)});
    bytes.push_back({PaletteStart + 3 * i + 2, static_cast<uint8_t>(63 - i)});
  }
  return bytes;
}

// A whole Mono file with glyph g, row r holding the byte g + r.
std::string MonoFileBytes(uint8_t mode = 0, std::string_view magic = "FNT") {
  std::string file = ExpectedFile(MonoSize, "A Mono font, from file", mode, {});
  file.replace(MagicOffset, MagicSize, magic);
  for (int g = 0; g < 100; ++g)
    for (int r = 0; r < 8; ++r) file[GlyphDataOffset + 8 * g + r] = static_cast<char>(g + r);
  return file;
}

void ExpectMonoFileGlyphs(const GlyphTable& glyphs) {
  for (int g = 0; g < 100; ++g)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        ASSERT_EQ(glyphs[g * 64 + r * 8 + c], ((g + r) & (0x80 >> c)) ? 1 : 0) << g << " " << r << " " << c;
}

TEST_F(FontFiles, MonoFontSavesTo826BytesWhereTheFormatPutsThem) {
  WriteHostFile(PathOf("MONO.GLY"), "");
  DescribeEditedFont();
  ActiveFont.Mode = Mono;
  std::vector<PixelAt> pixels = {{0, 0, 0, 1}, {0, 7, 7, 2}, {1, 0, 3, 15}, {42, 5, 1, 1}, {42, 5, 6, 7}};
  for (int c = 0; c < 8; ++c) pixels.push_back({99, 7, c, 1});
  SetPixels(WorkGlyphs, pixels);
  // bit 7 is the left column; any value of 1 or more is ink
  std::vector<ByteAt> bytes = {
      {GlyphDataOffset, 0x80}, {33, 0x01}, {34, 0x10}, {GlyphDataOffset + 8 * 42 + 5, 0x42}, {MonoSize - 1, 0xFF}};
  ASSERT_EQ(SaveNamed("MONO.GLY"), SaveResult::Saved);
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_TRUE(ReadHostFile(PathOf("MONO.GLY")) == ExpectedFile(MonoSize, WrittenDescription, 0, bytes));
}

TEST_F(FontFiles, ColourFontSavesTo12874BytesWithEveryRepeatedRowAndTheRegisters) {
  WriteHostFile(PathOf("COLOUR.GLY"), "");
  DescribeEditedFont();
  ActiveFont.Mode = Colour;
  ProgramFontRegisters();
  ActiveFont.Palette.fill(9);  // the registers are saved, not this
  SetPixels(WorkGlyphs, {{0, 0, 0, 9}, {0, 0, 1, 4}, {1, 0, 0, 10}, {1, 2, 7, 3}});
  std::vector<ByteAt> bytes = {
      {GlyphDataOffset, 0x94},  // glyph 0 record 0, byte 0: columns 0 and 1, the left one high
      // glyph 1 row 0 in its own record and at the ends of glyph 0's records 5, 6, 7
      {GlyphDataOffset + 128, 0xA0},
      {GlyphDataOffset + 80 + 12, 0xA0},
      {GlyphDataOffset + 96 + 8, 0xA0},
      {GlyphDataOffset + 112 + 4, 0xA0},
      // glyph 1 row 2 column 7 in its own record 2, in its records 1 and 0, and in glyph 0's record 7
      {GlyphDataOffset + 128 + 32 + 3, 0x03},
      {GlyphDataOffset + 128 + 16 + 7, 0x03},
      {GlyphDataOffset + 128 + 11, 0x03},
      {GlyphDataOffset + 112 + 15, 0x03}};
  for (const ByteAt& level : FontRegisterBytes()) bytes.push_back(level);
  ASSERT_EQ(SaveNamed("COLOUR.GLY"), SaveResult::Saved);
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_TRUE(ReadHostFile(PathOf("COLOUR.GLY")) == ExpectedFile(ColourSize, WrittenDescription, 1, bytes));
}

TEST_F(FontFiles, TheBytesPastTheLastGlyphAreWrittenAsZero) {
  WriteHostFile(PathOf("COLOUR.GLY"), std::string(ColourSize, '\xEE'));
  ActiveFont.Mode = Colour;
  for (int i = 99 * 64; i < 6400; ++i) WorkGlyphs[i] = 15;
  ASSERT_EQ(SaveNamed("COLOUR.GLY"), SaveResult::Saved);
  std::string file = ReadHostFile(PathOf("COLOUR.GLY"));
  // records 5, 6 and 7 of glyph 99 end with 4, 8 and 12 bytes that carry no pixels
  size_t glyph99 = GlyphDataOffset + 128 * 99;
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 16; ++k) {
      bool pastTheEnd = (r == 5 && k >= 12) || (r == 6 && k >= 8) || (r == 7 && k >= 4);
      EXPECT_EQ(static_cast<uint8_t>(file[glyph99 + 16 * r + k]), pastTheEnd ? 0x00 : 0xFF) << r << " " << k;
    }
}

TEST_F(FontFiles, ColourPixelsAndTheRegistersAtSavingRoundTrip) {
  WriteHostFile(PathOf("ROUND.GLY"), "");
  StoreText(ActiveFont.Description, "Round trip");
  ActiveFont.Mode = Colour;
  for (int i = 0; i < 6400; ++i) WorkGlyphs[i] = static_cast<uint8_t>((i * 7 + i / 64) % 16);
  GlyphTable saved = WorkGlyphs;
  ProgramFontRegisters();
  ASSERT_EQ(SaveNamed("ROUND.GLY"), SaveResult::Saved);

  SetDacColour(3, 0, 0, 0);  // later edits change neither the file nor the load
  ActiveFont = FontRecord{};
  WorkGlyphs.fill(0);
  ASSERT_TRUE(LoadNamed(PathOf("ROUND.GLY")));
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_EQ(ActiveFont.Magic.View(), "FNT");
  EXPECT_EQ(ActiveFont.Description.Length, 22);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(ActiveFont.Description.Chars), 10), "Round trip");
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(ActiveFont.Glyphs, saved);
  FontPaletteBytes registers;
  for (size_t i = 0; i < 16; ++i) {
    registers[3 * i] = static_cast<uint8_t>(i);
    registers[3 * i + 1] = static_cast<uint8_t>(2 * i + 1);
    registers[3 * i + 2] = static_cast<uint8_t>(63 - i);
  }
  EXPECT_EQ(ActiveFont.Palette, registers);
  EXPECT_EQ(WorkGlyphs, GlyphTable{}) << "the load fills the active font only";
}

TEST_F(FontFiles, MonoPixelsOfTwoToFifteenSaveAsInkAndLoadAsOne) {
  WriteHostFile(PathOf("MONO.GLY"), "");
  ActiveFont.Mode = Mono;
  for (int i = 0; i < 6400; ++i) WorkGlyphs[i] = static_cast<uint8_t>(i % 16);
  ASSERT_EQ(SaveNamed("MONO.GLY"), SaveResult::Saved);
  std::string file = ReadHostFile(PathOf("MONO.GLY"));
  ASSERT_EQ(file.size(), MonoSize);
  // each row holds 0..7 or 8..15: only column 0 of the first half is no ink
  for (int g = 0; g < 100; ++g)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(static_cast<uint8_t>(file[GlyphDataOffset + 8 * g + r]), r % 2 == 0 ? 0x7F : 0xFF);
  ASSERT_TRUE(LoadNamed(PathOf("MONO.GLY")));
  for (int i = 0; i < 6400; ++i) ASSERT_EQ(ActiveFont.Glyphs[i], i % 16 == 0 ? 0 : 1) << i;
}

TEST_F(FontFiles, EachColourRowLoadsFromItsOwnRecord) {
  // Bytes 0 to 3 of every record hold its row; the repeats behind them disagree.
  std::string file = ExpectedFile(ColourSize, "Disagreeing repeats", 1, {});
  for (int g = 0; g < 100; ++g)
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 16; ++k)
        file[GlyphDataOffset + 128 * g + 16 * r + k] = static_cast<char>(k < 4 ? ((g + r) % 16) << 4 | (g * 3 + r) % 16
                                                                               : 0xEE);
  WriteHostFile(PathOf("REPEATS.GLY"), file);
  ASSERT_TRUE(LoadNamed(PathOf("REPEATS.GLY")));
  for (int g = 0; g < 100; ++g)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        ASSERT_EQ(ActiveFont.Glyphs[g * 64 + r * 8 + c], c % 2 == 0 ? (g + r) % 16 : (g * 3 + r) % 16)
            << g << " " << r << " " << c;
}

TEST_F(FontFiles, MonoOverALongerColourFileKeepsTheOldTailAndLoadsAsMono) {
  std::string colour = ExpectedFile(ColourSize, "The Colour font before", 1, {});
  for (size_t i = GlyphDataOffset; i < ColourSize; ++i) colour[i] = static_cast<char>(i * 13 % 251);
  WriteHostFile(PathOf("FONT.GLY"), colour);
  ActiveFont.Mode = Mono;
  SetPixels(WorkGlyphs, {{3, 4, 5, 1}});
  ASSERT_EQ(SaveNamed("FONT.GLY"), SaveResult::Saved);
  std::string file = ReadHostFile(PathOf("FONT.GLY"));
  ASSERT_EQ(file.size(), ColourSize);
  EXPECT_TRUE(file.substr(MonoSize) == colour.substr(MonoSize));
  EXPECT_EQ(file[ModeOffset], 0);
  EXPECT_EQ(static_cast<uint8_t>(file[GlyphDataOffset + 8 * 3 + 4]), 0x04);
  GlyphTable saved = WorkGlyphs;
  ActiveFont.Palette.fill(21);
  ASSERT_TRUE(LoadNamed(PathOf("FONT.GLY")));
  EXPECT_EQ(ActiveFont.Mode, Mono);
  EXPECT_EQ(ActiveFont.Glyphs, saved);
  FontPaletteBytes kept;
  kept.fill(21);
  EXPECT_EQ(ActiveFont.Palette, kept) << "a Mono file leaves the palette";
}

struct Rejected {
  std::string What;
  std::string Bytes;
};

TEST_F(FontFiles, IncompleteOrForeignFilesAreRejectedWithNothingPendingAndNothingChanged) {
  std::string mono = MonoFileBytes();
  std::string colour = ExpectedFile(ColourSize, "Colour", 1, {});
  std::vector<Rejected> cases = {{"empty", ""},
                                 {"825-byte Mono", mono.substr(0, 825)},
                                 {"12873-byte Colour", colour.substr(0, 12873)},
                                 {"magic fnt", MonoFileBytes(0, "fnt")},
                                 {"magic FNX", MonoFileBytes(0, "FNX")}};
  for (size_t size = 1; size < GlyphDataOffset; ++size)
    cases.push_back({std::to_string(size) + " bytes", mono.substr(0, size)});
  StoreText(ActiveFont.Magic, "FNT");
  StoreText(ActiveFont.Description, "The font before");
  ActiveFont.Mode = Colour;
  ActiveFont.Glyphs.fill(5);
  ActiveFont.Palette.fill(7);
  FontRecord before = ActiveFont;
  int descriptors = OpenDescriptors();
  for (const Rejected& c : cases) {
    WriteHostFile(PathOf("BAD.GLY"), c.Bytes);
    EXPECT_FALSE(LoadNamed(PathOf("BAD.GLY"))) << c.What;
    EXPECT_EQ(PendingIoError, 0) << c.What;
    EXPECT_TRUE(SameFont(ActiveFont, before)) << c.What;
    EXPECT_EQ(OpenDescriptors(), descriptors) << c.What << ": the file was left open";
  }
  // Fonts open for reading and writing: a whole font that may not be written does not load.
  WriteHostFile(PathOf("LOCKED.GLY"), mono);
  chmod(PathOf("LOCKED.GLY").c_str(), 0444);
  for (std::string name :
       {PathOf("LOCKED.GLY"), PathOf("NONE.GLY"), PathOf(""), PathOf("NO/FONT.GLY"), std::string("FONT.GLY")}) {
    EXPECT_FALSE(LoadNamed(name)) << name;
    EXPECT_EQ(PendingIoError, 0) << name;
    EXPECT_TRUE(SameFont(ActiveFont, before)) << name;
  }
}

TEST_F(FontFiles, ModeSevenLoadsAsMonoAndSavesBackInMonoEncoding) {
  std::string file = MonoFileBytes(7);
  WriteHostFile(PathOf("SEVEN.GLY"), file);
  ASSERT_TRUE(LoadNamed(PathOf("SEVEN.GLY")));
  EXPECT_EQ(ActiveFont.Mode, 7);
  ExpectMonoFileGlyphs(ActiveFont.Glyphs);
  WorkGlyphs = ActiveFont.Glyphs;
  WriteHostFile(PathOf("COPY.GLY"), "");
  ASSERT_EQ(SaveNamed("COPY.GLY"), SaveResult::Saved);
  EXPECT_TRUE(ReadHostFile(PathOf("COPY.GLY")) == file);
}

TEST_F(FontFiles, ADescriptionEndingInZeroBytesLoadsAsTwentyTwoCharacters) {
  WriteHostFile(PathOf("ZERO.GLY"), ExpectedFile(MonoSize, std::string_view("Short\0\0\0", 8), 0, {}));
  ASSERT_TRUE(LoadNamed(PathOf("ZERO.GLY")));
  EXPECT_EQ(ActiveFont.Description.View(), std::string_view("Short\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22));
}

TEST_F(FontFiles, LoadingOneFileManyTimesKeepsSucceeding) {
  WriteHostFile(PathOf("MONO.GLY"), MonoFileBytes());
  // Few descriptors to spare: a load that left its file open would soon run out.
  rlimit previous;
  getrlimit(RLIMIT_NOFILE, &previous);
  rlimit few = previous;
  few.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 8);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  int loaded = 0;
  for (int i = 0; i < 100; ++i) loaded += LoadNamed(PathOf("MONO.GLY")) ? 1 : 0;
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_EQ(loaded, 100);
  ExpectMonoFileGlyphs(ActiveFont.Glyphs);
}

TEST_F(FontFiles, ASaveWritesOnlyTheRecordedFileAndSaysWhenItCannot) {
  FileRecord none;
  EXPECT_EQ(SaveFontFile(none), SaveResult::NoFile);
  // Loaded, then gone or made read-only: nothing is written, and the caller is told.
  for (bool removed : {true, false}) {
    WriteHostFile(PathOf("FONT.GLY"), MonoFileBytes());
    FileRecord record = Recorded("FONT.GLY");
    ASSERT_TRUE(IsRecorded(record));
    if (removed) std::filesystem::remove(PathOf("FONT.GLY"));
    else chmod(PathOf("FONT.GLY").c_str(), 0444);
    EXPECT_EQ(SaveFontFile(record), SaveResult::NotOpened) << removed;
    EXPECT_EQ(PendingIoError, 0);
    ForgetFile(record);
    EXPECT_EQ(HostNames(directory_).size(), removed ? 0u : 1u);
    if (!removed) {
      EXPECT_TRUE(ReadHostFile(PathOf("FONT.GLY")) == MonoFileBytes());
    }
    std::filesystem::remove(PathOf("FONT.GLY"));
  }
}

TEST_F(FontFiles, AFullDiskLeavesTheOldFileWholeAndASecondSaveSucceeds) {
  // Colour written over a Mono file runs out of room part-way; with even less
  // room, the copy of the old file cannot be made.
  for (rlim_t room : {rlim_t{4000}, rlim_t{500}}) {
    std::string old = MonoFileBytes();
    WriteHostFile(PathOf("FONT.GLY"), old);
    ActiveFont.Mode = Colour;
    WorkGlyphs.fill(6);
    {
      FileSizeLimit limit(room);
      EXPECT_EQ(SaveNamed("FONT.GLY"), SaveResult::Failed) << room;
    }
    EXPECT_EQ(PendingIoError, 0);
    EXPECT_TRUE(ReadHostFile(PathOf("FONT.GLY")) == old) << room;
    // A failed save makes no backup, and leaves nothing else beside the font.
    EXPECT_EQ(HostNames(directory_), std::vector<std::string>{"FONT.GLY"}) << room;
    EXPECT_EQ(ActiveFont.Mode, Colour);
    EXPECT_EQ(SaveNamed("FONT.GLY"), SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(PathOf("FONT.GLY")).size(), ColourSize);
    EXPECT_TRUE(ReadHostFile(PathOf("FONT.BAK")) == old) << room;
    std::filesystem::remove(PathOf("FONT.BAK"));
  }
}

}  // namespace
