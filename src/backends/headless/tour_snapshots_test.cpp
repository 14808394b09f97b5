// A tour of every screen through the real runner, each snapshot compared
// with a fingerprint of its pixels, palette and text chunks recorded from an
// earlier build: a change to how the page is drawn (a faster fill, a cached
// frame) must leave every picture byte for byte as it was. The PNG files
// themselves may differ (their compression is free to change).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "backends/headless/snapshot.h"
#include "testing/scratch_directory.h"

namespace sarvelina {
namespace {

// Typed values with a refused line and an edit in them, the form said no to
// once, every screen after each of the others, the file menu's three ways.
constexpr std::string_view kTour =
    "{snap a-start}2{snap b-dc}3{snap c-ac}4{snap d-lines}5{snap e-solution-over-lines} "
    "5{snap f-solution-over-solution} 1{snap g-complete}5{snap h-solution-over-complete} "
    "4{snap i-lines-again}1{snap j-complete-over-lines}2{snap k-dc-over-complete}4{snap l-lines-over-dc}"
    "3{snap m-ac-over-lines}"
    "6{snap n-form}22000{Enter}4700{Enter}33x{Enter}{snap o-redo}3300{Enter}470{Enter}10000{Enter}"
    "150{Enter}15{Enter}20{Enter}12{Backspace}0{Enter}10{Enter}{snap p-question}N{snap q-form-again}"
    "22000{Enter}4700{Enter}3300{Enter}470{Enter}10000{Enter}150{Enter}15{Enter}20{Enter}10{Enter}10{Enter}"
    "S{snap r-new-values}2{snap s-new-dc}3{snap t-new-ac}4{snap u-new-lines}5{snap v-new-solution} "
    "8{snap w-file-menu}x{Enter}{snap x-menu-asks-again}G{Enter}{snap y-save-prompt}tour{Enter}"
    "{snap z-after-save}7{snap za-defaults}4{snap zb-default-lines}8C{Enter}{snap zc-load-prompt}"
    "tour{Enter}{snap zd-loaded}4{snap ze-loaded-lines}8S{Enter}{snap zf-left-menu}";

// Each snapshot's fingerprint, recorded before the canvas learned its
// shortcuts.
struct Expected {
  std::string_view name;
  std::uint64_t fingerprint;
};

constexpr Expected kExpected[] = {
#include "tour_fingerprints.inc"
};

std::uint64_t fingerprint(const Snapshot& snapshot) {
  // FNV-1a over the pixels, the palette and the text chunks in key order.
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto add = [&](std::uint8_t byte) { hash = (hash ^ byte) * 0x100000001b3u; };
  for (const std::uint8_t value : snapshot.pixels) add(value);
  for (const std::uint32_t rgb : snapshot.palette)
    for (int shift = 0; shift < 32; shift += 8) add(static_cast<std::uint8_t>(rgb >> shift));
  for (const auto& [key, text] : snapshot.text) {
    for (const char c : key + "=" + text + ";") add(static_cast<std::uint8_t>(c));
  }
  return hash;
}

TEST(TourSnapshots, EveryPictureOfTheTourIsAsRecorded) {
  const ScratchDirectory work;
  { std::ofstream(work.file("tour.txt"), std::ios::binary) << kTour; }
  const std::string command = "cd '" + work.path() + "' && '" SARVELINA_SCRIPT "' --out . tour.txt >/dev/null";
  ASSERT_NE(std::system(command.c_str()), -1);
  std::string table;
  for (const Expected& expected : kExpected) {
    const std::string name(expected.name);
    ASSERT_TRUE(work.has(name + ".png")) << name;
    const std::uint64_t actual = fingerprint(readSnapshot(work.file(name + ".png")));
    char line[80];
    std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxu},\n", name.c_str(),
                  static_cast<unsigned long long>(actual));
    table += line;
    EXPECT_EQ(actual, expected.fingerprint) << name;
  }
  // What to record, should a screen be changed on purpose.
  if (HasFailure()) std::printf("tour_fingerprints.inc now reads:\n%s", table.c_str());
}

}  // namespace
}  // namespace sarvelina
