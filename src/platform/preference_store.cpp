#include "platform/preference_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log.h"
#include "platform/preference_file.h"
#include "platform/replace_file.h"
#include "platform/utf8.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kLockName = "prefs.json.lock";
// Every temporary file starts so. Writers create them only while holding the lock, so one found
// by a lock holder was left by a writer that died; the old fixed name is covered too.
constexpr const char* kTemporaryPrefix = "prefs.json.tmp";
// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;
// Bad files kept side by side; a directory holding this many has a problem no number solves.
constexpr int kMaxSetAside = 10000;

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

/// An exclusive advisory lock on the preference directory, held while this lives. The kernel
/// drops it when the process dies, so a killed instance never locks the others out.
class DirectoryLock {
  public:
    explicit DirectoryLock(const fs::path& path) {
        // Never through a link: the lock file is ours, whatever was planted there.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

/// The file a path finally names once every symbolic link on it is followed (the path itself
/// when it is no link or names nothing). Sets `error` for a loop or an unreadable link.
fs::path FollowLinks(fs::path path, int& error) {
    error = 0;
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::error_code failure;
        const fs::path target = fs::read_symlink(path, failure);
        if (failure) {
            error = failure.value();
            return {};
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = ELOOP;
    return {};
}

struct FileText {
    bool exists = false;
    int error = 0;
    std::string text;
};

FileText ReadFile(const fs::path& path) {
    FileText file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.exists = errno != ENOENT && errno != ENOTDIR;
        file.error = errno;
        return file;
    }
    file.exists = true;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            file.error = errno;
            break;
        }
        if (got == 0) break;
        file.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return file;
}

/// Renames `from` to `to` unless `to` exists; false with `errno` set otherwise.
bool RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
#if defined(__EMSCRIPTEN__)
    // A web page's files are its own (nothing else can make `to` meanwhile), and its file
    // system has neither no-replace renames nor hard links.
    std::error_code error;
    if (fs::exists(to, error) || error) {
        errno = error ? error.value() : EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without no-replace renames: a hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
#endif
}

void RemoveStaleTemporaries(const fs::path& directory) {
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        // remove() takes away a planted link itself, never what it points at.
        if (it->path().filename().string().rfind(kTemporaryPrefix, 0) == 0)
            fs::remove(it->path(), error);
        error.clear();
    }
}

/// "holds 2 values that are not 32-bit integers ("A", "B"), which read as absent"
std::string DescribeBadKeys(const std::set<std::string>& keys) {
    constexpr std::size_t kNamed = 3;
    std::string names;
    std::size_t named = 0;
    for (const std::string& key : keys) {
        if (named == kNamed) break;
        names += (named++ ? ", " : "") + nlohmann::json(key).dump();
    }
    if (keys.size() > kNamed) names += " and " + std::to_string(keys.size() - kNamed) + " more";
    return keys.size() == 1
               ? "holds a value that is not a 32-bit integer under " + names +
                     ", which reads as absent"
               : "holds " + std::to_string(keys.size()) + " values that are not 32-bit integers (" +
                     names + "), which read as absent";
}

/// What is wrong with a file read from disk, in the words of the log; empty when nothing is.
std::string Describe(const FileText& file, const PreferenceFileContents& contents) {
    if (file.error != 0) return "cannot be read: " + ErrorText(file.error);
    if (!contents.problem.empty()) return contents.problem;
    if (!contents.badKeys.empty()) return DescribeBadKeys(contents.badKeys);
    return {};
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path directory, const Log* log)
    : file_((directory.empty() ? fs::path(".") : std::move(directory)) / kFileName), log_(log) {
    Load();
}

fs::path PreferenceStore::DefaultDirectory(std::string* note) {
    std::string ignored;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        // Relative values are invalid by the XDG base directory rules: they would scatter the
        // settings over whatever directory the game happens to start in.
        if (fs::path(xdg).is_absolute()) return fs::path(xdg) / "spinbrawl";
        ignored = "XDG_CONFIG_HOME is not an absolute path (" + std::string(xdg) + ")";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (note && !ignored.empty()) *note = "preferences: " + ignored + "; using $HOME/.config";
        return fs::path(home) / ".config" / "spinbrawl";
    }
    if (note)
        *note = "preferences: " +
                (ignored.empty() ? "neither XDG_CONFIG_HOME nor HOME is set"
                                 : ignored + " and HOME is not set") +
                "; settings are kept in memory only and are lost when the game ends";
    return {};
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    if (!IsValidUtf8(key)) {
        Report("preferences: refusing a key that is not valid UTF-8");
        return;
    }
    values_[key] = value;
    Save(key, value);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Save(key, std::nullopt);
}

