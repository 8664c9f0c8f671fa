// Draws the desktop icon (icon_drawing.h) as the bare pixels the window
// embeds: 8-bit red, green, blue and alpha, row by row. It needs no PNG
// writer, so the window's build waits for no more than the font codec.
//   make_window_icon FONT.fnt CODE SIZE OUTPUT.rgba
#include "icon_drawing.h"

int main(int argc, char** argv) {
  int code = 0;
  std::optional<icon_drawing::IconRequest> icon = icon_drawing::DrawRequestedIcon(argc, argv, "make_window_icon", code);
  if (!icon) return code;
  std::ofstream out(icon->Output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(icon->Rgba.data()), static_cast<std::streamsize>(icon->Rgba.size()));
  out.close();
  if (!out) {
    std::cerr << icon->Output << ": cannot write\n";
    return 1;
  }
  return 0;
}
