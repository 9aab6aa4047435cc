#include "platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace sb {

Application::Application(const Log& log) : log_(log) {}

bool Application::IsWebAddress(const std::string& url) {
    const auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // A control character or space could smuggle a second argument past a careless launcher.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Application::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        log_.Warn("refusing to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    const bool started = launcher_ && launcher_(url);
    if (!started) log_.Warn("could not open " + url);
    return started;
}

bool Application::LaunchWithXdgOpen(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    // A web page starts no programs: its frame loop opens addresses in a tab of their own.
    (void)url;
    return false;
#else
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The game never waits for the browser; a detached reaper keeps xdg-open from lingering as a
    // zombie without touching the process-wide SIGCHLD disposition.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

}  // namespace sb
