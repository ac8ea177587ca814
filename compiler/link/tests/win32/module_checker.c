/* Loads the executable named first on its command line as a data file and
 * prints what the system finds in its resource section, one line each:
 *   s<id> string    m<id> menu (its first item)    b<id> bitmap (raw size)
 * Built with mingw; run under Wine by the resource binding tests. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  HMODULE h = LoadLibraryExA(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (!h) {
    printf("load failed %lu\n", GetLastError());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    UINT id = (UINT)atoi(argv[i] + 1);
    char text[256] = "";
    if (argv[i][0] == 's') {
      int n = LoadStringA(h, id, text, sizeof text);
      printf("string %u \"%s\"\n", id, n > 0 ? text : "");
    } else if (argv[i][0] == 'm') {
      HMENU m = LoadMenuA(h, MAKEINTRESOURCEA(id));
      if (m) GetMenuStringA(m, 0, text, sizeof text, MF_BYPOSITION);
      printf("menu %u %s \"%s\"\n", id, m ? "loaded" : "missing", text);
    } else if (argv[i][0] == 'b') {
      HRSRC r = FindResourceA(h, MAKEINTRESOURCEA(id), (LPCSTR)RT_BITMAP);
      printf("bitmap %u size %lu\n", id, r ? SizeofResource(h, r) : 0);
    }
  }
  return 0;
}
