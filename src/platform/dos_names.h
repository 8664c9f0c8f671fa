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

// The DOS names of a directory's host names (given sorted, "." and ".."
// left out), in the same order. A name that fits keeps it in capitals;
// every other one gets an alias such as MYLONG~1.GLY. Names that fit are
// served first, so an alias never takes the name of a file that has it.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames);

// DOS wildcard matching with * and ? on base and extension; "*" matches
// every name.
bool MatchesPattern(std::string_view pattern, std::string_view dosName);
