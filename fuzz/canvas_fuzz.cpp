// The canvas and the reference canvas, which draws every operation pixel by
// pixel from its definition, driven side by side by drawing steps that the
// input's bytes choose (testing/canvas_pair.h): after every "show" step and
// at the end, the pixels, the text and the palette must agree, and a display
// taking only the bands the canvas says changed must show the page as it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "testing/canvas_pair.h"

namespace sarvelina {
namespace {

// Whole numbers from the input's bytes, two at a time; low once it is used up.
class ByteChoices {
 public:
  ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int operator()(int low, int high) {
    unsigned word = 0;
    for (int i = 0; i < 2 && at_ < size_; ++i) word = (word << 8) | data_[at_++];
    return low + static_cast<int>(word % static_cast<unsigned>(high - low + 1));
  }
  bool usedUp() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sarvelina;
  static const expected::Images images;
  ByteChoices choices(data, size);
  expected::CanvasPair pair(images, [&](int low, int high) { return choices(low, high); });
  // A step takes at least one choice, so the input bounds the run.
  for (int steps = 0; steps < 64 && !choices.usedUp(); ++steps) {
    pair.step();
    fuzz::require(pair.failure().empty(), pair.failure());
  }
  const std::string differs = pair.compare();
  fuzz::require(differs.empty(), differs);
  return 0;
}
