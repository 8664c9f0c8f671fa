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
// out. Call on the thread that runs SDL's events. True when it answered a
// read of the program's; a read the overview's sample line asked for is
// pasted there.
bool FollowDesktop(Machine& pc, HostWindow& view, DesktopFollow& follow, TickTime now);
// An event that may carry the clipboard owner's answer: true when it answered a read.
bool FollowDesktopEvent(Machine& pc, HostWindow& view, DesktopFollow& follow, const SDL_Event& event, TickTime now);
// The window manager's close, asked about where the program has unsaved
// work: "Save" (where a save can write), "Close without saving" or "Keep
// editing". Close when there is nothing to ask.
enum class CloseAnswer : int { KeepEditing = 0, Close = 1, Save = 2 };
CloseAnswer AskBeforeClose(Machine& pc, HostWindow& view);
// The answer Save: the program saves as at Ctrl+S, and once it has, the
// window closes if the save left nothing unsaved; a failed save keeps it.
void SaveBeforeClose(Machine& pc);
bool SaveBeforeClosePending();
// Call after each round of events: closes once the asked save is done.
void FinishSaveBeforeClose(Machine& pc);
// Whether that question is on the screen now: it holds the window's thread in
// SDL's own loop until it is answered.
bool CloseQuestionShown();
// Whether the person answered the question with "Close without saving".
bool ClosedWithoutSaving();
// Takes the question off the screen for a process about to end unanswered.
void EndCloseQuestion();

}  // namespace host
