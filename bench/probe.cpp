// One launch of a program under the bench's X server, timed from the server's
// side: launch to the MapNotify of its window and to its first full frame,
// resident memory, idle CPU and context switches from the threads' own
// counters, the CPU the program and the server spend while the pointer moves
// over the window, a click sent through XTest to the damage its next frame
// reports, pointer motions during a drag to theirs, and an exit click (or the
// window manager's close request) to the end of the process.
//
//   probe [options] -- COMMAND [ARGUMENTS]
//     --dir DIR        run the command in DIR
//     --picture WxH    points are pixels of a WxH picture shown at the largest
//                      whole scale that fits the window, centred (else window
//                      coordinates)
//     --beside WxH     with a pane of WxH beside the picture at its scale:
//                      right of it in a window wider than tall, else below,
//                      the two centred together (the picture left or on top)
//     --setup X,Y      a click made first, to set the program up (repeatable)
//     --edit X,Y[,WX,WY[,HOLD]]
//                      a click timed to the frame that changes the pixel at
//                      WX,WY (X,Y unless given; keep it off the program's own
//                      arrow), the button held HOLD ms (none unless given);
//                      repeatable
//     --exit X,Y|close the click (or close request) timed to the process exit
//     --exit-button N  the button of the exit click (1 unless given)
//     --confirm X,Y    after the close request, the click that confirms it
//                      (screen coordinates), timed to the process exit
//     --idle SECONDS   measure idle CPU and wake-ups first, the pointer resting
//                      over the window
//     --move SECONDS   then the CPU of the program and of the X server while
//                      the pointer moves over the window at 100 Hz
//     --server PID     the X server's process, for --move
//     --drag X,Y,DX,COUNT,WO
//                      a press at X,Y held while the pointer moves COUNT times
//                      between X+DX and X, each motion timed to the frame that
//                      changes the pixel WO right of where it went
//     --drag-cpu SECONDS
//                      then the CPU of the program and of the X server during
//                      a drag from the same place, to and fro over DX at 100 Hz
//     --paste NX,NY,WX,WY,CX,CY,CWX,CWY,COUNT
//                      Ctrl+V timed to the frame that changes WX,WY of a fresh
//                      glyph (the button at NX,NY shows the next one first),
//                      COUNT times with each owner of the clipboard: the
//                      program itself (its Ctrl+C of what the set-up drew),
//                      the probe answering at once, the probe never answering
//                      (then a click at CX,CY right after the key, timed to
//                      the frame that changes CWX,CWY, and whether the probe
//                      still owns the clipboard at the end)
//     --settle MS      how long after the map the first frames are watched
//                      for the one the window settles on (1000 unless given);
//                      the memory is read then
//
// Prints one line of figures as name=value: launch (ms to MapNotify), frame
// (ms to the first frame that shows what the window settles on), rss and pss
// (kB), paste_own, paste_outside, paste_silent and silent_click (ms, comma-
// separated), owner_kept (1 or 0), drag_cpu and drag_server_cpu (ns),
// for each edit N pressN and releaseN (ms from the press and from the
// release), drag (ms for each motion, comma-separated), exit (ms), idle_cpu
// (ns), switches (a second), move_cpu and server_cpu (ns); a figure not
// measured is "-". The setup clicks come first, then the idle measure, the
// moving pointer, the edits, the drag, the pastes, the drag's CPU, the exit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "close_request.h"
#include "selection_reply.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Point {
  int X, Y;
};

struct Edit {
  Point Press, Watch;
  int HoldMs = 0;
};

