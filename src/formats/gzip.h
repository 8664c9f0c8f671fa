#pragma once
// gzip-compressed inputs (.psf.gz, .pcf.gz), unpacked through zlib.
#include <string>

#include "font_formats.h"

constexpr size_t MostUnpacked = 16u << 20;  // far beyond any bitmap font

bool IsGzip(const Bytes& bytes);
// Inflates a gzip stream into out; empty when it is whole, else what is wrong.
std::string Gunzip(const Bytes& packed, Bytes& out);
