/*
 * Exercises PlayerPrefs, a process-wide set of typed values held in memory and written out in
 * batches, over real SQLite files and over scripted stores that record what they are given.
 * Because the values outlive a test, the fixture empties them before and after each one and gives
 * each test its own temporary folder. Tests on real files change values, save or close, then read
 * the file through a second connection, so memory cannot hide what is missing on disk. Others
 * damage the bytes of a closed file or kill a child process, then open again. The scripted stores
 * fail on demand, and their list of batches shows what each save tried to write.
 */
#include "platform/core/PlayerPrefs.h"

#include "platform/core/Debug.h"
#include "platform/core/PreferenceStore.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The kind is compared before the value, so int 3 and float 3.0 differ. That check also guarantees
// that the std::get below finds a float in b.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    // Bitwise, so -0 and NaN count as kept.
    if (auto* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        // 0.0f and -0.0f compare equal with == but differ in the sign bit, so the bits tell them
        // apart. NaN is never equal to itself, and two NaNs may differ in payload, so a NaN on
        // both sides is enough.
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(g) || (std::isnan(*f) && std::isnan(g));
    }
    return a == b;
}

// A file that cannot be opened reads as an empty string, with no error of its own.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The old contents are dropped first. The stream flushes and closes as it goes out of scope, so
// the bytes can be read as soon as this returns.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Records every batch; fails while told to.
class ScriptedStore : public PreferenceStore {
public:
    explicit ScriptedStore(PrefMap stored = {}) : _stored(std::move(stored)) {}
    const fs::path& File() const override { return _file; }
    // Hands back the values given at construction. Apply does not change them, so a second load
    // would not show what was saved in between.
    bool LoadAll(PrefMap& values, std::string*) override {
        values = _stored;
        return true;
    }
    bool Apply(const PrefBatch& batch, std::string* error) override {
        // Recorded before the outcome is decided, so the size of Batches counts attempts, failed
        // ones included.
        Batches.push_back(batch);
        if (Fail) *error = "disk full";
        return !Fail;
    }
    bool Fail = false;
    std::vector<PrefBatch> Batches;

private:
    fs::path _file = "/scripted/prefs.db";
    PrefMap _stored;
};

// PlayerPrefs is static state shared by the whole test program, so the reset runs on both sides of
// a test: before it, against whatever ran earlier, and after it, so that nothing leaks onward.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before it is switched off, so TearDown can put back whatever setting the run had.
        _console = Debug::ConsoleEnabled();
        Debug::SetConsoleEnabled(false);
        ResetPrefs();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        // A folder that does not exist yet: Open creates it.
        _file = _dir / "data" / "prefs.db";
    }

    void TearDown() override {
        // Closes the store before the folder under it is deleted.
        ResetPrefs();
        fs::remove_all(_dir);
        Debug::SetConsoleEnabled(_console);
    }

    // Empty and clean, as at start-up. DeleteAll alone would leave a clear pending for the next file
    // opened, so it is written out to a throwaway store.
    static void ResetPrefs() {
        // Close has to come first: it writes pending changes to the store still open. With
        // DeleteAll ahead of it, the clear would go to that file, and tests that reset and then
        // reopen their file would find it empty.
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Open(std::make_unique<ScriptedStore>());
        PlayerPrefs::Close();
    }

    // What the file holds, through a connection of its own.
    PrefMap OnDisk() const {
        // Sees only what has been committed, never the changes PlayerPrefs still holds in memory.
        // A failed read marks the test as failed but still returns the map, since ASSERT macros
        // cannot be used in a function that returns a value.
        std::string error;
        auto store = CreateSqlitePreferenceStore(_file, &error);
        PrefMap values;
        if (!store || !store->LoadAll(values, &error))
            ADD_FAILURE() << "cannot read " << _file << ": " << error;
        return values;
    }

    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(_file.parent_path())) {
            std::string name = e.path().filename().string();
            // A database moved aside can bring its -wal and -shm companions along. Leaving them
            // out makes one moved database count as one.
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(e.path());
        }
        return found;
    }

    fs::path _dir, _file;
    bool _console = true;
};

