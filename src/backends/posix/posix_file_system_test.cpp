#include "backends/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sarvelina {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultFile =
    " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sarvelina-posix-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  static void writeRaw(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string readRaw(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string readAll(const std::string& file) {
    const auto input = files_.openForReading(file);
    std::string bytes;
    for (int c = input->readByte(); c >= 0; c = input->readByte()) bytes += static_cast<char>(c);
    return bytes;
  }
  void save(const std::string& file, std::string_view bytes) {
    const auto output = files_.openForWriting(file);
    output->write(bytes);
    output->commit();
  }
  // Names in the directory, so a test can see that no temporary file stayed.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  FileError openFailure(bool forWriting, const std::string& file) {
    try {
      if (forWriting) {
        files_.openForWriting(file);
      } else {
        files_.openForReading(file);
      }
    } catch (const FileFailure& failure) {
      return failure.error;
    }
    ADD_FAILURE() << "opening " << file << " did not fail";
    return FileError::NotFound;
  }

  fs::path dir_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, ReadsEveryByteValueAcrossBufferRefills) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 256);
  writeRaw(path("data"), bytes);
  EXPECT_EQ(readAll(path("data")), bytes);
  writeRaw(path("empty"), "");
  EXPECT_EQ(readAll(path("empty")), "");
}

