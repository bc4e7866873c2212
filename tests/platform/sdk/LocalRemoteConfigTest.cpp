/*
 * Checks how configuration values travel from a document to the game: a fetch reads it from a
 * loopback server or a file URL, an activation makes the fetched values the ones GetValue returns,
 * and a state file carries both to the next run. The fixture's Fetch and Activate turn the
 * asynchronous calls into blocking ones. A second LocalRemoteConfig over the same folder plays the
 * part of the next run. The URL, the reachability override and the asset root are process-wide, so
 * they have to be put back after a test.
 */
#include "platform/sdk/local/LocalRemoteConfig.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/PendingIo.h"
#include "platform/sdk/FirebaseException.h"
#include "platform/sdk/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

using namespace platform;
using namespace platform::sdk;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Gives each test its own folder, server and log capture. TearDown restores the settings and the
// reachability but not the asset root, so a test that sets the root must clear it itself.
class LocalRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        _settings = AppSettings::Current();
        // mkdtemp overwrites the six X in place, which is why it gets a writable string; the
        // result is then the name of the new folder.
        std::string pattern = (fs::temp_directory_path() / "ragdoll-rc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Makes the tests independent of whether the machine running them has a network.
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        AppSettings::Current() = _settings;
        Application::SetReachabilityOverride(std::nullopt);
        fs::remove_all(dir);
    }
    std::unique_ptr<LocalRemoteConfig> Make(HttpRequestOptions http = {}) {
        // The file name is the same for every instance of a test, which is what lets a later one
        // pick up the state an earlier one left.
        return std::make_unique<LocalRemoteConfig>(dir / "remote_config.json", CreateCurlHttpFetcher(), http);
    }
    // The fetch's outcome: empty on success, else "<code>: <message>".
    static std::string Fetch(LocalRemoteConfig& rc, const std::string& url, double expiration = 0) {
        // FetchAsync takes no URL; it reads this setting, so it has to be set before the call.
        AppSettings::Current().remoteConfigUrl = url;
        std::promise<TaskResult<Done>> result;
        // Handed over whole, so the worker keeps no share of a failure (its count is invisible to TSan).
        rc.FetchAsync(expiration, [&](TaskResult<Done> r) { result.set_value(std::move(r)); });
        // Blocks until the callback has run, which also keeps the promise it refers to alive long
        // enough.
        auto r = result.get_future().get();
        if (r.IsCompletedSuccessfully()) return {};
        // The code and message come out only through the exception. An offline device, for
        // example, gives "1: the device has no network"; a failure that throws nothing gives "?".
        try {
            r.ThrowIfFailed();
        } catch (const FirebaseException& e) {
            return std::to_string(e.ErrorCode()) + ": " + e.what();
        }
        return "?";
    }
    // Blocks like Fetch and returns whether the activation changed anything: true after new values
    // were fetched, false when repeated.
    static bool Activate(LocalRemoteConfig& rc) {
        std::promise<bool> changed;
        rc.ActivateAsync([&](TaskResult<bool> r) { changed.set_value(r.Value); });
        return changed.get_future().get();
    }

    fs::path dir;
    testsupport::LoopbackServer server;
    LogCapture log;

private:
    // A copy of the settings as they were before the test, since Fetch overwrites the URL in the
    // shared ones.
    AppSettings _settings;
};

