#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("spinbrawl-prefs-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        log.AddSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteFile(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json") << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
    Log log;
    std::vector<std::string> lines;
};

TEST_F(PreferenceStoreTest, ReadsWritesAndDeletesAcrossRuns) {
    {
        PreferenceStore store(dir, &log);
        EXPECT_EQ(store.GetInt("HowManyPlayer"), 0) << "absent reads 0";
        EXPECT_EQ(store.GetInt("DarkMode", 7), 7);
        store.SetInt("HowManyPlayer", 2);
        store.SetInt("Muted", -2147483647 - 1);
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        store.DeleteKey("NeverThere");
    }
    PreferenceStore again(dir, &log);
    EXPECT_EQ(again.GetInt("HowManyPlayer"), 2);
    EXPECT_EQ(again.GetInt("Muted"), -2147483647 - 1);
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetInt("DarkMode", 3), 3);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp")) << "the temporary file is renamed into place";
}

TEST_F(PreferenceStoreTest, BadFilesStartEmptyAndAreKeptAside) {
    const std::string badFiles[] = {
        "{\"HowManyPlayer\": 2",            // cut short by a crash of some other writer
        "[1, 2, 3]",                        // not an object
        "{\"HowManyPlayer\": \"two\"}",     // wrongly typed
        "{\"HowManyPlayer\": 2.5}",         // not a whole number
        "{\"HowManyPlayer\": 4294967296}",  // does not fit 32 bits
        std::string("\xff\xfe garbage", 10),
    };
    for (const std::string& bad : badFiles) {
        fs::remove_all(dir);
        lines.clear();
        WriteFile(bad);
        PreferenceStore store(dir, &log);
        EXPECT_TRUE(store.All().empty()) << bad;
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find("prefs.json.bad"), std::string::npos);
        EXPECT_EQ(Read(dir / "prefs.json.bad"), bad) << "the bad file is kept, not lost";
        store.SetInt("Muted", 1);
        EXPECT_EQ(PreferenceStore(dir, &log).GetInt("Muted"), 1) << "and the store works on";
    }
}

TEST_F(PreferenceStoreTest, ReplacementIsAtomic) {
    PreferenceStore store(dir, &log);
    store.SetInt("A", 1);
    // A stale temporary file from a killed run must not be picked up or break the next write.
    std::ofstream(dir / "prefs.json.tmp") << "{half";
    store.SetInt("B", 2);
    const PreferenceStore reread(dir, &log);
    EXPECT_EQ(reread.GetInt("A"), 1);
    EXPECT_EQ(reread.GetInt("B"), 2);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PreferenceStoreTest, UnwritableDirectoryKeepsValuesInMemoryAndSaysSo) {
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where a directory should be";
    PreferenceStore store(dir / "blocker", &log);
    store.SetInt("HowManyPlayer", 3);
    EXPECT_EQ(store.GetInt("HowManyPlayer"), 3);
    EXPECT_FALSE(lines.empty());
}

TEST_F(PreferenceStoreTest, InMemoryStoreTouchesNoDisk) {
    PreferenceStore store;
    store.SetInt("X", 1);
    EXPECT_EQ(store.GetInt("X"), 1);
    EXPECT_TRUE(store.FilePath().empty());
}

}  // namespace
}  // namespace sb
