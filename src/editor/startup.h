#pragma once

// The program's entry: start-up, then the main loop until an exit. Returns the exit code.
int RunGlyfo();
// The exit button's shut-down: hook removed, pointer hidden, text mode, exit code 0.
[[noreturn]] void Shutdown();
