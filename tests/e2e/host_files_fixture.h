#pragma once
// What the tests of the window's own files share: a fresh folder that an
// environment variable names while a test runs (the variable as it was
// afterwards, the folder gone, no fault left planned), a file read whole,
// and the count of the process's open descriptors.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "host_files/os_calls.h"

namespace fs = std::filesystem;

inline std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

inline size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

class FolderInVariable : public testing::Test {
 protected:
  explicit FolderInVariable(const char* variable) : Variable(variable) {}
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glyfo-host-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    if (const char* kept = std::getenv(Variable)) Kept = kept;
    setenv(Variable, Folder.c_str(), 1);
  }
  void TearDown() override {
    OsFaults = {};
    if (Kept) setenv(Variable, Kept->c_str(), 1);
    else unsetenv(Variable);
    std::error_code error;
    fs::remove_all(Folder, error);
  }
  const char* Variable;
  fs::path Folder;
  std::optional<std::string> Kept;
};
