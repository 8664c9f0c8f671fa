#pragma once
#include <SDL.h>

#include <cstdint>

#include "machine/machine.h"

namespace host {

using PaletteColours = Uint32[256];

// A frame's palette in a surface's format, kept from one present to the next:
// a motion of the arrow leaves both alone, and mapping 256 colours through
// SDL at each one cost as much as drawing the arrow.
struct MappedPalette {
  uint64_t Version = 0;  // of the frame last mapped or found the same
  uint8_t Levels[256][3] = {};
  Uint32 Format = SDL_PIXELFORMAT_UNKNOWN;
  PaletteColours Colours = {};
};

// The frame's palette in format, mapped again only when either changed.
const PaletteColours& MapPalette(MappedPalette& mapped, const Frame& frame, const SDL_PixelFormat* format);

}  // namespace host
