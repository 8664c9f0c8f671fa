// The SDL2 window host: runs the editor on the emulated PC and lets a person
// see and drive it.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "host/sdl_command_line/command_line.h"
#include "host/sdl_keys/compose.h"
#include "desktop.h"
#include "display.h"
#include "editor/startup.h"
#include "events.h"
#include "machine/machine.h"
#include "recovery.h"
#include "signals.h"
#include "window.h"
#include "window_settings.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// How long the host lets the program work after a tick or an input before it
// looks at the screen again; a longer action is shown as it goes.
constexpr int SettleMilliseconds = 20;

TickTime Now() { return std::chrono::duration_cast<TickTime>(Clock::now().time_since_epoch()); }

PointerPlace ReadPointer(Machine& pc, int modeWidth) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return {pc.Mouse.X / MouseUnitsPerPixel(modeWidth), pc.Mouse.Y, MousePointerShown(pc.Mouse)};
}

// What the program wrote to standard output goes out as it appears.
void FlushConsole(Machine& pc, size_t& printed) {
  std::string fresh;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    if (pc.Console.size() > printed) fresh = pc.Console.substr(printed);
    printed = pc.Console.size();
  }
  if (fresh.empty()) return;
  std::fwrite(fresh.data(), 1, fresh.size(), stdout);
  std::fflush(stdout);
}

// Brings the window in line with the machine: opened as soon as the program
// has set a graphics mode (it maps while the first picture is drawn, which
// in a large directory waits for the listing), closed when the program goes
// back to text mode, drawn again only when the frame, the arrow or the
// window changed.
void UpdateWindow(Machine& pc, HostWindow& view, bool repaint) {
  bool newFrame = CopyFrameIfNewer(pc, view.Shown.Version, view.Incoming);
  if (newFrame) TakeFrame(view);
  bool overviewChanged = (newFrame || view.Overview.Dirty) && TakeOverview(view, repaint);
  bool drawn = view.Shown.Version != 0;  // a frame to show has come
  VideoModeRecord mode = drawn ? VideoModeRecord{view.Shown.Mode, static_cast<int16_t>(view.Shown.Width),
                                                 static_cast<int16_t>(view.Shown.Height)}
                               : CurrentVideoMode(pc);
  if (mode.Width == 0) {
    if (view.Window) CloseHostWindow(view);
    return;
  }
  if (!view.Window) {
    if (view.OpenFailed) return;
    if (!OpenHostWindow(view, mode.Width, mode.Height)) {
      view.OpenFailed = true;
      RequestClose(pc);
      return;
    }
    repaint = true;
  }
  if (!drawn) return;
  PointerPlace pointer = ReadPointer(pc, view.Shown.Width);
  if (!newFrame && !repaint && !overviewChanged && !view.FirstFrame && pointer == view.Pointer) return;
  view.Pointer = pointer;
  PresentHostWindow(view, repaint || view.FirstFrame);
  if (view.FirstFrame) FinishHostWindow(view);
}

int MillisecondsUntil(TickTime moment) {
  TickTime left = moment - Now();
  if (left <= TickTime::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Waits for an event or the next tick due, whichever comes first; true for an
// event. With no tick due (the ticks are held back) only an event ends it.
bool WaitForEvent(Machine& pc, const HostWindow& view, TickTime due, SDL_Event& event) {
  if (view.Window && !view.FirstFrame) {
    if (due == NoTickDue) return SDL_WaitEvent(&event) != 0;
    return SDL_WaitEventTimeout(&event, MillisecondsUntil(due)) != 0;
  }
  // Without a window SDL's wait would poll, and before the first frame the
  // program does not wake it: wait on the machine instead, which also shows
  // at once a graphics mode set, a first picture or the end of the program.
  {
    std::unique_lock<std::mutex> hold(pc.Lock);
    auto shown = [&] {
      return pc.ProgramEnded || pc.Published.Version != view.Shown.Version ||
             (!view.Window && !view.OpenFailed && pc.Video.Mode.Width != 0);
    };
    if (due == NoTickDue) pc.Changed.wait(hold, shown);
    else pc.Changed.wait_until(hold, Clock::time_point(std::chrono::duration_cast<Clock::duration>(due)), shown);
  }
  return SDL_PollEvent(&event) != 0;
}

// The next event SDL's wait already read, without asking the server again:
// every event of the batch came in that one read, and each pass of SDL's
// own poll would read the connection anew, a few system calls each.
bool TakeQueuedEvent(SDL_Event& event) {
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

uint16_t HeldButtons(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.Mouse.Buttons;
}

// With no session bus named and none in its usual place, libdbus would start
// a helper to look for one for SDL's look for an input method (IBus). On a
// desktop the bus is named or in place, and an input method on it keeps working.
void NameNoSessionBus() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus != nullptr && *bus != 0) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != 0 && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// The DOS codes a run-time stop gives, in words.
const char* DosErrorText(int code) {
  switch (code) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "access denied";
    case 100:
      return "disk read error";
    case 101:
      return "disk write error";
    case 103:
      return "file not open";
    default:
      return "run-time error";
  }
}

// One line a person can act on: what failed, where, and why.
void TellReason(const StopReasonRecord& reason) {
  std::string why = reason.HostError == ELOOP ? "it is a symbolic link"
                    : reason.HostError != 0   ? std::strerror(reason.HostError)
                                              : DosErrorText(reason.Code);
  std::string what = reason.Operation.empty() ? "run-time error " + std::to_string(reason.Code)
                                              : "cannot " + reason.Operation + " " + reason.Name;
  std::fprintf(stderr, "glyfo: %s in %s: %s\n", what.c_str(), reason.Directory.c_str(), why.c_str());
}

// Beside the program's own "Runtime error" line, its reason.
void TellStopReason(Machine& pc) {
  StopReasonRecord reason;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    if (!pc.Stopped) return;
    reason = pc.StopReason;
  }
  TellReason(reason);
}

