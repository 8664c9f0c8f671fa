#pragma once
// A directory's names and the making of a path's directories, through the
// door of os_calls.h, for the host's own files (the window's settings and
// copies of work, the samples' copies).
#include <sys/types.h>

#include <string>
#include <vector>

// The names in directory (an open descriptor, which stays open), but "." and
// "..", in the order the file system gives them. False, with errno set, when
// it cannot be read to its end; names holds what was read.
bool ListNames(int directory, std::vector<std::string>& names);
// Each directory of the path made with mode where it is missing; false, with
// errno set, when one cannot be made.
bool MakeDirectories(const std::string& path, mode_t mode);
