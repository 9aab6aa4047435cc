#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sb {

class Log;

/// Integers under text keys that survive restarts. Backed by `prefs.json` in a directory, or
/// only by memory when no directory is given (tests).
///
/// Nothing the player stored is lost or corrupted by the store. A write replaces the file
/// atomically (a fresh temporary file in the same directory, flushed, renamed over it; through
/// a symlinked `prefs.json`, onto the link's target), so a crash leaves the old or the new file.
/// Instances sharing a directory take turns on an advisory lock (`prefs.json.lock`) and each
/// write changes only its own key in what is on disk, so one instance never undoes another's.
/// Only regular files are read or written. Anything else under the name (a directory, a FIFO,
/// a device, also behind a link), a file the game may not read and a file a link leads to that
/// it cannot fully understand are left alone: the store stops writing and keeps its values in
/// memory. Its own `prefs.json`, when it cannot be fully understood, is set aside under a name
/// of its own (`prefs.json.bad.N`, never reused) once what is to replace it is written, so a
/// full disk leaves the old file where it was. Each of these says so in the log.
class PreferenceStore {
  public:
    /// In-memory store: nothing is read or written on disk.
    PreferenceStore() = default;

    /// Opens `directory/prefs.json`; a missing file is an empty store. A corrupt file gives an
    /// empty store, a member that is not a 32-bit integer reads as absent; either way the file
    /// is set aside or left alone (see the class comment) and one line goes to `log`.
    PreferenceStore(std::filesystem::path directory, const Log* log);

    /// The value under `key`, or 0 when absent.
    std::int32_t GetInt(const std::string& key) const { return GetInt(key, 0); }
    /// The value under `key`, or `fallback` when absent.
    std::int32_t GetInt(const std::string& key, std::int32_t fallback) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

    /// Stores and persists at once. A key that is not valid UTF-8 cannot be written to the file:
    /// it is refused with a log line and nothing changes. A failed write keeps the value in
    /// memory and is logged once until a write succeeds again.
    void SetInt(const std::string& key, std::int32_t value);
    /// Removes `key` here and on disk, also when only another instance had written it.
    void DeleteKey(const std::string& key);

    /// Every stored key, sorted by key: what was loaded plus this store's own changes.
    const std::map<std::string, std::int32_t>& All() const { return values_; }

    /// Called whenever a change has reached the disk (a write, a file set aside); the browser
    /// build copies the folder into the browser's own storage there.
    void SetWrittenHook(std::function<void()> hook) { writtenHook_ = std::move(hook); }

    /// Where the file lives; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

    /// The directory the game uses when none is given: $XDG_CONFIG_HOME/spinbrawl when that is
    /// an absolute path, else $HOME/.config/spinbrawl when HOME is one, else empty (in-memory).
    /// `note`, when given, receives a line for the log whenever a variable was ignored or none was
    /// usable.
    static std::filesystem::path DefaultDirectory(std::string* note = nullptr);

  private:
    /// Writes one change into what is on disk; `value` absent deletes `key`.
    void Save(const std::string& key, std::optional<std::int32_t> value);
    void Load();
    /// Moves the store's own file, which `what` is wrong with, out of the way and puts
    /// `replacement` (when given) in its place, which is written first; logs where the file
    /// went. False when it stays where it is: then the store stops writing, except after a
    /// failed write of the replacement, which the next change tries again.
    bool SetAside(const std::filesystem::path& target, const std::string& what,
                  const std::optional<std::string>& replacement);
    /// Stops writing for good with a log line saying why and that the settings are kept in
    /// memory; false when `why` is empty.
    bool Refuse(const std::filesystem::path& target, const std::string& why);
    /// Stops writing for good; `line` is the log line's start, the rest says what that means.
    void StopWriting(const std::string& line);
    /// How the log names `target`: the file itself, or the link and where it leads.
    std::string Subject(const std::filesystem::path& target) const;
    /// Every change that reached the disk (a write, a file set aside) ends here: the one place
    /// that knows a write has completed.
    void Written();
    void Report(const std::string& line) const;

    std::map<std::string, std::int32_t> values_;
    std::filesystem::path file_;
    const Log* log_ = nullptr;
    /// Cleared for good when a bad file could not be set aside: it must never be overwritten.
    bool persists_ = true;
    /// A write failed and was logged; the next failures stay quiet until one succeeds.
    bool writeFailing_ = false;
    bool lockFailureLogged_ = false;
    std::function<void()> writtenHook_;
};

}  // namespace sb
