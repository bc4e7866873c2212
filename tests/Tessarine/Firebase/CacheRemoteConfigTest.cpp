/*
 * Pins how the cached remote configuration is stored, seeded and converted. The fixture tests work
 * on the static state of CacheRemoteConfig: values enter through the map or a scripted fetch, a
 * save turns them into one PlayerPrefs string, and GetConfig looks them up again. ResetRunState
 * drops what is held in memory, so the next read has to load from the preferences or, failing
 * that, from the defaults asset. The conversion tests at the end need no fixture, because a
 * CacheConfigValue stands alone.
 */
#include "Tessarine/Firebase/CacheRemoteConfig.h"

#include "TempAssets.h"
#include "platform/core/JsonMapper.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/sdk/InvariantNumber.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace Tessarine::FirebaseManagerNS;

namespace {

class CacheRemoteConfigTest : public ::testing::Test {
protected:
    // Declared before the assets, so it is destroyed after them: TempAssets can still put the
    // asset root back while the harness exists.
    Harness h;
    testsupport::TempAssets assets;
};

TEST_F(CacheRemoteConfigTest, StoredFormatIsOneMemberPerKey) {
    CacheRemoteConfig::data().configData.clear();
    CacheRemoteConfig::data().configData["a"] = CacheConfigValue("a", "1");
    CacheRemoteConfig::data().configData["b \"q\""] = CacheConfigValue("b \"q\"", "x y");
    CacheRemoteConfig::Save();
    EXPECT_EQ(PlayerPrefs::GetString(CacheRemoteConfig::PREF_KEY),
              R"({"configData":{"a":{"Key":"a","Data":"1"},"b \"q\"":{"Key":"b \"q\"","Data":"x y"}}})");
    // Without this the reads below would be answered from the map filled above and would prove
    // nothing about parsing the stored text.
    CacheRemoteConfig::ResetRunState();
    ASSERT_NE(CacheRemoteConfig::GetConfig("b \"q\""), nullptr);
    EXPECT_EQ(CacheRemoteConfig::GetConfig("b \"q\"")->Data, "x y");
    EXPECT_EQ(CacheRemoteConfig::GetConfig("c"), nullptr);
}

TEST_F(CacheRemoteConfigTest, AFirstRunIsSeededFromTheDefaultsAsset) {
    assets.Write("DefaultConfigValue.json",
                 R"({"configValues": [{"Key": "show_ad_stage_played", "Data": "2"},)"
                 R"( {"Key": "dup", "Data": "first"}, {"Key": "dup", "Data": "second"}]})");
    ASSERT_NE(CacheRemoteConfig::GetConfig("show_ad_stage_played"), nullptr);
    // The first of two equal keys wins; the second is dropped with a log line.
    EXPECT_EQ(CacheRemoteConfig::GetConfig("dup")->Data, "first");
    EXPECT_TRUE(h.Log().ContainsSubstring("the key 'dup' is listed more than once"));
    EXPECT_FALSE(PlayerPrefs::HasKey(CacheRemoteConfig::PREF_KEY)) << "seeding is not a save";
}

TEST_F(CacheRemoteConfigTest, AnEmptyDefaultsAssetGivesAnEmptyCache) {
    assets.Write("DefaultConfigValue.json", R"({"configValues": []})");
    EXPECT_TRUE(CacheRemoteConfig::data().configData.empty());
}

TEST_F(CacheRemoteConfigTest, ADamagedCacheIsReportedAndTheDefaultsTakeOver) {
    assets.Write("DefaultConfigValue.json", R"({"configValues": [{"Key": "k", "Data": "d"}]})");
    // The text stops inside an array, so it cannot be parsed; the value "d" can then only come
    // from the asset.
    PlayerPrefs::SetString(CacheRemoteConfig::PREF_KEY, "{\"configData\": [");
    EXPECT_EQ(CacheRemoteConfig::GetConfig("k")->Data, "d");
    EXPECT_TRUE(
        h.Log().ContainsSubstring("REMOTE_CONFIG_CACHE: the cached remote configuration cannot be read"));
}

