/*
 * Writes a font image as a Windows 2.0 raster font, bare or wrapped in a 16-bit executable as a
 * .FON, and reads fonts of version 2.0 and 3.0 from either form. The .FON export builds the bare
 * font first, then lays out the executable's tables around it and fills in the resource positions
 * once they are known. The import tells the two forms apart by the leading MZ, and ReadFnt decodes
 * the font itself in both cases. Multi-byte fields are little-endian, and offsets inside a font
 * count from that font's start, not from the file's.
 */
#include "windows_fnt.h"

#include <algorithm>
#include <string_view>

#include "little_endian.h"
#include "x11_fonts.h"

namespace {

constexpr size_t HeaderSize2 = 118, HeaderSize3 = 148;
constexpr uint8_t OemCharacterSet = 255;

// A length byte and the text, as the NE tables hold names.
void AppendCounted(Bytes& out, std::string_view text) {
  // The length has to fit one byte, so callers pass at most 255 characters.
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// The iconv name of a Windows character set, or "" for one it cannot take.
const char* CharacterSetName(uint8_t set) {
  // Set 255 needs no case here: ReadFnt takes it by position before it asks for a name.
  switch (set) {
    case 0:
      return "CP1252";
    case 204:
      return "CP1251";
    case 238:
      return "CP1250";
    case 161:
      return "CP1253";
    case 162:
      return "CP1254";
    case 177:
      return "CP1255";
    case 178:
      return "CP1256";
    case 186:
      return "CP1257";
    default:
      return "";
  }
}

// Reads one FNT at start, of size bytes at most.
FontImport ReadFnt(const Bytes& file, size_t start, size_t size, const CropRequest& crop) {
  FontImport import = StartImport(crop);
  auto fail = [&](const std::string& what) {
    import.Error = what;
    return import;
  };
  // Tested before the length, so a descriptor shorter than a font header gets this hint too.
  if (size >= 5 &&
      std::equal(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start) + 5, "info "))
    return fail("is a BMFont descriptor, not a Windows font: give --from bmfont");
  // The fixed fields read below end at byte 108, so 118 bytes cover them in both versions.
  if (size < HeaderSize2) return fail("is too short for a Windows font header");
  uint32_t version = Le16At(file, start);
  if (version != 0x200 && version != 0x300)
    return fail("is a Windows font of version " + std::to_string(version >> 8) + "." + std::to_string(version & 0xFF) +
                "; glyfo-font reads 2.0 and 3.0");
  if (Le16At(file, start + 66) & 1) return fail("is a vector font; glyfo-font reads raster fonts");
  uint32_t ascent = Le16At(file, start + 74), height = Le16At(file, start + 88);
  uint8_t set = file[start + 85];
  uint32_t first = file[start + 95], last = file[start + 96];
  uint32_t face = Le32At(file, start + 105);
  bool three = version == 0x300;
  // An entry is a 16-bit width and an offset, which has 16 bits in version 2.0 and 32 in 3.0.
  size_t table = start + (three ? HeaderSize3 : HeaderSize2), entry = three ? 6 : 4;
  if (three && size < HeaderSize3) return fail("is too short for a Windows 3.0 font header");
  if (last < first) return fail("has a last character before its first");
  // Characters 32 to 132 in a 2.0 font need 101 entries of 4 bytes, so their table runs from 118
  // to 522. The closing sentinel entry is not read and may be absent.
  if (table + (last - first + 1) * entry > start + size) return fail("is cut short inside its character table");
  BitmapEncoding map;
  if (set == OemCharacterSet) {
    map.Kind = BitmapEncoding::Position;
  } else if (std::string name = CharacterSetName(set); name.empty()) {
    return fail("is in Windows character set " + std::to_string(set) + ", which glyfo-font cannot map to Unicode");
  } else if (std::string error = ChooseBitmapEncoding("MICROSOFT", name, map, import.Note); !error.empty()) {
    return fail(error);
  }
  bool found = false;
  for (uint32_t character = first; character <= last; ++character) {
    size_t at = table + (character - first) * entry;
    uint32_t width = Le16At(file, at), offset = three ? Le32At(file, at + 2) : Le16At(file, at + 2);
    int code = CodeOfEncoding(map, character);
    // Skipped before the bounds check, so a bad offset of a character the font does not use does
    // no harm.
    if (code < FirstCode || code > LastCode) continue;
    size_t columns = (width + 7) / 8;
    // The offset is compared first, so that size - offset cannot wrap below zero.
    if (offset > size || columns * height > size - offset) return fail("has a glyph past its end");
    // Each column of 8 pixels a byte a row, column after column.
    for (size_t column = 0; column < columns; ++column)
      for (uint32_t r = 0; r < height; ++r) {
        // With 8 rows, row 3 of the second column of bytes is byte 8 + 3 = 11 of the glyph.
        uint8_t byte = file[start + offset + column * height + r];
        for (int bit = 0; bit < 8; ++bit) {
          if (!(byte & (0x80 >> bit))) continue;
          int c = static_cast<int>(column * 8) + bit;
          // Padding bits: a glyph 12 pixels wide takes two bytes a row, and the last 4 bits are
          // ignored.
          if (c >= static_cast<int>(width)) continue;
          if (!PlaceImportedPixel(import, code, static_cast<int>(r), c))
            return fail("has a glyph (code " + std::to_string(code) + ") that does not fit in " +
                        (import.LargeSide ? "64 x 64" : std::string("8 x 8") + CropHint));
        }
      }
    found = true;
  }
  if (!found) return fail(NoCodesError());
  std::string name;
  // A face offset of 0 means no name. The name ends at its zero byte or at the end of the font,
  // whichever comes first.
  for (size_t at = start + face; face != 0 && at < start + size && file[at] != 0; ++at)
    name += file[at] >= 32 && file[at] < 127 ? static_cast<char>(file[at]) : '_';
  SetDescription(import.Font, name.substr(0, DescriptionSize));
  FinishImport(import, crop, static_cast<int>(ascent));
  return import;
}

}  // namespace

