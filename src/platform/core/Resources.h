// Authored data by path under assets/Resources: templates ("LevelData/LevelStage_7" reads
// LevelData/LevelStage_7.json once and keeps it), and files of other kinds for the loaders of
// sounds and images. A missing resource is an empty result, not a crash. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class GameObject;

class Resources {
public:
    // The parsed template (never awake, never updated), or null when missing or broken (a
    // broken one logs its error naming file, JSON path and expectation).
    static GameObject* Load(const std::string& path);
    // The file for a resource path with one of the given extensions (".wav", ".png").
    static std::optional<std::filesystem::path> FindFile(const std::string& path, const std::string& extension);
    static void UnloadUnusedAssets(); // drops cached templates
    // Root of authored data: RAGDOLL_ASSETS in the environment, else the build's asset folder.
    static std::filesystem::path AssetRoot();
    static void SetAssetRoot(std::filesystem::path root);
};

} // namespace platform
