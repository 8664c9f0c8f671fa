#include "window_title.h"

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "platform/desktop.h"
#include "platform/directory.h"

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
    size_t separator = file.rfind(DirectorySeparator);
    if (separator == std::string_view::npos) {
      Append(title, file);
    } else {
      Append(title, file.substr(separator + 1));
      Append(title, " (");
      Append(title, separator == 0 ? file.substr(0, 1) : file.substr(0, separator));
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
