// Authored hint for the autoplay bot on a level root: the drags to try first, each one object
// pulled to another object or to a world point. No behaviour of its own; the physics still
// decides whether a drag wins. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

#include <vector>

class AutoplayPlan : public platform::Component {
public:
    struct Step {
        platform::Ref<platform::GameObject> object; // what to press on and drag
        platform::Ref<platform::GameObject> target; // drag to this object; empty: to `point`
        platform::Vector3 point;                    // world position, when there is no target

        template <class V>
        void Fields(V& v) {
            v("object", object);
            v("target", target);
            v("point", point);
        }
    };

    void VisitFields(platform::FieldVisitor& v) override;

    std::vector<Step> steps;
};
