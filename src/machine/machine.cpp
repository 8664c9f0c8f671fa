#include "machine.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace host {
namespace {

std::atomic<Machine*> Attached{nullptr};

Machine& Pc() { return *Attached.load(); }

bool SameFontView(const FontViewRecord& a, const FontViewRecord& b) {
  return a.Colour == b.Colour && a.CurrentGlyph == b.CurrentGlyph &&
         std::memcmp(a.Pixels, b.Pixels, sizeof a.Pixels) == 0 &&
         std::memcmp(a.Description, b.Description, sizeof a.Description) == 0 &&
         a.DescriptionLength == b.DescriptionLength && a.Unsaved == b.Unsaved && a.FontDirectory == b.FontDirectory &&
         a.FontName == b.FontName && a.FontHostName == b.FontHostName;
}

}  // namespace

// Called by the program thread whenever it is about to wait: the picture it
// has drawn so far is complete, so this is the moment to show it.
void PublishFrame(Machine& pc) {
  // The program's procedure runs on its own thread before the lock is
  // taken: it reads only the program's memory, which nothing else writes.
  FontViewHandler source = pc.FontViewSource;
  static thread_local FontViewRecord view;
  if (source != nullptr) source(view);
  std::lock_guard<std::mutex> hold(pc.Lock);
  Frame& frame = pc.Published;
  bool hasView = source != nullptr;
  const VideoModeRecord& mode = pc.Video.Mode;
  const VideoMemory& memory = pc.Video.Memory;
  size_t size = static_cast<size_t>(mode.Width) * static_cast<size_t>(mode.Height);
  bool same = frame.Mode == mode.ModeNumber && frame.RefreshOn == pc.Video.RefreshOn && frame.Pixels.size() == size &&
              (size == 0 || std::memcmp(frame.Pixels.data(), memory.data(), size) == 0) &&
              std::memcmp(frame.Palette, pc.Colours.Levels, sizeof frame.Palette) == 0 &&
              frame.HasFontView == hasView && (!hasView || SameFontView(frame.FontView, view));
  if (same) return;
  frame.Mode = mode.ModeNumber;
  frame.Width = mode.Width;
  frame.Height = mode.Height;
  frame.RefreshOn = pc.Video.RefreshOn;
  frame.Pixels.assign(memory.begin(), memory.begin() + size);
  std::memcpy(frame.Palette, pc.Colours.Levels, sizeof frame.Palette);
  frame.HasFontView = hasView;
  frame.FontView = hasView ? view : FontViewRecord{};
  ++frame.Version;
}

namespace {

void RunEntry(Machine* pc, const std::function<int()>& entry) {
  int code = 0;
  try {
    code = entry();
  } catch (const CloseRequest&) {
    code = 0;  // an entry that does not handle the close still ends cleanly
  }
  PublishFrame(*pc);
  std::lock_guard<std::mutex> hold(pc->Lock);
  pc->ProgramEnded = true;
  pc->ProgramRunning = false;
  pc->ExitCode = code;
  pc->Changed.notify_all();
}

}  // namespace

Machine* CurrentMachine() { return Attached.load(); }

Machine::Machine() { ResetVectorTable(Vectors); }

Machine::~Machine() {
  if (RunnerStarted(*this)) {
    RequestClose(*this);
    JoinRunner(*this);
  }
  Machine* self = this;
  Attached.compare_exchange_strong(self, nullptr);
}

// ---- host side -------------------------------------------------------------

void AttachMachine(Machine* pc) { Attached.store(pc); }

void StartProgram(Machine& pc, std::function<int()> entry) {
  AttachMachine(&pc);
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    pc.ProgramRunning = true;
    pc.ProgramEnded = false;
  }
  StartRunner(pc, [&pc, entry = std::move(entry)] { RunEntry(&pc, entry); });
}

int JoinProgram(Machine& pc) {
  JoinRunner(pc);
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.ExitCode;
}

void Tick(Machine& pc) {
  // The handler runs here, on the tick source's thread, as an interrupt would
  // run between two instructions of the program.
  // An empty entry would send a real PC to 0000:0000; here it is skipped, so
  // that a program that wrote one cannot crash the host's thread.
  uint64_t answers = 0;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    answers = pc.Mouse.Answers;
  }
  InterruptHandler handler = pc.Vectors.Entries[TimerTickVector].load();
  if (handler != nullptr) handler();
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.LastTickPolledMouse = pc.Mouse.Answers != answers;
  ++pc.Ticks;
  pc.Changed.notify_all();
}

