/*
 * Knows gzip data by its first two bytes and inflates it in pieces of 64 KiB. Gunzip appends to
 * out, so what out already holds stays there and counts towards the limit.
 */
#include "gzip.h"

#include <zlib.h>

bool IsGzip(const Bytes& bytes) { return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B; }

std::string Gunzip(const Bytes& packed, Bytes& out) {
  z_stream stream = {};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return "cannot be unpacked (zlib)";
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  Bytes chunk(1 << 16);
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), chunk.data(), stream.next_out);
    // Checked after each piece, so a small input cannot unpack without bound; the status only ends
    // the loop, and the size picks the message.
    if (out.size() > MostUnpacked) status = Z_MEM_ERROR;
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // the stream ends early
  }
  inflateEnd(&stream);
  if (status == Z_STREAM_END) return "";
  if (out.size() > MostUnpacked) return "unpacks to more than 16 MiB";
  return status == Z_BUF_ERROR ? "is cut short inside its gzip data" : "has damaged gzip data";
}