// Runs with no store open, so it covers the in-memory behaviour alone.
TEST_F(PlayerPrefsTest, ValuesAreTypedAndMissesGiveTheDefault) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));

    PlayerPrefs::SetInt("k", 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 5);
    // There is no conversion between kinds: an int 5 read as a float is a miss and gives 1.5, just
    // as the string "5" further down is a miss for GetInt.
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

    // A set with another type replaces the value and its type.
    PlayerPrefs::SetString("k", "5");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "5");
    PlayerPrefs::SetFloat("k", 2.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.25f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

    PlayerPrefs::SetInt("other", 1);
    PlayerPrefs::DeleteKey("k");
    // Deleting a key that was never set must do nothing, and must leave "other" in place.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("other"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));

    // Nothing is on disk before Open.
    EXPECT_FALSE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, AwkwardKeysAndValuesRoundTripThroughTheFile) {
    // Quotes, wildcards and SQL text have to be stored as plain data. The two entries with an
    // embedded nul pass their lengths, 3 + 1 + 3 = 7 and 3 + 1 + 5 = 9, because a string built
    // from the bare literal would stop at "nul".
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"it's", 1},
        {"\"; DROP TABLE prefs; --", 2},
        {"a'); DELETE FROM prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"%_?*[]", std::string("x' OR '1'='1")},
        {"", std::string("empty key")},
        {"ключ ✓", std::string("значение ✓")},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"float.tenth", 0.1f},
        {"float.negzero", -0.0f},
        {"float.whole", 3.0f},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        // Must stay strings, not turn into numbers.
        {"string.int", std::string("12")},
        {"string.float", std::string("1.5")},
        {"string.empty", std::string()},
    };
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    for (auto& [key, value] : cases) {
        if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    PrefMap disk = OnDisk();
    // The lookups below would not notice extra rows, so the count is checked too.
    EXPECT_EQ(disk.size(), cases.size());
    for (auto& [key, value] : cases) {
        auto it = disk.find(key);
        ASSERT_NE(it, disk.end()) << key;
        EXPECT_TRUE(SameValue(it->second, value)) << key;
    }

    // OnDisk goes straight to the store, so this second pass checks that PlayerPrefs itself loads
    // the same values.
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_EQ(PlayerPrefs::GetString("a'); DELETE FROM prefs; --"), "'); DELETE FROM prefs; --");
    EXPECT_EQ(PlayerPrefs::GetInt("int.min"), INT_MIN);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("float.nan")));
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileOnlyAtSaveOrClose) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(fs::exists(_file));
    PlayerPrefs::SetInt("a", 1);
    // The file exists from Open on, but it stays empty until the first save.
    EXPECT_TRUE(OnDisk().empty());
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(OnDisk().count("a"), 1u);

    PlayerPrefs::SetString("b", "two");
    PlayerPrefs::DeleteKey("a");
    // Taken while both changes are pending, so it must show the last saved state: "a" still there,
    // "b" not yet.
    PrefMap before = OnDisk();
    EXPECT_EQ(before.count("a"), 1u);
    EXPECT_EQ(before.count("b"), 0u);

    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PrefMap after = OnDisk();
    EXPECT_EQ(after.count("a"), 0u);
    ASSERT_EQ(after.count("b"), 1u);
    EXPECT_TRUE(SameValue(after.at("b"), std::string("two")));

    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

