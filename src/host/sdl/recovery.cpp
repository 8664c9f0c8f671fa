#include "recovery.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <vector>

#include "font_codec/font_codec.h"
#include "host_files/directories.h"
#include "host_files/new_files.h"
#include "host_files/os_calls.h"
#include "host/shared/recovery_image.h"
#include "selections.h"

namespace host {
namespace {

constexpr auto WriteInterval = std::chrono::seconds(1);
// What follows the font's bytes: lines of "key value", the last "end".
constexpr std::string_view TrailerStart = "\nglyfo recovery\n";

std::string StateDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/glyfo/recovery";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.local/state/glyfo/recovery";
}

// A copy is R and seven hex digits; one kept, not to be offered again, K and the same.
bool IsCopyName(std::string_view name, char first) {
  if (name.size() != 12 || name[0] != first || name.substr(8) != ".GLY") return false;
  return std::all_of(name.begin() + 1, name.begin() + 8,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string FreshCopyName() {
  static std::mt19937 random{std::random_device{}()};
  char name[16];
  std::snprintf(name, sizeof name, "R%07X.GLY", static_cast<unsigned>(random() & 0xFFFFFFF));
  return name;
}

// What was on top of the font's file, as a copy holds it.
struct KeptWork {
  RecoveredFontRecord Font;
  std::string HostName;  // the font file's name on the host
  int64_t Time = 0;
};

std::string Hex(const uint8_t* bytes, size_t count) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 15];
  }
  return text;
}