bool ProgramWaitsForInput(Machine& pc) {
  if (!pc.ProgramRunning) return true;
  if (pc.WaitingForTick && pc.Ticks == pc.WaitStartTick && !pc.CloseRequested) return true;
  return pc.WaitingForKey && pc.Keys.Count == 0 && !pc.CloseRequested;
}

bool ProgramIdle(Machine& pc) {
  if (pc.Desktop.WaitingForClipboard && !pc.Desktop.ClipboardAnswered && !pc.CloseRequested) return true;
  return ProgramWaitsForInput(pc);
}

bool ProgramHasEnded(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.ProgramEnded;
}

void WaitUntilIdle(Machine& pc) {
  std::unique_lock<std::mutex> hold(pc.Lock);
  WaitForIdleProgram(pc, hold, WaitAsLongAsItTakes);
}

bool WaitUntilIdleFor(Machine& pc, int milliseconds) {
  std::unique_lock<std::mutex> hold(pc.Lock);
  return WaitForIdleProgram(pc, hold, milliseconds);
}

bool WaitUntilWaitingForInputFor(Machine& pc, int milliseconds) {
  std::unique_lock<std::mutex> hold(pc.Lock);
  return WaitForProgram(
      pc, hold, [&] { return ProgramWaitsForInput(pc); }, milliseconds);
}

void MoveMouseToPixel(Machine& pc, int x, int y) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  MoveMouseTo(pc.Mouse, x * MouseUnitsPerPixel(pc.Video.Mode.Width), y);
}

void PressMouse(Machine& pc, uint16_t mask) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  PressMouseButtons(pc.Mouse, mask);
}

void ReleaseMouse(Machine& pc, uint16_t mask) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  ReleaseMouseButtons(pc.Mouse, mask);
}

void PushKey(Machine& pc, uint8_t character, uint8_t scan) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  bool masked = (pc.InterruptMask & KeyboardInterruptBit) != 0;
  PutKey(masked ? pc.HeldKeys : pc.Keys, {character, scan});
  pc.Changed.notify_all();
}

void RequestClose(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.CloseRequested = true;
  pc.Changed.notify_all();
}

bool ChooseGlyph(Machine& pc, int glyph) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (glyph < 0 || glyph >= FontViewGlyphCount || !pc.Published.HasFontView || pc.WaitingForKey) return false;
  pc.GlyphChoice = glyph;
  pc.Changed.notify_all();
  return true;
}

void HandRecoveredFont(Machine& pc, const RecoveredFontRecord& font) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.RecoveredFont = font;
  pc.HasRecoveredFont = true;
}

bool ChooseFont(Machine& pc, std::string_view name) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (name.empty() || pc.WaitingForKey) return false;
  pc.FontChoice = name;
  pc.Changed.notify_all();
  return true;
}

void RelistFiles(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.RelistWanted = true;
  pc.Changed.notify_all();
}

bool HostChoiceWaits(const Machine& pc) { return pc.GlyphChoice >= 0 || !pc.FontChoice.empty() || pc.RelistWanted; }

VideoModeRecord CurrentVideoMode(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.Video.Mode;
}

bool CopyFrameIfNewer(Machine& pc, uint64_t version, Frame& out) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (pc.Published.Version == version) return false;
  out = pc.Published;
  return true;
}

}  // namespace host

// ---- program side ----------------------------------------------------------
// The calls of pc.h, outside the namespace as the program names them.

using namespace host;

void Int10h(Registers& regs) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  uint16_t mode = pc.Video.Mode.ModeNumber;
  VideoBiosCall(pc.Video, pc.Colours, regs);
  // A host may make its window ready for the mode while the first picture is drawn.
  if (pc.Video.Mode.ModeNumber != mode) pc.Changed.notify_all();
}

void Int33h(Registers& regs) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  MouseDriverCall(pc.Mouse, regs, pc.Video.Mode.Width, pc.Video.Mode.Height);
}

