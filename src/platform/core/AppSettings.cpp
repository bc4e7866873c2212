/*
 * Turns the text of a settings file into settings structs, refusing the whole file at the first
 * thing it does not accept. Data goes from LoadFile, which bounds the read, to Parse for the
 * top-level keys and on to FromJson for the ad network's part. Each of the two parsers fills a
 * fresh struct and assigns it to the caller's only at the end, so a failure leaves the caller's
 * settings as they were. Errors grow outwards: the inner one starts with a dot or colon, and each
 * level puts its own name in front.
 */
#include "platform/core/AppSettings.h"

#include "platform/core/Resources.h"

#include <fstream>

namespace platform {

namespace {
// A key as JSON writes it, without the quotes: a line break in it stays on the one error line.
std::string Shown(const std::string& key) {
    // The replace handler puts a substitute character where the key has invalid UTF-8; the default
    // handler would throw while the error is being written.
    std::string text = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    // Drops the two quotes dump adds: a key of a, line break, b is dumped as six characters, and
    // the middle four, a\nb, remain.
    return text.substr(1, text.size() - 2);
}
} // namespace

AppSettings& AppSettings::Current() {
    static AppSettings s;
    return s;
}

std::filesystem::path AppSettings::DefaultFile() { return Resources::AssetRoot() / "config" / "settings.json"; }

// A format's own share wins over the general one. After {"fill_rate": {"banner": 0.5}}, banner
// gives 0.5 and rewarded gives 1.
double TestAdNetworkSettings::FillRate(const std::string& format) const {
    auto it = fill_rate_by_format.find(format);
    return it != fill_rate_by_format.end() ? it->second : fill_rate;
}

bool TestAdNetworkSettings::FromJson(const Json& j, TestAdNetworkSettings& out, std::string& error) {
    // The comma form used throughout sets the error and then returns false.
    if (!j.is_object()) return error = ": expected an object", false;
    TestAdNetworkSettings s;
    // No key sets autoClose, so the value already in `out` is carried over before `s` replaces it.
    s.autoClose = out.autoClose;
    // Both bounds are inclusive, and `into` is written only when the value passes. The message
    // prints the bounds as whole numbers, so `lo` and `hi` should be whole too.
    auto number = [&](const Json& v, const std::string& key, double lo, double hi, double& into) {
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
            error = "." + key + ": expected a number from " + std::to_string(static_cast<int>(lo)) + " to " +
                    std::to_string(static_cast<int>(hi));
            return false;
        }
        into = v.get<double>();
        return true;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Only an object takes this branch; a number, or a value of a wrong type, goes to the next
        // one, where the range check accepts or refuses it.
        if (k == "fill_rate" && it->is_object()) {
            // Per format; a format not named fills every load.
            s.fill_rate = 1;
            for (auto f = it->begin(); f != it->end(); ++f) {
                // The default revenue table doubles as the list of known formats. Its keys stay
                // fixed, since the revenue branch below refuses a key that is not already there.
                if (!s.revenue_usd.count(f.key()))
                    return error = ".fill_rate: unknown format '" + Shown(f.key()) +
                                   "' (banner, interstitial, rewarded, app_open)",
                           false;
                // The map entry is created before the value is checked, which does no harm because
                // a refusal discards `s`. A bad value reads ".fill_rate.banner: expected a number
                // from 0 to 1".
                if (!number(*f, "fill_rate." + Shown(f.key()), 0, 1, s.fill_rate_by_format[f.key()]))
                    return false;
            }
        } else if (k == "fill_rate") {
            if (!number(*it, k, 0, 1, s.fill_rate)) return false;
        } else if (k == "show_fail_rate") {
            if (!number(*it, k, 0, 1, s.show_fail_rate)) return false;
        } else if (k == "reward_rate") {
            if (!number(*it, k, 0, 1, s.reward_rate)) return false;
        } else if (k == "reward_delay_s") {
            if (!number(*it, k, 0, 600, s.reward_delay_s)) return false;
        } else if (k == "banner_refresh_s") {
            if (!number(*it, k, 0, 600, s.banner_refresh_s)) return false;
        } else if (k == "banner_collapsible") {
            if (!it->is_boolean()) return error = ".banner_collapsible: expected true or false", false;
            s.banner_collapsible = it->get<bool>();
        } else if (k == "latency_s") {
            if (!number(*it, k, 0, 600, s.latency_s)) return false;
        } else if (k == "countdown_s") {
            if (!number(*it, k, 0, 600, s.countdown_s)) return false;
        } else if (k == "errors") {
            if (!it->is_array() || it->empty()) return error = ".errors: expected a non-empty list of texts", false;
            // The file's texts replace the default one instead of joining it; the check above
            // keeps the list from ending up empty.
            s.errors.clear();
            for (const auto& e : *it) {
                if (!e.is_string()) return error = ".errors: expected a non-empty list of texts", false;
                s.errors.push_back(e.get<std::string>());
            }
        } else if (k == "revenue_usd") {
            if (!it->is_object()) return error = ".revenue_usd: expected an object of formats", false;
            for (auto r = it->begin(); r != it->end(); ++r) {
                if (!s.revenue_usd.count(r.key()))
                    return error = ".revenue_usd: unknown format '" + Shown(r.key()) + "' (banner, interstitial, rewarded, app_open)", false;
                // Revenue is summed and reported in events: a huge or negative figure would put
                // infinities and NaN into them.
                const double usd = r->is_number() ? r->get<double>() : -1;
                // A value that is not a number arrives here as -1 and fails like a negative one.
                // Both 0 and 1000 pass, and formats the file leaves out keep their default
                // revenue.
                if (!(usd >= 0 && usd <= TestAdNetworkSettings::MAX_REVENUE_USD))
                    return error =
                               ".revenue_usd." + Shown(r.key()) + ": expected a number of 0 to 1000 dollars",
                           false;
                s.revenue_usd[r.key()] = usd;
            }
        } else if (k == "geography") {
            // A value that is not a string becomes empty text, which is not an accepted region, so
            // it gets the same error.
            const std::string g = it->is_string() ? it->get<std::string>() : "";
            if (g != "gdpr" && g != "other" && g != "unknown")
                return error = ".geography: expected \"gdpr\", \"other\" or \"unknown\"", false;
            s.geography = g;
        } else {
            return error = ": unknown key '" + Shown(k) + "'", false;
        }
    }
    out = std::move(s);
    return true;
}

