// A throw-away asset root for one test: write the Resources files it needs, and the engine reads
// them instead of the game's own; the game's root comes back when it goes.
#pragma once

#include "platform/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-assets-XXXXXX").string();
        if (mkdtemp(pattern.data())) _root = pattern;
        std::filesystem::create_directories(_root / "Resources");
        platform::Resources::SetAssetRoot(_root);
        platform::Resources::UnloadUnusedAssets();
    }
    ~TempAssets() {
        platform::Resources::UnloadUnusedAssets();
        platform::Resources::SetAssetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    // `path` below Resources, e.g. "DefaultConfigValue.json".
    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(_root / "Resources" / path) << text;
    }

private:
    std::filesystem::path _root;
};

} // namespace testsupport
