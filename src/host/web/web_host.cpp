// The browser host: runs the editor on the emulated PC inside a web page. The
// page's script (glyfo.js) hands in pointer, keys and the time, and draws the
// frames this file composes; the program runs as a fiber on the page's thread.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "editor/startup.h"
#include "font_codec/font_codec.h"
#include "host/shared/desktop_text.h"
#include "host/shared/font_overview.h"
#include "host/shared/pointer.h"
#include "host/shared/recovery_image.h"
#include "host/web/web_keys.h"
#include "machine/desktop.h"
#include "machine/machine.h"

namespace host {
namespace {

Machine* Pc = nullptr;
TickSource Ticks;
Frame Shown;
PointerPlace ShownPointer;
uint32_t Picture[320 * 200];  // RGBA, the arrow drawn in
uint32_t PictureVersion = 0;
// The overview of the font, drawn by the window's own renderer from the
// frame the picture shows, and the sample line the page's field holds.
SampleLine Sample = StartingSample();
bool SampleChanged = true;
Frame Overview;
uint32_t OverviewPicture[OverviewWidth * OverviewHeight];  // RGBA
size_t Printed = 0;
// Work of an earlier visit the person chose to restore, handed to the program at its start.
RecoveredFontRecord Recovered;
bool HasRecovered = false;
std::vector<uint8_t> RecoveryCopy;
std::vector<uint8_t> RecoveryImage;

TickTime FromMilliseconds(double milliseconds) {
  return std::chrono::duration_cast<TickTime>(std::chrono::duration<double, std::milli>(milliseconds));
}

PointerPlace ReadPointer(Machine& pc, int modeWidth) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return {pc.Mouse.X / MouseUnitsPerPixel(modeWidth), pc.Mouse.Y, MousePointerShown(pc.Mouse)};
}

// A colour register's levels as the canvas takes them: R, G, B, A in memory.
uint32_t Rgba(const uint8_t level[3]) {
  return uint32_t{EightBitLevel(level[0])} | uint32_t{EightBitLevel(level[1])} << 8 |
         uint32_t{EightBitLevel(level[2])} << 16 | 0xFF000000u;
}

void ComposeIndices(const Frame& frame, uint32_t* picture) {
  uint32_t colours[256];
  for (int index = 0; index < 256; ++index) colours[index] = Rgba(frame.Palette[index]);
  for (size_t i = 0; i < frame.Pixels.size(); ++i) picture[i] = colours[frame.Pixels[i]];
}

void Compose() {
  bool newFrame = CopyFrameIfNewer(*Pc, Shown.Version, Shown);
  if (Shown.Width != 320 || Shown.Height != 200) return;
  PointerPlace pointer = ReadPointer(*Pc, Shown.Width);
  if (newFrame || SampleChanged) {
    DrawFontOverview(Shown, Sample, Overview);
    if (Overview.Width > 0) ComposeIndices(Overview, OverviewPicture);
    SampleChanged = false;
    ++PictureVersion;
  }
  if (!newFrame && pointer == ShownPointer) return;
  ShownPointer = pointer;
  ComposeIndices(Shown, Picture);
  if (!Shown.RefreshOn) std::memset(Picture, 0, sizeof Picture);
  DrawMousePointer(Picture, 320, 320, 200, pointer, 0xFFFFFFFFu, 0xFF000000u);
  ++PictureVersion;
}

}  // namespace
}  // namespace host

using namespace host;

