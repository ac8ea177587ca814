// The X11 window of `os2run --display`, over an X library loaded at run
// time.
#include "pm/display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "pm/gpi_state.h"
#include "pm/gpi_surface.h"

namespace os2::display {
namespace {

// The X calls used, found in the library when the display opens.
struct XApi {
  void *library = nullptr;
  // decltype takes only the type of each Xlib function and makes no reference to it, so the
  // program does not need libX11 when it is linked or started.
  decltype(&XOpenDisplay) openDisplay;
  decltype(&XCloseDisplay) closeDisplay;
  decltype(&XCreateSimpleWindow) createSimpleWindow;
  decltype(&XDestroyWindow) destroyWindow;
  decltype(&XStoreName) storeName;
  decltype(&XSelectInput) selectInput;
  decltype(&XMapWindow) mapWindow;
  decltype(&XCreateGC) createGC;
  decltype(&XFreeGC) freeGC;
  decltype(&XCreateImage) createImage;
  decltype(&XPutImage) putImage;
  decltype(&XPending) pending;
  decltype(&XNextEvent) nextEvent;
  decltype(&XFlush) flush;
  decltype(&XSync) sync;
  decltype(&XConnectionNumber) connectionNumber;
  decltype(&XLookupString) lookupString;
  decltype(&XInternAtom) internAtom;
  decltype(&XSetWMProtocols) setWMProtocols;
  decltype(&XAllocSizeHints) allocSizeHints;
  decltype(&XSetWMNormalHints) setWMNormalHints;
  decltype(&XFree) free;
  decltype(&XDefaultScreen) defaultScreen;
  decltype(&XRootWindow) rootWindow;
  decltype(&XDefaultVisual) defaultVisual;
  decltype(&XDefaultDepth) defaultDepth;
  decltype(&XBlackPixel) blackPixel;
};

// The caller's field fixes T, so each symbol is cast to the exact signature from the X headers. A
// missing symbol leaves the field null and gives false.
template <class T> bool Find(void *lib, const char *name, T &out) {
  out = reinterpret_cast<T>(dlsym(lib, name));
  return out != nullptr;
}

// Fills the whole table or fails with a reason. The && chain stops at the first missing entry, so
// after a failure the later pointers are not set and the table must not be used.
bool LoadX(XApi &x, std::string &why) {
  x.library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x.library) return why = "cannot load the X library (libX11.so.6)", false;
  bool ok = Find(x.library, "XOpenDisplay", x.openDisplay) && Find(x.library, "XCloseDisplay", x.closeDisplay) &&
            Find(x.library, "XCreateSimpleWindow", x.createSimpleWindow) &&
            Find(x.library, "XDestroyWindow", x.destroyWindow) && Find(x.library, "XStoreName", x.storeName) &&
            Find(x.library, "XSelectInput", x.selectInput) && Find(x.library, "XMapWindow", x.mapWindow) &&
            Find(x.library, "XCreateGC", x.createGC) && Find(x.library, "XFreeGC", x.freeGC) &&
            Find(x.library, "XCreateImage", x.createImage) && Find(x.library, "XPutImage", x.putImage) &&
            Find(x.library, "XPending", x.pending) && Find(x.library, "XNextEvent", x.nextEvent) &&
            Find(x.library, "XFlush", x.flush) && Find(x.library, "XSync", x.sync) &&
            Find(x.library, "XConnectionNumber", x.connectionNumber) &&
            Find(x.library, "XLookupString", x.lookupString) && Find(x.library, "XInternAtom", x.internAtom) &&
            Find(x.library, "XSetWMProtocols", x.setWMProtocols) &&
            Find(x.library, "XAllocSizeHints", x.allocSizeHints) &&
            Find(x.library, "XSetWMNormalHints", x.setWMNormalHints) && Find(x.library, "XFree", x.free) &&
            Find(x.library, "XDefaultScreen", x.defaultScreen) && Find(x.library, "XRootWindow", x.rootWindow) &&
            Find(x.library, "XDefaultVisual", x.defaultVisual) && Find(x.library, "XDefaultDepth", x.defaultDepth) &&
            Find(x.library, "XBlackPixel", x.blackPixel);
  if (!ok) why = "the X library lacks an entry os2run needs";
  return ok;
}

// The window is exactly as large as the desktop framebuffer, one X pixel for one pel. Copying and
// mouse coordinates both rely on that.
constexpr int32_t kW = gpi::kDesktopWidth, kH = gpi::kDesktopHeight;

struct Shift {
  int shift = 0, bits = 8;
};

// Finds where a colour field sits in a pixel and how wide it is: mask 0xF800 gives shift 11 and
// bits 5. The test for zero must come first, since the loop that looks for the lowest set bit
// would not end on an empty mask.
Shift ShiftOf(unsigned long mask) {
  Shift s;
  if (!mask) return s;
  while (!(mask & 1)) mask >>= 1, s.shift++;
  s.bits = 0;
  while (mask & 1) mask >>= 1, s.bits++;
  return s;
}

// Open runs its X calls before the thread starts and Close runs its own after joining it; in
// between only the thread calls X. So two threads are never inside Xlib at once for this display,
// and new X calls belong in Loop or below it.
class Window {
 public:
  bool Open(const std::string &title, InputSink *sink, std::string &why);
  void Close();
  void Refresh();
  bool open() const { return display_ != nullptr; }

