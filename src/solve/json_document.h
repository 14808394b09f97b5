// The JSON document `sarvelina-solve --format json` writes for one circuit,
// as a string for a caller that has no standard output (the web page's
// analysis panel), with the default options; a step that cannot be
// computed gives the document's "error" member, as the command writes it.
#pragma once

#include <string>

#include "circuit/circuit_model.h"

namespace sarvelina::solve {

std::string jsonDocument(const CircuitValues& values);

}  // namespace sarvelina::solve
