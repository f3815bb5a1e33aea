// The store under kill -9: a child process writes values and acknowledges each one once the
// store has it; it is killed with SIGKILL at a random moment (while opening, mid-commit,
// between writes), again and again on the same file. After every kill the file must pass
// SQLite's integrity check and hold every acknowledged value (or a later write of that key
// that was committed before its acknowledgement went out). SP_KILL_ITERATIONS sets the
// number of kills (scripts/kill-test N).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "core/DebugLog.hpp"
#include "store/KeyValueStore.hpp"
#include "support/EngineFixture.hpp"

namespace sp {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultIterations = 200;
// Keys the child cycles through: ints, floats and strings by turn.
constexpr std::uint32_t kKeys = 48;
// The longest a child lives before its kill.
constexpr int kMaxLifeMicros = 25000;
// Strings of several sizes, so commits span one page or several.
constexpr std::array<std::size_t, 4> kStringSizes = {8, 200, 3000, 9000};

// What the child tells the parent after each write returned: key index and sequence number.
constexpr int kFirstAckWaitMs = 10000;

struct Ack {
  std::uint32_t key;
  std::uint32_t seq;
};

std::string KeyName(std::uint32_t k) { return "key" + std::to_string(k); }

// The string written for a sequence number (its number first, padded to one of the sizes).
std::string StringFor(std::uint32_t seq) {
  std::string s = std::to_string(seq) + ":";
  s.resize(kStringSizes[seq % kStringSizes.size()], static_cast<char>('a' + seq % 26));
  return s;
}

// The sequence number a stored value carries, or -1 when it is missing or not one of ours.
long long StoredSeq(KeyValueStore& store, std::uint32_t k) {
  const std::string key = KeyName(k);
  if (!store.HasKey(key)) return -1;
  switch (k % 3) {
    case 0:
      return store.GetInt(key, -1);
    case 1:
      return static_cast<long long>(store.GetFloat(key, -1.0f));
    default: {
      const std::string s = store.GetString(key);
      const auto colon = s.find(':');
      if (colon == std::string::npos) return -1;
      const auto seq = std::stoll(s.substr(0, colon));
      return StringFor(static_cast<std::uint32_t>(seq)) == s ? seq : -1;
    }
  }
}

// The child: write forever, acknowledging each write after the store returned from it.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int ackFd, std::uint32_t firstSeq) {
  DebugLog::Get().SetStderr(false);
  KeyValueStore store(file);
  for (std::uint32_t seq = firstSeq;; ++seq) {
    const std::uint32_t k = seq % kKeys;
    const std::string key = KeyName(k);
    if (k % 3 == 0) store.SetInt(key, static_cast<int>(seq));
    else if (k % 3 == 1) store.SetFloat(key, static_cast<float>(seq));
    else store.SetString(key, StringFor(seq));
    const Ack ack{k, seq};
    if (::write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) ::_exit(3);
  }
}

int Iterations() {
  const char* v = std::getenv("SP_KILL_ITERATIONS");
  const int n = v ? std::atoi(v) : kDefaultIterations;
  return n > 0 ? n : kDefaultIterations;
}

TEST(KeyValueStoreKillTest, EveryAcknowledgedValueSurvivesSigkillAndTheFilePassesIntegrityCheck) {
  sptest::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> life(0, kMaxLifeMicros);
  std::array<long long, kKeys> acked;
  acked.fill(-1);
  std::uint32_t nextSeq = 1;
  long long totalAcks = 0;
  const int iterations = Iterations();
  for (int it = 0; it < iterations; ++it) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const std::uint32_t firstSeq = nextSeq;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      WriteUntilKilled(file, fds[1], firstSeq);
    }
    ::close(fds[1]);
    // The first writer lives until it has acknowledged a write, so even one kill checks a
    // value (on a busy machine a writer can die before its first commit); the others die at
    // any moment, during the file's creation too.
    Ack ack{};
    if (it == 0) {
      pollfd ready{fds[0], POLLIN, 0};
      ASSERT_EQ(::poll(&ready, 1, kFirstAckWaitMs), 1) << "the first writer acknowledged nothing";
      ASSERT_EQ(::read(fds[0], &ack, sizeof ack), static_cast<ssize_t>(sizeof ack));
      acked[ack.key] = ack.seq;
      nextSeq = std::max(nextSeq, ack.seq + 1);
      ++totalAcks;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(life(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    // Whatever was acknowledged before the kill is still in the pipe.
    while (::read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
      acked[ack.key] = ack.seq;
      nextSeq = std::max(nextSeq, ack.seq + 1);
      ++totalAcks;
    }
    ::close(fds[0]);
    // A write may have been committed and not yet acknowledged: skip past it next time.
    nextSeq += kKeys;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << "kill " << it;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const std::string check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_EQ(check, "ok") << "kill " << it;

    ScopedLogMute mute;
    KeyValueStore store(file);
    ASSERT_FALSE(store.ReadOnly());
    for (std::uint32_t k = 0; k < kKeys; ++k) {
      const long long stored = StoredSeq(store, k);
      ASSERT_GE(stored, acked[k]) << "kill " << it << ": " << KeyName(k) << " lost its acknowledged value";
      ASSERT_LT(stored, static_cast<long long>(nextSeq))
          << "kill " << it << ": " << KeyName(k) << " holds a value never written";
    }
  }
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  EXPECT_GE(totalAcks, iterations) << "the writers should have had time to write (a write a writer at least)";
  std::printf("kill test: %d kills, %lld acknowledged writes checked\n", iterations, totalAcks);
}

} // namespace
} // namespace sp
