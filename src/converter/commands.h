#pragma once
#include "arguments.h"

// Exit codes: 0 done, 1 a bad input or a file that cannot be written, 2 a usage error.
constexpr int ExitDone = 0;
constexpr int ExitBadInput = 1;
constexpr int ExitUsage = 2;

int RunCommand(const CommandLine& line);
