#pragma once
#include <cstdint>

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
