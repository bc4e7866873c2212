// What the remote configuration cache holds: one value per key. Its JSON form is the stored
// format of "REMOTE_CONFIG_CACHE": {"configData":{"<key>":{"Key":"<key>","Data":"<text>"}}}.
// A plain record; main thread only.
#pragma once

#include "Tessarine/Firebase/CacheConfigValue.h"

#include <map>
#include <string>

namespace Tessarine::FirebaseManagerNS {

class CacheRemoteConfigData {
public:
    std::map<std::string, CacheConfigValue> configData;

    template <class V> void Fields(V& v) { v("configData", configData); }
};

} // namespace Tessarine::FirebaseManagerNS
