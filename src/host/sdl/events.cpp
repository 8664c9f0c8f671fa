#include "events.h"

#include "desktop.h"
#include "host/sdl_keys/keys.h"

namespace host {

namespace {

constexpr uint16_t AllButtons = 1 | 2 | 4;

}  // namespace

uint16_t ButtonMask(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

namespace {

// The pointer maps absolutely: the window position names a screen pixel, and
// the driver takes that pixel in its own units. Over the picture the host's
// own pointer gives way to the driver's arrow.
void MovePointer(Machine& pc, HostWindow& view, int windowX, int windowY) {
  if (view.Shown.Width == 0) return;  // no picture shown yet to point at
  int x = 0, y = 0;
  bool onPicture = WindowToPixel(view, windowX, windowY, x, y);
  MoveMouseToPixel(pc, x, y);
  if (onPicture == view.HostCursorShown) {
    view.HostCursorShown = !onPicture;
    SDL_ShowCursor(onPicture ? SDL_DISABLE : SDL_ENABLE);
  }
}

void HandleWindowEvent(Machine& pc, HostWindow& view, const SDL_WindowEvent& event, bool& repaint) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      switch (AskBeforeClose(pc, view)) {
        case CloseAnswer::Close:
          RequestClose(pc);
          break;
        case CloseAnswer::Save:
          SaveBeforeClose(pc);
          break;
        case CloseAnswer::KeepEditing:
          break;
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      repaint = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release of a button held while the focus went away may never come.
      ReleaseMouse(pc, AllButtons);
      break;
    default:
      break;
  }
}

// The text SDL queued for a key press comes right behind it, from the same
// event of the window system.
std::string_view TextQueuedAfterPress(SDL_Event& next) {
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return {};
  return next.text.text;
}

}  // namespace

void HandleHostEvent(Machine& pc, HostWindow& view, const SDL_Event& event, bool& repaint) {
  if (view.Window && HandleOverviewEvent(pc, view, event, repaint)) return;
  switch (event.type) {
    case SDL_QUIT:
      RequestClose(pc);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(pc, view, event.window, repaint);
      break;
    case SDL_MOUSEMOTION:
      if (view.Window) MovePointer(pc, view, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!view.Window) break;
      MovePointer(pc, view, event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) PressMouse(pc, ButtonMask(event.button.button));
      else ReleaseMouse(pc, ButtonMask(event.button.button));
      break;
    case SDL_TEXTINPUT:
      PushTypedText(pc, event.text.text);
      break;
    case SDL_KEYDOWN: {
      SDL_Event next;
      PushPressedKey(pc, event.key.keysym.sym, event.key.keysym.mod, TextQueuedAfterPress(next));
      break;
    }
    case SDL_KEYUP:
      PushReleasedKey(pc, event.key.keysym.sym);
      break;
    default:
      break;
  }
}

}  // namespace host
