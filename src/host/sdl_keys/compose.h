#pragma once
#include <string>

namespace host {

// The X input method's compose table, kept to what Glyfo can take. With no
// table of the user's own (XCOMPOSEFILE or ~/.XCompose), Xlib parses the
// locale's whole table, thousands of sequences for characters code page 437
// mostly lacks, at every start of the window. The same table filtered to the
// sequences whose result code page 437 has types the same text into Glyfo in
// a fraction of the time.

// The compose file at path, its includes followed (%L is localeFile, %S the
// system's locale directory, %H home), with only the sequences whose result
// is one typeable code page 437 character.
std::string CodePageComposeTable(const std::string& path, const std::string& localeFile,
                                 const std::string& systemDirectory, const std::string& home);
// The locale's compose file as Xlib finds it through compose.dir (and
// locale.alias), or "" when there is none.
std::string LocaleComposeFile(const std::string& systemDirectory, const std::string& locale);
// Points Xlib at the filtered table of the user's locale, unless the user has
// a table of their own or the locale is not UTF-8; before the window system starts.
void UseCodePageComposeTable();

}  // namespace host
