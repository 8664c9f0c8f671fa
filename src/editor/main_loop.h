#pragma once
#include <cstdint>

// Hit regions are in MouseState coordinates, bounds included.
struct HitRegion {
  uint16_t YFrom, YTo, XFrom, XTo;
};

// The controls, in the order their regions are tested.
enum Control : int {
  RedSlider,
  GreenSlider,
  BlueSlider,
  ColourSwatches,
  ListUpButton,
  ListDownButton,
  ListSelectButton,
  ExitButton,
  PreviousGlyphButton,
  NextGlyphButton,
  GlyphGrid,
  SaveButton,
  NewFontButton,
  DescriptionField,
  ModeCheckBox,
  ControlCount
};

extern const HitRegion HitRegions[ControlCount];

// Whether (x, y), in MouseState coordinates, lies in the control's region.
bool RegionHolds(Control control, uint16_t x, uint16_t y);

[[noreturn]] void RunMainLoop();
// Waits, a tick at a time, until no button is down.
void WaitForRelease();
