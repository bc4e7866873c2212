// Builds object trees from the JSON template format:
//   { "name", "id", "active", "layer" (name or number), "tag",
//     "transform": {"position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]},
//     "components": [{"type": "Name", "<field>": value, ...}], "children": [...] }
// or {"prefab": "Props/Saw", ...overrides} to nest a template ("components" entries then
// override fields of the template's component of that type, or add one). "#id" and "#id:Type"
// refer to objects of the same file, "@Path" to a template in the resources.
// A scene file holds one such object or {"roots": [...]}. A file nested deeper than MAX_JSON_DEPTH
// (128 arrays and objects) is refused before it is built. Main thread only.
#pragma once

#include "platform/core/Fields.h"

#include <set>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Scene;

class TemplateLoader {
public:
    // Builds the roots into `holder` (a scene that is not running). On error, returns false
    // with "<file>: <json path>: <what was expected>" and leaves nothing in the holder.
    static bool Build(const Json& document, const std::string& fileName, Scene& holder,
                      std::vector<GameObject*>& roots, std::string& error);
    static bool BuildFile(const std::string& file, const std::string& displayName, Scene& holder,
                          std::vector<GameObject*>& roots, std::string& error);
    // Resource paths being loaded right now, so a template that includes itself fails.
    static std::set<std::string>& InProgress();
    // Writes an object tree back in the same format.
    static Json Save(const GameObject* root);
};

} // namespace platform
