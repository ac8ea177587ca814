/* Win32 checker: loads the resources named on its command line from its
 * own executable and prints what the system made of them, one line each.
 *   s<id>  string        m<id>  menu (every item, depth first)
 *   d<id>  dialog        b<id>  bitmap        i<id>  icon
 * Built with mingw and linked with a .res converted from a .KRW file. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

/* Looks up resources in the running executable through the ordinary Win32 loading calls and prints
   one line for each thing found. In each argument the first letter picks the function and the
   number behind it is the resource id. A missing resource is reported in the output and the run
   goes on, so the exit code stays 0 and the caller has to compare the text. This procedure serves
   the dialogs, leaving every message but WM_INITDIALOG to the default handling. */
static INT_PTR CALLBACK DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  (void)w; (void)wp; (void)lp;
  return msg == WM_INITDIALOG;
}

static void String(HINSTANCE h, UINT id) {
  char text[256];
  int n = LoadStringA(h, id, text, sizeof text);
  /* The count is 0 when there is no such string, and then an empty text is printed rather than the
     buffer. */
  printf("string %u %d \"%s\"\n", id, n, n > 0 ? text : "");
}

static void MenuLevel(HMENU m, int depth) {
  int count = GetMenuItemCount(m);
  for (int i = 0; i < count; ++i) {
    char text[64] = "";
    GetMenuStringA(m, (UINT)i, text, sizeof text, MF_BYPOSITION);
    /* For a pop-up the high byte holds its number of items, so only the low byte with the flags is
       kept. */
    UINT state = GetMenuState(m, (UINT)i, MF_BYPOSITION) & 0xFF;
    HMENU sub = GetSubMenu(m, i);
    /* A pop-up has no id of its own and GetMenuItemID would give -1, so 0 is printed. */
    printf("menu %d id %d state 0x%x \"%s\"%s\n", depth, sub ? 0 : (int)GetMenuItemID(m, i), state, text,
           sub ? " popup" : "");
    if (sub) MenuLevel(sub, depth + 1);
  }
}

static void Menu(HINSTANCE h, UINT id) {
  HMENU m = LoadMenuA(h, MAKEINTRESOURCEA(id));
  if (!m) {
    printf("menu %u missing\n", id);
    return;
  }
  MenuLevel(m, 0);
}

static BOOL CALLBACK ChildLine(HWND c, LPARAM dialog) {
  char cls[32], text[64];
  RECT r;
  POINT top;
  GetClassNameA(c, cls, sizeof cls);
  GetWindowTextA(c, text, sizeof text);
  GetWindowRect(c, &r);
  top.x = r.left;
  top.y = r.top;
  /* GetWindowRect gives screen coordinates; converting them to the dialog's client area makes the
     result independent of where the dialog was placed. */
  ScreenToClient((HWND)dialog, &top);
  printf("control %d %s \"%s\" top %ld\n", GetDlgCtrlID(c), cls, text, top.y);
  return TRUE;
}

static void Dialog(HINSTANCE h, UINT id) {
  char title[64];
  /* A modeless dialog has its controls as soon as the call returns, so they can be listed without
     a message loop. */
  HWND d = CreateDialogParamA(h, MAKEINTRESOURCEA(id), NULL, DialogProc, 0);
  if (!d) {
    printf("dialog %u missing %lu\n", id, GetLastError());
    return;
  }
  GetWindowTextA(d, title, sizeof title);
  printf("dialog %u \"%s\"\n", id, title);
  EnumChildWindows(d, ChildLine, (LPARAM)d);
  DestroyWindow(d);
}

static void Bitmap(HINSTANCE h, UINT id) {
  BITMAP bm;
  HBITMAP b = LoadBitmapA(h, MAKEINTRESOURCEA(id));
  /* Cleared first so that a missing bitmap prints 0x0. */
  memset(&bm, 0, sizeof bm);
  if (b) GetObjectA(b, sizeof bm, &bm);
  printf("bitmap %u %s %ldx%ld\n", id, b ? "loaded" : "missing", bm.bmWidth, bm.bmHeight);
}

static void Icon(HINSTANCE h, UINT id) {
  HICON i = LoadIconA(h, MAKEINTRESOURCEA(id));
  printf("icon %u %s\n", id, i ? "loaded" : "missing");
}

int main(int argc, char **argv) {
  HINSTANCE h = GetModuleHandleA(NULL);
  for (int i = 1; i < argc; ++i) {
    UINT id = (UINT)atoi(argv[i] + 1);
    switch (argv[i][0]) {
      case 's': String(h, id); break;
      case 'm': Menu(h, id); break;
      case 'd': Dialog(h, id); break;
      case 'b': Bitmap(h, id); break;
      case 'i': Icon(h, id); break;
      default: printf("unknown %s\n", argv[i]);
    }
  }
  return 0;
}
