// Forced into every source of the program's layers (src/codepage, src/platform,
// src/screen, src/input, src/font, src/editor) by CMake: the compiler refuses
// the host things those layers must not call, however they were declared.
// The standard headers the layers may use come first, so that the names they
// declare are there before the poison; a header included later that still
// names a poisoned thing (<cstdio>, <thread>, <SDL2/SDL.h>, machine/machine.h)
// fails where it names it.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// They are macros in the C library; poisoned, they are names.
#undef stdin
#undef stdout
#undef stderr

// Standard output and C streams: the program writes through WriteConsole and
// reads and writes files through platform/files.h.
#pragma GCC poison stdin stdout stderr printf fprintf vprintf vfprintf dprintf vdprintf puts fputs putchar fputc putc  \
    fwrite fflush perror scanf fscanf vscanf getchar fgets fgetc getc fread fopen freopen fdopen fclose tmpfile tmpnam \
        popen pclose remove rename cout cerr clog cin wcout wcerr

// The host's environment and processes: DOS has neither; the program ends
// through EndProgram.
#pragma GCC poison getenv secure_getenv setenv putenv unsetenv clearenv system exit _Exit quick_exit abort atexit \
    at_quick_exit fork vfork execl execlp execle execv execvp execve kill raise signal

// Temporary files: a save goes through its copy beside the file, in platform/files.cpp.
#pragma GCC poison mkstemp mkstemps mkostemp mkdtemp mktemp

// Clocks, sleeps and threads: the program counts timer ticks (vector 1Ch) and
// waits with WaitForTick; the machine runs it on its thread.
#pragma GCC poison time clock clock_gettime gettimeofday difftime mktime localtime gmtime strftime sleep usleep \
    nanosleep alarm chrono thread jthread this_thread mutex condition_variable pthread_create pthread_join

// The window and the emulated PC's host side: the program reaches the machine
// only through machine/pc.h.
#pragma GCC poison host SDL_Init SDL_Delay SDL_GetTicks SDL_CreateWindow SDL_PollEvent
