#include "app/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/json_number.h"
#include "platform/runtime.h"
#include "platform/utf8.h"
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

/// Hands out a script's lines, holding no more than one line and a buffer: a line past the
/// limit is refused before it is read whole, and lines are counted in 64 bits.
class LineReader {
  public:
    enum class Status { Line, End, TooLong, Unreadable };

    explicit LineReader(std::istream& in) : in_(in) {}

    Status Next(std::string& line) {
        line.clear();
        bool started = false;
        for (;;) {
            if (begin_ == end_ && !Fill()) {
                if (unreadable_) return Status::Unreadable;
                if (!started) return Status::End;
                ++number_;  // the last line, without a newline
                return Status::Line;
            }
            const char* start = buffer_.data() + begin_;
            if (!started) {
                // Runs of empty lines go in bulk (strspn stops at the terminator Fill writes),
                // so a padded script costs no more than its bytes.
                const std::size_t empty = std::strspn(start, "\n");
                if (empty > 0) {
                    number_ += empty;
                    begin_ += empty;
                    continue;
                }
            }
            const std::size_t available = end_ - begin_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
            const std::size_t take =
                newline ? static_cast<std::size_t>(newline - start) : available;
            if (line.size() + take > ScriptRunner::kMaxLineBytes) {
                ++number_;
                return Status::TooLong;
            }
            line.append(start, take);
            started = true;
            begin_ += take;
            if (newline) {
                ++begin_;
                ++number_;
                return Status::Line;
            }
        }
    }

    /// The number of the line last handed out or refused.
    std::uint64_t Number() const { return number_; }

  private:
    static constexpr std::size_t kChunk = 1 << 16;

    bool Fill() {
        in_.read(buffer_.data(), kChunk);
        const std::streamsize got = in_.gcount();
        if (got <= 0) {
            unreadable_ = in_.bad();
            return false;
        }
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
        buffer_[end_] = '\0';
        return true;
    }

    std::istream& in_;
    std::vector<char> buffer_ = std::vector<char>(kChunk + 1);
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t number_ = 0;
    bool unreadable_ = false;
};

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

void ScriptRunner::Fail(std::uint64_t line, const std::string& message) {
    err_ << sourceName_ << ':' << line << ": " << message << '\n';
}

bool ScriptRunner::Parse(const std::string& text, std::uint64_t line, Command& out) {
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

bool ScriptRunner::Read(std::istream& script) {
    std::vector<Command> commands;
    LineReader reader(script);
    std::string text;
    for (;;) {
        const LineReader::Status status = reader.Next(text);
        if (status == LineReader::Status::End) break;
        if (status == LineReader::Status::TooLong) {
            Fail(reader.Number(), "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
            return false;
        }
        if (status == LineReader::Status::Unreadable) {
            err_ << sourceName_ << ": cannot be read past line " << reader.Number() << '\n';
            return false;
        }
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Command command;
        if (!Parse(text, reader.Number(), command)) return false;
        if (!command.verb.empty()) commands.push_back(std::move(command));
    }
    queued_.insert(queued_.end(), std::make_move_iterator(commands.begin()),
                   std::make_move_iterator(commands.end()));
    return true;
}

bool ScriptRunner::Finished() const {
    return quit_ || runtime_.App().QuitRequested();
}

int ScriptRunner::Play() {
    if (runtime_.ActiveSceneIndex() < 0) runtime_.LoadSceneNow(0);
    const std::vector<Command> commands = std::move(queued_);
    queued_.clear();
    for (const Command& command : commands) {
        if (Finished()) break;
        if (!Execute(command)) return 2;
    }
    out_.flush();
    return 0;
}

void ScriptRunner::Advance(long long frames) {
    for (long long i = 0;
         i < frames && !runtime_.App().QuitRequested() && framesPlayed_ < frameLimit_; ++i) {
        runtime_.Frame(kFrameSeconds);
        ++framesPlayed_;
        if (frameHook_) frameHook_();
    }
}

bool ScriptRunner::Execute(const Command& c) {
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
        quit_ = true;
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
    // The store's keys are unique and sorted already; going through the object's own insert
    // would compare each new key with all before it, quadratic in the number of keys.
    auto& members = prefs.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(runtime_.Prefs().All().size());
    for (const auto& [key, value] : runtime_.Prefs().All()) members.emplace_back(key, value);
    dump["prefs"] = std::move(prefs);
    dump["state"] = DumpGameState(runtime_);
    return dump.dump();
}

}  // namespace sb