struct Options {
  std::string Dir = ".";
  int PictureWidth = 0, PictureHeight = 0;
  int BesideWidth = 0, BesideHeight = 0;
  std::vector<Point> Setup;
  std::vector<Edit> Edits;
  bool HasExit = false, ExitByClose = false;
  Point Exit{};
  unsigned ExitButton = 1;
  bool HasConfirm = false;
  Point Confirm{};
  int IdleSeconds = 0;
  int MoveSeconds = 0;
  pid_t Server = 0;
  bool HasDrag = false;
  Point DragFrom{};
  int DragDistance = 0, DragCount = 0, DragWatchOffset = 0;
  int DragSeconds = 0;
  int SettleMs = 1000;
  bool HasPaste = false;
  Point PasteNext{}, PasteWatch{}, PasteClick{}, PasteClickWatch{};
  int PasteCount = 0;
  char** Command = nullptr;
};

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "probe: %s\n", why.c_str());
  std::exit(1);
}

Point ParsePoint(const char* text) {
  Point point{};
  if (std::sscanf(text, "%d,%d", &point.X, &point.Y) != 2) Die(std::string("not a point: ") + text);
  return point;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--") {
      options.Command = argv + i + 1;
      break;
    }
    if (i + 1 >= argc) Die("missing value for " + option);
    const char* value = argv[++i];
    if (option == "--dir") {
      options.Dir = value;
    } else if (option == "--picture") {
      if (std::sscanf(value, "%dx%d", &options.PictureWidth, &options.PictureHeight) != 2)
        Die("not a size: " + std::string(value));
    } else if (option == "--beside") {
      if (std::sscanf(value, "%dx%d", &options.BesideWidth, &options.BesideHeight) != 2)
        Die("not a size: " + std::string(value));
    } else if (option == "--setup") {
      options.Setup.push_back(ParsePoint(value));
    } else if (option == "--edit") {
      Edit edit{};
      int got = std::sscanf(value, "%d,%d,%d,%d,%d", &edit.Press.X, &edit.Press.Y, &edit.Watch.X, &edit.Watch.Y,
                            &edit.HoldMs);
      if (got < 2 || got == 3) Die(std::string("not an edit: ") + value);
      if (got == 2) edit.Watch = edit.Press;
      options.Edits.push_back(edit);
    } else if (option == "--exit") {
      options.HasExit = true;
      options.ExitByClose = std::strcmp(value, "close") == 0;
      if (!options.ExitByClose) options.Exit = ParsePoint(value);
    } else if (option == "--exit-button") {
      options.ExitButton = static_cast<unsigned>(std::atoi(value));
    } else if (option == "--confirm") {
      options.HasConfirm = true;
      options.Confirm = ParsePoint(value);
    } else if (option == "--idle") {
      options.IdleSeconds = std::atoi(value);
    } else if (option == "--move") {
      options.MoveSeconds = std::atoi(value);
    } else if (option == "--server") {
      options.Server = static_cast<pid_t>(std::atoi(value));
    } else if (option == "--drag-cpu") {
      options.DragSeconds = std::atoi(value);
    } else if (option == "--settle") {
      options.SettleMs = std::atoi(value);
    } else if (option == "--paste") {
      int got = std::sscanf(value, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &options.PasteNext.X, &options.PasteNext.Y,
                            &options.PasteWatch.X, &options.PasteWatch.Y, &options.PasteClick.X, &options.PasteClick.Y,
                            &options.PasteClickWatch.X, &options.PasteClickWatch.Y, &options.PasteCount);
      options.HasPaste = got == 9;
      if (!options.HasPaste) Die(std::string("not a paste: ") + value);
    } else if (option == "--drag") {
      options.HasDrag = std::sscanf(value, "%d,%d,%d,%d,%d", &options.DragFrom.X, &options.DragFrom.Y,
                                    &options.DragDistance, &options.DragCount, &options.DragWatchOffset) == 5;
      if (!options.HasDrag) Die(std::string("not a drag: ") + value);
    } else {
      Die("unknown option " + option);
    }
  }
  if (options.Command == nullptr || options.Command[0] == nullptr) Die("no command");
  return options;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits up to timeout for an X event that matches; false when none came.
