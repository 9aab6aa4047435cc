#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace sb {

/// A new version of `target`, written whole under a fresh name beside it and flushed, that
/// takes the old one's place in one rename. The temporary is `temporaryPrefix`, a dash and six
/// letters or digits (see IsTemporaryName), created exclusively, so no planted link is followed
/// and nobody else's file is truncated. It gets the old file's permissions, or `mode` (less the
/// umask) when there is none. The folder must exist. Until `Commit` succeeds the target is
/// untouched, and the temporary is removed again when this goes.
class FileReplacement {
  public:
    FileReplacement(std::filesystem::path target, const std::string& text,
                    const char* temporaryPrefix, mode_t mode = 0600);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Empty while all went well, else what went wrong ("cannot write ...: ...").
    const std::string& Error() const { return error_; }
    /// Renames the new version over the target; false (see Error) when it was not written or
    /// the rename fails.
    bool Commit();

  private:
    std::filesystem::path target_;
    std::string temporary_;
    std::string error_;
};

/// Writes `text` over `target` with a FileReplacement: a reader or a crash sees the old file or
/// the new one, never part of either. Empty on success, else what went wrong.
std::string ReplaceFile(const std::filesystem::path& target, const std::string& text,
                        const char* temporaryPrefix, mode_t mode = 0600);

/// Whether `fileName` is exactly a name FileReplacement makes from `temporaryPrefix`.
bool IsTemporaryName(const std::string& fileName, const std::string& temporaryPrefix);

/// Removes the regular files in `directory` that IsTemporaryName; links, folders and every other
/// name are left alone. Only for a caller that knows no other writer is at work there.
void RemoveTemporaries(const std::filesystem::path& directory, const std::string& temporaryPrefix);

}  // namespace sb
