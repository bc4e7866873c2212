// One saved record in one preference key: loaded on first use, written back with an
// immediate flush. Main thread only.
#pragma once

#include "VarkoGames/UserSaveData/JsonSaveData.h"

#include "platform/core/Debug.h"
#include "platform/core/JsonMapper.h"
#include "platform/core/PlayerPrefs.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace VarkoGames::UserSaveData {

template <class TS>
class UserSaveManager {
    static_assert(std::is_base_of_v<JsonSaveData, TS> && std::is_default_constructible_v<TS>);

public:
    virtual ~UserSaveManager() = default;

    virtual const TS& Data() const { return data(); }
    virtual std::string GetKey() const { throw std::logic_error("UserSaveManager::GetKey is not implemented"); }

    // A missing key gives the default record, stored at once. A broken text is copied to
    // "<key>_CORRUPT" (logged) and the key is overwritten with the default record, so play
    // goes on and the old text is not lost.
    virtual void Load() {
        const std::string key = GetKey();
        std::string text = platform::PlayerPrefs::GetString(key, "");
        if (!text.empty()) {
            TS loaded;
            std::string error;
            if (platform::JsonMapper::FromJsonOverwrite(text, loaded, &error)) {
                set_data(std::move(loaded));
                return;
            }
            platform::Debug::LogError("Saved data under " + key + " cannot be read (" + error +
                                      "); starting from defaults, the old text is kept under " + key +
                                      "_CORRUPT");
            platform::PlayerPrefs::SetString(key + "_CORRUPT", text);
            set_data(TS{});
            Save();
            return;
        }
        set_data(TS{});
        Save();
    }

    virtual void Save() {
        platform::PlayerPrefs::SetString(GetKey(), data().ToJson());
        platform::PlayerPrefs::Save();
    }

    template <class M>
    static std::unique_ptr<M> MakeInstance() {
        auto m = std::make_unique<M>();
        m->Load();
        return m;
    }

protected:
    virtual const TS& data() const { return _data; }
    virtual TS& data() { return _data; }
    virtual void set_data(TS value) {
        _data = std::move(value);
        _data.Init();
    }

private:
    TS _data;
};

} // namespace VarkoGames::UserSaveData
