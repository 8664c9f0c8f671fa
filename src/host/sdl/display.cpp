#include "display.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool StartVideo() {
  // With no display, SDL falls back to a driver that draws nowhere, and the
  // editor would run unseen: refuse unless SDL_VIDEODRIVER asks for a driver.
  bool chosen = IsSet("SDL_VIDEODRIVER");
  if (!chosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "glyfo: no display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set\n");
    return false;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // No video modes are switched, so the old XVidMode extension is not asked;
  // XRandR stays, as it tells one monitor's bounds from another's. A window
  // of an editor leaves the compositor at work rather than asking to bypass it.
  SDL_SetHint(SDL_HINT_VIDEO_X11_XVIDMODE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // With only DISPLAY named, X is the one display: trying Wayland after an
  // unreachable X server only adds libwayland's own complaint to ours.
  bool onlyX = !chosen && !IsSet("WAYLAND_DISPLAY");
  if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Video alone: the timer and joystick subsystems would make the event wait poll.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (onlyX)
      std::fprintf(stderr, "glyfo: cannot reach the display that DISPLAY names (%s)\n", std::getenv("DISPLAY"));
    else std::fprintf(stderr, "glyfo: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!chosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "glyfo: cannot reach the display that DISPLAY or WAYLAND_DISPLAY names\n");
    return false;
  }
  return true;
}

}  // namespace host
