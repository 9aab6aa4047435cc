#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace sb::test {

/// How a Child's standard streams start.
struct ChildStreams {
    /// Standard input closed instead of a pipe.
    bool closedInput = false;
    /// Standard output: a pipe when absent, closed when empty, else this file.
    std::optional<std::string> output;
};

/// The built spinbrawl running as a child, its standard streams pipes to this process unless
/// asked otherwise, with SIGINT and SIGTERM at their defaults whatever this process does.
class Child {
  public:
    explicit Child(const std::vector<std::string>& args, const ChildStreams& streams = {}) {
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
            ::pipe2(err, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (streams.closedInput) {
            posix_spawn_file_actions_addclose(&actions, 0);
        } else {
            posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        }
        if (!streams.output) {
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        } else if (streams.output->empty()) {
            posix_spawn_file_actions_addclose(&actions, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, streams.output->c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> argvText{SPINBRAWL_BINARY};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : argvText) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0) ::close(fd);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    /// Sends `text` to its standard input.
    void Send(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t written = ::write(in_, text.data() + done, text.size() - done);
            if (written <= 0) return;
            done += static_cast<std::size_t>(written);
        }
    }
    /// Closes its standard input: the script ends there.
    void EndInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }

    /// The next line of its output that starts with `start`, or nothing when none comes within
    /// `seconds` (the lines before it are passed over).
    std::optional<std::string> LineStarting(const std::string& start, double seconds) {
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (line.rfind(start, 0) == 0) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                giveUp - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char buffer[4096];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    /// Ends its input and waits for it, killing it after `seconds`: the raw wait status.
    int Wait(double seconds = 120) {
        EndInput();
        if (pid_ <= 0) return status_;
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<pollfd> open{{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        while (open[0].fd >= 0 || open[1].fd >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                giveUp - std::chrono::steady_clock::now());
            if (left.count() <= 0 || ::poll(open.data(), 2, static_cast<int>(left.count())) <= 0) {
                ::kill(pid_, SIGKILL);
                errors_ += "[killed: still running after " + std::to_string(seconds) + " s]";
                break;
            }
            for (std::size_t i = 0; i < 2; ++i) {
                if (open[i].fd < 0 || open[i].revents == 0) continue;
                char buffer[4096];
                const ssize_t got = ::read(open[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    (i == 0 ? pending_ : errors_).append(buffer, static_cast<std::size_t>(got));
                } else {
                    open[i].fd = -1;
                }
            }
        }
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }
    /// Its exit code after Wait, or 128 + the signal that ended it.
    int ExitCode() const {
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }
    /// What it wrote after Wait: the output not yet taken by LineStarting, and its errors.
    const std::string& Output() const { return pending_; }
    const std::string& Errors() const { return errors_; }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    int status_ = -1;
    std::string pending_;
    std::string errors_;
};

}  // namespace sb::test
