// Forced into the sources of src/platform, which wraps the host's files and
// directories as DOS services: the system headers it may use come before the
// poison of host_things.h, which holds for it too.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include "host_things.h"
