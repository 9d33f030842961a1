#pragma once
// A fresh folder under /tmp for each test, removed after it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace corvantis::platform {

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/corvantis-platform-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

}  // namespace corvantis::platform
