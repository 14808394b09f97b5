// Preloaded into the window program by tools/window_start.sh: once the
// whole window has been sent to the display and taken by it (the return of
// the first SDL_UpdateWindowSurface, or of the SDL_UpdateWindowSurfaceRects
// whose full-width rows complete the window) it appends "wall_ms cpu_ms" to $FIRST_FRAME_OUT, the wall
// time counted from $FIRST_FRAME_START_NS (CLOCK_MONOTONIC, set by the
// launcher just before exec) and the processor time of all the process's
// threads since then, and ends the process. With $FIRST_FRAME_STEPS set it also
// writes the same two figures to standard error at each step of the start
// (the first call of each function timed).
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

// Each step is written once, at its first call.
#define step(name)                                                              \
  do {                                                                          \
    static int written;                                                         \
    if (!written++ && getenv("FIRST_FRAME_STEPS"))                              \
      fprintf(stderr, "%-27s wall %7.2f cpu %7.2f\n", name, wallMs(), cpuMs()); \
  } while (0)

__attribute__((constructor)) static void loaded(void) { step("main's libraries"); }

#define NEXT(name)               \
  static __typeof__(name)* next; \
  if (!next) next = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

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

void SDL_SetWindowMinimumSize(void* window, int w, int h);
void SDL_SetWindowMinimumSize(void* window, int w, int h) {
  NEXT(SDL_SetWindowMinimumSize);
  next(window, w, h);
  step("SDL_SetWindowMinimumSize >");
}

void* SDL_GetWindowSurface(void* window);
void* SDL_GetWindowSurface(void* window) {
  NEXT(SDL_GetWindowSurface);
  step("SDL_GetWindowSurface <");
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

// Notes the times and ends the process.
static void firstFrame(void) {
  const double wall = wallMs(), cpu = cpuMs();
  step("first frame >");
  const char* out = getenv("FIRST_FRAME_OUT");
  FILE* const file = out ? fopen(out, "a") : NULL;
  if (file) {
    fprintf(file, "%.3f %.3f\n", wall, cpu);
    fclose(file);
  }
  _exit(0);
}

int SDL_UpdateWindowSurface(void* window);
int SDL_UpdateWindowSurface(void* window) {
  NEXT(SDL_UpdateWindowSurface);
  step("first frame <");
  const int result = next(window);
  if (result != 0) _exit(1);
  firstFrame();
  return result;
}

typedef struct {
  int x, y, w, h;
} Rect;

int SDL_UpdateWindowSurfaceRects(void* window, const Rect* rects, int count);
int SDL_UpdateWindowSurfaceRects(void* window, const Rect* rects, int count) {
  NEXT(SDL_UpdateWindowSurfaceRects);
  static void (*size)(void*, int*, int*);
  if (!size) size = (void (*)(void*, int*, int*))dlsym(RTLD_DEFAULT, "SDL_GetWindowSize");
  static int rows;  // full-width rows sent so far, in bands that do not overlap
  step("first frame <");
  const int result = next(window, rects, count);
  if (result != 0) _exit(1);
  int w = 0, h = 0;
  size(window, &w, &h);
  for (int i = 0; i < count; ++i)
    if (rects[i].x == 0 && rects[i].w >= w) rows += rects[i].h;
  if (rows >= h) firstFrame();
  return result;
}
