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

namespace {

// One read serves whoever asked for it: the program, the overview's sample
// line, or both. True when the program was answered.
bool DeliverClipboardText(Machine& pc, HostWindow& view, std::string text) {
  if (view.Overview.PasteWanted) PasteIntoSample(view.Overview, Cp437ToUtf8(text));
  if (!ClipboardReadWanted(pc)) return false;
  AnswerClipboardRead(pc, std::move(text));
  return true;
}

}  // namespace

bool FollowDesktop(Machine& pc, HostWindow& view, DesktopFollow& follow, TickTime now) {
  std::string text;
  if (TakeNewTitle(pc, follow.TitleVersion, text)) follow.Title = ShortenedHome(Cp437ToUtf8(text));
  if (view.Window && follow.Title != SDL_GetWindowTitle(view.Window))
    SDL_SetWindowTitle(view.Window, follow.Title.c_str());
  if (TakeClipboardWrite(pc, follow.ClipboardVersion, text)) WriteSelection(follow.Selection, view.Window, text);
  std::optional<std::string> answer;
  if (TakeClipboardRead(pc) || view.Overview.PasteWanted)
    answer = BeginSelectionRead(follow.Selection, view.Window, now);
  if (!answer) answer = SelectionTimedOut(follow.Selection, now);
  if (!answer) return false;
  return DeliverClipboardText(pc, view, std::move(*answer));
}

bool FollowDesktopEvent(Machine& pc, HostWindow& view, DesktopFollow& follow, const SDL_Event& event, TickTime now) {
  std::optional<std::string> answer = FollowSelectionEvent(follow.Selection, event, now);
  if (!answer) return false;
  return DeliverClipboardText(pc, view, std::move(*answer));
}

namespace {
std::atomic<bool> QuestionShown{false};  // read by the close signal's thread
bool AnsweredCloseWithoutSaving = false;

// A save asked for by the question's "Save": the tick it was asked at, for
// telling when the program has had a pass of its main loop after it.
bool SaveAsked = false;
uint64_t SaveAskedAt = 0;

// A save can write where the title names the font's file ("NAME (DIR) -
// Glyfo", not the start-up font's bare "Glyfo") and the program is in its
// main loop, not reading keys into a text field.
bool SaveCanWrite(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.Desktop.Title.find(" - ") != std::string::npos && !pc.WaitingForKey;
}
}  // namespace

CloseAnswer AskBeforeClose(Machine& pc, HostWindow& view) {
  if (!HasUnsavedWork(pc)) return CloseAnswer::Close;
  bool saveOffered = SaveCanWrite(pc);
  // Enter is never the answer that loses the work: Save where it is offered,
  // else Keep editing, as Escape is.
  const SDL_MessageBoxButtonData withSave[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(CloseAnswer::Save), "Save"},
      {0, static_cast<int>(CloseAnswer::Close), "Close without saving"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(CloseAnswer::KeepEditing), "Keep editing"},
  };
  const SDL_MessageBoxButtonData withoutSave[] = {
      {0, static_cast<int>(CloseAnswer::Close), "Close without saving"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       static_cast<int>(CloseAnswer::KeepEditing), "Keep editing"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.window = view.Window;
  box.title = "Unsaved changes - Glyfo";
  box.message = saveOffered ? "The font has changes that are not saved. Save them before closing?"
                            : "The font has changes that are not saved. Close Glyfo and lose them?";
  box.numbuttons = saveOffered ? 3 : 2;
  box.buttons = saveOffered ? withSave : withoutSave;
  int answer = static_cast<int>(CloseAnswer::KeepEditing);
  // A box that cannot be shown must not keep the window from closing.
  QuestionShown = true;
  bool shown = SDL_ShowMessageBox(&box, &answer) == 0;
  QuestionShown = false;
  if (!shown) return CloseAnswer::Close;
  AnsweredCloseWithoutSaving = static_cast<CloseAnswer>(answer) == CloseAnswer::Close;
  return static_cast<CloseAnswer>(answer);
}

// The save is the program's own, asked for as the person would: Ctrl+S.
void SaveBeforeClose(Machine& pc) {
  PushKey(pc, 19, 0x1F);
  std::lock_guard<std::mutex> hold(pc.Lock);
  SaveAsked = true;
  SaveAskedAt = pc.Ticks;
}

bool SaveBeforeClosePending() { return SaveAsked; }

void FinishSaveBeforeClose(Machine& pc) {
  if (!SaveAsked) return;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    // The main loop takes the key at the next tick and waits for the one after.
    if (!pc.ProgramEnded && !(pc.WaitingForTick && pc.WaitStartTick > SaveAskedAt)) return;
    SaveAsked = false;
  }
  // A failed save keeps the editor, and the frown and its word on the screen.
  if (!HasUnsavedWork(pc)) RequestClose(pc);
}

bool CloseQuestionShown() { return QuestionShown; }

bool ClosedWithoutSaving() { return AnsweredCloseWithoutSaving; }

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
