// What the MAX format controllers share: copying a mediation result into an ad record (revenue
// in micros), and attaching an SDK event handler that hands each event to the main thread.
// The handler runs on an SDK thread and only copies the event; the record is written on the main
// thread, so nothing of a controller is touched off it.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"

#include "platform/core/Ref.h"
#include "platform/sdk/Mediation.h"
#include "platform/sdk/Sdk.h"

#include <string>

namespace VarkoGames::VarkoAdsManager::API {

struct MaxAdEvents {
    // Load result with ad info: precision, both revenues, source unit and network.
    static void RecordLoaded(AdData& adData, const platform::sdk::MediationAdInfo& info);
    // Paid report: like a load, but the load revenue is kept unless `overwriteInit` (banners).
    static void RecordPaid(AdData& adData, const platform::sdk::MediationAdInfo& info, bool overwriteInit);
    static void RecordError(AdData& adData, const platform::sdk::MediationErrorInfo& error);
    // Milliseconds of engine real time since `requestedAt` (engine real seconds): load times
    // read the same on the virtual clock of a headless run as on a device.
    static double MillisecondsSince(double requestedAt);
    static double Now();
    // "2.0": a back-off delay as the log lines write it.
    static std::string OneDecimal(double seconds);

    // Every SDK event of `format` reaches `(owner->*handle)(event)` on the main thread, in the
    // order the SDK sent them, while the owner lives. Main thread.
    template <class T>
    static void Attach(platform::sdk::MediationAdFormat format, T* owner,
                       void (T::*handle)(const platform::sdk::MediationEvent&)) {
        platform::Ref<T> self(owner);
        platform::sdk::Sdk::GetMediation()->AddAdEventHandler(
            format, [self, handle](const platform::sdk::MediationEvent& e) {
                ThreadDispatcher::ExecuteOnMainThread([self, handle, e] {
                    if (T* live = self.Get()) (live->*handle)(e);
                });
            });
    }
};

} // namespace VarkoGames::VarkoAdsManager::API
