/*
 * Strips leading "./", refuses names a flat folder cannot hold, and converts the rest to UTF-8.
 */
#include "backends/web/stored_name.h"

#include "backends/shared/cp437_text.h"
#include "platform/files.h"

namespace sarvelina {

std::string storedName(const std::string& typed) {
  std::string name = typed;
  // "./x" is x, as it is on the desktop.
  while (name.starts_with("./")) name.erase(0, 2);
  // Tests the name as typed: "./" is also empty by now, but counts as a folder.
  if (typed.empty()) throw FileFailure{FileError::EmptyName};
  if (name.find('\0') != std::string::npos) throw FileFailure{FileError::BadName};
  if (name.empty() || name == "." || name == ".." || name.ends_with("/")) throw FileFailure{FileError::AccessError};
  if (name.find('/') != std::string::npos) throw FileFailure{FileError::PathNotFound};
  std::string utf8 = cp437ToUtf8(name);
  // Measured after conversion, which can lengthen the name.
  if (utf8.size() > kLongestStoredName) throw FileFailure{FileError::BadName};
  return utf8;
}

}  // namespace sarvelina
