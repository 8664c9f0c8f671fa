#include "startup.h"

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/glyph_clipboard.h"
#include "editor/window_title.h"
#include "editor/file_browser.h"
#include "editor/font_view.h"
#include "editor/glyph_editing.h"
#include "editor/main_loop.h"
#include "editor/palette_editor.h"
#include "editor/recovered_font.h"
#include "editor/screen_layout.h"
#include "font/active_font.h"
#include "font/builtin_font.h"
#include "font/font_file.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "screen/palette.h"
#include "screen/pcx_picture.h"
#include "screen/video_modes.h"

EditorStateRecord EditorState;

void ResetProgramVariables() {
  ResetRuntimeVariables();
  ResetKeyboardVariables();
  ResetDirectoryVariables();
  ResetVideoVariables();
  ResetPaletteVariables();
  ResetPcxVariables();
  ResetMouseVariables();
  ResetFontVariables();
  ResetFontFileVariables();
  // Has to come before the assignment below, which overwrites the record being given up.
  ForgetFile(EditorState.FontFileRecord);
  EditorState = EditorStateRecord{};
  ResetEditHistory();
  ResetGlyphClipboard();
  ResetWindowTitle();
}

namespace {

void StartUp() {
  ResetProgramVariables();

  // A directory the program cannot create files in stops it here, still in text mode.
  // Another editor starting here at the same moment may make GLYFO.TMP between
  // the look-up and the create, which then refuses it as a name that appeared
  // meanwhile; the second try finds it made and opens it.
  BindFile(EditorState.CreationFile, "GLYFO.TMP");
  CreateFile(EditorState.CreationFile, 128);
  if (TakeIoError() != 0) CreateFile(EditorState.CreationFile, 128);
  CloseFile(EditorState.CreationFile);
  CheckIoError();

  StoreText(EditorState.CurrentFontFile, "                                ");
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  ShowPcxPicture(EditorScreenPicture, EditorScreenPictureSize, 0, 0, 1);
  const uint8_t* screen = ScreenWindow();
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      EditorState.SavedCheckMark[r * 5 + c] = screen[(CheckMarkBox.Y1 + r) * ScreenColumns + CheckMarkBox.X1 + c];

  SelectMemoryFont(BuiltInFont);
  EditorState.CurrentGlyph = 1;
  StoreText(ActiveFont.Description, DefaultDescription);
  DrawText(0, "R", SliderLabelX, SliderTextRow[RedChannel], TextColour, PanelColour);
  DrawText(0, "G", SliderLabelX, SliderTextRow[GreenChannel], TextColour, PanelColour);
  DrawText(0, "B", SliderLabelX, SliderTextRow[BlueChannel], TextColour, PanelColour);
  DrawText(1, ActiveFont.Description.View(), DescriptionPlace.X, DescriptionPlace.Y, TextColour, FieldColour);
  ShowGlyphNumber();

  MouseReset();
  SetMouseRows(NormalMouseRows.From, NormalMouseRows.To);
  SetMouseColumns(NormalMouseColumns.From, NormalMouseColumns.To);
  MouseShow();
  InstallTickHook();
  SetFontViewHandler(DescribeEditedFont);

  EditorState.KnobX[RedChannel] = EditorState.KnobX[GreenChannel] = EditorState.KnobX[BlueChannel] = KnobXFirst;
  EditorState.FileListIndex = 1;
  EditorState.SelectedColour = 0;
  WorkGlyphs.fill(0);
  ActiveFont.Mode = Colour;
  RefreshColourPanel();
  UpdateWindowTitle();
  // Work to restore lists its font's directory: the start one is not read first.
  if (!RestoreRecoveredFont()) BuildFileList();
}

// Whatever way the program ends, the tick hook goes first, and graphics mode
// with it: the exit button has done both already, a run-time stop has not.
void LeaveCleanly() {
  ForgetFile(EditorState.FontFileRecord);
  ResetEditHistory();
  // After Shutdown this is the second removal, and a stop early in StartUp gets here before any
  // hook is installed, so the call must tolerate both.
  RemoveTickHook();
  if (VideoState.ScreenWidth != 0) SetVideoMode(VideoModeTable[TextModeIndex]);
}

}  // namespace

void Shutdown() {
  RemoveTickHook();
  MouseHide();
  SetVideoMode(VideoModeTable[TextModeIndex]);
  EndProgram(0);
}

int RunProgram(void (*body)()) {
  try {
    // The inner handler lies outside its own try block, so the ProgramEnd raised by Shutdown
    // reaches the outer handler, which needs this second level.
    try {
      body();
    } catch (const CloseRequest&) {
      Shutdown();  // a closed window ends the program as the exit button does
    }
  } catch (const ProgramEnd& end) {
    LeaveCleanly();
    return end.Code;
  }
  return 0;
}

int RunGlyfo() {
  return RunProgram([] {
    StartUp();
    RunMainLoop();
  });
}
