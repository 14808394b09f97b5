// The pictures as files: read back through libpng, each mark, line end and
// clip boundary where the axis mapping puts it; the calls refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/cairo/cairo_renderer.h"
#include "backends/headless/snapshot.h"
#include "backends/posix/file_writer.h"
#include "backends/posix/posix_file_system.h"
#include "backends/shared/palette.h"
#include "plot/layout.h"
#include "solve/circuit_inputs.h"
#include "solve/lesson.h"
#include "solve/load_line_figure.h"
#include "solve/solve_command.h"
#include "solve/wave_figure.h"
#include "testing/rgb_png.h"
#include "testing/scratch_directory.h"

namespace sarvelina::solve {
namespace {

// Runs the command in this process, its standard output thrown away.
int solve(std::vector<std::string> arguments) {
  // The program's name goes in before the pointers are taken, because the insertion moves the
  // strings that argv points into.
  arguments.insert(arguments.begin(), "sarvelina-solve");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  std::fflush(stdout);
  // Keeps a second descriptor for the real output so that it can be put back. The flush before it
  // sends the test runner's pending text there rather than to /dev/null.
  const int kept = ::dup(1);
  std::FILE* null = std::fopen("/dev/null", "w");
  ::dup2(::fileno(null), 1);
  PosixFileSystem files;
  SolveServices services{files,
                         encodeSnapshot,
                         [](std::string_view bytes, const std::string& path) { writeFile(path, bytes, "picture"); },
                         {renderPng, renderPdf},
                         {}};
  // Gives the services a colour for each of the 16 palette indices, in index order.
  for (int c = 0; c < 16; ++c) services.pagePalette[static_cast<std::size_t>(c)] = colourRgb(c);
  const int status = solveMain(static_cast<int>(argv.size()), argv.data(), services);
  // Flushed while descriptor 1 still leads to /dev/null; flushed after the restore, the command's
  // buffered text would appear among the test results.
  std::fflush(stdout);
  ::dup2(kept, 1);
  ::close(kept);
  std::fclose(null);
  return status;
}

// Colours are packed as 0xRRGGBB; the shift binds tighter than the mask, so 0xC83214 gives 200
// here, then 50 for green and 20 for blue.
int red(std::uint32_t c) { return static_cast<int>(c >> 16 & 255); }
int green(std::uint32_t c) { return static_cast<int>(c >> 8 & 255); }
int blue(std::uint32_t c) { return static_cast<int>(c & 255); }
// Bounds rather than one exact colour, so a pixel slightly blended with its neighbours still
// counts; 0xC03030 (192, 48, 48) passes, white does not.
bool isRed(std::uint32_t c) { return red(c) > 170 && green(c) < 100 && blue(c) < 100; }
// Blue must lead red by more than 60, which rules out white and greys however bright they are.
bool isBlue(std::uint32_t c) { return blue(c) > 140 && blue(c) > red(c) + 60; }
bool isWhite(std::uint32_t c) { return c == 0xFFFFFF; }

// A position is in fractional pixels and belongs to the pixel that contains it: x = 12.9 reads
// column 12.
std::uint32_t pixelAt(const RgbPicture& p, plot::Vec v) {
  return p.at(static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)));
}

// The panels' mappings of the load-line picture of these rows at this size.
std::vector<plot::PanelMap> loadLineMaps(const std::vector<Solution>& rows, const SweepSpec* sweep, double w,
                                         double h) {
  // Lays the figure out again instead of measuring the PNG, so w and h must be the size the
  // picture was rendered at, or the positions will not match its pixels.
  return plot::layoutFigure(loadLineFigure(rows, sweep, Language::Spanish), {0, 0, w, h}, plot::pictureUnit(w, h));
}

// Every resistance times 100 leaves the divider's voltage ratio alone and divides the currents by
// 100, so the current axis has to fit far smaller numbers.
CircuitValues microampereCircuit() {
  CircuitValues v = defaultCircuit();
  v.R1 *= 100;
  v.R2 *= 100;
  v.RC *= 100;
  v.RE *= 100;
  v.RL *= 100;
  return v;
}

