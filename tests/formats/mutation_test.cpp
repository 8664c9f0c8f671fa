// Every importer, fed thousands of damaged copies of good inputs (bytes
// changed, cut, repeated, inserted), either refuses them with a message or
// gives a font whose pixels fit its mode; never a crash, a hang or a read
// out of bounds (the sanitizer build runs this too).
#include <random>

#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "formats/pcf.h"
#include "formats/raw.h"
#include "formats/unifont_hex.h"

namespace {

Bytes Mutated(const Bytes& good, std::mt19937& random) {
  Bytes bytes = good;
  auto at = [&](size_t size) { return size ? std::uniform_int_distribution<size_t>(0, size - 1)(random) : 0; };
  int changes = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < changes && !bytes.empty(); ++i) {
    size_t place = at(bytes.size());
    switch (random() % 6) {
      case 0:
        bytes[place] = static_cast<uint8_t>(random());
        break;
      case 1:
        bytes[place] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
      case 2:
        bytes.resize(place);
        break;
      case 3:
        bytes.insert(bytes.begin() + static_cast<long>(place), static_cast<uint8_t>(random()));
        break;
      case 4: {  // a run repeated, as in a damaged copy
        size_t length = std::min<size_t>(bytes.size() - place, 1 + random() % 64);
        Bytes run(bytes.begin() + static_cast<long>(place), bytes.begin() + static_cast<long>(place + length));
        bytes.insert(bytes.begin() + static_cast<long>(at(bytes.size())), run.begin(), run.end());
        break;
      }
      default:
        bytes[place] = random() % 2 ? 0x00 : 0xFF;
        break;
    }
  }
  return bytes;
}

struct Importer {
  const char* Name;
  Bytes Good;
  FontImport (*Import)(const Bytes&);
};

TEST(FormatMutations, DamagedInputsAreRefusedOrGiveAFontThatFitsItsMode) {
  ScratchDirectory scratch;
  FontImage mono = SampleMonoFont(), colour = SampleColourFont();
  WriteBytes(scratch / "f.psf", ExportPsf(mono));
  ASSERT_EQ(RunShell("gzip -9n " + ShellQuote(scratch / "f.psf")), 0);
  const std::vector<Importer> importers = {
      {"bdf", ExportBdf(mono), [](const Bytes& b) { return ImportBdf(b); }},
      {"psf", ExportPsf(mono), [](const Bytes& b) { return ImportPsf(b); }},
      {"psf.gz", ReadBytes(scratch / "f.psf.gz"), [](const Bytes& b) { return ImportPsf(b); }},
      {"raw", ExportRaw(mono), ImportRaw},
      {"pcf", ExportPcf(mono), [](const Bytes& b) { return ImportPcf(b); }},
      {"hex", ExportUnifontHex(mono), [](const Bytes& b) { return ImportUnifontHex(b); }},
      {"png", ExportPngSheet(mono, {1, true}), [](const Bytes& b) { return ImportPngSheet(b, false); }},
      {"colour png", ExportPngSheet(colour, {2, false}), [](const Bytes& b) { return ImportPngSheet(b, true); }},
  };
  std::mt19937 random(12);
  for (const auto& importer : importers) {
    int refused = 0;
    for (int n = 0; n < 1500; ++n) {
      FontImport import = importer.Import(Mutated(importer.Good, random));
      if (!import.Error.empty()) {
        ++refused;
        EXPECT_EQ(import.Error.find('\n'), std::string::npos) << importer.Name << ": " << import.Error;
        continue;
      }
      uint8_t most = IsColourImage(import.Font.Mode) ? 15 : 1;
      for (uint8_t pixel : import.Font.Glyphs) ASSERT_LE(pixel, most) << importer.Name;
    }
    EXPECT_GT(refused, 0) << importer.Name << ": no damage was noticed";
  }
}

}  // namespace
