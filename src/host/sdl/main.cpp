// The SDL2 window host: runs the editor on the emulated PC and lets a person
// see and drive it.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "command_line.h"
#include "display.h"
#include "editor/startup.h"
#include "events.h"
#include "machine/machine.h"
#include "signals.h"
#include "window.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// The PC's timer: 1193182 Hz divided by 65536, about 18.2 ticks a second.
constexpr auto TickPeriod = std::chrono::nanoseconds(65536LL * 1'000'000'000LL / 1193182);
// How long the host lets the program work after a tick or an input before it
// looks at the screen again; a longer action is shown as it goes.
constexpr int SettleMilliseconds = 20;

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

// Brings the window in line with the machine: opened at the first picture,
// closed when the program goes back to text mode, drawn again only when the
// frame, the arrow or the window changed.
void UpdateWindow(Machine& pc, HostWindow& view, bool repaint) {
  bool newFrame = CopyFrameIfNewer(pc, view.Shown.Version, view.Shown);
  if (view.Shown.Width == 0) {
    if (view.Window) CloseHostWindow(view);
    return;
  }
  if (!view.Window) {
    if (view.OpenFailed) return;
    if (!OpenHostWindow(view)) {
      view.OpenFailed = true;
      RequestClose(pc);
      return;
    }
    SDL_StartTextInput();
    repaint = true;
  }
  PointerPlace pointer = ReadPointer(pc, view.Shown.Width);
  if (!newFrame && !repaint && pointer == view.Pointer) return;
  view.Pointer = pointer;
  PresentHostWindow(view);
}

int MillisecondsUntil(Clock::time_point moment) {
  auto left = moment - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Waits for the next tick or an event, whichever comes first; true for an event.
bool WaitForEvent(Machine& pc, const HostWindow& view, Clock::time_point nextTick, SDL_Event& event) {
  if (view.Window) return SDL_WaitEventTimeout(&event, MillisecondsUntil(nextTick)) != 0;
  // Without a window SDL's wait would poll; wait on the machine instead, which
  // also shows at once a first picture or the end of the program.
  {
    std::unique_lock<std::mutex> hold(pc.Lock);
    pc.Changed.wait_until(hold, nextTick, [&] {
      return pc.ProgramEnded || pc.Published.Version != view.Shown.Version;
    });
  }
  return SDL_PollEvent(&event) != 0;
}

int RunHost() {
  Machine pc;
  HostWindow view;
  StartProgram(pc, RunGlyfo);
  size_t printed = 0;
  Clock::time_point nextTick = Clock::now() + TickPeriod;
  bool repaint = false;
  for (;;) {
    FlushConsole(pc, printed);
    if (ProgramHasEnded(pc)) break;
    if (TakeCloseSignal()) RequestClose(pc);
    UpdateWindow(pc, view, repaint);
    repaint = false;

    SDL_Event event;
    bool input = WaitForEvent(pc, view, nextTick, event);
    if (input) {
      do HandleHostEvent(pc, view, event, repaint);
      while (SDL_PollEvent(&event));
    }
    bool ticked = Clock::now() >= nextTick;
    if (ticked) {
      host::Tick(pc);
      nextTick += TickPeriod;
      if (nextTick <= Clock::now()) nextTick = Clock::now() + TickPeriod;  // fell behind: no burst
    }
    if (ticked || input) WaitUntilIdleFor(pc, SettleMilliseconds);
  }
  CloseHostWindow(view);
  int code = JoinProgram(pc);
  return view.OpenFailed ? 1 : code;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
  if (auto code = host::TakeCommandLine(argc, argv)) return *code;
  // One handler of our own for the three signals that ask us to close, in place of SDL's for two.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  host::CatchCloseSignals();
  if (!host::StartVideo()) return 1;
  // No SDL_Quit. On X11, SDL wakes its own event wait with a message to the
  // window sent over a second connection; when the window has just been
  // destroyed (text mode, or a close) the server may answer that message with
  // BadWindow, and SDL_Quit reads the answer after it has put back Xlib's
  // default error handler, which calls exit(1). Leaving the connections to the
  // end of the process loses nothing: the window is already gone.
  return host::RunHost();
}
