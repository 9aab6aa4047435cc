#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sb {

/// The debug log: diagnostic lines go to every sink, in the order they are written. Warnings
/// (something the player or a maintainer should know: a file set aside, a device missing, a
/// picture that cannot be drawn) go there too, and also to the warning sinks, so a normal run
/// can print them alone while the rules' chatter stays quiet.
class Log {
  public:
    using Sink = std::function<void(const std::string& line)>;

    /// Adds a receiver of every line; sinks are never removed, so capture into something that
    /// outlives the log.
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    /// Adds a receiver of the warnings alone.
    void AddWarningSink(Sink sink) { warningSinks_.push_back(std::move(sink)); }

    /// Writes one line (no trailing newline expected).
    void Write(const std::string& line) const {
        for (const auto& sink : sinks_) sink(line);
    }
    /// The same; a line nobody receives is not even made (some are written every step).
    void Write(const char* line) const {
        if (!sinks_.empty()) Write(std::string(line));
    }
    /// Writes a warning: to every sink, as Write does, and to the warning sinks.
    void Warn(const std::string& line) const {
        Write(line);
        for (const auto& sink : warningSinks_) sink(line);
    }

  private:
    std::vector<Sink> sinks_;
    std::vector<Sink> warningSinks_;
};

}  // namespace sb
