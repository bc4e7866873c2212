// What the interstitial and app-open MAX controllers share: one ad unit of one full-screen
// format loaded, shown and polled through the mediation SDK, and its events turned into record
// updates followed by the owner's own reaction. The record is written before the owner hears
// of the event, so a listener reads the fresh figures.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"

#include "platform/sdk/Mediation.h"
#include "platform/sdk/Sdk.h"

namespace VarkoGames::VarkoAdsManager::API {

template <class Owner, platform::sdk::MediationAdFormat Format> class MaxFullScreenBinding {
public:
    using Hook = void (Owner::*)();

    // The owner's reaction to each event the binding handles.
    struct Hooks {
        Hook loaded;
        Hook loadFailed;
        Hook displayed;
        Hook displayFailed;
        Hook clicked;
        Hook hidden;
        Hook paid;
    };

    // The SDK handler is attached on the first load only: one per controller, however many loads.
    void Load(Owner* owner, void (Owner::*handle)(const platform::sdk::MediationEvent&), const AdData& ad) {
        if (!attached) {
            attached = true;
            MaxAdEvents::Attach(Format, owner, handle);
        }
        platform::sdk::Sdk::GetMediation()->LoadAd(Format, ad.AdID);
    }

    static void Show(const AdData& ad) { platform::sdk::Sdk::GetMediation()->ShowAd(Format, ad.AdID); }

    // A loaded ad past its expiry is not offered, whatever the SDK says.
    static bool IsReady(const AdData& ad) {
        return platform::sdk::Sdk::GetMediation()->IsAdReady(Format, ad.AdID) &&
               AdData::Clock::now() < ad.ExpiredTime;
    }

    static void Apply(Owner& owner, AdData& ad, const platform::sdk::MediationEvent& e, const Hooks& hooks) {
        using platform::sdk::MediationEventKind;
        Hook hook = nullptr;
        switch (e.Kind) {
        case MediationEventKind::Loaded:
            MaxAdEvents::RecordLoaded(ad, e.Info);
            hook = hooks.loaded;
            break;
        case MediationEventKind::LoadFailed:
            MaxAdEvents::RecordError(ad, e.Error);
            hook = hooks.loadFailed;
            break;
        case MediationEventKind::Displayed:
            hook = hooks.displayed;
            break;
        case MediationEventKind::DisplayFailed:
            MaxAdEvents::RecordError(ad, e.Error);
            hook = hooks.displayFailed;
            break;
        case MediationEventKind::Clicked:
            hook = hooks.clicked;
            break;
        case MediationEventKind::Hidden:
            hook = hooks.hidden;
            break;
        case MediationEventKind::RevenuePaid:
            MaxAdEvents::RecordPaid(ad, e.Info, false);
            hook = hooks.paid;
            break;
        default:
            break;
        }
        if (hook) (owner.*hook)();
    }

private:
    bool attached = false;
};

} // namespace VarkoGames::VarkoAdsManager::API
