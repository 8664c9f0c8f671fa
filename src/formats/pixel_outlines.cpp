/*
 * Reads pixel fonts through FreeType and places their ink in the cells of a font import.
 * ImportPixelFont first settles on a size: a bitmap strike if one fits the limit, otherwise the
 * pixel size that PixelSizeOfOutlines works out from the distances GridSteps gathers. That size
 * must be set on the face before the ascent is read and the glyphs are rendered, as both depend on
 * it.
 */
#include "pixel_outlines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// FreeType's library and face, let go of however the import ends.
struct FreeTypeFace {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  // The face goes first, because closing the library also destroys its faces. The tests cover an
  // import that stops before either was opened.
  ~FreeTypeFace() {
    if (Face) FT_Done_Face(Face);
    if (Library) FT_Done_FreeType(Library);
  }
};

// The steps between the points on the outlines of the 100 codes' glyphs (a
// curve's control points lie anywhere), and between the places of a
// composite glyph's parts (a font of one round dot placed on a grid), in
// font units; the advances too.
std::vector<long> GridSteps(FT_Face face) {
  std::vector<long> steps;
  auto step = [&](long value) {
    // A step of zero is whole at any size, so counting it would only water down the share that
    // PixelSizeOfOutlines asks for.
    if (value) steps.push_back(value);
  };
  for (int code = FirstCode; code <= LastCode; ++code) {
    FT_UInt glyph = FT_Get_Char_Index(face, UnicodeOfCode(code));
    if (glyph == 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_NO_RECURSE) != 0)
      continue;
    FT_GlyphSlot slot = face->glyph;
    step(slot->metrics.horiAdvance);
    if (slot->format == FT_GLYPH_FORMAT_COMPOSITE) {
      FT_Int lastX = 0, lastY = 0;
      for (FT_UInt part = 0; part < slot->num_subglyphs; ++part) {
        FT_Int index, x, y;
        FT_UInt flags;
        FT_Matrix transform;
        // A part attached by matching points carries point numbers instead of offsets, so it says
        // nothing about the grid.
        if (FT_Get_SubGlyph_Info(slot, part, &index, &flags, &x, &y, &transform) != 0 ||
            !(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES))
          continue;
        if (part > 0) {
          step(x - lastX);
          step(y - lastY);
        }
        lastX = x;
        lastY = y;
      }
      continue;
    }
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    const FT_Outline& outline = slot->outline;
    int start = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
      const FT_Vector* last = nullptr;
      // The contours array holds the index of each contour's last point, hence the inclusive end
      // and the + 1 for the next start. The edge closing the contour is not measured; it is minus
      // the sum of the other steps.
      for (int i = start; i <= outline.contours[contour]; ++i) {
        if (FT_CURVE_TAG(outline.tags[i]) != FT_CURVE_TAG_ON) continue;
        if (last) {
          step(outline.points[i].x - last->x);
          step(outline.points[i].y - last->y);
        }
        last = &outline.points[i];
      }
      start = outline.contours[contour] + 1;
    }
  }
  return steps;
}

// The fewest pixels an em at which the steps are whole pixels (each within a
// twentieth of one, as fonts round; 98 in 100 of them, as a font may hold a
// stray point), up to most; 0 for none.
int PixelSizeOfOutlines(FT_Face face, int most) {
  std::vector<long> steps = GridSteps(face);
  if (steps.empty()) return 0;
  for (int pixels = 1; pixels <= most; ++pixels) {
    // Font units to a pixel. With 1000 units an em and steps of 125 and 250, 4 pixels give 0.5 and
    // 1, which fails, and 8 give 1 and 2, which is the first size to pass.
    double unit = static_cast<double>(face->units_per_EM) / pixels;
    size_t whole = 0;
    for (long value : steps) {
      double inPixels = static_cast<double>(value) / unit;
      whole += std::abs(inPixels - std::round(inPixels)) <= 0.05;
    }
    // In whole numbers: 50 steps may include one stray, while fewer than 50 must all fit.
    if (whole * 100 >= steps.size() * 98) return pixels;
  }
  return 0;
}

}  // namespace

