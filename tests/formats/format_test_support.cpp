#include "format_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes EncodedFont(const FontImage& font) {
  Bytes image(static_cast<size_t>(FontImageSize(font.Mode)));
  EncodeFontImage(font, image.data());
  return image;
}

FontImage SampleMonoFont() {
  Bytes image = ReadBytes(std::string(GLYFO_SOURCE_DIR) + "/assets/builtin_font.fnt");
  FontImage font;
  EXPECT_EQ(DecodeFontImage(image.data(), image.size(), font), FontImageCheck::Whole);
  SetDescription(font, "Sample Mono");
  return font;
}

FontNames TinyNames() {
  FontNames names;
  names.Family = "Tiny";
  names.Copyright = "(c) 2027 Someone";
  return names;
}

FontImage SampleColourFont() {
  FontImage font = SampleMonoFont();
  font.Mode = Colour;
  SetDescription(font, "Sample Colour");
  for (int g = 0; g < GlyphCount; ++g)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        uint8_t& pixel = font.Glyphs[g * 64 + r * 8 + c];
        if (pixel) pixel = static_cast<uint8_t>(1 + (g + r + c / 2) % 15);
        else if (g % 9 == 0 && r == 7) pixel = static_cast<uint8_t>(1 + (g + c) % 15);  // an underline in colour
      }
  for (int i = 0; i < 16; ++i) {
    font.Palette[i * 3] = static_cast<uint8_t>(i * 4);
    font.Palette[i * 3 + 1] = static_cast<uint8_t>(63 - i * 3);
    font.Palette[i * 3 + 2] = static_cast<uint8_t>((i * 23) % 64);
  }
  return font;
}

FontImage InkOf(FontImage font) {
  font.Mode = Mono;
  for (auto& pixel : font.Glyphs) pixel = pixel != 0;
  return font;
}

void ExpectFreeTypeDrawsTheCells(FT_Face face, const FontImage& font, unsigned long (*codeOf)(int code)) {
  for (int code = 32; code <= LastCode; ++code) {
    FT_UInt index = FT_Get_Char_Index(face, codeOf(code));
    ASSERT_NE(index, 0u) << code;
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0) << code;
    FT_GlyphSlot slot = face->glyph;
    EXPECT_EQ(slot->advance.x, 8 * 64);
    ASSERT_EQ(slot->bitmap.rows, 8u);
    EXPECT_EQ(slot->bitmap_top, 7);
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(slot->bitmap.buffer[r * slot->bitmap.pitch], code == 32 ? 0 : InkRow(font, code, r))
          << "code " << code << " row " << r;
  }
}

void ExpectSameFont(const FontImage& actual, const FontImage& expected, const std::string& what) {
  EXPECT_EQ(actual.Mode, expected.Mode) << what;
  int wrong = 0;
  for (size_t i = 0; i < actual.Glyphs.size(); ++i)
    if (actual.Glyphs[i] != expected.Glyphs[i] && wrong++ < 5)
      ADD_FAILURE() << what << ": glyph " << i / 64 << " row " << i / 8 % 8 << " column " << i % 8 << " is "
                    << int(actual.Glyphs[i]) << ", not " << int(expected.Glyphs[i]);
  if (IsColourImage(expected.Mode)) {
    EXPECT_EQ(actual.Palette, expected.Palette) << what;
  }
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyfo-formats-XXXXXX").string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  Path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(Path, ignored);
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

ToolRun RunFontTool(const std::string& arguments, const std::string& directory, const std::string& stdinFile) {
  std::string out = directory + "/.tool-stdout", err = directory + "/.tool-stderr";
  std::string command = "cd " + ShellQuote(directory) + " && " + ShellQuote(GLYFO_FONT_TOOL) + " " + arguments + " >" +
                        ShellQuote(out) + " 2>" + ShellQuote(err) +
                        (stdinFile.empty() ? " </dev/null" : " <" + ShellQuote(stdinFile));
  ToolRun run;
  run.Exit = RunShell(command);
  Bytes o = ReadBytes(out), e = ReadBytes(err);
  run.Out.assign(o.begin(), o.end());
  run.Err.assign(e.begin(), e.end());
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}
