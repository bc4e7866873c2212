/*
 * Drives the toggle, slider, progress bar and input field through simulated fingers and typed
 * text, then checks values, visuals and callbacks. WidgetsTest supplies a canvas, and
 * InputFieldTest adds a wired field whose callbacks append to two vectors. The tests queue input
 * on the harness and run frames before asserting, so they pin down how many notifications each
 * step causes as well as the final state.
 */
#include "UiFixture.h"

#include "platform/input/TextInput.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

class WidgetsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas", 0);
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ToggleNotifiesOnClicksAndSetIsOnButNeverWithoutNotify) {
    // The check mark sits at {80, 40}, the middle of the 160x80 switch, so a tap at the switch's
    // centre lands on both.
    auto* go = MakeImage(T(canvas), "Switch", {270, 480}, {160, 80})->GetGameObject();
    Image* check = MakeImage(go->GetTransform(), "Check", {80, 40}, {60, 60});
    auto* toggle = go->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->OnValueChanged().Add([&](bool on) { seen.push_back(on); });

    toggle->SetIsOnWithoutNotify(false); // showing a saved setting
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(check->CrossFadeAlpha(), 0);
    EXPECT_TRUE(seen.empty());

    harness->Tap({270, 480});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(check->CrossFadeAlpha(), 1);
    toggle->SetIsOn(true); // no change, no call
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    harness->Tap({270, 480});
    // The first tap gives true and SetIsOn(false) gives false. The silent set turns it on again,
    // so the second tap gives the last false.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));

    toggle->SetInteractable(false);
    harness->Tap({270, 480});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetsTest, SliderFollowsTheDragAlongItsTrack) {
    auto* track = MakeRect(T(canvas), "Track", {270, 480}, {400, 40});
    auto* slider = track->GetGameObject()->AddComponent<Slider>();
    track->GetGameObject()->AddComponent<Image>();
    auto* fill = RectTransform::CreateObject("Fill", track);
    fill->Stretch();
    slider->SetFillRect(fill);
    slider->SetRange(0, 10);
    std::vector<float> seen;
    slider->OnValueChanged().Add([&](float v) { seen.push_back(v); });

    // The 400-wide track is centred on x = 270 and runs from 70 to 470, so 170 is (170 - 70) / 400
    // = 0.25 of the range 0 to 10, or 2.5.
    harness->FingerDown(0, {170, 480}); // a quarter along the track
    harness->Frame();
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    harness->FingerMove(0, {470, 470}); // past the end: clamped
    harness->Frame();
    EXPECT_NEAR(slider->Value(), 10, 1e-3f);
    EXPECT_NEAR(fill->AnchorMax().x, 1, 1e-5f);
    harness->FingerUp(0);
    harness->Frame();
    // One call for the press and one for the move; the release changes no value and adds none.
    ASSERT_EQ(seen.size(), 2u);

    slider->SetWholeNumbers(true);
    // 3.4 rounds to 3, and the fill's right anchor follows the rounded value: 3 / 10 = 0.3.
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_EQ(slider->Value(), 3);
    EXPECT_NEAR(fill->AnchorMax().x, 0.3f, 1e-5f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetsTest, ProgressBarFillsItsImageAndEasesWhenSmoothed) {
    Image* fill = MakeImage(T(canvas), "Fill", {270, 480}, {400, 40});
    fill->SetType(Image::Type::Filled);
    Text* label = MakeRect(T(canvas), "Label", {270, 480}, {400, 40})->GetGameObject()->AddComponent<Text>();
    auto* bar = fill->GetGameObject()->AddComponent<ProgressBar>();
    bar->SetFill(fill);
    bar->SetLabel(label);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
    EXPECT_EQ(label->GetText(), "30%");
    // Clamped to 1, which is also where the eased fall below starts, as no smoothing is set yet.
    bar->SetValue(1.7f);
    EXPECT_FLOAT_EQ(bar->Value(), 1);

    bar->SetSmoothTime(0.5f); // a whole bar per half second
    bar->SetValue(0);
    // The bar falls 2 per second, so 0.25 s takes it from 1 to 0.5. The next 30 frames last longer
    // than the rest of the fall, which shows that it stops at exactly 0.
    harness->Frames(15); // a quarter of a second
    EXPECT_NEAR(bar->DisplayedValue(), 0.5f, 0.02f);
    harness->Frames(30);
    EXPECT_EQ(bar->DisplayedValue(), 0);
    EXPECT_EQ(fill->FillAmount(), 0);
}

class InputFieldTest : public WidgetsTest {
protected:
    void SetUp() override {
        // Must come first: the field is parented to the canvas, which is null until the base SetUp
        // has run.
        WidgetsTest::SetUp();
        auto* go = MakeImage(T(canvas), "Field", {270, 480}, {400, 80})->GetGameObject();
        Text* text = MakeRect(go->GetTransform(), "Text", {200, 40}, {380, 60})->GetGameObject()->AddComponent<Text>();
        placeholder = MakeRect(go->GetTransform(), "Hint", {200, 40}, {380, 60})->GetGameObject()->AddComponent<Text>();
        field = go->AddComponent<InputField>();
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().Add([this](const std::string& s) { changes.push_back(s); });
        field->OnEndEdit().Add([this](const std::string& s) { ends.push_back(s); });
    }
    InputField* field = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TapFocusesTypingEditsAndSubmitEnds) {
    EXPECT_FALSE(TextInput::Wanted());
    harness->Tap({270, 480});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(TextInput::Wanted());
    harness->TypeText("Lvl é");
    harness->Frame();
    EXPECT_EQ(field->GetText(), "Lvl é");
    EXPECT_FALSE(placeholder->Enabled());
    TextInput::QueueBackspace();
    // Each backspace removes a whole character, not a byte: the first takes the two-byte é, the
    // second the space, leaving "Lvl".
    TextInput::QueueBackspace();
    harness->TypeText("7", true);
    harness->Frame();
    EXPECT_EQ(field->GetText(), "Lvl7");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(TextInput::Wanted());
    // The backspaces, the "7" and the submit are handled in one frame, so they report a single
    // change and "Lvl" is never seen alone.
    EXPECT_EQ(changes, (std::vector<std::string>{"Lvl é", "Lvl7"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Lvl7"}));
    EXPECT_EQ(field->TextComponent()->GetText(), "Lvl7"); // no caret once the edit ends
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditAndTypingThenGoesNowhere) {
    harness->Tap({270, 480});
    harness->Tap({50, 50});
    EXPECT_FALSE(field->IsFocused());
    // The edit ends, and is reported, even though nothing was typed.
    EXPECT_EQ(ends.size(), 1u);
    harness->TypeText("x");
    harness->Frame();
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterWhatIsTypedAndSet) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(3);
    // The leading minus counts towards the limit of 3, so "-12" is already full.
    field->SetText("-12a34");
    EXPECT_EQ(field->GetText(), "-12");
    // Makes room for the typed text without adding an entry to changes.
    field->SetTextWithoutNotify("");
    harness->Tap({270, 480});
    // A minus is accepted only at the start, so "-" and "x" are dropped and 4, 2 and 9 fill the
    // limit.
    harness->TypeText("4-2x9");
    harness->Frame();
    EXPECT_EQ(field->GetText(), "429");
    EXPECT_EQ(changes, (std::vector<std::string>{"-12", "429"}));
}

} // namespace
