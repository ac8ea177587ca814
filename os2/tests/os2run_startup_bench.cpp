// Start-up cost of os2run: runs a small program N times and prints the
// mean and best wall-clock time of one run (load, start, exit).
//
//   os2run_startup_bench OS2RUN PROGRAM.EXE [RUNS]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: os2run_startup_bench OS2RUN PROGRAM.EXE [RUNS]\n");
    return 2;
  }
  int runs = argc > 3 ? atoi(argv[3]) : 200;
  double total = 0, best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stdout);
      execl(argv[1], argv[1], argv[2], static_cast<char *>(nullptr));
      _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    best = std::min(best, ms);
  }
  printf("os2run start-up of %s: mean %.3f ms, best %.3f ms over %d runs\n", argv[2], total / runs, best, runs);
  return 0;
}