TEST_F(PosixFileSystemTest, BlockReadsGiveTheBytesAfterTheOnesReadOneByOne) {
  std::string bytes(100'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  writeRaw(path("blocks"), bytes);
  const auto input = files_.openForReading(path("blocks"));
  std::string read(1, static_cast<char>(input->readByte()));
  std::vector<char> block(30'000);
  for (std::size_t got; (got = input->read(block.data(), block.size())) > 0;) read.append(block.data(), got);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(input->read(block.data(), block.size()), 0u);
  EXPECT_EQ(input->readByte(), -1);
}

TEST_F(PosixFileSystemTest, SaveCreatesTheFileWithExactlyTheBytesWritten) {
  save(path("nuevo.txt"), kDefaultFile);
  EXPECT_EQ(readRaw(path("nuevo.txt")), kDefaultFile);
  EXPECT_EQ(entries(), std::vector<std::string>{"nuevo.txt"});
  // A relative name is taken from the current directory.
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  save("relativo", "1 ,");
  fs::current_path(before);
  EXPECT_EQ(readRaw(path("relativo")), "1 ,");
}

TEST_F(PosixFileSystemTest, SaveOverALongerFileLeavesOnlyTheNewContentsAndItsPermissions) {
  writeRaw(path("c.txt"), std::string(5000, 'x'));
  ::chmod(path("c.txt").c_str(), 0640);
  save(path("c.txt"), kDefaultFile);
  EXPECT_EQ(readRaw(path("c.txt")), kDefaultFile);
  struct stat status {};
  ASSERT_EQ(::stat(path("c.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"c.txt"});
}

TEST_F(PosixFileSystemTest, SaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
  fs::create_directory(dir_ / "real");
  writeRaw(path("real/target"), "old");
  fs::create_symlink("real/target", dir_ / "link");
  save(path("link"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(readRaw(path("real/target")), "new");
  // A link to a file that does not exist yet creates that file.
  fs::create_symlink("real/later", dir_ / "dangling");
  save(path("dangling"), "made");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_EQ(readRaw(path("real/later")), "made");
  EXPECT_EQ(entries(), (std::vector<std::string>{"dangling", "link", "real"}));
}

TEST_F(PosixFileSystemTest, AnOutputDroppedWithoutCommitLeavesTheOldFileAndNoTrace) {
  writeRaw(path("c.txt"), "previous contents");
  {
    const auto output = files_.openForWriting(path("c.txt"));
    output->write(kDefaultFile);
  }
  EXPECT_EQ(readRaw(path("c.txt")), "previous contents");
  {
    const auto output = files_.openForWriting(path("fresh.txt"));
    output->write(kDefaultFile);
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"c.txt"});
}

// The save runs in a child whose files may not grow beyond 40 bytes, the way a
// full disk stops a write part-way. The old file must come through whole.
TEST_F(PosixFileSystemTest, ASaveStoppedPartWayByAFullDiskLeavesThePreviousFileAsItWas) {
  const std::string previous = " 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 , 15 ,";
  writeRaw(path("c.txt"), previous);
  for (const std::string name : {"c.txt", "new.txt"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{40, 40};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      int code = 1;
      try {
        save(path(name), kDefaultFile);
      } catch (const FileFailure& failure) {
        code = failure.error == FileError::DiskFull ? 0 : 2;
      }
      ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << name << ": 1 means the save succeeded, 2 a wrong error";
  }
  EXPECT_EQ(readRaw(path("c.txt")), previous);
  EXPECT_EQ(entries(), std::vector<std::string>{"c.txt"});
}

TEST_F(PosixFileSystemTest, FailuresOfTheNameAreReportedInTheProgramsTerms) {
  writeRaw(path("file"), "x");
  fs::create_directory(dir_ / "sub");
  fs::create_symlink("loop", dir_ / "loop");
  const std::string tooLong(300, 'n');
  struct Case {
    bool forWriting;
    std::string name;
    FileError expected;
  };
  const Case cases[] = {
      {false, path("missing"), FileError::NotFound},
      {false, path("nodir/missing"), FileError::PathNotFound},
      {true, path("nodir/new"), FileError::PathNotFound},
      {false, path("file/inside"), FileError::PathNotFound},
      {true, path("file/inside"), FileError::PathNotFound},
      {false, "", FileError::EmptyName},
      {true, "", FileError::EmptyName},
      {false, path(tooLong), FileError::BadName},
      {true, path(tooLong), FileError::BadName},
      {true, std::string("nul\0name", 8), FileError::BadName},
      {false, path("sub"), FileError::AccessError},
      {true, path("sub"), FileError::AccessError},
      {true, path("sub/"), FileError::AccessError},
      {false, path("loop"), FileError::PathNotFound},
      {true, path("loop"), FileError::PathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openFailure(c.forWriting, c.name), c.expected) << (c.forWriting ? "write " : "read ") << c.name;
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"file", "loop", "sub"}));
}

TEST_F(PosixFileSystemTest, APipeIsRefusedInsteadOfKeepingTheLoadWaiting) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(openFailure(false, path("pipe")), FileError::AccessError);
}

// Permission bits do not hold back the superuser, so these checks run as an
// ordinary user: directly, or in a child that gives up the superuser's rights.
TEST_F(PosixFileSystemTest, ReadOnlyFilesAndDirectoriesBehaveAsBefore) {
  writeRaw(path("locked"), "keep");
  ::chmod(path("locked").c_str(), 0444);
  fs::create_directory(dir_ / "closed");
  writeRaw(path("closed/c.txt"), "old and longer");

  const auto checks = [&]() -> std::string {
    if (::chmod(path("closed").c_str(), 0555) != 0) return "cannot close the directory";
    try {
      files_.openForWriting(path("locked"));
      return "a read-only file was opened for writing";
    } catch (const FileFailure& failure) {
      if (failure.error != FileError::AccessError) return "a read-only file gave the wrong error";
    }
    if (readRaw(path("locked")) != "keep") return "the read-only file changed";
    // A writable file in a directory that takes no new files is still saved.
    try {
      save(path("closed/c.txt"), "new");
    } catch (const FileFailure&) {
      return "the file in the closed directory was not saved";
    }
    if (readRaw(path("closed/c.txt")) != "new") return "the file in the closed directory is wrong";
    try {
      files_.openForWriting(path("closed/other"));
      return "a new file was allowed in the closed directory";
    } catch (const FileFailure& failure) {
      if (failure.error != FileError::AccessError) return "a new file in the closed directory gave the wrong error";
    }
    return {};
  };

  if (::geteuid() != 0) {
    EXPECT_EQ(checks(), "");
    return;
  }
  constexpr uid_t kNobody = 65534;
  for (const std::string name : {"", "locked", "closed", "closed/c.txt"}) {
    ASSERT_EQ(::chown(path(name).c_str(), kNobody, kNobody), 0) << name;
  }
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string verdict = "cannot become an ordinary user";
    if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) verdict = checks();
    [[maybe_unused]] const ssize_t sent = ::write(pipeEnds[1], verdict.data(), verdict.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string verdict;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) verdict.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(verdict, "");
}

TEST(FileErrorFromErrno, MapsTheSystemsFailuresToTheProgramsMessages) {
  struct Case {
    int error;
    FileError expected;
  };
  const Case cases[] = {
      {ENOENT, FileError::NotFound},          {ENOTDIR, FileError::PathNotFound},
      {EINVAL, FileError::BadName},           {ENAMETOOLONG, FileError::BadName},
      {EISDIR, FileError::AccessError},       {EACCES, FileError::AccessError},
      {EROFS, FileError::PermissionDenied},   {ETXTBSY, FileError::PermissionDenied},
      {EPERM, FileError::PermissionDenied},   {ENOSPC, FileError::DiskFull},
      {EDQUOT, FileError::DiskFull},          {EFBIG, FileError::DiskFull},
      {ENXIO, FileError::NotReady},           {ENODEV, FileError::NotReady},
      {ENOMEDIUM, FileError::NotReady},       {EIO, FileError::MediaError},
      {EMFILE, FileError::AccessError},
  };
  for (const Case& c : cases) EXPECT_EQ(fileErrorFromErrno(c.error), c.expected) << "errno " << c.error;
}

}  // namespace
}  // namespace sarvelina
