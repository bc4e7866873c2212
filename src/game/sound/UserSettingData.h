// The player's three feedback switches, saved as JSON under "USER_SETTING":
// {"IsSoundOn":true,"IsVibrationOn":true,"IsMusicOn":true}. Plain record.
#pragma once

struct UserSettingData {
    bool IsSoundOn = true;
    bool IsVibrationOn = true;
    bool IsMusicOn = true;

    template <class V>
    void Fields(V& v) {
        v("IsSoundOn", IsSoundOn);
        v("IsVibrationOn", IsVibrationOn);
        v("IsMusicOn", IsMusicOn);
    }
};
