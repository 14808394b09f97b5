// STUB
#include "platform/headless/snapshot.h"

#include <stdexcept>

namespace sarvelina {

std::uint32_t colourRgb(int) { return 0; }
void writeSnapshot(const Canvas&, const std::string&) {}
Snapshot readSnapshot(const std::string&) { throw std::runtime_error("not yet"); }

}  // namespace sarvelina