void Int16h(Registers& regs) {
  Machine& pc = Pc();
  uint8_t function = HighByte(regs.AX);
  if (function == KeyStatusFunction || function == StoreKeyFunction) {
    std::lock_guard<std::mutex> hold(pc.Lock);
    KeyStroke key{};
    if (function == KeyStatusFunction) {
      bool waiting = PeekKey(pc.Keys, key);
      regs.Flags = static_cast<uint16_t>(waiting ? regs.Flags & ~ZeroFlag : regs.Flags | ZeroFlag);
      if (waiting) regs.AX = MakeWord(key.Scan, key.Char);
    } else {
      bool stored = PutKey(pc.Keys, {LowByte(regs.CX), HighByte(regs.CX)});
      regs.AX = MakeWord(HighByte(regs.AX), stored ? 0 : 1);
      pc.Changed.notify_all();
    }
    return;
  }
  if (function != WaitForKeyFunction) return;  // the only others offered
  PublishFrame(pc);
  std::unique_lock<std::mutex> hold(pc.Lock);
  pc.GlyphChoice = -1;  // a choice made before a text field opened is no press it sees
  pc.FontChoice.clear();
  KeyStroke key{};
  while (!TakeKey(pc.Keys, key)) {
    if (pc.CloseRequested) throw CloseRequest{};
    pc.WaitingForKey = true;
    pc.Changed.notify_all();
    WaitInProgram(pc, hold, [&] { return pc.Keys.Count > 0 || pc.CloseRequested; });
    pc.WaitingForKey = false;
  }
  regs.AX = MakeWord(key.Scan, key.Char);
}

void PortOut(uint16_t port, uint8_t value) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (IsDacPort(port)) DacOut(pc.Colours, port, value);
  if (port != InterruptMaskPort) return;
  pc.InterruptMask = value;
  if ((value & KeyboardInterruptBit) != 0) return;
  // The keys typed while the interrupt was masked come in now, in their order.
  for (KeyStroke key{}; TakeKey(pc.HeldKeys, key);) PutKey(pc.Keys, key);
  pc.Changed.notify_all();
}

uint8_t PortIn(uint16_t port) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (port == InterruptMaskPort) return pc.InterruptMask;
  return IsDacPort(port) ? DacIn(pc.Colours, port) : 0xFF;
}

uint8_t* ScreenWindow() {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  ++pc.Video.WindowTakes;
  return pc.Video.Memory.Window(pc.Video.WindowBank);
}

InterruptHandler ReadVectorTable(uint8_t vector) { return Pc().Vectors.Entries[vector].load(); }

void WriteVectorTable(uint8_t vector, InterruptHandler handler) { Pc().Vectors.Entries[vector].store(handler); }

void WaitForTick() {
  Machine& pc = Pc();
  PublishFrame(pc);
  std::unique_lock<std::mutex> hold(pc.Lock);
  if (pc.CloseRequested) throw CloseRequest{};
  pc.WaitStartTick = pc.Ticks;
  pc.WaitingForTick = true;
  pc.Changed.notify_all();
  WaitInProgram(pc, hold, [&] { return pc.Ticks != pc.WaitStartTick || pc.CloseRequested; });
  pc.WaitingForTick = false;
  if (pc.CloseRequested) throw CloseRequest{};
}

void WriteConsole(std::string_view text) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.Console.append(text);
}

void SetFontViewHandler(FontViewHandler handler) { Pc().FontViewSource = handler; }

int TakeGlyphChoice() {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  int glyph = pc.GlyphChoice;
  pc.GlyphChoice = -1;
  return glyph;
}

bool TakeFontChoice(std::string& name) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (pc.FontChoice.empty()) return false;
  name = std::move(pc.FontChoice);
  pc.FontChoice.clear();
  return true;
}

bool TakeRelistRequest() {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  return std::exchange(pc.RelistWanted, false);
}

bool TakeRecoveredFont(RecoveredFontRecord& font) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (!pc.HasRecoveredFont) return false;
  pc.HasRecoveredFont = false;
  font = std::move(pc.RecoveredFont);
  return true;
}

void ReportFailure(const StopReasonRecord& reason) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.Failures.push_back(reason);
}

void RecordStopReason(const StopReasonRecord& reason) {
  Machine& pc = Pc();
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.Stopped = true;
  pc.StopReason = reason;
}
