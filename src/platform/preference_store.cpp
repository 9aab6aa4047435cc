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
// Writers make their temporary files only while holding the lock, so one found by a lock
// holder was left by a writer that died.
constexpr const char* kTemporaryPrefix = "prefs.json.tmp";
// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;
// Bad files kept side by side; a directory holding this many has a problem no number solves.
constexpr int kMaxSetAside = 10000;
constexpr const char* kInMemory = "settings are kept in memory only until the game ends";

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

/// "a directory", "a FIFO", ... for a file type in a log line.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct FileText {
    enum class Kind {
        Missing,
        /// A regular file, read to its end unless `error` says otherwise.
        Regular,
        /// Anything else (`mode` says what): never read, never touched.
        Special,
        /// Could not be opened (`error`, for one a permission): left alone.
        Closed,
    };
    Kind kind = Kind::Missing;
    int error = 0;
    mode_t mode = 0;
    std::string text;
};

FileText ReadFile(const fs::path& path) {
    FileText file;
    // The path is the end of any links already; one put there since is not followed. Opening a
    // FIFO without O_NONBLOCK would wait for a writer, and a device is refused before a read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        struct stat info {};
        if (file.error == ENOENT || file.error == ENOTDIR) {
            file.kind = FileText::Kind::Missing;
        } else if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            file.kind = FileText::Kind::Special;
            file.mode = info.st_mode;
        } else {
            file.kind = FileText::Kind::Closed;
        }
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.kind = FileText::Kind::Special;
        file.mode = info.st_mode;
        ::close(fd);
        return file;
    }
    file.kind = FileText::Kind::Regular;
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

/// Why a file that is there cannot be used at all, in the words of the log; empty when it can
/// be read.
std::string Unusable(const FileText& file) {
    if (file.kind == FileText::Kind::Special) return "is " + KindOf(file.mode);
    if (file.kind != FileText::Kind::Closed) return {};
    if (file.error == EACCES || file.error == EPERM)
        return "cannot be read (" + ErrorText(file.error) + "), which does not make it corrupt";
    return "cannot be opened (" + ErrorText(file.error) + ")";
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

/// What is wrong with a regular file read from disk, in the words of the log; empty when
/// nothing is.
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
    // Relative values are invalid by the XDG base directory rules, and a relative HOME is no
    // better: either would scatter the settings over whatever folder the game starts in.
    std::string ignored;
    const auto usable = [&](const char* name) -> const char* {
        const char* value = std::getenv(name);
        if (!value || !*value) return nullptr;
        if (fs::path(value).is_absolute()) return value;
        ignored += (ignored.empty() ? "" : " and ") + std::string(name) +
                   " is not an absolute path (" + value + ")";
        return nullptr;
    };
    if (const char* xdg = usable("XDG_CONFIG_HOME")) return fs::path(xdg) / "spinbrawl";
    const bool xdgIgnored = !ignored.empty();
    if (const char* home = usable("HOME")) {
        if (note && xdgIgnored) *note = "preferences: " + ignored + "; using $HOME/.config";
        return fs::path(home) / ".config" / "spinbrawl";
    }
    if (ignored.empty())
        ignored = "neither XDG_CONFIG_HOME nor HOME is set";
    else if (!std::getenv("HOME") || !*std::getenv("HOME"))
        ignored += " and HOME is not set";
    if (note)
        *note = "preferences: " + ignored +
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
    // Deleted on disk even when this store never saw the key: another instance may have
    // written it since this one loaded.
    values_.erase(key);
    Save(key, std::nullopt);
}

void PreferenceStore::Written() {
    writeFailing_ = false;
    if (writtenHook_) writtenHook_();
}

void PreferenceStore::Report(const std::string& line) const {
    if (log_) log_->Warn(line);
}

void PreferenceStore::StopWriting(const std::string& line) {
    persists_ = false;
    Report("preferences: " + line + " " + kInMemory);
}

std::string PreferenceStore::Subject(const fs::path& target) const {
    return target == file_ ? file_.string()
                           : file_.string() + " leads to " + target.string() + ", which";
}

bool PreferenceStore::Refuse(const fs::path& target, const std::string& why) {
    if (why.empty()) return false;
    StopWriting(Subject(target) + " " + why + "; it is left alone and");
    return true;
}

