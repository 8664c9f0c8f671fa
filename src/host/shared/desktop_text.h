#pragma once
#include <string>
#include <string_view>

namespace host {

// The desktop's text (a clipboard's, a title) in code page 437 on the
// program's side and UTF-8 on the host's; line ends and tabs are themselves
// on both sides. A character the code page lacks reaches the program as "?",
// and its text ends at a 0.
std::string Cp437ToUtf8(std::string_view text);
std::string Utf8ToText(std::string_view utf8);

}  // namespace host
