// The page speaks code page 437; the window's text input and the terminal
// behind standard error speak UTF-8. These convert between the two.
#pragma once

#include <string>
#include <string_view>

namespace sarvelina {

// Each character of the UTF-8 text that code page 437 can show as typed
// text (space to "~" and the upper half) becomes its code; anything else,
// malformed bytes and control characters included, is dropped.
std::string typedTextToCp437(std::string_view utf8);

// Code page 437 bytes as UTF-8; bytes below 128 stay as they are, so line
// ends remain line ends.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace sarvelina
