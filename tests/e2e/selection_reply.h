#pragma once
#include <X11/Xlib.h>

// An owner's answer to a request for its selection: the property that now
// holds the data, or None when it gives none.
inline void SendSelectionNotify(Display* display, const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, 0, &reply);
  XFlush(display);
}
