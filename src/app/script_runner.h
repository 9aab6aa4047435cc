#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// Plays a script of commands against a runtime at exactly 60 frames per second of game time:
/// `wait S`, `frames N`, `hold B`, `release B`, `tap B`, `back`, `click NAME`, `pref KEY VALUE`,
/// `unpref KEY`, `load N|NAME`, `screen W H`, `dump`, `quit`; `#` starts a comment.
class ScriptRunner {
  public:
    /// Called after every frame the script advances (the window back end draws and paces there).
    using FrameHook = std::function<void()>;

    /// Longest line a script may have, in bytes; a longer one is refused before it is stored.
    static constexpr std::size_t kMaxLineBytes = 1 << 16;

    /// `sourceName` prefixes error messages ("FILE:LINE: message").
    ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err, std::string sourceName);

    /// Reads every line first; a bad line stops the run before anything is played. Returns the
    /// exit code: 0, or 2 for a bad script (the message is on `err`).
    int Run(std::istream& script) { return Read(script) ? Play() : 2; }

    /// Reads and checks every line of `script`, queueing its commands after any not yet
    /// played. False on the first bad line or a read error, with the message on `err`; nothing
    /// of that script is queued then. Line numbers count from 1 for each call.
    bool Read(std::istream& script);
    /// Plays the queued commands (loading scene 0 first when none is loaded), until they run out
    /// or the script or the game quits. Returns the exit code, as Run.
    int Play();
    /// True once `quit` was played or the game asked to quit; later commands are not played.
    bool Finished() const;

    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }
    /// Frames the whole run may advance at most (default: no limit); commands that would go
    /// past it stop there and the rest play without advancing. For fuzzing, which must not
    /// spend a day of game time on one `wait`.
    void SetFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
    /// Frames advanced so far.
    std::uint64_t FramesPlayed() const { return framesPlayed_; }

    /// One dump line (without newline).
    std::string Dump() const;

    /// Virtual button names a script may use.
    static const std::vector<std::string>& ButtonNames();

  private:
    struct Command {
        std::uint64_t line = 0;
        std::string verb;
        std::vector<std::string> args;
        long long count = 0;  // frames to advance for wait and frames
        int number = 0;
        int width = 0;
        int height = 0;
    };
    bool Parse(const std::string& text, std::uint64_t line, Command& out);
    /// Returns false when the run must stop with an error.
    bool Execute(const Command& command);
    void Advance(long long frames);
    void Fail(std::uint64_t line, const std::string& message);

    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    std::string sourceName_;
    FrameHook frameHook_;
    std::vector<Command> queued_;
    bool quit_ = false;
    std::uint64_t frameLimit_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t framesPlayed_ = 0;
};

}  // namespace sb
