// The authored set-up of one animator layer: its states (a clip each), the trigger-driven
// transitions between them, and its starting weight. Shared by inline animator fields and the
// controller files under assets/Resources/Anim (Name.controller: {"layers": [...]}). Plain data.
#pragma once

#include "platform/anim/AnimationClip.h"

#include <string>
#include <vector>

namespace platform {

struct AnimatorLayer {
    struct State {
        std::string Name;
        AnimationClipPtr Clip; // null: the state holds the rest pose
        float Speed = 1;       // playback rate

        template <class V>
        void Fields(V& v) {
            v("name", Name);
            v("clip", Clip);
            v("speed", Speed);
        }
    };
    struct Transition {
        std::string From;    // a state name; "" or "Any" for every state
        std::string To;
        std::string Trigger; // consumed when the transition is taken

        template <class V>
        void Fields(V& v) {
            v("from", From);
            v("to", To);
            v("trigger", Trigger);
        }
    };

    std::string Name;
    float Weight = 1;         // 0..1 share of this layer over the layers below it
    std::string DefaultState; // "" for the first state
    std::vector<State> States;
    std::vector<Transition> Transitions;

    template <class V>
    void Fields(V& v) {
        v("name", Name);
        v("weight", Weight);
        v("defaultState", DefaultState);
        v("states", States);
        v("transitions", Transitions);
    }
};

} // namespace platform
