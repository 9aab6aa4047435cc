#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_source.h"

namespace sb {

class Runtime;

/// Plays a script of commands against a runtime at exactly 60 frames per second of game time:
/// `wait S`, `frames N`, `hold B`, `release B`, `tap B`, `back`, `click NAME`, `pref KEY VALUE`,
/// `unpref KEY`, `load N|NAME`, `screen W H`, `dump`, `quit`; `#` starts a comment. Lines are
/// read one at a time, each when the one before has been played, and what the game wrote is
/// flushed before the runner waits for the next line.
class ScriptRunner {
  public:
    /// Called after every frame the script advances (the window back end draws and paces there).
    using FrameHook = std::function<void()>;

    /// Longest line a script may have, in bytes; a longer one is refused before it is stored.
    static constexpr std::size_t kMaxLineBytes = ScriptSource::kMaxLineBytes;
    /// Longest side of a `screen W H`, in pixels.
    static constexpr int kMaxScreenSide = 16384;

    /// The exit codes of a run.
    static constexpr int kPlayed = 0;
    /// The output could not be written ("spinbrawl: cannot write ..." on `err`).
    static constexpr int kOutputFailed = 1;
    /// A bad or unreadable line ("FILE:LINE: message" on `err`).
    static constexpr int kBadScript = 2;

    /// `sourceName` prefixes error messages ("FILE:LINE: message").
    ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err, std::string sourceName);

    /// Plays `script` (loading scene 0 first when none is loaded) until it runs out, or the
    /// script or the game quits, or a line is bad or the output fails; what played before a
    /// bad line stays played. Returns the exit code. A later call goes on where this one
    /// stopped with another source, counting its lines from 1; after a failure it plays
    /// nothing and returns the same code.
    int Run(ScriptSource& script);
    int Run(std::istream& script);
    /// Plays `script` until one more frame has passed: false, with nothing advanced, once it
    /// has run out or the run has ended (ExitCode says how). Run is this until false, for a
    /// driver that advances one frame at a time.
    bool Step(ScriptSource& script);
    int ExitCode() const { return code_; }
    /// True once `quit` was played or the game asked to quit; later commands are not played.
    bool Finished() const;

    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }
    /// Frames the whole run may advance at most (default: no limit); commands that would go
    /// past it stop there and the rest play without advancing. For fuzzing, which must not
    /// spend a day of game time on one `wait`.
    void SetFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
    /// Frames advanced so far.
    std::uint64_t FramesPlayed() const { return framesPlayed_; }
    /// Largest `screen W H` a script may ask for, either way up (default 16384 x 16384); a
    /// window run sets what it can draw, and a larger size is a bad line.
    void SetScreenLimit(int longSide, int shortSide) {
        longSide_ = longSide;
        shortSide_ = shortSide;
    }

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
    /// Ends the command playing: its frames are done or cut short.
    void EndCommand();
    void Fail(std::uint64_t line, const std::string& message);
    /// Flushes the output; false, with the run failed, when it cannot be written.
    bool Flush();
    /// Remembers why the output failed the first time it does.
    void CheckOutput();

    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    std::string sourceName_;
    FrameHook frameHook_;
    /// Frames the command playing has still to advance, and the button it lets go after them.
    long long framesLeft_ = 0;
    std::string releaseAfter_;
    int code_ = kPlayed;
    bool quit_ = false;
    /// errno when the output first failed; -1 while it has not.
    int outputError_ = -1;
    std::uint64_t frameLimit_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t framesPlayed_ = 0;
    int longSide_ = kMaxScreenSide;
    int shortSide_ = kMaxScreenSide;
};

}  // namespace sb
