#include "backends/sdl/compose_cache.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace sarvelina {

namespace {

namespace fs = std::filesystem;

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string composeCacheFolder(const ComposeCacheSetting& setting) {
  // Xlib takes no cache folder from the environment for the superuser, and
  // reads a compose file of the user's own afresh whatever the cache holds.
  if (setting.superuser || setting.composeCache != nullptr || setting.composeFile != nullptr) return {};
  if (isFolder(setting.systemFolder)) return {};
  if (!isSet(setting.home) || setting.home[0] != '/') return {};
  const fs::path home = setting.home;
  std::error_code error;
  if (isFolder(home / ".compose-cache") || fs::exists(home / ".XCompose", error)) return {};
  // A relative XDG_CACHE_HOME is to be ignored.
  const fs::path cache =
      isSet(setting.cacheHome) && setting.cacheHome[0] == '/' ? fs::path(setting.cacheHome) : home / ".cache";
  return (cache / "sarvelina" / "compose").string();
}

ComposeCacheSetting composeCacheSettingNow() {
  ComposeCacheSetting setting;
  setting.composeFile = getenv("XCOMPOSEFILE");
  setting.composeCache = getenv("XCOMPOSECACHE");
  setting.cacheHome = getenv("XDG_CACHE_HOME");
  setting.home = getenv("HOME");
  setting.superuser = geteuid() == 0;
  return setting;
}

void offerComposeCache(const ComposeCacheSetting& setting) {
  const std::string folder = composeCacheFolder(setting);
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !isFolder(folder)) return;
  // The cache shows which keys the user composes with: theirs alone.
  chmod(folder.c_str(), S_IRWXU);
  setenv("XCOMPOSECACHE", folder.c_str(), 0);
}

}  // namespace sarvelina
