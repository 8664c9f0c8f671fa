// Our decoder against other programs' PCX readers: ImageMagick's and PIL's
// decoding of the editor screen picture, and of PCX files that ImageMagick
// wrote, must give the pixels and the palette that ShowPcxPicture leaves on
// the screen and in the colour registers.

#include <cstring>
#include <functional>

#include "pcx_test_support.h"

namespace {

// What ShowPcxPicture left: the w x h corner of the screen and the registers.
struct Shown {
  Bytes Indices;
  uint8_t Levels[256][3];
};

Shown ShowAtOrigin(const Bytes& file, int width, int height) {
  LibraryPc library;
  ShowPcxPicture(file.data(), file.size(), 0, 0, 1);
  Shown shown;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) shown.Indices.push_back(library.Pc.Video.Memory[y * 320 + x]);
  std::memcpy(shown.Levels, library.Pc.Colours.Levels, sizeof shown.Levels);
  return shown;
}

void ExpectSameAsImageMagick(const Shown& shown, const Bytes& palette8, const Decoded& im, int width, int height) {
  ASSERT_EQ(im.Width, width);
  ASSERT_EQ(im.Height, height);
  int wrong = 0;
  for (int i = 0; i < width * height && wrong < 5; ++i) {
    int index = shown.Indices[i];
    for (int c = 0; c < 3; ++c) {
      // ImageMagick's colour is the file's 8-bit level; the register holds it divided by 4.
      if (im.Pixels[i * 3 + c] != palette8[index * 3 + c] ||
          (index < 255 && im.Pixels[i * 3 + c] / 4 != shown.Levels[index][c])) {
        ADD_FAILURE() << "pixel " << i % width << ", " << i / width << " channel " << c << ": ImageMagick "
                      << int(im.Pixels[i * 3 + c]) << ", ours entry " << index;
        ++wrong;
        break;
      }
    }
  }
}

void ExpectSameAsPil(const Shown& shown, const Bytes& palette8, const Decoded& pil, int width, int height) {
  ASSERT_EQ(pil.Width, width);
  ASSERT_EQ(pil.Height, height);
  ASSERT_EQ(pil.Palette.size(), 768u);
  EXPECT_EQ(pil.Palette, palette8);
  for (int i = 0; i < 255; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(shown.Levels[i][c], pil.Palette[i * 3 + c] >> 2) << "register " << i;
  EXPECT_EQ(pil.Pixels, shown.Indices);
}

std::string AssetPath() { return SourcePath("assets/editor_screen.pcx"); }

TEST(PcxReaders, ImageMagickReadsTheEditorScreenAsWeShowIt) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  Bytes file = ReadBytes(AssetPath());
  Bytes palette8(file.end() - 768, file.end());
  std::string copy = OutputPath("editor_screen.pcx");
  WriteBytes(copy, file);
  ExpectSameAsImageMagick(ShowAtOrigin(file, 320, 200), palette8, ImageMagickColours(copy), 320, 200);
}

TEST(PcxReaders, PilReadsTheEditorScreenAsWeShowIt) {
  std::string python = PythonWithPil();
  if (python.empty()) GTEST_SKIP() << "no python3 with PIL (Debian's python3-pil) is installed";
  Bytes file = ReadBytes(AssetPath());
  ExpectSameAsPil(ShowAtOrigin(file, 320, 200), Bytes(file.end() - 768, file.end()),
                  PilIndices(python, AssetPath(), "editor_screen"), 320, 200);
}

struct ForeignPicture {
  const char* Name;
  int Width, Height;
  const char* Source;  // ImageMagick's arguments that make the picture
};

const ForeignPicture ForeignPictures[] = {
    {"plasma-37x23", 37, 23, "-seed 7 -size 37x23 plasma:fractal -colors 200"},
    {"gradient-1x9", 1, 9, "-size 1x9 gradient:red-blue -colors 9"},
    {"gradient-64x41", 64, 41, "-size 64x41 gradient:yellow-navy -colors 100"},
    {"plasma-319x200", 319, 200, "-seed 3 -size 319x200 plasma:fractal -colors 256"},
    {"plasma-320x200", 320, 200, "-seed 9 -size 320x200 plasma:fractal -colors 256"},
    {"uncompressed-101x13", 101, 13, "-seed 5 -size 101x13 plasma:fractal -colors 64 -compress None"},
};

// ImageMagick (6.9) writes 8-bit rows of exactly the picture's width, odd
// widths too; a writer that pads rows to an even length would need its pad
// taken into Xmax, since this decoder takes rows of exactly Xmax - Xmin + 1.
// reader compares what ShowPcxPicture left of each picture with another reader's.
void ForEachPictureImageMagickWrote(
    const std::function<void(const ForeignPicture&, const std::string&, const Shown&, const Bytes&)>& reader) {
  for (const ForeignPicture& picture : ForeignPictures) {
    SCOPED_TRACE(picture.Name);
    // Named after the test as well: the tests of the two readers run side by side.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string path = OutputPath(test + "-" + picture.Name + ".pcx");
    std::filesystem::remove(path);
    ASSERT_TRUE(ShellSucceeds(std::string("convert ") + picture.Source + " -type Palette PCX:'" + path + "'"));
    Bytes file = ReadBytes(path);
    ASSERT_GT(file.size(), 128u + 769u);
    ASSERT_EQ(file[3], 8) << "bits per pixel";
    ASSERT_EQ(file[65], 1) << "planes";
    ASSERT_EQ(file[8] | (file[9] << 8), picture.Width - 1) << "Xmax";
    ASSERT_EQ(file[66] | (file[67] << 8), picture.Width) << "rows carry a pad byte";
    ASSERT_EQ(file[file.size() - 769], 0x0C);
    reader(picture, path, ShowAtOrigin(file, picture.Width, picture.Height), Bytes(file.end() - 768, file.end()));
  }
}

TEST(PcxReaders, PicturesImageMagickWroteDecodeAsItDecodesThem) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  ForEachPictureImageMagickWrote(
      [](const ForeignPicture& picture, const std::string& path, const Shown& shown, const Bytes& palette8) {
        ExpectSameAsImageMagick(shown, palette8, ImageMagickColours(path), picture.Width, picture.Height);
      });
}

TEST(PcxReaders, PicturesImageMagickWroteDecodeAsPilDecodesThem) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  std::string python = PythonWithPil();
  if (python.empty()) GTEST_SKIP() << "no python3 with PIL (Debian's python3-pil) is installed";
  ForEachPictureImageMagickWrote(
      [&python](const ForeignPicture& picture, const std::string& path, const Shown& shown, const Bytes& palette8) {
        std::string name = std::filesystem::path(path).filename().string();
        ExpectSameAsPil(shown, palette8, PilIndices(python, path, name), picture.Width, picture.Height);
      });
}

}  // namespace
