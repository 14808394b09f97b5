#include "backends/posix/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>

namespace sarvelina {

namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kPrefix = ".sarvelina-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kDigits = 12;

std::string randomName() {
  static std::mt19937_64 generator = [] {
    std::random_device entropy;
    return std::mt19937_64((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^
                           static_cast<std::uint64_t>(::getpid()));
  }();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name(kPrefix);
  std::uint64_t bits = generator();
  for (std::size_t digit = 0; digit < kDigits; ++digit, bits >>= 4) name += kHex[bits & 15];
  name += kSuffix;
  return name;
}

void lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// A file without a name can only be linked in through /proc.
bool namelessFilesCanBeLinked() { return ::access("/proc/self/fd", X_OK) == 0; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes `name` from the directory if it is a leftover: a regular file with
// no other link that nobody holds locked. The lock is held while it goes, so
// a save that has just created the file under that name sees it vanish.
void removeIfLeftover(int directory, const char* name) {
  struct stat byName {};
  if (::fstatat(directory, name, &byName, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(byName.st_mode) || byName.st_nlink != 1) return;
  const Descriptor fd(::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !sameFile(opened, byName)) return;
  if (::fstatat(directory, name, &byName, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, byName)) return;
  ::unlinkat(directory, name, 0);
}

}  // namespace

int TemporaryFile::create(const std::string& directory, mode_t mode, Naming naming) {
  discard();
  directory_ = directory;
  if (naming == Naming::NamelessWherePossible && namelessFilesCanBeLinked()) {
    const int fd = openRetrying(directory, O_TMPFILE | O_RDWR | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = Descriptor(fd);
      lock(fd);
      return 0;
    }
    // Anything but "not supported here" is the directory's own answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = directory + "/" + randomName();
    // Created exclusively, so that it can never be someone else's file or a
    // link planted under the name.
    const int fd = openRetrying(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    fd_ = Descriptor(fd);
    lock(fd);
    // Between the creation and the lock another save may have taken it for a
    // leftover and removed it; then try another name.
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_nlink == 0) {
      fd_.reset();
      continue;
    }
    path_ = std::move(path);
    return 0;
  }
  return EEXIST;
}

void TemporaryFile::moveTo(const std::string& target, Existing existing) {
  if (fd_.get() < 0) fail(FileError::AccessError);
  const std::string link = "/proc/self/fd/" + std::to_string(fd_.get());
  // A link cannot replace a name: kept names get the file the way it is
  // linked in, which fails if the name was taken meanwhile.
  if (existing == Existing::Keep) {
    const bool linked = path_.empty()
                            ? ::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0
                            : ::link(path_.c_str(), target.c_str()) == 0;
    if (!linked) {
      const int error = errno;
      discard();
      failErrno(error);
    }
    discard();
    return;
  }
  for (int attempt = 0; path_.empty(); ++attempt) {
    std::string path = directory_ + "/" + randomName();
    if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      path_ = std::move(path);
    } else if (errno != EEXIST || attempt == kNameAttempts) {
      const int error = errno;
      discard();
      failErrno(error);
    }
  }
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    const int error = errno;
    discard();
    failErrno(error);
  }
  path_.clear();
  fd_.reset();
}

void TemporaryFile::discard() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
  fd_.reset();
}

bool isTemporaryName(std::string_view name) {
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  const std::string_view digits = name.substr(kPrefix.size(), kDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void clearLeftovers(const std::string& directory) {
  const int fd = openRetrying(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* const listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (isTemporaryName(entry->d_name)) removeIfLeftover(fd, entry->d_name);
  }
  ::closedir(listing);
}

}  // namespace sarvelina
