// Forced into the sources of the program's layers above src/platform and of
// src/codepage: no host thing, and no host file call either.
#pragma once
#include "host_things.h"
#include "door.h"

// What is left of the host's system calls; the names that are also a
// structure's (stat, statvfs) are kept out by the include paths instead.
#pragma GCC poison getpid geteuid getuid ioctl mmap pipe
