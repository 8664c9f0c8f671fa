// The host's file and directory calls: only src/platform/os_calls.cpp, the
// one door that the fault tests can make fail, makes them. Forced into every
// program source but that one, after host_things.h or platform.h.
#pragma once
#pragma GCC poison open openat creat read pread write pwrite close fsync fdatasync ftruncate truncate unlink unlinkat \
    link linkat symlink renameat mkdir rmdir chdir fchdir getcwd opendir fdopendir readdir closedir fstat fstatat     \
        lstat fchmod chmod fchown chown lseek realpath dup dup2 fstatvfs access faccessat
