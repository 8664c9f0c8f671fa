#include "otb.h"

#include <algorithm>

#include "bitmap_strikes.h"
#include "ttf.h"

Bytes ExportOtb(const FontImage& font, const FontNames& names) {
  std::vector<SfntTable> tables = PixelOutlineTables(font, names, {});
  // No outlines and no program to hint them: a maxp of version 0.5, which holds only the count.
  std::erase_if(
      tables, [](const SfntTable& table) { return table.Tag == "glyf" || table.Tag == "loca" || table.Tag == "prep"; });
  for (SfntTable& table : tables)
    if (table.Tag == "maxp") {
      Bytes count(table.Data.begin() + 4, table.Data.begin() + 6);
      table.Data.clear();
      PutU32(table.Data, 0x00005000);
      table.Data.insert(table.Data.end(), count.begin(), count.end());
    }
  for (SfntTable& strike : BitmapStrikeTables(font)) tables.push_back(std::move(strike));
  return AssembleSfnt(std::move(tables));
}
