#pragma once
// A fresh folder per test and the warning / error lines logged meanwhile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    eng::Log::setSink([this](eng::LogLevel level, const std::string& msg) {
      if (level >= eng::LogLevel::Warn) errors_.push_back(msg);
    });
  }
  void TearDown() override {
    eng::Log::setSink(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string file() const { return dir_ + "/store.sqlite"; }
  // True when exactly one line was logged and it contains every given piece.
  ::testing::AssertionResult loggedOnce(std::initializer_list<std::string> pieces) const {
    if (errors_.size() != 1) return ::testing::AssertionFailure() << errors_.size() << " lines logged";
    for (const auto& p : pieces)
      if (errors_[0].find(p) == std::string::npos)
        return ::testing::AssertionFailure() << "\"" << errors_[0] << "\" lacks \"" << p << "\"";
    return ::testing::AssertionSuccess();
  }

  std::string dir_;
  std::vector<std::string> errors_;
};
