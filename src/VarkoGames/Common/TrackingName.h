// Analytics event names the game sends. Gameplay_Complete_Stage is a pattern: {0} is the level.
#pragma once

namespace VarkoGames::Common {

// Gives senders one shared spelling for each event. Each text equals its identifier, except for
// the placeholder in Gameplay_Complete_Stage. Renaming an identifier leaves the reported event
// unchanged, while editing the text makes analytics count a different event.
struct TrackingName {
    static constexpr const char* Policy_Btn_Accept_Tap = "Policy_Btn_Accept_Tap";
    static constexpr const char* Policy_Btn_OpenPolicy_Tap = "Policy_Btn_OpenPolicy_Tap";
    static constexpr const char* GDPR_error = "GDPR_error";
    static constexpr const char* GDPR_call = "GDPR_call";
    static constexpr const char* GDPR_consent = "GDPR_consent";
    static constexpr const char* Gameplay_Start = "Gameplay_Start";
    // The placeholder is plain text here, and the sender has to substitute it: level 7 becomes
    // "Gameplay_Complete_Stage_7".
    static constexpr const char* Gameplay_Complete_Stage = "Gameplay_Complete_Stage_{0}";
    static constexpr const char* Hint_Tap = "Hint_Tap";
    static constexpr const char* Gameplay_RePlay_Tap = "Gameplay_RePlay_Tap";
    // The sound, music and haptic settings each have an On and an Off event, so the name itself
    // carries the state.
    static constexpr const char* Setting_Sfx_On = "Setting_Sfx_On";
    static constexpr const char* Setting_Sfx_Off = "Setting_Sfx_Off";
    static constexpr const char* Setting_Music_On = "Setting_Music_On";
    static constexpr const char* Setting_Music_Off = "Setting_Music_Off";
    static constexpr const char* Setting_Haptic_On = "Setting_Haptic_On";
    static constexpr const char* Setting_Haptic_Off = "Setting_Haptic_Off";
    static constexpr const char* Gameplay_NextStage_Tap = "Gameplay_NextStage_Tap";
};

} // namespace VarkoGames::Common
