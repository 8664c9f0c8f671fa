#include <emscripten/fiber.h>

#include <cstdlib>

#include "machine.h"
#include "program_runner.h"

namespace host {

// The program as a fiber on the host's one thread, through emscripten's
// Asyncify: the host switches into it, and every wait of the program whose
// condition does not hold switches back. So the program runs exactly when a
// thread of its own would, and the page needs no shared memory between threads.
struct ProgramRunner {
  emscripten_fiber_t Host;
  emscripten_fiber_t Program;
  alignas(16) char HostAsyncifyStack[256 * 1024];
  alignas(16) char ProgramAsyncifyStack[1024 * 1024];
  alignas(16) char ProgramStack[2 * 1024 * 1024];
  std::function<void()> Body;
  bool Started = false;
  bool Returned = false;
};

namespace {

void RunBody(void* argument) {
  auto* runner = static_cast<ProgramRunner*>(argument);
  runner->Body();
  runner->Returned = true;
  // A fiber's entry must not return: this one hands back for good.
  emscripten_fiber_swap(&runner->Program, &runner->Host);
  std::abort();
}

// Runs the program until it waits (or ends); the caller holds hold.
void RunProgram(ProgramRunner& runner, std::unique_lock<std::mutex>& hold) {
  if (runner.Returned) return;
  hold.unlock();
  emscripten_fiber_swap(&runner.Host, &runner.Program);
  hold.lock();
}

}  // namespace

void ProgramRunnerEnd::operator()(ProgramRunner* runner) const { delete runner; }

void StartRunner(Machine& pc, std::function<void()> body) {
  if (!pc.Runner) pc.Runner.reset(new ProgramRunner);
  ProgramRunner& runner = *pc.Runner;
  runner.Body = std::move(body);
  runner.Started = true;
  runner.Returned = false;
  emscripten_fiber_init_from_current_context(&runner.Host, runner.HostAsyncifyStack, sizeof runner.HostAsyncifyStack);
  emscripten_fiber_init(&runner.Program, RunBody, &runner, runner.ProgramStack, sizeof runner.ProgramStack,
                        runner.ProgramAsyncifyStack, sizeof runner.ProgramAsyncifyStack);
  std::unique_lock<std::mutex> hold(pc.Lock);
  RunProgram(runner, hold);
}

void JoinRunner(Machine& pc) {
  if (!RunnerStarted(pc)) return;
  std::unique_lock<std::mutex> hold(pc.Lock);
  // A thread would be joined once it returns; a fiber is run until it has.
  while (!pc.Runner->Returned && !ProgramIdle(pc)) RunProgram(*pc.Runner, hold);
  pc.Runner->Started = false;
}

bool RunnerStarted(const Machine& pc) { return pc.Runner && pc.Runner->Started; }

void WaitInProgram(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& ready) {
  ProgramRunner& runner = *pc.Runner;
  while (!ready()) {
    hold.unlock();
    emscripten_fiber_swap(&runner.Program, &runner.Host);
    hold.lock();
  }
}

bool WaitInProgramFor(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& ready, int) {
  if (ready()) return true;
  hold.unlock();
  emscripten_fiber_swap(&pc.Runner->Program, &pc.Runner->Host);
  hold.lock();
  return ready();
}

bool WaitForProgram(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& done, int) {
  while (RunnerStarted(pc) && !done()) RunProgram(*pc.Runner, hold);
  return done();
}

bool WaitForIdleProgram(Machine& pc, std::unique_lock<std::mutex>& hold, int milliseconds) {
  return WaitForProgram(
      pc, hold, [&] { return ProgramIdle(pc); }, milliseconds);
}

}  // namespace host

// A page has one thread.
void RunSideBySide(size_t count, SideBySideWork work, void* context) {
  for (size_t index = 0; index < count; ++index) work(index, context);
}
