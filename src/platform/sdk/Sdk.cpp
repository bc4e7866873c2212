#include "platform/sdk/Sdk.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/sdk/SdkBackend.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::sdk {

namespace {

using Slots = SdkServiceSlots<>;

struct Holder {
    std::mutex mutex;
    std::filesystem::path dataDir; // of the running engine; empty: ask the application
    // The services in use: a double from Use, or the local stand-in once first asked for.
    std::unique_ptr<SdkBackend> local;
    Slots services;
};

Holder& H() {
    static Holder h;
    return h;
}

std::atomic<std::thread::id> g_mainThread{};
std::atomic<std::uint64_t> g_generation{1};

SdkBackend& Local(Holder& h) {
    if (!h.local)
        h.local = CreateSdkBackend(h.dataDir.empty() ? Application::PersistentDataPath() : h.dataDir);
    return *h.local;
}

template <class T, class Make> std::shared_ptr<T> Get(std::shared_ptr<T> Slots::*slot, Make make) {
    auto& h = H();
    std::lock_guard lock(h.mutex);
    // The slot keeps the local service once made (a double put in later replaces it), so the
    // common call takes one lock.
    auto& s = h.services.*slot;
    if (!s) s = make(Local(h));
    return s;
}

template <class T> void Put(std::shared_ptr<T> Slots::*slot, std::shared_ptr<T> service) {
    auto& h = H();
    std::lock_guard lock(h.mutex);
    h.services.*slot = std::move(service);
    g_generation.fetch_add(1);
}

// One run of the services per engine: made with the engine (on its thread, in its data folder),
// flushed by the orderly quit, ended once the engine's objects are gone.
class SdkRunSystem final : public EngineSystem {
public:
    SdkRunSystem() {
        g_mainThread.store(std::this_thread::get_id());
        {
            auto& h = H();
            std::lock_guard lock(h.mutex);
            h.dataDir = Application::PersistentDataPath();
        }
        Application::quitting().Add(this, [] { Sdk::Flush(); });
    }
    ~SdkRunSystem() override {
        Application::quitting().Remove(this);
        Sdk::EndRun();
    }
};

} // namespace

const bool SDK_MODULE = EngineModule::Register("sdk", EnginePhase::Services, 0,
                                               [](Engine&) { return std::make_unique<SdkRunSystem>(); });

std::shared_ptr<FirebaseApp> Sdk::App() {
    return Get(&Slots::app, [](SdkBackend& l) { return l.App(); });
}
std::shared_ptr<Analytics> Sdk::GetAnalytics() {
    return Get(&Slots::analytics, [](SdkBackend& l) { return l.GetAnalytics(); });
}
std::shared_ptr<CrashReporting> Sdk::GetCrashReporting() {
    return Get(&Slots::crash, [](SdkBackend& l) { return l.GetCrashReporting(); });
}
std::shared_ptr<RemoteConfig> Sdk::GetRemoteConfig() {
    return Get(&Slots::remoteConfig, [](SdkBackend& l) { return l.GetRemoteConfig(); });
}
std::shared_ptr<Installations> Sdk::GetInstallations() {
    return Get(&Slots::installations, [](SdkBackend& l) { return l.GetInstallations(); });
}
std::shared_ptr<Messaging> Sdk::GetMessaging() {
    return Get(&Slots::messaging, [](SdkBackend& l) { return l.GetMessaging(); });
}
std::shared_ptr<Attribution> Sdk::GetAttribution() {
    return Get(&Slots::attribution, [](SdkBackend& l) { return l.GetAttribution(); });
}
std::shared_ptr<Mediation> Sdk::GetMediation() {
    return Get(&Slots::mediation, [](SdkBackend& l) { return l.GetMediation(); });
}

void Sdk::Use(std::shared_ptr<FirebaseApp> service) {
    Put(&Slots::app, std::move(service));
}
void Sdk::Use(std::shared_ptr<Analytics> service) {
    Put(&Slots::analytics, std::move(service));
}
void Sdk::Use(std::shared_ptr<CrashReporting> service) {
    Put(&Slots::crash, std::move(service));
}
void Sdk::Use(std::shared_ptr<RemoteConfig> service) {
    Put(&Slots::remoteConfig, std::move(service));
}
void Sdk::Use(std::shared_ptr<Installations> service) {
    Put(&Slots::installations, std::move(service));
}
void Sdk::Use(std::shared_ptr<Messaging> service) {
    Put(&Slots::messaging, std::move(service));
}
void Sdk::Use(std::shared_ptr<Attribution> service) {
    Put(&Slots::attribution, std::move(service));
}
void Sdk::Use(std::shared_ptr<Mediation> service) {
    Put(&Slots::mediation, std::move(service));
}

bool Sdk::Flush() {
    SdkBackend* local;
    {
        auto& h = H();
        std::lock_guard lock(h.mutex);
        local = h.local.get();
    }
    // Only EndRun, on this same thread, lets it go.
    return local ? local->Flush() : true;
}

void Sdk::EndRun() {
    std::unique_ptr<SdkBackend> local;
    {
        auto& h = H();
        std::lock_guard lock(h.mutex);
        local = std::move(h.local);
        h.dataDir.clear();
        h.services = {};
        g_generation.fetch_add(1);
    }
    // Outside the lock: closing joins worker threads whose jobs may ask for a service.
    local.reset();
}

std::uint64_t Sdk::Generation() {
    return g_generation.load(std::memory_order_acquire);
}

bool Sdk::OnMainThread() {
    const auto main = g_mainThread.load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

} // namespace platform::sdk
