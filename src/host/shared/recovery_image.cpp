#include "recovery_image.h"

#include <algorithm>

#include "font_codec/font_codec.h"

namespace host {

std::vector<uint8_t> RecoveryImageOfFrame(const Frame& shown) {
  FontImage font;
  const FontViewRecord& view = shown.FontView;
  std::copy(std::begin(view.Description), std::end(view.Description), font.Description.begin());
  font.Mode = view.Mode;
  std::copy(std::begin(view.Pixels), std::end(view.Pixels), font.Glyphs.begin());
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) font.Palette[static_cast<size_t>(i * 3 + c)] = shown.Palette[i][c];
  std::vector<uint8_t> image(static_cast<size_t>(FontImageSize(font.Mode)));
  EncodeFontImage(font, image.data());
  return image;
}

}  // namespace host
