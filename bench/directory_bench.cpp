// The DOS directory services on large host directories: how long a whole
// listing (the two searches the file browser makes), one open of the last
// font listed and one create take, and the editor's whole start-up on the
// headless bench in such a directory (time, CPU, and resident memory gained
// once started and at the peak while starting).
// Build it in Release: cmake -B build/release -DCMAKE_BUILD_TYPE=Release
// && cmake --build build/release --target directory_bench && build/release/directory_bench
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_pc.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace {

namespace fs = std::filesystem;

struct Spread {
  double Median, Worst;
};

// The median and worst of a few runs, in milliseconds.
Spread Time(int runs, const std::function<void()>& step) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    step();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  size_t length = std::string_view(field).size();
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + length);
  return 0;
}

// The number of entries; last is the last font listed.
size_t ListAsTheBrowserDoes(std::string& last) {
  size_t found = 0;
  SearchEntry entry;
  for (FindFirstEntry("*", 0x10, entry); SearchError == 0; FindNextEntry(entry))
    found += entry.Attribute & 0x10 ? 1 : 0;
  for (FindFirstEntry("*.GLY", 0x27, entry); SearchError == 0; FindNextEntry(entry)) {
    ++found;
    last = entry.Name.View();
  }
  return found;
}

void Fill(const std::string& path, const std::vector<std::string>& files, const std::vector<std::string>& directories) {
  for (const std::string& name : files) {
    int fd = open((path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, name.data(), name.size()) < 0) std::exit(1);
    close(fd);
  }
  for (const std::string& name : directories) fs::create_directory(path + "/" + name);
}

// A fresh directory with the given host names as files and subdirectories.
std::string MakeDirectory(const std::vector<std::string>& files, const std::vector<std::string>& directories) {
  std::string path = (fs::temp_directory_path() / "glyfo-bench-XXXXXX").string();
  if (mkdtemp(path.data()) == nullptr) std::exit(1);
  Fill(path, files, directories);
  return path;
}

void Measure(const char* what, const std::vector<std::string>& files, const std::vector<std::string>& directories) {
  std::string path = MakeDirectory(files, directories);
  fs::path previous = fs::current_path();
  fs::current_path(path);
  size_t listed = 0;
  std::string opened;
  Spread list = Time(5, [&] { listed = ListAsTheBrowserDoes(opened); });
  Spread open = Time(9, [&] {
    FileHandle file;
    BindFile(file, opened);
    OpenFile(file, 1);
    CloseFile(file);
  });
  uint16_t openCode = TakeIoError();
  Spread create = Time(5, [&] {
    FileHandle file;
    BindFile(file, "NEW.GLY");
    CreateFile(file, 128);
    CloseFile(file);
  });
  uint16_t createCode = TakeIoError();
  ResetDirectoryVariables();
  std::printf("| %s | %zu | %.1f (%.1f) | %.2f (%.2f), code %d | %.2f (%.2f), code %d |\n", what, listed, list.Median,
              list.Worst, open.Median, open.Worst, openCode, create.Median, create.Worst, createCode);
  fs::current_path(previous);
  fs::remove_all(path);
}

struct StartUp {
  double Milliseconds, CpuMilliseconds;
  long GainedKb, PeakKb;  // resident once started, and at most while starting, over what was before
};

// The editor started on the headless bench in a directory of these fonts:
// from its first instruction until it waits for the first input. Each run in
// a fresh process, so that its memory is its own.
StartUp StartOnce(const std::vector<std::string>& files) {
  int pipe[2];
  if (::pipe(pipe) != 0) std::exit(1);
  pid_t child = fork();
  if (child == 0) {
    StartUp result{};
    {
      host::HeadlessPc pc;
      Fill(pc.Directory(), files, {});
      long before = StatusKb("VmRSS:");
      double cpuBefore = CpuMilliseconds();
      auto start = std::chrono::steady_clock::now();
      pc.Start();
      result.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      result.CpuMilliseconds = CpuMilliseconds() - cpuBefore;
      result.GainedKb = StatusKb("VmRSS:") - before;
      result.PeakKb = StatusKb("VmHWM:") - before;
      pc.CloseWindow();
    }
    _exit(write(pipe[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  close(pipe[1]);
  StartUp result{};
  if (read(pipe[0], &result, sizeof result) != sizeof result) std::exit(1);
  close(pipe[0]);
  waitpid(child, nullptr, 0);
  return result;
}

void MeasureStartUp(const char* what, const std::vector<std::string>& files) {
  std::vector<StartUp> runs;
  for (int run = 0; run < 5; ++run) runs.push_back(StartOnce(files));
  auto median = [&runs](auto field) {
    std::vector<double> values;
    for (const StartUp& run : runs) values.push_back(static_cast<double>(field(run)));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  double worst = 0;
  for (const StartUp& run : runs) worst = std::max(worst, run.Milliseconds);
  std::printf("| start-up, %s | %.1f ms (%.1f) | %.1f ms | %.1f MiB | %.1f MiB |\n", what,
              median([](const StartUp& r) { return r.Milliseconds; }), worst,
              median([](const StartUp& r) { return r.CpuMilliseconds; }),
              median([](const StartUp& r) { return r.GainedKb; }) / 1024,
              median([](const StartUp& r) { return r.PeakKb; }) / 1024);
}

}  // namespace

int main() {
  std::vector<std::string> shortFonts, longFonts, folders, shared, manyFonts, manyLong;
  for (int i = 0; i < 10000; ++i) shortFonts.push_back("F" + std::to_string(i) + ".gly");
  for (int i = 0; i < 10000; ++i) longFonts.push_back("font " + std::to_string(i) + " with a long name.gly");
  for (int i = 0; i < 1000; ++i) folders.push_back("folder " + std::to_string(i));
  for (int i = 0; i < 16000; ++i) shared.push_back("verylongname" + std::to_string(i) + ".gly");
  for (int i = 0; i < 100000; ++i) manyFonts.push_back("F" + std::to_string(i) + ".gly");
  for (int i = 0; i < 100000; ++i) manyLong.push_back("font " + std::to_string(i) + " with a long name.gly");
  std::printf("| directory | listed | list, ms median (worst) | open the last | create |\n|---|---|---|---|---|\n");
  Measure("10,000 8.3 fonts and 1,000 folders", shortFonts, folders);
  Measure("10,000 long-named fonts and 1,000 folders", longFonts, folders);
  Measure("16,000 long names with one base", shared, {});
  Measure("100,000 8.3 fonts", manyFonts, {});
  Measure("100,000 long-named fonts", manyLong, {});
  std::printf(
      "\n| editor start-up | median (worst) | CPU, median | resident memory gained | at the peak |\n"
      "|---|---|---|---|---|\n");
  MeasureStartUp("10,000 8.3 fonts", shortFonts);
  MeasureStartUp("100,000 8.3 fonts", manyFonts);
  MeasureStartUp("100,000 long-named fonts", manyLong);
  return 0;
}
