#pragma once

// A fresh folder of its own below the temporary folder, removed with
// everything in it (read-only entries too) when the object goes.

#include <filesystem>
#include <string>

namespace zelktest {

class ScratchFolder {
 public:
  // Throws std::system_error when the folder cannot be made.
  explicit ScratchFolder(const std::string& prefix = "zelktest");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string text() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace zelktest
