#pragma once
// Whole files in and out, every call through the host's door. An output is
// saved as every file is (host_files/new_files.h): whole before it is named,
// so a failure or a kill leaves nothing behind; "-" is standard input or
// output, and only a regular file or "-" is read.
#include <string>

#include "formats/font_formats.h"

constexpr size_t MostInput = 64u << 20;

// An empty result when the file was read whole; else what went wrong.
std::string ReadInputFile(const std::string& path, Bytes& bytes);
// Only regular files are made, each by rename. Without force an existing
// output is refused, even one that appears while we write. An output that is
// a device or a FIFO is written into as it is, and /dev/stdout, /dev/stderr
// and /dev/fd/N are their descriptors; a symbolic link is followed to its
// file (made where it dangles) unless force replaces the link itself. The
// copies that killed runs left in the output's directory are removed first.
std::string WriteOutputFile(const std::string& path, const Bytes& bytes, bool force);
// For an output already written by this run that a later failure undoes.
void RemoveOutputFile(const std::string& path);
bool OutputExists(const std::string& path);
// Runs work with standard error sent nowhere: an outside library (Debian's
// libwoff2 says how much it compressed) must not add lines to glyfo-font's.
void WithoutLibraryMessages(void (*work)(void* context), void* context);
// The name after a path's last '/'.
std::string BaseName(const std::string& path);