TEST_F(LocalRemoteConfigTest, FetchedValuesCountOnlyOnceActivatedAndDefaultsFillTheRest) {
    auto rc = Make();
    // Key a is in both sources, b only in the defaults and c only in the document, so each case of
    // precedence occurs once.
    rc->SetDefaultsAsync({{"a", "default"}, {"b", "only default"}});
    server.Serve(200, R"({"entries": {"a": "remote", "c": "new"}})");
    EXPECT_EQ(Fetch(*rc, server.Url()), "");
    EXPECT_EQ(rc->GetValue("a").StringValue(), "default") << "not active yet";
    EXPECT_TRUE(Activate(*rc));
    EXPECT_FALSE(Activate(*rc)) << "nothing new the second time";
    EXPECT_EQ(rc->GetValue("a").StringValue(), "remote");
    EXPECT_EQ(rc->GetValue("a").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(rc->GetValue("b").Source(), ValueSource::DefaultValue);
    // A key that neither source knows still gives a value, marked as static, instead of failing.
    EXPECT_EQ(rc->GetValue("zzz").Source(), ValueSource::StaticValue);
    auto all = rc->AllValues();
    // The union of both sources: a, b and c, with a counted once.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all["c"].StringValue(), "new");
}

TEST_F(LocalRemoteConfigTest, TheExpirationIsHonouredAcrossRuns) {
    server.Serve(200, R"({"entries": {"k": "1"}})");
    {
        auto rc = Make();
        EXPECT_EQ(Fetch(*rc, server.Url(), 3600), "");
        EXPECT_TRUE(Activate(*rc));
        // The first fetch is less than 3600 s old, so this one succeeds without asking the server.
        EXPECT_EQ(Fetch(*rc, server.Url(), 3600), "");
        EXPECT_EQ(server.Requests(), 1) << "a fresh fetch is kept";
    }
    auto next = Make(); // the next run, same data folder
    EXPECT_EQ(next->GetValue("k").StringValue(), "1") << "active values persist";
    // The server now offers another value, yet the request count must stay at 1: the time of the
    // last fetch was read back from the state file and still holds in the new run.
    server.Serve(200, R"({"entries": {"k": "2"}})");
    EXPECT_EQ(Fetch(*next, server.Url(), 3600), "");
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Fetch(*next, server.Url(), 0), "") << "no expiration: always ask";
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_TRUE(Activate(*next));
    EXPECT_EQ(next->GetValue("k").StringValue(), "2");
}

TEST_F(LocalRemoteConfigTest, FileUrlsWorkAndOtherSchemesAreRefused) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // fetch reads it.
    std::ofstream(dir / "config.json") << R"({"entries": {"from": "file"}})";
    auto rc = Make();
    EXPECT_EQ(Fetch(*rc, "file://" + (dir / "config.json").string()), "");
    Activate(*rc);
    EXPECT_EQ(rc->GetValue("from").StringValue(), "file");
    EXPECT_EQ(Fetch(*rc, "ftp://127.0.0.1/config.json"),
              "1: cannot reach the configuration source: the configuration URL must be file://, http:// or "
              "https://");
    // A host part is read as a path below the assets, never as another machine or the root.
    EXPECT_EQ(
        Fetch(*rc, "file://elsewhere/etc/passwd").rfind("1: cannot reach the configuration source: ", 0), 0u);
    // localhost is the one host here that leaves the path absolute.
    EXPECT_EQ(Fetch(*rc, "file://localhost" + (dir / "config.json").string()), "");
    // Text that does not parse as a URL gets its own message, apart from that for a valid URL with
    // a scheme that is not accepted.
    EXPECT_EQ(Fetch(*rc, "not a url"),
              "1: cannot reach the configuration source: the configuration URL is not a valid URL");
}

TEST_F(LocalRemoteConfigTest, RelativeFileUrlsReadBelowTheAssetsAndAnOfflineDeviceReadsNothing) {
    fs::create_directories(dir / "assets" / "config");
    std::ofstream(dir / "assets" / "config" / "remote config.json") << R"({"entries": {"from": "assets"}})";
    Resources::SetAssetRoot(dir / "assets");
    // The path is joined to the asset root and the space becomes %20, so the result is a valid
    // URL.
    EXPECT_EQ(LocalRemoteConfig::ResolveAssetUrl("file://config/remote config.json"),
              "file://" + (dir / "assets" / "config").string() + "/remote%20config.json");
    // Three slashes mean an empty host and an absolute path, which is left as it is, like a web
    // address.
    EXPECT_EQ(LocalRemoteConfig::ResolveAssetUrl("file:///abs/x.json"), "file:///abs/x.json");
    EXPECT_EQ(LocalRemoteConfig::ResolveAssetUrl("https://example.com/x"), "https://example.com/x");
    auto rc = Make();
    EXPECT_EQ(Fetch(*rc, "file://config/remote config.json"), "");
    Activate(*rc);
    EXPECT_EQ(rc->GetValue("from").StringValue(), "assets");
    // The real service is remote whatever stands in for it.
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Fetch(*rc, "file://config/remote config.json"), "1: the device has no network");
    // The root points into this test's folder, which TearDown deletes without resetting the root.
    Resources::SetAssetRoot({});
}

