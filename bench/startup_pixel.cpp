// Helper of bench/startup.sh: waits for the top-level window named NAME, then polls one pixel of
// it every 2 ms until it has the colour RRGGBB that the page paints there (before that the new
// window's black, the toolkit's grey and the empty web view's white show), and
// prints "ready NS" with the wall-clock time in nanoseconds. Gives up after 60 s.
//
// usage: corvantis-startup-pixel NAME X Y RRGGBB

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // the window may go away meanwhile

Window find_window(Display* display, const char* name) {
  Window root_return, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    XWindowAttributes attrs;
    if (XFetchName(display, children[i], &title) && title != nullptr) {
      if (std::strcmp(title, name) == 0 && XGetWindowAttributes(display, children[i], &attrs) &&
          attrs.map_state == IsViewable) {
        found = children[i];
      }
      XFree(title);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

long long now_ns() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: corvantis-startup-pixel NAME X Y RRGGBB\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XSetErrorHandler(ignore_errors);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
  const long long deadline = now_ns() + 60'000'000'000LL;
  const timespec pause{0, 2'000'000};
  Window window = 0;
  while (now_ns() < deadline) {
    if (window == 0) window = find_window(display, argv[1]);
    if (window != 0) {
      if (XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        if ((pixel & 0xffffff) == colour) {
          std::printf("ready %lld\n", now_ns());
          return 0;
        }
      }
    }
    nanosleep(&pause, nullptr);
  }
  return 1;
}
