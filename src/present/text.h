// Text output onto the page's 80 x 25 grid through the one text cursor.
// Texts are code page 437 bytes ("\xA2" is the letter o with an acute accent).
#pragma once

#include <string_view>

namespace sarvelina {

class Canvas;

// Moves the cursor; a row outside 1-25 or a column outside 1-80 is refused
// with RuntimeError "Illegal function call".
void locate(Canvas& canvas, int row, int column);
// Writes the text by the writing rule (fit test, then cell by cell); with
// endLine a newLine follows.
void printText(Canvas& canvas, std::string_view text, bool endLine);
// Writes the number item (formatNumber text and one space), then newLine.
void printNumber(Canvas& canvas, float value);
// Writes the text and then the number item, exactly as printText without a
// line end and printNumber would.
void printLabelled(Canvas& canvas, std::string_view text, float value);
void newLine(Canvas& canvas);
// Writes characters one by one without the fit test, wrapping at column 81
// (prompts, echoed input, console output).
void writeCharacters(Canvas& canvas, std::string_view text);

}  // namespace sarvelina
