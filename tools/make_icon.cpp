// Draws the desktop icon (icon_drawing.h) as a PNG file.
//   make_icon FONT.fnt CODE SIZE OUTPUT.png
#include "icon_drawing.h"
#include "picture_file.h"

int main(int argc, char** argv) {
  int code = 0;
  std::optional<icon_drawing::IconRequest> icon = icon_drawing::DrawRequestedIcon(argc, argv, "make_icon", code);
  if (!icon) return code;
  int size = std::stoi(argv[3]);
  if (!picture_file::WritePicture(icon->Output, {size, size, icon->Rgba, 4})) {
    std::cerr << icon->Output << ": cannot write\n";
    return 1;
  }
  return 0;
}
