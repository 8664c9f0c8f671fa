#include "selections.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <cstdlib>

#include "host/shared/desktop_text.h"

namespace host {

namespace {

// SDL's connection and the window, and the atoms, the first time they are there.
bool Connect(SelectionState& state, SDL_Window* window) {
  if (state.Display != nullptr) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  char clipboard[] = "CLIPBOARD", utf8[] = "UTF8_STRING", incremental[] = "INCR", property[] = "GLYFO_SELECTION";
  char* names[] = {clipboard, utf8, incremental, property};
  Atom atoms[4];
  if (!XInternAtoms(info.info.x11.display, names, 4, False, atoms)) return false;
  state.Display = info.info.x11.display;
  state.Requestor = info.info.x11.window;
  state.Clipboard = atoms[0];
  state.Utf8 = atoms[1];
  state.Incremental = atoms[2];
  state.Property = atoms[3];
  return true;
}

// The answers come as X events, which SDL hands on only while asked to.
void FollowXEvents(bool follow) { SDL_EventState(SDL_SYSWMEVENT, follow ? SDL_ENABLE : SDL_DISABLE); }

std::optional<std::string> EndRead(SelectionState& state, std::string text) {
  state.Reading = state.InPieces = false;
  std::string().swap(state.Received);
  FollowXEvents(false);
  return text;
}

// The property's value, deleted as it is read (which lets an INCR owner send
// its next piece); false when there is none.
bool TakeProperty(SelectionState& state, Atom& type, std::string& value) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(state.Display, state.Requestor, state.Property, 0, LONG_MAX / 4, True,
                                  AnyPropertyType, &actualType, &format, &items, &after, &data);
  if (status != Success || actualType == None) {
    if (data != nullptr) XFree(data);
    return false;
  }
  type = actualType;
  size_t bytes = items * static_cast<size_t>(format / 8);
  value.assign(reinterpret_cast<const char*>(data), data != nullptr ? bytes : 0);
  if (data != nullptr) XFree(data);
  return true;
}

std::optional<std::string> Received(SelectionState& state) { return EndRead(state, Utf8ToText(state.Received)); }

}  // namespace

TickTime ClipboardPatience() {
  const char* wait = std::getenv("GLYFO_CLIPBOARD_WAIT");
  if (wait == nullptr || *wait == 0) return SelectionPatience;
  char* end = nullptr;
  long milliseconds = std::strtol(wait, &end, 10);
  if (*end != 0 || milliseconds < 1 || milliseconds > 600000) return SelectionPatience;
  return TickTime(std::chrono::milliseconds(milliseconds));
}

void WriteSelection(SelectionState& state, SDL_Window* window, const std::string& text) {
  SDL_SetClipboardText(Cp437ToUtf8(text).c_str());
  if (!Connect(state, window)) return;
  state.OwnWriter = XGetSelectionOwner(state.Display, state.Clipboard);
  state.Written = text;
}

std::optional<std::string> BeginSelectionRead(SelectionState& state, SDL_Window* window, TickTime now) {
  if (state.Reading) return std::nullopt;  // the answer to the read under way serves
  if (!Connect(state, window)) return std::string();
  Window owner = XGetSelectionOwner(state.Display, state.Clipboard);
  if (owner == None) return std::string();
  if (owner == state.OwnWriter) return state.Written;
  XDeleteProperty(state.Display, state.Requestor, state.Property);
  XConvertSelection(state.Display, state.Clipboard, state.Utf8, state.Property, state.Requestor, CurrentTime);
  XFlush(state.Display);
  FollowXEvents(true);
  state.Reading = true;
  state.InPieces = false;
  state.Received.clear();
  state.Deadline = now + ClipboardPatience();
  return std::nullopt;
}

std::optional<std::string> FollowSelectionEvent(SelectionState& state, const SDL_Event& event, TickTime now) {
  if (!state.Reading || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == SelectionNotify && !state.InPieces) {
    const XSelectionEvent& answer = x.xselection;
    if (answer.requestor != state.Requestor || answer.selection != state.Clipboard) return std::nullopt;
    if (answer.property == None) return EndRead(state, std::string());  // no text to give
    Atom type = None;
    std::string value;
    if (!TakeProperty(state, type, value)) return EndRead(state, std::string());
    if (type == state.Incremental) {
      // The pieces follow, each as the property's new value, until an empty one.
      state.InPieces = true;
      state.Deadline = now + ClipboardPatience();
      return std::nullopt;
    }
    if (value.size() > LongestSelection) return EndRead(state, std::string());
    state.Received = std::move(value);
    return Received(state);
  }
  if (x.type == PropertyNotify && state.InPieces) {
    const XPropertyEvent& change = x.xproperty;
    if (change.window != state.Requestor || change.atom != state.Property || change.state != PropertyNewValue)
      return std::nullopt;
    Atom type = None;
    std::string piece;
    if (!TakeProperty(state, type, piece)) return std::nullopt;
    if (piece.empty()) return Received(state);
    // Past the longest text the rest is not asked for: the owner's wait for
    // the property's deletion ends with its own patience.
    if (state.Received.size() + piece.size() > LongestSelection) return EndRead(state, std::string());
    state.Received += piece;
    state.Deadline = now + ClipboardPatience();
  }
  return std::nullopt;
}

std::optional<std::string> SelectionTimedOut(SelectionState& state, TickTime now) {
  if (!state.Reading || now < state.Deadline) return std::nullopt;
  return EndRead(state, std::string());
}

TickTime SelectionDeadline(const SelectionState& state) { return state.Reading ? state.Deadline : NoTickDue; }

}  // namespace host
