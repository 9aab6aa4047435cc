/*
 * Puts new text in place of a file by way of a temporary beside it. The constructor opens a fresh
 * name, takes over the old permissions, writes, flushes and closes, and leaves either a finished
 * temporary or a message in error_. Commit renames that temporary over the target, and the
 * destructor removes one that was not committed. Between them temporary_ carries the state: it
 * names a file still to be renamed or removed and is empty when there is none. Leftovers are
 * recognised by the same letters and length that RandomLetters uses, so the name pattern is shared
 * by maker and cleaner.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace sb {

namespace fs = std::filesystem;

namespace {

constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;
// Names taken one after another this often mean something else is wrong with the folder.
constexpr int kNameAttempts = 100;

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

bool IsNameLetter(char c) {
    // strchr also finds the terminating zero of the list, so a zero character has to be ruled out
    // first.
    return c != '\0' && std::strchr(kNameLetters, c) != nullptr;
}

std::string RandomLetters() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The bounds are inclusive: 62 letters and the terminator make a size of 63, so the last index
    // is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameLetters - 2);
    std::string letters(kRandomLetters, ' ');
    for (char& c : letters) c = kNameLetters[pick(random)];
    return letters;
}

// Flushes the folder entry that a rename changed. Failure is ignored, because the new file is
// already in place by then.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path DirectoryOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

FileReplacement::FileReplacement(fs::path target, const std::string& text,
                                 const char* temporaryPrefix, mode_t mode)
    : target_(std::move(target)) {
    // The temporary shares the target's folder because rename cannot move a file between file
    // systems.
    const fs::path directory = DirectoryOf(target_);
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary_ = (directory / (std::string(temporaryPrefix) + "-" + RandomLetters())).string();
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // A taken name is worth another draw; other errors would meet the next name too.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error_ = "cannot create a file in " + directory.string() + ": " + ErrorText(errno);
        temporary_.clear();
        return;
    }
    struct stat old {};
    // The mode given to open is cut by the umask, but fchmod's is not, so the old permissions
    // carry over exactly.
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0777);
    const char* data = text.data();
    std::size_t left = text.size();
    int error = 0;
    while (left > 0 && error == 0) {
        // write may take fewer bytes than asked, so data and left move on by what was taken.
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
    // Closing can report a late write error; it counts unless an earlier one is already held.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        error_ = "cannot write " + target_.string() + ": " + ErrorText(error);
    }
}

FileReplacement::~FileReplacement() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool FileReplacement::Commit() {
    if (!error_.empty()) return false;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = "cannot write " + target_.string() + ": " + ErrorText(errno);
        return false;
    }
    temporary_.clear();
    SyncDirectory(DirectoryOf(target_));
    return true;
}

std::string ReplaceFile(const fs::path& target, const std::string& text,
                        const char* temporaryPrefix, mode_t mode) {
    FileReplacement replacement(target, text, temporaryPrefix, mode);
    replacement.Commit();
    return replacement.Error();
}

bool IsTemporaryName(const std::string& fileName, const std::string& temporaryPrefix) {
    // With the prefix "save" the letters start at 5 and the whole name has 11 characters, as in
    // "save-Ab3xY9".
    const std::size_t start = temporaryPrefix.size() + 1;
    return fileName.size() == start + kRandomLetters &&
           fileName.compare(0, temporaryPrefix.size(), temporaryPrefix) == 0 &&
           fileName[temporaryPrefix.size()] == '-' &&
           std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(start), fileName.end(),
                       IsNameLetter);
}

void RemoveTemporaries(const fs::path& directory, const std::string& temporaryPrefix) {
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (!IsTemporaryName(it->path().filename().string(), temporaryPrefix)) continue;
        struct stat info {};
        // lstat looks at the entry itself, so a link to a regular file does not pass as one.
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(it->path().c_str());
    }
}

}  // namespace sb
