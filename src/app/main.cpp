#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "app/game_app.h"
#include "app/script_source.h"

namespace {

// A standard stream the game was started without would be taken over by the next file it
// opens (the preference lock, a picture), and what is meant for the stream would go there.
// /dev/null holds its place, opened the wrong way round, so using it still fails as on a
// closed stream and the game reports that.
void HoldClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    sb::FileScriptSource in(STDIN_FILENO);
    return sb::RunProgram(argc, argv, in, std::cout, std::cerr, true);
}
