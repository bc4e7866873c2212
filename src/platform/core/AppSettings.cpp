#include "platform/core/AppSettings.h"

#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

namespace platform {

AppSettings& AppSettings::Current() {
    static AppSettings s;
    return s;
}

std::filesystem::path AppSettings::DefaultFile() { return Resources::AssetRoot() / "config" / "settings.json"; }

bool AppSettings::Parse(const std::string& text, AppSettings& out, std::string& error) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    AppSettings s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "remote_config_url") {
            if (!it->is_string()) return error = "remote_config_url: expected a string", false;
            s.remoteConfigUrl = it->get<std::string>();
        } else if (k == "firebase_available") {
            if (!it->is_boolean()) return error = "firebase_available: expected true or false", false;
            s.firebaseAvailable = it->get<bool>();
        } else if (k == "test_ad_network") {
            if (!it->is_object()) return error = "test_ad_network: expected an object", false;
            s.testAdNetwork = *it;
        } else {
            error = "unknown key '" + k + "'";
            return false;
        }
    }
    out = std::move(s);
    return true;
}

bool AppSettings::LoadFile(const std::filesystem::path& file, AppSettings& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string inner;
    if (!Parse(ss.str(), out, inner)) {
        error = file.string() + ": " + inner;
        return false;
    }
    return true;
}

} // namespace platform
