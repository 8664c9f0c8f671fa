// Another program owning the desktop's clipboard, as the tests need one:
//   selection_owner silent        takes the CLIPBOARD selection and never
//                                 answers a request for it
//   selection_owner held          prints "asked" at each request, then
//                                 refuses it once a line comes on its input
//   selection_owner pieces FILE N serves FILE's text as UTF8_STRING, always
//                                 in pieces of N bytes (INCR), to every request
// Prints "owner" once it owns the selection; exits 3, printing "lost", when
// another client takes it over.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "selection_reply.h"

namespace {

struct Transfer {
  Window Requestor = 0;
  Atom Property = 0;
  size_t Sent = 0;
  bool Active = false;
};

void Answer(Display* display, const XSelectionRequestEvent& request, Atom property) {
  SendSelectionNotify(display, request, property);
}

}  // namespace

int main(int argc, char** argv) {
  bool silent = argc == 2 && std::strcmp(argv[1], "silent") == 0;
  bool held = argc == 2 && std::strcmp(argv[1], "held") == 0;
  bool pieces = argc == 4 && std::strcmp(argv[1], "pieces") == 0;
  if (!silent && !held && !pieces) {
    std::fprintf(stderr, "usage: selection_owner silent | held | pieces FILE BYTES\n");
    return 2;
  }
  std::string text;
  size_t piece = 1;
  if (pieces) {
    std::ifstream file(argv[2], std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    piece = std::max<size_t>(1, std::strtoul(argv[3], nullptr, 10));
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom targets = XInternAtom(display, "TARGETS", False);
  Atom incremental = XInternAtom(display, "INCR", False);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != window) return 1;
  std::printf("owner\n");
  std::fflush(stdout);
  Transfer transfer;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) {
      std::printf("lost\n");
      return 3;
    }
    if (silent) continue;
    if (held && event.type == SelectionRequest) {
      std::printf("asked\n");
      std::fflush(stdout);
      char line[16];
      if (std::fgets(line, sizeof line, stdin) == nullptr) return 0;
      Answer(display, event.xselectionrequest, None);
      XFlush(display);
      continue;
    }
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      Atom property = request.property == None ? request.target : request.property;
      if (request.target == targets) {
        Atom offered[] = {targets, utf8};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 2);
        Answer(display, request, property);
      } else if (request.target == utf8) {
        // The requestor's property changes are what move the transfer on.
        XSelectInput(display, request.requestor, PropertyChangeMask);
        long size = static_cast<long>(text.size());
        XChangeProperty(display, request.requestor, property, incremental, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
        transfer = {request.requestor, property, 0, true};
        Answer(display, request, property);
      } else {
        Answer(display, request, None);
      }
    } else if (event.type == PropertyNotify && transfer.Active && event.xproperty.window == transfer.Requestor &&
               event.xproperty.atom == transfer.Property && event.xproperty.state == PropertyDelete) {
      // Each deletion asks for the next piece; an empty one ends the text.
      size_t length = std::min(piece, text.size() - transfer.Sent);
      XChangeProperty(display, transfer.Requestor, transfer.Property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data() + transfer.Sent), static_cast<int>(length));
      XFlush(display);
      transfer.Sent += length;
      if (length == 0) transfer.Active = false;
    }
  }
}
