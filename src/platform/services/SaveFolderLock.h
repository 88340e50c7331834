// One game per save folder: a lock held on a file in the folder for as long as the game runs.
// The system lets it go when the process ends in any way, a kill included, so a stale lock never
// keeps the next start out.
#pragma once
#include <filesystem>

namespace nw {

class SaveFolderLock {
 public:
  // The name of the lock file inside the save folder.
  static constexpr const char* kFileName = "save.lock";

  // Takes the folder's lock (creating the folder when missing). held() tells whether it got it:
  // false when another process holds it, or the folder cannot be used at all.
  explicit SaveFolderLock(const std::filesystem::path& folder);
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  bool held() const { return held_; }
  // True when another process holds the lock (not when the folder is merely unusable).
  bool takenByAnother() const { return takenByAnother_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool takenByAnother_ = false;
};

}  // namespace nw
