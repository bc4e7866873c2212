// Screens for screen-manager tests: a throw-away asset root holding the game's own manager
// templates and the scenes a test writes, and a screen controller that journals its life.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "Tessarine/ScenesManager/ManagerObject.h"

#include "platform/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// A function-local static in an inline function is one object for the whole program, so the test
// source and TestScreen's hooks see the same journal. Entries pile up until a ScreenAssets is
// constructed, which clears them.
inline std::vector<std::string>& ScreenJournal() {
    static std::vector<std::string> j;
    return j;
}

// Each life-cycle hook appends "<sceneName>.<hook>" to the journal, so a test can compare the
// order of events across several screens: a screen named Shop that is shown leaves "Shop.OnShown".
class TestScreen : public Tessarine::ScenesManager::Controller {
public:
    std::string sceneName;
    bool keepOnBack = false;
    std::any lastData;

    std::string SceneName() const override { return sceneName; }
    void OnActive(const std::any& data) override {
        lastData = data;
        Note("OnActive");
    }
    void OnShown() override { Note("OnShown"); }
    void OnHidden() override { Note("OnHidden"); }
    void OnReFocus() override { Note("OnReFocus"); }
    void OnKeyBack() override {
        Note("OnKeyBack");
        // The key is journalled before the base class acts, so whatever the base handling triggers
        // is recorded after it. With keepOnBack set the base is not called at all.
        if (!keepOnBack) Controller::OnKeyBack();
    }
    void VisitFields(platform::FieldVisitor& v) override {
        Controller::VisitFields(v);
        // These names are the JSON keys that ScreenAssets::Screen and its `extra` text write, so
        // both sides must change together.
        v("sceneName", sceneName);
        v("keepOnBack", keepOnBack);
    }

private:
    void Note(const char* what) { ScreenJournal().push_back(sceneName + "." + what); }
};

// Keep one alive for the whole test and no more than one at a time: the constructor points the
// global asset root at its own directory, and the destructor resets that root and deletes the
// files.
class ScreenAssets {
public:
    ScreenAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-screens-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, hence the writable buffer; afterwards `pattern`
        // holds the created directory's name.
        if (mkdtemp(pattern.data())) _root = pattern;
        std::filesystem::create_directories(_root / "Scenes");
        std::filesystem::create_directories(_root / "Resources");
        // A recursive copy creates the last directory of its target but not the parents, so
        // Resources has to exist first.
        std::filesystem::copy(std::filesystem::path(RAGDOLL_ASSET_DIR) / "Resources" / "ScenesManager",
                              _root / "Resources" / "ScenesManager", std::filesystem::copy_options::recursive);
        platform::Resources::SetAssetRoot(_root);
        platform::Resources::UnloadUnusedAssets();
        ScreenJournal().clear();
    }
    ~ScreenAssets() {
        platform::Resources::UnloadUnusedAssets();
        platform::Resources::SetAssetRoot({});
        // The error_code overload reports a failed removal through `ec` instead of throwing a
        // filesystem_error out of a destructor, which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    void Scene(const std::string& name, const std::string& json) const { std::ofstream(_root / "Scenes" / (name + ".json")) << json; }
    void Resource(const std::string& path, const std::string& json) const {
        // `path` may contain folders, and ofstream does not create them: "A/B" needs Resources/A
        // before B.json can be opened.
        std::filesystem::create_directories((_root / "Resources" / path).parent_path());
        std::ofstream(_root / "Resources" / (path + ".json")) << json;
    }

    // A screen root carrying TestScreen, with one canvas below it.
    // `extra` adds fields to the TestScreen entry (",\"keepOnBack\": true").
    static std::string Screen(const std::string& name, int canvasOrder = 0, const std::string& extra = "",
                              const std::string& moreChildren = "") {
        // The arguments are pasted in unescaped, so `extra` and `moreChildren` must bring their
        // own leading comma.
        return R"({"name": ")" + name + R"(", "components": [{"type": "TestScreen", "sceneName": ")" + name + "\"" + extra +
               R"(}], "children": [{"name": "Canvas", "id": "canvas", "layer": "UI", "transform": {"type": "RectTransform"},
                 "components": [{"type": "Canvas", "_sortingOrder": )" +
               std::to_string(canvasOrder) + "}]}" + moreChildren + "]}";
    }

private:
    std::filesystem::path _root;
};

} // namespace testsupport
