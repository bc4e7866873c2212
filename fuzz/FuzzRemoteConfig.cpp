// The remote configuration's stored state (read at start) and the fetched document (read on a
// fetch): neither may crash, and a document that fetched must be what the values then answer.
#include "platform/core/AppSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/sdk/local/LocalRemoteConfig.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace {

using namespace platform;
using namespace platform::sdk;

// Answers every request with the fuzz input.
class InputFetcher final : public HttpFetcher {
public:
    explicit InputFetcher(std::string body) : _body(std::move(body)) {}
    HttpResponse Get(const std::string&, const HttpRequestOptions&, const std::atomic<bool>*) override {
        HttpResponse r;
        r.Reached = true;
        r.Status = 200;
        r.Body = _body;
        return r;
    }

private:
    std::string _body;
};

std::filesystem::path StateFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ragdoll-fuzz-rc-" + std::to_string(getpid()) + ".json");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetConsoleEnabled(false);
    AppSettings::Current().remoteConfigUrl = "file:///fuzz/config.json";
    // Fetches need a network, whatever the URL.
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The input as the state file a previous run left...
    std::ofstream(StateFile(), std::ios::binary | std::ios::trunc) << text;
    LocalRemoteConfig rc(StateFile(), std::make_unique<InputFetcher>(text));
    (void)rc.AllValues();
    // ...and as the document a fetch brings.
    std::promise<bool> fetched;
    rc.FetchAsync(0, [&](TaskResult<Done> r) { fetched.set_value(r.IsCompletedSuccessfully()); });
    if (fetched.get_future().get()) {
        std::promise<bool> activated;
        rc.ActivateAsync([&](TaskResult<bool>) { activated.set_value(true); });
        activated.get_future().get();
        // Saved and read again by the next run, the values are the same.
        LocalRemoteConfig next(StateFile(), std::make_unique<InputFetcher>(""));
        auto now = rc.AllValues(), later = next.AllValues();
        if (now.size() != later.size()) std::abort();
        for (auto& [key, value] : now)
            if (later[key].StringValue() != value.StringValue()) std::abort();
    }
    return 0;
}