bool PreferenceStore::SetAside(const fs::path& target, const std::string& what,
                               const std::optional<std::string>& replacement) {
    // Only the game's own file is ever moved: a link may lead to anything of the player's.
    if (target != file_) {
        StopWriting(Subject(target) + " " + what +
                    ", and it cannot be set aside: the game moves only its own " + kFileName +
                    ", never a file a link leads to; it is left untouched and");
        return false;
    }
    // What is to take the file's place is on disk before the file moves, so a full disk fails
    // here with the old file still where it was.
    std::optional<FileReplacement> next;
    const auto notWrittenBack = [&] {
        if (!writeFailing_)
            Report("preferences: " + target.string() + " " + what +
                   ", and the keys that were fine cannot be written back (" + next->Error() +
                   "); it is left as it is and the values are kept in memory");
        writeFailing_ = true;
        return false;
    };
    if (replacement) {
        next.emplace(target, *replacement, kTemporaryPrefix);
        if (!next->Error().empty()) return notWrittenBack();
    }
    int error = EEXIST;
    for (int number = 1; number <= kMaxSetAside && error == EEXIST; ++number) {
        fs::path kept = target;
        kept += ".bad." + std::to_string(number);
        // With a replacement, a second name first: the file keeps its own name until the
        // replacement takes it, so it is never missing.
        const bool linked = next && ::link(target.c_str(), kept.c_str()) == 0;
        if (!linked && next && errno == EEXIST) continue;
        if (!linked && !RenameWithoutReplacing(target, kept)) {
            error = errno;
            continue;
        }
        if (next && !next->Commit()) {
            if (linked) {
                ::unlink(kept.c_str());
                return notWrittenBack();
            }
            writeFailing_ = true;
            Report("preferences: " + target.string() + " " + what + "; it is kept as " +
                   kept.string() + ", and the keys that were fine cannot be written back (" +
                   next->Error() + "): they are in " + kept.string() + " and in memory");
            return false;
        }
        Written();
        Report("preferences: " + target.string() + " " + what + "; it is kept as " + kept.string() +
               (replacement ? "" : " and the game starts with defaults"));
        return true;
    }
    StopWriting(target.string() + " " + what + ", and it cannot be set aside (" + ErrorText(error) +
                "); it is left untouched and");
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
        StopWriting(file_.string() + " cannot be followed (" + ErrorText(linkError) + ");");
        return;
    }
    const FileText file = ReadFile(target);
    if (file.kind == FileText::Kind::Missing || Refuse(target, Unusable(file))) return;
    PreferenceFileContents contents;
    if (file.error == 0) contents = ParsePreferenceFile(file.text);
    const std::string what = Describe(file, contents);
    values_ = std::move(contents.values);
    if (what.empty()) return;
    // The members that were fine take the file's place, so the next start finds them.
    SetAside(target, what,
             values_.empty() ? std::nullopt : std::optional(WritePreferenceFile(values_)));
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
            RemoveTemporaries(directory, kTemporaryPrefix);
            if (target.parent_path() != directory)
                RemoveTemporaries(target.parent_path(), kTemporaryPrefix);
        }
        // What is on disk now, with this one change: keys other instances wrote since this one
        // loaded stay as they are.
        std::map<std::string, std::int32_t> merged = values_;
        const FileText file = ReadFile(target);
        if (Refuse(target, Unusable(file))) return;
        bool changes = value.has_value();
        if (file.kind == FileText::Kind::Regular) {
            PreferenceFileContents contents;
            if (file.error == 0) contents = ParsePreferenceFile(file.text);
            const std::string what = Describe(file, contents);
            if (file.error == 0 && contents.problem.empty()) {
                merged = std::move(contents.values);
                if (value) {
                    merged[key] = *value;
                } else {
                    changes = merged.erase(key) != 0;
                }
            }
            if (!what.empty()) {
                SetAside(target, what, WritePreferenceFile(merged));
                return;
            }
        }
        if (!changes) return;  // a key deleted that is on disk nowhere
        failure = ReplaceFile(target, WritePreferenceFile(merged), kTemporaryPrefix);
    }
    if (!failure.empty()) {
        if (!writeFailing_) Report("preferences: " + failure + "; the value is kept in memory");
        writeFailing_ = true;
        return;
    }
    Written();
    if (!lock.Held() && !lockFailureLogged_) {
        lockFailureLogged_ = true;
        Report("preferences: cannot lock " + (directory / kLockName).string() + " (" +
               ErrorText(lock.Error()) +
               "); writing without it, so another instance may undo a change");
    }
}

}  // namespace sb
