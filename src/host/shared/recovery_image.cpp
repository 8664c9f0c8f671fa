#include "recovery_image.h"

#include <algorithm>

namespace host {

FontPaletteBytes FontLevelsOfFrame(const Frame& shown) {
  FontPaletteBytes levels;
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = shown.Palette[i / 3][i % 3] & 0x3F;
  return levels;
}

std::vector<uint8_t> RecoveryImageOfFrame(const Frame& shown) {
  FontImage font;
  const FontViewRecord& view = shown.FontView;
  std::copy(std::begin(view.Description), std::end(view.Description), font.Description.begin());
  font.Mode = view.Colour ? Colour : Mono;
  std::copy(std::begin(view.Pixels), std::end(view.Pixels), font.Glyphs.begin());
  font.Palette = FontLevelsOfFrame(shown);
  std::vector<uint8_t> image(static_cast<size_t>(FontImageSize(font.Mode)));
  EncodeFontImage(font, image.data());
  return image;
}

std::vector<uint8_t> RecoveryRecordOfFrame(const Frame& shown) {
  const FontViewRecord& view = shown.FontView;
  std::vector<uint8_t> record(std::begin(view.Pixels), std::end(view.Pixels));
  record.insert(record.end(), std::begin(view.Description), std::end(view.Description));
  FontPaletteBytes levels = FontLevelsOfFrame(shown);
  record.insert(record.end(), levels.begin(), levels.end());
  record.push_back(view.Colour ? 1 : 0);
  record.push_back(view.DescriptionLength);
  return record;
}

RecoveredFontRecord RecoveredFontOfRecord(const uint8_t* record, std::string directory, std::string name) {
  RecoveredFontRecord font;
  font.FontDirectory = std::move(directory);
  font.FontName = std::move(name);
  const uint8_t* at = record;
  std::copy_n(at, sizeof font.Pixels, font.Pixels);
  at += sizeof font.Pixels;
  std::copy_n(at, sizeof font.Description, font.Description);
  at += sizeof font.Description;
  std::copy_n(at, sizeof font.Levels, font.Levels);
  at += sizeof font.Levels;
  font.Colour = at[0] != 0;
  font.DescriptionLength = at[1];
  return font;
}

}  // namespace host
