/*
 * Keeps typed preferences in one in-memory map and passes changes to a PreferenceStore in batches.
 * Setters and deletes touch only memory and mark the key dirty; typed reads never go to the store.
 * Save turns the marks into one batch and clears them only once the store accepts it, while Open
 * lays pending marks over what the new store loads. With no store open, reads and writes still
 * work and Save returns false. The state has no lock, so calls must not overlap across threads.
 */
#include "platform/core/PlayerPrefs.h"

#include "platform/core/Debug.h"
#include "platform/core/NumberText.h"
#include "platform/core/PreferenceStore.h"

#include <limits>
#include <set>
#include <system_error>

namespace platform {

namespace {

// A dirty key found in Values is a write; a dirty key missing from Values is a deletion. Save and
// Open both rely on this, so a change to Values must mark its key or set ClearPending.
struct PrefsState {
    PrefMap Values;                           // what reads see
    std::set<std::string, std::less<>> Dirty; // keys changed since the last good save
    bool ClearPending = false;                // DeleteAll since the last good save
    std::unique_ptr<PreferenceStore> Store;   // null: memory only
    bool ReadOnlyNoted = false;               // said once that saves stay in memory
};

// Built on first call, so code running during static initialisation can use preferences too.
PrefsState& S() {
    static PrefsState s;
    return s;
}

// Replaces the type along with the value, and marks the key dirty even when the value is the same
// as before.
void Put(std::string_view key, PrefValue value) {
    auto& s = S();
    auto it = s.Values.find(key);
    if (it != s.Values.end())
        it->second = std::move(value);
    else
        s.Values.emplace(std::string(key), std::move(value));
    if (s.Dirty.find(key) == s.Dirty.end()) s.Dirty.emplace(key);
}

// Null both for an absent key and for one holding another type: after SetInt("a", 1),
// GetFloat("a", 2) returns 2, with no conversion. The pointer goes into the map, so use it before
// the entry changes.
template <typename T> const T* Find(std::string_view key) {
    auto& values = S().Values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Typed, the int 5 gives "int:5", the string "int:5" gives "str:int:5" and the string "hello"
// stays as it is. Untyped, the int 5 and the string "5" look alike.
std::string ToText(const PrefValue& value, bool typed) {
    if (auto* i = std::get_if<int>(&value)) return (typed ? "int:" : "") + std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return (typed ? "float:" : "") + NumberText::Shortest(*f);
    const std::string& text = std::get<std::string>(value);
    // A string that looks typed is marked, so the text reads back as the same string.
    if (typed)
        for (const char* prefix : {"int:", "float:", "str:"})
            if (text.rfind(prefix, 0) == 0) return "str:" + text;
    return text;
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string value) {
    Put(key, std::move(value));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* v = Find<int>(key);
    return v ? *v : defaultValue;
}

// An absent key, or one holding a float or string, counts as 0 and becomes the int 1. At the
// largest int the value stays put, as signed overflow is undefined.
int PlayerPrefs::IncrementInt(std::string_view key) {
    const int n = GetInt(key, 0);
    const int next = n == std::numeric_limits<int>::max() ? n : n + 1;
    SetInt(key, next);
    return next;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return S().Values.find(key) != S().Values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& s = S();
    auto it = s.Values.find(key);
    if (it != s.Values.end()) s.Values.erase(it);
    // Marked even when memory has no such key: before Open the file may still hold it.
    if (s.Dirty.find(key) == s.Dirty.end()) s.Dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    s.Values.clear();
    // The pending clear covers every earlier change; keys set afterwards are marked again and
    // travel in the same batch.
    s.Dirty.clear();
    // Also covers keys the file holds that memory never saw (DeleteAll before Open).
    s.ClearPending = true;
}

bool PlayerPrefs::Save() {
    auto& s = S();
    if (!s.Store) return false;
    if (s.Dirty.empty() && !s.ClearPending) return true;

    PrefBatch batch;
    batch.ClearAll = s.ClearPending;
    batch.Changes.reserve(s.Dirty.size());
    // Setting a and deleting b gives {a, value} and {b, nullopt}. After DeleteAll the same calls
    // give ClearAll with a alone, since the clear already removes b.
    for (auto& key : s.Dirty) {
        auto it = s.Values.find(key);
        if (it != s.Values.end())
            batch.Changes.push_back({key, it->second});
        else if (!batch.ClearAll)
            batch.Changes.push_back({key, std::nullopt});
    }

    std::string error;
    // Failure leaves the marks alone, so the next Save builds the batch again with the values
    // current by then.
    if (!s.Store->Apply(batch, &error)) {
        // A file known to be read-only was said so at Open; every save after that is a retry.
        if (!s.Store->IsReadOnly() || !s.ReadOnlyNoted)
            Debug::LogError("PlayerPrefs: saving " + s.Store->File().string() + " failed (" + error +
                            "); the changes stay pending");
        s.ReadOnlyNoted = s.ReadOnlyNoted || s.Store->IsReadOnly();
        return false;
    }
    if (s.ReadOnlyNoted) {
        Debug::Log("PlayerPrefs: " + s.Store->File().string() + " can be written again; the kept changes are saved");
        s.ReadOnlyNoted = false;
    }
    s.Dirty.clear();
    s.ClearPending = false;
    return true;
}

bool PlayerPrefs::HasPendingChanges() {
    return !S().Dirty.empty() || S().ClearPending;
}

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    // Pending changes go to the old store first; left pending, they would be laid over the new
    // file as well.
    Close();
    std::string error;
    auto store = CreateSqlitePreferenceStore(file, &error);
    if (!store) {
        Debug::LogError("PlayerPrefs: cannot open " + file.string() + " (" + error +
                        "); preferences are kept in memory only");
        return false;
    }
    return Open(std::move(store));
}

bool PlayerPrefs::Open(std::unique_ptr<PreferenceStore> store) {
    Close();
    if (!store) return false;
    PrefMap loaded;
    std::string error;
    if (!store->LoadAll(loaded, &error)) {
        Debug::LogError("PlayerPrefs: cannot read " + store->File().string() + " (" + error +
                        "); preferences are kept in memory only");
        return false;
    }

    // Saved values are the base; changes still pending (made before Open, or a failed save at the
    // last Close) go on top and stay pending so the next Save writes them here.
    auto& s = S();
    // With a=1 and b=2 in the store, a pending DeleteKey("a") leaves b=2; a pending DeleteAll
    // followed by SetInt("c", 3) leaves only c=3.
    if (s.ClearPending) loaded.clear();
    for (auto& key : s.Dirty) {
        auto it = s.Values.find(key);
        if (it != s.Values.end())
            loaded.insert_or_assign(key, it->second);
        else
            loaded.erase(key);
    }
    // Memory is replaced only after a successful load, which also drops clean values left from an
    // earlier store.
    s.Values = std::move(loaded);
    s.ReadOnlyNoted = false;
    if (store->IsReadOnly()) {
        Debug::LogError("PlayerPrefs: " + store->File().string() + " cannot be written (" +
                        store->ReadOnlyReason() +
                        "); the saved preferences are read from it, changes are kept in memory and saving is "
                        "tried again with each save");
        s.ReadOnlyNoted = true;
    }
    s.Store = std::move(store);
    return true;
}

// The store is released even if the save fails. Values and unsaved marks stay in memory, so reads
// go on working.
void PlayerPrefs::Close() {
    auto& s = S();
    if (!s.Store) return;
    Save();
    s.Store.reset();
}

bool PlayerPrefs::IsOpen() {
    return S().Store != nullptr;
}

// Works apart from the shared state, so unsaved changes don't show; on failure `out` is left
// empty.
bool PlayerPrefs::ReadFileAsText(const std::filesystem::path& file,
                                 std::vector<std::pair<std::string, std::string>>& out, std::string& error,
                                 bool typed) {
    PrefMap values;
    out.clear();
    if (!ReadSqlitePreferences(file, values, &error)) return false;
    for (auto& [key, value] : values)
        out.emplace_back(key, ToText(value, typed));
    return true;
}

std::vector<std::pair<std::string, std::string>> PlayerPrefs::AllAsText(bool typed) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(S().Values.size());
    for (auto& [key, value] : S().Values)
        out.emplace_back(key, ToText(value, typed));
    return out;
}

} // namespace platform
