#pragma once

#include <filesystem>
#include <string>

namespace sb {

/// Replaces `target` with `text` so that a reader or a crash sees the old file or the new one,
/// never part of either: written under a fresh name beside it (`temporaryPrefix` then six
/// random characters, created exclusively, so no planted link is followed), flushed, given the
/// old file's permissions and renamed into place. The folder must exist. Empty on success,
/// else what went wrong ("cannot write ...: ..."); nothing is left behind on failure.
std::string ReplaceFile(const std::filesystem::path& target, const std::string& text,
                        const char* temporaryPrefix);

}  // namespace sb
