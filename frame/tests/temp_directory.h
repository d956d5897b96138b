// A fresh directory under /tmp for one test, removed with everything in it afterwards, and
// small helpers to make and inspect files there. InTempDirectory also makes it the working
// directory for the test, for the cases that use relative names, and restores the old one.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace frame::testing {

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = "/tmp/frame-test-XXXXXX";
    root_ = mkdtemp(pattern.data());
  }
  ~TempDirectory() { std::filesystem::remove_all(root_); }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

inline ino_t InodeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Read-only as DOS sees it: no write permission bit at all.
inline void MakeReadOnly(const std::string& path) { chmod(path.c_str(), 0444); }

class InTempDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory.root());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  TempDirectory directory;

 private:
  std::filesystem::path previous_;
};

}  // namespace frame::testing
