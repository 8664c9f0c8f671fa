#include "signals.h"

#include <signal.h>

#include <initializer_list>

namespace host {
namespace {

volatile sig_atomic_t CloseSignalled = 0;

// Only the flag: the host loop looks at it at least once a tick.
void NoteCloseSignal(int) { CloseSignalled = 1; }

}  // namespace

void CatchCloseSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = NoteCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the program thread's file calls go on undisturbed
    sigaction(signal, &action, nullptr);
  }
}

bool TakeCloseSignal() {
  if (CloseSignalled == 0) return false;
  CloseSignalled = 0;
  return true;
}

}  // namespace host
