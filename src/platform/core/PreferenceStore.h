// Where the preferences live between runs: reads them all at once, writes a batch of changes at once.
// Owned by PlayerPrefs; main thread only. Backends implement it; core code sees only this interface.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A stored value; its type is part of it (reading an int as a float is a miss, not a conversion).
using PrefValue = std::variant<int, float, std::string>;

// Keyed by preference key, sorted by bytes. Transparent, so string_view keys look up without a copy.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// One change of a save: the key's new value, or its removal when Value is empty.
struct PrefChange {
    std::string Key;
    std::optional<PrefValue> Value;
};

// Everything one save writes.
struct PrefBatch {
    bool ClearAll = false;           // remove every stored key before applying Changes
    std::vector<PrefChange> Changes; // in order; a key appears at most once
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The file behind the store, for messages.
    virtual const std::filesystem::path& File() const = 0;

    // Every stored preference. False, with the reason in *error, when the store cannot be read.
    virtual bool LoadAll(PrefMap& values, std::string* error) = 0;

    // Applies the whole batch in one transaction, on disk when this returns true.
    // On false nothing of the batch was applied and *error says why.
    virtual bool Apply(const PrefBatch& batch, std::string* error) = 0;

    // Opened only for reading (the file or its folder cannot be written, or a later version of the
    // game wrote it); Apply then tries to get a writable file again and fails while it cannot.
    virtual bool IsReadOnly() const { return false; }
    virtual const std::string& ReadOnlyReason() const {
        static const std::string none;
        return none;
    }
};

// The SQLite file store (backend/sqlite). Creates the folder and the file when missing; a file that is
// not a usable preferences database is moved aside to "<file>.corrupt-<unix time>" (logged) and
// replaced by a fresh one. A file that cannot be written, or one of a newer schema, opens read-only
// and is never moved. Rows of an unexpected type are skipped with an error naming their key.
// Null, with the reason in *error, when the file cannot be opened at all.
std::unique_ptr<PreferenceStore> CreateSqlitePreferenceStore(const std::filesystem::path& file,
                                                             std::string* error);

// Every preference in the file, read without creating, moving or changing anything. A missing file
// reads as empty. False, with one line in *error, when it exists and cannot be read.
bool ReadSqlitePreferences(const std::filesystem::path& file, PrefMap& values, std::string* error);

} // namespace platform