// Draws each case through the command, solves the same circuit directly, and looks at the pixels
// where the recomputed axes put the expected points.
TEST(Pictures, TheQPointAndTheStaticLinesEndStandWhereTheAxesPutThem) {
  const ScratchDirectory out;
  struct Case {
    std::vector<std::string> arguments;
    CircuitValues values;
    int width, height;
  };
  // These values repeat the third case's --set arguments: the arguments make the picture and the
  // struct makes the expectation, so the two must change together.
  const CircuitValues micro = microampereCircuit();
  const Case cases[] = {
      {{}, defaultCircuit(), 1600, 1000},
      {{"--size", "800x500"}, defaultCircuit(), 800, 500},
      {{"--set", "R1=5000000", "--set", "R2=500000", "--set", "RC=500000", "--set", "RE=30000", "--set", "RL=500000"},
       micro,
       1600,
       1000},
  };
  // Each case overwrites the same lines.png, so it is read back before the next one is drawn.
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--plot", out.file("lines.png")});
    ASSERT_EQ(solve(arguments), 0);
    const RgbPicture png = decodeRgbPng(fileBytes(out.file("lines.png")));
    ASSERT_EQ(png.width, c.width);
    ASSERT_EQ(png.height, c.height);
    const Solution s = solveCircuit(c.values);
    const plot::PanelMap map = loadLineMaps({s}, nullptr, c.width, c.height)[0];
    // Currents are solved in amperes and plotted in milliamperes, hence the factor of 1000.
    EXPECT_TRUE(isRed(pixelAt(png, map({s.point.VCEQ, s.point.ICQ * 1000})))) << c.width;
    // On the static line just before it meets the voltage axis at VCC.
    const double k = 0.97;
    // The static line runs from (0, ICSAT) to (VCC, 0), so at 0.97 of VCC the current left is 0.03
    // of ICSAT. With VCC = 20 V and ICSAT = 4 mA that is the point (19.4, 0.12).
    EXPECT_TRUE(isBlue(pixelAt(png, map({s.values.VCC * k, s.point.ICSAT * 1000 * (1 - k)})))) << c.width;
    // The axes hold the lines: the current axis ends within a 1-2-5 step of the larger intercept.
    EXPECT_LE(map.area.y, map.y(s.point.ic * 1000));
    // y grows downwards, so the two checks together put the intercept inside the panel and in its
    // top 30 per cent: not cut off, and not squeezed low by an axis that is too long.
    EXPECT_GT(map.area.y + map.area.height * 0.3, map.y(s.point.ic * 1000));
  }
}

// Raising R2 raises the base voltage, which carries the circuit from cut-off through the active
// region into saturation within one sweep.
TEST(Pictures, ASweepWithBothEndsOutsideTheActiveRegionShowsItsActivePointsAndHollowEnds) {
  const ScratchDirectory out;
  ASSERT_EQ(solve({"--sweep", "R2=1000:10000:10", "--plot", out.file("sweep.png")}), 0);
  const RgbPicture png = decodeRgbPng(fileBytes(out.file("sweep.png")));
  const SweepSpec sweep = parseSweep("R2=1000:10000:10");
  std::vector<Solution> rows;
  CircuitValues v = defaultCircuit();
  // Rebuilds the command's rows with the same sweepValue, changing only R2; ten steps from 1000 to
  // 10000 give 1000, 2000 and so on.
  for (std::uint64_t i = 0; i < sweep.steps; ++i) {
    v.R2 = sweepValue(sweep, i);
    rows.push_back(solveCircuit(v));
  }
  // The sweep is only useful here if its ends lie in these two regions; a change to the default
  // circuit that moved them would stop the test at this point.
  ASSERT_EQ(rows.front().region, Region::CutOff);
  ASSERT_EQ(rows.back().region, Region::Saturation);
  const std::vector<plot::PanelMap> maps = loadLineMaps(rows, &sweep, 1600, 1000);
  ASSERT_EQ(maps.size(), 3u);
  for (const Solution& row : rows) {
    // biasPoint, not the computed VCEQ and ICQ, because a point outside the active region is drawn
    // at its real bias.
    const plot::Vec q = maps[0](biasPoint(row));
    if (row.region == Region::Active) {
      EXPECT_FALSE(isWhite(pixelAt(png, q))) << row.values.R2;
    } else {
      // Hollow: white inside (clear of the frame a cut-off point sits on), its ring round it.
      EXPECT_TRUE(isWhite(pixelAt(png, {q.x - 2, q.y - 2}))) << row.values.R2;
      EXPECT_FALSE(isWhite(pixelAt(png, {q.x, q.y - 7}))) << row.values.R2;
    }
  }
  // The second panels shade cut-off at the first value and saturation at the last.
  const plot::PanelMap& current = maps[1];
  // Only the x of these two positions is used, so the 0 given for y has no effect.
  const plot::Vec first = current({1000, 0});
  const plot::Vec last = current({10000, 0});
  // Four pixels inwards from the first value keeps clear of the panel's edge, and half the height
  // keeps clear of the axis.
  const std::uint32_t cold = pixelAt(png, {first.x + 4, current.area.y + current.area.height / 2});
  EXPECT_GT(blue(cold), red(cold) + 20);
  const std::uint32_t shade = pixelAt(png, {last.x - 4, current.area.y + current.area.height / 2});
  EXPECT_GT(red(shade), blue(shade) + 20);
}

