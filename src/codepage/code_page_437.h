#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Code page 437, the character set of the PC: DOS names, typed text and the
// character codes of a font, and the Unicode (UTF-8) form the host uses.
// Pure data and functions, for the program, the hosts and the converters alike.

// The character a code shows on the PC's screen: ASCII for 20h to 7Eh, the
// pictures of 01h to 1Fh and 7Fh (smiley, notes, arrows, house), the letters,
// lines and symbols of 80h to FFh; U+0000 for code 0.
char32_t UnicodeOfCodePage(uint8_t code);

// The code of a Unicode character, or -1 where code page 437 lacks it. The
// ASCII controls U+0001 to U+001F and U+007F stand for their own codes, as
// do the pictures the PC shows for those codes.
int CodePageOfUnicode(char32_t character);

// One character of UTF-8 at text[at]: its length, or 0 when the bytes there
// are no valid UTF-8 (a stray, overlong or cut-short sequence, a surrogate).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& character);
// The characters of a UTF-8 text; each byte that starts no valid character
// becomes `broken`, and reading goes on after it.
std::u32string CharactersOfUtf8(std::string_view text, char32_t broken = U'\uFFFD');
void AppendUtf8(std::string& text, char32_t character);
