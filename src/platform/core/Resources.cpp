/*
 * Turns resource paths into files under the asset root and builds a template from JSON the first
 * time it is asked for. Load checks the cache first, then goes through FindFile and AssetRoot, so
 * a new root must also empty the cache. Each cached template sits in its own Scene; clearing the
 * cache destroys it, so pointers from Load must not outlive that.
 */
#include "platform/core/Resources.h"

#include "platform/core/AssetName.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLoader.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace platform {

namespace {
struct Cached {
    std::unique_ptr<Scene> holder;
    GameObject* root = nullptr;
};
std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> c;
    return c;
}
std::filesystem::path& RootOverride() {
    static std::filesystem::path p;
    return p;
}
} // namespace

std::filesystem::path Resources::AssetRoot() {
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("RAGDOLL_ASSETS"); env && *env) return env;
    return RAGDOLL_ASSET_DIR;
}

void Resources::SetAssetRoot(std::filesystem::path root) {
    RootOverride() = std::move(root);
    UnloadUnusedAssets();
}

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path, const std::string& extension) {
    if (!AssetNameProblem(path).empty()) return std::nullopt;
    auto file = AssetRoot() / "Resources" / (path + extension);
    // With an error code, a failing file check reads as a missing file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

GameObject* Resources::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.root;
    auto file = FindFile(path, ".json");
    if (!file) return nullptr;
    Cached entry;
    entry.holder = std::make_unique<Scene>(path, file->string(), false);
    std::vector<GameObject*> roots;
    std::string error;
    TemplateLoader::InProgress().insert(path);
    bool ok = TemplateLoader::BuildFile(file->string(), "Resources/" + path + ".json", *entry.holder, roots, error);
    // Unmarked before the result is tested, so a failed build leaves no mark behind.
    TemplateLoader::InProgress().erase(path);
    if (!ok) {
        Debug::LogError(error);
        return nullptr;
    }
    // Failures and empty files are not cached; the next Load reads the file again.
    if (roots.empty()) return nullptr;
    entry.root = roots.front();
    GameObject* root = entry.root;
    cache[path] = std::move(entry);
    return root;
}

void Resources::UnloadUnusedAssets() { Cache().clear(); }

} // namespace platform
