/*
 * Checks the picture's name, its pixels, how a taken name is avoided and how a failure is worded.
 * The fixture gives each test an empty folder of its own under the system's temporary one and
 * removes it afterwards. Pictures are read back through libpng, apart from the program's own
 * encoder, and compared as plain RGB colours.
 */
#include "backends/sdl/picture_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "backends/shared/page_view.h"
#include "device/canvas.h"

namespace sarvelina {
namespace {

namespace fs = std::filesystem;

class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running side by side out of each other's folders.
    // Anything left under the same name is cleared before use.
    folder_ = fs::temp_directory_path() / ("sarvelina-picture-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bytes;
  // Gives the pixel as 0xRRGGBB from packed three-byte pixels. In a picture 640 wide, the pixel at
  // (10, 479) starts at byte 3 * (479 * 640 + 10) = 919710.
  std::uint32_t at(int x, int y) const {
    const unsigned char* p = bytes.data() + 3 * static_cast<std::size_t>(y * width + x);
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
};

Rgb readRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) throw std::runtime_error(image.message);
  // Asking for RGB makes libpng apply the palette, so the tests see colours and not indices. It
  // must be set before PNG_IMAGE_SIZE, which works out the buffer's size from the format.
  image.format = PNG_FORMAT_RGB;
  Rgb rgb{static_cast<int>(image.width), static_cast<int>(image.height),
          std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr) == 0) {
    throw std::runtime_error(image.message);
  }
  return rgb;
}

// tm counts years from 1900 and months from 0, so 11 is December. A tm_isdst of -1 leaves it to
// mktime to find whether summer time applies.
std::tm someTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 23;
  t.tm_hour = 17;
  t.tm_min = 15;
  t.tm_sec = 2;
  t.tm_isdst = -1;
  return t;
}

TEST(PictureFileName, NamesTheDateAndTime) {
  EXPECT_EQ(pictureFileName(someTime()), "sarvelina-2026-12-23-171502.png");
}

TEST_F(PictureFile, ShowsThePageAtItsShownShapeWithThePaletteApplied) {
  Canvas page;
  page.setGraphicsMode();
  page.fillBox({0, 0}, {639, 0}, 15);     // the top page row, white
  page.fillBox({10, 199}, {10, 199}, 4);  // one red pixel on the bottom row
  page.setColours(7, 1);                  // the rest shows blue
  const std::string path = (folder_ / "picture.png").string();
  writePicture(page, path);

  const Rgb rgb = readRgb(path);
  ASSERT_EQ(rgb.width, kShownWidth);
  ASSERT_EQ(rgb.height, kShownHeight);
  // Column 320 is clear of the red pixel at column 10, so each shown row must be white where it
  // repeats page row 0 and blue elsewhere.
  for (int y = 0; y < kShownHeight; ++y) {
    const std::uint32_t expected = pageRowAt(y, kShownHeight) == 0 ? 0xFFFFFF : 0x0000AA;
    ASSERT_EQ(rgb.at(320, y), expected) << y;
  }
  EXPECT_EQ(rgb.at(10, kShownHeight - 1), 0xAA0000u);
  // The neighbouring column stays blue: the page is stretched in height but not in width.
  EXPECT_EQ(rgb.at(11, kShownHeight - 1), 0x0000AAu);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PictureFile, APictureInTheSameSecondGetsANameOfItsOwn) {
  Canvas page;
  page.setGraphicsMode();
  std::tm local = someTime();
  // savePicture turns this back into local time, so the expected name does not depend on the
  // machine's time zone.
  const std::time_t now = std::mktime(&local);
  const std::string first = savePicture(page, folder_.string(), now);
  const std::string second = savePicture(page, folder_.string(), now);
  EXPECT_EQ(fs::path(first).filename(), "sarvelina-2026-12-23-171502.png");
  EXPECT_EQ(fs::path(second).filename(), "sarvelina-2026-12-23-171502-2.png");
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
}

TEST_F(PictureFile, AFolderThatCannotTakeThePictureIsReported) {
  Canvas page;
  page.setGraphicsMode();
  // A missing folder is not a taken name, so the error leaves savePicture at the first attempt.
  // The folder is not created either.
  EXPECT_THROW(savePicture(page, (folder_ / "missing").string(), 0), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(folder_));
}

// Whatever has the name, the picture goes under the next one and leaves it
// alone: it never writes through a link, a pipe or over a file.
TEST_F(PictureFile, ANameTakenByAnythingIsLeftAloneAndTheNextOneUsed) {
  Canvas page;
  page.setGraphicsMode();
  std::tm local = someTime();
  const std::time_t now = std::mktime(&local);
  const fs::path taken = folder_ / "sarvelina-2026-12-23-171502.png";
  const std::string aimed = (folder_ / "aimed").string();
  // Each entry puts something different under the first name. The link's target is never made, so
  // a file appearing there would mean the picture had been written through the link.
  const std::vector<std::function<void()>> takers = {
      [&] { fs::create_symlink(aimed, taken); },  // dangling
      [&] { fs::create_directory(taken); },
      [&] { ASSERT_EQ(::mkfifo(taken.c_str(), 0600), 0); },
  };
  for (const auto& take : takers) {
    // All the entries use the same name, so the folder is emptied before each one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    take();
    // symlink_status looks at the link itself; status would follow it and find nothing.
    const fs::file_status before = fs::symlink_status(taken);
    EXPECT_EQ(fs::path(savePicture(page, folder_.string(), now)).filename(), "sarvelina-2026-12-23-171502-2.png");
    EXPECT_EQ(fs::symlink_status(taken).type(), before.type());
    EXPECT_FALSE(fs::exists(aimed));
  }
}

TEST(PictureFailureTitle, TellsWhyInTheWindowsTitle) {
  try {
    // /proc takes no new files, even from the superuser, so this fails whoever runs the test.
    writePicture(Canvas{}, "/proc/sarvelina.png");
    FAIL() << "a picture was written in /proc";
  } catch (const std::exception& error) {
    const std::string title = pictureFailureTitle(error);
    EXPECT_TRUE(title.starts_with("Sarvelina \u2014 no se pudo guardar la imagen: ")) << title;
    // The title gives the reason alone, without the path that could not be written.
    EXPECT_EQ(title.find("/proc"), std::string::npos) << title;
  }
  // An exception that is not a WriteError has its what() text used whole.
  EXPECT_EQ(pictureFailureTitle(std::runtime_error("too many pictures")),
            "Sarvelina \u2014 no se pudo guardar la imagen: too many pictures");
}

}  // namespace
}  // namespace sarvelina
