/*
 * Exercises PosixFileSystem on real files in a scratch directory and checks the bytes, permissions
 * and directory entries left behind. The fixture's helpers open, save and load through the
 * interface under test and turn a thrown FileFailure into a value that can be compared. Checks
 * that depend on permission bits or a file size limit run in a child process, which hands its
 * finding back as a string for the parent to judge. Listing the directory after a save is what
 * reveals temporary files that were not cleared. The last test needs no disk: it checks the errno
 * mapping alone.
 */
#include "backends/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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

#include "backends/posix/posix_io.h"
#include "testing/disk_test.h"

namespace sarvelina {
namespace {

namespace fs = std::filesystem;

// Views a whole literal, so data() ends in a NUL and can initialise a std::string. It is longer
// than the 40 byte limit used in the full-disk test, which therefore stops it part-way.
constexpr std::string_view kDefaultFile =
    " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";

class PosixFileSystemTest : public ScratchDirectoryTest {
 protected:
  std::string readAll(const std::string& file) {
    const auto input = files_.openForReading(file);
    std::string bytes;
    // The result stays an int until it is known not to be the end: byte 255 is a valid value and
    // must not be confused with -1.
    for (int c = input->readByte(); c >= 0; c = input->readByte()) bytes += static_cast<char>(c);
    return bytes;
  }
  // Without the commit the old file would stay, as the test of dropped outputs shows. Failures of
  // any of the three steps pass through to the caller as FileFailure.
  void save(const std::string& file, std::string_view bytes) {
    const auto output = files_.openForWriting(file);
    output->write(bytes);
    output->commit();
  }
  // Returns the error that opening gives. If opening succeeds, the file is closed again at once,
  // uncommitted, and the test is marked as failed; the value returned then is only a filler.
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

