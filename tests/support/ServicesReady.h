// Recorded analytics and a firebase that has answered: what the screen, tracking and widget
// tests need in place before the game reports anything. A fixture derives from it next to
// ::testing::Test and calls MakeServicesReady(h) once its harness is made (the doubles go with
// that harness's engine).
#pragma once

#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class ServicesReady {
protected:
    void UseServiceDoubles() {
        platform::sdk::Sdk::Use(analytics);
        platform::sdk::Sdk::Use(app);
    }
    // A bare FirebaseManager, its dependency check answered `status`, and the frame that takes
    // the answer in.
    ::testing::AssertionResult
    AnswerFirebase(platform::Harness& h,
                   platform::sdk::DependencyStatus status = platform::sdk::DependencyStatus::Available) {
        platform::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
        if (!app->Answer(status))
            return ::testing::AssertionFailure() << "no firebase dependency check to answer";
        h.Frame();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult MakeServicesReady(platform::Harness& h) {
        UseServiceDoubles();
        return AnswerFirebase(h);
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ScriptedFirebaseApp> app = std::make_shared<ScriptedFirebaseApp>();
};

} // namespace testsupport
