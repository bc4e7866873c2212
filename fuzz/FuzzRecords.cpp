// Saved records and the settings file: whatever reads must write back to text that reads to the
// same record, and a refusal must say why and leave the record as it was.
#include "Tessarine/Firebase/CacheRemoteConfigData.h"
#include "VarkoGames/UserSaveData/UserDataLevel.h"
#include "game/sound/UserSettingData.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/JsonMapper.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace platform;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_records: %s\n", what);
    std::abort();
}

template <class T> void RoundTrip(std::string_view text) {
    T record{};
    const std::string before = JsonMapper::ToJson(record);
    std::string error;
    if (!JsonMapper::FromJsonOverwrite(text, record, &error)) {
        Check(!error.empty(), "a refusal without a reason");
        Check(JsonMapper::ToJson(record) == before, "a refused read changed the record");
        return;
    }
    const std::string written = JsonMapper::ToJson(record);
    T again{};
    Check(JsonMapper::FromJsonOverwrite(written, again, &error), "a written record does not read back");
    Check(JsonMapper::ToJson(again) == written, "a record changed on its way through text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<VarkoGames::UserSaveData::UserDataLevel>(text);
    RoundTrip<UserSettingData>(text);
    RoundTrip<Tessarine::FirebaseManagerNS::CacheRemoteConfigData>(text);

    AppSettings settings;
    std::string error;
    if (!AppSettings::Parse(text, settings, error)) {
        Check(!error.empty() && error.find('\n') == std::string::npos, "a settings error not on one line");
        return 0;
    }
    // What was read writes back (as the file would be written by hand) and reads the same; the ad
    // network's block has its own reader and is left out.
    Json j = Json::object();
    j["remote_config_url"] = settings.remoteConfigUrl;
    j["firebase_available"] = settings.firebaseAvailable;
    AppSettings again;
    Check(AppSettings::Parse(j.dump(-1, ' ', false, Json::error_handler_t::replace), again, error),
          "settings do not read back");
    Check(again.firebaseAvailable == settings.firebaseAvailable, "firebase_available changed on its way through text");
    return 0;
}
