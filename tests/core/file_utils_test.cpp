// Reading an asset whole: its bytes as they are, and for what is not a
// readable file one log line and nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using eng::FileUtils;

class FileRead : public ::testing::Test {
 protected:
  // The asset root and the log sink are set for the whole process, so the old root is saved before
  // it is replaced, and TearDown puts it back for the tests that follow.
  void SetUp() override {
    root = fs::temp_directory_path() / ("velmora-read-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(root / "dir");
    previous = FileUtils::assetRoot();
    FileUtils::setAssetRoot(root.string());
    // The sink captures `this`, so TearDown must remove it before the fixture is destroyed. Lines
    // below Error are dropped, which keeps the counts to real failures.
    eng::Log::setSink([this](eng::LogLevel l, const std::string& m) {
      if (l >= eng::LogLevel::Error) logs.push_back(m);
    });
  }
  void TearDown() override {
    eng::Log::setSink(nullptr);
    FileUtils::setAssetRoot(previous);
    fs::remove_all(root);
  }
  void write(const std::string& name, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // first read. Binary mode keeps line ends as given.
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
  fs::path root;
  std::string previous;
  std::vector<std::string> logs;
};

TEST_F(FileRead, AFileComesWholeAndAnythingElseLogsOnce) {
  std::string big(300000, '\0');
  // k * 7 alone repeats every 256 bytes; the k / 251 term shifts each repeat. Byte 0 is 0 but byte
  // 256 is 1792 + 1, which is 1 as a char, so a block read from the wrong place shows up.
  for (size_t k = 0; k < big.size(); ++k) big[k] = char(k * 7 + k / 251);
  write("big.bin", big);
  write("empty.txt", "");
  write("text.csb", "<studio version=\"1\"/>\n");
  ASSERT_EQ(::mkfifo((root / "pipe.csb").c_str(), 0600), 0);  // nobody writes: must not wait for one
  struct Case {
    std::string path;
    bool found;
    std::string content;
  };
  // An empty file counts as found with no content, so it must stay distinct from a missing one.
  const Case cases[] = {
      {"big.bin", true, big}, {"empty.txt", true, ""}, {"text.csb", true, "<studio version=\"1\"/>\n"},
      {"missing.csb", false, ""}, {"dir", false, ""}, {"../outside.csb", false, ""}, {"pipe.csb", false, ""},
  };
  for (const Case& c : cases) {
    logs.clear();
    const auto bytes = FileUtils::readBytes(c.path);
    const auto text = FileUtils::readText(c.path);
    // Fatal checks, because the optionals are dereferenced below.
    ASSERT_EQ(bytes.has_value(), c.found) << c.path;
    ASSERT_EQ(text.has_value(), c.found) << c.path;
    if (c.found) {
      EXPECT_EQ(*text, c.content) << c.path;
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.content) << c.path;
      EXPECT_TRUE(logs.empty()) << c.path;
    } else {
      // Also fatal, so that logs[0] exists on the next line.
      ASSERT_EQ(logs.size(), 2u) << c.path;  // one a read
      EXPECT_NE(logs[0].find(c.path), std::string::npos) << logs[0];
    }
  }
}

}  // namespace
