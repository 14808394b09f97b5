/*
 * Checks which typed names are accepted, and which FileError each refused name gives.
 */
#include "backends/web/stored_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/files.h"

namespace sarvelina {
namespace {

// Returns the error thrown for a name, or nullopt when it is accepted, so a missing failure shows
// up as a mismatch.
std::optional<FileError> failureOf(const std::string& typed) {
  try {
    storedName(typed);
  } catch (const FileFailure& failure) {
    return failure.error;
  }
  return std::nullopt;
}

TEST(StoredName, TypedNamesBecomeStoredNames) {
  EXPECT_EQ(storedName("prueba.cir"), "prueba.cir");
  EXPECT_EQ(storedName("./prueba.cir"), "prueba.cir");
  EXPECT_EQ(storedName("Dise\xA4o \xA2.cir"), "Diseño ó.cir");  // code page 437 as typed
  // Exactly the 255-byte limit; the table below has 256.
  EXPECT_EQ(storedName(std::string(255, 'a')), std::string(255, 'a'));
}

TEST(StoredName, NamesTheStorageCannotHoldFailAsOnTheDesktop) {
  // "datos/" also contains a slash, so it pins the folder check ahead of the path check. The name
  // with a zero byte needs its explicit length, or it would end at "a".
  const std::pair<std::string, FileError> cases[] = {
      {"", FileError::EmptyName},
      {".", FileError::AccessError},
      {"..", FileError::AccessError},
      {"./", FileError::AccessError},
      {"datos/", FileError::AccessError},
      {"datos/prueba.cir", FileError::PathNotFound},
      {"/prueba.cir", FileError::PathNotFound},
      {std::string("a\0b", 3), FileError::BadName},
      {std::string(256, 'a'), FileError::BadName},
      {std::string(128, '\xA2'), FileError::BadName},  // 256 bytes in UTF-8
  };
  for (const auto& [typed, error] : cases) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(failureOf(typed), error);
  }
}

}  // namespace
}  // namespace sarvelina
