#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Host file names as DOS shows them, and names as DOS accepts them. DOS
// names are 8.3 names in code page 437.

// The code page 437 form of a UTF-8 host name; a character that code page
// 437 lacks, or a byte that is no valid UTF-8, becomes the code 0, which no
// name may hold.
std::string CodePageFromHost(std::string_view hostName);
// The UTF-8 host form of a code page 437 name.
std::string HostFromCodePage(std::string_view dosName);

uint8_t UpperCodePage(uint8_t character);
std::string UpperName(std::string_view name);

// 0 for a name that DOS accepts as a file in the current directory (up to
// 8 characters, optionally a dot and 1 to 3 more, all allowed ones; any
// case), else its DOS code: 3 for a path, a drive, a bad character or
// length, 5 for a device name.
uint16_t CheckDosName(std::string_view name);

// Every host name also has an alias made from the name alone, whatever else
// the directory holds: up to 3 characters of its base, "#", 4 letters and
// digits of a hash of the whole host name, and up to 3 characters of its
// extension (My Font.gly gives MYF#BU1G.GLY). So an alias names the same
// file however the directory changes around it. Every character of an alias
// is one the built-in font draws ("~", the usual mark, is an empty cell in it).
constexpr size_t AliasBaseLength = 3;
constexpr size_t AliasHashLength = 4;
constexpr char AliasMark = '#';
std::string AliasOf(std::string_view hostName);

// The host name in capitals where it fits as a DOS name and the built-in
// font draws each of its characters, else "".
std::string PlainDosName(std::string_view hostName);

// Whether a DOS name in capitals names the host file: its plain name (the
// host name in capitals, where DOS accepts that, drawn or not) or its alias.
bool NamesHostFile(std::string_view hostName, std::string_view upperDosName);

// The names a listing shows for a directory's host names ("." and ".." left
// out), in the same order: the plain name where it fits, is drawn whole and
// no other host name has it too (they differ only in case), else the alias.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames);

// DOS wildcard matching with * and ? on base and extension; "*" matches
// every name.
bool MatchesPattern(std::string_view pattern, std::string_view dosName);
// The same with the pattern expanded once, for a whole directory: its 11
// characters, base and extension filled, each "*" turned into "?".
std::string ExpandPattern(std::string_view pattern);
bool MatchesExpanded(std::string_view expandedPattern, std::string_view dosName);
