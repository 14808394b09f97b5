// STUB
#include "present/text.h"

#include "present/canvas.h"

namespace sarvelina {

void locate(Canvas& canvas, int row, int column) { canvas.cursor() = {row, column}; }
void printText(Canvas&, std::string_view, bool) {}
void printNumber(Canvas&, float) {}
void newLine(Canvas&) {}
void writeCharacters(Canvas&, std::string_view) {}

}  // namespace sarvelina
