#pragma once
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dac.h"
#include "desktop.h"
#include "interrupt_vectors.h"
#include "keyboard_buffer.h"
#include "mouse_driver.h"
#include "pc.h"
#include "program_runner.h"
#include "tick_source.h"
#include "video_card.h"

namespace host {

// The emulated PC the program runs on. It offers exactly the calls the
// program makes (pc.h) and lets a host drive it (below). One machine is
// attached at a time; the program reaches it through the free functions of
// pc.h, which is how a DOS program reaches its hardware.

// A consistent copy of what the display shows, taken when the program goes
// idle so that a host never reads half-drawn memory.
struct Frame {
  uint16_t Mode = 0x03;
  int Width = 0;  // 0 in text mode
  int Height = 0;
  bool RefreshOn = true;
  std::vector<uint8_t> Pixels;
  uint8_t Palette[256][3] = {};
  // The font the program edits, filled by its font view procedure (pc.h)
  // in the same moment as the pixels; no font while it names none.
  bool HasFontView = false;
  FontViewRecord FontView;
  uint64_t Version = 0;
};

// The colour registers a font view is drawn in, as the frame's DAC held them:
// 0 to 15 for a Colour font's values, and the screen's ink for Mono.
constexpr int FontViewColourCount = 16;
constexpr int FontViewInkRegister = 64;

struct Machine {
  VideoCard Video;
  Dac Colours;
  MouseDriver Mouse;
  VectorTable Vectors;
  KeyboardBuffer Keys;
  uint8_t InterruptMask = 0;  // the interrupt controller's mask (port 21h)
  KeyboardBuffer HeldKeys;    // typed while the keyboard's interrupt was masked
  DesktopRecord Desktop;

  std::mutex Lock;  // guards everything below and the devices above but video memory
  std::condition_variable Changed;
  uint64_t Ticks = 0;
  uint64_t WaitStartTick = 0;
  bool WaitingForTick = false;
  bool WaitingForKey = false;
  bool LastTickPolledMouse = false;  // the handlers of the last tick asked the mouse driver
  bool CloseRequested = false;
  bool ProgramRunning = false;
  bool ProgramEnded = false;
  int ExitCode = 0;
  std::string Console;   // what the program wrote to standard output
  bool Stopped = false;  // a run-time stop recorded why
  StopReasonRecord StopReason;
  std::vector<StopReasonRecord> Failures;  // reported, not yet taken by the host
  Frame Published;
  FontViewHandler FontViewSource = nullptr;  // the program's, called as a frame is published
  int GlyphChoice = -1;                      // chosen in the host's font view, not taken yet
  bool HasRecoveredFont = false;             // handed over by the host, not taken yet
  RecoveredFontRecord RecoveredFont;
  std::string FontChoice;      // a font chosen in the host's list of its files, not taken yet
  bool RelistWanted = false;   // the host changed the program's directory
  ProgramRunnerHandle Runner;  // where the program runs: a thread, or a fiber

  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
};

// The program side's copy of what it has drawn, before each of its waits.
void PublishFrame(Machine& pc);

// The machine the program side of pc.h talks to.
Machine* CurrentMachine();

// ---- host side -------------------------------------------------------------

void AttachMachine(Machine* pc);
// Runs entry beside the host (program_runner.h); its result is the exit code.
void StartProgram(Machine& pc, std::function<int()> entry);
int JoinProgram(Machine& pc);
// Runs the handler chain of vector 1Ch once, then lets the program see the tick.
void Tick(Machine& pc);
// Blocks until the program waits for a tick, a key or the host's clipboard,
// or has ended.
void WaitUntilIdle(Machine& pc);
// As WaitUntilIdle, for at most the given milliseconds; true when idle.
bool WaitUntilIdleFor(Machine& pc, int milliseconds);
// Idle: waiting for a tick, a key or the host's clipboard; the first two are
// what an input's tick must find, so that the program sees it.
bool ProgramIdle(Machine& pc);           // call with pc.Lock held
bool ProgramWaitsForInput(Machine& pc);  // call with pc.Lock held
// As WaitUntilIdleFor, until the program waits for a tick or a key.
bool WaitUntilWaitingForInputFor(Machine& pc, int milliseconds);
// True once the program's entry has returned (or thrown its way out).
bool ProgramHasEnded(Machine& pc);
void MoveMouseToPixel(Machine& pc, int x, int y);
void PressMouse(Machine& pc, uint16_t mask);
void ReleaseMouse(Machine& pc, uint16_t mask);
void PushKey(Machine& pc, uint8_t character, uint8_t scan);
void RequestClose(Machine& pc);
// Asks the program to show glyph, chosen in the host's view of the font, at
// its main loop's next pass. False, and nothing asked, while a text field
// reads keys (the program sees no presses then) or the program shows no font.
// The choice gets its tick as a key stroke does (tick_source.h).
bool ChooseGlyph(Machine& pc, int glyph);
// Hands the program work of an earlier run to restore as it starts up.
void HandRecoveredFont(Machine& pc, const RecoveredFontRecord& font);
// Asks the program to load a font file of its current directory, by its DOS
// name, as its list's select button loads it, at its main loop's next pass.
// False, and nothing asked, while a text field reads keys.
bool ChooseFont(Machine& pc, std::string_view name);
// Tells the program that its directory changed under it (a file put there
// from outside): it lists it again at its main loop's next pass.
void RelistFiles(Machine& pc);
// A choice of the host's waits for the program's main loop (pc.Lock held).
bool HostChoiceWaits(const Machine& pc);
// The mode the program has set, perhaps before any frame of it is published.
VideoModeRecord CurrentVideoMode(Machine& pc);
// Copies the published frame when it is newer than version; true when it was.
bool CopyFrameIfNewer(Machine& pc, uint64_t version, Frame& out);

}  // namespace host
