// Test helper for os2run's live display: takes a picture of an X window
// from the X server itself, compares pictures, and closes windows.
//
//   xshot grab TITLE OUT.png     picture of the top-level window named TITLE
//   xshot same A.png B.png       exit 0 when the two pictures have equal pels
//   xshot close TITLE            asks the window to close (WM_DELETE_WINDOW)
//   xshot key TITLE KEYSYM...    presses and releases each key (X key names: a, Return, F4 ...)
//   xshot click TITLE X Y        moves the pointer to (X, Y) of the window (from its top left) and
//                                clicks button 1
//
// Keys and clicks are events sent to the window (XSendEvent), as the X
// server would deliver them.
// A window that does not show up within ten seconds is an error (exit 2).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Named(Display *d, Window w, const std::string &title) {
  char *name = nullptr;
  bool same = XFetchName(d, w, &name) && name && title == name;
  if (name) XFree(name);
  return same;
}

// The window named `title`, searched below `root` (window managers
// re-parent top-level windows).
Window FindIn(Display *d, Window root, const std::string &title) {
  Window parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i)
    found = Named(d, children[i], title) ? children[i] : FindIn(d, children[i], title);
  if (children) XFree(children);
  return found;
}

Window Await(Display *d, const std::string &title) {
  for (int i = 0; i < 200; ++i) {
    Window w = FindIn(d, DefaultRootWindow(d), title);
    XWindowAttributes a;
    if (w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    usleep(50000);
  }
  return 0;
}

int Grab(const std::string &title, const std::string &out) {
  Display *d = XOpenDisplay(nullptr);
  if (!d) return fprintf(stderr, "xshot: no X display\n"), 2;
  Window w = Await(d, title);
  if (!w) return fprintf(stderr, "xshot: no window \"%s\"\n", title.c_str()), 2;
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  XImage *img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return fprintf(stderr, "xshot: cannot read the window\n"), 2;
  std::vector<png_byte> rgb(size_t(a.width) * a.height * 3);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      auto part = [&](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, shift++;
        return png_byte(((p >> shift) & mask) * 255 / (mask ? mask : 1));
      };
      png_byte *o = &rgb[(size_t(y) * a.width + x) * 3];
      o[0] = part(img->red_mask), o[1] = part(img->green_mask), o[2] = part(img->blue_mask);
    }
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = a.width, image.height = a.height, image.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&image, out.c_str(), 0, rgb.data(), a.width * 3, nullptr);
  XDestroyImage(img);
  XCloseDisplay(d);
  return ok ? 0 : (fprintf(stderr, "xshot: cannot write %s\n", out.c_str()), 2);
}

bool Read(const std::string &path, png_image &image, std::vector<png_byte> &pels) {
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  pels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pels.data(), 0, nullptr);
}

int Same(const std::string &a, const std::string &b) {
  png_image ia, ib;
  std::vector<png_byte> pa, pb;
  if (!Read(a, ia, pa) || !Read(b, ib, pb)) return fprintf(stderr, "xshot: cannot read the pictures\n"), 2;
  if (ia.width != ib.width || ia.height != ib.height)
    return fprintf(stderr, "xshot: %ux%u against %ux%u\n", ia.width, ia.height, ib.width, ib.height), 1;
  for (size_t i = 0; i < pa.size(); i += 3)
    if (memcmp(&pa[i], &pb[i], 3) != 0) {
      size_t pel = i / 3;
      fprintf(stderr, "xshot: first difference at %zu,%zu (from the top)\n", pel % ia.width, pel / ia.width);
      return 1;
    }
  return 0;
}

int Close(const std::string &title) {
  Display *d = XOpenDisplay(nullptr);
  if (!d) return fprintf(stderr, "xshot: no X display\n"), 2;
  Window w = Await(d, title);
  if (!w) return fprintf(stderr, "xshot: no window \"%s\"\n", title.c_str()), 2;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, w, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}

// An event of the window's, its common fields filled.
template <class E> E EventFor(Display *d, Window w, int type) {
  E e{};
  e.type = type;
  e.display = d;
  e.window = w;
  e.root = DefaultRootWindow(d);
  e.same_screen = True;
  return e;
}

int Send(Display *d, Window w, long mask, XEvent &e) {
  if (!XSendEvent(d, w, False, mask, &e)) return fprintf(stderr, "xshot: cannot send an event\n"), 2;
  XSync(d, False);
  usleep(20000);
  return 0;
}

int Keys(const std::string &title, char **names, int count) {
  Display *d = XOpenDisplay(nullptr);
  if (!d) return fprintf(stderr, "xshot: no X display\n"), 2;
  Window w = Await(d, title);
  if (!w) return fprintf(stderr, "xshot: no window \"%s\"\n", title.c_str()), 2;
  int rc = 0;
  for (int i = 0; i < count && !rc; ++i) {
    KeySym sym = XStringToKeysym(names[i]);
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) {
      rc = (fprintf(stderr, "xshot: no key %s\n", names[i]), 2);
      break;
    }
    for (int type : {KeyPress, KeyRelease}) {
      XEvent e;
      e.xkey = EventFor<XKeyEvent>(d, w, type);
      e.xkey.keycode = code;
      rc = rc ? rc : Send(d, w, type == KeyPress ? KeyPressMask : KeyReleaseMask, e);
    }
  }
  XCloseDisplay(d);
  return rc;
}

int Click(const std::string &title, int x, int y) {
  Display *d = XOpenDisplay(nullptr);
  if (!d) return fprintf(stderr, "xshot: no X display\n"), 2;
  Window w = Await(d, title);
  if (!w) return fprintf(stderr, "xshot: no window \"%s\"\n", title.c_str()), 2;
  XEvent e;
  e.xmotion = EventFor<XMotionEvent>(d, w, MotionNotify);
  e.xmotion.x = x, e.xmotion.y = y;
  int rc = Send(d, w, PointerMotionMask, e);
  for (int type : {ButtonPress, ButtonRelease}) {
    e.xbutton = EventFor<XButtonEvent>(d, w, type);
    e.xbutton.x = x, e.xbutton.y = y, e.xbutton.button = Button1;
    if (type == ButtonRelease) e.xbutton.state = Button1Mask;
    rc = rc ? rc : Send(d, w, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, e);
  }
  XCloseDisplay(d);
  return rc;
}

}  // namespace

int main(int argc, char **argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "grab" && argc == 4) return Grab(argv[2], argv[3]);
  if (cmd == "same" && argc == 4) return Same(argv[2], argv[3]);
  if (cmd == "close" && argc == 3) return Close(argv[2]);
  if (cmd == "key" && argc >= 4) return Keys(argv[2], argv + 3, argc - 3);
  if (cmd == "click" && argc == 5) return Click(argv[2], atoi(argv[3]), atoi(argv[4]));
  fprintf(stderr, "usage: xshot grab TITLE OUT.png | same A.png B.png | close TITLE | key TITLE KEYSYM... |\n"
                  "             click TITLE X Y\n");
  return 2;
}