template <typename Match>
bool AwaitEvent(Display* display, double timeoutMs, XEvent& event, Match match) {
  Clock::time_point start = Clock::now();
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (match(event)) return true;
    }
    double left = timeoutMs - MillisecondsSince(start);
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left) + 1);
  }
}

// A field of /proc/PID/FILE in kB: status's VmRSS, or smaps_rollup's Pss
// (each shared page counted in part, by how many processes map it).
long ProcField(pid_t pid, const char* file, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// CPU nanoseconds and context switches of every thread of the process.
void ThreadCounters(pid_t pid, unsigned long long& cpuNs, unsigned long long& switches) {
  cpuNs = switches = 0;
  std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
  FILE* list = popen(("ls " + tasks).c_str(), "r");
  if (!list) return;
  char name[64];
  while (std::fscanf(list, "%63s", name) == 1) {
    std::ifstream schedstat(tasks + name + "/schedstat");
    unsigned long long ns = 0;
    schedstat >> ns;
    cpuNs += ns;
    std::ifstream status(tasks + name + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.find("ctxt_switches:") != std::string::npos)
        switches += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
  }
  pclose(list);
}

struct Target {
  Window Id;
  int RootX, RootY, Width, Height;
};

Target Locate(Display* display, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  Window child;
  Target target{window, 0, 0, attributes.width, attributes.height};
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &target.RootX, &target.RootY, &child);
  return target;
}

// Screen coordinates of a point given in the options' terms.
Point OnScreen(const Options& options, const Target& target, Point point) {
  if (options.PictureWidth > 0) {
    int width = options.PictureWidth, height = options.PictureHeight;
    if (options.BesideWidth > 0 && target.Width > target.Height) {
      width += options.BesideWidth;
      height = std::max(height, options.BesideHeight);
    } else if (options.BesideWidth > 0) {
      height += options.BesideHeight;
    }
    int scale = std::max(1, std::min(target.Width / width, target.Height / height));
    int left = (target.Width - width * scale) / 2;
    int top = (target.Height - height * scale) / 2;
    point = {left + point.X * scale + scale / 2, top + point.Y * scale + scale / 2};
  }
  return {target.RootX + point.X, target.RootY + point.Y};
}

void MovePointer(Display* display, Point at) {
  XTestFakeMotionEvent(display, DefaultScreen(display), at.X, at.Y, CurrentTime);
  XFlush(display);
}

void Click(Display* display, unsigned button) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
}

unsigned long PixelAt(Display* display, Window window, Point at) {
  XImage* image = XGetImage(display, window, at.X, at.Y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

// The window's picture read through shared memory where the server offers
// it: a plain XGetImage of a 960 x 600 window takes the server and the probe
// about 15 ms, long enough to hide the frame that follows it. One segment as
// large as the screen, made and filled on both sides (a read of the root
// window) before the program starts, so that the read at the map costs the
// server no page faults while the program draws.
struct SharedPicture {
  XShmSegmentInfo Segment{};
  size_t Bytes = 0;
  bool Ready = false;
};

SharedPicture Shared;

XImage* SharedImage(Display* display, Visual* visual, int depth, int width, int height) {
  XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &Shared.Segment,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image && static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height) > Shared.Bytes) {
    XDestroyImage(image);
    return nullptr;
  }
  if (image) image->data = Shared.Segment.shmaddr;
  return image;
}