bool AppSettings::Parse(const std::string& text, AppSettings& out, std::string& error) {
    Json j;
    if (std::string why; !ParseJson(text, j, why)) {
        error = "not valid JSON (" + why + ")";
        return false;
    }
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    // Starts from the defaults, so a key missing from the text resets that setting in `out`, and
    // {} yields all defaults.
    AppSettings s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "remote_config_url") {
            if (!it->is_string()) return error = "remote_config_url: expected a string", false;
            s.remoteConfigUrl = it->get<std::string>();
        } else if (k == "firebase_available") {
            if (!it->is_boolean()) return error = "firebase_available: expected true or false", false;
            s.firebaseAvailable = it->get<bool>();
        } else if (k == "render_quality") {
            const std::string q = it->is_string() ? it->get<std::string>() : "";
            // Empty text is refused as well: leaving the key out is the way to keep the quality
            // unfixed.
            if (q != "high" && q != "medium" && q != "low" && q != "lowest")
                return error = "render_quality: expected \"high\", \"medium\", \"low\" or \"lowest\"", false;
            s.renderQuality = q;
        } else if (k == "test_ad_network") {
            std::string inner;
            // Joins the two halves of the path, as in "test_ad_network.latency_s: expected a
            // number from 0 to 600".
            if (!TestAdNetworkSettings::FromJson(*it, s.testAdNetwork, inner)) return error = "test_ad_network" + inner, false;
        } else {
            error = "unknown key '" + Shown(k) + "'";
            return false;
        }
    }
    out = std::move(s);
    return true;
}

bool AppSettings::LoadFile(const std::filesystem::path& file, AppSettings& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // Read at most one byte past the limit: /dev/zero or a huge file is refused, not slurped.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the eof and fail bits, which is the normal case here;
    // only the bad bit means a read error.
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // Cuts the buffer to the bytes really read; the zero bytes left behind them would otherwise
    // reach the JSON parser.
    text.resize(static_cast<size_t>(in.gcount()));
    // The extra byte tells a file of exactly 1048576 bytes, which is accepted, from a longer one.
    if (text.size() > MAX_FILE_BYTES) {
        error = file.string() + ": larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KiB";
        return false;
    }
    std::string inner;
    if (!Parse(text, out, inner)) {
        error = file.string() + ": " + inner;
        return false;
    }
    return true;
}

} // namespace platform
