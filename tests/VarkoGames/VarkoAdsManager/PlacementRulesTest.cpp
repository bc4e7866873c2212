// The remote placement rules, the load back-off and the ad unit lookups of the network
// settings asset.
#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/LoadRetry.h"
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace VarkoGames::VarkoAdsManager::API;

namespace {

// The rules are set and read through static calls, so the fixture holds just the engine harness
// and a shorthand for the permission check.
class PlacementRules : public ::testing::Test {
protected:
    // Takes a std::string, which must not be built from a null pointer. The null case below
    // therefore calls the manager directly.
    static bool Allowed(const std::string& id) { return AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(id); }
    Harness h;
};

TEST_F(PlacementRules, LastMemberWinsAndEveryUnlistedPlacementIsAllowed) {
    // Placement 101 is refused under "old" and absent from "new". Since the later member replaces
    // the earlier one instead of merging with it, 101 ends up allowed, while 301 is refused by the
    // rule in "new".
    AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig(
        R"({"old": [{"placementID": 101, "show": false}],
            "new": [{"placementID": 301, "show": false, "priority": [5, 3], "timeBetweenShow": 0},
                    {"placementID": 201, "show": true}]})");
    EXPECT_FALSE(Allowed("301"));
    EXPECT_TRUE(Allowed("201"));
    EXPECT_TRUE(Allowed("101")) << "listed only under the earlier member";
    EXPECT_TRUE(AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(nullptr));
    EXPECT_TRUE(Allowed("")) << "no rule can have the empty id";
    // An unlisted placement may be shown although it has no rule data. The two queries therefore
    // differ: the empty id is allowed but has nothing to fetch, while 301 is refused and does have
    // data.
    EXPECT_FALSE(AdsRemoteConfigManager::CheckCanGetPlacementIDDataFromRemoteConfig(""));
    EXPECT_TRUE(AdsRemoteConfigManager::CheckCanGetPlacementIDDataFromRemoteConfig("301"));
    auto rule = AdsRemoteConfigManager::ConfigData().at("301");
    EXPECT_EQ(rule.ToString(), "301: show:False, priority:5,3");
    // The numbers 5 and 3 become network values in the order they were written, so the order in
    // the document is the order of preference.
    EXPECT_EQ(rule.GetAdNetworkPriority(), (std::vector<AdNetwork>{AdNetwork::AppLovinMAX, AdNetwork::GoogleAdmob}));
}

// Each case first installs a valid document that refuses 301, then reads a second one. Whether 301
// is still refused shows if the old rules were kept or replaced.
TEST_F(PlacementRules, BrokenDocumentsKeepOrCutTheRulesAndSayWhy) {
    const std::string good = R"({"a": [{"placementID": 301, "show": false}]})";
    struct Case {
        const char* name;
        std::string json;
        std::vector<std::string> refusedAfter; // placements refused once it is read
        // Null means that no error text is checked for this case.
        const char* error;
    };
    // The first five documents are rejected whole, so 301 stays refused. The duplicate case does
    // replace the old rules: 302 is refused by its first entry, 303 comes after the repeat and is
    // not read, and 301 is allowed again. An empty object is valid and clears the rules.
    const Case cases[] = {
        {"empty value", "", {"301"}, "RemoteConfigAdsPlacement: ads_placement_config is null"},
        {"not JSON", "{\"a\": [", {"301"}, "RemoteConfigAdsPlacement: not valid JSON"},
        {"not an object", "[1, 2]", {"301"}, "RemoteConfigAdsPlacement: expected an object of rule lists"},
        {"a member that is no list", R"({"a": 5})", {"301"}, "RemoteConfigAdsPlacement: a: expected a list of rules"},
        {"a rule of the wrong type", R"({"a": [{"placementID": "302", "show": false}]})", {"301"},
         "RemoteConfigAdsPlacement: a[0]: placementID"},
        // The rules before the repeated id stay; those after it are not read.
        {"duplicate id", R"({"a": [{"placementID": 302, "show": false}, {"placementID": 302, "show": true},
                                  {"placementID": 303, "show": false}]})",
         {"302"}, "RemoteConfigAdsPlacement: placement 302 has two rules"},
        {"no members", "{}", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig(good);
        // Cleared after the good document, so a message found later was logged while reading the
        // second one.
        h.Log().Clear();
        AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig(c.json);
        std::vector<std::string> refused;
        // The ids are tried in ascending order, which is the order the expected lists use, so the
        // vectors can be compared directly.
        for (const char* id : {"301", "302", "303"})
            if (!Allowed(id)) refused.push_back(id);
        EXPECT_EQ(refused, c.refusedAfter);
        if (c.error) {
            EXPECT_TRUE(h.Log().ContainsSubstring(c.error)) << c.error;
        }
    }
}