void PrepareSharedPicture(Display* display) {
  if (!XShmQueryExtension(display)) return;
  int screen = DefaultScreen(display);
  int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  Shared.Bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  Shared.Segment.shmid = shmget(IPC_PRIVATE, Shared.Bytes, IPC_CREAT | 0600);
  if (Shared.Segment.shmid < 0) return;
  Shared.Segment.shmaddr = static_cast<char*>(shmat(Shared.Segment.shmid, nullptr, 0));
  shmctl(Shared.Segment.shmid, IPC_RMID, nullptr);
  if (Shared.Segment.shmaddr == reinterpret_cast<char*>(-1)) return;
  std::memset(Shared.Segment.shmaddr, 0, Shared.Bytes);
  Shared.Segment.readOnly = False;
  if (!XShmAttach(display, &Shared.Segment)) return;
  Shared.Ready = true;
  XImage* whole = SharedImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), width, height);
  if (whole) {
    XShmGetImage(display, RootWindow(display, screen), whole, 0, 0, AllPlanes);
    whole->data = nullptr;
    XDestroyImage(whole);
  }
  XSync(display, False);
}

// The picture, to be given back with ForgetPicture.
XImage* ReadPicture(Display* display, Window window, int width, int height) {
  XWindowAttributes attributes;
  if (Shared.Ready && XGetWindowAttributes(display, window, &attributes)) {
    XImage* image = SharedImage(display, attributes.visual, attributes.depth, width, height);
    if (image && XShmGetImage(display, window, image, 0, 0, AllPlanes)) return image;
    if (image) {
      image->data = nullptr;
      XDestroyImage(image);
    }
  }
  return XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                   ZPixmap);
}

void ForgetPicture(XImage* image) {
  if (image->data == Shared.Segment.shmaddr) image->data = nullptr;  // the segment stays
  XDestroyImage(image);
}

// A hash of the window's whole picture, to tell frames apart.
uint64_t PictureHash(Display* display, Window window, int width, int height) {
  XImage* image = ReadPicture(display, window, width, height);
  if (!image) return 0;
  uint64_t hash = 14695981039346656037ull;
  size_t size = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, image->data + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  ForgetPicture(image);
  return hash;
}

void Rest(double milliseconds) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds)); }

// Waits up to timeoutMs for a frame that changes the pixel at watch from
// before; ms from start, or -1.
double AwaitChangedPixel(Display* display, int damageEvent, Damage damage, Window window, Point watch,
                         unsigned long before, Clock::time_point start, double timeoutMs) {
  XEvent event;
  for (;;) {
    double wait = timeoutMs - MillisecondsSince(start);
    if (wait <= 0 ||
        !AwaitEvent(display, wait, event, [&](const XEvent& e) { return e.type == damageEvent + XDamageNotify; }))
      return -1;
    XDamageSubtract(display, damage, None, None);
    if (PixelAt(display, window, watch) != before) return MillisecondsSince(start);
  }
}

// A drag's start: the pointer there, then the button held, each seen.
void PressAt(Display* display, Point at) {
  MovePointer(display, at);
  Rest(300);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  Rest(300);
}

void PressKey(Display* display, KeySym modifier, KeySym key) {
  KeyCode held = XKeysymToKeycode(display, modifier), pressed = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, held, True, CurrentTime);
  XTestFakeKeyEvent(display, pressed, True, CurrentTime);
  XTestFakeKeyEvent(display, pressed, False, CurrentTime);
  XTestFakeKeyEvent(display, held, False, CurrentTime);
  XFlush(display);
}

// The probe as the clipboard's owner: text answers a request for UTF8_STRING
// or STRING at once.
void AnswerSelectionRequest(Display* display, const XSelectionRequestEvent& request, const std::string& text) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom property = request.property == None ? request.target : request.property;
  if (request.target == utf8 || request.target == XA_STRING)
    XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  else property = None;
  SendSelectionNotify(display, request, property);
}

