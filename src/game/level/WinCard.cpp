/*
 * Turns the result of a won level into text and motion. Show picks the message and caption, then
 * queues one delayed scale tween per star and has Burst queue sparks for the earned ones. All of
 * this is set up in a single call; afterwards the tweens run by themselves on unscaled time.
 * Sparks are temporary objects beside the star, and each is destroyed when its tween completes.
 */
#include "game/level/WinCard.h"

#include "game/level/StarRule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace platform;

REGISTER_COMPONENT(WinCard);

// Only a count of exactly 1 drops the plural: 1 drag, par 2 and 1 hint give "1 drag, par 2, 1
// hint", while 0 drags reads "0 drags".
std::string WinCard::Caption(int drags, int par, int hintsGranted) {
    auto count = [](int n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); };
    std::string text = count(drags, "drag") + ", par " + std::to_string(par);
    if (hintsGranted > 0) text += ", " + count(hintsGranted, "hint");
    return text;
}

void WinCard::Show(int stars, int drags, int par, int hintsGranted) {
    // The lower bound of 1 also keeps the message index below from going under zero.
    _shown = std::clamp(stars, 1, StarRule::MAX_STARS);
    if (Text* caption = _caption.Get()) caption->SetText(Caption(drags, par, hintsGranted));
    // With fewer messages than stars the last one is reused: 3 stars and 2 messages pick index 1.
    if (Text* message = _message.Get(); message && !_messages.empty())
        message->SetText(
            _messages[std::min<std::size_t>(static_cast<std::size_t>(_shown), _messages.size()) - 1]);

    for (std::size_t i = 0; i < _stars.size(); ++i) {
        Graphic* star = _stars[i].Get();
        if (!star) continue;
        const bool earned = static_cast<int>(i) < _shown;
        star->SetColor(earned ? _earnedColor : _missedColor);
        Transform* t = star->GetTransform();
        // The card can be shown again while a star still moves; its old tween must not fight the
        // new one.
        Tweens::Kill(t);
        // Hides the star until its delay has passed.
        t->SetLocalScale(Vector3::zero());
        const float delay = FIRST_STAR + STAR_GAP * static_cast<float>(i);
        // A missed star settles smaller: the eye counts the big gold ones.
        Tweens::Scale(t, earned ? 1.0f : 0.8f, STAR_POP)
            .SetEase(Ease::OutBack)
            .SetDelay(delay)
            .SetUpdate(true);
        // The sparks start as the star nears full size. For the third star that is 0.40 + 0.132 =
        // 0.532 s, so they end at 0.832 s, within ANIMATION_SECONDS (0.92).
        if (earned) Burst(star, delay + STAR_POP * 0.6f);
    }
}

// The star must be a UI element, since its transform is cast unchecked. Sparks go under its
// parent, so the star's own scaling does not affect them.
void WinCard::Burst(Graphic* star, float delay) {
    auto* from = static_cast<RectTransform*>(star->GetTransform());
    Transform* parent = from->Parent();
    if (!parent) return;
    const Vector2 centre = from->AnchoredPosition();
    for (int k = 0; k < _burstPieces; ++k) {
        RectTransform* piece = RectTransform::CreateObject("BurstPiece", parent);
        // The star's anchors are copied so that its anchored position means the same place for the
        // piece.
        piece->SetAnchors(from->AnchorMin(), from->AnchorMax());
        piece->SetSizeDelta({_burstPieceSize, _burstPieceSize});
        piece->SetAnchoredPosition(centre);
        // Invisible during the delay; the tween then brings it in at full size and shrinks it to
        // 0.4.
        piece->SetLocalScale(Vector3::zero());
        auto* dot = piece->GetGameObject()->AddComponent<Image>();
        dot->SetCornerRadius(_burstPieceSize / 2);
        dot->SetRaycastTarget(false);
        dot->SetColor(_earnedColor);
        // Evenly round the star, every other piece a little shorter, so it reads as a ring of sparks.
        const float angle =
            (static_cast<float>(k) + 0.5f) * 2 * std::numbers::pi_v<float> / static_cast<float>(_burstPieces);
        const float reach = _burstReach * (k % 2 ? 0.7f : 1.0f);
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const Color colour = _earnedColor;
        Ref<RectTransform> ref(piece);
        // The raw dot pointer is used only after ref proves the piece alive, as both belong to one
        // object.
        Tweens::Float(0, 1, BURST,
                      [ref, dot, dir, reach, centre, colour](float s) {
                          RectTransform* p = ref.Get();
                          if (!p) return;
                          p->SetAnchoredPosition(centre + dir * (reach * s));
                          const float size = 1 - 0.6f * s;
                          p->SetLocalScale({size, size, 1});
                          // Bright for most of the flight, gone at its end.
                          dot->SetColor({colour.r, colour.g, colour.b, colour.a * (1 - s * s)});
                      })
            .SetDelay(delay)
            .SetUpdate(true)
            .SetLink(piece->GetGameObject())
            .OnComplete([ref] {
                if (RectTransform* p = ref.Get()) Destroy(p->GetGameObject());
            });
    }
}

// Zero is accepted: Burst's loop then makes no pieces and never divides by the count.
std::string WinCard::ValidateFields() const {
    if (_burstPieces < 0) return "_burstPieces: expected 0 or more, got " + std::to_string(_burstPieces);
    return {};
}

void WinCard::VisitFields(FieldVisitor& v) {
    v("_stars", _stars);
    v("_caption", _caption);
    v("_message", _message);
    v("_messages", _messages);
    v("_earnedColor", _earnedColor);
    v("_missedColor", _missedColor);
    v("_burstPieces", _burstPieces);
    v("_burstReach", _burstReach);
    v("_burstPieceSize", _burstPieceSize);
}