// The parts follow one another without gaps: the header of 118 bytes, 102 table entries of 4
// bytes, the bitmaps from 526, and the face name from 1334 with its ending zero. The bitmap
// offsets therefore fit the 16 bits that version 2.0 gives them.
Bytes ExportWindowsFnt(const FontImage& font, const FontNames& names) {
  constexpr uint32_t First = 32, Last = LastCode, Count = Last - First + 1;
  std::string face = PrintableAscii(FamilyName(font, names));
  if (face.empty()) face = "Glyfo";
  // With the ending zero this makes 32 bytes, the longest face name Windows takes.
  face = face.substr(0, 31);
  size_t table = HeaderSize2, bitmaps = table + (Count + 1) * 4, faceAt = bitmaps + Count * CellSize;
  Bytes out(faceAt + face.size() + 1, 0);
  SetLe16At(out, 0, 0x200);
  SetLe32At(out, 2, static_cast<uint32_t>(out.size()));
  // The field is 60 bytes, from 6 to 65; cutting at 59 keeps a zero at its end and the type field
  // at 66 untouched.
  std::string copyright = PrintableAscii(NameText(names.Copyright)).substr(0, 59);
  std::copy(copyright.begin(), copyright.end(), out.begin() + 6);
  SetLe16At(out, 66, 0);                   // raster
  SetLe16At(out, 68, CellSize * 72 / 96);  // points at 96 dpi
  SetLe16At(out, 70, 96);
  SetLe16At(out, 72, 96);
  SetLe16At(out, 74, AscentRows);
  SetLe16At(out, 83, 400);       // regular weight
  out[85] = OemCharacterSet;     // code page 437
  SetLe16At(out, 86, CellSize);  // fixed width
  SetLe16At(out, 88, CellSize);
  out[90] = 0x30;  // modern, fixed pitch
  SetLe16At(out, 91, CellSize);
  SetLe16At(out, 93, CellSize);
  out[95] = First;
  out[96] = Last;
  // Both characters are counted from the first one, so 0 means 32.
  out[97] = 0;  // the default character: the space
  out[98] = 0;  // the break character: the space
  SetLe16At(out, 99, 2);
  SetLe32At(out, 105, static_cast<uint32_t>(faceAt));
  SetLe32At(out, 113, static_cast<uint32_t>(bitmaps));
  for (uint32_t i = 0; i <= Count; ++i) {  // the last entry: the sentinel Windows expects
    SetLe16At(out, table + i * 4, CellSize);
    // The sentinel repeats the last glyph's offset, which keeps it inside the bitmaps.
    SetLe16At(out, table + i * 4 + 2, static_cast<uint32_t>(bitmaps + std::min(i, Count - 1) * CellSize));
  }
  for (uint32_t i = 0; i < Count; ++i)
    for (int r = 0; r < CellSize; ++r)
      out[bitmaps + i * CellSize + static_cast<size_t>(r)] = i == 0 ? 0 : InkRow(font, static_cast<int>(First + i), r);
  std::copy(face.begin(), face.end(), out.begin() + static_cast<long>(faceAt));
  return out;
}

