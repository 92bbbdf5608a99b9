// Durability seen from outside: another process's writes, and a process killed
// while it writes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "StoreFixture.h"
#include "engine/storage/KeyValueStore.h"

using eng::KeyValueStore;

namespace {

// Runs `body` in a child process; returns its pid. The child never returns to the test.
pid_t spawn(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

TEST_F(StoreFixture, ValuesWrittenByAnotherProcessAreReadBack) {
  pid_t pid = spawn([&] {
    auto s = KeyValueStore::open(file());
    bool ok = s->setIntegerForKey("numOfPassBigLevel", 3) && s->setFloatForKey("volume", 0.25f) &&
              s->setBoolForKey("gameHaveEnd", true) && s->setStringForKey("helpCheckMap", "1|4|");
    return ok ? 0 : 1;  // _exit: no close, no flush; the commits alone must carry the values
  });
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto s = KeyValueStore::open(file());
  EXPECT_EQ(s->getIntegerForKey("numOfPassBigLevel"), 3);
  EXPECT_EQ(s->getFloatForKey("volume"), 0.25f);
  EXPECT_TRUE(s->getBoolForKey("gameHaveEnd"));
  EXPECT_EQ(s->getStringForKey("helpCheckMap"), "1|4|");
  EXPECT_TRUE(errors_.empty());
}

bool readInt(int fd, int& value) {
  char* p = reinterpret_cast<char*>(&value);
  size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = read(fd, p + got, sizeof value - got);
    if (n <= 0) return false;
    got += n;
  }
  return true;
}

// The child writes 1, 2, 3, ... under one key and reports each number once it is
// committed; it is killed mid-stream. The store must open cleanly and hold the
// last reported number or the one being written when the kill came.
struct KillCase {
  const char* name;
  std::function<bool(KeyValueStore&, int)> write;
  std::function<int(KeyValueStore&)> readBack;  // the number stored, or -1 when the value is damaged
};

std::string bigText(int i) { return std::to_string(i) + ":" + std::string(30000, char('a' + i % 26)); }

const KillCase kKillCases[] = {
    {"integers", [](KeyValueStore& s, int i) { return s.setIntegerForKey("counter", i); },
     [](KeyValueStore& s) { return s.getIntegerForKey("counter", -1); }},
    {"large texts", [](KeyValueStore& s, int i) { return s.setStringForKey("counter", bigText(i)); },
     [](KeyValueStore& s) {
       std::string v = s.getStringForKey("counter");
       int i = std::atoi(v.c_str());
       return v == bigText(i) ? i : -1;
     }},
};

TEST_F(StoreFixture, KillDuringWritesKeepsACommittedValue) {
  for (const KillCase& c : kKillCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = spawn([&] {
      close(fds[0]);
      auto s = KeyValueStore::open(file());
      for (int i = 1;; ++i) {
        if (!c.write(*s, i)) return 1;
        if (write(fds[1], &i, sizeof i) != sizeof i) return 1;
      }
    });
    ASSERT_GT(pid, 0);
    close(fds[1]);

    int last = 0, n = 0;
    while (last < 40 && readInt(fds[0], n)) last = n;
    ASSERT_EQ(last, 40) << "the writer stopped early";
    kill(pid, SIGKILL);
    while (readInt(fds[0], n)) last = n;  // reports that were still in the pipe
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto s = KeyValueStore::open(file());
    ASSERT_TRUE(s->isPersistent());
    int stored = c.readBack(*s);
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
}

}  // namespace
