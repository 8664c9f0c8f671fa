#include "desktop.h"

#include <SDL.h>
#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <string>

#include <atomic>
#include <cstdlib>
#include <string_view>

#include "selections.h"

namespace host {

namespace {

// The home directory as "~", as desktops name it.
std::string ShortenedHome(std::string title) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == 0 || std::string_view(home) == "/") return title;
  std::string at = std::string("(") + home;
  size_t found = title.find(at);
  if (found == std::string::npos) return title;
  size_t after = found + at.size();
  if (after < title.size() && (title[after] == '/' || title[after] == ')'))
    title.replace(found + 1, at.size() - 1, "~");
  return title;
}

}  // namespace

void ServeDesktop(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.Desktop.HostServesClipboard = true;
  pc.Desktop.WakeHost = [] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  };
}

bool FollowDesktop(Machine& pc, HostWindow& view, DesktopFollow& follow, TickTime now) {
  std::string text;
  if (TakeNewTitle(pc, follow.TitleVersion, text)) follow.Title = ShortenedHome(Cp437ToUtf8(text));
  if (view.Window && follow.Title != SDL_GetWindowTitle(view.Window))
    SDL_SetWindowTitle(view.Window, follow.Title.c_str());
  if (TakeClipboardWrite(pc, follow.ClipboardVersion, text)) WriteSelection(follow.Selection, view.Window, text);
  std::optional<std::string> answer;
  if (TakeClipboardRead(pc)) answer = BeginSelectionRead(follow.Selection, view.Window, now);
  if (!answer) answer = SelectionTimedOut(follow.Selection, now);
  if (!answer) return false;
  AnswerClipboardRead(pc, std::move(*answer));
  return true;
}

bool FollowDesktopEvent(Machine& pc, DesktopFollow& follow, const SDL_Event& event, TickTime now) {
  std::optional<std::string> answer = FollowSelectionEvent(follow.Selection, event, now);
  if (!answer) return false;
  AnswerClipboardRead(pc, std::move(*answer));
  return true;
}

namespace {
std::atomic<bool> QuestionShown{false};  // read by the close signal's thread
}  // namespace

bool CloseConfirmed(Machine& pc, HostWindow& view) {
  if (!HasUnsavedWork(pc)) return true;
  enum Answer { KeepEditing = 0, CloseWithoutSaving = 1 };
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, KeepEditing, "Keep editing"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, CloseWithoutSaving, "Close without saving"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.window = view.Window;
  box.title = "Unsaved changes - Glyfo";
  box.message = "The font has changes that are not saved. Close Glyfo and lose them?";
  box.numbuttons = 2;
  box.buttons = buttons;
  int answer = KeepEditing;
  // A box that cannot be shown must not keep the window from closing.
  QuestionShown = true;
  bool shown = SDL_ShowMessageBox(&box, &answer) == 0;
  QuestionShown = false;
  if (!shown) return true;
  return answer == CloseWithoutSaving;
}

bool CloseQuestionShown() { return QuestionShown; }

// On X11 SDL shows the box from a child process of its own, which holds the
// window's connection to the X server: unless it ends too, the window and the
// question outlive the editor. This process starts no other children.
void EndCloseQuestion() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
    for (pid_t child = 0; children >> child;) kill(child, SIGKILL);
  }
  closedir(tasks);
}

}  // namespace host
