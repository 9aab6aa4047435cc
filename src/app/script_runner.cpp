#include "app/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/json_number.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "settings/hero_roster.h"

namespace sb {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;
// Longest advance one command may ask for: a day of game time.
constexpr long long kMaxFrames = 24LL * 3600 * kFramesPerSecond;

template <class Number>
bool ParseWhole(const std::string& text, Number& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseSeconds(const std::string& text, double& out) {
    // strtod accepts forms like "inf", "0x1p3" and leading spaces; a script wants plain decimals.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
    if (!plain || std::count(text.begin(), text.end(), '.') > 1 || text == ".") return false;
    std::istringstream in(text);
    in >> out;
    return !in.fail();
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err,
                           std::string sourceName)
    : runtime_(runtime), out_(out), err_(err), sourceName_(std::move(sourceName)) {
    runtime_.DebugLog().AddSink(
        [this](const std::string& line) { out_ << "log: " << line << '\n'; });
}

const std::vector<std::string>& ScriptRunner::ButtonNames() {
    static const std::vector<std::string> names(kHeroButtons.begin(), kHeroButtons.end());
    return names;
}

void ScriptRunner::Fail(int line, const std::string& message) {
    err_ << sourceName_ << ':' << line << ": " << message << '\n';
}

bool ScriptRunner::Parse(const std::string& text, int line, Command& out) {
    std::string content = text.substr(0, text.find('#'));
    const std::vector<std::string> words = SplitWords(content);
    out.line = line;
    if (words.empty()) return true;
    out.verb = words[0];
    out.args.assign(words.begin() + 1, words.end());
    const auto expect = [&](std::size_t count, const char* shape) {
        if (out.args.size() == count) return true;
        Fail(line, "'" + out.verb + "' expects " + shape);
        return false;
    };
    const auto isButton = [&](const std::string& name) {
        const auto& names = ButtonNames();
        if (std::find(names.begin(), names.end(), name) != names.end()) return true;
        Fail(line, "unknown button '" + name + "' (Jump, Jump2, Jump3 or Jump4)");
        return false;
    };

    if (out.verb == "wait") {
        if (!expect(1, "seconds")) return false;
        double seconds = 0;
        if (!ParseSeconds(out.args[0], seconds) || seconds * kFramesPerSecond > kMaxFrames) {
            Fail(line, "bad number of seconds '" + out.args[0] + "'");
            return false;
        }
        // Whole frames, rounded up; the slack keeps 0.5 s at 30 frames, not 31.
        out.count = static_cast<long long>(std::ceil(seconds * kFramesPerSecond - 1e-9));
        return true;
    }
    if (out.verb == "frames") {
        if (!expect(1, "a number of frames")) return false;
        if (!ParseWhole(out.args[0], out.count) || out.count < 0 || out.count > kMaxFrames) {
            Fail(line, "bad number of frames '" + out.args[0] + "'");
            return false;
        }
        return true;
    }
    if (out.verb == "hold" || out.verb == "release" || out.verb == "tap")
        return expect(1, "a button") && isButton(out.args[0]);
    if (out.verb == "back" || out.verb == "dump" || out.verb == "quit") return expect(0, "nothing");
    if (out.verb == "click") return expect(1, "an object name");
    if (out.verb == "pref") {
        if (!expect(2, "a key and a value")) return false;
        if (!ParseWhole(out.args[1], out.number)) {
            Fail(line, "bad value '" + out.args[1] + "' (a 32-bit whole number)");
            return false;
        }
        return true;
    }
    if (out.verb == "unpref") return expect(1, "a key");
    if (out.verb == "load") {
        if (!expect(1, "a build index or a scene name")) return false;
        const bool numeric = ParseWhole(out.args[0], out.number);
        if (!numeric) out.number = runtime_.SceneIndexOf(out.args[0]);
        if (out.number < 0 || runtime_.SceneName(out.number).empty()) {
            Fail(line, numeric ? "no scene with build index " + out.args[0]
                               : "no scene named '" + out.args[0] + "'");
            return false;
        }
        return true;
    }
    if (out.verb == "screen") {
        if (!expect(2, "a width and a height in pixels")) return false;
        if (!ParseWhole(out.args[0], out.width) || !ParseWhole(out.args[1], out.height) ||
            out.width <= 0 || out.height <= 0 || out.width > 16384 || out.height > 16384) {
            Fail(line, "bad screen size '" + out.args[0] + " " + out.args[1] + "'");
            return false;
        }
        return true;
    }
    Fail(line, "unknown command '" + out.verb + "'");
    return false;
}

int ScriptRunner::Run(std::istream& script) {
    std::vector<Command> commands;
    std::string text;
    for (int line = 1; std::getline(script, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Command command;
        if (!Parse(text, line, command)) return 2;
        if (!command.verb.empty()) commands.push_back(std::move(command));
    }
    if (runtime_.ActiveSceneIndex() < 0) runtime_.LoadSceneNow(0);
    for (const Command& command : commands) {
        bool quit = false;
        if (!Execute(command, quit)) return 2;
        if (quit || runtime_.App().QuitRequested()) break;
    }
    out_.flush();
    return 0;
}

void ScriptRunner::Advance(long long frames) {
    for (long long i = 0; i < frames && !runtime_.App().QuitRequested(); ++i) {
        runtime_.Frame(kFrameSeconds);
        if (frameHook_) frameHook_();
    }
}

bool ScriptRunner::Execute(const Command& c, bool& quit) {
    Input& input = runtime_.Controls();
    if (c.verb == "wait" || c.verb == "frames") {
        Advance(c.count);
    } else if (c.verb == "hold") {
        input.SetHeld(c.args[0], true);
    } else if (c.verb == "release") {
        input.SetHeld(c.args[0], false);
    } else if (c.verb == "tap") {
        input.SetHeld(c.args[0], true);
        Advance(1);
        input.SetHeld(c.args[0], false);
    } else if (c.verb == "back") {
        input.PressBack();
        Advance(1);
    } else if (c.verb == "click") {
        SceneObject* target = nullptr;
        for (SceneObject* object : runtime_.ObjectsInHierarchyOrder()) {
            if (object->name == c.args[0] && object->button && object->button->interactable &&
                object->ActiveInHierarchy() && !object->IsDestroyed()) {
                target = object;
                break;
            }
        }
        if (!target) {
            Fail(c.line, "no active button on an object named '" + c.args[0] + "'");
            return false;
        }
        runtime_.Ui().QueueClick(*target);
        Advance(1);
    } else if (c.verb == "pref") {
        runtime_.Prefs().SetInt(c.args[0], c.number);
    } else if (c.verb == "unpref") {
        runtime_.Prefs().DeleteKey(c.args[0]);
    } else if (c.verb == "load") {
        runtime_.LoadSceneNow(c.number);
    } else if (c.verb == "screen") {
        runtime_.ScreenSize() = {c.width, c.height};
    } else if (c.verb == "dump") {
        out_ << Dump() << '\n';
    } else if (c.verb == "quit") {
        quit = true;
    }
    return true;
}

std::string ScriptRunner::Dump() const {
    nlohmann::ordered_json dump;
    dump["frame"] = runtime_.Time().frame;
    // Frame steps are floats summed in a double; six decimals hide the float noise.
    dump["time"] = std::round(runtime_.Time().now * 1e6) / 1e6;
    dump["scene"] = runtime_.ActiveSceneName();
    dump["index"] = runtime_.ActiveSceneIndex();
    auto objects = nlohmann::ordered_json::array();
    auto texts = nlohmann::ordered_json::object();
    for (const SceneObject* object : runtime_.ObjectsInHierarchyOrder()) {
        if (object->IsDestroyed()) continue;
        const Vec3 p = object->Position();
        objects.push_back({{"name", object->name},
                           {"tag", object->tag},
                           {"active", object->ActiveInHierarchy()},
                           {"x", JsonNumber(p.x)},
                           {"y", JsonNumber(p.y)},
                           {"angle", JsonNumber(object->Rotation())}});
        if (object->text) texts[object->name] = object->text->text;
    }
    dump["objects"] = std::move(objects);
    dump["texts"] = std::move(texts);
    auto prefs = nlohmann::ordered_json::object();
    for (const auto& [key, value] : runtime_.Prefs().All()) prefs[key] = value;
    dump["prefs"] = std::move(prefs);
    dump["state"] = DumpGameState(runtime_);
    return dump.dump();
}

}  // namespace sb
