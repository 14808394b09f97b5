/*
 * Checks snapshots by writing pages to real files and reading them back, and in one test by
 * looking at the raw PNG bytes. Each test has its own scratch directory, so a count of its entries
 * also shows whether a write left anything extra behind. The failure tests expect
 * std::runtime_error, whichever step the failure comes from.
 */
#include "backends/headless/snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "device/canvas.h"
#include "testing/scratch_directory.h"

namespace sarvelina {
namespace {

TEST(Snapshot, RoundTripKeepsEveryPixelValue) {
  const ScratchDirectory dir;
  Canvas page;
  // Sixteen stripes, one per value, and a single odd pixel at each corner,
  // so that a row or nibble order mistake shows.
  for (int v = 0; v < 16; ++v) page.fillBox({v * 40, 0}, {v * 40 + 39, 199}, v);
  // Pixels 0 and 1 share the first file byte, which should be 0x90, and pixels 638 and 639 the
  // last, 0xF3. The writer packs these itself while libpng unpacks them, so a swapped order would
  // not cancel out; the neighbours are checked below for that reason.
  page.fillBox({0, 0}, {0, 0}, 9);
  page.fillBox({639, 199}, {639, 199}, 3);
  writeSnapshot(page, dir.file("p.png"));
  const Snapshot read = readSnapshot(dir.file("p.png"));
  EXPECT_EQ(read.pixels, page.pixels());
  EXPECT_EQ(read.pixel(0, 0), 9);
  EXPECT_EQ(read.pixel(1, 0), 0);
  EXPECT_EQ(read.pixel(639, 199), 3);
  EXPECT_EQ(read.pixel(638, 199), 15);
}

TEST(Snapshot, PaletteEntryZeroShowsTheBackgroundAndTheTextChunksTellTheState) {
  const ScratchDirectory dir;
  Canvas page;
  page.setColours(14, 8);
  page.cursor() = TextCursor{25, 81};
  writeSnapshot(page, dir.file("s.png"));
  const Snapshot read = readSnapshot(dir.file("s.png"));
  EXPECT_EQ(read.palette[0], 0x555555u);
  // Starts at 1 because entry 0 follows the background: with background 8, entries 0 and 8 both
  // show 0x555555.
  for (int v = 1; v < 16; ++v) EXPECT_EQ(read.palette[static_cast<std::size_t>(v)], colourRgb(v)) << v;
  EXPECT_EQ(read.text.at("cursor"), "25,81");
  EXPECT_EQ(read.text.at("foreground"), "14");
  EXPECT_EQ(read.text.at("background"), "8");
}

TEST(Snapshot, FreshPageIsBlackWithWhiteForeground) {
  const ScratchDirectory dir;
  writeSnapshot(Canvas{}, dir.file("fresh.png"));
  const Snapshot read = readSnapshot(dir.file("fresh.png"));
  EXPECT_EQ(read.palette[0], 0x000000u);
  EXPECT_EQ(read.text.at("cursor"), "1,1");
  EXPECT_EQ(read.text.at("foreground"), "15");
  EXPECT_EQ(read.text.at("background"), "0");
}

TEST(Snapshot, FileIsAnIndexedPageImage) {
  const ScratchDirectory dir;
  writeSnapshot(Canvas{}, dir.file("h.png"));
  std::ifstream in(dir.file("h.png"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4).
  // ASSERT ends the test here if they are not all there, since the fixed offsets below rely on
  // them.
  ASSERT_GE(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x80\0\0\0\xC8", 8));  // 640 x 200
  EXPECT_EQ(static_cast<int>(bytes[25]), 3);                                 // colour type: indexed
  EXPECT_NE(bytes.find(std::string("PLTE", 4)), std::string::npos);
  // A chunk's length stands in the four bytes before its type, high byte first, so this is the low
  // byte of the palette's size.
  EXPECT_EQ(bytes[bytes.find("PLTE") - 1], 48);  // 16 entries of 3 bytes
}

TEST(Snapshot, ReplacingAFileLeavesNoTemporaryBehind) {
  const ScratchDirectory dir;
  Canvas page;
  writeSnapshot(page, dir.file("x.png"));
  page.setColours(15, 4);
  writeSnapshot(page, dir.file("x.png"));
  // Red for background 4 shows that the second write replaced the first.
  EXPECT_EQ(readSnapshot(dir.file("x.png")).palette[0], 0xAA0000u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Snapshot, WhatIsNotAFileUnderTheNameStaysAndTheUsersOwnLinkIsFollowed) {
  const ScratchDirectory dir;
  std::filesystem::create_directory(dir.file("folder.png"));
  EXPECT_THROW(writeSnapshot(Canvas{}, dir.file("folder.png")), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.png")));
  // As with every file the programs write, the link stays and the file it
  // points to gets the new contents.
  { std::ofstream{dir.file("aimed.png")} << "old"; }
  std::filesystem::create_symlink(dir.file("aimed.png"), dir.file("link.png"));
  writeSnapshot(Canvas{}, dir.file("link.png"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.png")));
  // The file held the text "old", which is no PNG, so reading it at all proves that the write went
  // through the link.
  EXPECT_EQ(readSnapshot(dir.file("aimed.png")).palette[0], 0x000000u);
  // The folder, the file and the link: neither the refused write nor the one that succeeded added
  // an entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST(Snapshot, WritingIntoAMissingDirectoryFails) {
  const ScratchDirectory dir;
  EXPECT_THROW(writeSnapshot(Canvas{}, dir.file("no/such.png")), std::runtime_error);
  // Neither the missing directory nor a temporary file was created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

TEST(Snapshot, ReadingSomethingElseFails) {
  const ScratchDirectory dir;
  writeSnapshot(Canvas{}, dir.file("good.png"));
  std::ifstream in(dir.file("good.png"), std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The inputs break off at different depths: nothing at all, a wrong signature, a real file cut
  // halfway, and a bare signature with no chunk after it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "not a picture at all"},
      {"cut", good.substr(0, good.size() / 2)},
      {"header only", good.substr(0, 8)},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string path = dir.file(std::string(name) + ".png");
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // readSnapshot opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_THROW(readSnapshot(path), std::runtime_error) << name;
  }
  // This one fails on opening, before any decoding.
  EXPECT_THROW(readSnapshot(dir.file("missing.png")), std::runtime_error);
}

}  // namespace
}  // namespace sarvelina
