// The DOS directory services on large host directories: how long a whole
// listing (the two searches the file browser makes), one open of the last
// font listed and one create take, and the editor's whole start-up on the
// headless bench in such a directory (time, CPU, and resident memory gained
// once started and at the peak while starting). The rounds take the
// directories in turn, in an order reversed every other round.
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

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

double MillisecondsOf(const std::function<void()>& step) {
  auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The order of a round's visits: every other round reversed, so that whatever
// else the machine does falls on every case alike.
std::vector<size_t> RoundOrder(size_t cases, int round) {
  std::vector<size_t> order(cases);
  for (size_t i = 0; i < cases; ++i) order[i] = round % 2 == 0 ? i : cases - 1 - i;
  return order;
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
  BeginDirectoryReading();
  for (FindFirstDirectory("*", entry); SearchError == 0; FindNextEntry(entry)) ++found;
  for (FindFirstEntry("*.GLY", 0x27, entry); SearchError == 0; FindNextEntry(entry)) {
    ++found;
    last = entry.Name.View();
  }
  EndDirectoryReading();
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

struct Listed {
  const char* What;
  std::string Path;
  size_t Count = 0;
  std::vector<double> List, Open, Create;
  uint16_t OpenCode = 0, CreateCode = 0;
};

// One listing, one open of the last font listed and one create, in the
// directory's own turn of a round.
void VisitOnce(Listed& directory) {
  fs::path previous = fs::current_path();
  fs::current_path(directory.Path);
  std::string opened;
  directory.List.push_back(MillisecondsOf([&] { directory.Count = ListAsTheBrowserDoes(opened); }));
  directory.Open.push_back(MillisecondsOf([&] {
    FileHandle file;
    BindFile(file, opened);
    OpenFile(file, 1);
    CloseFile(file);
  }));
  directory.OpenCode = std::max(directory.OpenCode, TakeIoError());
  directory.Create.push_back(MillisecondsOf([&] {
    FileHandle file;
    BindFile(file, "NEW.GLY");
    CreateFile(file, 128);
    CloseFile(file);
  }));
  directory.CreateCode = std::max(directory.CreateCode, TakeIoError());
  // Gone again, so that every turn lists, opens and creates in the same directory.
  fs::remove(fs::path(directory.Path) / "NEW.GLY");
  ResetDirectoryVariables();
  fs::current_path(previous);
}

void MeasureListings(std::vector<Listed>& directories, int rounds) {
  for (int round = 0; round < rounds; ++round)
    for (size_t i : RoundOrder(directories.size(), round)) VisitOnce(directories[i]);
  for (const Listed& directory : directories) {
    Spread list = SpreadOf(directory.List), open = SpreadOf(directory.Open), create = SpreadOf(directory.Create);
    std::printf("| %s | %zu | %.1f (%.1f) | %.2f (%.2f), code %d | %.2f (%.2f), code %d |\n", directory.What,
                directory.Count, list.Median, list.Worst, open.Median, open.Worst, directory.OpenCode, create.Median,
                create.Worst, directory.CreateCode);
    fs::remove_all(directory.Path);
  }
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

struct Started {
  const char* What;
  const std::vector<std::string>* Files;
  std::vector<StartUp> Runs;
};

void MeasureStartUps(std::vector<Started>& cases, int rounds) {
  for (int round = 0; round < rounds; ++round)
    for (size_t i : RoundOrder(cases.size(), round)) cases[i].Runs.push_back(StartOnce(*cases[i].Files));
  for (const Started& started : cases) {
    auto spread = [&started](auto field) {
      std::vector<double> values;
      for (const StartUp& run : started.Runs) values.push_back(static_cast<double>(field(run)));
      return SpreadOf(values);
    };
    Spread time = spread([](const StartUp& r) { return r.Milliseconds; });
    std::printf("| start-up, %s | %.1f ms (%.1f) | %.1f ms | %.1f MiB | %.1f MiB |\n", started.What, time.Median,
                time.Worst, spread([](const StartUp& r) { return r.CpuMilliseconds; }).Median,
                spread([](const StartUp& r) { return r.GainedKb; }).Median / 1024,
                spread([](const StartUp& r) { return r.PeakKb; }).Median / 1024);
  }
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
  // Every directory is made first, so that the rounds can take them in turn.
  std::vector<Listed> directories = {
      {"10,000 8.3 fonts and 1,000 folders", MakeDirectory(shortFonts, folders), 0, {}, {}, {}},
      {"10,000 long-named fonts and 1,000 folders", MakeDirectory(longFonts, folders), 0, {}, {}, {}},
      {"16,000 long names with one base", MakeDirectory(shared, {}), 0, {}, {}, {}},
      {"100,000 8.3 fonts", MakeDirectory(manyFonts, {}), 0, {}, {}, {}},
      {"100,000 long-named fonts", MakeDirectory(manyLong, {}), 0, {}, {}, {}},
  };
  std::printf("| directory | listed | list, ms median (worst) | open the last | create |\n|---|---|---|---|---|\n");
  MeasureListings(directories, 9);
  std::printf(
      "\n| editor start-up | median (worst) | CPU, median | resident memory gained | at the peak |\n"
      "|---|---|---|---|---|\n");
  std::vector<Started> startUps = {
      {"10,000 8.3 fonts", &shortFonts, {}},
      {"100,000 8.3 fonts", &manyFonts, {}},
      {"100,000 long-named fonts", &manyLong, {}},
  };
  MeasureStartUps(startUps, 5);
  return 0;
}
