#include "platform/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace sb {

namespace {

constexpr const char* kFileName = "prefs.json";

// Writes all of `text` and flushes it to the disk before returning, so that the rename that
// follows never exposes a file whose blocks are not there yet.
bool WriteDurably(const std::filesystem::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path directory, const Log* log)
    : file_(directory / kFileName), log_(log) {
    Load();
}

std::filesystem::path PreferenceStore::DefaultDirectory() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "spinbrawl";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "spinbrawl";
    return {};
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
    Save();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Save();
}

void PreferenceStore::Report(const std::string& line) const {
    if (log_) log_->Write(line);
}

void PreferenceStore::Load() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;

    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    if (!in.good() && !in.eof()) {
        problem = "cannot be read";
    } else {
        const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            problem = "is not a JSON object";
        } else {
            std::map<std::string, std::int32_t> loaded;
            for (const auto& [key, value] : parsed.items()) {
                const bool fits =
                    value.is_number_integer() &&
                    value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
                if (!fits) {
                    problem = "holds a value that is not a 32-bit integer under \"" + key + "\"";
                    break;
                }
                loaded[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
            }
            if (problem.empty()) values_ = std::move(loaded);
        }
    }
    if (problem.empty()) return;

    auto kept = file_;
    kept += ".bad";
    std::filesystem::rename(file_, kept, error);
    Report("preferences: " + file_.string() + " " + problem + "; starting empty, kept as " +
           kept.string());
}

void PreferenceStore::Save() const {
    if (file_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);

    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) document[key] = value;
    auto temporary = file_;
    temporary += ".tmp";
    if (!WriteDurably(temporary, document.dump(2) + "\n")) {
        Report("preferences: cannot write " + temporary.string() + ": " + std::strerror(errno));
        std::filesystem::remove(temporary, error);
        return;
    }
    std::filesystem::rename(temporary, file_, error);
    if (error) Report("preferences: cannot replace " + file_.string() + ": " + error.message());
}

}  // namespace sb
