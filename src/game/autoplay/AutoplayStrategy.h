// How the autoplay bot plays one kind of draggable prop: which drags it tries with it. The bot
// asks every prop on screen for its moves, the newest registered strategy that claims the prop
// first; a prop nothing claims is pulled into the doll. The game's own kinds (ladder, hanging
// container, a doll on a rope) are built in; a new prop kind registers one strategy that
// recognises it by its component and lists its drags. Main thread only.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

struct AutoplayMove {
    platform::GameObject* object = nullptr; // what to press on and drag
    platform::GameObject* target = nullptr; // drag into this object; null: to `point`
    platform::Vector3 point;                // world point, when there is no target
};

class AutoplayStrategy {
public:
    using Claims = std::function<bool(platform::GameObject* prop)>;
    // Appends the drags to try with `prop`; `doll` may be null (no doll on screen).
    using Moves = std::function<void(platform::GameObject* prop, platform::GameObject* doll, std::vector<AutoplayMove>& out)>;

    static void Register(std::string name, Claims claims, Moves moves);
    // The moves of the strategy that claims `prop` (the default one when none does).
    static void MovesFor(platform::GameObject* prop, platform::GameObject* doll, std::vector<AutoplayMove>& out);
    // The name of the strategy that claims `prop`, for logs and tests.
    static const std::string& NameFor(platform::GameObject* prop);
    // Some strategy other than the default one claims `object` (the doll too can be claimed,
    // e.g. when it hangs from a rope).
    static bool Claimed(platform::GameObject* object);
};
