#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace platform {

namespace {
int g_nextHandle = 1;
}

Scene::Scene(std::string name, std::string path, bool inWorld)
    : _name(std::move(name)), _path(std::move(path)), _handle(g_nextHandle++), _inWorld(inWorld) {}

Scene::~Scene() {
    // Children first is not needed: objects only point at each other.
    _roots.clear();
    _objects.clear();
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_inWorld = _inWorld;
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    // From the back: trees are released right after they were built.
    auto rit = std::find_if(_objects.rbegin(), _objects.rend(), [&](auto& p) { return p.get() == object; });
    if (rit == _objects.rend()) return nullptr;
    auto it = std::next(rit).base();
    auto owned = std::move(*it);
    _objects.erase(it);
    RemoveRoot(object);
    return owned;
}

void Scene::RemoveRoot(GameObject* object) { std::erase(_roots, object); }

void Scene::AddRoot(GameObject* object) {
    if (std::find(_roots.begin(), _roots.end(), object) == _roots.end()) _roots.push_back(object);
}

} // namespace platform
