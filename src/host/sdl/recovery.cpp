#include "recovery.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "codepage/code_page_437.h"
#include "font_codec/font_codec.h"

namespace host {

namespace {

constexpr TickTime WriteInterval = std::chrono::seconds(1);

std::string StateDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/glyfo/recovery";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.local/state/glyfo/recovery";
}

// Each missing directory of path, made for the user alone.
bool MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Whole or not at all: written under a name of its own, made lasting, then
// renamed into place.
bool WriteWhole(const std::string& path, const void* bytes, size_t size) {
  std::string part = path + ".part";
  int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const auto* at = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, at + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool whole = done == size && fsync(fd) == 0;
  whole = close(fd) == 0 && whole;
  if (whole && rename(part.c_str(), path.c_str()) == 0) return true;
  unlink(part.c_str());
  return false;
}

void RemoveCopy(const std::string& directory, const std::string& id) {
  for (const char* ending : {".gly", ".origin", ".lock"}) unlink((directory + "/" + id + ending).c_str());
}

// The file the title names: "[*]NAME (DIRECTORY) - Glyfo" gives the
// directory and then the DOS name, a line each; "" for the start-up font or
// a directory too long for the title.
std::string OriginOfTitle(std::string title) {
  constexpr std::string_view Tail = " - Glyfo";
  if (!title.empty() && title[0] == '*') title.erase(0, 1);
  if (title.size() <= Tail.size() || !title.ends_with(Tail)) return "";
  title.resize(title.size() - Tail.size());
  size_t open = title.find(" (");
  if (open == std::string::npos || title.back() != ')') return "";
  std::string name = title.substr(0, open), directory = title.substr(open + 2, title.size() - open - 3);
  std::string utf8;
  for (char c : directory) AppendUtf8(utf8, UnicodeOfCodePage(static_cast<uint8_t>(c)));
  return utf8 + "\n" + name + "\n";
}

std::vector<uint8_t> ImageOfFrame(const Frame& shown) {
  FontImage font;
  const FontViewRecord& view = shown.FontView;
  std::copy(std::begin(view.Description), std::end(view.Description), font.Description.begin());
  font.Mode = view.Mode;
  std::copy(std::begin(view.Pixels), std::end(view.Pixels), font.Glyphs.begin());
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) font.Palette[static_cast<size_t>(i * 3 + c)] = shown.Palette[i][c];
  std::vector<uint8_t> image(static_cast<size_t>(FontImageSize(font.Mode)));
  EncodeFontImage(font, image.data());
  return image;
}

bool Write(RecoveryKeeper& keeper, Machine& pc, TickTime now) {
  // The title names the file while it marks the work unsaved; at the end it
  // may be gone, and the file is the one named before.
  std::string origin = keeper.Origin;
  if (HasUnsavedWork(pc)) {
    std::lock_guard<std::mutex> hold(pc.Lock);
    origin = OriginOfTitle(pc.Desktop.Title);
  }
  std::string base = keeper.Directory + "/" + keeper.Id;
  if (origin != keeper.Origin && !WriteWhole(base + ".origin", origin.data(), origin.size())) return false;
  keeper.Origin = origin;
  if (!WriteWhole(base + ".gly", keeper.Latest.data(), keeper.Latest.size())) return false;
  keeper.Written = keeper.Latest;
  keeper.LastWrite = now;
  if (!keeper.Inherited.empty()) RemoveCopy(keeper.Directory, keeper.Inherited);
  keeper.Inherited.clear();
  return true;
}

void Drop(RecoveryKeeper& keeper) {
  if (!keeper.Inherited.empty()) RemoveCopy(keeper.Directory, keeper.Inherited);
  keeper.Inherited.clear();
  if (keeper.Written.empty()) return;
  std::string base = keeper.Directory + "/" + keeper.Id;
  unlink((base + ".gly").c_str());
  unlink((base + ".origin").c_str());
  keeper.Written.clear();
  keeper.Origin.clear();
}

std::string TimeOf(time_t moment) {
  char text[64];
  std::tm local{};
  localtime_r(&moment, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Whether a file of the DOS name is in the directory (any case); an alias
// (with its "#") cannot be told here, and is taken to be there.
bool FontFileThere(const std::string& directory, const std::string& name) {
  if (name.find('#') != std::string::npos) return true;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(listing)) {
    std::string host = entry->d_name;
    found = host.size() == name.size() && std::equal(host.begin(), host.end(), name.begin(), [](char a, char b) {
              return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            });
    if (found) break;
  }
  closedir(listing);
  return found;
}

int Ask(const char* title, const std::string& message, const SDL_MessageBoxButtonData* buttons, int count) {
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = title;
  box.message = message.c_str();
  box.numbuttons = count;
  box.buttons = buttons;
  int answer = -1;
  return SDL_ShowMessageBox(&box, &answer) == 0 ? answer : -1;
}

}  // namespace