bool FromHex(std::string_view text, uint8_t* bytes, size_t count) {
  if (text.size() != count * 2) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (size_t i = 0; i < count; ++i) {
    int high = digit(text[i * 2]), low = digit(text[i * 2 + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

// The copy's bytes but its time line and end: the font image, then the file
// it belongs to and what the image cannot hold (the description's length,
// the colour registers of a Mono font).
std::string CopyBytes(const Frame& frame) {
  const FontViewRecord& view = frame.FontView;
  std::vector<uint8_t> image = RecoveryImageOfFrame(frame);
  std::string bytes(image.begin(), image.end());
  FontPaletteBytes levels = FontLevelsOfFrame(frame);
  bytes += TrailerStart;
  // A name with a line break in it cannot be held: such work is kept as belonging to no file.
  bool named = (view.FontDirectory + view.FontName + view.FontHostName).find('\n') == std::string::npos;
  bytes += "directory " + (named ? view.FontDirectory : "") + "\n";
  bytes += "name " + (named ? view.FontName : "") + "\n";
  bytes += "host-name " + (named ? view.FontHostName : "") + "\n";
  bytes += "description-length " + std::to_string(view.DescriptionLength) + "\n";
  bytes += "palette " + Hex(levels.data(), levels.size()) + "\n";
  return bytes;
}

std::string Ending(int64_t time) { return "time " + std::to_string(time) + "\nend\n"; }

// A whole copy, or nothing: the image must decode and the trailer end.
bool ReadCopy(const std::string& bytes, KeptWork& work) {
  FontImage image;
  if (DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image) != FontImageCheck::Whole)
    return false;
  size_t at = static_cast<size_t>(FontImageSize(image.Mode));
  if (bytes.compare(at, TrailerStart.size(), TrailerStart) != 0) return false;
  at += TrailerStart.size();
  RecoveredFontRecord& font = work.Font;
  std::copy(image.Glyphs.begin(), image.Glyphs.end(), font.Pixels);
  font.Colour = IsColourImage(image.Mode);
  std::copy(image.Description.begin(), image.Description.end(), font.Description);
  bool ended = false, palette = false, timed = false;
  while (at < bytes.size() && !ended) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) return false;
    std::string_view line(bytes.data() + at, end - at);
    at = end + 1;
    size_t space = line.find(' ');
    std::string_view key = line.substr(0, space);
    std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    if (key == "end") ended = true;
    else if (key == "directory") font.FontDirectory = value;
    else if (key == "name") font.FontName = value;
    else if (key == "host-name") work.HostName = value;
    else if (key == "description-length")
      font.DescriptionLength = static_cast<uint8_t>(std::min(std::atoi(std::string(value).c_str()), DescriptionSize));
    else if (key == "palette") palette = FromHex(value, font.Levels, sizeof font.Levels);
    else if (key == "time") {
      work.Time = std::atoll(std::string(value).c_str());
      timed = true;
    }
  }
  return ended && palette && timed;
}

int OpenDirectory(const std::string& directory) {
  return OsOpen(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void SyncDirectory(const std::string& directory) {
  int handle = OpenDirectory(directory);
  if (handle < 0) return;
  OsSync(handle);
  OsClose(handle);
}

void TellCopyFailure(RecoveryCopy& copy, const char* what) {
  if (copy.Told) return;
  copy.Told = true;
  std::fprintf(stderr, "glyfo: cannot %s the recovery copy in %s: %s\n", what, copy.Directory.c_str(),
               std::strerror(errno));
}

// Made whole as a new file, locked before the first byte, then named (in
// place of the copy once it has one): a reader finds the old copy or the new
// one, whole, and the copy stays locked for as long as the window runs.
bool WriteCopy(RecoveryCopy& copy, TickTime now) {
  if (copy.Directory.empty()) {
    std::string directory = StateDirectory();
    // Private to the user, as the work in it is.
    if (directory.empty() || !MakeDirectories(directory, 0700)) return false;
    copy.Directory = directory;
  }
  int directory = OpenDirectory(copy.Directory);
  if (directory < 0) return false;
  bool first = copy.Name.empty();
  if (first) copy.Name = FreshCopyName();
  std::string bytes = copy.Pending + Ending(std::time(nullptr));
  NewFile file;
  bool written = StartNewFile(directory, file) && OsLock(file.Handle, LOCK_EX | LOCK_NB) == 0 &&
                 WriteWhole(file.Handle, bytes.data(), bytes.size());
  // The first name must be one no other copy has.
  while (written && !PlaceNewFile(directory, file, copy.Name, !first)) {
    if (!first || errno != EEXIST) written = false;
    else copy.Name = FreshCopyName();
  }
  int error = errno;
  int lock = file.Handle;
  if (written) file.Handle = -1;  // kept open: it holds the lock
  DropNewFile(directory, file);
  OsClose(directory);
  if (!written) {
    if (first) copy.Name.clear();
    errno = error;
    return false;
  }
  if (copy.Lock >= 0) OsClose(copy.Lock);
  copy.Lock = lock;
  copy.Written = copy.Pending;
  copy.Pending.clear();
  copy.LastWrite = now;
  copy.Due = NoTickDue;
  return true;
}

void RemoveCopy(RecoveryCopy& copy) {
  if (copy.Name.empty()) return;
  std::string path = copy.Directory + "/" + copy.Name;
  if (OsUnlink(AT_FDCWD, path.c_str()) != 0 && errno != ENOENT) TellCopyFailure(copy, "remove");
  else SyncDirectory(copy.Directory);
  if (copy.Lock >= 0) OsClose(copy.Lock);
  copy.Lock = -1;
  copy.Name.clear();
  copy.Written.clear();
  copy.Adopted = false;
}

// A copy found in the state directory and locked, so that no other start offers it meanwhile.
struct FoundCopy {
  std::string Name;
  int Lock = -1;
  KeptWork Work;
};

// Open and locked, and still the file of that name (not one a rename has
// just replaced), and whole; else closed and false.
bool TakeCopy(const std::string& directory, const std::string& name, FoundCopy& found) {
  std::string path = directory + "/" + name;
  int file = OsOpen(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (file < 0) return false;
  struct stat held, named;
  std::string bytes;
  bool taken = OsLock(file, LOCK_EX | LOCK_NB) == 0 && OsStatus(file, &held) == 0 && held.st_nlink > 0 &&
               OsStatusOfPath(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
               named.st_dev == held.st_dev && ReadWhole(file, bytes) && ReadCopy(bytes, found.Work);
  if (!taken) {
    OsClose(file);
    return false;
  }
  found.Name = name;
  found.Lock = file;
  return true;
}

// Hidden files a write left when its window ended midway: no one holds them.
void RemoveLeftOverWrites(const std::string& directory, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    std::string path = directory + "/" + name;
    int file = OsOpen(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) continue;
    if (OsLock(file, LOCK_EX | LOCK_NB) == 0) OsUnlink(AT_FDCWD, path.c_str());
    OsClose(file);
  }
}

std::string TimeText(int64_t time) {
  std::time_t moment = static_cast<std::time_t>(time);
  std::tm local{};
  char text[64] = "an unknown time";
  if (localtime_r(&moment, &local) != nullptr) std::strftime(text, sizeof text, "%H:%M:%S on %d %b %Y", &local);
  return text;
}

// The font as a person knows it: its name as the list shows it, in its directory.
std::string FontNamed(const KeptWork& work) {
  return Cp437ToUtf8(work.Font.FontName) + " in " + work.Font.FontDirectory;
}

// The font's file is there and loads: it is what the work lies on.
bool FontFileLoads(const KeptWork& work) {
  if (work.Font.FontDirectory.empty() || work.HostName.empty()) return false;
  int file = OsOpen((work.Font.FontDirectory + "/" + work.HostName).c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  std::string bytes;
  bool read = ReadWhole(file, bytes);
  OsClose(file);
  FontImage image;
  return read &&
         DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image) == FontImageCheck::Whole;
}

enum class Offer : int { Discard = 0, Restore = 1 };

bool AskToRestore(const KeptWork& work, Offer& answer) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(Offer::Restore), "Restore"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(Offer::Discard), "Discard"},
  };
  std::string message = "Glyfo ended with changes to " + FontNamed(work) + " that were not saved (kept at " +
                        TimeText(work.Time) + "). Restore them? Nothing is written until you save.";
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = "Unsaved work - Glyfo";
  box.message = message.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  int chosen = static_cast<int>(Offer::Discard);
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
  answer = static_cast<Offer>(chosen);
  return true;
}

void TellKept(const KeptWork& work, const std::string& path) {
  std::string whose = work.Font.FontDirectory.empty() ? "the start-up font, which belongs to no file"
                                                      : FontNamed(work) + ", whose file is gone or does not load";
  std::string message = "Glyfo ended with changes to " + whose + " (kept at " + TimeText(work.Time) +
                        "). They are kept in " + path +
                        ", a font file that Glyfo and glyfo-font open; it will not be offered again.";
  std::fprintf(stderr, "glyfo: unsaved work kept in %s\n", path.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Unsaved work kept - Glyfo", message.c_str(), nullptr);
}

}  // namespace

void OfferRecoveredWork(Machine& pc, RecoveryCopy& copy) {
  std::string directory = StateDirectory();
  if (directory.empty()) return;
  int handle = OpenDirectory(directory);
  if (handle < 0) return;
  std::vector<std::string> names, copies, leftOvers;
  ListNames(handle, names);  // what could be read: the rest waits for a later start
  for (const std::string& name : names) {
    if (IsCopyName(name, 'R')) copies.push_back(name);
    else if (name.size() == 17 && name[0] == '.' && name.ends_with(".tmp") && IsCopyName(name.substr(1, 12), 'R'))
      leftOvers.push_back(name);  // an earlier version's
  }
  RemoveLeftOverWrites(directory, leftOvers);
  RemoveLeftOverNewFiles(handle);
  OsClose(handle);
  std::vector<FoundCopy> found;
  for (const std::string& name : copies) {
    FoundCopy taken;
    if (TakeCopy(directory, name, taken)) found.push_back(std::move(taken));
  }
  std::sort(found.begin(), found.end(),
            [](const FoundCopy& a, const FoundCopy& b) { return a.Work.Time > b.Work.Time; });
  bool restoring = false;
  for (FoundCopy& each : found) {
    std::string path = directory + "/" + each.Name;
    if (restoring) {
      OsClose(each.Lock);  // offered at a later start
      continue;
    }
    if (!FontFileLoads(each.Work)) {
      std::string kept = directory + "/K" + each.Name.substr(1);
      if (OsRenameNoReplace(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str()) == 0) TellKept(each.Work, kept);
      OsClose(each.Lock);
      continue;
    }
    Offer answer = Offer::Discard;
    if (!AskToRestore(each.Work, answer)) {
      OsClose(each.Lock);
      restoring = true;  // no box to ask in: every copy waits for a start that can
      continue;
    }
    if (answer == Offer::Discard) {
      OsUnlink(AT_FDCWD, path.c_str());
      OsClose(each.Lock);
      continue;
    }
    HandRecoveredFont(pc, each.Work.Font);
    copy.Directory = directory;
    copy.Name = each.Name;
    copy.Lock = each.Lock;
    copy.Adopted = true;
    restoring = true;
  }
}

void FollowRecovery(RecoveryCopy& copy, const Frame& frame, TickTime now) {
  // A frame in text mode is the program's end (or its start): what it shows
  // of the history is not the work.
  if (frame.Version != copy.FrameVersion && frame.HasFontView && frame.Width != 0) {
    copy.FrameVersion = frame.Version;
    if (frame.FontView.Unsaved) {
      copy.Followed = true;
      std::string bytes = CopyBytes(frame);
      if (bytes != copy.Written || copy.Adopted) copy.Pending = std::move(bytes);
      else copy.Pending.clear();
      copy.Failed = false;
    } else if (copy.Followed || !copy.Adopted) {
      // Saved, or undone to what the file holds; a restored copy stays until
      // its work is on the screen.
      copy.Pending.clear();
      copy.Due = NoTickDue;
      RemoveCopy(copy);
    }
  }
  if (copy.Pending.empty() || copy.Failed) return;
  if (copy.LastWrite != TickTime::min() && now < copy.LastWrite + WriteInterval) {
    copy.Due = copy.LastWrite + WriteInterval;
    return;
  }
  if (WriteCopy(copy, now)) {
    copy.Adopted = false;
    copy.Told = false;
    return;
  }
  TellCopyFailure(copy, "write");
  copy.Failed = true;
  copy.Due = NoTickDue;
}

TickTime RecoveryDue(const RecoveryCopy& copy) { return copy.Pending.empty() || copy.Failed ? NoTickDue : copy.Due; }

void FinishRecovery(RecoveryCopy& copy, TickTime now, bool closedWithoutSaving) {
  if (closedWithoutSaving) {
    RemoveCopy(copy);
    return;
  }
  if (!copy.Pending.empty() && !copy.Failed && !WriteCopy(copy, now)) TellCopyFailure(copy, "write");
}

}  // namespace host