extern "C" {

EMSCRIPTEN_KEEPALIVE void GlyfoStart(double now) {
  // Emscripten's C library starts with a umask that takes every permission
  // away, and a file the editor makes gets what the umask leaves: a shell's.
  umask(022);
  Pc = new Machine;
  {
    // The page serves the clipboard from the browser's; it follows the
    // program after every input, so there is nothing to wake.
    std::lock_guard<std::mutex> hold(Pc->Lock);
    Pc->Desktop.HostServesClipboard = true;
  }
  if (HasRecovered) HandRecoveredFont(*Pc, Recovered);
  StartProgram(*Pc, RunGlyfo);
  StartTicks(Ticks, FromMilliseconds(now));
  WaitUntilIdle(*Pc);
}

// Before the start: the recovered work of an earlier visit, as the page
// kept it (recovery_image.h's record) for the font file of that DOS name in
// directory.
EMSCRIPTEN_KEEPALIVE void GlyfoRestoreAtStart(const char* directory, const char* name, const uint8_t* record,
                                              int size) {
  if (size != RecoveryRecordSize) return;
  Recovered = RecoveredFontOfRecord(record, directory, name);
  HasRecovered = true;
}

// The recovery copy of the work in the editor as the screen shows it now:
// its size (0 while there is no unsaved work), then its record, and the same
// work as a font file's bytes.
EMSCRIPTEN_KEEPALIVE int GlyfoRecoveryCopySize() {
  RecoveryCopy.clear();
  RecoveryImage.clear();
  if (Shown.HasFontView && Shown.FontView.Unsaved) {
    RecoveryCopy = RecoveryRecordOfFrame(Shown);
    RecoveryImage = RecoveryImageOfFrame(Shown);
  }
  return static_cast<int>(RecoveryCopy.size());
}
EMSCRIPTEN_KEEPALIVE const uint8_t* GlyfoRecoveryCopy() { return RecoveryCopy.data(); }
EMSCRIPTEN_KEEPALIVE int GlyfoRecoveryImageSize() { return static_cast<int>(RecoveryImage.size()); }
EMSCRIPTEN_KEEPALIVE const uint8_t* GlyfoRecoveryImage() { return RecoveryImage.data(); }

// Runs the ticks due by now. The next one's time comes from a call of its
// own: a call that runs the program returns no value to the page (the
// fiber's switch unwinds it, and the page reads 0: a tick due at once).
EMSCRIPTEN_KEEPALIVE void GlyfoRunTicks(double now) { RunDueTicks(*Pc, Ticks, FromMilliseconds(now), 0); }
// The next tick's time in milliseconds, or -1 while the ticks are held back
// until an input comes.
EMSCRIPTEN_KEEPALIVE double GlyfoNextTickDue() {
  TickTime due = NextTickDue(*Pc, Ticks);
  if (due == NoTickDue) return -1;
  return std::chrono::duration<double, std::milli>(due).count();
}

// A pointer event: where it is (screen pixels) and the buttons held. As the
// window host does, a button change gets its tick at once, and a motion one
// when the program follows the pointer (tick_source.h).
EMSCRIPTEN_KEEPALIVE void GlyfoPointer(int x, int y, int mask, double now) {
  auto held = [] {
    std::lock_guard<std::mutex> hold(Pc->Lock);
    return std::tuple(Pc->Mouse.Buttons, Pc->Mouse.X, Pc->Mouse.Y);
  };
  auto [before, fromX, fromY] = held();
  MoveMouseToPixel(*Pc, x, y);
  auto [unchanged, toX, toY] = held();
  bool moved = toX != fromX || toY != fromY;
  uint16_t wanted = static_cast<uint16_t>(mask & 7);
  if (wanted & ~before) PressMouse(*Pc, static_cast<uint16_t>(wanted & ~before));
  if (before & ~wanted) ReleaseMouse(*Pc, static_cast<uint16_t>(before & ~wanted));
  if (wanted != before) TickForInput(*Pc, Ticks, Input::ButtonChange, FromMilliseconds(now), 0);
  if (moved) TickForInput(*Pc, Ticks, Input::PointerMotion, FromMilliseconds(now), 0);
}

// A key pressed or let go, as a KeyboardEvent names it (code, key) with the
// modifiers (web_keys.h), and the text a press types, through the same table
// and code page 437 filter as the window's keys.
EMSCRIPTEN_KEEPALIVE void GlyfoPressKey(const char* code, const char* key, int modifiers) {
  PushPcKeyPress(*Pc, PcKeyOfBrowserKey(code, key), HeldOfBrowserBits(modifiers));
  WaitUntilIdle(*Pc);
}

EMSCRIPTEN_KEEPALIVE void GlyfoReleaseKey(const char* code, const char* key) {
  PushPcKeyRelease(*Pc, PcKeyOfBrowserKey(code, key));
  WaitUntilIdle(*Pc);
}

EMSCRIPTEN_KEEPALIVE void GlyfoTypeText(const char* utf8) {
  PushTypedText(*Pc, std::string_view(utf8));
  WaitUntilIdle(*Pc);
}

// The keys of one event have been handed in: their tick, when they get one.
EMSCRIPTEN_KEEPALIVE void GlyfoKeysTyped(double now) {
  TickForInput(*Pc, Ticks, Input::KeyStroke, FromMilliseconds(now), 0);
}

// The window title the program set (AX=168Eh), in UTF-8, when it changed
// since the last call; else null. It names the file a save writes, with a
// "*" first while there is unsaved work.
EMSCRIPTEN_KEEPALIVE const char* GlyfoTakeTitle() {
  static uint64_t version = 0;
  static std::string shown;
  std::string title;
  if (!TakeNewTitle(*Pc, version, title)) return nullptr;
  shown = Cp437ToUtf8(title);
  return shown.c_str();
}

// The text the program put on the clipboard (UTF-8) when it wrote since the
// last call; else null.
EMSCRIPTEN_KEEPALIVE const char* GlyfoTakeClipboardWrite() {
  static uint64_t version = 0;
  static std::string shown;
  std::string text;
  if (!TakeClipboardWrite(*Pc, version, text)) return nullptr;
  shown = Cp437ToUtf8(text);
  return shown.c_str();
}

// Whether the program waits for the clipboard's text, and the browser's
// answer (UTF-8; "" when the browser refused it), with its tick.
EMSCRIPTEN_KEEPALIVE int GlyfoClipboardReadWanted() { return ClipboardReadWanted(*Pc) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void GlyfoAnswerClipboardRead(const char* utf8, double now) {
  AnswerClipboardRead(*Pc, Utf8ToText(utf8));
  TickForInput(*Pc, Ticks, Input::ClipboardAnswer, FromMilliseconds(now), 0);
}

// Whether a text field of the program (a name, a description) reads keys:
// the page then summons a soft keyboard.
EMSCRIPTEN_KEEPALIVE int GlyfoReadsKeys() {
  std::lock_guard<std::mutex> hold(Pc->Lock);
  return Pc->WaitingForKey ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int GlyfoHasUnsavedWork() { return HasUnsavedWork(*Pc) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void GlyfoClose() {
  RequestClose(*Pc);
  WaitUntilIdle(*Pc);
}

EMSCRIPTEN_KEEPALIVE int GlyfoEnded() { return ProgramHasEnded(*Pc) ? 1 : 0; }
// Asked once GlyfoEnded says so: the fiber has returned, so joining it runs
// nothing and the value reaches the page.
EMSCRIPTEN_KEEPALIVE int GlyfoExitCode() { return JoinProgram(*Pc); }

// The picture as the page shows it (320 x 200 RGBA), composed when it changed.
EMSCRIPTEN_KEEPALIVE const uint32_t* GlyfoPicture() { return Picture; }
EMSCRIPTEN_KEEPALIVE uint32_t GlyfoPictureVersion() {
  Compose();
  return PictureVersion;
}
EMSCRIPTEN_KEEPALIVE int GlyfoTextMode() { return Shown.Width == 0 ? 1 : 0; }

// The overview of the font (host/shared/font_overview.h), composed with the
// picture from the same frame: OverviewWidth x OverviewHeight RGBA, 0 wide
// while there is none. The page's field sets the sample line (UTF-8).
EMSCRIPTEN_KEEPALIVE const uint32_t* GlyfoOverviewPicture() { return OverviewPicture; }
EMSCRIPTEN_KEEPALIVE int GlyfoOverviewWidth() { return Overview.Width; }
EMSCRIPTEN_KEEPALIVE int GlyfoOverviewHeight() { return Overview.Height; }
EMSCRIPTEN_KEEPALIVE void GlyfoSetSample(const char* utf8) {
  Sample.Codes.clear();
  AppendToSample(Sample, utf8);
  SampleChanged = true;
}
// A click on the overview's pixel (x, y): a glyph there is shown in the
// editor as its arrows would step there (nothing while a text field reads
// keys), with its tick.
EMSCRIPTEN_KEEPALIVE void GlyfoClickOverview(int x, int y, double now) {
  if (ChooseGlyph(*Pc, OverviewGlyphAt(x, y))) TickForInput(*Pc, Ticks, Input::KeyStroke, FromMilliseconds(now), 0);
}

// A font chosen in the page's list of the directory (its DOS name): the
// editor loads it as its own list's select button does; false while a text
// field reads keys. Its tick comes with GlyfoKeysTyped, as a key's does: a
// call that runs the program returns no value to the page (the fiber's
// switch unwinds it). And the directory changed from the page (an upload,
// an import, another tab's save): the editor lists it again.
EMSCRIPTEN_KEEPALIVE int GlyfoChooseFont(const char* name) { return ChooseFont(*Pc, name) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void GlyfoRelistFiles(double now) {
  RelistFiles(*Pc);
  TickForInput(*Pc, Ticks, Input::KeyStroke, FromMilliseconds(now), 0);
}

// What the program wrote to standard output since the last call.
EMSCRIPTEN_KEEPALIVE const char* GlyfoTakeConsole() {
  static std::string fresh;
  std::lock_guard<std::mutex> hold(Pc->Lock);
  fresh = Pc->Console.size() > Printed ? Pc->Console.substr(Printed) : std::string();
  Printed = Pc->Console.size();
  return fresh.c_str();
}

}  // extern "C"