  // Saves and returns "" for success, or the name of the error.
  std::string saveReporting(const std::string& file, std::string_view bytes) {
    try {
      save(file, bytes);
      return "";
    } catch (const FileFailure& failure) {
      return "error " + std::to_string(static_cast<int>(failure.error));
    }
  }

  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, ReadsEveryByteValueAcrossBufferRefills) {
  std::string bytes;
  // 7 shares no factor with 256, so each run of 256 bytes holds every value once. For example, i =
  // 73 gives 511 % 256 = 255, the byte most easily taken for the end of the file.
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 256);
  writeRaw(path("data"), bytes);
  EXPECT_EQ(readAll(path("data")), bytes);
  writeRaw(path("empty"), "");
  EXPECT_EQ(readAll(path("empty")), "");
}

TEST_F(PosixFileSystemTest, BlockReadsGiveTheBytesAfterTheOnesReadOneByOne) {
  std::string bytes(100'000, '\0');
  // The pattern repeats every 251 bytes, a prime, so it does not line up with the block size or
  // with a buffer whose size is a power of two. A block skipped or delivered twice then changes
  // the bytes compared.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  writeRaw(path("blocks"), bytes);
  const auto input = files_.openForReading(path("blocks"));
  // Taking one byte first makes the block reads start at offset 1, where they must go on from what
  // the single read consumed and neither repeat nor lose buffered bytes.
  std::string read(1, static_cast<char>(input->readByte()));
  std::vector<char> block(30'000);
  // A read may give fewer bytes than asked for, so only `got` bytes are appended and only 0 ends
  // the loop.
  for (std::size_t got; (got = input->read(block.data(), block.size())) > 0;) read.append(block.data(), got);
  EXPECT_EQ(read, bytes);
  // The end must be reported again on later calls, by both ways of reading.
  EXPECT_EQ(input->read(block.data(), block.size()), 0u);
  EXPECT_EQ(input->readByte(), -1);
}

TEST_F(PosixFileSystemTest, SaveCreatesTheFileWithExactlyTheBytesWritten) {
  save(path("nuevo.txt"), kDefaultFile);
  EXPECT_EQ(readRaw(path("nuevo.txt")), kDefaultFile);
  EXPECT_EQ(entries(), std::vector<std::string>{"nuevo.txt"});
  // A relative name is taken from the current directory.
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back before the result is
  // checked and other tests run.
  fs::current_path(dir_);
  save("relativo", "1 ,");
  fs::current_path(before);
  EXPECT_EQ(readRaw(path("relativo")), "1 ,");
}

TEST_F(PosixFileSystemTest, SaveOverALongerFileLeavesOnlyTheNewContentsAndItsPermissions) {
  // The old file is far longer than the new contents, so a save that wrote over it without cutting
  // it would leave a tail of x's.
  writeRaw(path("c.txt"), std::string(5000, 'x'));
  ::chmod(path("c.txt").c_str(), 0640);
  save(path("c.txt"), kDefaultFile);
  EXPECT_EQ(readRaw(path("c.txt")), kDefaultFile);
  struct stat status {};
  ASSERT_EQ(::stat(path("c.txt").c_str(), &status), 0);
  // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"c.txt"});
}

TEST_F(PosixFileSystemTest, SaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
  fs::create_directory(dir_ / "real");
  writeRaw(path("real/target"), "old");
  // The link's text is relative to the folder the link is in, not to the current directory, so a
  // save has to resolve it from there.
  fs::create_symlink("real/target", dir_ / "link");
  save(path("link"), "new");
  // Renaming a new file onto the link's own name would turn the link into a regular file and leave
  // the target old.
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
    // The output is destroyed at the end of this block with its contents written but not
    // committed, which must count as giving up the save.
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

// The save runs in a child whose files may not grow beyond a limit, the way
// a full disk stops a write at once or part-way, as an ordinary user (the
// superuser may add files to the closed directory). Whether the file is
// replaced or, in a directory that takes no new files, written over in
// place, the old file must come through whole and nothing may stay beside it.
TEST_F(PosixFileSystemTest, ASaveStoppedByAFullDiskLeavesThePreviousFileAsItWas) {
  // The three texts are 66, 81 and 51 bytes long. All exceed the 40 byte limit, so that limit
  // stops a write of either new text part-way, whether the file would grow or shrink.
  const std::string previous = " 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 , 15 ,";
  const std::string longer = previous + " 16 , 17 , 18 ,";
  const std::string shorter = " 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 ,";
  fs::create_directory(dir_ / "closed");
  writeRaw(path("c.txt"), previous);
  writeRaw(path("closed/c.txt"), previous);
  handToOrdinaryUser({"", "c.txt", "closed", "closed/c.txt"});
  // Without write permission on the directory no temporary file can be made in it, which forces
  // the save to write over the file in place. The file inside has to exist before this.
  ASSERT_EQ(::chmod(path("closed").c_str(), 0555), 0);
  struct Case {
    std::string name;
    rlim_t limit;
    std::string bytes;
  };
  // The first two cases replace a file and create one; the other four write in place, with longer
  // and shorter contents, stopped at once (limit 0) or after 40 bytes.
  const Case cases[] = {
      {"c.txt", 40, kDefaultFile.data()}, {"new.txt", 40, kDefaultFile.data()}, {"closed/c.txt", 0, longer},
      {"closed/c.txt", 0, shorter},       {"closed/c.txt", 40, longer},         {"closed/c.txt", 40, shorter},
  };
  for (const Case& c : cases) {
    const std::string verdict = inChildAsOrdinaryUser([&] {
      // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails
      // with EFBIG instead, which is reported as DiskFull. Both settings die with the child, so
      // the test process keeps its own.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      return saveReporting(path(c.name), c.bytes);
    });
    EXPECT_EQ(verdict, "error " + std::to_string(static_cast<int>(FileError::DiskFull)))
        << c.name << " limit " << c.limit;
    // Both files are checked after each case, because the cases share them and the next one relies
    // on the old contents.
    EXPECT_EQ(readRaw(path("c.txt")), previous);
    EXPECT_EQ(readRaw(path("closed/c.txt")), previous) << c.name << " limit " << c.limit;
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"c.txt", "closed"}));
  EXPECT_EQ(entries("closed"), std::vector<std::string>{"c.txt"});
}

// A save whose earlier runs were killed finds their temporary files beside
// the file; it removes those, and nothing that is not one of them or that
// another instance is writing at that moment (it holds it locked).
TEST_F(PosixFileSystemTest, ASaveClearsWhatKilledSavesLeftAndNothingElse) {
  // The first six names miss the pattern: no suffix, a cut suffix, capital digits, a word for
  // digits, no leading dot, and 13 digits where 12 are needed. The next four match it and must be
  // spared for what they are.
  const std::vector<std::string> kept = {
      ".sarvelina-0123456789ab",
      ".sarvelina-0123456789ab.tm",
      ".sarvelina-0123456789AB.tmp",
      ".sarvelina-notes.tmp",
      "sarvelina-0123456789ab.tmp",
      ".sarvelina-1111111111111.tmp",
      ".sarvelina-222222222222.tmp",  // in progress
      ".sarvelina-333333333333.tmp",  // a directory
      ".sarvelina-444444444444.tmp",  // a symbolic link
      ".sarvelina-555555555555.tmp",  // linked under another name too
      "linked",
  };
  // Every name starts as a regular file; three are then exchanged for a directory, a symbolic link
  // and a second hard link, which raises the link count to 2.
  for (const std::string& name : kept) writeRaw(path(name), "keep");
  fs::remove(dir_ / ".sarvelina-333333333333.tmp");
  fs::create_directory(dir_ / ".sarvelina-333333333333.tmp");
  fs::remove(dir_ / ".sarvelina-444444444444.tmp");
  fs::create_symlink("linked", dir_ / ".sarvelina-444444444444.tmp");
  fs::remove(dir_ / "linked");
  fs::create_hard_link(dir_ / ".sarvelina-555555555555.tmp", dir_ / "linked");
  const int inProgress = ::open(path(".sarvelina-222222222222.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(inProgress, 0);
  // A flock lock belongs to this opening of the file, so it conflicts with another opening even in
  // the same process. That lets the test play the other instance.
  ASSERT_EQ(::flock(inProgress, LOCK_EX), 0);
  for (const std::string name : {".sarvelina-0123456789ab.tmp", ".sarvelina-fedcba987654.tmp"}) {
    writeRaw(path(name), "left by a killed save");
  }

  save(path("c.txt"), kDefaultFile);
  ::close(inProgress);

  std::vector<std::string> expected = kept;
  expected.push_back("c.txt");
  // The kept names are listed by reason, so they are sorted here to compare with the listing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(), expected);
}

TEST_F(PosixFileSystemTest, FailuresOfTheNameAreReportedInTheProgramsTerms) {
  writeRaw(path("file"), "x");
  fs::create_directory(dir_ / "sub");
  // The link points to itself, so following it fails with ELOOP.
  fs::create_symlink("loop", dir_ / "loop");
  const std::string tooLong(300, 'n');
  struct Case {
    bool forWriting;
    std::string name;
    FileError expected;
  };
  // A missing file and a missing folder both give ENOENT, so telling NotFound from PathNotFound
  // takes a look at the folder. The explicit length 8 keeps the NUL inside the name; the plain
  // literal would end at "nul".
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
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a load
  // without the refusal would hang.
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(openFailure(false, path("pipe")), FileError::AccessError);
}

// Permission bits do not hold back the superuser, so these checks run as an
// ordinary user.
TEST_F(PosixFileSystemTest, ReadOnlyFilesAndDirectoriesBehaveAsBefore) {
  writeRaw(path("locked"), "keep");
  ::chmod(path("locked").c_str(), 0444);
  fs::create_directory(dir_ / "closed");
  writeRaw(path("closed/c.txt"), "old and longer");
  handToOrdinaryUser({"", "locked", "closed", "closed/c.txt"});

  // Expectations that failed in the child would not reach the parent's results, so each step
  // returns a message at the first mismatch and an empty string means success.
  const std::string verdict = inChildAsOrdinaryUser([&]() -> std::string {
    if (::chmod(path("closed").c_str(), 0555) != 0) return "cannot close the directory";
    try {
      // The directory lets this user add and rename files, so replacing the file would succeed
      // despite its mode; the file's own permission has to be checked as well.
      files_.openForWriting(path("locked"));
      return "a read-only file was opened for writing";
    } catch (const FileFailure& failure) {
      if (failure.error != FileError::AccessError) return "a read-only file gave the wrong error";
    }
    if (readRaw(path("locked")) != "keep") return "the read-only file changed";
    // A writable file in a directory that takes no new files is still saved.
    if (!saveReporting(path("closed/c.txt"), "new").empty()) return "the file in the closed directory was not saved";
    if (readRaw(path("closed/c.txt")) != "new") return "the file in the closed directory is wrong";
    // One that may be written but not read, too.
    ::chmod(path("closed/c.txt").c_str(), 0200);
    // The save must manage without reading the old contents. It also grows the file from 3 to 5
    // bytes, where the one before cut it from 14 to 3.
    if (!saveReporting(path("closed/c.txt"), "newer").empty()) return "the write-only file was not saved";
    ::chmod(path("closed/c.txt").c_str(), 0600);
    if (readRaw(path("closed/c.txt")) != "newer") return "the write-only file is wrong";
    try {
      // There is neither an old file to write over nor permission to create one, so opening must
      // fail before any contents are given.
      files_.openForWriting(path("closed/other"));
      return "a new file was allowed in the closed directory";
    } catch (const FileFailure& failure) {
      if (failure.error != FileError::AccessError) return "a new file in the closed directory gave the wrong error";
    }
    return {};
  });
  EXPECT_EQ(verdict, "");
}

TEST(FileErrorFromErrno, MapsTheSystemsFailuresToTheProgramsMessages) {
  struct Case {
    int error;
    FileError expected;
  };
  // EISDIR, EACCES and EMFILE have no case of their own in the mapping and check its default
  // answer.
  const Case cases[] = {
      {ENOENT, FileError::NotFound},        {ENOTDIR, FileError::PathNotFound},
      {EINVAL, FileError::BadName},         {ENAMETOOLONG, FileError::BadName},
      {EISDIR, FileError::AccessError},     {EACCES, FileError::AccessError},
      {EROFS, FileError::PermissionDenied}, {ETXTBSY, FileError::PermissionDenied},
      {EPERM, FileError::PermissionDenied}, {ENOSPC, FileError::DiskFull},
      {EDQUOT, FileError::DiskFull},        {EFBIG, FileError::DiskFull},
      {ENXIO, FileError::NotReady},         {ENODEV, FileError::NotReady},
      {ENOMEDIUM, FileError::NotReady},     {EIO, FileError::MediaError},
      {EMFILE, FileError::AccessError},
  };
  for (const Case& c : cases) EXPECT_EQ(fileErrorFromErrno(c.error), c.expected) << "errno " << c.error;
}

}  // namespace
}  // namespace sarvelina
