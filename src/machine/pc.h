#pragma once
#include <cstdint>
#include <string_view>

#include "interrupt_vectors.h"
#include "registers.h"

// The PC as the program sees it: software interrupts, I/O ports, the screen
// window, the vector table, the wait for the next tick and standard output.
// These are the only ways the program's code reaches the machine.

// Thrown out of the program's waits once the host has asked it to end (the
// window was closed); the program's entry catches it and shuts down.
struct CloseRequest {};

void Int10h(Registers& regs);  // video BIOS with VESA functions
void Int16h(Registers& regs);  // keyboard BIOS: AH=0 waits for a key (AH scan, AL char)
void Int33h(Registers& regs);  // mouse driver
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);
uint8_t* ScreenWindow();  // A000h:0000, 64 KiB into banked video memory
InterruptHandler ReadVectorTable(uint8_t vector);
void WriteVectorTable(uint8_t vector, InterruptHandler handler);
void WaitForTick();  // blocks until the next timer tick; an idle PC uses no CPU
void WriteConsole(std::string_view text);
