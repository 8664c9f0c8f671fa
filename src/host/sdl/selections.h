#pragma once
#include <SDL.h>

#include <optional>
#include <string>

#include "host/shared/desktop_text.h"
#include "machine/tick_source.h"

struct _XDisplay;

namespace host {

// The desktop's clipboard as the X server keeps it: the CLIPBOARD selection,
// read on the window's thread through SDL's own connection, without ever
// waiting for its owner. A read asks the owner to convert it into a property
// of the window and goes on; the answer comes as an event of SDL's (also when
// it comes in pieces, INCR). An owner that does not answer within
// ClipboardPatience gives "no text", and nothing is ever taken from it: a
// read never makes the window the owner. Glyfo's own copy is answered at
// once from what it wrote.
struct SelectionState {
  _XDisplay* Display = nullptr;                                          // SDL's, once a window is there
  unsigned long Requestor = 0;                                           // the window, which receives the answer
  unsigned long Clipboard = 0, Utf8 = 0, Incremental = 0, Property = 0;  // atoms
  unsigned long OwnWriter = 0;  // the owner our last write made (SDL's window for it)
  std::string Written;          // that write's text, as the program gave it
  bool Reading = false;
  bool InPieces = false;  // an INCR transfer is under way
  std::string Received;   // UTF-8 so far
  TickTime Deadline{0};
};

constexpr TickTime SelectionPatience = std::chrono::milliseconds(200);
// The patience a read has: GLYFO_CLIPBOARD_WAIT milliseconds (1 to 600000)
// where it is set, for a display far away or a slow owner, else SelectionPatience.
TickTime ClipboardPatience();
// A text larger than this is refused as "no text": no glyph art is so long.
constexpr size_t LongestSelection = size_t{1} << 20;

// Puts the program's text (code page 437) on the desktop's clipboard.
void WriteSelection(SelectionState& state, SDL_Window* window, const std::string& text);
// Begins a read; the answer (code page 437, "" for none) when it is known at once.
std::optional<std::string> BeginSelectionRead(SelectionState& state, SDL_Window* window, TickTime now);
// An event of SDL's that may carry the owner's answer; the text when the read ends with it.
std::optional<std::string> FollowSelectionEvent(SelectionState& state, const SDL_Event& event, TickTime now);
// "" once a read has waited its patience out.
std::optional<std::string> SelectionTimedOut(SelectionState& state, TickTime now);
// When a read gives up: NoTickDue when none is under way.
TickTime SelectionDeadline(const SelectionState& state);

}  // namespace host
