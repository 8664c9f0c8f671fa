#include "frame_changes.h"

#include <algorithm>
#include <cstring>

namespace host {

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  if (a.Width <= 0 || a.Height <= 0) return b;
  if (b.Width <= 0 || b.Height <= 0) return a;
  int left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
  int right = std::max(a.X + a.Width, b.X + b.Width), bottom = std::max(a.Y + a.Height, b.Y + b.Height);
  return {left, top, right - left, bottom - top};
}

void NoteChangedRects(std::vector<ScreenRect>& pending, const std::vector<ScreenRect>& changed) {
  pending.insert(pending.end(), changed.begin(), changed.end());
  if (pending.size() <= MostChangedRects) return;
  ScreenRect all;
  for (const ScreenRect& rect : pending) all = Union(all, rect);
  pending = {all};
}

std::vector<ScreenRect> ChangedRects(const Frame& before, const Frame& after) {
  ScreenRect whole{0, 0, after.Width, after.Height};
  size_t size = static_cast<size_t>(after.Width) * static_cast<size_t>(after.Height);
  if (size == 0) return {};
  if (before.Mode != after.Mode || before.Width != after.Width || before.Height != after.Height ||
      before.RefreshOn != after.RefreshOn || before.Pixels.size() != size || after.Pixels.size() != size)
    return {whole};
  // A pixel changes where its colour register does (a slider's every step
  // changes one), and only there.
  bool recoloured[256] = {};
  uint8_t recolouredList[256];
  int recolouredCount = 0;
  for (int i = 0; i < 256; ++i) {
    recoloured[i] = std::memcmp(before.Palette[i], after.Palette[i], sizeof before.Palette[i]) != 0;
    if (recoloured[i]) recolouredList[recolouredCount++] = static_cast<uint8_t>(i);
  }
  auto differs = [&](const uint8_t* old, const uint8_t* now, int x) { return old[x] != now[x] || recoloured[now[x]]; };
  auto width = static_cast<size_t>(after.Width);
  // Most rows change nothing: with a few registers recoloured, a row is
  // passed over by a comparison and a search for each of them, not pixel by pixel.
  constexpr int FewRecoloured = 8;
  auto rowChanged = [&](const uint8_t* old, const uint8_t* now) {
    if (std::memcmp(old, now, width) != 0) return true;
    for (int k = 0; k < recolouredCount; ++k)
      if (std::memchr(now, recolouredList[k], width) != nullptr) return true;
    return false;
  };
  std::vector<ScreenRect> rects;
  ScreenRect run;  // the run of changed rows so far
  for (int y = 0; y < after.Height; ++y) {
    const uint8_t* old = before.Pixels.data() + static_cast<size_t>(y) * width;
    const uint8_t* now = after.Pixels.data() + static_cast<size_t>(y) * width;
    int first = 0, last = after.Width - 1;
    if (recolouredCount > FewRecoloured || rowChanged(old, now)) {
      while (first < after.Width && !differs(old, now, first)) ++first;
    } else {
      first = after.Width;
    }
    if (first == after.Width) {
      if (run.Height > 0) rects.push_back(run);
      run = {};
      continue;
    }
    while (!differs(old, now, last)) --last;
    run = Union(run, {first, y, last - first + 1, 1});
  }
  if (run.Height > 0) rects.push_back(run);
  if (rects.size() <= MostChangedRects) return rects;
  ScreenRect all;
  for (const ScreenRect& rect : rects) all = Union(all, rect);
  return {all};
}

}  // namespace host