void OfferRecoveredWork(Machine& pc, RecoveryKeeper& keeper) {
  std::string directory = StateDirectory();
  DIR* listing = directory.empty() ? nullptr : opendir(directory.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> ids;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.ends_with(".gly") && !name.ends_with(".kept.gly"))
      ids.push_back(name.substr(0, name.size() - 4));
  }
  closedir(listing);
  std::sort(ids.begin(), ids.end());
  bool restored = false;
  for (const std::string& id : ids) {
    std::string base = directory + "/" + id;
    // A copy whose window still runs is that window's.
    int lock = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) continue;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
      close(lock);
      continue;
    }
    std::string image = Read(base + ".gly"), origin = Read(base + ".origin");
    struct stat info {};
    stat((base + ".gly").c_str(), &info);
    std::string when = TimeOf(info.st_mtime);
    FontImage font;
    bool whole = DecodeFontImage(reinterpret_cast<const uint8_t*>(image.data()), image.size(), font) ==
                 FontImageCheck::Whole;
    size_t line = origin.find('\n');
    std::string fontDirectory = line == std::string::npos ? "" : origin.substr(0, line);
    std::string name = line == std::string::npos ? "" : origin.substr(line + 1, origin.find('\n', line + 1) - line - 1);
    struct stat there {};
    bool offered = whole && !name.empty() && stat(fontDirectory.c_str(), &there) == 0 && S_ISDIR(there.st_mode) &&
                   FontFileThere(fontDirectory, name);
    if (offered && !restored) {
      const SDL_MessageBoxButtonData buttons[] = {
          {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Discard"},
          {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Restore"},
      };
      std::string message = "Glyfo ended on " + when + " with unsaved changes to " + name + " in " + fontDirectory +
                            ". Restore them? (Discard removes them.)";
      int answer = Ask("Unsaved work - Glyfo", message, buttons, 2);
      if (answer == 1 && chdir(fontDirectory.c_str()) == 0) {
        std::lock_guard<std::mutex> hold(pc.Lock);
        pc.RecoveredFont.Name = name;
        pc.RecoveredFont.Image.assign(image.begin(), image.end());
        pc.HasRecoveredFont = true;
        keeper.Inherited = id;  // kept, and locked, until this run has its own copy
        restored = true;
        continue;  // the lock stays held
      }
      if (answer == 0) RemoveCopy(directory, id);
    } else if (!offered && whole) {
      // Nothing to restore it into: kept where it lies, said once.
      std::string kept = base + ".kept.gly";
      if (rename((base + ".gly").c_str(), kept.c_str()) == 0) {
        std::string what = name.empty() ? "the start-up font" : name + " in " + fontDirectory + ", which is gone";
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
        Ask("Unsaved work - Glyfo",
            "Glyfo ended on " + when + " with unsaved changes to " + what + ". They are kept in " + kept +
                ", a font file that Glyfo and glyfo-font open.",
            buttons, 1);
        unlink((base + ".origin").c_str());
        unlink((base + ".lock").c_str());
      }
    } else if (!whole) {
      RemoveCopy(directory, id);  // never a torn copy: one that does not decode is no work
    }
    close(lock);
  }
}

void BeginRecovery(RecoveryKeeper& keeper) {
  keeper.Directory = StateDirectory();
  if (keeper.Directory.empty() || !MakeDirectories(keeper.Directory)) {
    keeper.Directory.clear();
    return;
  }
  std::random_device random;
  char id[64];
  std::snprintf(id, sizeof id, "%d-%08x", static_cast<int>(getpid()), random());
  keeper.Id = id;
  keeper.Lock = open((keeper.Directory + "/" + keeper.Id + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (keeper.Lock < 0 || flock(keeper.Lock, LOCK_EX) != 0) keeper.Directory.clear();
}

TickTime KeepRecoveryCopy(Machine& pc, const Frame& shown, RecoveryKeeper& keeper, TickTime now) {
  if (keeper.Directory.empty()) return NoTickDue;
  if (!HasUnsavedWork(pc)) {
    Drop(keeper);
    keeper.Latest.clear();
    return NoTickDue;
  }
  // A frame is encoded once: the pointer's moves come round here far more often.
  if (shown.HasFontView && (shown.Version != keeper.FrameVersion || keeper.Latest.empty())) {
    keeper.Latest = ImageOfFrame(shown);
    keeper.FrameVersion = shown.Version;
  }
  if (keeper.Latest.empty() || keeper.Latest == keeper.Written) return NoTickDue;
  if (now - keeper.LastWrite < WriteInterval && !keeper.Written.empty()) return keeper.LastWrite + WriteInterval;
  Write(keeper, pc, now);
  return NoTickDue;
}

void EndRecovery(Machine& pc, RecoveryKeeper& keeper, bool closedWithoutSaving) {
  if (keeper.Directory.empty()) return;
  std::string base = keeper.Directory + "/" + keeper.Id;
  // The title may have gone with the window: the last round said whether
  // there was unsaved work (Latest is kept only while there is).
  if (closedWithoutSaving || keeper.Latest.empty()) {
    Drop(keeper);
    unlink((base + ".lock").c_str());
  } else if (keeper.Latest != keeper.Written) {
    Write(keeper, pc, TickTime{0});
  }
  if (keeper.Lock >= 0) close(keeper.Lock);
  keeper.Lock = -1;
}

}  // namespace host
