#pragma once
#include <cstdint>
#include <string_view>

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
// Takes the code, and the failed call noted with it.
uint16_t TakeIoError();
// Notes the host call behind the failure about to be set, for the reason a
// run-time stop hands the host: the operation ("create"), the name the
// program gave, and errno (0 where the platform itself refused).
void NoteFailedCall(const char* operation, std::string_view name, int hostError);
// Hands the host the cause of the last failure taken, for what the program
// was doing (operation, on the file name, a path where one can be told), so
// that it can tell a person: "cannot save FONT.GLY in DIR: No space left on device".
void ReportLastFailure(const char* operation, std::string_view name);
// A pending code stops the program with the run-time's message, which names
// the caller's file and line. The builtins, not std::source_location: GCC,
// clang and emscripten all take them.
void CheckIoError(const char* file = __builtin_FILE(), int line = __builtin_LINE());
[[noreturn]] void EndProgram(int code);
void ResetRuntimeVariables();
