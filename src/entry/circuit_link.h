// A circuit in a link: the fifteen numbers of its circuit file, as the file
// writes them, between commas ("50000,5000,5000,300,...,0,0"), so that a
// teacher can read and even edit the link. Reading one is strict: anything
// but fifteen plain numbers is no circuit at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "circuit/circuit_model.h"

namespace sarvelina {

// The longest link text taken: fifteen numbers of the file's longest form
// ("-1.234568E+07") and their commas, with room to spare for a hand-edited one.
inline constexpr std::size_t kLongestCircuitLink = 15 * 24;

// Slots 1 to 15 as a link's text.
std::string circuitLinkText(const ParameterArray& parameters);

// Slots 1 to 15 read from a link's text as the file menu reads a circuit
// file (slot 0 left 0); nothing when the text is not exactly fifteen
// numbers between commas, each an optional "-", digits with an optional
// point and an optional exponent "E+07", or too large for a Single.
std::optional<ParameterArray> readCircuitLink(std::string_view text);

}  // namespace sarvelina