// The order of steps matters: the tables are appended with empty resource entries, and place then
// adds each resource and fills in its entry.
Bytes ExportWindowsFon(const FontImage& font, const FontNames& names) {
  Bytes fnt = ExportWindowsFnt(font, names);
  // Read back from the finished font, without its ending zero, so that the directory and the
  // description carry the same shortened name.
  std::string face(fnt.begin() + static_cast<long>(Le32At(fnt, 105)), fnt.end() - 1);
  std::string module;
  // Spaces are dropped and letters raised, up to 8 characters: "Glyfo font" becomes GLYFOFON.
  for (char c : face)
    if (c != ' ' && module.size() < 8) module += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // The DOS header, and the stub that says what the file is when DOS runs it.
  constexpr size_t Ne = 0x80, NeHeader = 0x40;
  constexpr uint32_t Shift = 4;  // resources at 16-byte boundaries
  constexpr uint8_t Stub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  // The 14 stub bytes and this text of 43 end at 0x79, below the NE header at 0x80.
  constexpr std::string_view Message = "This program cannot be run in DOS mode.\r\r\n$";
  Bytes out(Ne, 0);
  out[0] = 'M';
  out[1] = 'Z';
  SetLe16At(out, 2, Ne);  // bytes in its one page
  SetLe16At(out, 4, 1);
  SetLe16At(out, 8, 4);  // a header of 4 paragraphs
  SetLe16At(out, 0x0C, 0xFFFF);
  SetLe16At(out, 0x10, 0xB8);
  SetLe16At(out, 0x18, 0x40);
  // Where the NE header starts; ImportWindowsFont follows this field.
  SetLe32At(out, 0x3C, Ne);
  std::copy(std::begin(Stub), std::end(Stub), out.begin() + 0x40);
  std::copy(Message.begin(), Message.end(), out.begin() + 0x40 + sizeof Stub);

  // The NE header's tables: resources (the font directory and the font),
  // resident names (the module), imported names and entries (none), and the
  // description Windows shows, among the non-resident names.
  Bytes resources;
  AppendLe16(resources, Shift);
  for (uint32_t type : {0x8007u, 0x8008u}) {  // RT_FONTDIR, RT_FONT: one each, placed below
    AppendLe16(resources, type);
    AppendLe16(resources, 1);
    AppendLe32(resources, 0);
    for (int field = 0; field < 6; ++field) AppendLe16(resources, 0);
  }
  // A type of 0 ends the list, and the import stops there.
  AppendLe16(resources, 0);
  // The name's distance from the start of the resource table, which the directory's entry uses as
  // its id.
  size_t directoryName = resources.size();
  AppendCounted(resources, "FONTDIR");
  resources.push_back(0);
  Bytes resident;
  AppendCounted(resident, module.empty() ? "FONT" : module);
  AppendLe16(resident, 0);
  resident.push_back(0);
  Bytes nonresident;
  // Cut to what the length byte can hold.
  AppendCounted(nonresident, ("FONTRES 100,96,96 : " + face + " 8").substr(0, 255));
  AppendLe16(nonresident, 0);
  nonresident.push_back(0);
  // These offsets count from the NE header. The import names take one zero byte and the entry
  // table two, the three zeros appended further down.
  size_t residentAt = NeHeader + resources.size(), importsAt = residentAt + resident.size(), entriesAt = importsAt + 1;
  Bytes ne(NeHeader, 0);
  ne[0] = 'N';
  ne[1] = 'E';
  ne[2] = 5;  // linker version
  SetLe16At(ne, 0x04, static_cast<uint32_t>(entriesAt));
  SetLe16At(ne, 0x06, 2);
  SetLe16At(ne, 0x0C, 0x8000);  // a library module
  SetLe16At(ne, 0x20, static_cast<uint32_t>(nonresident.size()));
  // The segment table is empty, so it shares its offset with the resource table that follows the
  // header.
  SetLe16At(ne, 0x22, NeHeader);  // no segments
  SetLe16At(ne, 0x24, NeHeader);
  SetLe16At(ne, 0x26, static_cast<uint32_t>(residentAt));
  SetLe16At(ne, 0x28, static_cast<uint32_t>(importsAt));
  SetLe16At(ne, 0x2A, static_cast<uint32_t>(importsAt));
  // Unlike the offsets above, this one counts from the start of the file, hence the added Ne.
  SetLe32At(ne, 0x2C, static_cast<uint32_t>(Ne + entriesAt + 2));
  SetLe16At(ne, 0x32, Shift);
  ne[0x36] = 2;                 // for Windows
  SetLe16At(ne, 0x3E, 0x030A);  // 3.10
  out.insert(out.end(), ne.begin(), ne.end());
  // Kept because place writes into the table after out has grown.
  size_t resourcesAt = out.size();
  for (const Bytes* part : {&resources, &resident}) out.insert(out.end(), part->begin(), part->end());
  out.insert(out.end(), {0, 0, 0});  // no imported names; no entries
  out.insert(out.end(), nonresident.begin(), nonresident.end());

  // The font directory: one entry, the font's header up to its face
  // offset, then its device name (none) and its face name.
  Bytes directory;
  AppendLe16(directory, 1);
  // The font's number, matching the id 0x8001 below without its high bit.
  AppendLe16(directory, 1);
  // Bytes 0 to 112: the copy stops just before the bitmap offset at 113.
  directory.insert(directory.end(), fnt.begin(), fnt.begin() + 113);
  directory.push_back(0);
  directory.insert(directory.end(), face.begin(), face.end());
  directory.push_back(0);
  // Pads the file to a 16-byte boundary, appends the resource, pads again, and records position
  // and length in units of 16 bytes. A file of 300 bytes grows to 304, and the entry then holds
  // 19.
  auto place = [&](const Bytes& resource, size_t entry, uint32_t flags, uint32_t id) {
    constexpr size_t Unit = size_t{1} << Shift;
    out.resize((out.size() + Unit - 1) / Unit * Unit, 0);
    size_t at = out.size();
    out.insert(out.end(), resource.begin(), resource.end());
    out.resize((out.size() + Unit - 1) / Unit * Unit, 0);
    SetLe16At(out, resourcesAt + entry, static_cast<uint32_t>(at >> Shift));
    SetLe16At(out, resourcesAt + entry + 2, static_cast<uint32_t>((out.size() - at) >> Shift));
    SetLe16At(out, resourcesAt + entry + 4, flags);
    SetLe16At(out, resourcesAt + entry + 6, id);
  };
  // An entry lies past the 2-byte shift and its type's 8 bytes of fields; a type with its one
  // entry takes 20 bytes, which the next call adds.
  place(directory, 2 + 8, 0x0C50, static_cast<uint32_t>(directoryName));  // moveable, preloaded; named
  place(fnt, 2 + 20 + 8, 0x1C30, 0x8001);                                 // moveable, pure, discardable; number 1
  return out;
}