 private:
  void Loop();
  void Handle(XEvent &e);
  void Grab();
  void SendChanged();
  uint32_t Pixel(uint32_t rgb) const;

  XApi x_{};
  Display *display_ = nullptr;
  ::Window window_ = 0;
  GC gc_ = nullptr;
  XImage *image_ = nullptr;
  Atom deleteAtom_ = 0;
  Shift red_, green_, blue_;
  bool plain_ = true;  // the visual takes 0x00RRGGBB as it is
  InputSink *sink_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  // The frames: what goes to X and what X has (top row first), guarded by
  // lock_, which is taken after the drawing layer's lock when both are.
  std::mutex lock_;
  std::condition_variable sentOne_;
  // image_ points straight into pixels_, so that vector must keep its size and storage for as long
  // as the image exists.
  std::vector<uint32_t> pixels_, shown_;
  uint64_t grabbed_ = 0, sent_ = 0;  // frames taken from the framebuffer, frames sent
};

// Each failure returns false with the reason in why. The thread is started last, when every field
// it reads has been set.
bool Window::Open(const std::string &title, InputSink *sink, std::string &why) {
  if (!LoadX(x_, why)) return false;
  display_ = x_.openDisplay(nullptr);
  if (!display_) {
    const char *name = getenv("DISPLAY");
    why = std::string("cannot open the X display ") + (name ? name : "(DISPLAY is not set)");
    return false;
  }
  int screen = x_.defaultScreen(display_);
  Visual *visual = x_.defaultVisual(display_, screen);
  int depth = x_.defaultDepth(display_, screen);
  red_ = ShiftOf(visual->red_mask), green_ = ShiftOf(visual->green_mask), blue_ = ShiftOf(visual->blue_mask);
  plain_ = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
  window_ = x_.createSimpleWindow(display_, x_.rootWindow(display_, screen), 0, 0, kW, kH, 0,
                                  x_.blackPixel(display_, screen), x_.blackPixel(display_, screen));
  x_.storeName(display_, window_, title.c_str());
  XSizeHints *hints = x_.allocSizeHints();
  // Equal minimum and maximum sizes ask the window manager to keep the window from being resized.
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = kW;
  hints->min_height = hints->max_height = kH;
  x_.setWMNormalHints(display_, window_, hints);
  x_.free(hints);
  // With this protocol set, the window manager sends a ClientMessage when the window is closed
  // instead of cutting the connection, and Handle can pass it to the sink.
  deleteAtom_ = x_.internAtom(display_, "WM_DELETE_WINDOW", False);
  x_.setWMProtocols(display_, window_, &deleteAtom_, 1);
  x_.selectInput(display_, window_,
                 ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                     KeyReleaseMask | StructureNotifyMask);
  gc_ = x_.createGC(display_, window_, 0, nullptr);
  pixels_.assign(size_t(kW) * kH, 0);
  // The top byte is set here, which no 0x00RRGGBB pixel has, so every row counts as changed and
  // the first frame is sent whole.
  shown_.assign(pixels_.size(), 0xFFFFFFFF);
  grabbed_ = sent_ = 0;
  image_ = x_.createImage(display_, visual, depth, ZPixmap, 0, reinterpret_cast<char *>(pixels_.data()), kW, kH, 32,
                          kW * 4);
  // Grab writes one uint32_t per pixel and the image has rows of kW * 4 bytes, so another pixel
  // size would not match. Close copes with the half-opened state, including a null image and a
  // thread that never started.
  if (!image_ || image_->bits_per_pixel != 32) {
    why = "the X display has no 32-bit pixel format";
    Close();
    return false;
  }
  x_.mapWindow(display_, window_);
  x_.sync(display_, False);
  sink_ = sink;
  stop_ = false;
  thread_ = std::thread([this] { Loop(); });
  return true;
}

// Drops the low bits a narrower field cannot hold, then moves each part to its place. On a visual
// with red in the low byte and blue in the third, 0x112233 becomes 0x332211.
uint32_t Window::Pixel(uint32_t rgb) const {
  if (plain_) return rgb;
  auto part = [](uint32_t v, const Shift &s) { return (v >> (8 - std::min(s.bits, 8))) << s.shift; };
  return part((rgb >> 16) & 255, red_) | part((rgb >> 8) & 255, green_) | part(rgb & 255, blue_);
}

// Copies the framebuffer (top row first); both locks are held.
void Window::Grab() {
  const gpi::Surface &fb = gpi::Desktop();
  for (int32_t y = 0; y < kH; ++y) {
    // PM counts rows from the bottom and X from the top: X row 0 comes from framebuffer row kH -
    // 1.
    const uint32_t *in = fb.Row(kH - 1 - y);
    uint32_t *out = &pixels_[size_t(y) * kW];
    for (int32_t x = 0; x < kW; ++x) out[x] = Pixel(in[x]);
  }
  ++grabbed_;
}

// Sends the bands of rows that changed since the last frame; lock_ is
// held.
void Window::SendChanged() {
  auto same = [&](int32_t row) {
    return memcmp(&pixels_[size_t(row) * kW], &shown_[size_t(row) * kW], size_t(kW) * 4) == 0;
  };
  int32_t y = 0;
  while (y < kH) {
    if (same(y)) {
      ++y;
      continue;
    }
    int32_t first = y;
    while (y < kH && !same(y)) ++y;
    x_.putImage(display_, window_, gc_, image_, 0, first, 0, first, kW, y - first);
    // Records what X now has. Without this the same band would be sent again with every frame.
    memcpy(&shown_[size_t(first) * kW], &pixels_[size_t(first) * kW], size_t(y - first) * kW * 4);
  }
  // Waits until the server has processed the bands, so a frame counted in sent_ has really arrived
  // there.
  x_.sync(display_, False);
}

// Runs on the display thread, with lock_ free while the sink is called. A sink must not call
// Refresh, which waits for this same thread, or Close, which joins it.
void Window::Handle(XEvent &e) {
  switch (e.type) {
    case Expose: {
      std::lock_guard<std::mutex> hold(lock_);
      // The server has lost some of the window's contents. Marking every row as unknown makes the
      // next SendChanged draw all of them again.
      std::fill(shown_.begin(), shown_.end(), 0xFFFFFFFF);
      break;
    }
    case MotionNotify:
      // Turns the X position upside down for PM: the top line, y 0, becomes kH - 1 and the bottom
      // line becomes 0.
      if (sink_) sink_->Move(e.xmotion.x, kH - 1 - e.xmotion.y);
      break;
    case ButtonPress:
    case ButtonRelease: {
      // X numbers the middle button 2 and the right one 3; PM the reverse.
      int b = e.xbutton.button == 1 ? 1 : e.xbutton.button == 3 ? 2 : e.xbutton.button == 2 ? 3 : 0;
      // Further buttons, such as those X uses for the wheel, map to 0 and are dropped.
      if (b && sink_) sink_->Button(b, e.type == ButtonPress, e.xbutton.x, kH - 1 - e.xbutton.y);
      break;
    }
    case KeyPress:
    case KeyRelease: {
      char text[8] = {};
      KeySym sym = 0;
      int n = x_.lookupString(&e.xkey, text, sizeof text - 1, &sym, nullptr);
      // The explicit length keeps a typed zero character in the text. Keys that type nothing, such
      // as the arrows, give an empty string and are known by their symbol.
      if (sink_) sink_->Key(uint32_t(sym), e.type == KeyPress, std::string(text, n > 0 ? n : 0));
      break;
    }
    case ClientMessage:
      if (Atom(e.xclient.data.l[0]) == deleteAtom_ && sink_) sink_->Closed();
      break;
    default: break;
  }
}

// The thread's own frames never wait for the drawing layer's lock: a
// thread that holds it may be waiting in Refresh for this one.
void Window::Loop() {
  pollfd fd{x_.connectionNumber(display_), POLLIN, 0};
  while (!stop_) {
    // Wakes at once for input, otherwise after 33 ms, which gives about 30 frames a second. The
    // timeout also matters for events that an earlier sync already read into Xlib's queue: poll
    // cannot see those, but pending finds them on the next round.
    poll(&fd, 1, 33);
    while (x_.pending(display_)) {
      XEvent e;
      x_.nextEvent(display_, &e);
      Handle(e);
    }
    // When the drawing layer is busy this round takes no new frame, but still sends what pixels_
    // holds. That may be a frame from Refresh, whose caller keeps the drawing lock while it waits.
    if (gpi::TryLock drawing; drawing) {
      std::lock_guard<std::mutex> hold(lock_);
      Grab();
    }
    std::lock_guard<std::mutex> hold(lock_);
    SendChanged();
    // Set under the same hold of lock_ as the sending, so no frame grabbed in between can be
    // counted as sent.
    sent_ = grabbed_;
    sentOne_.notify_all();
  }
}

// The caller may hold the drawing layer's lock (a step of the input
// script does): the frame is taken here, the thread only sends it.
void Window::Refresh() {
  uint64_t mine;
  {
    gpi::Lock drawing;
    std::lock_guard<std::mutex> hold(lock_);
    Grab();
    // The number of this frame. If it is 8, the wait ends once sent_ is 8 or more; a later frame
    // the thread took itself serves as well, since it is newer.
    mine = grabbed_;
  }
  std::unique_lock<std::mutex> hold(lock_);
  // The wait gives up lock_, which the thread needs for sending. It also ends on stop_, so a Close
  // from another thread does not leave the caller waiting.
  sentOne_.wait(hold, [&] { return sent_ >= mine || stop_; });
}

void Window::Close() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Set under lock_ so that a Refresh between testing its condition and falling asleep cannot
    // miss the notification.
    stop_ = true;
    sentOne_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  if (image_) {
    // destroy_image would otherwise free the data, which belongs to the vector pixels_.
    image_->data = nullptr;  // the pixels are ours
    image_->f.destroy_image(image_);
    image_ = nullptr;
  }
  if (display_) {
    if (gc_) x_.freeGC(display_, gc_);
    if (window_) x_.destroyWindow(display_, window_);
    x_.closeDisplay(display_);
  }
  display_ = nullptr;
  window_ = 0;
  gc_ = nullptr;
}

// Never destroyed: its thread must be stopped by Close, not by the end of
// the process's static objects.
Window &TheWindow() {
  static Window *w = new Window;
  return *w;
}

}  // namespace

bool Open(const std::string &title, InputSink *sink, std::string &why) {
  return TheWindow().Open(title, sink, why);
}
void Refresh() {
  // Without an open display this returns at once; otherwise the wait would have no thread to end
  // it.
  if (TheWindow().open()) TheWindow().Refresh();
}
void Close() { TheWindow().Close(); }
bool IsOpen() { return TheWindow().open(); }

}  // namespace os2::display
