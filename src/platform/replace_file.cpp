#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sb {

namespace fs = std::filesystem;

namespace {

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string ReplaceFile(const fs::path& target, const std::string& text,
                        const char* temporaryPrefix) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A fresh name, created exclusively: nobody else's temporary file is truncated, and a link
    // planted under a guessable name is never followed.
    std::string temporary = (directory / (std::string(temporaryPrefix) + "-XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return "cannot create a file in " + directory.string() + ": " + ErrorText(errno);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 0777);
    const char* data = text.data();
    std::size_t left = text.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            error = errno;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Flushed before the rename, so the new name never shows a file whose blocks are missing.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return "cannot write " + target.string() + ": " + ErrorText(error);
    }
    SyncDirectory(directory);
    return {};
}

}  // namespace sb