// A missing count starts from 0 and becomes 1. At INT_MAX the value stays put, while INT_MAX - 1
// can still take its last step.
TEST_F(PlayerPrefsTest, CountsStopAtTheLargestIntInsteadOfWrapping) {
    struct Case {
        std::optional<int> stored;
        int next;
    };
    const Case cases[] = {
        {std::nullopt, 1}, {41, 42}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN + 1}};
    for (const Case& c : cases) {
        // Removes the count left by the previous case, so a case without a stored value really
        // starts from a missing key.
        PlayerPrefs::DeleteKey("n");
        if (c.stored) PlayerPrefs::SetInt("n", *c.stored);
        EXPECT_EQ(PlayerPrefs::IncrementInt("n"), c.next);
        EXPECT_EQ(PlayerPrefs::GetInt("n"), c.next);
    }
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesTheFileAtTheNextSave) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    // Both the clear and the new key are still pending, so the file keeps "a" and "b". The save
    // must clear before it writes "c"; the other way round "c" would be lost as well.
    EXPECT_EQ(OnDisk().size(), 2u);
    ASSERT_TRUE(PlayerPrefs::Save());
    PrefMap disk = OnDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_TRUE(SameValue(disk.at("c"), 3));
}

TEST_F(PlayerPrefsTest, ChangesMadeBeforeOpenLandOnTopOfTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetInt("replaced", 1);
    PlayerPrefs::SetInt("removed", 1);
    // The close inside writes the three keys to the file, then memory is emptied. What follows is
    // therefore recorded with no knowledge of the file.
    ResetPrefs();

    PlayerPrefs::SetInt("replaced", 2);
    PlayerPrefs::DeleteKey("removed");
    PlayerPrefs::SetInt("early", 3);
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("replaced"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("removed"));
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PrefMap disk = OnDisk();
    // "kept" from the file, "replaced" with its new value, and "early": three keys, with "removed"
    // gone. The early delete has to be remembered as a change, or loading the file would bring
    // that key back.
    EXPECT_EQ(disk.size(), 3u);
    EXPECT_TRUE(SameValue(disk.at("replaced"), 2));
    EXPECT_EQ(disk.count("removed"), 0u);
}

// The child saves, tells the parent, makes one more change it never saves, and is killed mid-run.
TEST_F(PlayerPrefsTest, SavedChangesSurviveAKilledProcess) {
    constexpr int KEYS = 50;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // No database is open at this point, and that matters: a SQLite connection must not be carried
    // across a fork. The child opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        char status = 'S';
        if (!PlayerPrefs::Open(_file)) status = 'O';
        for (int i = 0; i < KEYS; ++i) {
            PlayerPrefs::SetInt("int." + std::to_string(i), i * 7);
            PlayerPrefs::SetString("str." + std::to_string(i),
                                   std::string(100, static_cast<char>('a' + i % 26)));
        }
        PlayerPrefs::SetFloat("float", 0.3f);
        // Tried only after a good open, so an 'O' is not overwritten by an 'F'.
        if (status == 'S' && !PlayerPrefs::Save()) status = 'F';
        PlayerPrefs::SetInt("unsaved", 1);
        // _exit ends the child at once, without running the exit handlers it inherited from the
        // test program.
        if (write(fds[1], &status, 1) != 1) _exit(3);
        // pause returns after a handled signal, hence the loop. The child must never close the
        // store in an orderly way, or there would be no crash to recover from.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies early shows up as end of
    // file: poll wakes, read returns 0 and signalled is false. The 20 second limit covers a child
    // that hangs.
    close(fds[1]);
    pollfd pfd{fds[0], POLLIN, 0};
    char status = 0;
    bool signalled = poll(&pfd, 1, 20000) == 1 && read(fds[0], &status, 1) == 1;
    close(fds[0]);
    // Killed and reaped before the asserts, so a failed assert does not leave a process behind.
    kill(child, SIGKILL);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    ASSERT_TRUE(signalled) << "the child never reported back";
    ASSERT_EQ(status, 'S') << "O: open failed, F: save failed";
    ASSERT_TRUE(WIFSIGNALED(waitStatus));
    // The save is still only in the journal, so reopening exercises crash recovery.
    EXPECT_GT(fs::file_size(_file.string() + "-wal"), 0u);

    ASSERT_TRUE(PlayerPrefs::Open(_file));
    for (int i = 0; i < KEYS; ++i) {
        // The default is -1 because the value for i = 0 is 0, which a default of 0 could not tell
        // from a missing key.
        EXPECT_EQ(PlayerPrefs::GetInt("int." + std::to_string(i), -1), i * 7);
        EXPECT_EQ(PlayerPrefs::GetString("str." + std::to_string(i)),
                  std::string(100, static_cast<char>('a' + i % 26)));
    }
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.3f);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

