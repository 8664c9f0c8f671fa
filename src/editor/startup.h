#pragma once

// The program's entry: start-up, then the main loop until an exit. Returns the exit code.
int RunGlyfo();
// Runs body with every way out of the program taken care of: a closed window
// shuts down as the exit button does, and whatever ends the program (the exit
// button, a run-time stop) leaves with the tick hook removed and text mode set.
int RunProgram(void (*body)());
// Every variable of every part of the program at its start value (zero, or
// its initial value), also when one process runs the program more than once,
// as the headless PC of the tests does: start-up calls it, and so does every test fixture.
void ResetProgramVariables();
// The exit button's shut-down: hook removed, pointer hidden, text mode, exit code 0.
[[noreturn]] void Shutdown();
