#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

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

bool WaitInProgramFor(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& ready,
                      int milliseconds) {
  return pc.Changed.wait_for(hold, std::chrono::milliseconds(milliseconds), ready);
}

bool WaitForProgram(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& done,
                    int milliseconds) {
  if (milliseconds == WaitAsLongAsItTakes) {
    pc.Changed.wait(hold, done);
    return true;
  }
  return pc.Changed.wait_for(hold, std::chrono::milliseconds(milliseconds), done);
}

bool WaitForIdleProgram(Machine& pc, std::unique_lock<std::mutex>& hold, int milliseconds) {
  return WaitForProgram(
      pc, hold, [&] { return ProgramIdle(pc); }, milliseconds);
}

}  // namespace host

// Each thread takes the next index not yet taken; a thread costs some tens of
// microseconds to start, so a small count runs on the caller alone. The
// processors are counted once: the system reads a file of its own for that,
// which would cost more than a small batch's work.
void RunSideBySide(size_t count, SideBySideWork work, void* context) {
  constexpr size_t IndicesForAThread = 256, MostThreads = 8;
  size_t wanted = std::max(size_t{1}, count / IndicesForAThread);
  if (wanted == 1) {
    for (size_t index = 0; index < count; ++index) work(index, context);
    return;
  }
  static const size_t Processors = std::max(1u, std::thread::hardware_concurrency());
  size_t threads = std::min({MostThreads, Processors, wanted});
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t index; (index = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(index, context);
  };
  std::vector<std::thread> helpers;
  // A host out of threads (a limit on processes) leaves the work to fewer.
  try {
    for (size_t k = 1; k < threads; ++k) helpers.emplace_back(run);
  } catch (const std::system_error&) {
  }
  run();
  for (std::thread& helper : helpers) helper.join();
}