// The failures the program went on after, each as it is reported.
void TellFailures(Machine& pc) {
  std::vector<StopReasonRecord> failures;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    failures.swap(pc.Failures);
  }
  for (const StopReasonRecord& failure : failures) TellReason(failure);
}

// The answer wakes a program that still waits for it; one that came late is
// taken at a tick of its own, so that a paste lands without waiting for the beat.
void AfterClipboardAnswer(Machine& pc, TickSource& ticks) {
  TickForInput(pc, ticks, Input::ClipboardAnswer, Now(), SettleMilliseconds);
  WaitUntilIdleFor(pc, SettleMilliseconds);
}

int RunHost() {
  Machine pc;
  HostWindow view;
  view.Overview.Shown = OverviewRemembered();
  DesktopFollow desktop;
  // Without a display the editor must not start (it would make its files
  // in the directory); once SDL has one, the program starts up beside the
  // window's opening, which waits only for its mode, not its first picture
  // (in a large directory, not for the listing).
  if (!StartVideo()) return 1;
  // Work an earlier run left unsaved is offered before the program starts,
  // so that a restore is its first step.
  RecoveryCopy recovery;
  OfferRecoveredWork(pc, recovery);
  ServeDesktop(pc);
  StartProgram(pc, RunGlyfo);
  // The host may sleep until an input comes: a close signal is one.
  std::thread closeWaker([&pc] {
    if (!AwaitCloseSignal()) return;
    RequestClose(pc);
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    // The close question holds the window's thread until someone answers it,
    // deaf to the wake: a close signal must not wait for that. Once the
    // program has shut down, the process ends with its code.
    while (!ProgramHasEnded(pc)) WaitUntilIdleFor(pc, 100);
    if (!CloseQuestionShown()) return;
    EndCloseQuestion();
    std::lock_guard<std::mutex> hold(pc.Lock);
    std::_Exit(pc.ExitCode);
  });
  size_t printed = 0;
  TickSource ticks;
  StartTicks(ticks, Now());
  bool repaint = false;
  for (;;) {
    FlushConsole(pc, printed);
    TellFailures(pc);
    if (ProgramHasEnded(pc)) break;
    if (TakeCloseSignal()) RequestClose(pc);
    FinishSaveBeforeClose(pc);
    UpdateWindow(pc, view, repaint);
    FollowRecovery(recovery, view.Shown, Now());
    repaint = false;
    if (FollowDesktop(pc, view, desktop, Now())) {
      AfterClipboardAnswer(pc, ticks);
      continue;
    }
    if (view.Overview.Dirty) continue;  // text pasted into the sample line, to be drawn

    SDL_Event event;
    TickTime due = std::min({NextTickDue(pc, ticks), SelectionDeadline(desktop.Selection), RecoveryDue(recovery)});
    bool input = WaitForEvent(pc, view, due, event);
    // The ticks that fell due while the host slept came before these events.
    RunDueTicks(pc, ticks, Now(), SettleMilliseconds);
    if (!input) continue;
    // Each button change gets its tick before the next event, so that a press
    // and a release are both seen; the motions of one batch share one.
    bool moved = false, typed = false, answered = false;
    do {
      uint16_t before = HeldButtons(pc);
      answered = FollowDesktopEvent(pc, view, desktop, event, Now()) || answered;
      HandleHostEvent(pc, view, event, repaint);
      if (HeldButtons(pc) != before) TickForInput(pc, ticks, Input::ButtonChange, Now(), SettleMilliseconds);
      moved = moved || event.type == SDL_MOUSEMOTION;
      typed = typed || event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || SaveBeforeClosePending();
    } while (TakeQueuedEvent(event));
    if (moved) TickForInput(pc, ticks, Input::PointerMotion, Now(), SettleMilliseconds);
    // A glyph chosen in the overview is taken by the main loop as a key is.
    if (TakeOverviewTick(view) || typed) TickForInput(pc, ticks, Input::KeyStroke, Now(), SettleMilliseconds);
    if (answered) AfterClipboardAnswer(pc, ticks);
    WaitUntilIdleFor(pc, SettleMilliseconds);
    FinishSaveBeforeClose(pc);
  }
  FinishRecovery(recovery, Now(), ClosedWithoutSaving());
  StopAwaitingCloseSignal();
  closeWaker.join();
  CloseHostWindow(view);
  int code = JoinProgram(pc);
  TellStopReason(pc);
  return view.OpenFailed ? 1 : code;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
  if (auto code = host::TakeCommandLine(argc, argv)) return *code;
  // One handler of our own for the three signals that ask us to close, in place of SDL's for two.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  host::CatchCloseSignals();
  // An editor lets the screen saver work, and so needs no D-Bus call to hold it off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A close of the window is a question to the program (it may hold unsaved
  // work), not the end of the run by itself.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  host::UseCodePageComposeTable();
  host::NameNoSessionBus();
  // No SDL_Quit. On X11, SDL wakes its own event wait with a message to the
  // window sent over a second connection; when the window has just been
  // destroyed (text mode, or a close) the server may answer that message with
  // BadWindow, and SDL_Quit reads the answer after it has put back Xlib's
  // default error handler, which calls exit(1). Leaving the connections to the
  // end of the process loses nothing: the window is already gone.
  return host::RunHost();
}
