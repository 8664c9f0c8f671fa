#pragma once
#include <cstdint>

#include "dos_errors.h"

// The run-time's error bookkeeping and its ways out of the program.

// Code of the last failed file operation, 0 when none.
extern uint16_t PendingIoError;

// Thrown by EndProgram and caught at the program's entry, so that ending the
// program unwinds the program thread instead of leaving it mid-call.
struct ProgramEnd {
  int Code;
};

void SetIoError(uint16_t code);
uint16_t TakeIoError();
// A pending code stops the program with the run-time's message, which names
// the caller's file and line. The builtins, not std::source_location: GCC,
// clang and emscripten all take them.
void CheckIoError(const char* file = __builtin_FILE(), int line = __builtin_LINE());
[[noreturn]] void EndProgram(int code);
void ResetRuntimeVariables();