struct CorruptCase {
    const char* name;
    // Turns a good, closed prefs file into a bad one.
    void (*damage)(const fs::path& file);
};

// Each entry must lead to the same outcome in the test below, whether the file is unreadable from
// the first byte or only deeper in.
const CorruptCase CORRUPT_CASES[] = {
    {"garbage",
     [](const fs::path& f) {
         // A fixed sequence, 7, 138, 18 and so on, so every run sees the same bytes.
         std::string bytes;
         for (int i = 0; i < 5000; ++i)
             bytes += static_cast<char>((i * 131 + 7) % 251);
         WriteBytes(f, bytes);
         // The journal is replaced too, so the test can check that it moves along with its
         // database.
         WriteBytes(f.string() + "-wal", "not a journal either");
     }},
    {"header then garbage",
     [](const fs::path& f) {
         // The length of 16 keeps the nul that ends the SQLite header string. The file then looks
         // like a database until its next fields are read.
         WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(8000, '\x5a'));
     }},
    {"damaged pages",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         ASSERT_GT(bytes.size(), 8u * 4096);
         // Overwrites bytes 8192 to 24575 and leaves the header as it was, so the damage lies in
         // the contents and not in the part that identifies the file.
         for (size_t i = 2 * 4096; i < 6 * 4096; ++i)
             bytes[i] = static_cast<char>(0xab);
         WriteBytes(f, bytes);
     }},
    {"tables without a schema version",
     [](const fs::path& f) {
         // user_version lives in the header at offset 60, big-endian; a newer one is not damage.
         std::string bytes = ReadBytes(f);
         // The number fills bytes 60 to 63, so this is its lowest byte: a version from 1 to 255
         // becomes 0 while the tables stay.
         bytes[63] = 0;
         WriteBytes(f, bytes);
     }},
};

TEST_F(PlayerPrefsTest, CorruptFileIsMovedAsideAndPlayGoesOnEmpty) {
    for (auto& c : CORRUPT_CASES) {
        SCOPED_TRACE(c.name);
        // The previous case left a new file and a moved one in the folder. Both go, so exactly one
        // moved file can be expected each time.
        ResetPrefs();
        fs::remove_all(_file.parent_path());

        // A good file big enough to span many pages, then damaged.
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        // 400 values of 200 bytes are 80,000 bytes before keys and overhead, well above the 8
        // pages of 4096 that the page damage needs.
        for (int i = 0; i < 400; ++i)
            PlayerPrefs::SetString("key." + std::to_string(i), std::string(200, 'v'));
        PlayerPrefs::Close();
        ResetPrefs();
        // A clean close leaves no journal. If one remained, it could hold good copies of the pages
        // about to be damaged.
        ASSERT_FALSE(fs::exists(_file.string() + "-wal"));
        c.damage(_file);
        // Copied before Open runs, to prove later that the damaged file was kept byte for byte and
        // not repaired or rewritten.
        std::string damaged = ReadBytes(_file);
        bool hadWal = fs::exists(_file.string() + "-wal");
        std::string wal = hadWal ? ReadBytes(_file.string() + "-wal") : "";

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        EXPECT_TRUE(PlayerPrefs::AllAsText().empty());

        auto moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), damaged);
        if (hadWal) {
            EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), wal);
        }
        EXPECT_EQ(log.Count(LogType::Error), 1);
        bool named = false;
        for (auto& m : log.Messages())
            named |= m.type == LogType::Error && m.message.find(_file.string()) != std::string::npos &&
                     m.message.find(moved[0].string()) != std::string::npos;
        EXPECT_TRUE(named) << "the error names the file and where it went";

        // The replacement must be a working file, and must hold nothing from the damaged one.
        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        PrefMap disk = OnDisk();
        EXPECT_EQ(disk.size(), 1u);
        EXPECT_EQ(disk.count("fresh"), 1u);
    }
}