void PreferenceStore::Report(const std::string& line) const {
    if (log_) log_->Warn(line);
}

bool PreferenceStore::SetAside(const fs::path& target, const std::string& what, bool startsEmpty) {
    int error = EEXIST;
    for (int number = 1; number <= kMaxSetAside && error == EEXIST; ++number) {
        fs::path kept = target;
        kept += ".bad." + std::to_string(number);
        if (RenameWithoutReplacing(target, kept)) {
            Report("preferences: " + target.string() + " " + what + "; it is kept as " +
                   kept.string() + (startsEmpty ? " and the game starts with defaults" : ""));
            return true;
        }
        error = errno;
    }
    persists_ = false;
    Report("preferences: " + target.string() + " " + what + ", and it cannot be set aside (" +
           ErrorText(error) +
           "); it is left untouched and settings are kept in memory only until the game ends");
    return false;
}

void PreferenceStore::Load() {
    struct stat info {};
    if (::stat(file_.parent_path().c_str(), &info) != 0) return;  // nothing stored yet

    // Taken before looking, so a file another instance is setting aside and writing back is
    // seen whole, and two instances never both set aside the same file.
    const DirectoryLock lock(file_.parent_path() / kLockName);
    int linkError = 0;
    const fs::path target = FollowLinks(file_, linkError);
    if (linkError != 0) {
        persists_ = false;
        Report("preferences: " + file_.string() + " cannot be followed (" + ErrorText(linkError) +
               "); settings are kept in memory only until the game ends");
        return;
    }
    const FileText file = ReadFile(target);
    if (!file.exists) return;
    PreferenceFileContents contents;
    if (file.error == 0) contents = ParsePreferenceFile(file.text);
    const std::string what = Describe(file, contents);
    values_ = std::move(contents.values);
    if (what.empty()) return;
    const bool startsEmpty = values_.empty();
    // The members that were fine go back at once, so the next start finds them.
    if (SetAside(target, what, startsEmpty) && !startsEmpty) {
        const std::string failure =
            ReplaceFile(target, WritePreferenceFile(values_), kTemporaryPrefix);
        if (!failure.empty()) {
            writeFailing_ = true;
            Report("preferences: " + failure);
        }
    }
}

void PreferenceStore::Save(const std::string& key, std::optional<std::int32_t> value) {
    if (file_.empty() || !persists_) return;
    const fs::path directory = file_.parent_path();
    std::error_code ignored;
    fs::create_directories(directory, ignored);
    const DirectoryLock lock(directory / kLockName);

    int linkError = 0;
    const fs::path target = FollowLinks(file_, linkError);
    std::string failure;
    if (linkError != 0) {
        failure = "cannot follow " + file_.string() + ": " + ErrorText(linkError);
    } else {
        if (lock.Held()) {
            RemoveStaleTemporaries(directory);
            if (target.parent_path() != directory) RemoveStaleTemporaries(target.parent_path());
        }
        // What is on disk now, with this one change: keys other instances wrote since this one
        // loaded stay as they are.
        std::map<std::string, std::int32_t> merged = values_;
        const FileText file = ReadFile(target);
        if (file.exists) {
            PreferenceFileContents contents;
            if (file.error == 0) contents = ParsePreferenceFile(file.text);
            const std::string what = Describe(file, contents);
            if (!what.empty() && !SetAside(target, what, false)) return;
            if (file.error == 0 && contents.problem.empty()) {
                merged = std::move(contents.values);
                if (value) {
                    merged[key] = *value;
                } else {
                    merged.erase(key);
                }
            }
        }
        failure = ReplaceFile(target, WritePreferenceFile(merged), kTemporaryPrefix);
    }
    if (!failure.empty()) {
        if (!writeFailing_) Report("preferences: " + failure + "; the value is kept in memory");
        writeFailing_ = true;
        return;
    }
    writeFailing_ = false;
    if (!lock.Held() && !lockFailureLogged_) {
        lockFailureLogged_ = true;
        Report("preferences: cannot lock " + (directory / kLockName).string() + " (" +
               ErrorText(lock.Error()) +
               "); writing without it, so another instance may undo a change");
    }
}

}  // namespace sb
