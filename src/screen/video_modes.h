#pragma once
#include <cstdint>

#include "machine/pc.h"

// Video modes (VideoModeTable, machine/pc.h) and pixel plotting through the
// banked A000h window.

constexpr int TextModeIndex = 0;    // 03h, set at shut-down
constexpr int EditorModeIndex = 1;  // 13h, 320 x 200 x 256
constexpr int16_t EditorScreenWidth = VideoModeTable[EditorModeIndex].Width;
constexpr int16_t EditorScreenHeight = VideoModeTable[EditorModeIndex].Height;

// The bank the window shows and the size of the mode last set; 0 before the first switch.
struct VideoRecord {
  int16_t CurrentBank = 0;
  int16_t ScreenWidth = 0;
  int16_t ScreenHeight = 0;
};
extern VideoRecord VideoState;

bool SetVideoMode(VideoModeRecord mode);
bool SetBank(uint16_t bank);
void PutPixel(int16_t x, int16_t y, uint8_t colour);
void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
void ResetVideoVariables();
