#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sb {

/// The debug log: diagnostic lines go to every sink, in the order they are written.
class Log {
  public:
    using Sink = std::function<void(const std::string& line)>;

    /// Adds a receiver; sinks are never removed, so capture into something that outlives the log.
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

    /// Writes one line (no trailing newline expected).
    void Write(const std::string& line) const {
        for (const auto& sink : sinks_) sink(line);
    }
    /// The same; a line nobody receives is not even made (some are written every step).
    void Write(const char* line) const {
        if (!sinks_.empty()) Write(std::string(line));
    }

  private:
    std::vector<Sink> sinks_;
};

}  // namespace sb
