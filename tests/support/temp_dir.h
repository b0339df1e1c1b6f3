// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
#pragma once

#include <filesystem>
#include <string>

namespace tabla::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes bytes to a file, creating its folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// Runs a shell command, returns its exit status; its standard output goes to *out when given.
int RunCommand(const std::string& command, std::string* out = nullptr);

}  // namespace tabla::testing
