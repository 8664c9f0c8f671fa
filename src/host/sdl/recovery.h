#pragma once
#include <cstdint>
#include <string>

#include "machine/machine.h"
#include "machine/tick_source.h"

namespace host {

// The window's copy of unsaved work: while the font has changes that its file
// does not hold, the font's bytes in the font format, followed by the file it
// belongs to and the time, in the user's state directory
// ($XDG_STATE_HOME/glyfo/recovery). It is written at most once a second after
// a change, whole or not at all (beside, made lasting, then renamed), and
// locked (flock) for as long as the window runs, so that a start offers only
// the copies of windows that are gone.
struct RecoveryCopy {
  std::string Directory;  // empty until it is needed and made
  std::string Name;       // the copy's name there, once it has one
  int Lock = -1;          // the copy, open and locked
  bool Adopted = false;   // an earlier run's, restored: replaced once this run has work of its own
  bool Followed = false;  // this run has shown unsaved work
  bool Failed = false;    // the last write failed: tried again at the next change
  bool Told = false;      // a failure was told on standard error: not again until a write succeeds
  uint64_t FrameVersion = 0;
  std::string Written;  // what the copy holds but its time
  std::string Pending;  // what the next write is to hold; empty: nothing waits
  TickTime LastWrite = TickTime::min();
  TickTime Due = NoTickDue;
};

// Before the program starts: each copy no running Glyfo holds is offered in a
// message box, newest first, naming the font and the time. "Restore" hands it
// to the program (which loads the font and puts the work on top) and the copy
// becomes this window's; "Discard" removes it. A copy whose font's file is gone
// or will not load, or that belongs to no file, is kept under a name that is
// not offered again, and the box says where it lies.
void OfferRecoveredWork(Machine& pc, RecoveryCopy& copy);
// After each frame taken: schedules or makes the write, or removes the copy
// once nothing is unsaved. Only frames that show the editor count.
void FollowRecovery(RecoveryCopy& copy, const Frame& frame, TickTime now);
// When the host must wake for a write that waits; NoTickDue when none does.
TickTime RecoveryDue(const RecoveryCopy& copy);
// As the window ends: a write that waits is made now, or the copy removed
// when the person closed without saving; the lock goes with the process.
void FinishRecovery(RecoveryCopy& copy, TickTime now, bool closedWithoutSaving);

}  // namespace host
