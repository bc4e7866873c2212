/*
 * Plays an authored list of steps as a routine, with separate lists for show and hide. Show and
 * hide steps only start their target and go straight on; wait steps alone hold the sequence back.
 * The end callback travels with the last step. The base's duration, delay and ease play no part in
 * the run.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimSequenceRunner.h"

#include "Tessarine/SimpleAnimation/SimpleAnimObject.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimSequenceRunner);

void SimpleAnimSequenceRunner::Show(Callback onEndShow, bool immediately) {
    Initialize();
    Run(showSequences, std::move(onEndShow), immediately);
}

void SimpleAnimSequenceRunner::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    Run(hideSequences, std::move(onEndHide), immediately);
}

void SimpleAnimSequenceRunner::Run(const std::vector<SimpleAnimSequence>& list, Callback onEnd, bool immediately) {
    // An inactive runner cannot run routines: report the end at once.
    if (!GetGameObject()->ActiveInHierarchy()) {
        // No step is run in this case, so the targets stay as they were.
        if (onEnd) onEnd();
        return;
    }
    StartRoutine(RunSequence(list, std::move(onEnd), immediately));
}

// The list is taken by value so the routine owns its steps: the setters may replace the member
// list during a wait.
platform::Routine SimpleAnimSequenceRunner::RunSequence(std::vector<SimpleAnimSequence> list, Callback onEnd,
                                                        bool immediately) {
    // With no last step to carry the callback, an empty list has to report its end here.
    if (list.empty()) {
        if (onEnd) onEnd();
        co_return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const bool last = i + 1 == list.size();
        // For show A, wait 0.5, hide B, only B gets onEnd: A starts at once, B's hide starts half
        // a second later, and the end is reported when that hide ends, whether or not A has
        // finished.
        Callback step = last ? onEnd : Callback{};
        const SimpleAnimSequence& entry = list[i];
        switch (entry.SequenceType()) {
        case SimpleAnimSequence::Type::Show:
        case SimpleAnimSequence::Type::Hide: {
            SimpleAnimObject* target = entry.TargetObject();
            if (!target) {
                // A broken step is skipped; its end is reported so a waiting screen goes on.
                platform::Debug::LogError(GetGameObject()->Name() + " SimpleAnimSequenceRunner step " +
                                          std::to_string(i) + " has no target object");
                if (step) step();
                break;
            }
            if (entry.SequenceType() == SimpleAnimSequence::Type::Show) target->Show(step, immediately);
            else target->Hide(step, immediately);
            break;
        }
        case SimpleAnimSequence::Type::Wait:
            // An immediate run skips its waits and so reaches the end without pausing. Otherwise
            // ignoreTimeScale picks the clock for the waits only; the targets use their own
            // setting.
            if (!immediately) {
                if (ignoreTimeScale) co_await platform::WaitForSecondsRealtime(entry.WaitDuration());
                else co_await platform::WaitForSeconds(entry.WaitDuration());
            }
            // A sequence that ends on a wait reports its end after the wait.
            if (step) step();
            break;
        }
    }
}

void SimpleAnimSequenceRunner::VisitFields(platform::FieldVisitor& v) {
    SimpleAnimBase::VisitFields(v);
    v("showSequences", showSequences);
    v("hideSequences", hideSequences);
}

} // namespace Tessarine::SimpleAnimation
