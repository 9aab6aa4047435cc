#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/font_memo.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

/// A fresh folder with two files standing in for fonts (the memo only checks they are there).
class FontMemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) /
                  ("font_memo_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(Regular()) << "regular";
        std::ofstream(Bold()) << "bold";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Regular() const { return (folder_ / "Sans.ttf").string(); }
    std::string Bold() const { return (folder_ / "Sans-Bold.ttf").string(); }
    fs::path Memo() const { return folder_ / "cache" / "fonts.json"; }
    void WriteMemo(const std::string& text) const {
        fs::create_directories(Memo().parent_path());
        std::ofstream(Memo()) << text;
    }

    fs::path folder_;
};

// What was kept is read back as it was, the faces left empty included; the folder is made.
TEST_F(FontMemoTest, KeptFontsReadBackAsTheyWere) {
    FontFiles fonts;
    fonts.regular = Regular();
    fonts.bold = Bold();
    fonts.display = Regular();
    ASSERT_TRUE(WriteFontMemo(Memo(), fonts));
    const std::optional<FontFiles> read = ReadFontMemo(Memo());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, fonts);
    // Written whole under another name first: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Memo().parent_path()))
        files += !!entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A memo that cannot be trusted is no memo: fontconfig is asked instead.
TEST_F(FontMemoTest, AMemoThatCannotBeTrustedReadsAsNone) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"regular\": "},
        {"not an object", "[\"" + Regular() + "\"]"},
        {"a face that is not a string", "{\"regular\": \"" + Regular() + "\", \"bold\": 3}"},
        {"no sans-serif face", "{\"bold\": \"" + Bold() + "\"}"},
        {"a relative path", "{\"regular\": \"Sans.ttf\"}"},
        {"a font gone", "{\"regular\": \"" + Regular() + "\", \"bold\": \"" + Bold() + "x\"}"},
        {"a folder, not a font", "{\"regular\": \"" + folder_.string() + "\"}"},
    };
    for (const auto& c : cases) {
        WriteMemo(c.text);
        EXPECT_FALSE(ReadFontMemo(Memo()).has_value()) << c.what;
    }
    fs::remove(Memo());
    EXPECT_FALSE(ReadFontMemo(Memo()).has_value()) << "no file";
    EXPECT_FALSE(ReadFontMemo({}).has_value()) << "no place for it";
}

// A memo that cannot be written says so and leaves nothing behind.
TEST_F(FontMemoTest, AMemoThatCannotBeWrittenSaysSo) {
    FontFiles fonts;
    fonts.regular = Regular();
    // Its folder would be where a file is.
    const fs::path blocked = fs::path(Regular()) / "fonts.json";
    EXPECT_FALSE(WriteFontMemo(blocked, fonts));
    EXPECT_FALSE(WriteFontMemo({}, fonts));
    EXPECT_TRUE(fs::is_regular_file(Regular()));
}

}  // namespace
}  // namespace sb
