// How much memory a scripted run takes for a script of one line and of four million, fed
// through a pipe as a driver would: a streamed script costs the same whatever its length.
//   script_memory SPINBRAWL [LINES]      (default 4000000 lines of "hold Jump")
// Prints the peak resident memory of both runs and the difference; the goal is at most 5 MiB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long kGoalKiB = 5 * 1024;

/// Peak resident KiB of `binary` playing `lines` lines of "hold Jump" from standard input; -1
/// when it could not run or did not exit with 0.
long PeakKiB(const std::string& binary, long lines) {
    char prefs[] = "/tmp/spinbrawl-script-memory-XXXXXX";
    if (!::mkdtemp(prefs)) return -1;
    std::vector<std::string> args{binary, "--headless", "--script", "-", "--prefs-dir", prefs};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int input[2];
    if (::pipe(input) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (started != 0) return -1;
    std::string chunk;
    for (int i = 0; i < 4096; ++i) chunk += "hold Jump\n";
    const long perChunk = 4096;
    for (long sent = 0; sent < lines;) {
        const long now = std::min(perChunk, lines - sent);
        const std::size_t bytes = static_cast<std::size_t>(now) * 10;
        if (::write(input[1], chunk.data(), bytes) != static_cast<ssize_t>(bytes)) break;
        sent += now;
    }
    ::close(input[1]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::error_code ignored;
    std::filesystem::remove_all(prefs, ignored);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: script_memory SPINBRAWL [LINES]\n");
        return 2;
    }
    const long lines = argc > 2 ? std::atol(argv[2]) : 4000000;
    const long small = PeakKiB(argv[1], 1);
    const long large = PeakKiB(argv[1], lines);
    if (small < 0 || large < 0) {
        std::fprintf(stderr, "script_memory: %s did not play the script\n", argv[1]);
        return 1;
    }
    std::printf("peak resident KiB: one line %ld, %ld lines %ld, difference %ld (goal <= %ld)\n",
                small, lines, large, large - small, kGoalKiB);
    return large - small <= kGoalKiB ? 0 : 1;
}
