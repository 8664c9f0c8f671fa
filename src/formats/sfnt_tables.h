#pragma once
// The OpenType container: big-endian fields, and the table directory with
// its checksums, four-byte alignment and the head table's adjustment.
#include <string>

#include "font_formats.h"

struct SfntTable {
  std::string Tag;  // four characters
  Bytes Data;
};

// Big-endian writing, the way every OpenType table stores its fields.
void PutU8(Bytes& out, uint32_t value);
void PutU16(Bytes& out, uint32_t value);
void PutI16(Bytes& out, int value);
void PutU32(Bytes& out, uint32_t value);
void PutTag(Bytes& out, const std::string& tag);
void SetU32At(Bytes& out, size_t at, uint32_t value);

// The searchRange, entrySelector and rangeShift of count entries of size bytes.
void PutSearchFields(Bytes& out, uint32_t count, uint32_t size);

uint32_t TableChecksum(const uint8_t* data, size_t size);
// The font file: a TrueType header, the tables sorted by tag, each padded to
// four bytes, and head's checkSumAdjustment (at offset 8 of head) set so the
// whole file sums to B1B0AFBA.
Bytes AssembleSfnt(std::vector<SfntTable> tables);
