#pragma once

namespace host {

// Ctrl+C in a terminal (SIGINT), a desktop's log-out or a kill (SIGTERM) and a
// closed terminal (SIGHUP) ask the editor to close, as the window's close
// button does. A signal the process was started with ignored stays ignored.
void CatchCloseSignals();
// Whether one of them has arrived since the last call.
bool TakeCloseSignal();
// Blocks until one of them arrives (true), or until StopAwaitingCloseSignal
// is called (false): for a thread that wakes a host sleeping until an input.
bool AwaitCloseSignal();
void StopAwaitingCloseSignal();

}  // namespace host