TEST_F(CacheRemoteConfigTest, ADocumentOverTheLimitIsNotCachedAndAStoredOneIsNotRead) {
    auto remote = std::make_shared<testsupport::ScriptedRemoteConfig>();
    platform::sdk::Sdk::Use(remote);
    remote->Values = {{"small", "1"}};
    CacheRemoteConfig::OnFetchRemoteConfig(nullptr, true);
    const std::string kept = PlayerPrefs::GetString(CacheRemoteConfig::PREF_KEY);
    ASSERT_NE(kept, "");
    // About 45 bytes are stored for a five-digit key, so the 10000 such keys alone take some
    // 450000 bytes, well past 262144.
    for (int i = 0; i < 20000; ++i)
        remote->Values["key" + std::to_string(i)] = "value";
    CacheRemoteConfig::OnFetchRemoteConfig(nullptr, true);
    EXPECT_EQ(PlayerPrefs::GetString(CacheRemoteConfig::PREF_KEY), kept);
    // The refused fetch changes neither the stored text nor the map in memory: the old key is
    // still found and the new ones are absent.
    EXPECT_NE(CacheRemoteConfig::GetConfig("small"), nullptr);
    EXPECT_EQ(CacheRemoteConfig::GetConfig("key1"), nullptr);
    EXPECT_TRUE(h.Log().ContainsSubstring("over the limit of 262144; the cache keeps its old values"));

    assets.Write("DefaultConfigValue.json", R"({"configValues": [{"Key": "k", "Data": "d"}]})");
    // One byte past the limit is enough to be refused, and the length is what the log line blames,
    // not the blanks.
    PlayerPrefs::SetString(CacheRemoteConfig::PREF_KEY,
                           std::string(CacheRemoteConfig::MAX_CACHE_BYTES + 1, ' '));
    CacheRemoteConfig::ResetRunState();
    EXPECT_EQ(CacheRemoteConfig::GetConfig("k")->Data, "d");
    EXPECT_TRUE(h.Log().ContainsSubstring("over the limit of 262144; starting from the defaults"));
}

TEST(CacheConfigValueTest, ConversionsFollowInvariantRulesAndStrictBooleans) {
    EXPECT_EQ(CacheConfigValue("k", " -42 ").LongValue(), -42);
    // The largest 64-bit value still converts; one more, on the next line, throws instead of
    // wrapping round.
    EXPECT_EQ(CacheConfigValue("k", "9223372036854775807").LongValue(), INT64_MAX);
    EXPECT_THROW(CacheConfigValue("k", "9223372036854775808").LongValue(), platform::sdk::FormatError);
    EXPECT_THROW(CacheConfigValue("k", "1.5").LongValue(), platform::sdk::FormatError);
    EXPECT_THROW(CacheConfigValue("k", "").LongValue(), platform::sdk::FormatError);
    // The comma groups thousands and the point marks the decimals.
    EXPECT_DOUBLE_EQ(CacheConfigValue("k", "1,000.5").DoubleValue(), 1000.5);
    EXPECT_DOUBLE_EQ(CacheConfigValue("k", "2.5e-3").DoubleValue(), 0.0025);
    EXPECT_THROW(CacheConfigValue("k", "1.2.3").DoubleValue(), platform::sdk::FormatError);
    EXPECT_THROW(CacheConfigValue("k", "abc").DoubleValue(), platform::sdk::FormatError);
    EXPECT_TRUE(CacheConfigValue("k", "true").BooleanValue());
    EXPECT_FALSE(CacheConfigValue("k", "false").BooleanValue());
    // Case counts, and neither numbers nor an empty text pass as a boolean.
    for (const char* text : {"True", "FALSE", "1", "yes", ""})
        EXPECT_THROW(CacheConfigValue("k", text).BooleanValue(), platform::sdk::FormatError) << text;
}

} // namespace
