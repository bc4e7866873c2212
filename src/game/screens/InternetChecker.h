// Connection check placed in a screen: every 0.1 s of real time it reads the device's
// reachability and, while remote configuration requires a connection, opens the pop-up
// "NoInternetPopup" when it is lost and closes it when it returns. Every checker shares one
// open/closed flag, so a checker in a new screen knows of a pop-up opened by an earlier one.
// Main thread only.
//
// | checkInternet | reachable | pop-up showing | action                                   |
// |---------------|-----------|----------------|------------------------------------------|
// | true          | no        | no             | Manager::Add("NoInternetPopup"), flag on |
// | any           | yes       | yes            | Manager::Close(the pop-up), flag off     |
// | otherwise     |           |                | nothing                                  |
#pragma once

#include "platform/core/Component.h"

class InternetChecker : public platform::Component {
public:
    // The pop-up is open. Cleared also when the pop-up goes without being closed (a screen
    // load replaces everything), so the next checker opens it again.
    static bool ShowingNoInternetPopup;

    // Only a completed fetch decides; otherwise the check stays on.
    void OnRemoteConfigFetch(platform::Object* sender, bool e);
    // Switches this checker off for good unless the pop-up is showing.
    void OnLevelStart();

    bool CheckInternet() const { return checkInternet; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // A new engine is a new run: no pop-up is open.
    static void ResetRunState() { ShowingNoInternetPopup = false; }

private:
    float timer = 0;            // real seconds since start of the next check
    float checkInterval = 0.1f; // seconds
    bool checkInternet = true;
};
