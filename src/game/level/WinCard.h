// The win card's content and entrance, on the gameplay screen's completion image: a message
// for how well the level went, the stars, and a caption that says why ("3 drags, par 2"). The
// stars pop in one by one, each earned one with a short burst, in real time (slow motion on the
// kill does not stretch it) and over within ANIMATION_SECONDS, inside the second before the
// next level loads. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class WinCard : public platform::Component {
public:
    // Real seconds: the first star's wait, the gap between stars, one star's pop, one burst.
    static constexpr float FIRST_STAR = 0.08f;
    static constexpr float STAR_GAP = 0.16f;
    static constexpr float STAR_POP = 0.22f;
    static constexpr float BURST = 0.3f;
    static constexpr float ANIMATION_SECONDS = FIRST_STAR + 2 * STAR_GAP + STAR_POP + BURST;

    // Fills the card and starts its entrance; stars is 1 to 3.
    void Show(int stars, int drags, int par, int hintsGranted);
    // "3 drags, par 2", and ", 1 hint" when hints were granted.
    static std::string Caption(int drags, int par, int hintsGranted);
    // Stars earned on the card as last shown (0 before).
    int ShownStars() const { return _shown; }

    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

private:
    void Burst(platform::Graphic* star, float delay);

    // Left to right. Pictures, not glyphs: a text drawn at a growing scale bakes a glyph atlas
    // for every size it passes.
    std::vector<platform::Ref<platform::Graphic>> _stars;
    platform::Ref<platform::Text> _caption;
    platform::Ref<platform::Text> _message;
    std::vector<std::string> _messages;               // for 1, 2 and 3 stars
    platform::Color _earnedColor{1, 0.757f, 0.027f};  // gold
    platform::Color _missedColor{0.8f, 0.83f, 0.86f}; // a pale slot where a star could be
    int _burstPieces = 8;
    float _burstReach = 120;    // canvas units from the star's centre
    float _burstPieceSize = 22; // canvas units
    int _shown = 0;
};
