#include "desktop.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <string_view>

#include "codepage/code_page_437.h"

namespace host {

namespace {

// The clipboard's and the title's text is in code page 437; line ends and
// tabs are themselves on both sides.
bool IsLayout(uint8_t code) { return code == '\n' || code == '\r' || code == '\t'; }

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char character : text) {
    auto code = static_cast<uint8_t>(character);
    AppendUtf8(out, IsLayout(code) || code < 0x80 ? code : UnicodeOfCodePage(code));
  }
  return out;
}

std::string Utf8ToText(std::string_view utf8) {
  std::string out;
  for (char32_t character : CharactersOfUtf8(utf8)) {
    int code = character < 0x80 ? static_cast<int>(character) : CodePageOfUnicode(character);
    if (code == 0) break;  // the program's text ends at a 0
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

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

namespace {
// The program starts before SDL does: until then there is no event wait to
// wake, and SDL's queue must not be touched while it is being made.
std::atomic<bool> EventsStarted{false};
}  // namespace

void ServeDesktop(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  pc.Desktop.HostServesClipboard = true;
  pc.Desktop.WakeHost = [] {
    if (!EventsStarted.load()) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  };
}

void VideoStarted(Machine&) { EventsStarted.store(true); }

void FollowDesktop(Machine& pc, HostWindow& view, DesktopFollow& follow) {
  std::string text;
  if (TakeNewTitle(pc, follow.TitleVersion, text)) follow.Title = ShortenedHome(Cp437ToUtf8(text));
  if (view.Window && follow.Title != SDL_GetWindowTitle(view.Window))
    SDL_SetWindowTitle(view.Window, follow.Title.c_str());
  if (TakeClipboardWrite(pc, follow.ClipboardVersion, text)) SDL_SetClipboardText(Cp437ToUtf8(text).c_str());
  if (ClipboardReadWanted(pc)) {
    // One request of the selection's owner: "" when it holds no text.
    char* held = SDL_GetClipboardText();
    AnswerClipboardRead(pc, held != nullptr ? Utf8ToText(held) : std::string());
    SDL_free(held);
  }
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

}  // namespace host
