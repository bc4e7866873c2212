/*
 * Filters and stores one line of UTF-8 text and redraws it with its caret. Text set from code,
 * typed or loaded goes through Append, which drops what the content type or the limit refuses.
 * Change then stores the result and may raise the change event, while Awake stores it without one.
 * ApplyTyped works only while the field is focused, and the code that gains or drops focus keeps
 * the UI system's focused field in step with _focused.
 */
#include "platform/ui/InputField.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(InputField);

namespace {
constexpr float CARET_BLINK_SECONDS = 0.5f;

// UTF-8 encoding in one to four bytes: U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendCodePoint(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

// Each character is judged against the text built so far, so a sign passes only in first place and
// a point only once: "-12.5" becomes "-125" as an integer, and "1.2.3" becomes "1.23" as a
// decimal. Refused characters use up none of the limit.
std::string InputField::Append(std::string current, const std::string& typed) const {
    size_t count = utf8::CountCodePoints(current);
    for (char32_t cp : utf8::Decode(typed)) {
        if (_characterLimit > 0 && count >= size_t(_characterLimit)) break;
        if (cp < 32 || cp == 0x7F) continue; // one line: no controls, no line breaks
        if (_contentType != ContentType::Standard) {
            bool digit = cp >= U'0' && cp <= U'9';
            bool sign = cp == U'-' && current.empty();
            bool point = _contentType == ContentType::DecimalNumber && cp == U'.' &&
                         current.find('.') == std::string::npos;
            if (!digit && !sign && !point) continue;
        }
        AppendCodePoint(current, cp);
        ++count;
    }
    return current;
}

void InputField::Change(std::string text, bool notify) {
    if (text == _text) return;
    _text = std::move(text);
    ShowText();
    // Raised after _text and the display are updated, so a handler that reads the field sees the
    // new text.
    if (notify) _onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string text) { Change(Append({}, text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Change(Append({}, text), false); }

void InputField::ActivateInputField() {
    if (_focused || _readOnly || !IsInteractable()) return;
    _focused = true;
    _caretTime = 0;
    if (auto* ui = UiSystem::Current()) ui->SetFocusedField(this);
    ShowText();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    // Another field may hold the focus by now, so only this field's own entry is cleared.
    if (auto* ui = UiSystem::Current(); ui && ui->FocusedField() == this) ui->SetFocusedField(nullptr);
    ShowText();
    _onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::ApplyTyped(const std::string& typed, int backspaces, bool submitted) {
    if (!_focused) return;
    std::string t = _text;
    // Backspaces and typed text land as one change: removing "b" from "ab" and typing "b" again
    // raises no event.
    for (int i = 0; i < backspaces; ++i) utf8::PopBack(t);
    Change(Append(std::move(t), typed), true);
    _caretTime = 0; // the caret stays lit while typing
    if (submitted) DeactivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    _text = Append({}, _text);
    ShowText();
}

void InputField::Update() {
    if (!_focused) return;
    _caretTime += Time::UnscaledDeltaTime();
    ShowText();
}

void InputField::OnDisable() {
    // Leaving the screen ends the edit quietly: no end-of-edit call during teardown.
    if (_focused) {
        _focused = false;
        if (auto* ui = UiSystem::Current(); ui && ui->FocusedField() == this) ui->SetFocusedField(nullptr);
    }
    Selectable::OnDisable();
}

void InputField::ShowText() {
    if (Text* t = _textComponent.Get()) {
        // Lit for the first half of each one-second cycle: at 1.2 s the remainder is 0.2, so the
        // caret shows.
        bool caret = _focused && std::fmod(_caretTime, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
        t->SetText(caret ? _text + "|" : _text);
    }
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v("_text", _text);
    v("_contentType", _contentType);
    v("_characterLimit", _characterLimit);
    v("_readOnly", _readOnly);
    v("_textComponent", _textComponent);
    v("_placeholder", _placeholder);
}

} // namespace platform
