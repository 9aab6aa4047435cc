// Kills the game with SIGKILL while it writes preferences as fast as it can, alone and with a
// second copy on the same directory, and checks every version of the file a reader can see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/preference_file.h"
#include "platform/preference_store.h"

extern char** environ;

namespace sb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 8;
constexpr int kWritesPerRound = 20000;

pid_t StartWriter(const fs::path& script, const fs::path& dir) {
    std::string binary = SPINBRAWL_BINARY;
    std::vector<std::string> args{binary,          "--headless",  "--script",
                                  script.string(), "--prefs-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Watches the file as a second program would: every version must be a whole file, and a
// writer's counter, once seen, never goes back or disappears (no write undoes another's).
class Watcher {
  public:
    explicit Watcher(fs::path file) : file_(std::move(file)) {}

    void Look() {
        if (!fs::exists(file_)) return;
        const std::string text = ReadWhole(file_);
        const PreferenceFileContents contents = ParsePreferenceFile(text);
        ++looks_;
        ASSERT_TRUE(contents.Clean()) << "a broken file: " << contents.problem << "\n" << text;
        for (auto& [key, last] : highest_) {
            const auto it = contents.values.find(key);
            ASSERT_NE(it, contents.values.end()) << key << " was undone:\n" << text;
            ASSERT_GE(it->second, last) << key << " went back:\n" << text;
        }
        for (const auto& [key, value] : contents.values) highest_[key] = value;
    }
    std::int32_t Highest(const std::string& key) const {
        const auto it = highest_.find(key);
        return it == highest_.end() ? -1 : it->second;
    }
    int Looks() const { return looks_; }

  private:
    fs::path file_;
    std::map<std::string, std::int32_t> highest_;
    int looks_ = 0;
};

void KillDuringWrites(int instances) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("spinbrawl-kill-" + std::to_string(instances) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(8);
    Watcher watcher(dir / "prefs.json");
    for (int round = 0; round < kRounds; ++round) {
        // Counters keep rising from round to round, so a file from an older round would show.
        const int base = round * kWritesPerRound;
        std::vector<pid_t> writers;
        for (int writer = 1; writer <= instances; ++writer) {
            const fs::path script = dir / ("writer" + std::to_string(writer) + ".txt");
            std::ofstream out(script);
            for (int i = 1; i <= kWritesPerRound; ++i)
                out << "pref Writer" << writer << ' ' << base + i << '\n';
            out.close();
            writers.push_back(StartWriter(script, dir));
            ASSERT_GT(writers.back(), 0);
        }
        // Every writer is in the middle of its writes before the kill comes.
        const auto giveUp = Clock::now() + std::chrono::seconds(60);
        const auto allWriting = [&] {
            for (int writer = 1; writer <= instances; ++writer)
                if (watcher.Highest("Writer" + std::to_string(writer)) <= base) return false;
            return true;
        };
        while (!allWriting() && Clock::now() < giveUp) {
            watcher.Look();
            if (::testing::Test::HasFatalFailure()) break;
        }
        const auto killAt = Clock::now() + std::chrono::microseconds(random() % 20000);
        while (Clock::now() < killAt && !::testing::Test::HasFatalFailure()) watcher.Look();
        for (pid_t pid : writers) ::kill(pid, SIGKILL);
        for (pid_t pid : writers) ::waitpid(pid, nullptr, 0);
        if (::testing::Test::HasFatalFailure()) break;
        ASSERT_TRUE(allWriting()) << "round " << round << ": the writers never got going";
        watcher.Look();
    }
    // The game starting next finds nothing to complain about and nothing set aside.
    Log log;
    std::vector<std::string> lines;
    log.AddSink([&](const std::string& line) { lines.push_back(line); });
    PreferenceStore store(dir, &log);
    store.SetInt("Muted", 1);
    EXPECT_TRUE(lines.empty()) << lines.front();
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("prefs.json.bad"), std::string::npos) << name;
        EXPECT_EQ(name.find("prefs.json.tmp"), std::string::npos) << name << " left behind";
    }
    fs::remove_all(dir);
}

TEST(PreferenceKill, OneInstanceKilledMidWriteLeavesTheOldOrTheNewFile) {
    KillDuringWrites(1);
}

TEST(PreferenceKill, TwoInstancesOnOneDirectoryNeverBreakOrUndoEachOther) {
    KillDuringWrites(2);
}

}  // namespace
}  // namespace sb