TEST_F(LocalRemoteConfigTest, OversizedAnswersAndOfflineDevicesFail) {
    HttpRequestOptions small;
    small.maxBytes = 64;
    auto rc = Make(small);
    // The body is a little over 200 bytes against a limit of 64, and well formed, so only its size
    // can make the fetch fail.
    server.Serve(200, R"({"entries": {"k": ")" + std::string(200, 'x') + "\"}}");
    EXPECT_EQ(Fetch(*rc, server.Url()), "2: the configuration document is larger than 64 bytes");
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Fetch(*rc, server.Url()), "1: the device has no network");
    // Still the one request from the oversized answer: offline, the fetch fails before the server
    // is asked.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(LocalRemoteConfigTest, FetchesHoldTheVirtualClockUntilTheyEnd) {
    auto rc = Make();
    server.Serve(200, R"({"entries": {}})");
    AppSettings::Current().remoteConfigUrl = server.Url();
    std::atomic<bool> done{false};
    rc->FetchAsync(0, [&](TaskResult<Done>) { done = true; });
    // Must not return before the fetch's callback has run; otherwise done could still be false
    // below. It is atomic because the callback may run on another thread.
    PendingIo::WaitAll();
    EXPECT_TRUE(done);
}

TEST_F(LocalRemoteConfigTest, ADamagedStateFileIsReportedAndIgnored) {
    // JSON cut off before its closing brace, as an interrupted write would leave it. It has to be
    // there before Make(), because the state is read on construction.
    std::ofstream(dir / "remote_config.json") << "{\"active\": 3";
    auto rc = Make();
    EXPECT_TRUE(log.ContainsSubstring("is damaged; starting without fetched values"));
    EXPECT_EQ(rc->GetValue("k").Source(), ValueSource::StaticValue);
}

TEST_F(LocalRemoteConfigTest, AFetchFromTheFutureOrFromAnotherUrlIsFetchedAnew) {
    server.Serve(200, R"({"entries": {"k": "1"}})");
    {
        auto rc = Make();
        EXPECT_EQ(Fetch(*rc, server.Url(), 3600), "");
    }
    // The state file as a clock set to 2100 would have left it.
    std::ifstream in(dir / "remote_config.json");
    // Only the time is changed; the rest stays as the first instance wrote it, so nothing else can
    // cause the second request.
    Json state = Json::parse(in);
    in.close();
    state["fetched_at"] = 4102444800.0; // 2100-01-01
    std::ofstream(dir / "remote_config.json", std::ios::trunc) << state.dump();
    auto rc = Make();
    EXPECT_EQ(Fetch(*rc, server.Url(), 3600), "");
    EXPECT_EQ(server.Requests(), 2) << "a fetch time ahead of now is expired";
    EXPECT_EQ(Fetch(*rc, server.Url(), 3600), "");
    EXPECT_EQ(server.Requests(), 2) << "and the new one is fresh";
    // The same server answers, but the URL text differs. The age of the last fetch counts only for
    // the URL it came from, so 3600 s does not help here.
    EXPECT_EQ(Fetch(*rc, server.Url() + "?other", 3600), "");
    EXPECT_EQ(server.Requests(), 3) << "another remote_config_url is another source";
}

