// The DOS directory services on large host directories: how long a whole
// listing (the two searches the file browser makes), one open and one create
// take. Build it in Release: cmake -B build/release -DCMAKE_BUILD_TYPE=Release
// && cmake --build build/release --target directory_bench && build/release/directory_bench
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace {

namespace fs = std::filesystem;

// The median of a few runs, in milliseconds.
double Median(int runs, const std::function<void()>& step) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    step();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The number of entries; last is the last font listed.
size_t ListAsTheBrowserDoes(std::string& last) {
  size_t found = 0;
  SearchEntry entry;
  for (FindFirstEntry("*", 0x10, entry); SearchError == 0; FindNextEntry(entry)) found += entry.Attribute & 0x10 ? 1 : 0;
  for (FindFirstEntry("*.GLY", 0x27, entry); SearchError == 0; FindNextEntry(entry)) {
    ++found;
    last = entry.Name.View();
  }
  return found;
}

// A fresh directory with the given host names as files and subdirectories.
std::string MakeDirectory(const std::vector<std::string>& files, const std::vector<std::string>& directories) {
  std::string path = (fs::temp_directory_path() / "glyfo-bench-XXXXXX").string();
  if (mkdtemp(path.data()) == nullptr) std::exit(1);
  for (const std::string& name : files) std::ofstream(path + "/" + name) << name;
  for (const std::string& name : directories) fs::create_directory(path + "/" + name);
  return path;
}

void Measure(const char* what, const std::vector<std::string>& files, const std::vector<std::string>& directories) {
  std::string path = MakeDirectory(files, directories);
  fs::path previous = fs::current_path();
  fs::current_path(path);
  size_t listed = 0;
  std::string opened;
  double list = Median(5, [&] { listed = ListAsTheBrowserDoes(opened); });
  double open = Median(5, [&] {
    FileHandle file;
    BindFile(file, opened);
    OpenFile(file, 1);
    CloseFile(file);
  });
  uint16_t openCode = TakeIoError();
  double create = Median(5, [&] {
    FileHandle file;
    BindFile(file, "NEW.GLY");
    CreateFile(file, 128);
    CloseFile(file);
  });
  uint16_t createCode = TakeIoError();
  std::printf("%-40s listed %5zu in %8.1f ms, open %8.1f ms (code %d), create %8.1f ms (code %d)\n", what, listed,
              list, open, openCode, create, createCode);
  fs::current_path(previous);
  fs::remove_all(path);
}

}  // namespace

int main() {
  std::vector<std::string> shortFonts, longFonts, folders, shared;
  for (int i = 0; i < 10000; ++i) shortFonts.push_back("F" + std::to_string(i) + ".gly");
  for (int i = 0; i < 10000; ++i) longFonts.push_back("font " + std::to_string(i) + " with a long name.gly");
  for (int i = 0; i < 1000; ++i) folders.push_back("folder " + std::to_string(i));
  for (int i = 0; i < 16000; ++i) shared.push_back("verylongname" + std::to_string(i) + ".gly");
  Measure("10,000 8.3 fonts and 1,000 folders", shortFonts, folders);
  Measure("10,000 long-named fonts and 1,000 folders", longFonts, folders);
  Measure("16,000 long names with one base", shared, {});
  return 0;
}
