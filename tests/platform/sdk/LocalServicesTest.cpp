/*
 * Exercises the on-device versions of installation ids, messaging, crash reporting, the Firebase
 * dependency check and attribution. What they store goes into a temporary folder, and the tests
 * read it back to see what was kept and what was left out. Results that arrive by callback are
 * passed through promises, so a test waits for the answer and does not guess at timing.
 * Attribution has the strictest order: initialise first, then start each module, and only then
 * does it record.
 */
#include "platform/core/AppSettings.h"
#include "platform/core/Debug.h"
#include "platform/sdk/local/EventLog.h"
#include "platform/sdk/local/LocalAttribution.h"
#include "platform/sdk/local/LocalCrashReporting.h"
#include "platform/sdk/local/LocalFirebaseApp.h"
#include "platform/sdk/local/LocalInstallations.h"
#include "platform/sdk/local/LocalMessaging.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace platform;
using namespace platform::sdk;
namespace fs = std::filesystem;

namespace {

class LocalServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "ragdoll-local-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads the whole file as text; a file that cannot be opened gives an empty string.
    std::string ReadFile(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::string IdOf(LocalInstallations& ids) {
        std::promise<std::string> id;
        // The result may come from another thread, so the caller waits on the future, which also
        // keeps the captured promise alive until then.
        ids.GetIdAsync([&](TaskResult<std::string> r) { id.set_value(r.Value); });
        return id.get_future().get();
    }

    fs::path dir;
    LogCapture log;
};

TEST_F(LocalServicesTest, InstallationIdAndTokenAreStablePerDataFolder) {
    std::string first;
    {
        auto ids = std::make_shared<LocalInstallations>(dir / "installation_id");
        first = IdOf(*ids);
        // The id is 22 characters long and uses only letters, digits, dash and underscore, so it
        // needs no escaping in a URL or a file name.
        EXPECT_EQ(first.size(), 22u);
        EXPECT_EQ(first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        EXPECT_EQ(IdOf(*ids), first);
    }
    // A new object on the same path has only the file to go by, so an equal id proves that it was
    // saved.
    auto again = std::make_shared<LocalInstallations>(dir / "installation_id");
    EXPECT_EQ(IdOf(*again), first) << "the next run of the same install";
    auto other = std::make_shared<LocalInstallations>(dir / "other" / "installation_id");
    EXPECT_NE(IdOf(*other), first) << "another install";

    LocalMessaging messaging(again);
    std::promise<std::string> token;
    // The token is handed to a listener and not returned, so the test waits for that call.
    messaging.AddTokenReceivedListener([&](const std::string& t) { token.set_value(t); });
    const std::string t = token.get_future().get();
    // The token is computed from the installation id alone: the same install gets the same token
    // on each run, and another install gets a different one.
    EXPECT_EQ(t, LocalMessaging::TokenFor(first));
    EXPECT_NE(t, LocalMessaging::TokenFor(IdOf(*other)));
    EXPECT_EQ(ReadFile(dir / "installation_id").find(t), std::string::npos)
        << "the token itself is never stored";
}

TEST_F(LocalServicesTest, ADamagedInstallationFileIsReplaced) {
    // This text has spaces and the wrong length, so it cannot pass for an id. The service must
    // warn and make a new one, not fail or return the text.
    std::ofstream(dir / "installation_id") << "not an id\n";
    LocalInstallations ids(dir / "installation_id");
    EXPECT_EQ(IdOf(ids).size(), 22u);
    EXPECT_TRUE(log.ContainsSubstring("does not hold an installation id"));
}

TEST_F(LocalServicesTest, CrashLogKeepsOneEntryPerLine) {
    {
        // The inner scope ends the reporter before the file is read back.
        LocalCrashReporting crash(dir / "crash.log");
        // The line break has to be written as a backslash and an n, or this one entry would take
        // up two lines of the log.
        crash.Log("first\nsecond");
        crash.SetCustomKey("level", "3");
        crash.LogException(std::invalid_argument("bad name"));
        EXPECT_TRUE(crash.Flush());
    }
    std::istringstream lines(ReadFile(dir / "crash.log"));
    std::vector<std::string> rest;
    // The text before the first space is cut off, so only the entry's kind and content are
    // compared: "<prefix> key level=3" becomes "key level=3". A line without a space is kept
    // whole, because npos + 1 wraps to 0.
    for (std::string line; std::getline(lines, line);)
        rest.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(rest, (std::vector<std::string>{"log first\\nsecond", "key level=3",
                                              "non_fatal std::invalid_argument: bad name"}));
}

TEST_F(LocalServicesTest, DependencyCheckAnswersFromTheSettingsOnAWorkerThread) {
    // The availability flag is shared by the process, so the old settings are put back at the end.
    const AppSettings saved = AppSettings::Current();
    LocalFirebaseApp app;
    for (bool available : {true, false}) {
        AppSettings::Current().firebaseAvailable = available;
        std::promise<std::pair<DependencyStatus, std::thread::id>> result;
        // The callback also records which thread it runs on, so the test can show that the answer
        // does not come on the caller's thread.
        app.CheckAndFixDependenciesAsync([&](TaskResult<DependencyStatus> r) {
            result.set_value({r.Value, std::this_thread::get_id()});
        });
        auto [status, thread] = result.get_future().get();
        EXPECT_EQ(status, available ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    AppSettings::Current() = saved;
}

// Only the success callback does anything: it passes the data to the waiting test. The promise
// takes one value, so a second success would throw.
class CountingListener final : public ConversionDataListener {
public:
    std::promise<std::string> conversion;
    void onConversionDataSuccess(const std::string& data) override { conversion.set_value(data); }
    void onConversionDataFail(const std::string&) override {}
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
};

TEST_F(LocalServicesTest, AttributionStoresEventsAndRevenueOnceStarted) {
    auto file = dir / "events.db";
    // This event log hides the fixture's log capture of the same name, which is why the last check
    // says this->log. The opener holds its own copy of the path and so does not depend on the
    // local variable.
    auto log = std::make_shared<EventLog>(
        [file](bool fresh, std::string* e) { return OpenSqliteEventStore(file, fresh, e); });
    {
        LocalAttribution attribution(log);
        // This event and the revenue below come before InitSdk and StartAdRevenue. They are
        // dropped without an error and must be absent from the final count.
        attribution.SendEvent("early", {});
        attribution.LogAdRevenue({"admob", MediationNetwork::GoogleAdMob, "USD", 0.5}, {});
        // Unlike early events, an early purchase connector call is a programming error and throws.
        EXPECT_THROW(attribution.PurchaseConnectorInit(nullptr, PurchaseStore::Google), std::logic_error);
        auto listener = std::make_shared<CountingListener>();
        attribution.InitSdk("secret-dev-key", "com.studio.ragdoll", listener);
        // Initialising the SDK is not enough: the connector has its own order of init, build and
        // then observe, and skipping ahead throws.
        EXPECT_THROW(attribution.PurchaseConnectorStartObservingTransactions(), std::logic_error)
            << "out of order";
        attribution.PurchaseConnectorInit(nullptr, PurchaseStore::Google);
        attribution.PurchaseConnectorBuild();
        attribution.PurchaseConnectorStartObservingTransactions();
        EXPECT_TRUE(attribution.ObservingTransactions());
        attribution.StartAdRevenue();
        attribution.StartSdk();
        // Waits for the conversion data that follows StartSdk, which arrives through the listener.
        EXPECT_EQ(listener->conversion.get_future().get(), R"({"af_status":"Organic"})");
        attribution.SendEvent("in_background", {{"", ""}});
        attribution.LogAdRevenue({"max", MediationNetwork::AppLovinMax, "USD", 0.25},
                                 {{"ad_unit_id", "301"}});
        attribution.UpdateServerUninstallToken("token-abc");
        EXPECT_TRUE(attribution.HasUninstallToken());
    }
    // The log is closed before the file is read, so the reader sees a finished store.
    log->Close();
    std::vector<StoredEvent> stored;
    ASSERT_TRUE(ReadSqliteEvents(
        file, std::nullopt, [&](const StoredEvent& e) { stored.push_back(e); }, nullptr));
    // Four records were sent, two too early and two after the start, so two remain, in the order
    // they were sent.
    ASSERT_EQ(stored.size(), 2u) << "nothing before initialisation and the module's start";
    EXPECT_EQ(stored[0].Source, EventSource::Attribution);
    EXPECT_EQ(stored[0].Parameters, (std::vector<Parameter>{Parameter("", "")}));
    EXPECT_EQ(stored[1].Source, EventSource::AdRevenue);
    // The four fixed parameters come first and the caller's extras follow. Revenue stays a number,
    // while the id "301" stays text.
    EXPECT_EQ(stored[1].Parameters,
              (std::vector<Parameter>{
                  Parameter("monetization_network", "max"), Parameter("mediation_network", "AppLovinMax"),
                  Parameter("currency", "USD"), Parameter("revenue", 0.25), Parameter("ad_unit_id", "301")}));
    // Credentials never reach the store or the log.
    std::ifstream raw(file, std::ios::binary);
    // The raw bytes are searched instead of the rows, so a secret would be found wherever in the
    // file it was written. The extra parentheses keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(raw)), {});
    EXPECT_EQ(bytes.find("secret-dev-key"), std::string::npos);
    EXPECT_EQ(bytes.find("token-abc"), std::string::npos);
    EXPECT_FALSE(this->log.ContainsSubstring("secret-dev-key"));
}

} // namespace
