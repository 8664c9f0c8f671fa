#pragma once
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/tick_source.h"

namespace host {

// The recovery copy: while the font has unsaved changes, the window keeps it
// in the user's state directory ($XDG_STATE_HOME/glyfo/recovery, else
// ~/.local/state/glyfo/recovery) as ID.gly, a font file like any other, and
// the file it belongs to as ID.origin (its directory, then its DOS name),
// each written whole under a name of its own and renamed into place. The copy
// follows the font at most once a second; a save, an undo back to the saved
// state or "Close without saving" removes it; the exit button, a kill, a
// crash or the X server's end leave it. Each window holds a lock (flock) on
// ID.lock while it runs, so that a start offers only copies no window holds.
struct RecoveryKeeper {
  std::string Directory;  // empty: no state directory, nothing is kept
  std::string Id;
  int Lock = -1;
  std::vector<uint8_t> Written;  // the font as the copy holds it
  std::vector<uint8_t> Latest;   // as the window last showed it
  uint64_t FrameVersion = 0;     // of the frame Latest was taken from
  std::string Origin;            // as ID.origin holds it
  TickTime LastWrite{0};
  std::string Inherited;  // the restored copy of an earlier run, removed once this one has its own
};

// At the start, before the program: each copy that no running window holds
// is offered ("Restore", Enter, or "Discard", Escape), naming its font and
// time; a restored one makes the font's directory the current one and is
// handed to the program (pc.h's TakeRecoveredFont). A copy whose font is gone
// or was the start-up font is kept, and said where it lies, and not offered
// again (ID.kept.gly).
void OfferRecoveredWork(Machine& pc, RecoveryKeeper& keeper);
void BeginRecovery(RecoveryKeeper& keeper);
// Keeps the copy in line with the frame shown and the title; when the next
// write falls due (NoTickDue when none waits).
TickTime KeepRecoveryCopy(Machine& pc, const Frame& shown, RecoveryKeeper& keeper, TickTime now);
// At the end: a copy of unsaved work stays, up to date; else none.
void EndRecovery(Machine& pc, RecoveryKeeper& keeper, bool closedWithoutSaving);

}  // namespace host
