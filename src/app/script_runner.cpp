/*
 * Plays a text script against the game: each line is parsed and checked in full, then executed,
 * and the frames it asks for are played at a fixed step. Step is the engine: it plays one frame
 * per call, and reads further lines only when no frames are owed. Executing a command never plays
 * frames itself; it just sets how many are owed and which button to release afterwards. Log lines
 * and dumps share one output stream, so they stay in order. The exit code changes from "played"
 * once, on the first script or output failure, and the run then ends.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "platform/json_number.h"
#include "platform/runtime.h"
#include "platform/utf8.h"
#include "scenes/game_state.h"
#include "settings/hero_roster.h"

namespace sb {

namespace {

constexpr int kFramesPerSecond = 60;
// The step doesn't depend on real time, so a script covers the same game time on a slow machine as
// on a fast one.
constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;
// Longest advance one command may ask for: a day of game time.
constexpr long long kMaxFrames = 24LL * 3600 * kFramesPerSecond;

// The whole text has to be a number that fits the type of `out`; "3x", an empty text and a value
// out of range are all refused.
template <class Number>
bool ParseWhole(const std::string& text, Number& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Takes digits with at most one point, so ".5" is accepted while "1.2.3" and "." are not. A minus
// sign isn't a plain character either, so the result can't be negative.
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

// The sink keeps a pointer to this runner, which therefore has to outlive any logging by the
// runtime.
ScriptRunner::ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err,
                           std::string sourceName)
    : runtime_(runtime), out_(out), err_(err), sourceName_(std::move(sourceName)) {
    runtime_.DebugLog().AddSink([this](const std::string& line) {
        out_ << "log: " << line << '\n';
        CheckOutput();
    });
}

const std::vector<std::string>& ScriptRunner::ButtonNames() {
    static const std::vector<std::string> names(kHeroButtons.begin(), kHeroButtons.end());
    return names;
}

void ScriptRunner::Fail(std::uint64_t line, const std::string& message) {
    err_ << sourceName_ << ':' << line << ": " << message << '\n';
}

// Checks a line without changing the game, so a refused command has had no effect. A blank or
// comment line succeeds with an empty verb. Everything from '#' on is dropped, even inside a word:
// "tap Jump#2" means "tap Jump".
bool ScriptRunner::Parse(const std::string& text, std::uint64_t line, Command& out) {
    std::string content = text.substr(0, text.find('#'));
    const std::vector<std::string> words = SplitWords(content);
    out.line = line;
    if (words.empty()) return true;
    out.verb = words[0];
    // Words split at whitespace and there is no quoting, so "click Big Button" has two arguments
    // and is refused.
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
        // The limit is tested before the conversion to a whole number, which keeps that conversion
        // in range. "wait 86400" is just allowed, at 5184000 frames; "wait 0.01" is 0.6 of a frame
        // and becomes 1.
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
    // Keys end up in the preference file and in dumps, which carry only UTF-8.
    const auto isKey = [&](const std::string& key) {
        if (IsValidUtf8(key)) return true;
        Fail(line, "key is not valid UTF-8");
        return false;
    };
    if (out.verb == "pref") {
        if (!expect(2, "a key and a value") || !isKey(out.args[0])) return false;
        if (!ParseWhole(out.args[1], out.number)) {
            Fail(line, "bad value '" + out.args[1] + "' (a 32-bit whole number)");
            return false;
        }
        return true;
    }
    if (out.verb == "unpref") return expect(1, "a key") && isKey(out.args[0]);
    if (out.verb == "load") {
        if (!expect(1, "a build index or a scene name")) return false;
        // A number is tried first, so a scene whose name is a whole number can't be loaded by that
        // name. Both routes then pass the same test, which refuses an index that is negative or
        // has no scene name.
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
            out.width <= 0 || out.height <= 0 || out.width > kMaxScreenSide ||
            out.height > kMaxScreenSide) {
            Fail(line, "bad screen size '" + out.args[0] + " " + out.args[1] + "'");
            return false;
        }
        const auto fits = [&](int across, int up) {
            return out.width <= across && out.height <= up;
        };
        // The fixed limit per side was checked above; this one depends on the window in use, and a
        // size passes if it fits in either orientation.
        if (!fits(longSide_, shortSide_) && !fits(shortSide_, longSide_)) {
            Fail(line, "screen size " + out.args[0] + " x " + out.args[1] +
                           " is larger than this window can draw (at most " +
                           std::to_string(longSide_) + " x " + std::to_string(shortSide_) +
                           ", either way up)");
            return false;
        }
        return true;
    }
    Fail(line, "unknown command '" + out.verb + "'");
    return false;
}

int ScriptRunner::Run(ScriptSource& script) {
    while (Step(script)) {
    }
    // This last flush can itself fail and change the code, so the code is read after it. After an
    // earlier failure it is skipped, and the code already set is returned.
    if (code_ == kPlayed) Flush();
    return code_;
}

int ScriptRunner::Run(std::istream& script) {
    StreamScriptSource source(script);
    return Run(source);
}

// The run can be ended by the script's own "quit" or by the game asking to quit.
bool ScriptRunner::Finished() const {
    return quit_ || runtime_.App().QuitRequested();
}

// Returns true after playing one frame and false when the run is over. Commands that need no
// frames run one after another within the same call. For "tap Jump", the line is executed and
// leaves one frame owed, the loop comes round and plays it, the button is released, and the call
// returns true; the next line is read by the next call.
bool ScriptRunner::Step(ScriptSource& script) {
    // Makes sure a scene is active before the first line is executed, so commands such as "click"
    // have objects to find.
    if (runtime_.ActiveSceneIndex() < 0) runtime_.LoadSceneNow(0);
    for (;;) {
        if (framesLeft_ > 0) {
            if (!runtime_.App().QuitRequested() && framesPlayed_ < frameLimit_) {
                runtime_.Frame(kFrameSeconds);
                ++framesPlayed_;
                --framesLeft_;
                // Runs before the command ends, so during a tap the hook still finds the button
                // held.
                if (frameHook_) frameHook_();
                if (framesLeft_ == 0) EndCommand();
                return true;
            }
            // The game has quit or the frame limit is reached: the frames still owed are dropped,
            // but a tapped button is released all the same. At the frame limit the script itself
            // goes on, so a later "dump" still works, while a later "wait" is dropped in the same
            // way.
            EndCommand();
        }
        if (code_ != kPlayed || Finished()) return false;
        // Everything so far is out before the runner waits: a driver may be waiting for it.
        if (!Flush()) return false;
        std::string text;
        switch (script.Next(text)) {
            case ScriptSource::Status::Line:
                break;
            case ScriptSource::Status::End:
                return false;
            case ScriptSource::Status::TooLong:
                Fail(script.Number(),
                     "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
                code_ = kBadScript;
                return false;
            case ScriptSource::Status::Unreadable:
                // A line number of 0 means that nothing was read before the failure, so no line is
                // named.
                err_ << sourceName_ << ": cannot be read"
                     << (script.Number() > 0 ? " past line " + std::to_string(script.Number())
                                             : std::string())
                     << (script.Error() != 0
                             ? ": " + std::generic_category().message(script.Error())
                             : std::string())
                     << '\n';
                code_ = kBadScript;
                return false;
        }
        // Lines ending in CR LF arrive with the CR still attached.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Command command;
        // An empty verb is a blank or comment line: it isn't executed, and the loop reads on.
        if (!Parse(text, script.Number(), command) ||
            (!command.verb.empty() && !Execute(command))) {
            code_ = kBadScript;
            return false;
        }
    }
}

// Ends the current command, whether its frames were played or cut short, so a tap can't leave its
// button held.
void ScriptRunner::EndCommand() {
    framesLeft_ = 0;
    if (!releaseAfter_.empty()) runtime_.Controls().SetHeld(releaseAfter_, false);
    releaseAfter_.clear();
}

// Keeps the first failure only. A negative value means none so far, and 0 means a failure without
// a known reason. Call it straight after writing, before another call can change errno.
void ScriptRunner::CheckOutput() {
    if (outputError_ < 0 && !out_) outputError_ = errno;
}

bool ScriptRunner::Flush() {
    // Cleared so that a flush failing without setting errno isn't blamed on an older, unrelated
    // error.
    errno = 0;
    out_.flush();
    CheckOutput();
    if (outputError_ < 0) return true;
    // The message is printed once, because the code changes with it, and an earlier script error
    // keeps its own code. Later calls still return false.
    if (code_ == kPlayed) {
        err_ << "spinbrawl: cannot write the output"
             << (outputError_ != 0 ? ": " + std::generic_category().message(outputError_)
                                   : std::string())
             << "; the run stops\n";
        code_ = kOutputFailed;
    }
    return false;
}

// Expects a command that Parse accepted, so the arguments are used without checking their number.
// The exception is "click", whose target can't be known before the line runs.
bool ScriptRunner::Execute(const Command& c) {
    Input& input = runtime_.Controls();
    if (c.verb == "wait" || c.verb == "frames") {
        framesLeft_ = c.count;
    } else if (c.verb == "hold") {
        input.SetHeld(c.args[0], true);
    } else if (c.verb == "release") {
        input.SetHeld(c.args[0], false);
    } else if (c.verb == "tap") {
        // Held for exactly one frame. The release follows even if the button was already down, so
        // "hold Jump" and then "tap Jump" leaves it up.
        input.SetHeld(c.args[0], true);
        framesLeft_ = 1;
        releaseAfter_ = c.args[0];
    } else if (c.verb == "back") {
        input.PressBack();
        framesLeft_ = 1;
    } else if (c.verb == "click") {
        SceneObject* target = nullptr;
        // The first usable match in hierarchy order wins. An object that has the right name but is
        // inactive, destroyed or not interactable is passed over, so it doesn't hide a later one.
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
        // The click is only queued above; one frame is owed so that it can take effect before the
        // next line is read.
        framesLeft_ = 1;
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
        CheckOutput();
    } else if (c.verb == "quit") {
        // Takes effect when Step comes round to its Finished test, before another line is read.
        quit_ = true;
    }
    return true;
}

std::string ScriptRunner::Dump() const {
    // The ordered type keeps fields in the order they are added here, so two dumps can be compared
    // as text.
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
        // Texts are keyed by object name: if two objects share a name, the later text replaces the
        // earlier one, while the object list above keeps both.
        if (object->text) texts[object->name] = object->text->text;
    }
    dump["objects"] = std::move(objects);
    dump["texts"] = std::move(texts);
    auto prefs = nlohmann::ordered_json::object();
    // The store's keys are unique and sorted already; going through the object's own insert
    // would compare each new key with all before it, quadratic in the number of keys.
    auto& members = prefs.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(runtime_.Prefs().All().size());
    for (const auto& [key, value] : runtime_.Prefs().All()) members.emplace_back(key, value);
    dump["prefs"] = std::move(prefs);
    dump["state"] = DumpGameState(runtime_);
    // Without an indent argument the result is a single line. This call throws on a string that
    // isn't valid UTF-8, which is why Parse refuses such preference keys.
    return dump.dump();
}

}  // namespace sb
