// The one rule by which a Single becomes text, on the page and in the files.
#pragma once

#include <string>

namespace sarvelina {

// " 50000", "-1.5", " .025", " 1E+07", " 1.234568E+07": the sign (or a
// space), then at most 7 significant digits in the plain or exponent form.
std::string formatNumber(float value);

}  // namespace sarvelina