std::string Figure(double value) {
  if (value < 0) return "-";
  std::ostringstream out;
  out.precision(3);
  out << std::fixed << value;
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  Display* display = XOpenDisplay(nullptr);
  if (!display) Die("cannot open the display");
  Window root = DefaultRootWindow(display);
  int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) Die("no DAMAGE extension");
  if (!XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) Die("no XTEST extension");
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  // Off the window, so that no arrow moves in the first frames.
  MovePointer(display, {0, 0});
  XSync(display, False);
  PrepareSharedPicture(display);
  Clock::time_point launched = Clock::now();
  pid_t pid = fork();
  if (pid < 0) Die("cannot fork");
  if (pid > 0) setpgid(pid, pid);  // as the child does, whichever comes first
  if (pid == 0) {
    // A group of its own, which ends with it: SDL shows a message box from a
    // process it forks, which a kill of the program alone leaves on the screen.
    setpgid(0, 0);
    close(ConnectionNumber(display));
    if (chdir(options.Dir.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execvp(options.Command[0], options.Command);
    _exit(127);
  }
  // The program's own window: toolkits map small helper windows too, and may
  // destroy them at once.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  // Each window watched for damage from its creation, so that no frame drawn
  // right after the map is missed.
  std::vector<std::pair<Window, Damage>> watched;
  auto isMainWindow = [&](const XEvent& e) {
    if (e.type == CreateNotify && !e.xcreatewindow.override_redirect && e.xcreatewindow.width >= 100 &&
        e.xcreatewindow.height >= 100)
      watched.emplace_back(e.xcreatewindow.window,
                           XDamageCreate(display, e.xcreatewindow.window, XDamageReportNonEmpty));
    if (e.type != MapNotify || e.xmap.override_redirect) return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, e.xmap.window, &attributes) != 0 && attributes.width >= 100 &&
           attributes.height >= 100;
  };
  XEvent event;
  if (!AwaitEvent(display, 10000, event, isMainWindow)) Die("no window was mapped within 10 s");
  double launchMs = MillisecondsSince(launched);
  Window window = event.xmap.window;

  // Every frame of the first second, with a hash of what it showed: the first
  // full frame is the first that shows what the window settles on.
  // Each frame's moment is when its damage is read, before the picture is.
  Target target = Locate(display, window);
  std::vector<std::pair<double, uint64_t>> frames;
  {
    Damage damage = None;
    for (auto [watchedWindow, itsDamage] : watched)
      if (watchedWindow == window) damage = itsDamage;
    if (damage == None) damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // Each frame is timed when its damage was read; but where the picture
    // read after it may already hold a later drawing (the damage of one is
    // waiting), when the read ended. So no frame is timed before it was drawn.
    // What was drawn before the map was read is timed so too.
    auto readFrame = [&] {
      double at = MillisecondsSince(launched);
      XDamageSubtract(display, damage, None, None);
      XSync(display, False);
      uint64_t hash = PictureHash(display, window, target.Width, target.Height);
      XEvent later;
      if (XCheckTypedWindowEvent(display, window, damageEvent + XDamageNotify, &later)) {
        XPutBackEvent(display, &later);
        at = MillisecondsSince(launched);
      }
      frames.emplace_back(at, hash);
    };
    readFrame();
    double settle = options.SettleMs;
    while (MillisecondsSince(launched) < launchMs + settle) {  // past start-up
      if (!AwaitEvent(display, launchMs + settle - MillisecondsSince(launched), event, [&](const XEvent& e) {
            return e.type == damageEvent + XDamageNotify &&
                   reinterpret_cast<const XDamageNotifyEvent&>(e).drawable == window;
          }))
        break;
      readFrame();
    }
    for (auto [watchedWindow, itsDamage] : watched) XDamageDestroy(display, itsDamage);
  }
  target = Locate(display, window);
  uint64_t settled = PictureHash(display, window, target.Width, target.Height);
  double frameMs = -1;
  for (auto [at, hash] : frames)
    if (hash == settled) {
      frameMs = at;
      break;
    }
  long rssKb = ProcField(pid, "status", "VmRSS:");
  long pssKb = ProcField(pid, "smaps_rollup", "Pss:");

  for (Point point : options.Setup) {
    MovePointer(display, OnScreen(options, target, point));
    Rest(100);
    Click(display, 1);
    Rest(300);
  }

  double idleCpuNs = -1, switchesPerSecond = -1;
  if (options.IdleSeconds > 0) {
    MovePointer(display, {target.RootX + target.Width / 2, target.RootY + target.Height / 2});
    Rest(500);
    unsigned long long cpuBefore, switchesBefore, cpuAfter, switchesAfter;
    ThreadCounters(pid, cpuBefore, switchesBefore);
    Rest(options.IdleSeconds * 1000.0);
    ThreadCounters(pid, cpuAfter, switchesAfter);
    idleCpuNs = static_cast<double>(cpuAfter - cpuBefore);
    switchesPerSecond = static_cast<double>(switchesAfter - switchesBefore) / options.IdleSeconds;
  }

  double moveCpuNs = -1, serverCpuNs = -1;
  if (options.MoveSeconds > 0) {
    unsigned long long cpuBefore, cpuAfter, serverBefore = 0, serverAfter = 0, ignored;
    Point centre{target.RootX + target.Width / 2, target.RootY + target.Height / 2};
    int radius = std::min(target.Width, target.Height) * 3 / 10;
    MovePointer(display, centre);
    Rest(500);
    ThreadCounters(pid, cpuBefore, ignored);
    if (options.Server > 0) ThreadCounters(options.Server, serverBefore, ignored);
    Clock::time_point start = Clock::now();
    int steps = options.MoveSeconds * 100;
    for (int step = 0; step < steps; ++step) {
      double angle = step * 2 * 3.14159265358979 / 200;  // a round every 2 s
      MovePointer(display, {centre.X + static_cast<int>(radius * std::cos(angle)),
                            centre.Y + static_cast<int>(radius * std::sin(angle))});
      std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (step + 1)));
    }
    ThreadCounters(pid, cpuAfter, ignored);
    if (options.Server > 0) ThreadCounters(options.Server, serverAfter, ignored);
    moveCpuNs = static_cast<double>(cpuAfter - cpuBefore);
    if (options.Server > 0) serverCpuNs = static_cast<double>(serverAfter - serverBefore);
    Rest(300);
  }

  std::string editFigures;
  for (size_t n = 0; n < options.Edits.size(); ++n) {
    const Edit& edit = options.Edits[n];
    Point watch = OnScreen(options, target, edit.Watch);
    watch = {watch.X - target.RootX, watch.Y - target.RootY};
    Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    MovePointer(display, OnScreen(options, target, edit.Press));
    Rest(300);  // the arrow has moved and every frame of that is drawn
    unsigned long before = PixelAt(display, window, watch);
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    while (XPending(display) > 0) XNextEvent(display, &event);
    Clock::time_point pressed = Clock::now(), released = pressed;
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    bool down = true;
    if (edit.HoldMs == 0) {
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      down = false;
    }
    XFlush(display);
    double pressMs = -1, releaseMs = -1;
    // Every frame the program shows is damage; the one that counts changes the
    // watched pixel, during the hold or after the release.
    for (;;) {
      double wait = down ? edit.HoldMs - MillisecondsSince(pressed) : 5000 - MillisecondsSince(released);
      bool damaged = wait > 0 && AwaitEvent(display, wait, event,
                                            [&](const XEvent& e) { return e.type == damageEvent + XDamageNotify; });
      if (damaged) {
        XDamageSubtract(display, damage, None, None);
        if (PixelAt(display, window, watch) != before) {
          pressMs = MillisecondsSince(pressed);
          releaseMs = down ? 0 : MillisecondsSince(released);
          break;
        }
      } else if (down) {
        released = Clock::now();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        down = false;
      } else {
        break;
      }
    }
    if (down) {
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XFlush(display);
      Rest(edit.HoldMs - MillisecondsSince(pressed));
    }
    XDamageDestroy(display, damage);
    editFigures += " press" + std::to_string(n) + "=" + Figure(pressMs) + " release" + std::to_string(n) + "=" +
                   Figure(releaseMs);
    Rest(200);
  }

  std::string dragFigures = "-";
  if (options.HasDrag) {
    dragFigures.clear();
    Point from = options.DragFrom;
    PressAt(display, OnScreen(options, target, from));
    Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    for (int n = 0; n < options.DragCount; ++n) {
      Point to = {from.X + (n % 2 == 0 ? options.DragDistance : 0), from.Y};
      Point watch = OnScreen(options, target, {to.X + options.DragWatchOffset, to.Y});
      watch = {watch.X - target.RootX, watch.Y - target.RootY};
      unsigned long before = PixelAt(display, window, watch);
      XDamageSubtract(display, damage, None, None);
      XSync(display, False);
      while (XPending(display) > 0) XNextEvent(display, &event);
      Clock::time_point moved = Clock::now();
      MovePointer(display, OnScreen(options, target, to));
      double ms = AwaitChangedPixel(display, damageEvent, damage, window, watch, before, moved, 2000);
      dragFigures += (n == 0 ? "" : ",") + Figure(ms);
      Rest(37 + 11 * (n % 5));  // off the tick's phase
    }
    XDamageDestroy(display, damage);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    Rest(300);
  }

  // Ctrl+V to the frame that changes the watched cell of a fresh glyph (the
  // next one, shown first), the clipboard held by the program itself (its
  // own copy of the glyph shown after the set-up, made with Ctrl+C), by the
  // probe answering at once, and by the probe never answering: then a cell
  // clicked right after the key is timed to its frame too, and whether the
  // probe still owns the clipboard afterwards is told.
  std::string pasteFigures = " paste_own=- paste_outside=- paste_silent=- silent_click=- owner_kept=-";
  if (options.HasPaste) {
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Window owner = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const std::string art = "#......#\n........\n........\n........\n........\n........\n........\n#......#\n";
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    MovePointer(display, OnScreen(options, target, options.PasteNext));
    Rest(300);
    PressKey(display, XK_Control_L, XK_c);
    Rest(300);
    std::string figures[3], clicks;
    bool kept = false;
    for (int mode = 0; mode < 3; ++mode) {
      bool silent = mode == 2;
      if (mode > 0) {
        XSetSelectionOwner(display, clipboard, owner, CurrentTime);
        XSync(display, False);
      }
      for (int n = 0; n < options.PasteCount; ++n) {
        MovePointer(display, OnScreen(options, target, options.PasteNext));
        Rest(100);
        Click(display, 1);
        Rest(300);
        Point watch = OnScreen(options, target, options.PasteWatch);
        watch = {watch.X - target.RootX, watch.Y - target.RootY};
        Point clickWatch = OnScreen(options, target, options.PasteClickWatch);
        clickWatch = {clickWatch.X - target.RootX, clickWatch.Y - target.RootY};
        unsigned long before = PixelAt(display, window, watch), clickBefore = PixelAt(display, window, clickWatch);
        Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        while (XPending(display) > 0) XNextEvent(display, &event);
        Clock::time_point asked = Clock::now();
        PressKey(display, XK_Control_L, XK_v);
        if (silent) {
          MovePointer(display, OnScreen(options, target, options.PasteClick));
          Click(display, 1);
        }
        double pasteMs = -1, clickMs = silent ? -1 : 0;
        while ((pasteMs < 0 || clickMs < 0) && MillisecondsSince(asked) < 3000) {
          bool damaged = AwaitEvent(display, 3000 - MillisecondsSince(asked), event, [&](const XEvent& e) {
            if (e.type == SelectionRequest && !silent) AnswerSelectionRequest(display, e.xselectionrequest, art);
            return e.type == damageEvent + XDamageNotify;
          });
          if (!damaged) break;
          XDamageSubtract(display, damage, None, None);
          if (pasteMs < 0 && PixelAt(display, window, watch) != before) pasteMs = MillisecondsSince(asked);
          if (clickMs < 0 && PixelAt(display, window, clickWatch) != clickBefore) clickMs = MillisecondsSince(asked);
        }
        XDamageDestroy(display, damage);
        figures[mode] += (n == 0 ? "" : ",") + Figure(pasteMs);
        if (silent) {
          clicks += (n == 0 ? "" : ",") + Figure(clickMs);
          kept = XGetSelectionOwner(display, clipboard) == owner;
        }
        Rest(300);
      }
    }
    pasteFigures = " paste_own=" + figures[0] + " paste_outside=" + figures[1] + " paste_silent=" + figures[2] +
                   " silent_click=" + clicks + " owner_kept=" + (kept ? "1" : "0");
  }

  // The CPU of the program and of the server while a drag moves at 100 Hz.
  double dragCpuNs = -1, dragServerNs = -1;
  if (options.HasDrag && options.DragSeconds > 0) {
    Point from = options.DragFrom;
    PressAt(display, OnScreen(options, target, from));
    unsigned long long cpuBefore, cpuAfter, serverBefore = 0, serverAfter = 0, ignored;
    ThreadCounters(pid, cpuBefore, ignored);
    if (options.Server > 0) ThreadCounters(options.Server, serverBefore, ignored);
    Clock::time_point start = Clock::now();
    int steps = options.DragSeconds * 100;
    for (int step = 0; step < steps; ++step) {
      // To and fro over the drag's distance, a pixel of the picture a step.
      int span = std::max(1, options.DragDistance);
      int offset = step % (2 * span) < span ? step % span : span - step % span;
      MovePointer(display, OnScreen(options, target, {from.X + offset, from.Y}));
      std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (step + 1)));
    }
    ThreadCounters(pid, cpuAfter, ignored);
    if (options.Server > 0) ThreadCounters(options.Server, serverAfter, ignored);
    dragCpuNs = static_cast<double>(cpuAfter - cpuBefore);
    if (options.Server > 0) dragServerNs = static_cast<double>(serverAfter - serverBefore);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    Rest(300);
  }

  double exitMs = -1;
  if (options.HasExit) {
    Clock::time_point asked = Clock::now();
    if (options.ExitByClose) {
      asked = Clock::now();
      SendCloseRequest(display, window);
      XFlush(display);
      if (options.HasConfirm) {
        Rest(500);  // the question is up
        MovePointer(display, options.Confirm);
        Rest(300);
        asked = Clock::now();
        Click(display, 1);
      }
    } else {
      MovePointer(display, OnScreen(options, target, options.Exit));
      Rest(300);
      asked = Clock::now();
      Click(display, options.ExitButton);
    }
    // The process's pidfd turns readable the moment it ends.
    int ending = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd fd{ending, POLLIN, 0};
    if (ending >= 0 && poll(&fd, 1, 5000) == 1) exitMs = MillisecondsSince(asked);
    if (ending >= 0) close(ending);
    if (exitMs >= 0) waitpid(pid, nullptr, 0);
  }
  if (exitMs < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  kill(-pid, SIGKILL);  // whatever of its group outlived it
  std::printf(
      "launch=%s frame=%s rss=%ld pss=%ld%s drag=%s%s drag_cpu=%s drag_server_cpu=%s exit=%s idle_cpu=%s switches=%s "
      "move_cpu=%s server_cpu=%s\n",
      Figure(launchMs).c_str(), Figure(frameMs).c_str(), rssKb, pssKb, editFigures.c_str(), dragFigures.c_str(),
      pasteFigures.c_str(), Figure(dragCpuNs).c_str(), Figure(dragServerNs).c_str(), Figure(exitMs).c_str(),
      Figure(idleCpuNs).c_str(), Figure(switchesPerSecond).c_str(), Figure(moveCpuNs).c_str(),
      Figure(serverCpuNs).c_str());
  XCloseDisplay(display);
  return 0;
}
