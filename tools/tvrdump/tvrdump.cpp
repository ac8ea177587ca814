// tvrdump FILE.TVR: the project as tvc20 reads it (its defaults filled in
// first), one "Key=value" line per field that a project names its files
// and kind with.  Exit code 1 when the file cannot be read.
#include <cstdio>

#include "project.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tvrdump FILE.TVR\n");
    return 2;
  }
  tvc::TProjectRec rec;
  tvc::SetProjectDefaults(rec);
  if (!tvc::ReadProjectFile(rec, argv[1])) {
    std::fprintf(stderr, "tvrdump: cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("Primary=%s\n", rec.Primary.c_str());
  std::printf("ProjectType=%d\n", rec.ProjectType);
  std::printf("IncSrcDir=%s\n", rec.IncSrcDir.c_str());
  std::printf("LastDir=%s\n", rec.LastDir.c_str());
  std::printf("ObjectInspectorVisible=%d\n", rec.Windows[2].Visible ? 1 : 0);
  return 0;
}
