#pragma once
#include <cstddef>
#include <cstdint>

// PCX pictures straight into mode-13h screen memory, the editor screen
// picture the program carries, and the small 5-pixel-wide images.

extern const uint8_t EditorScreenPicture[];
extern const size_t EditorScreenPictureSize;
extern uint8_t PcxPaletteBuffer[768];

// The picture is size bytes long; damaged or short data never reads past it.
void ShowPcxPicture(const uint8_t* picture, size_t size, uint16_t x, uint16_t y, uint8_t skip);
void DrawSmallImage(const uint8_t* image, int16_t x, int16_t y, int rows);
void ResetPcxVariables();
