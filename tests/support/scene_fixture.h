#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace sb::test {

/// Builds one small scene in a fresh runtime (in-memory preferences, seed 1) and steps it at
/// 60 frames per second. Log lines are captured in `logLines`.
class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    SceneFixture() {
        runtime.DebugLog().AddSink([this](const std::string& line) { logLines.push_back(line); });
    }

    /// Registers `builder` as scene 0 (and any others given) and loads scene 0 at once.
    void Build(const SceneBuilder& builder) {
        runtime.AddScene(0, "Test", builder);
        runtime.LoadSceneNow(0);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }

    Runtime runtime;
    std::vector<std::string> logLines;
};

}  // namespace sb::test
