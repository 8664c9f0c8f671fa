#include "signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <initializer_list>

namespace host {
namespace {

volatile sig_atomic_t CloseSignalled = 0;
// A byte a signal: the host may be asleep until an input comes, and a thread
// blocked on this pipe wakes it.
int SignalPipe[2] = {-1, -1};
constexpr char SignalByte = 'S', StopByte = 'X';

// Only the flag and the byte, both safe in a signal handler.
void NoteCloseSignal(int) {
  CloseSignalled = 1;
  int saved = errno;
  if (SignalPipe[1] >= 0) (void)!write(SignalPipe[1], &SignalByte, 1);
  errno = saved;
}

}  // namespace

void CatchCloseSignals() {
  if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    // The reading end blocks; a full pipe drops a byte, never blocks the handler.
    fcntl(SignalPipe[0], F_SETFL, fcntl(SignalPipe[0], F_GETFL) & ~O_NONBLOCK);
  }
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

bool AwaitCloseSignal() {
  if (SignalPipe[0] < 0) return false;
  char byte = 0;
  for (;;) {
    ssize_t got = read(SignalPipe[0], &byte, 1);
    if (got == 1) return byte == SignalByte;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

void StopAwaitingCloseSignal() {
  if (SignalPipe[1] >= 0) (void)!write(SignalPipe[1], &StopByte, 1);
}

bool TakeCloseSignal() {
  if (CloseSignalled == 0) return false;
  CloseSignalled = 0;
  return true;
}

}  // namespace host
