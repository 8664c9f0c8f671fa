#pragma once
#include <string>

namespace host {

// What the window remembers between runs, in the user's configuration
// directory: $XDG_CONFIG_HOME/glyfo/settings, or ~/.config/glyfo/settings
// where XDG_CONFIG_HOME is unset, empty or not an absolute path. A line
// "overview hidden" or "overview shown"; lines of other names are kept.

std::string WindowSettingsPath();
// Shown unless the file says hidden (no file, an unreadable one: shown).
bool OverviewRemembered();
// Writes the choice, beside the other lines (a new file, renamed over the
// old one); false, and nothing changed, where it cannot.
bool RememberOverview(bool shown);

}  // namespace host
