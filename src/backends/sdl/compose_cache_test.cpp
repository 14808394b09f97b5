/*
 * Checks which folder is offered to Xlib for its compose cache, and that offering it really makes
 * and names that folder. The first test feeds settings built by hand to composeCacheFolder, so
 * this process's environment plays no part and only the folders in the scratch directory decide.
 * The second lets offerComposeCache change the process's environment, with a ScopedEnvironment
 * undoing the change when the test ends.
 */
#include "backends/sdl/compose_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/scratch_directory.h"

namespace sarvelina {
namespace {

namespace fs = std::filesystem;

TEST(ComposeCache, OffersAFolderOnlyWhereXlibHasNoneOfItsOwn) {
  const ScratchDirectory scratch;
  const std::string home = scratch.file("home");
  const std::string userCache = scratch.file("home-with-cache");
  const std::string userFile = scratch.file("home-with-compose-file");
  const std::string system = scratch.file("system");
  fs::create_directories(home);
  fs::create_directories(fs::path(userCache) / ".compose-cache");
  fs::create_directories(system);
  fs::create_directories(userFile);
  { std::ofstream(fs::path(userFile) / ".XCompose") << "include \"%L\"\n"; }
  // Never created, so the check for a system folder fails here even on a machine that has the
  // default one.
  const std::string missing = scratch.file("no-system");
  const std::string ours = home + "/.cache/sarvelina/compose";
  struct Case {
    const char* what;
    ComposeCacheSetting setting;
    std::string folder;
  };
  // The settings hold bare pointers into the strings above, which must stay alive and unchanged
  // while the table is used. An empty XCOMPOSECACHE still counts as named by the user, while the
  // relative cache home "rel" is passed over for ~/.cache.
  const Case cases[] = {
      {"plain", {nullptr, nullptr, nullptr, home.c_str(), false, missing}, ours},
      {"cache home given",
       {nullptr, nullptr, "/var/tmp/c", home.c_str(), false, missing},
       "/var/tmp/c/sarvelina/compose"},
      {"relative cache home ignored", {nullptr, nullptr, "rel", home.c_str(), false, missing}, ours},
      {"named by the user", {nullptr, "/elsewhere", nullptr, home.c_str(), false, missing}, ""},
      {"named empty by the user", {nullptr, "", nullptr, home.c_str(), false, missing}, ""},
      {"the system's", {nullptr, nullptr, nullptr, home.c_str(), false, system}, ""},
      {"the user's own", {nullptr, nullptr, nullptr, userCache.c_str(), false, missing}, ""},
      {"a compose file named", {"/my/Compose", nullptr, nullptr, home.c_str(), false, missing}, ""},
      {"a compose file at home", {nullptr, nullptr, nullptr, userFile.c_str(), false, missing}, ""},
      {"superuser", {nullptr, nullptr, nullptr, home.c_str(), true, missing}, ""},
      {"no home", {nullptr, nullptr, nullptr, nullptr, false, missing}, ""},
      {"relative home", {nullptr, nullptr, nullptr, "home", false, missing}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(composeCacheFolder(c.setting), c.folder) << c.what;
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
 public:
  // A null value unsets the variable. The name is kept as a pointer, so it must outlive the guard,
  // as a literal does.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate what getenv returned.
    // had_ tells a variable that was set but empty from one that was not set.
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(ComposeCache, OfferedFolderIsMadeForTheUserAloneAndNamed) {
  const ScratchDirectory scratch;
  // offerComposeCache does not overwrite a value already there, so the variable has to be unset
  // first.
  const ScopedEnvironment named("XCOMPOSECACHE", nullptr);
  ComposeCacheSetting setting;
  setting.home = scratch.path().c_str();
  setting.systemFolder = scratch.file("no-system");
  offerComposeCache(setting);
  const std::string folder = scratch.path() + "/.cache/sarvelina/compose";
  ASSERT_NE(getenv("XCOMPOSECACHE"), nullptr);
  EXPECT_EQ(std::string(getenv("XCOMPOSECACHE")), folder);
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // Only the permission bits are compared; st_mode also holds the file type.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace sarvelina
