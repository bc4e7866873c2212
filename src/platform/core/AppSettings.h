// The program's settings file (--config FILE, default assets/config/settings.json): remote
// configuration URL, service stand-in behaviour. Unknown keys are an error naming the key.
// Read once at start; main thread only.
#pragma once

#include "platform/core/Fields.h"

#include <filesystem>
#include <string>

namespace platform {

struct AppSettings {
    std::string remoteConfigUrl;        // empty: no remote source
    bool firebaseAvailable = true;      // outcome of the local dependency check
    Json testAdNetwork = Json::object(); // behaviour of the local mediation network

    // False with a one-line error naming the file and what was wrong.
    static bool LoadFile(const std::filesystem::path& file, AppSettings& out, std::string& error);
    static bool Parse(const std::string& text, AppSettings& out, std::string& error);
    static AppSettings& Current();
    static std::filesystem::path DefaultFile();
};

} // namespace platform
