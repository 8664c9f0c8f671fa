#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace host {

struct Machine;

// What a DOS program under a multitasking host reaches of the desktop through
// interrupt 2Fh: the window title (AX=168Eh) and the host's clipboard (the
// Windows clipboard functions, AX=1700h to 1708h, text formats only). The
// window host serves the clipboard on its own thread; the headless PC holds it here.
struct DesktopRecord {
  std::string Title;  // "" until the program names its window
  uint64_t TitleVersion = 0;
  bool ClipboardOpen = false;
  std::string Clipboard;          // the text the program put there or read last
  uint64_t ClipboardVersion = 0;  // counts the program's writes
  bool HostServesClipboard = false;
  // A read of the host's clipboard: asked of the host until it answers, and
  // the answer kept until the program takes it. The program waits for it at
  // most AnswerWait; past that the size function says "not yet" and the
  // program asks again later, so a slow owner never holds it up for more
  // than a frame.
  bool ClipboardReadWanted = false;
  bool ClipboardReadTaken = false;  // the host has begun it
  bool ClipboardAnswered = false;
  bool WaitingForClipboard = false;  // the program waits within AnswerWait
  int AnswerWaitMilliseconds = 16;
  // Called, lock held, when the host has something to follow: a new title, a
  // write or a read of the clipboard. It must not block.
  std::function<void()> WakeHost;
};

// A title that begins with "*" says the program holds work not yet saved (no
// DOS name has a "*").
bool TitleMarksUnsaved(const std::string& title);
bool HasUnsavedWork(Machine& pc);
// The title, when it changed since version; true when it did.
bool TakeNewTitle(Machine& pc, uint64_t& version, std::string& title);
// The program's last clipboard text, when it wrote one since version.
bool TakeClipboardWrite(Machine& pc, uint64_t& version, std::string& text);
// Whether the program waits for the host's clipboard (begun by the host or
// not), and the answer to it (an answer after the program stopped waiting is
// kept for its next ask).
bool ClipboardReadWanted(Machine& pc);
// True once for each read the program asks for: the host begins it then.
bool TakeClipboardRead(Machine& pc);
void AnswerClipboardRead(Machine& pc, std::string text);

}  // namespace host
