#pragma once
#include <functional>
#include <memory>
#include <mutex>

namespace host {

struct Machine;

// Where the program runs beside its host. Two of these exist, one linked into
// each build: the program on a thread of its own (program_thread.cpp), and
// the program as a fiber that the host's own thread switches into and that
// hands control back at each of its waits (program_fiber.cpp, for a browser,
// where the page has one thread). The machine never knows which it has.
struct ProgramRunner;
struct ProgramRunnerEnd {
  void operator()(ProgramRunner* runner) const;
};
using ProgramRunnerHandle = std::unique_ptr<ProgramRunner, ProgramRunnerEnd>;

// Starts body beside the host; it runs until its first wait (or further, on
// a thread).
void StartRunner(Machine& pc, std::function<void()> body);
// Waits for body to return; nothing when it never started.
void JoinRunner(Machine& pc);
bool RunnerStarted(const Machine& pc);

// The program side's wait: with hold on pc.Lock, until ready() is true. The
// host wakes it through pc.Changed (a thread) or by running it (a fiber).
void WaitInProgram(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& ready);
// As WaitInProgram, for at most the given milliseconds where the runner can
// stop waiting (a fiber hands back to its host once); true when ready.
bool WaitInProgramFor(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& ready,
                      int milliseconds);
// The host side's wait: with hold on pc.Lock, until the program is idle; for
// at most the given milliseconds where the runner can stop waiting (a fiber
// runs the program to its next wait, however long that takes). True when idle.
bool WaitForIdleProgram(Machine& pc, std::unique_lock<std::mutex>& hold, int milliseconds);
constexpr int WaitAsLongAsItTakes = -1;
// As WaitForIdleProgram, until done() is true.
bool WaitForProgram(Machine& pc, std::unique_lock<std::mutex>& hold, const std::function<bool()>& done,
                    int milliseconds);

}  // namespace host
