// The X compose table (the sequences behind dead keys and the Compose key)
// is read by Xlib each time the window opens: for a UTF-8 locale some six
// thousand lines, most of the window's start-up. Xlib can keep the table
// it has read in a cache folder and map it in later, but only where a
// folder is offered: a system one, the user's own ~/.compose-cache, or the
// one named by XCOMPOSECACHE. These offer one of the program's own when
// there is none. (A user's own compose file, ~/.XCompose or XCOMPOSEFILE,
// Xlib reads afresh each time whatever the cache holds, and would rewrite
// the cache at every start: there, nothing is offered.)
#pragma once

#include <string>

namespace sarvelina {

// What decides where Xlib's compose cache goes: the environment's values
// (null where unset) and whether the process runs as the superuser.
struct ComposeCacheSetting {
  const char* composeFile = nullptr;   // XCOMPOSEFILE
  const char* composeCache = nullptr;  // XCOMPOSECACHE
  const char* cacheHome = nullptr;     // XDG_CACHE_HOME
  const char* home = nullptr;          // HOME
  bool superuser = false;
  std::string systemFolder = "/var/cache/libx11/compose";
};

// The folder to offer Xlib, or "" where Xlib has one of its own to use
// (named by the user, the system's, or ~/.compose-cache), where it would
// not use one (the superuser, a compose file of the user's own), or where
// there is no home to put it in.
std::string composeCacheFolder(const ComposeCacheSetting& setting);

// This process's setting, from its environment and user.
ComposeCacheSetting composeCacheSettingNow();

// Before the window's first connection: makes the folder composeCacheFolder
// gives (readable by the user alone) and names it in XCOMPOSECACHE. Leaves
// all as it is if there is none or it cannot be made.
void offerComposeCache(const ComposeCacheSetting& setting);

}  // namespace sarvelina
