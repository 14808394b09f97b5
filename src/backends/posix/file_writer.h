// The one way every program here writes a file: circuit files, snapshots,
// page texts, plots and pictures.
//
// A regular file is never touched until the new contents are safely on the
// disk: they go into a temporary file beside it (nameless where the file
// system allows, else locked and cleared by the next write into the folder),
// are flushed, get the old file's owner (where the user may give it) and
// mode, and are renamed into its place. Where no new file may be made
// beside it, the file is written over in place. A device or a pipe is
// written through, as an ordinary open would (a pipe with no reader is
// refused rather than waited on); anything else that is not a regular file
// (a folder, a socket) is refused and never replaced. A symbolic link is
// followed only where the system's protection of sticky shared folders
// would follow it for this user, so a link another user planted in /tmp
// cannot turn a save onto the victim's file.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backends/posix/temporary_file.h"
#include "platform/files.h"

namespace sarvelina {

// Opens the named file for its whole new contents; throws FileFailure
// (a SystemFileFailure where the system gave a reason). With
// Existing::Keep, a name that is taken by anything at all fails with EEXIST
// (at once or at commit) and nothing is written.
std::unique_ptr<OutputFile> openOutputFile(const std::string& path, Existing existing = Existing::Replace);

// A file that could not be written, told as "cannot write the SUBJECT
// PATH: REASON", always naming the file asked for.
class WriteError : public std::runtime_error {
 public:
  WriteError(std::string_view subject, const std::string& path, FileError error, int systemError, std::string reason);
  FileError error() const { return error_; }
  int systemError() const { return systemError_; }  // errno, or 0
  const std::string& reason() const { return reason_; }

 private:
  FileError error_;
  int systemError_;
  std::string reason_;
};

// Writes `bytes` as the whole new contents of the named file; throws WriteError.
void writeFile(const std::string& path, std::string_view bytes, std::string_view subject,
               Existing existing = Existing::Replace);

}  // namespace sarvelina