FontImport ImportPixelFont(const Bytes& bytes, const CropRequest& crop) {
  FontImport import = StartImport(crop);
  auto fail = [&](const std::string& what) {
    import.Error = what;
    return import;
  };
  FreeTypeFace face;
  if (FT_Init_FreeType(&face.Library) != 0) return fail("cannot be read: FreeType does not start");
  // FreeType reads from these bytes without copying them, so they must outlive the face. Index 0
  // takes the first face of a collection.
  if (FT_New_Memory_Face(face.Library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face.Face) != 0)
    return fail("is no font FreeType can read");
  if (FT_Select_Charmap(face.Face, FT_ENCODING_UNICODE) != 0) return fail("has no Unicode character map");
  int limit = crop.On ? MostCropSide : CellSize;
  int best = -1;
  for (int i = 0; i < face.Face->num_fixed_sizes; ++i) {
    int height = face.Face->available_sizes[i].height;
    if (height > limit) continue;
    // Strictly nearer, so of two strikes equally far from 8 pixels, such as 6 and 10, the first
    // listed stays.
    if (best < 0 || std::abs(height - CellSize) < std::abs(face.Face->available_sizes[best].height - CellSize))
      best = i;
  }
  FT_Int32 load = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
  std::string drawn;
  if (best >= 0) {
    if (FT_Select_Size(face.Face, best) != 0) return fail("has a strike FreeType cannot select");
    drawn = "its strike of " + std::to_string(face.Face->available_sizes[best].height) + " pixels";
  } else if (FT_IS_SCALABLE(face.Face)) {
    // The em may be larger than the cell, as its glyphs need not fill it, so up to four times the
    // limit is tried: 32 pixels without crop. Glyphs too large after all are caught when their
    // pixels are placed.
    int pixels = PixelSizeOfOutlines(face.Face, limit * 4);
    if (pixels <= 0) return fail("has outlines on no grid of whole pixels; it is no pixel font glyfo-font can read");
    if (FT_Set_Pixel_Sizes(face.Face, 0, static_cast<FT_UInt>(pixels)) != 0)
      return fail("cannot be drawn at " + std::to_string(pixels) + " pixels an em");
    load |= FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;  // its own grid, unmoved
    drawn = "drawn at " + std::to_string(pixels) + " pixels an em";
  } else {
    return fail("has no strike of at most 8 pixels" + std::string(crop.On ? "" : CropHint));
  }
  // FreeType gives the ascender in 64ths of a pixel; adding 32 before the shift rounds it, so 448
  // gives 7 and 480 gives 8.
  int ascent = static_cast<int>((face.Face->size->metrics.ascender + 32) >> 6);
  bool found = false;
  for (int code = FirstCode; code <= LastCode; ++code) {
    FT_UInt glyph = FT_Get_Char_Index(face.Face, UnicodeOfCode(code));
    if (glyph == 0) continue;
    if (FT_Load_Glyph(face.Face, glyph, load) != 0)
      return fail("has a glyph FreeType cannot draw (code " + std::to_string(code) + ")");
    // The face has a single slot that the next load overwrites, so a glyph's pixels are copied out
    // before moving on.
    const FT_GlyphSlot slot = face.Face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned r = 0; r < bitmap.rows; ++r)
      for (unsigned c = 0; c < bitmap.width; ++c) {
        // The pitch is negative when rows are stored bottom up, so the product is taken in a
        // signed type.
        const uint8_t* row = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        // A strike may come in grey despite the monochrome target; there half coverage and up
        // counts as ink.
        bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c / 8] >> (7 - c % 8)) & 1 : row[c] >= 128;
        if (!ink) continue;
        // The bitmap's top is measured up from the baseline: ascent 7 and top 5 put its first row
        // in row 2.
        int y = ascent - slot->bitmap_top + static_cast<int>(r), x = slot->bitmap_left + static_cast<int>(c);
        if (!PlaceImportedPixel(import, code, y, x))
          return fail("has a glyph (code " + std::to_string(code) + "), " + drawn + ", that does not fit in " +
                      (import.LargeSide ? "64 x 64" : std::string("8 x 8") + CropHint));
      }
    found = true;
  }
  if (!found) return fail(NoCodesError());
  std::string family;
  // The family name may be null.
  for (const char* c = face.Face->family_name; c && *c; ++c) family += *c >= 32 && *c < 127 ? *c : '_';
  SetDescription(import.Font, family.substr(0, DescriptionSize));
  FinishImport(import, crop, ascent);
  return import;
}
