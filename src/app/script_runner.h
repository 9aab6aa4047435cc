#pragma once

#include <functional>
#include <iosfwd>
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

    /// `sourceName` prefixes error messages ("FILE:LINE: message").
    ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err, std::string sourceName);

    /// Reads every line first; a bad line stops the run before anything is played. Returns the
    /// exit code: 0, or 2 for a bad script (the message is on `err`).
    int Run(std::istream& script);

    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    /// One dump line (without newline).
    std::string Dump() const;

    /// Virtual button names a script may use.
    static const std::vector<std::string>& ButtonNames();

  private:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        long long count = 0;  // frames to advance for wait and frames
        int number = 0;
        int width = 0;
        int height = 0;
    };
    bool Parse(const std::string& text, int line, Command& out);
    /// Returns false when the run must stop with an error.
    bool Execute(const Command& command, bool& quit);
    void Advance(long long frames);
    void Fail(int line, const std::string& message);

    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    std::string sourceName_;
    FrameHook frameHook_;
};

}  // namespace sb