TEST_F(PlayerPrefsTest, UnopenableFileLeavesPrefsInMemoryAndTouchesNothing) {
    fs::create_directories(_dir / "blocker");
    WriteBytes(_dir / "file", "a file, not a folder");
    // Two ways to fail: the parent of the first path is a regular file, so no folder can be made
    // there, and the second path is itself a folder.
    const fs::path cases[] = {_dir / "file" / "prefs.db", _dir / "blocker"};
    for (auto& path : cases) {
        SCOPED_TRACE(path.string());
        ResetPrefs();
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Open(path));
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        ASSERT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring(path.string()));

        PlayerPrefs::SetInt("a", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(ReadBytes(_dir / "file"), "a file, not a folder");
    EXPECT_TRUE(fs::is_directory(_dir / "blocker"));
    // Just "blocker" and "file": the failed opens created nothing and moved nothing aside, unlike
    // the handling of a corrupt file.
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()), 2);
}

TEST_F(PlayerPrefsTest, FailedSaveIsLoggedAndRetriedLater) {
    auto owned = std::make_unique<ScriptedStore>(PrefMap{{"old", 1}, {"gone", 2}});
    // Ownership passes to PlayerPrefs on the next line, and this pointer is how the test still
    // reaches the store. It is last used just before Close.
    ScriptedStore* store = owned.get();
    ASSERT_TRUE(PlayerPrefs::Open(std::move(owned)));
    PlayerPrefs::SetInt("new", 3);
    PlayerPrefs::DeleteKey("gone");

    LogCapture log;
    store->Fail = true;
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("/scripted/prefs.db"));
    EXPECT_TRUE(log.ContainsSubstring("disk full"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 3);

    store->Fail = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(store->Batches.size(), 2u);
    // The failed batch must come back whole. "gone" is listed first although "new" was set before
    // it, and a change without a value is a delete.
    const PrefBatch& retry = store->Batches[1];
    EXPECT_FALSE(retry.ClearAll);
    ASSERT_EQ(retry.Changes.size(), 2u);
    EXPECT_EQ(retry.Changes[0].Key, "gone");
    EXPECT_FALSE(retry.Changes[0].Value.has_value());
    EXPECT_EQ(retry.Changes[1].Key, "new");
    EXPECT_TRUE(SameValue(*retry.Changes[1].Value, 3));

    // Nothing left to write: no transaction at all.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store->Batches.size(), 2u);

    // A change whose save fails at Close is written by the next store opened.
    PlayerPrefs::SetInt("late", 4);
    store->Fail = true;
    PlayerPrefs::Close();
    // One error from the failed Save and one from the failed Close.
    EXPECT_EQ(log.Count(LogType::Error), 2);
    auto next = std::make_unique<ScriptedStore>(PrefMap{});
    ScriptedStore* nextStore = next.get();
    ASSERT_TRUE(PlayerPrefs::Open(std::move(next)));
    EXPECT_EQ(PlayerPrefs::GetInt("late"), 4);
    // "new" did reach the first store, so it is no longer pending and must not be carried into
    // this one. Only "late" is.
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(nextStore->Batches.size(), 1u);
    ASSERT_EQ(nextStore->Batches[0].Changes.size(), 1u);
    EXPECT_EQ(nextStore->Batches[0].Changes[0].Key, "late");
}