// Drives the stage with a large VS and checks that the waveform stays flat at its limit instead of
// following the sine past it.
TEST(Pictures, TheClippedOutputSitsOnTheCutOffLimit) {
  const ScratchDirectory out;
  ASSERT_EQ(solve({"--set", "VS=40", "--wave", out.file("wave.png")}), 0);
  const RgbPicture png = decodeRgbPng(fileBytes(out.file("wave.png")));
  CircuitValues v = defaultCircuit();
  v.VS = 40;
  const Stage stage = solveStage(v, LessonOptions{});
  const std::vector<plot::PanelMap> maps = plot::layoutFigure(waveFigure(stage.page, stage.lesson, Language::Spanish),
                                                              {0, 0, 1600, 1000}, plot::pictureUnit(1600, 1000));
  // The panels are picked by index below, so their number is asserted first.
  ASSERT_EQ(maps.size(), 5u);
  const CollectorSwing bypassed = collectorSwing(stage.page, stage.lesson, true);
  // vce bypassed: flat on VCEQ + ICQ × rd through the trough of ic at three quarters of a period.
  const plot::Vec clip = maps[1]({0.75, bypassed.cutOffVoltage()});
  EXPECT_TRUE(isRed(pixelAt(png, clip)));
  // Twelve pixels higher means a larger voltage; no red there shows that the curve did not run on
  // above the limit.
  EXPECT_FALSE(isRed(pixelAt(png, {clip.x, clip.y - 12})));
  // ic bypassed: flat on zero there.
  EXPECT_TRUE(isRed(pixelAt(png, maps[3]({0.75, 0}))));
}

TEST(Pictures, CallsThatCannotBeDrawnAreRefused) {
  const ScratchDirectory out;
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // Status 2 stands for arguments refused as given, and 3 for an acceptable call whose file could
  // not be written, here because its directory does not exist.
  const Case cases[] = {
      {{"--plot", out.file("a.gif")}, 2},
      {{"--plot", out.file("a.jpeg")}, 2},
      {{"--plot", out.file("a")}, 2},
      {{"--plot", out.file("a.svg"), "--plot-style", "pagina"}, 2},
      {{"--plot", out.file("a.png"), "--plot-style", "cartel"}, 2},
      {{"--plot", out.file("a.png"), "--size", "20x20"}, 2},
      {{"--plot", out.file("a.png"), "--size", "1600"}, 2},
      {{"--report", out.file("a.png")}, 2},
      {{"--hide-answers"}, 2},
      {{"--wave", out.file("a.png"), "--sweep", "R2=1:2:2"}, 2},
      {{"--plot", out.file("missing/a.png")}, 3},
      {{"--report", out.file("missing/a.pdf")}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(solve(c.arguments), c.status) << c.arguments[1];
  EXPECT_FALSE(out.has("a.gif"));
  EXPECT_FALSE(out.has("a"));
  // The page's own picture stays as it was.
  ASSERT_EQ(solve({"--plot", out.file("page.png"), "--plot-style", "pagina"}), 0);
  // This style passes through the snapshot encoder and not the PNG renderer, so the file must
  // still read back as a snapshot.
  EXPECT_NO_THROW(readSnapshot(out.file("page.png")));
}

}  // namespace
}  // namespace sarvelina::solve
