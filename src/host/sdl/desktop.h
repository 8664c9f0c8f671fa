#pragma once
#include <cstdint>
#include <string>

#include "machine/machine.h"
#include "machine/tick_source.h"
#include "selections.h"
#include "window.h"

namespace host {

// What the program asks of the desktop through the machine: the window's
// title, the clipboard, and a question before a close over unsaved work.
struct DesktopFollow {
  uint64_t TitleVersion = 0;
  std::string Title = "Glyfo";  // as the window shows it
  uint64_t ClipboardVersion = 0;
  SelectionState Selection;
};

// Lets the machine wake the host's event wait, and serves its clipboard.
void ServeDesktop(Machine& pc);
// Brings the title and the clipboard in line with the program's calls, and
// begins a read of the clipboard or gives it up once its owner's patience is
// out. Call on the thread that runs SDL's events. True when it answered a read.
bool FollowDesktop(Machine& pc, HostWindow& view, DesktopFollow& follow, TickTime now);
// An event that may carry the clipboard owner's answer: true when it answered a read.
bool FollowDesktopEvent(Machine& pc, DesktopFollow& follow, const SDL_Event& event, TickTime now);
// The window manager's close: true when the program is to close, which it
// is unless it has unsaved work and the person chose to keep editing.
bool CloseConfirmed(Machine& pc, HostWindow& view);
// Whether that question is on the screen now: it holds the window's thread in
// SDL's own loop until it is answered.
bool CloseQuestionShown();
// Takes the question off the screen for a process about to end unanswered.
void EndCloseQuestion();

}  // namespace host
