/*
 * Builds the TrueType or colour font in memory, then runs either through one shared compression
 * step.
 */
#include "woff2.h"

#include <woff2/encode.h>

#include "colr.h"
#include "ttf.h"

namespace {

Bytes Compressed(const Bytes& sfnt) {
  size_t size = woff2::MaxWOFF2CompressedSize(sfnt.data(), sfnt.size());
  Bytes out(size);
  if (!woff2::ConvertTTFToWOFF2(sfnt.data(), sfnt.size(), out.data(), &size)) return {};
  // The encoder has replaced the bound in size with the length written.
  out.resize(size);
  return out;
}

}  // namespace

Bytes ExportTtfWoff2(const FontImage& font, const FontNames& names) { return Compressed(ExportTtf(font, names)); }

Bytes ExportColrWoff2(const FontImage& font, const FontNames& names) { return Compressed(ExportColr(font, names)); }
