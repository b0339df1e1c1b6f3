// OutputFolder: writes files below one folder without following a symbolic link inside it.
//
// Every folder below the root is opened component by component relative to its parent with
// O_NOFOLLOW, so a symbolic link (or a file) where a folder is needed stops the write with a
// ZipError. A file is written to a hidden temporary name beside its target and renamed over it only
// when complete: the target holds its old content or the whole new one, never a part. The root
// itself may be a symbolic link; it is created with its parents.
//
// CheckTargets looks at the same paths before anything is written, so that an archive refused for
// them writes nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/zip/entry_name.h"

namespace tabla::zip {

// Throws ZipError when a folder of one of `entries` exists below `root` as something other than a
// folder, or a file's target exists as a folder.
void CheckTargets(const std::filesystem::path& root, const std::vector<EntryPath>& entries);

class OutputFolder {
 public:
  explicit OutputFolder(const std::filesystem::path& root);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Creates the first `count` components of `parts` as folders (those that exist are kept).
  void MakeFolders(const std::vector<std::string>& parts, size_t count);

  // A file being written; removed unless committed.
  class PendingFile {
   public:
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    ~PendingFile();
    void Write(std::string_view bytes);
    // Renames the temporary file over the target.
    void Commit();

   private:
    friend class OutputFolder;
    PendingFile(int folder, std::string temp, std::string name, std::string shown);
    int folder_;
    int fd_;
    std::string temp_, name_, shown_;
  };
  // Creates the folders of the file entry `path` and a temporary file beside its target.
  PendingFile Create(const EntryPath& path);

 private:
  int Folder(const std::vector<std::string>& parts, size_t count, bool create);

  std::filesystem::path root_;
  std::map<std::string, int> folders_;  // "" is the root; the others are joined with "/"
};

}  // namespace tabla::zip
