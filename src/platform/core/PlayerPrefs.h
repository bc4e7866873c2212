// Persistent key-value preferences (int, float, string under string keys), read from memory and
// written to the data folder's prefs.db on Save or at the orderly close. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class PreferenceStore;

// Before Open (or when the file cannot be opened) the prefs live in memory only. Changes made then
// are kept pending and land on top of the file's contents at Open, as if made after it.
class PlayerPrefs {
public:
    // Reading a key stored with another type gives the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Counts one more under `key` (an int, 0 when absent) and gives the new count; at the largest
    // int it stays there instead of wrapping.
    static int IncrementInt(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every pending change in one transaction, on disk when it returns true. On false (memory
    // only, or the write failed and was logged) the changes stay pending and the next Save retries.
    static bool Save();
    // Changes made since the last good save (or Open) wait to be written.
    static bool HasPendingChanges();

    // Loads <file> (creating its folder and the file if missing); false, with one logged error, when it
    // cannot be opened, and the prefs go on in memory. A corrupt file is moved aside (logged) and play
    // goes on with empty prefs in a fresh file. A file that cannot be written (or one a newer version
    // wrote) is read, said so once, and changes stay pending in memory, each Save retrying. An open
    // file is closed first.
    static bool Open(const std::filesystem::path& file);
    // Same, over a store built elsewhere (tests use scripted ones).
    static bool Open(std::unique_ptr<PreferenceStore> store);
    // Saves pending changes and lets the file go. Values stay readable in memory afterwards.
    static void Close();
    static bool IsOpen();

    // Every preference sorted by key, its value as text: ints in decimal, floats in the shortest form
    // that reads back to the same float, strings as they are. `typed` says the type too: "int:5",
    // "float:0.5", and "str:" before a string that itself begins with one of the three prefixes.
    static std::vector<std::pair<std::string, std::string>> AllAsText(bool typed = false);
    // The same for a prefs file, read without creating or changing anything (a missing file reads as
    // empty). False with one line in `error` when it cannot be read.
    static bool ReadFileAsText(const std::filesystem::path& file,
                               std::vector<std::pair<std::string, std::string>>& out, std::string& error,
                               bool typed = false);
};

} // namespace platform
