#pragma once
// The little-endian fields of the PC's own formats (PSF, FNT, PCF as we
// write it, binary BMFont), read and written in one place.
#include "font_formats.h"

inline void AppendLe16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void AppendLe32(Bytes& out, uint32_t value) {
  AppendLe16(out, value & 0xFFFF);
  AppendLe16(out, value >> 16);
}
inline void SetLe16At(Bytes& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}
inline void SetLe32At(Bytes& out, size_t at, uint32_t value) {
  SetLe16At(out, at, value & 0xFFFF);
  SetLe16At(out, at + 2, value >> 16);
}
inline uint32_t Le16At(const Bytes& in, size_t at) { return in[at] | in[at + 1] << 8; }
inline uint32_t Le32At(const Bytes& in, size_t at) { return Le16At(in, at) | Le16At(in, at + 2) << 16; }