TEST(LoadBackOff, DoublesUpToTheCap) {
    struct Case {
        int cap, failures;
        double seconds;
    };
    // The delay is 2 to the power of the smaller of cap and failures. With cap 6, five failures
    // give 32 s and both 7 and 50 failures stay at 64 s. Cap 3 with nine failures gives 8 s, and
    // cap 0 gives 1 s.
    const Case cases[] = {{6, 1, 2}, {6, 2, 4}, {6, 3, 8}, {6, 4, 16}, {6, 5, 32},
                          {6, 6, 64}, {6, 7, 64}, {6, 50, 64}, {3, 9, 8}, {0, 4, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LoadRetry::DelaySeconds(c.cap, c.failures), c.seconds) << c.cap << " " << c.failures;
}

TEST(LoadBackOff, CountsGameTimeExceptWhenAskedForRealTime) {
    Harness h;
    auto* owner = GameObject::Create("Controller")->AddComponent<platform::Component>();
    int game = 0, real = 0;
    // Schedule returns the delay it chose, here 2 squared for two failures. Both retries get the
    // same 4 s and differ only in the clock they follow.
    EXPECT_DOUBLE_EQ(LoadRetry::Schedule(owner, 6, 2, false, [&] { ++game; }), 4);
    LoadRetry::Schedule(owner, 6, 2, true, [&] { ++real; });
    Time::SetTimeScale(0); // a paused game holds the game-time retry only
    h.RunFor(4.1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Time::SetTimeScale(1);
    // None of the 4.1 s spent paused may count towards the game-time retry. After 3.9 s of game
    // time it is still waiting, and the next 0.2 s takes it past 4 s.
    h.RunFor(3.9);
    EXPECT_EQ(game, 0);
    h.RunFor(0.2);
    EXPECT_EQ(game, 1);
}

TEST(AdUnits, LookupsFollowTheSettingsAssetInOrder) {
    Harness h;
    // Both interstitial placements share one ad unit, and so do both app-open placements. The
    // rewarded list holds one unit, the same one that placement 201 looks up.
    EXPECT_EQ(NetworkFactory::GetNetWorkAdID("301"), NetworkFactory::GetInterstitialID());
    EXPECT_EQ(NetworkFactory::GetNetWorkAdID("302"), NetworkFactory::GetInterstitialID());
    EXPECT_EQ(NetworkFactory::GetNetWorkAdID("401"), NetworkFactory::GetOpenAdID());
    EXPECT_EQ(NetworkFactory::GetNetWorkAdID("402"), NetworkFactory::GetOpenAdID());
    EXPECT_EQ(NetworkFactory::GetRewardedAdIDs(), std::vector<std::string>{NetworkFactory::GetNetWorkAdID("201")});
    EXPECT_FALSE(NetworkFactory::GetNetWorkAdID("101").empty());
    // An unknown placement and an empty one give an empty unit id instead of an error, so callers
    // have to test for an empty string.
    EXPECT_TRUE(NetworkFactory::GetNetWorkAdID("999").empty());
    EXPECT_TRUE(NetworkFactory::GetNetWorkAdID("").empty());
    for (const auto& id : {NetworkFactory::GetNetWorkAdID("101"), NetworkFactory::GetInterstitialID(),
                           NetworkFactory::GetOpenAdID(), NetworkFactory::GetRewardedAdIDs()[0]})
        EXPECT_FALSE(id.empty());
    EXPECT_NE(NetworkFactory::GetSelectedNetworkAdsManager(), nullptr) << "the settings select the MAX network";
}

} // namespace