// The state file is written by hand for speed; it must stay what the JSON library would write,
// or a file from an older build (or this one's) would read back differently.
TEST_F(LocalRemoteConfigTest, TheStateFileIsWhatTheJsonLibraryWritesAndReadsBackWhole) {
    // Holds the characters that JSON must escape (quote, backslash, control characters with and
    // without a short form) and some that may stand as they are: slash, 0x7f and UTF-8 sequences
    // of two and four bytes.
    const std::string tricky = "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f é \xF0\x9F\x90\xB6";
    // The tricky text serves as key and as value, since both are written to the file. The empty
    // key and the one ending in a newline are valid too and must not be dropped.
    Json doc = {{"entries", {{"plain", "1"}, {tricky, tricky}, {"", ""}, {"z\n", "last"}}}};
    server.Serve(200, doc.dump());
    {
        auto rc = Make();
        EXPECT_EQ(Fetch(*rc, server.Url()), "");
        server.Serve(200, R"({"entries": {"plain": "2"}})");
        EXPECT_EQ(Fetch(*rc, server.Url()), "");
        EXPECT_TRUE(Activate(*rc)); // fetched and active now differ from the first answer
    }
    std::ifstream in(dir / "remote_config.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json state = Json::parse(text);
    // Parsing and dumping must give back the same bytes, which pins down spacing, key order and
    // escapes, not just the meaning.
    EXPECT_EQ(state.dump(), text);
    // The second answer replaces the first as a whole; the tricky keys are not merged into it.
    EXPECT_EQ(state["fetched"], (Json{{"plain", "2"}}));

    server.Serve(200, doc.dump());
    {
        auto rc = Make();
        EXPECT_EQ(Fetch(*rc, server.Url()), "");
        EXPECT_TRUE(Activate(*rc));
    }
    std::ifstream again(dir / "remote_config.json");
    const std::string second((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Json::parse(second).dump(), second);
    auto next = Make();
    EXPECT_EQ(next->GetValue(tricky).StringValue(), tricky);
    EXPECT_EQ(next->GetValue("z\n").StringValue(), "last");
    // The value is empty, so it is the source that shows the key survived.
    EXPECT_EQ(next->GetValue("").Source(), ValueSource::RemoteValue);
    // The keys plain, tricky, empty and "z\n", with nothing added or lost on the way through the
    // file.
    EXPECT_EQ(next->AllValues().size(), 4u);
}

TEST_F(LocalRemoteConfigTest, AnOverflowingNumberInTheDocumentIsABadAnswer) {
    auto rc = Make();
    // 1e400 is beyond the largest double, about 1.8e308. The whole document is refused although
    // the number lies outside the entries, and k is not taken from it.
    server.Serve(200, R"({"entries": {"k": "1"}, "n": 1e400})");
    EXPECT_EQ(Fetch(*rc, server.Url()), std::to_string(RemoteConfigError::BAD_ANSWER) +
                                            ": the configuration document is not a JSON object");
    // The same number in the state file must count as damage, not as a fetch time.
    std::ofstream(dir / "remote_config.json") << R"({"fetched_at": 1e400, "active": {}})";
    auto next = Make();
    EXPECT_TRUE(log.ContainsSubstring("is damaged; starting without fetched values"));
}

} // namespace

// A fetcher that answers later, from elsewhere, as a browser's request does.
class LaterFetcher final : public HttpFetcher {
public:
    HttpResponse Get(const std::string&, const HttpRequestOptions&, const std::atomic<bool>*) override {
        return {};
    }
    void GetAsync(const std::string&, const HttpRequestOptions&, const std::atomic<bool>*,
                  std::function<void(HttpResponse)> done) override {
        // Keeps the callback instead of calling it and passes it to the test, which decides when
        // and on which thread the answer arrives. A promise can be set only once, so this serves a
        // single request.
        asked.set_value(std::move(done));
    }
    std::promise<std::function<void(HttpResponse)>> asked;
};

TEST_F(LocalRemoteConfigTest, AnAnswerThatComesLaterIsWhatTheActivationBehindItTakes) {
    auto fetcher = std::make_unique<LaterFetcher>();
    // Taken before the fetcher is moved into the LocalRemoteConfig, after which the test has no
    // access to it.
    auto asked = fetcher->asked.get_future();
    LocalRemoteConfig rc(dir / "remote_config.json", std::move(fetcher));
    AppSettings::Current().remoteConfigUrl = "https://config.example/rc.json";
    std::promise<TaskResult<Done>> fetched;
    std::promise<bool> activated;
    // Both calls are made directly, as the fixture's Fetch would block for an answer that the test
    // itself has yet to give.
    rc.FetchAsync(0, [&](TaskResult<Done> r) { fetched.set_value(std::move(r)); });
    rc.ActivateAsync([&](TaskResult<bool> r) { activated.set_value(r.Value); });
    // Waits until the request has reached the fetcher and yields the callback that will complete
    // it.
    auto answer = asked.get();
    auto activation = activated.get_future();
    EXPECT_EQ(activation.wait_for(50ms), std::future_status::timeout) << "activated before the answer came";

    HttpResponse r;
    r.Reached = true;
    r.Status = 200;
    r.Body = R"({"entries": {"k": "later"}})";
    // Answers from a thread that is neither the test's nor one the fetch started. The join keeps
    // the response, captured by reference, valid throughout the call.
    std::thread([&] { answer(r); }).join();
    EXPECT_TRUE(fetched.get_future().get().IsCompletedSuccessfully());
    // True means that the activation saw new values, so it ran after the late answer was stored
    // and not on the empty state before it.
    EXPECT_TRUE(activation.get());
    EXPECT_EQ(rc.GetValue("k").StringValue(), "later");
}
