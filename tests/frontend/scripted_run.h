#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "scenes/game_state.h"

namespace sb::test {

/// What one headless run of the program printed.
struct ScriptedRun {
    int code = 0;
    /// The `dump` lines, parsed.
    std::vector<nlohmann::json> dumps;
    std::string out;
};

/// Plays `script` headless as the program would, with its preference file in `prefsDir`.
/// Class-wide state starts and ends at its program-start value, as in a fresh process.
inline ScriptedRun PlayScript(const std::string& script, const std::filesystem::path& prefsDir) {
    ResetClassState();
    Options options;
    options.headless = true;
    options.script = "test.txt";
    options.prefsDir = prefsDir.string();
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    ScriptedRun run;
    run.code = RunHeadless(options, in, out, err);
    EXPECT_TRUE(err.str().empty()) << err.str();
    run.out = out.str();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') run.dumps.push_back(nlohmann::json::parse(line));
    ResetClassState();
    return run;
}

/// An empty directory of this test's own (ctest runs tests side by side).
inline std::filesystem::path FreshDirectory() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("spinbrawl-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace sb::test
