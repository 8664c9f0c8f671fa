// What holds between any two actions, whatever the action was: the edited
// font in the active font, the pointer shown, the mouse held to its normal
// limits, no error code left pending, the hook in, and the grid, preview,
// glyph number and colour panel showing the state. One session runs every
// control in turn, failures included, and checks all of it after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform/runtime.h"
#include "platform_fixture.h"

namespace {

using host::Button;
using host::HeadlessPc;

// A press that opens a text field at once; the keys follow the release.
void OpenField(HeadlessPc& pc, Point at, std::string_view keys) {
  PressAt(pc, at);
  pc.Release();
  pc.Tick();
  pc.Type(keys);
}

void Drag(HeadlessPc& pc, int channel, int from, int to) {
  PressAt(pc, SliderPoint(channel, from));
  PointAt(pc, to, SliderPoint(channel, to).Y);
  pc.Tick();
  pc.Release();
  pc.Tick();
}

void WriteColourFont(const std::string& path) {
  FontImage font;
  font.Mode = Colour;
  for (int i = 0; i < 6400; ++i) font.Glyphs[i] = static_cast<uint8_t>((i * 7 + i / 64) % 16);
  for (int i = 0; i < 48; ++i) font.Palette[i] = static_cast<uint8_t>((i * 11) % 64);
  std::string bytes(ColourImageSize, '\0');
  EncodeFontImage(font, reinterpret_cast<uint8_t*>(bytes.data()));
  WriteHostFile(path, bytes);
}

void ExpectStateBetweenActions(HeadlessPc& pc, bool gridDrawn) {
  ASSERT_FALSE(pc.Ended()) << pc.Console();
  EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs) << "the edited font is not the active one";
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_TRUE(TickHookInstalled());
  EXPECT_TRUE(PointerShown(pc));

  Picture expected = pc.Screen();
  std::string number = std::to_string(EditorState.CurrentGlyph);
  PaintText(expected, number + std::string(3 - number.size(), ' '), 15, 15, 64, 55);
  PaintText(expected, std::string(1, static_cast<char>(EditorState.CurrentGlyph + 33)), 5, 15, 64, 55);
  if (gridDrawn) PaintGlyph(expected, WorkGlyphs, EditorState.CurrentGlyph, ActiveFont.Mode);
  FillPicture(expected, 107, 130, 116, 139, EditorState.SelectedColour);
  host::DacLevels selected = pc.Dac(EditorState.SelectedColour);
  const int components[3] = {selected.red, selected.green, selected.blue};
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(EditorState.ChannelValue[channel], components[channel]) << "channel " << channel;
    std::string value = std::to_string(components[channel]);
    PaintText(expected, value + std::string(2 - value.size(), ' '), 115, SliderValueRow[channel], 64, 55);
  }
  ExpectSamePicture(pc.Screen(), expected, "between-actions");
  ExpectNormalMouseLimits(pc);
}

struct Action {
  const char* What;
  std::function<void(HeadlessPc&)> Run;
};

TEST(BetweenActions, EveryControlLeavesTheEditorAsTheLoopExpectsIt) {
  HeadlessPc pc;
  WriteColourFont(pc.PathOf("COLOUR.GLY"));
  WriteHostFile(pc.PathOf("BROKEN.GLY"), "not a font");
  std::filesystem::create_directory(pc.PathOf("SUB"));
  pc.Start();
  ExpectStateBetweenActions(pc, false);

  const std::vector<Action> actions = {
      {"next glyph", [](HeadlessPc& editor) { ClickAt(editor, NextGlyphPoint); }},
      {"previous glyph", [](HeadlessPc& editor) { ClickAt(editor, PreviousGlyphPoint); }},
      {"previous glyph from 0",
       [](HeadlessPc& editor) {
         ClickAt(editor, PreviousGlyphPoint);
         ClickAt(editor, PreviousGlyphPoint);
       }},
      {"swatch", [](HeadlessPc& editor) { ClickAt(editor, SwatchPoint(9)); }},
      {"cell edit", [](HeadlessPc& editor) { ClickAt(editor, CellPoint(3, 4)); }},
      {"cell press released off the grid",
       [](HeadlessPc& editor) {
         PressAt(editor, CellPoint(7, 7));
         PointAt(editor, PanelPoint);
         editor.Release();
         editor.Tick();
       }},
      {"slider drag", [](HeadlessPc& editor) { Drag(editor, 1, 15, 60); }},
      {"mode switch to Mono", [](HeadlessPc& editor) { ClickAt(editor, CheckBoxPoint); }},
      {"cell edit in Mono", [](HeadlessPc& editor) { ClickAt(editor, CellPoint(0, 0)); }},
      {"mode switch to Colour", [](HeadlessPc& editor) { ClickAt(editor, CheckBoxPoint); }},
      {"exit released elsewhere",
       [](HeadlessPc& editor) {
         PressAt(editor, ExitPoint);
         PointAt(editor, PanelPoint);
         editor.Release();
         editor.Tick();
       }},
      {"save before any file", [](HeadlessPc& editor) { PressSave(editor); }},
      {"list down", PressDown},
      {"list up", PressUp},
      {"failed load", [](HeadlessPc& editor) { SelectNamed(editor, "BROKEN.GLY"); }},
      {"load", [](HeadlessPc& editor) { SelectNamed(editor, "COLOUR.GLY"); }},
      {"save", [](HeadlessPc& editor) { PressSave(editor); }},
      {"directory", [](HeadlessPc& editor) { SelectNamed(editor, "SUB"); }},
      {"parent directory", [](HeadlessPc& editor) { SelectNamed(editor, ".."); }},
      {"description", [](HeadlessPc& editor) { OpenField(editor, DescriptionPoint, "\b\bok\r"); }},
      {"refused name", [](HeadlessPc& editor) { OpenField(editor, NewFontPoint, "con\r"); }},
      {"new font", [](HeadlessPc& editor) { OpenField(editor, NewFontPoint, "new\r"); }},
      {"slider on the new font", [](HeadlessPc& editor) { Drag(editor, 0, 15, 95); }},
  };
  bool gridDrawn = false;
  for (const Action& action : actions) {
    SCOPED_TRACE(action.What);
    action.Run(pc);
    gridDrawn = gridDrawn || std::string_view(action.What).find("glyph") != std::string_view::npos;
    ExpectStateBetweenActions(pc, gridDrawn);
  }
}

}  // namespace
