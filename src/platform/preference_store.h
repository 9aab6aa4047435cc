#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sb {

class Log;

/// Integers under text keys that survive restarts. Backed by `prefs.json` in a directory, or
/// only by memory when no directory is given (tests).
class PreferenceStore {
  public:
    /// In-memory store: nothing is read or written on disk.
    PreferenceStore() = default;

    /// Opens `directory/prefs.json`. A missing file is an empty store. An unreadable, corrupt or
    /// wrongly typed file is also an empty store: one line goes to `log` and the bad file is kept
    /// as `prefs.json.bad` so that nothing is silently lost.
    PreferenceStore(std::filesystem::path directory, const Log* log);

    /// The value under `key`, or 0 when absent.
    std::int32_t GetInt(const std::string& key) const { return GetInt(key, 0); }
    /// The value under `key`, or `fallback` when absent.
    std::int32_t GetInt(const std::string& key, std::int32_t fallback) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

    /// Stores and persists at once. The file is replaced atomically (temporary file, flush,
    /// rename), so a crash leaves either the old or the new file, never a half-written one.
    void SetInt(const std::string& key, std::int32_t value);
    /// Removes `key` (no effect when absent) and persists.
    void DeleteKey(const std::string& key);

    /// Every stored key, sorted by key.
    const std::map<std::string, std::int32_t>& All() const { return values_; }

    /// Where the file lives; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

    /// The directory the game uses when none is given: $XDG_CONFIG_HOME/spinbrawl, else
    /// ~/.config/spinbrawl, else empty (in-memory) when neither variable is set.
    static std::filesystem::path DefaultDirectory();

  private:
    void Load();
    void Save() const;
    void Report(const std::string& line) const;

    std::map<std::string, std::int32_t> values_;
    std::filesystem::path file_;
    const Log* log_ = nullptr;
};

}  // namespace sb
