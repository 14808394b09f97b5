#include "device/font.h"

namespace sarvelina {

namespace {

// Generated at build time from data/font437.txt.
constexpr Glyph kFont[256] = {
#include "font_table.inc"
};

}  // namespace

const Glyph& glyph(std::uint8_t code) { return kFont[code]; }

}  // namespace sarvelina
