#pragma once
#include <cstdint>
#include <span>

// The display's 256 colour registers and the screen-refresh switch.

struct DacColour {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
};

// The register read last by ReadDacColour.
extern DacColour DacReadBack;

void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ReadDacColour(uint8_t index);
// Sixteen (red, green, blue) triples, a font's palette, from register first on.
void SetFontPalette(uint8_t first, std::span<const uint8_t, 48> table);
void SetDacBlock(uint8_t first, const uint8_t* table, uint8_t count);
void ScreenRefreshOff();
void ScreenRefreshOn();
void ResetPaletteVariables();
