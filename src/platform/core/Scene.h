// A loaded scene (or a holder of template objects that never run). Owns its objects, roots and
// children alike. Owned by the Engine (loaded scenes) or by Resources (templates).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
public:
    Scene(std::string name, std::string path, bool inWorld);
    ~Scene();

    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _inWorld && _loaded; }
    const std::vector<GameObject*>& RootGameObjects() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }
    int ObjectCount() const { return static_cast<int>(_objects.size()); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class TemplateBuilder;
    friend class SceneManager;
    friend class TemplateLoader;
    friend void DontDestroyOnLoad(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object);       // a new or moved object
    std::unique_ptr<GameObject> Release(GameObject* object);
    void RemoveRoot(GameObject* object);
    void AddRoot(GameObject* object);

    std::string _name, _path;
    int _handle;
    bool _inWorld;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

} // namespace platform
