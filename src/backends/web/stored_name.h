// The browser keeps circuit files in one flat folder of its own storage. A
// name the user types becomes the stored name here, or the failure the
// desktop gives for such a name. Free of the browser, so it is checked natively.
#pragma once

#include <string>

namespace sarvelina {

// The longest stored name, in UTF-8 bytes, as a desktop folder allows.
inline constexpr std::size_t kLongestStoredName = 255;

// The stored name (UTF-8) of a typed name (code page 437); throws
// FileFailure: EmptyName for "", AccessError for a folder ("." or a name
// ending in "/"), PathNotFound for a name inside another folder (the
// storage has none), BadName for a zero byte or a name too long.
std::string storedName(const std::string& typed);

}  // namespace sarvelina
