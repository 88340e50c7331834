#include "platform/services/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace nw {

SaveFolderLock::SaveFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fd_ = open((folder / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  // flock belongs to this open file, so a second game (or a second open in this process) is
  // refused, and the lock goes with the last descriptor when the process ends.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
    return;
  }
  takenByAnother_ = errno == EWOULDBLOCK;
  close(fd_);
  fd_ = -1;
}

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace nw
