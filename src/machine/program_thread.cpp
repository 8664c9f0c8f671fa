#include <chrono>
#include <thread>

#include "machine.h"
#include "program_runner.h"

namespace host {

struct ProgramRunner {
  std::thread Thread;
};

void ProgramRunnerEnd::operator()(ProgramRunner* runner) const { delete runner; }

void StartRunner(Machine& pc, std::function<void()> body) {
  if (!pc.Runner) pc.Runner.reset(new ProgramRunner);
  pc.Runner->Thread = std::thread(std::move(body));
}

void JoinRunner(Machine& pc) {
  if (RunnerStarted(pc)) pc.Runner->Thread.join();
}

bool RunnerStarted(const Machine& pc) { return pc.Runner && pc.Runner->Thread.joinable(); }

void WaitInProgram(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& ready) {
  pc.Changed.wait(hold, ready);
}

bool WaitForIdleProgram(Machine& pc, std::unique_lock<std::mutex>& hold, int milliseconds) {
  auto idle = [&] { return ProgramIdle(pc); };
  if (milliseconds == WaitAsLongAsItTakes) {
    pc.Changed.wait(hold, idle);
    return true;
  }
  return pc.Changed.wait_for(hold, std::chrono::milliseconds(milliseconds), idle);
}

}  // namespace host
