#include "window_title.h"

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "platform/desktop.h"
#include "platform/directory.h"
#include "platform/dos_names.h"
#include "host_files/path_parts.h"

namespace {

struct WindowTitleRecord {
  bool Told = false;
  String Text;  // the title told last
};

WindowTitleRecord WindowTitle;

void Append(String& text, std::string_view part) {
  for (char character : part) AppendChar(text, static_cast<uint8_t>(character));
}

}  // namespace

String WindowTitleText() {
  String title;
  if (HasUnsavedChanges()) Append(title, "*");
  std::string_view file = EditorState.CurrentFontFile.View();
  while (!file.empty() && file.back() == ' ') file.remove_suffix(1);
  if (!file.empty()) {
    PathParts parts = SplitPath(file);
    // The directory is the host's path, in its own characters; the title, like
    // every text of the program, is told in the code page, and what the code
    // page lacks shows as "?".
    std::string directory = CodePageFromHost(parts.Directory);
    for (char& character : directory)
      if (character == 0) character = '?';
    Append(title, parts.Name);
    // A directory too long for the title is left out rather than cut.
    constexpr size_t Framing = sizeof(" () - Glyfo") - 1;
    if (!directory.empty() && title.Length + directory.size() + Framing <= 255) {
      Append(title, " (");
      Append(title, directory);
      Append(title, ")");
    }
    Append(title, " - ");
  }
  Append(title, "Glyfo");
  return title;
}

void UpdateWindowTitle() {
  String title = WindowTitleText();
  if (WindowTitle.Told && title.View() == WindowTitle.Text.View()) return;
  SetWindowTitle(title.View());
  WindowTitle.Told = true;
  WindowTitle.Text = title;
}

void ResetWindowTitle() { WindowTitle = {}; }
