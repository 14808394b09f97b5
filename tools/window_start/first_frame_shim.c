// Preloaded into the window program by tools/window_start.sh: on the first
// return of SDL_UpdateWindowSurface (the first page sent to the display and
// taken by it) it appends "wall_ms cpu_ms" to $FIRST_FRAME_OUT, the wall
// time counted from $FIRST_FRAME_START_NS (CLOCK_MONOTONIC, set by the
// launcher just before exec) and the processor time of all the process's
// threads since then, and ends the process. With $FIRST_FRAME_STEPS set it also
// writes the same two figures to standard error at each step of the start.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double wallMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  const char* start = getenv("FIRST_FRAME_START_NS");
  return ((double)t.tv_sec * 1e9 + (double)t.tv_nsec - (start ? atof(start) : 0)) / 1e6;
}

static double cpuMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  const char* start = getenv("FIRST_FRAME_START_CPU_NS");
  return ((double)t.tv_sec * 1e9 + (double)t.tv_nsec - (start ? atof(start) : 0)) / 1e6;
}

static void step(const char* name) {
  if (getenv("FIRST_FRAME_STEPS")) fprintf(stderr, "%-20s wall %7.2f cpu %7.2f\n", name, wallMs(), cpuMs());
}

__attribute__((constructor)) static void loaded(void) { step("main's libraries"); }

#define NEXT(name) static __typeof__(name)* next; if (!next) next = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

int SDL_Init(unsigned flags);
int SDL_Init(unsigned flags) {
  NEXT(SDL_Init);
  step("SDL_Init <");
  const int result = next(flags);
  step("SDL_Init >");
  return result;
}

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags);
void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
  NEXT(SDL_CreateWindow);
  void* const window = next(title, x, y, w, h, flags);
  step("SDL_CreateWindow >");
  return window;
}

void* SDL_GetWindowSurface(void* window);
void* SDL_GetWindowSurface(void* window) {
  NEXT(SDL_GetWindowSurface);
  void* const surface = next(window);
  step("SDL_GetWindowSurface >");
  return surface;
}

void SDL_StartTextInput(void);
void SDL_StartTextInput(void) {
  NEXT(SDL_StartTextInput);
  next();
  step("SDL_StartTextInput >");
}

int SDL_UpdateWindowSurface(void* window);
int SDL_UpdateWindowSurface(void* window) {
  NEXT(SDL_UpdateWindowSurface);
  step("first page <");
  const int result = next(window);
  const double wall = wallMs(), cpu = cpuMs();
  step("first page >");
  const char* out = getenv("FIRST_FRAME_OUT");
  FILE* const file = out ? fopen(out, "a") : NULL;
  if (file) {
    fprintf(file, "%.3f %.3f\n", wall, cpu);
    fclose(file);
  }
  _exit(result == 0 ? 0 : 1);
}
