#include "desktop.h"

#include <cstring>
#include <mutex>

#include "machine.h"

namespace host {

namespace {

constexpr uint16_t TextFormat = 1;     // CF_TEXT
constexpr uint16_t OemTextFormat = 7;  // CF_OEMTEXT, in the DOS code page
constexpr uint16_t ClipboardVersion = 0x0200;

bool IsTextFormat(uint16_t format) { return format == TextFormat || format == OemTextFormat; }

void WakeHost(Machine& pc) {
  if (pc.Desktop.WakeHost) pc.Desktop.WakeHost();
  pc.Changed.notify_all();
}

// The host's clipboard as it is now: the window host is asked and answers on
// its own thread. False while its answer has not come within the program's
// wait; the read stays asked, and a later call takes its answer. A close
// meanwhile ends the wait as it ends every other.
bool RefreshClipboard(Machine& pc, std::unique_lock<std::mutex>& hold) {
  DesktopRecord& desktop = pc.Desktop;
  if (!desktop.HostServesClipboard) return true;
  // Only the call that asks waits; one that asks again takes what has come.
  if (!desktop.ClipboardReadWanted && !desktop.ClipboardReadTaken && !desktop.ClipboardAnswered) {
    desktop.ClipboardReadWanted = true;
    WakeHost(pc);
    if (desktop.AnswerWaitMilliseconds > 0) {
      // What the program drew before the paste's key shows while it waits.
      hold.unlock();
      PublishFrame(pc);
      hold.lock();
      desktop.WaitingForClipboard = true;
      pc.Changed.notify_all();
      WaitInProgramFor(
          pc, hold, [&] { return desktop.ClipboardAnswered || pc.CloseRequested; }, desktop.AnswerWaitMilliseconds);
      desktop.WaitingForClipboard = false;
      pc.Changed.notify_all();
    }
  }
  if (pc.CloseRequested) throw CloseRequest{};
  if (!desktop.ClipboardAnswered) return false;
  desktop.ClipboardAnswered = false;
  return true;
}

uint32_t ClipboardSize(const DesktopRecord& desktop) {
  return desktop.Clipboard.empty() ? 0 : static_cast<uint32_t>(desktop.Clipboard.size() + 1);
}

void ClipboardCall(Machine& pc, Registers& regs, std::unique_lock<std::mutex>& hold) {
  DesktopRecord& desktop = pc.Desktop;
  auto format = regs.DX;
  switch (LowByte(regs.AX)) {
    case 0x00:
      regs.AX = ClipboardVersion;
      return;
    case 0x01:
      regs.AX = desktop.ClipboardOpen ? 0 : 1;
      desktop.ClipboardOpen = true;
      return;
    case 0x02:
      regs.AX = desktop.ClipboardOpen ? 1 : 0;
      return;  // the next write replaces it
    case 0x03: {
      if (!desktop.ClipboardOpen || !IsTextFormat(format) || regs.EsBx == nullptr) break;
      uint32_t size = static_cast<uint32_t>(regs.SI) << 16 | regs.CX;
      const char* data = static_cast<const char*>(regs.EsBx);
      desktop.Clipboard.assign(data, strnlen(data, size));
      ++desktop.ClipboardVersion;
      WakeHost(pc);
      regs.AX = 1;
      return;
    }
    case 0x04: {
      if (!desktop.ClipboardOpen || !IsTextFormat(format)) break;
      if (!RefreshClipboard(pc, hold)) {
        regs.AX = regs.DX = 0;
        regs.BX = 1;
        return;
      }
      regs.BX = 0;
      uint32_t size = ClipboardSize(desktop);
      regs.DX = static_cast<uint16_t>(size >> 16);
      regs.AX = static_cast<uint16_t>(size & 0xFFFF);
      return;
    }
    case 0x05: {
      // The buffer is as large as the size function said.
      if (!desktop.ClipboardOpen || !IsTextFormat(format) || regs.EsBx == nullptr) break;
      std::memcpy(regs.EsBx, desktop.Clipboard.c_str(), ClipboardSize(desktop));
      regs.AX = ClipboardSize(desktop) == 0 ? 0 : 1;
      return;
    }
    case 0x08:
      regs.AX = desktop.ClipboardOpen ? 1 : 0;
      desktop.ClipboardOpen = false;
      return;
    default:
      break;
  }
  regs.AX = 0;
}

}  // namespace

bool TitleMarksUnsaved(const std::string& title) { return !title.empty() && title[0] == '*'; }

bool HasUnsavedWork(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.ProgramRunning && TitleMarksUnsaved(pc.Desktop.Title);
}

namespace {

// A text of the desktop record's, when its version is not the one the host has.
bool TakeIfNewer(Machine& pc, const uint64_t& current, const std::string& text, uint64_t& version, std::string& out) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (current == version) return false;
  version = current;
  out = text;
  return true;
}

}  // namespace

bool TakeNewTitle(Machine& pc, uint64_t& version, std::string& title) {
  return TakeIfNewer(pc, pc.Desktop.TitleVersion, pc.Desktop.Title, version, title);
}

bool TakeClipboardWrite(Machine& pc, uint64_t& version, std::string& text) {
  return TakeIfNewer(pc, pc.Desktop.ClipboardVersion, pc.Desktop.Clipboard, version, text);
}

bool ClipboardReadWanted(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.Desktop.ClipboardReadWanted || pc.Desktop.ClipboardReadTaken;
}

bool TakeClipboardRead(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  if (!pc.Desktop.ClipboardReadWanted) return false;
  pc.Desktop.ClipboardReadWanted = false;
  pc.Desktop.ClipboardReadTaken = true;
  return true;
}

void AnswerClipboardRead(Machine& pc, std::string text) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.Desktop.Clipboard = std::move(text);
  pc.Desktop.ClipboardReadWanted = pc.Desktop.ClipboardReadTaken = false;
  pc.Desktop.ClipboardAnswered = true;
  pc.Changed.notify_all();
}

}  // namespace host

using namespace host;

// Interrupt 2Fh, the multiplex interrupt: the functions of a Windows host.
void Int2Fh(Registers& regs) {
  Machine& pc = *CurrentMachine();
  std::unique_lock<std::mutex> hold(pc.Lock);
  if (regs.AX == SetTitleFunction) {
    if (regs.DX != 0 || regs.EsDi == nullptr) {
      regs.AX = 0;  // only the application's title is offered
      return;
    }
    const char* text = static_cast<const char*>(regs.EsDi);
    std::string title(text, strnlen(text, 255));
    if (title != pc.Desktop.Title) {
      pc.Desktop.Title = std::move(title);
      ++pc.Desktop.TitleVersion;
      WakeHost(pc);
    }
    regs.AX = 1;
    return;
  }
  if (HighByte(regs.AX) == ClipboardFunctions) {
    ClipboardCall(pc, regs, hold);
    return;
  }
}
