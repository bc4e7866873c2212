// The ad mediation SDK: start-up, consent, per ad unit loads, readiness and shows of
// interstitial, rewarded and app-open ads, banners, and the mediation debugger.
// Calls from the main thread. Every handler (initialisation, ad events, consent completion)
// is called on one of the SDK's worker threads: copy what you need and post the rest to the
// main thread. Ad events are not filtered by ad unit; each carries the unit it is about.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::sdk {

enum class MediationAdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
const char* MediationAdFormatName(MediationAdFormat format); // "banner", "interstitial", ...

// What the SDK knows of a filled ad.
struct MediationAdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;      // the network that filled it
    std::string RevenuePrecision; // "exact", "estimated", ...
    double Revenue = 0;           // whole US dollars; negative when the SDK could not tell
};

struct MediationErrorInfo {
    int Code = 0;
    std::string Message;
};

enum class MediationEventKind {
    Loaded = 0,
    LoadFailed = 1,
    Displayed = 2,
    DisplayFailed = 3,
    Clicked = 4,
    Hidden = 5,
    RevenuePaid = 6,
    ReceivedReward = 7, // rewarded ads only
    Expanded = 8,       // banners only
    Collapsed = 9,      // banners only
};

struct MediationEvent {
    MediationEventKind Kind = MediationEventKind::Loaded;
    MediationAdFormat Format = MediationAdFormat::Banner;
    std::string AdUnitId;
    MediationAdInfo Info;    // Loaded, Displayed, Clicked, Hidden, RevenuePaid, ReceivedReward
    MediationErrorInfo Error; // LoadFailed, DisplayFailed
};

// The consent flow's idea of where the user is.
enum class ConsentGeography { Unknown = 0, Gdpr = 1, Other = 2 };
const char* ConsentGeographyName(ConsentGeography geography); // "Unknown", "Gdpr", "Other"

enum class BannerAnchor { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

struct BannerLayout {
    float x = 0, y = 0, width = 0, height = 0; // pixels, origin bottom-left
};

class Mediation {
public:
    using InitHandler = std::function<void()>;
    using EventHandler = std::function<void(const MediationEvent&)>;
    // No error: the flow completed; an error: it could not be shown or failed.
    using ConsentCompletion = std::function<void(const std::optional<MediationErrorInfo>& error)>;

    virtual ~Mediation() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void AddInitializationCompleteHandler(InitHandler handler) = 0;
    // Starts the SDK (no list of ad units); the handlers run once it is up.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual ConsentGeography ConsentFlowUserGeography() const = 0;
    virtual void ShowCmpForExistingUser(ConsentCompletion completion) = 0;
    virtual void ShowMediationDebugger() = 0;

    // Every event of ads of `format`, for all units; handlers stay attached for the run.
    virtual void AddAdEventHandler(MediationAdFormat format, EventHandler handler) = 0;

    // Interstitial, rewarded and app-open ads. A show without a ready ad reports DisplayFailed.
    // `placement` is the SDK's optional placement name (reporting only; may be empty).
    virtual void LoadAd(MediationAdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(MediationAdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(MediationAdFormat format, const std::string& adUnitId, const std::string& placement = {}) = 0;

    // Banners: creating one starts loading it; the SDK refreshes it by itself.
    virtual void CreateBanner(const std::string& adUnitId, BannerAnchor anchor) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual BannerLayout GetBannerLayout(const std::string& adUnitId) const = 0;
    virtual float ScreenDensity() const = 0; // 0 when unknown
};

} // namespace platform::sdk
