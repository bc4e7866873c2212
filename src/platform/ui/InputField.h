// A one-line text entry: a tap focuses it (the platform's text input and on-screen keyboard turn
// on), typed text, backspace and submit come from TextInput; a tap elsewhere or submit ends the
// edit. Shows its text in `_textComponent` (with a blinking caret while focused) and
// `_placeholder` while empty. Main thread only.
//
// | event                         | raised                                  |
// |-------------------------------|-----------------------------------------|
// | typed text / backspace        | OnValueChanged(text) when it changed    |
// | SetText                       | OnValueChanged(text) when it changed    |
// | SetTextWithoutNotify          | nothing                                 |
// | submit, tap elsewhere, Deactivate while focused | OnEndEdit(text)       |
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>

namespace platform {

class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3 };

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }

    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType t) { _contentType = t; }
    int CharacterLimit() const { return _characterLimit; } // 0 = none; counts code points
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* t) { _textComponent = t; }
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* g) { _placeholder = g; }

    bool ReadOnly() const { return _readOnly; }
    void SetReadOnly(bool value) { _readOnly = value; }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& e) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    // UI system: this frame's typed input, while focused.
    void ApplyTyped(const std::string& utf8, int backspaces, bool submitted);

protected:
    bool IsSelectedState() const override { return _focused; }

private:
    // `current` with the acceptable part of `typed` appended.
    std::string Append(std::string current, const std::string& typed) const;
    void Change(std::string text, bool notify);
    void ShowText();

    std::string _text;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;
    bool _readOnly = false;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
    bool _focused = false;
    float _caretTime = 0;
};

} // namespace platform
