#pragma once
#include <cstdint>
#include <string_view>

// The PC as the program sees it: software interrupts, I/O ports, the screen
// window, the vector table, the wait for the next tick and standard output.
// These are the only ways the program's code reaches the machine, and the
// names here are shared by both sides of it.

// The register record a DOS program hands to a software interrupt. Only the
// registers the program's calls use are modelled; ES:DX, where a call takes a
// table, is a plain pointer.
struct Registers {
  uint16_t AX = 0;
  uint16_t BX = 0;
  uint16_t CX = 0;
  uint16_t DX = 0;
  const void* EsDx = nullptr;
};

inline uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
inline uint16_t MakeWord(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>((high << 8) | low);
}

// An interrupt handler is a plain function; "calling it as an interrupt
// would" is calling it.
using InterruptHandler = void (*)();

constexpr uint8_t TimerTickVector = 0x1C;

// The VGA colour registers' ports: a write index, a read index and the data
// port that takes or gives three 6-bit levels per register.
constexpr uint16_t DacReadIndexPort = 0x3C7;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;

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
