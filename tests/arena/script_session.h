#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"

namespace sb::test {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline fs::path FreshDirectory(const std::string& stem) {
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The last dump line of a script's output.
inline json LastDump(const std::string& output) {
    std::istringstream lines(output);
    json dump;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') dump = json::parse(line);
    return dump;
}

/// The game as the command line runs it headless, driven one script at a time, so a test can
/// look at the scene between two scripts (to aim, for one).
class ScriptSession {
  public:
    explicit ScriptSession(std::uint64_t seed) : prefs_(FreshDirectory("spinbrawl-match")) {
        ResetClassState();
        Options options;
        options.headless = true;
        options.prefsDir = prefs_.string();
        game_ = MakeGame(options, seed, [this](Runtime& game) {
            runner_ = std::make_unique<ScriptRunner>(game, out_, err_, "match");
            backend_.Attach(game);
        });
    }
    ~ScriptSession() {
        runner_.reset();
        game_.reset();
        ResetClassState();
        fs::remove_all(prefs_);
    }

    /// Plays `script`; returns its last dump (null when it dumped nothing).
    json Run(const std::string& script) {
        out_.str("");
        std::istringstream in(script);
        EXPECT_EQ(runner_->Run(in), 0) << err_.str();
        output_ += out_.str();
        return LastDump(out_.str());
    }
    /// Every "log:" line so far.
    std::vector<std::string> Logs() const {
        std::vector<std::string> logs;
        std::istringstream lines(output_);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("log: ", 0) == 0) logs.push_back(line.substr(5));
        return logs;
    }
    Runtime& Game() { return *game_; }
    SceneObject& Named(const std::string& name) { return *game_->FindByName(name); }

  private:
    fs::path prefs_;
    HeadlessBackend backend_;
    std::ostringstream out_;
    std::ostringstream err_;
    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<Runtime> game_;
    std::string output_;
};

inline json ObjectIn(const json& dump, const std::string& name) {
    for (const json& object : dump["objects"])
        if (object["name"] == name) return object;
    ADD_FAILURE() << "no object " << name;
    return {};
}

}  // namespace sb::test