FontImport ImportWindowsFont(const Bytes& bytes, const CropRequest& crop) {
  // Without MZ the whole file is taken as one bare font.
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return ReadFnt(bytes, 0, bytes.size(), crop);
  // A .FON: the NE header, its resource table, the font resources (type 0x8008).
  FontImport refused = StartImport();
  auto fail = [&](const std::string& what) {
    refused.Error = what;
    return refused;
  };
  if (bytes.size() < 0x40) return fail("is cut short inside its executable header");
  size_t ne = Le32At(bytes, 0x3C);
  if (ne + 0x40 > bytes.size() || bytes[ne] != 'N' || bytes[ne + 1] != 'E')
    return fail("is an executable but no 16-bit one (no NE header): no .FON");
  size_t resources = ne + Le16At(bytes, ne + 0x24);
  if (resources + 2 > bytes.size()) return fail("has a resource table past its end");
  uint32_t shift = Le16At(bytes, resources);
  // At most 16, so a 16-bit position shifted by it still fits 32 bits.
  if (shift > 16) return fail("has a resource table that makes no sense");
  FontImport first;
  bool any = false;
  for (size_t at = resources + 2; at + 8 <= bytes.size();) {
    uint32_t type = Le16At(bytes, at), count = Le16At(bytes, at + 2);
    if (type == 0) break;
    at += 8;
    for (uint32_t i = 0; i < count && at + 12 <= bytes.size(); ++i, at += 12) {
      // Entries of other types are still stepped over, as the loop header advances at by 12.
      if (type != 0x8008) continue;
      size_t offset = static_cast<size_t>(Le16At(bytes, at)) << shift,
             length = static_cast<size_t>(Le16At(bytes, at + 2)) << shift;
      if (offset >= bytes.size()) return fail("has a font resource past its end");
      // The length is cut to what the file holds, as the padded size may run past its end.
      FontImport font = ReadFnt(bytes, offset, std::min(length, bytes.size() - offset), crop);
      if (font.Error.empty()) return font;  // the first that fits
      // When no font can be read, the error of the first one is what the caller gets.
      if (!any) first = font;
      any = true;
    }
  }
  if (!any) return fail("has no font resources");
  return first;
}
