// The authored defaults that seed an empty remote configuration cache on first run: the data
// asset "DefaultConfigValue" (assets/Resources/DefaultConfigValue.json,
// {"configValues": [{"Key": "...", "Data": "..."}]}). Main thread only.
#pragma once

#include "Tessarine/Firebase/CacheConfigValue.h"

#include <optional>
#include <vector>

namespace Tessarine::FirebaseManagerNS {

class DefaultConfigValue {
public:
    std::vector<CacheConfigValue> configValues;

    // The asset, or empty when it is missing; a broken one is logged and reads as missing.
    static std::optional<DefaultConfigValue> Load();

    template <class V> void Fields(V& v) { v("configValues", configValues); }
};

} // namespace Tessarine::FirebaseManagerNS
