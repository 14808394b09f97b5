// sarvelina-solve: the circuit's solution worked out as text, JSON or CSV,
// on the disk's circuit files; its page-style picture encoded as the
// runner's snapshots are, its other pictures drawn by cairo, every file
// written by the program's file writer.
#include <string>
#include <string_view>

#include "backends/cairo/cairo_renderer.h"
#include "backends/headless/snapshot.h"
#include "backends/posix/file_writer.h"
#include "backends/posix/posix_file_system.h"
#include "backends/shared/palette.h"
#include "solve/solve_command.h"

int main(int argc, char** argv) {
  sarvelina::PosixFileSystem files;
  sarvelina::solve::SolveServices services{
      files,
      sarvelina::encodeSnapshot,
      [](std::string_view bytes, const std::string& path) { sarvelina::writeFile(path, bytes, "picture"); },
      {sarvelina::renderPng, sarvelina::renderPdf},
      {}};
  for (int colour = 0; colour < 16; ++colour) {
    services.pagePalette[static_cast<std::size_t>(colour)] = sarvelina::colourRgb(colour);
  }
  return sarvelina::solve::solveMain(argc, argv, services);
}
