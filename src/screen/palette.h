#pragma once
#include <array>
#include <cstdint>

// The display's 256 colour registers and the screen-refresh switch.

struct DacColour {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
};

// The register read last by ReadDacColour.
extern DacColour DacReadBack;

// Sixteen (red, green, blue) triples: the shape of a font's palette.
using ColourTable16 = std::array<uint8_t, 48>;

void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ReadDacColour(uint8_t index);
void SetFontPalette(uint8_t first, ColourTable16 table);
void SetDacBlock(uint8_t first, const uint8_t* table, uint8_t count);
void ScreenRefreshOff();
void ScreenRefreshOn();
void ResetPaletteVariables();
