// Authored solution of a level for the autoplay bot: the steps a player takes, in order, each
// one object pulled to another object or to a world point, then perhaps a wait for the level's
// mechanism to answer (the ball fired, the drum gone) before the next step. No behaviour of its
// own; the physics still decides whether a step works. Main thread only.
//
// Step fields (JSON keys as written):
// | key        | default | meaning                                                               |
// |------------|---------|-----------------------------------------------------------------------|
// | object     | -       | what to press on and drag; empty: the step only waits                 |
// | target     | -       | drag to this object's middle; empty: to `point`                       |
// | point      | 0,0,0   | world position to drag to, when there is no target                    |
// | press      | 0,0,0   | where to press, from the object's visible middle (world metres)        |
// | travel     | 0.5     | seconds the finger takes to the end of the drag                       |
// | hold       | 1/15    | seconds it then stays there, still pulling                            |
// | overshoot  | 1.2     | how far past the aim the finger goes, as a multiple of the way there  |
// | arc        | 0       | how high the path bows up midway, as a share of the screen height     |
// | wait       | ""      | what must happen before the next step (below); "": nothing            |
// | watch      | object  | the object the wait looks at                                          |
// | name       | ""      | "spawned": the new object's name, e.g. "CannonBall(Clone)"            |
// | distance   | 1       | "moved": metres from where `watch` was when the step began            |
// | seconds    | 0       | "seconds": how long to wait after the drag                            |
// | timeout    | 8       | seconds after the drag before the bot goes on without the event       |
// | holdUntil  | false   | the finger stays down, still pulling, until the event or the time-out |
// Waits: "seconds", "destroyed" (watch removed), "spawned" (an object named `name` that was not
// there when the step began), "moved", "jointBroken" (a joint on watch or below it breaks),
// "inactive", "active". The event is looked for from the press on; times are game seconds of
// the level's clock (slow motion does not stretch a drag).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

class AutoplayPlan : public platform::Component {
public:
    struct Step {
        platform::Ref<platform::GameObject> object;
        platform::Ref<platform::GameObject> target;
        platform::Vector3 point;
        platform::Vector3 press;
        float travel = 0.5f;
        float hold = 4.0f / 60.0f;
        float overshoot = 1.2f;
        float arc = 0;
        std::string wait;
        platform::Ref<platform::GameObject> watch;
        std::string name;
        float distance = 1;
        float seconds = 0;
        float timeout = 8;
        bool holdUntil = false;

        template <class V>
        void Fields(V& v) {
            v("object", object);
            v("target", target);
            v("point", point);
            v("press", press);
            v("travel", travel);
            v("hold", hold);
            v("overshoot", overshoot);
            v("arc", arc);
            v("wait", wait);
            v("watch", watch);
            v("name", name);
            v("distance", distance);
            v("seconds", seconds);
            v("timeout", timeout);
            v("holdUntil", holdUntil);
        }
    };

    // The waits a step may name.
    static bool KnownWait(const std::string& kind);

    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

    std::vector<Step> steps;
};
