// STUB
#include "present/format_number.h"

namespace sarvelina {

std::string formatNumber(float) { return " 0"; }

}  // namespace sarvelina