TEST_F(PlayerPrefsTest, AllAsTextIsSortedWithShortestFloats) {
    PlayerPrefs::SetFloat("b.tenth", 0.1f);
    PlayerPrefs::SetInt("a.int", -42);
    PlayerPrefs::SetFloat("c.whole", 3.0f);
    PlayerPrefs::SetFloat("d.big", 16777216.0f);
    PlayerPrefs::SetFloat("e.small", 1e-45f);
    PlayerPrefs::SetString("f.string", "x=y z");
    PlayerPrefs::SetInt("Z.upper", 0);
    // Keys sort by byte value, which puts the capital Z before every lowercase letter. Floats use
    // the shortest text that reads back the same, so 3.0f is "3" and the smallest denormal is
    // "1e-45".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Z.upper", "0"},      {"a.int", "-42"},     {"b.tenth", "0.1"},    {"c.whole", "3"},
        {"d.big", "16777216"}, {"e.small", "1e-45"}, {"f.string", "x=y z"},
    };
    EXPECT_EQ(PlayerPrefs::AllAsText(), expected);
}

} // namespace

namespace {

TEST_F(PlayerPrefsTest, AnUnreadableRowIsSkippedByNameAndTheRestIsKept) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetString("broken.key", "a text value");
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::Close();
    ResetPrefs();
    // The row's kind byte (2, string) follows its key; 0 makes it an int holding a text.
    std::string bytes = ReadBytes(_file);
    // The kind byte is added as a separate character because a hex escape takes every hex digit
    // after it: "\x02a" would be the single byte 0x2a.
    const std::string row = std::string("broken.key") + '\x02' + "a text value";
    const size_t at = bytes.find(row);
    ASSERT_NE(at, std::string::npos);
    // "broken.key" is 10 bytes long, so this offset lands on the kind byte.
    bytes[at + 10] = '\0';
    WriteBytes(_file, bytes);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_FALSE(PlayerPrefs::HasKey("broken.key"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("key 'broken.key' has an unexpected type"));
    // One bad row is not treated as a corrupt file: the database stays in place and can still be
    // saved to.
    EXPECT_TRUE(MovedAside().empty());
    PlayerPrefs::SetInt("level", 13);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_EQ(std::get<int>(OnDisk().at("level")), 13);
}

TEST_F(PlayerPrefsTest, AZeroByteFileIsSaidAndUsedAsANewOne) {
    // Open would normally create the folder, but here the empty file has to exist before it runs.
    fs::create_directories(_file.parent_path());
    WriteBytes(_file, "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_TRUE(log.ContainsSubstring("is empty (0 bytes)"));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

} // namespace

namespace {

// Read-only until told otherwise, as a store over a folder that cannot be written.
class ReadOnlyScriptedStore : public ScriptedStore {
public:
    using ScriptedStore::ScriptedStore;
    bool IsReadOnly() const override { return ReadOnly; }
    const std::string& ReadOnlyReason() const override { return _why; }
    // Fail is set again from ReadOnly on every call, so a test switches this store through
    // ReadOnly alone. Attempts are still recorded by the base class.
    bool Apply(const PrefBatch& batch, std::string* error) override {
        Fail = ReadOnly;
        return ScriptedStore::Apply(batch, error);
    }
    bool ReadOnly = true;

private:
    std::string _why = "read-only folder";
};

TEST_F(PlayerPrefsTest, AReadOnlyStoreIsSaidOnceAndEverySaveRetriesUntilItWrites) {
    auto owned = std::make_unique<ReadOnlyScriptedStore>(PrefMap{{"level", 7}});
    ReadOnlyScriptedStore* store = owned.get();
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(std::move(owned)));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7) << "saved progress is read";
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("cannot be written (read-only folder)"));
    for (int level = 8; level <= 10; ++level) {
        PlayerPrefs::SetInt("level", level);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    // Still the one error from Open: the three failed saves add none, whereas a failed save on a
    // store that is not read-only is logged.
    EXPECT_EQ(log.Count(LogType::Error), 1) << "said once";
    EXPECT_EQ(store->Batches.size(), 3u) << "each save tried again";
    store->ReadOnly = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    // Levels 8, 9 and 10 were all pending under one key, so the save that succeeds carries a
    // single change with the last value.
    ASSERT_EQ(store->Batches.back().Changes.size(), 1u);
    EXPECT_EQ(std::get<int>(*store->Batches.back().Changes[0].Value), 10);
}

} // namespace
