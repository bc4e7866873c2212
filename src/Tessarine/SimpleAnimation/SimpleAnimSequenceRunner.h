// Shows or hides other animated objects in a scripted order with waits between them; the end
// callback goes with the last step (after it, when the last step is a wait). Runs on its own
// object's routines. Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"
#include "Tessarine/SimpleAnimation/SimpleAnimSequence.h"

#include <vector>

namespace Tessarine::SimpleAnimation {

class SimpleAnimSequenceRunner : public SimpleAnimBase {
public:
    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(Callback onEndShow, bool immediately) override;
    void Hide(Callback onEndHide, bool immediately) override;
    void VisitFields(platform::FieldVisitor& v) override;

    const std::vector<SimpleAnimSequence>& ShowSequences() const { return showSequences; }
    void SetShowSequences(std::vector<SimpleAnimSequence> s) { showSequences = std::move(s); }
    const std::vector<SimpleAnimSequence>& HideSequences() const { return hideSequences; }
    void SetHideSequences(std::vector<SimpleAnimSequence> s) { hideSequences = std::move(s); }

private:
    void Run(const std::vector<SimpleAnimSequence>& list, Callback onEnd, bool immediately);
    platform::Routine RunSequence(std::vector<SimpleAnimSequence> list, Callback onEnd, bool immediately);

    std::vector<SimpleAnimSequence> showSequences;
    std::vector<SimpleAnimSequence> hideSequences;
};

} // namespace Tessarine::SimpleAnimation
