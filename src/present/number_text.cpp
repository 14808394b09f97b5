// STUB
#include "present/number_text.h"

namespace sarvelina {

NumberScan scanNumber(std::string_view) { return {}; }

}  // namespace sarvelina
