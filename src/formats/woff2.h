#pragma once
// WOFF2, the web's compressed form of the TrueType and colour fonts, made by
// Google's woff2 library (Debian's libwoff2enc); only where the build has it.
#include "font_formats.h"

// The TrueType export, and the colour font's, as WOFF2; empty when the
// library fails.
Bytes ExportTtfWoff2(const FontImage& font, const FontNames& names = {});
Bytes ExportColrWoff2(const FontImage& font, const FontNames& names = {});
