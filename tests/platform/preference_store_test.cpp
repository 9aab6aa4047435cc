/*
 * Runs the preference store against real directories and checks three things together: what a
 * store returns, what lies on disk afterwards and what it logs. Opening a store already reads the
 * file and sets a bad one aside; each later change is written at once, so a second store on the
 * same directory sees it. When the file cannot be replaced, the values live on in that store's
 * memory and a single log line says so. Many tests therefore put something awkward in place first,
 * open a store, change a key and then compare file names, contents and log lines.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "platform/log.h"
#include "platform/preference_file.h"
#include "platform/preference_store.h"
#include "support/full_disk.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory named after itself, so that tests do not meet in one place, and
// gathers the log in `lines`.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    // Clears what an aborted earlier run may have left. The directory is not created here: a store
    // must cope with its absence, and tests that need it make it themselves.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("spinbrawl-prefs-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        log.AddSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a store opens it. Binary mode keeps them exactly as given.
    void WriteFile(const std::string& text, const std::string& name = "prefs.json") {
        fs::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // A file that is missing or cannot be opened reads as an empty string, so comparing with ""
    // does not prove that it exists.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// What the file on disk holds, read as the game would but without setting anything aside.
    PreferenceFileContents OnDisk() const { return ParsePreferenceFile(Read(dir / "prefs.json")); }
    std::string AllLines() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
    // Lists one level only. The iterator gives no fixed order; the set makes two listings
    // comparable.
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
    Log log;
    std::vector<std::string> lines;
};

TEST_F(PreferenceStoreTest, ReadsWritesAndDeletesAcrossRuns) {
    {
        // The block ends this store before the next one opens, so what the second returns can come
        // only from the file.
        PreferenceStore store(dir, &log);
        EXPECT_EQ(store.GetInt("HowManyPlayer"), 0) << "absent reads 0";
        EXPECT_EQ(store.GetInt("DarkMode", 7), 7);
        store.SetInt("HowManyPlayer", 2);
        // The smallest 32-bit value is spelled as a difference because 2147483648 by itself does
        // not fit an int.
        store.SetInt("Muted", -2147483647 - 1);
        store.SetInt("Top", 2147483647);
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        store.DeleteKey("NeverThere");
    }
    PreferenceStore again(dir, &log);
    EXPECT_EQ(again.GetInt("HowManyPlayer"), 2);
    EXPECT_EQ(again.GetInt("Muted"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("Top"), 2147483647);
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetInt("DarkMode", 3), 3);
    EXPECT_TRUE(lines.empty()) << AllLines();
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "every temporary file is renamed into place: " << entry.path();
}

TEST_F(PreferenceStoreTest, CorruptFilesAreSetAsideAndTheGameStartsWithDefaults) {
    // The entry with an explicit length of 11 keeps its final zero byte, at which a plain
    // conversion from a literal would stop.
    const std::string corrupt[] = {
        "{\"HowManyPlayer\": 2",  // cut short by a crash of some other writer
        "[1, 2, 3]",              // not an object
        "7",
        "",
        "{\"HowManyPlayer\": 2} trailing",
        std::string("\xff\xfe garbage\0", 11),
        "{\"Key\xff\": 1}",  // not UTF-8
        "{\"A\": 1e400}",    // beyond any floating-point number: the parser gives up there
    };
    for (const std::string& bad : corrupt) {
        // A fresh directory each round keeps the number at 1; otherwise the second round would
        // find prefs.json.bad.1 taken.
        fs::remove_all(dir);
        lines.clear();
        WriteFile(bad);
        PreferenceStore store(dir, &log);
        EXPECT_TRUE(store.All().empty()) << bad;
        // The line is there before any key is set, so it is the constructor that sets the file
        // aside. It must stop the test on failure because lines[0] follows.
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find("kept as " + (dir / "prefs.json.bad.1").string()),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(Read(dir / "prefs.json.bad.1"), bad) << "the bad file is kept, not lost";
        store.SetInt("Muted", 1);
        // Opens a second store while the first still lives, so the value must already be on disk.
        // It finds a good file and logs nothing, which keeps the count below at 1.
        EXPECT_EQ(PreferenceStore(dir, &log).GetInt("Muted"), 1) << "and the store works on";
        EXPECT_EQ(lines.size(), 1u) << AllLines();
    }
}

TEST_F(PreferenceStoreTest, ValuesThatAreNotThirtyTwoBitIntegersReadAsAbsent) {
    const char* notInt32[] = {
        "18446744073709551615",  // 2^64 - 1, which a signed conversion turns into -1
        "18446744071562067968",  // wraps to -2147483648
        "9223372036854775808",   // 2^63
        "-9223372036854775809",
        "2147483648",
        "-2147483649",
        "2.5",
        "1e3",
        "\"two\"",
        "null",
        "true",
        "[1]",
        "{\"Nested\": 1}",
    };
    for (const char* value : notInt32) {
        fs::remove_all(dir);
        lines.clear();
        // The bad value stands between two good ones: a reader that gave up at "Bad" would lose
        // "Also".
        const std::string text = std::string("{\"Good\": 7, \"Bad\": ") + value + ", \"Also\": -3}";
        WriteFile(text);
        {
            PreferenceStore store(dir, &log);
            EXPECT_EQ(store.GetInt("Good"), 7) << value;
            EXPECT_EQ(store.GetInt("Also"), -3) << value;
            EXPECT_FALSE(store.HasKey("Bad")) << value;
            // A key inside a nested object must not surface as a setting of its own.
            EXPECT_FALSE(store.HasKey("Nested")) << value;
            ASSERT_EQ(lines.size(), 1u) << value << "\n" << AllLines();
            EXPECT_NE(lines[0].find("\"Bad\""), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("prefs.json.bad.1"), std::string::npos) << lines[0];
            EXPECT_EQ(Read(dir / "prefs.json.bad.1"), text) << "set aside before any write";
            store.SetInt("Muted", 1);
        }
        const PreferenceFileContents disk = OnDisk();
        EXPECT_TRUE(disk.Clean()) << value;
        // Compares the whole map, so the good keys must survive the rewrite as well as the new
        // one.
        EXPECT_EQ(disk.values,
                  (std::map<std::string, std::int32_t>{{"Also", -3}, {"Good", 7}, {"Muted", 1}}))
            << "the odd value is never written back, wrapped or otherwise: " << value;
    }
}

TEST_F(PreferenceStoreTest, EachBadFileKeepsANameOfItsOwn) {
    WriteFile("an older game's bad file", "prefs.json.bad");
    // Each round puts a new broken file in place and opens a store, which picks the next free
    // number: round 2 finds .bad.1 taken and uses .bad.2.
    for (int round = 1; round <= 3; ++round) {
        const std::string bad = "{broken " + std::to_string(round);
        WriteFile(bad);
        PreferenceStore store(dir, &log);
        EXPECT_EQ(Read(dir / ("prefs.json.bad." + std::to_string(round))), bad);
    }
    EXPECT_EQ(Read(dir / "prefs.json.bad.1"), "{broken 1") << "the first is not overwritten";
    EXPECT_EQ(Read(dir / "prefs.json.bad"), "an older game's bad file");
}

TEST_F(PreferenceStoreTest, ABadFileThatCannotBeSetAsideIsNeverOverwritten) {
    // Where an older game would have put it aside sits a directory, so a plain rename fails.
    WriteFile("{\"HowManyPlayer\": 2,");
    fs::create_directories(dir / "prefs.json.bad" / "full");
    {
        PreferenceStore store(dir, &log);
        store.SetInt("Muted", 1);
    }
    // Looks for the bad text under whatever name it has now. Where it goes is left open here; that
    // it still exists somewhere is not.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir))
        kept = kept || (entry.is_regular_file() && Read(entry.path()) == "{\"HowManyPlayer\": 2,");
    EXPECT_TRUE(kept) << "the bad file survives a later write\n" << AllLines();

    // A symlinked file whose target has the longest name allowed, so no name can be made for
    // a copy beside it, while writing over it would work.
    fs::remove_all(dir);
    lines.clear();
    // 255 bytes is the usual limit for one file name on Linux, so even a short ending such as
    // ".bad.1" makes the name too long.
    const std::string longName(255, 'p');
    WriteFile("{\"HowManyPlayer\": 2,", longName);
    fs::create_symlink(longName, dir / "prefs.json");
    PreferenceStore store(dir, &log);
    // Two changes follow so that the single log line expected below also proves the message is not
    // repeated for each write.
    store.SetInt("Muted", 1);
    store.SetInt("HardCore", 1);
    EXPECT_EQ(store.GetInt("Muted"), 1) << "settings stay in memory";
    EXPECT_EQ(Read(dir / longName), "{\"HowManyPlayer\": 2,") << "never overwritten";
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
    ASSERT_EQ(lines.size(), 1u) << "said once: " << AllLines();
    EXPECT_NE(lines[0].find("cannot be set aside"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("in memory only"), std::string::npos) << lines[0];
}

TEST_F(PreferenceStoreTest, LinksAreFollowedOnlyWhereTheyMeanIt) {
    // A link planted under the temporary name an older game used must not redirect the write.
    const fs::path outside = fs::temp_directory_path() / "spinbrawl-prefs-outside.txt";
    std::ofstream(outside) << "precious";
    fs::create_directories(dir);
    fs::create_symlink(outside, dir / "prefs.json.tmp");
    // The store is a temporary that ends with this statement; the setting has to be on disk by
    // then.
    PreferenceStore(dir, &log).SetInt("Muted", 1);
    EXPECT_EQ(Read(outside), "precious");
    // symlink_status does not follow links, so this fails if the planted link itself had been
    // renamed to prefs.json.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.json")));
    EXPECT_EQ(OnDisk().values.at("Muted"), 1);
    fs::remove(outside);

    // A prefs.json that links elsewhere (settings kept in a synced folder) is written through.
    fs::remove_all(dir);
    const fs::path synced = dir / "synced";
    fs::create_directories(synced);
    std::ofstream(synced / "spinbrawl.json") << "{\"DarkMode\": 1}";
    // A relative target is resolved from the folder that holds the link, so this leads to
    // dir/synced/spinbrawl.json.
    fs::create_symlink(fs::path("synced") / "spinbrawl.json", dir / "prefs.json");
    PreferenceStore(dir, &log).SetInt("Muted", 1);
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json")) << "the link stays";
    // DarkMode came from the linked file and Muted from the store, so the link was followed for
    // reading as well as for writing.
    EXPECT_EQ(ParsePreferenceFile(Read(synced / "spinbrawl.json")).values,
              (std::map<std::string, std::int32_t>{{"DarkMode", 1}, {"Muted", 1}}));
    EXPECT_TRUE(lines.empty()) << AllLines();

    // A link that leads round in a circle is left as it is, and the player is told.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The link names itself, the shortest possible circle.
    fs::create_symlink("prefs.json", dir / "prefs.json");
    PreferenceStore(dir, &log).SetInt("Muted", 1);
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
    ASSERT_EQ(lines.size(), 1u) << AllLines();
    EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
}

TEST_F(PreferenceStoreTest, WhatIsNoRegularFileIsLeftAloneAndTheSettingsStayInMemory) {
    // On Linux, major number 1 with minor 3 or 5 is the null or the zero device. Root gets a node
    // of its own in the test directory, so replacing it by mistake would not touch the system's.
    const auto device = [](unsigned minor, const char* fallback) {
        return [=](const fs::path& path) {
            // Only root may make a device node; anyone else cannot harm the system's.
            if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
                fs::create_symlink(fallback, path);
        };
    };
    // Sets a mode that a newly created file would not normally have, so a copy put in the file's
    // place shows up in the mode comparison below.
    const auto text = [](const char* content) {
        return [=](const fs::path& path) {
            std::ofstream(path) << content;
            fs::permissions(path, fs::perms(0640));
        };
    };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool behindLink;
    } cases[] = {
        {"a folder",
         [](const fs::path& path) {
             fs::create_directory(path);
             std::ofstream(path / "letter.txt") << "dear";
         },
         true},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, false},
        {"a FIFO", [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); }, false},
        {"a FIFO", [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); }, true},
        {"a device", device(3, "/dev/null"), true},
        {"a device without end", device(5, "/dev/zero"), true},
        {"the player's text", text("Dear diary,\n"), true},
        {"another program's JSON", text("{\"name\": \"notes\", \"version\": \"1.0\"}"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.behindLink ? " behind a link" : ""));
        fs::remove_all(dir);
        lines.clear();
        const fs::path elsewhere = dir / "elsewhere";
        fs::create_directories(elsewhere);
        // `thing` is what must survive: the target when there is a link, otherwise prefs.json
        // itself.
        const fs::path thing = c.behindLink ? elsewhere / "target" : dir / "prefs.json";
        c.make(thing);
        if (c.behindLink) fs::create_symlink(thing, dir / "prefs.json");
        struct stat before {};
        // lstat looks at the entry itself. In the fallback for devices `thing` is a link to the
        // system's device, and it is that link which must stay.
        ASSERT_EQ(::lstat(thing.c_str(), &before), 0);
        // Reads regular files only: opening a FIFO without a writer would block, and the zero
        // device never ends.
        const std::string content = fs::is_regular_file(thing) ? Read(thing) : "";
        std::set<std::string> names = Names(dir);
        // The lock file is the one name a store may add, and it belongs beside prefs.json, not
        // beside a link's target. That is why the listing of `elsewhere` is expected unchanged.
        names.insert("prefs.json.lock");
        const std::set<std::string> namesElsewhere = Names(elsewhere);
        {
            // A store that waits on the FIFO would hang the suite: this ends it instead.
            ::alarm(60);
            PreferenceStore store(dir, &log);
            store.SetInt("Muted", 1);
            store.DeleteKey("HardCore");
            ::alarm(0);
            EXPECT_EQ(store.GetInt("Muted"), 1) << "kept in memory";
        }
        struct stat after {};
        ASSERT_EQ(::lstat(thing.c_str(), &after), 0) << "never moved";
        // A file written anew and renamed over the old name would have another inode number, even
        // with the same contents.
        EXPECT_EQ(after.st_ino, before.st_ino) << "never replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << "never changed";
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(Read(thing), content);
        }
        EXPECT_EQ(Names(dir), names) << "nothing set aside or written beside it";
        EXPECT_EQ(Names(elsewhere), namesElsewhere);
        ASSERT_EQ(lines.size(), 1u) << AllLines();
        EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
        // The message must tell the two cases apart: behind a link it says where prefs.json leads,
        // otherwise what it is.
        EXPECT_NE(lines[0].find(c.behindLink ? "prefs.json leads to " : "prefs.json is "),
                  std::string::npos)
            << lines[0];
    }
}

/// Runs `body` as someone who may not read root's private files: here when this process is not
/// root, else in a child that becomes the user nobody. What `body` returns are its failures.
std::string AsAnUnprivilegedUser(const std::function<std::string()>& body) {
    // Without root there is nothing to give up: the caller's file permissions already bind this
    // process.
    if (::geteuid() != 0) return body();
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Stays as the result if any of the three steps below fails, so a child still running as
        // root never counts as a pass.
        std::string failures = "cannot become nobody";
        // The order matters: groups and group id go first, because once the user id is given up
        // the process may no longer change them. 65534 is the customary id of nobody on Linux.
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
            failures = body();
        // The child leaves through _exit, not by returning, so it neither runs the remaining tests
        // a second time nor the parent's exit handlers.
        if (!failures.empty() && ::write(channel[1], failures.data(), failures.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string failures;
    char buffer[512];
    // read returns 0 only when every write end is closed, hence the parent closes its own copy
    // first. Emptying the pipe before waitpid also keeps a child with much to say from blocking on
    // a full pipe.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        failures.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Covers a child that crashed or could not write its findings, which would otherwise look like
    // no failures.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += " (the child failed)";
    return failures;
}

TEST_F(PreferenceStoreTest, AFileTheGameMayNotReadIsNotCorruptAndIsLeftAlone) {
    WriteFile("{\"HowManyPlayer\": 2}\n");
    // Owned by root and private, or (not as root) readable by nobody at all.
    fs::permissions(dir / "prefs.json", fs::perms(::geteuid() == 0 ? 0600 : 0));
    // Gives the directory, but not the file, to nobody. The child could then rename or replace
    // prefs.json, so finding it untouched shows restraint and not mere lack of rights.
    if (::geteuid() == 0 && ::chown(dir.c_str(), 65534, 65534) != 0) FAIL() << "chown";
    const std::set<std::string> names = Names(dir);
    // Findings travel back as text because an EXPECT that failed in the child would be recorded
    // only in the child's copy of the test.
    const std::string failures = AsAnUnprivilegedUser([&] {
        std::string found;
        std::vector<std::string> said;
        // A log of its own, since lines gathered in a forked child never reach the parent's
        // `lines`.
        Log quiet;
        quiet.AddSink([&](const std::string& line) { said.push_back(line); });
        PreferenceStore store(dir, &quiet);
        store.SetInt("Muted", 1);
        if (store.GetInt("Muted") != 1) found += "the value is not kept in memory; ";
        if (said.size() != 1 || said[0].find("Permission denied") == std::string::npos ||
            said[0].find("does not make it corrupt") == std::string::npos ||
            said[0].find("kept in memory only") == std::string::npos)
            found += "the log says: " + (said.empty() ? "nothing" : said[0]) + "; ";
        return found;
    });
    EXPECT_EQ(failures, "");
    // Makes the file readable again for the check below; with mode 0 its owner could not open it
    // either.
    fs::permissions(dir / "prefs.json", fs::perms(0600));
    EXPECT_EQ(Read(dir / "prefs.json"), "{\"HowManyPlayer\": 2}\n") << "never set aside";
    std::set<std::string> after = Names(dir);
    after.erase("prefs.json.lock");
    EXPECT_EQ(after, names);
}

TEST_F(PreferenceStoreTest, AFullDiskLosesNoSetting) {
    test::FullDisk disk(dir);
    // "Odd" is no integer, so opening this file normally sets it aside and writes the two good
    // keys anew.
    const std::string text = "{\"HowManyPlayer\": 2, \"Muted\": 1, \"Odd\": 2.5}";
    const std::map<std::string, std::int32_t> good{{"HowManyPlayer", 2}, {"Muted", 1}};
    WriteFile(text);

    // The odd value would have the file set aside, but the keys that were fine cannot be
    // written in its place.
    disk.Fill();
    {
        PreferenceStore store(dir, &log);
        store.SetInt("DarkMode", 1);
        EXPECT_EQ(store.GetInt("HowManyPlayer"), 2);
        EXPECT_EQ(store.GetInt("DarkMode"), 1) << "kept in memory";
    }
    disk.Free();
    // Setting the file aside without a replacement would lose HowManyPlayer and Muted at the next
    // start, so it has to stay put.
    EXPECT_EQ(Read(dir / "prefs.json"), text) << "the old file stays where it was";
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bad.1"));
    ASSERT_EQ(lines.size(), 1u) << AllLines();
    EXPECT_NE(lines[0].find("cannot be written back"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("left as it is"), std::string::npos) << lines[0];

    // With room again, the next start sets it aside with the good keys in its place.
    lines.clear();
    // DarkMode is missing from `good`: it lived only in the memory of the store that has ended.
    EXPECT_EQ(PreferenceStore(dir, &log).All(), good);
    EXPECT_EQ(Read(dir / "prefs.json.bad.1"), text);
    EXPECT_EQ(OnDisk().values, good);
    ASSERT_EQ(lines.size(), 1u) << AllLines();
    EXPECT_NE(lines[0].find("kept as " + (dir / "prefs.json.bad.1").string()), std::string::npos)
        << lines[0];

    // A change that cannot be written leaves the file as it was.
    lines.clear();
    disk.Fill();
    {
        PreferenceStore store(dir, &log);
        store.SetInt("Thanos", 21);
        // Deleting needs a new file just as setting does. Both fail here, yet only one line is
        // logged.
        store.DeleteKey("Muted");
        EXPECT_EQ(store.GetInt("Thanos"), 21);
    }
    disk.Free();
    // Muted is still there and Thanos is not: neither change reached the disk.
    EXPECT_EQ(OnDisk().values, good);
    ASSERT_EQ(lines.size(), 1u) << "said once: " << AllLines();
    EXPECT_NE(lines[0].find("the value is kept in memory"), std::string::npos) << lines[0];
    EXPECT_EQ(Names(dir),
              (std::set<std::string>{"prefs.json", "prefs.json.bad.1", "prefs.json.lock"}))
        << "no temporary file left behind";
}

TEST_F(PreferenceStoreTest, InstancesOnOneDirectoryKeepEachOthersKeys) {
    PreferenceStore first(dir, &log);
    PreferenceStore second(dir, &log);
    // Both stores opened with no file present. Each change must be applied to what is on disk now,
    // not to the store's own view: second never saw Muted, and writing out its own map would drop
    // it.
    first.SetInt("Muted", 1);
    second.SetInt("DarkMode", 1);
    first.SetInt("HowManyPlayer", 3);
    second.DeleteKey("DarkMode");
    second.SetInt("Thanos", 21);
    EXPECT_EQ(OnDisk().values, (std::map<std::string, std::int32_t>{
                                   {"HowManyPlayer", 3}, {"Muted", 1}, {"Thanos", 21}}));
    EXPECT_FALSE(first.HasKey("Thanos")) << "each keeps its own view until it starts again";

    // A key only the other instance wrote is still deleted on disk, as a write would change it.
    first.DeleteKey("Thanos");
    EXPECT_EQ(OnDisk().values,
              (std::map<std::string, std::int32_t>{{"HowManyPlayer", 3}, {"Muted", 1}}));
    EXPECT_TRUE(lines.empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, KeysThatAreNotUtf8AreRefused) {
    PreferenceStore store(dir, &log);
    store.SetInt("Muted", 1);
    // Four ways to break UTF-8: a byte that never occurs in it, an overlong form, a surrogate, and
    // a sequence cut short.
    for (const char* key : {"\xff", "Dark\xc0\xafMode", "\xed\xa0\x80", "cut\xe2\x82"}) {
        lines.clear();
        store.SetInt(key, 1);
        // A refused key is not even kept in memory, unlike a value that merely cannot be written.
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_EQ(lines.size(), 1u);
    }
    // Letters outside ASCII are fine as long as their bytes are valid.
    store.SetInt("Grüße", 2);
    EXPECT_TRUE(OnDisk().Clean());
    EXPECT_EQ(PreferenceStore(dir, &log).GetInt("Grüße"), 2);
}

TEST_F(PreferenceStoreTest, AStaleTemporaryFileIsNeitherReadNorInTheWay) {
    // prefs.json leads into a second folder, where the game writes too.
    const fs::path synced = dir / "synced";
    fs::create_directories(synced);
    fs::create_symlink(fs::path("synced") / "spinbrawl.json", dir / "prefs.json");
    PreferenceStore store(dir, &log);
    // The link's target does not exist yet; this first write creates it in the second folder.
    store.SetInt("A", 1);
    // Names that only look like the game's temporaries, and things that are no files.
    const char* others[] = {"prefs.json.tmp",        "prefs.json.tmp.notes",
                            "prefs.json.tmp-AbC12",  "prefs.json.tmp-AbC1234",
                            "prefs.json.tmp-Ab.123", "prefs.json.tmpXAbC123",
                            "prefs.json.tmp-Dir123", "prefs.json.tmp-Lnk123"};
    for (const fs::path& folder : {dir, synced}) {
        for (const char* name : others) std::ofstream(folder / name) << "the player's";
        fs::remove(folder / "prefs.json.tmp-Dir123");
        fs::create_directory(folder / "prefs.json.tmp-Dir123");
        fs::remove(folder / "prefs.json.tmp-Lnk123");
        fs::create_symlink("prefs.json.tmp.notes", folder / "prefs.json.tmp-Lnk123");
        // Left by a run killed in the middle of a write.
        std::ofstream(folder / "prefs.json.tmp-AbC123") << "{half";
    }
    // This write does the clearing, in the folder of the link and in that of its target.
    store.SetInt("B", 2);
    const PreferenceStore reread(dir, &log);
    EXPECT_EQ(reread.GetInt("A"), 1);
    EXPECT_EQ(reread.GetInt("B"), 2);
    for (const fs::path& folder : {dir, synced}) {
        EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp-AbC123")) << "the next writer clears it";
        // Checks the link itself, so the result does not depend on what it points to.
        for (const char* name : others)
            EXPECT_TRUE(fs::exists(fs::symlink_status(folder / name))) << folder / name;
        EXPECT_EQ(Read(folder / "prefs.json.tmp.notes"), "the player's");
    }
    EXPECT_TRUE(lines.empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, UnwritableDirectoryKeepsValuesInMemoryAndSaysSoOnce) {
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where a directory should be";
    // A regular file in the directory's place stops every user, while missing write permission
    // would not stop root.
    PreferenceStore store(dir / "blocker", &log);
    store.SetInt("HowManyPlayer", 3);
    store.SetInt("Muted", 1);
    EXPECT_EQ(store.GetInt("HowManyPlayer"), 3);
    EXPECT_EQ(lines.size(), 1u) << AllLines();
}

// The browser build copies the folder to the browser's storage from this hook: it must run after
// each change that is on disk, and not for one that never got there.
TEST_F(PreferenceStoreTest, TheWrittenHookRunsOnceAChangeIsOnDisk) {
    PreferenceStore store(dir, &log);
    std::vector<std::optional<std::int32_t>> seen;
    // The hook reads the file at the moment it is called, so a call made before the change was in
    // place would record the old value. An empty optional stands for a deleted key.
    store.SetWrittenHook([&] {
        const PreferenceFileContents disk = OnDisk();
        const auto it = disk.values.find("Muted");
        seen.push_back(it == disk.values.end() ? std::nullopt : std::optional(it->second));
    });
    store.SetInt("Muted", 1);
    store.SetInt("Muted", 0);
    store.DeleteKey("Muted");
    // One entry for each change, in order: a hook that ran twice or skipped the deletion would
    // alter the length.
    EXPECT_EQ(seen, (std::vector<std::optional<std::int32_t>>{1, 0, std::nullopt}));

    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where a directory should be";
    PreferenceStore unwritable(dir / "blocker", &log);
    int calls = 0;
    unwritable.SetWrittenHook([&] { ++calls; });
    unwritable.SetInt("Muted", 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(PreferenceStoreTest, InMemoryStoreTouchesNoDisk) {
    // Made without a directory, so there is no file to read or write and the path stays empty.
    PreferenceStore store;
    store.SetInt("X", 1);
    EXPECT_EQ(store.GetInt("X"), 1);
    EXPECT_TRUE(store.FilePath().empty());
}

// Sets environment variables for one scope and puts the old values back.
class Environment {
  public:
    // Saves each old value just before replacing it. List a name once only: with a second entry,
    // the saved value would be the first replacement, and the destructor would restore that last.
    Environment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // Copied into a string because the pointer from getenv may become invalid when the
            // variable is set.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) Set(name.c_str(), value);
    }

  private:
    // An empty optional removes the variable, which is not the same as setting it to an empty
    // string.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PreferenceStoreDirectory, FollowsTheXdgRulesAndSaysWhenNothingIsSaved) {
    // `note` is a part that the message must contain, and an empty one means nothing may be said.
    // So an empty XDG_CONFIG_HOME counts as unset without remark, while a relative one also falls
    // back to HOME but is mentioned.
    const struct {
        std::optional<std::string> xdg, home;
        const char* directory;
        const char* note;
    } cases[] = {
        {"/xdg", "/home/a", "/xdg/spinbrawl", ""},
        {"", "/home/a", "/home/a/.config/spinbrawl", ""},
        {std::nullopt, "/home/a", "/home/a/.config/spinbrawl", ""},
        {"relative/config", "/home/a", "/home/a/.config/spinbrawl", "not an absolute path"},
        {std::nullopt, std::nullopt, "", "settings are kept in memory only"},
        {"relative", std::nullopt, "", "settings are kept in memory only"},
        {std::nullopt, "relhome", "",
         "preferences: HOME is not an absolute path (relhome); "
         "settings are kept in memory only"},
        {"rel", "relhome", "",
         "preferences: XDG_CONFIG_HOME is not an absolute path (rel) and HOME is not an absolute "
         "path (relhome); settings are kept in memory only"},
    };
    for (const auto& c : cases) {
        // Lives for one round, so the process gets its real HOME back before the next case and
        // after the last.
        const Environment environment{{"XDG_CONFIG_HOME", c.xdg}, {"HOME", c.home}};
        std::string note;
        EXPECT_EQ(PreferenceStore::DefaultDirectory(&note), fs::path(c.directory)) << c.directory;
        if (*c.note == '\0') {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        }
    }
}

}  // namespace
}  // namespace sb
