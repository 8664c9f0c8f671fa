/*
 * Appends big-endian fields to a byte buffer and joins finished tables into a font file.
 * AssembleSfnt writes the directory from computed offsets before it appends the data, so both
 * loops must walk the sorted tables with the same padding.
 */
#include "sfnt_tables.h"

#include <algorithm>

void PutU8(Bytes& out, uint32_t value) { out.push_back(static_cast<uint8_t>(value)); }

void PutU16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void PutI16(Bytes& out, int value) { PutU16(out, static_cast<uint32_t>(value) & 0xFFFF); }

void PutU32(Bytes& out, uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}

void PutTag(Bytes& out, const std::string& tag) { out.insert(out.end(), tag.begin(), tag.begin() + 4); }

void SetU32At(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void PutSearchFields(Bytes& out, uint32_t count, uint32_t size) {
  // Finds the largest power of two within count, which must be at least 1. Eleven entries of 16
  // bytes give 8, so the fields are 128, 3 and 48.
  uint32_t power = 1, log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  PutU16(out, power * size);
  PutU16(out, log);
  PutU16(out, (count - power) * size);
}

uint32_t TableChecksum(const uint8_t* data, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i < size; i += 4) {
    uint32_t word = 0;
    // Bytes past the end count as zero, so the sum equals that of the padded table.
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < size ? data[i + k] : 0);
    sum += word;
  }
  return sum;
}

Bytes AssembleSfnt(std::vector<SfntTable> tables) {
  std::sort(tables.begin(), tables.end(), [](const SfntTable& a, const SfntTable& b) { return a.Tag < b.Tag; });
  auto count = static_cast<uint32_t>(tables.size());
  Bytes out;
  PutU32(out, 0x00010000);  // TrueType outlines
  PutU16(out, count);
  PutSearchFields(out, count, 16);
  size_t offset = 12 + 16 * tables.size();
  size_t head = 0;
  for (const auto& table : tables) {
    PutTag(out, table.Tag);
    PutU32(out, TableChecksum(table.Data.data(), table.Data.size()));
    PutU32(out, static_cast<uint32_t>(offset));
    PutU32(out, static_cast<uint32_t>(table.Data.size()));
    if (table.Tag == "head") head = offset;
    // Rounds up to a multiple of four: 54 bytes take 56. The directory keeps the unpadded size.
    offset += (table.Data.size() + 3) / 4 * 4;
  }
  for (const auto& table : tables) {
    out.insert(out.end(), table.Data.begin(), table.Data.end());
    out.resize((out.size() + 3) / 4 * 4, 0);
  }
  // The field must still be zero while the file is summed. No table can start at offset 0, so 0
  // means there is no head.
  if (head) SetU32At(out, head + 8, 0xB1B0AFBAu - TableChecksum(out.data(), out.size()));
  return out;
}
