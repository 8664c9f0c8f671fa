#pragma once
// What the format tests share: two sample fonts, a scratch directory, and
// glyfo-font run as a process with its exit code and both output streams.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

#include "formats/font_formats.h"

// The editor's built-in font: 93 glyphs drawn by hand, Mono.
FontImage SampleMonoFont();
// Every pixel of the built-in glyphs coloured 1 to 15 by its place, the blank
// ones of a few glyphs coloured too, and a palette of 16 different colours.
FontImage SampleColourFont();
// A family and a copyright to give an export, as a user names a font.
FontNames TinyNames();

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes EncodedFont(const FontImage& font);

// The same font as a two-colour format keeps it: every pixel not 0 is ink.
FontImage InkOf(FontImage font);
// FreeType draws each of the space and the 100 glyphs, loaded by the
// character codeOf gives for its code, as its 8 x 8 cell: rows 0 to 7 from
// 7 above the baseline, advancing 8.
void ExpectFreeTypeDrawsTheCells(FT_Face face, const FontImage& font, unsigned long (*codeOf)(int code));

// The glyphs and mode, and for Colour the palette: what a format carries.
void ExpectSameFont(const FontImage& actual, const FontImage& expected, const std::string& what);

// FreeType reads the font from memory it does not copy: the face keeps it.
struct FreeTypeFace {
  Bytes Font;
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  explicit FreeTypeFace(Bytes font) : Font(std::move(font)) {
    EXPECT_EQ(FT_Init_FreeType(&Library), 0);
    EXPECT_EQ(FT_New_Memory_Face(Library, Font.data(), static_cast<FT_Long>(Font.size()), 0, &Face), 0);
  }
  ~FreeTypeFace() {
    if (Face) FT_Done_Face(Face);
    FT_Done_FreeType(Library);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
};

struct ScratchDirectory {
  std::string Path;
  ScratchDirectory();
  ~ScratchDirectory();
  std::string operator/(const std::string& name) const { return Path + "/" + name; }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

struct ToolRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// Runs glyfo-font with arguments (a shell word list) in directory, standard
// input from stdinFile when given.
ToolRun RunFontTool(const std::string& arguments, const std::string& directory, const std::string& stdinFile = "");
// Runs a shell command; its exit code.
int RunShell(const std::string& command);
std::string ShellQuote(const std::string& text);
std::string Python();
// tests/formats/psf_glyphs.py: two PSF fonts compared character by character.
inline std::string PsfGlyphsScript() {
  return std::string(GLYFO_SOURCE_DIR) + "/tests/formats/psf_glyphs.py";
}  // the system's Python, where the Debian packages are
