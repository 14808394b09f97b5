// Notes the time in $FIRST_FRAME_START_NS and the processor time spent so
// far in this process (by the shell that forked it) in
// $FIRST_FRAME_START_CPU_NS, preloads $FIRST_FRAME_SHIM, then becomes the
// program given.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  char now[32];
  snprintf(now, sizeof now, "%lld", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
  setenv("FIRST_FRAME_START_NS", now, 1);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  snprintf(now, sizeof now, "%lld", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
  setenv("FIRST_FRAME_START_CPU_NS", now, 1);
  const char* shim = getenv("FIRST_FRAME_SHIM");
  if (shim) setenv("LD_PRELOAD", shim, 1);
  execv(argv[1], argv + 1);
  perror(argv[1]);
  return 1;
}
