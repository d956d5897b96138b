// A fresh directory under the system's temporary directory for one test, removed with
// everything in it afterwards, and the fixture that runs each test in such a directory as
// the working directory (for the cases that use relative names), restoring the old one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace tool_test {

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "voctest-XXXXXX").string();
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

class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory.root());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(directory.path(name));
  }

  TempDirectory directory;

 private:
  std::filesystem::path previous_;
};

}  // namespace tool_test
