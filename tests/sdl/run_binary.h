#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sb::test {

/// What a finished child process left behind.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the built spinbrawl with `args` (no shell involved) and waits for it. `env` sets or,
/// with no value, removes variables on top of this process's environment.
ProcessResult RunSpinbrawl(const std::vector<std::string>& args,
                           const std::map<std::string, std::optional<std::string>>& env = {});

}  // namespace sb::test
