// STUB
#include "core/application.h"
#include "entry/entry_screens.h"

namespace sarvelina {

void ValueEntryForm(Application&) {}

}  // namespace sarvelina
