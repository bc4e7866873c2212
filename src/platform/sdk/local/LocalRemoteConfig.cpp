/*
 * Serves configuration texts from three maps: defaults, fetched and active. A fetch runs as a
 * worker job that either answers at once from the cache or a known obstacle, or asks the fetcher
 * and turns the reply into the fetched map. Activation copies fetched over active, and lookups
 * read only active and then defaults, so a fetch alone changes nothing a reader sees. One mutex
 * guards the maps, the fetch time and its URL; the state file carries everything but the defaults
 * into the next run.
 */
#include "platform/sdk/local/LocalRemoteConfig.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/PendingIo.h"
#include "platform/core/Resources.h"
#include "platform/sdk/FirebaseException.h"
#include "platform/sdk/local/LocalFiles.h"

#include <algorithm>
#include <cctype>

namespace platform::sdk {

namespace {

// The error travels inside the result as an exception_ptr, so it reaches the callback instead of
// being thrown on the worker.
TaskResult<Done> Failure(int code, const std::string& message) {
    return TaskResult<Done>::Failed(std::make_exception_ptr(FirebaseException(code, message)));
}

// Unreserved characters and '/' stay; everything else of a path is percent-encoded.
std::string EncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so a space becomes %20 and a two-byte UTF-8 letter two escapes. The unsigned
    // type matters: a negative char would be invalid for isalnum and would index hex out of range.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string LocalRemoteConfig::ResolveAssetUrl(const std::string& url) {
    std::string head = url.substr(0, 7);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (head != "file://") return url;
    const std::string rest = url.substr(7);
    std::string lowerRest = rest.substr(0, 10);
    std::transform(lowerRest.begin(), lowerRest.end(), lowerRest.begin(), [](unsigned char c) { return std::tolower(c); });
    // "file:///abs" and "file://localhost/abs" name a file already.
    if (rest.empty() || rest.front() == '/' || lowerRest.rfind("localhost/", 0) == 0) return url;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(Resources::AssetRoot() / rest, ec);
    if (ec) file = Resources::AssetRoot() / rest;
    // Folds "a/../b" to "b" by text alone, so the file need not exist yet.
    file = file.lexically_normal();
    return "file://" + EncodePath(file.generic_string());
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path stateFile, std::unique_ptr<HttpFetcher> fetcher,
                                     HttpRequestOptions http)
    : _stateFile(std::move(stateFile)), _fetcher(std::move(fetcher)), _http(http) {
    // No job can have been posted yet, so Load may write the fields without taking the mutex.
    Load();
}

void LocalRemoteConfig::Load() {
    auto text = LocalFiles::Read(_stateFile);
    if (!text) return;
    Json j;
    std::string why;
    // A parse failure becomes null, which fails the object test below and so shares the warning
    // for damaged files.
    if (!ParseJson(*text, j, why)) j = nullptr;
    auto values = [](const Json& o, Values& out) {
        if (!o.is_object()) return false;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it->is_string()) return false;
            out[it.key()] = it->get<std::string>();
        }
        return true;
    };
    Values fetched, active;
    // Presence is tested before each lookup, because operator[] on a non-const object would insert
    // a missing key. "fetched" and "url" may be absent, "active" and "fetched_at" may not. Parsing
    // goes into locals, so a damaged file leaves the members at their initial state.
    if (!j.is_object() || !j.contains("fetched_at") || !j["fetched_at"].is_number() ||
        (j.contains("fetched") && !values(j["fetched"], fetched)) || !j.contains("active") ||
        !values(j["active"], active) || (j.contains("url") && !j["url"].is_string())) {
        Debug::LogWarning("Remote config: " + _stateFile.string() +
                          " is damaged; starting without fetched values");
        return;
    }
    _fetchedAt = j["fetched_at"].get<double>();
    // A cache from before the URL was kept belongs to no URL, so the next fetch goes out.
    _fetchedUrl = j.contains("url") ? j["url"].get<std::string>() : std::string();
    // An absent map stays nullopt, which differs from an empty one: activating an empty map clears
    // the active values, while nullopt leaves them alone.
    if (j.contains("fetched")) _fetched = std::move(fetched);
    _active = std::move(active);
}

namespace {

// Text as the JSON library writes it (UTF-8 kept, control characters escaped), without building
// a tree first: a large document is otherwise copied twice more on every save.
void AppendJsonString(std::string& out, const std::string& text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void AppendValues(std::string& out, const std::map<std::string, std::string>& values) {
    out += '{';
    bool first = true;
    for (auto& [key, value] : values) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, value);
    }
    out += '}';
}

} // namespace

// Call without holding _mutex, which is taken here and cannot be locked twice by one thread. The
// text is built under the lock but written after it, so lookups do not wait for the disk.
void LocalRemoteConfig::Save() {
    std::string text;
    {
        std::lock_guard lock(_mutex);
        // Six extra per entry are four quotes, a colon and a comma: "a" with "b" takes 2 + 6 = 8
        // bytes. Escapes can exceed the estimate, and the string then just grows.
        std::size_t bytes = 64 + _fetchedUrl.size();
        for (const Values* values : {_fetched ? &*_fetched : nullptr, &_active})
            if (values)
                for (auto& [key, value] : *values)
                    bytes += key.size() + value.size() + 6;
        text.reserve(bytes);
        text += "{\"fetched_at\":";
        text += Json(_fetchedAt).dump();
        text += ",\"url\":";
        AppendJsonString(text, _fetchedUrl);
        if (_fetched) {
            text += ",\"fetched\":";
            AppendValues(text, *_fetched);
        }
        text += ",\"active\":";
        AppendValues(text, _active);
        text += '}';
    }
    std::string error;
    // A failed write is only logged; the values in memory stay in force and the fetch or
    // activation still reports its result.
    if (!LocalFiles::Replace(_stateFile, text, &error)) Debug::LogWarning("Remote config: " + error);
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds,
                                   std::function<void(TaskResult<Done>)> done) {
    // Settings and reachability are read here, on the caller's thread.
    const std::string url = ResolveAssetUrl(AppSettings::Current().remoteConfigUrl);
    const bool reachable = Application::InternetReachability() != NetworkReachability::NotReachable;
    // Shared between the job and the fetcher's callback, since either of them may be the one that
    // finishes the fetch and ends the token.
    auto hold = std::make_shared<PendingIo::Token>(PendingIo::Begin(
        "remote configuration fetch", _http.totalTimeoutSeconds + _http.connectTimeoutSeconds));
    _thread.Post([this, url, reachable, cacheExpirationSeconds, hold, done = std::move(done)]() mutable {
        // Checked in the job, not at the call: of two fetches queued together, the second sees
        // what the first stored and can be answered from it.
        if (auto decided = Precheck(url, reachable, cacheExpirationSeconds)) {
            done(std::move(*decided));
            hold->End();
            return;
        }
        // Activation and later fetches wait for this answer, even one that comes back later.
        auto release = _thread.Hold();
        _fetcher->GetAsync(url, _http, &_thread.StopFlag(),
                           [this, url, hold, release, done = std::move(done)](HttpResponse r) {
                               // Accept stores and saves before the caller hears of it, and
                               // release comes last, so a queued activation finds the new values
                               // in place.
                               done(Accept(url, std::move(r)));
                               hold->End();
                               release();
                           });
    });
}

std::optional<TaskResult<Done>> LocalRemoteConfig::Precheck(const std::string& url, bool reachable,
                                                            double expiration) {
    {
        std::lock_guard lock(_mutex);
        // Young enough only when it came from this URL and from the past: a fetch time ahead of
        // the clock (the clock was set back, or the file says 2100) counts as expired.
        const double age = LocalFiles::WallTime() - _fetchedAt;
        // With an expiration of 3600, an age of 600 is answered from the cache, while 3600 or -5
        // is not; an expiration of 0 forces a fetch. This comes before the network check, so a
        // young cache succeeds offline too.
        if (_fetched && _fetchedUrl == url && age >= 0 && age < expiration)
            return TaskResult<Done>::Completed({});
    }
    if (url.empty())
        return Failure(RemoteConfigError::SOURCE_UNREACHABLE, "no remote configuration URL is set");
    // The real service is always across the network, whatever stands in for it here.
    if (!reachable) return Failure(RemoteConfigError::SOURCE_UNREACHABLE, "the device has no network");
    return std::nullopt;
}

// Checks run from transport to content and the first failure returns. Nothing is stored until the
// last entry has passed, so a bad answer leaves the earlier values, time and URL as they were.
TaskResult<Done> LocalRemoteConfig::Accept(const std::string& url, HttpResponse r) {
    if (!r.Reached)
        return Failure(RemoteConfigError::SOURCE_UNREACHABLE,
                       "cannot reach the configuration source: " + r.Error);
    if (r.TooLarge) return Failure(RemoteConfigError::BAD_ANSWER, r.Error);
    if (r.Status != 200)
        return Failure(RemoteConfigError::BAD_ANSWER,
                       "the configuration source answered with HTTP status " + std::to_string(r.Status));

    Json doc;
    // Any library failure (a number such as 1e400 included) is a bad answer like broken syntax.
    if (std::string why; !ParseJson(r.Body, doc, why) || !doc.is_object())
        return Failure(RemoteConfigError::BAD_ANSWER, "the configuration document is not a JSON object");
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object())
        return Failure(RemoteConfigError::BAD_ANSWER, "the configuration document has no \"entries\" object");
    Values values;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        // One wrong entry rejects the whole document: "3" is accepted, a bare 3 is not.
        if (!it->is_string())
            return Failure(RemoteConfigError::BAD_ANSWER,
                           "the configuration entry '" + it.key() + "' is not a text");
        // The document is thrown away after this: its texts are moved, not copied.
        values.insert_or_assign(it.key(), std::move(it->get_ref<std::string&>()));
    }
    {
        // Values, time and URL change under one lock, so Precheck cannot pair a new time with an
        // old URL.
        std::lock_guard lock(_mutex);
        _fetched = std::move(values);
        _fetchedAt = LocalFiles::WallTime();
        _fetchedUrl = url;
    }
    Save();
    return TaskResult<Done>::Completed({});
}

void LocalRemoteConfig::ActivateAsync(std::function<void(TaskResult<bool>)> done) {
    // Queued behind any fetch, as activation takes what the fetch brought; saving it is real I/O.
    auto hold = std::make_shared<PendingIo::Token>(PendingIo::Begin("remote configuration activation", 5));
    _thread.Post([this, hold, done = std::move(done)] {
        bool changed = false;
        {
            std::lock_guard lock(_mutex);
            if (_fetched && *_fetched != _active) {
                // Copied, not moved: Precheck needs _fetched to stay filled to answer later
                // fetches from the cache.
                _active = *_fetched;
                changed = true;
            }
        }
        // Equal maps skip the write and report false; a change is saved before the caller is told.
        if (changed) Save();
        done(TaskResult<bool>::Completed(changed));
        hold->End();
    });
}

void LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                         std::function<void(TaskResult<Done>)> done) {
    {
        std::lock_guard lock(_mutex);
        // Replaces earlier defaults as a whole and takes effect before the call returns; only the
        // callback goes through the worker. Defaults are not saved, so each run has to set them
        // again.
        _defaults = std::move(defaults);
    }
    if (done) _thread.Post([done = std::move(done)] { done(TaskResult<Done>::Completed({})); });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    // Presence decides, not content: an active empty text still hides a default. A key in neither
    // map gives a default-constructed value.
    if (auto it = _active.find(key); it != _active.end())
        return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = _defaults.find(key); it != _defaults.end())
        return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue();
}

std::map<std::string, ConfigValue> LocalRemoteConfig::AllValues() const {
    std::lock_guard lock(_mutex);
    // Both are sorted: appending at the end is linear, where lookups cost a search per key.
    std::map<std::string, ConfigValue> all;
    for (auto& [k, v] : _active)
        all.emplace_hint(all.end(), k, ConfigValue(v, ValueSource::RemoteValue));
    for (auto& [k, v] : _defaults)
        all.emplace(k, ConfigValue(v, ValueSource::DefaultValue)); // an active value wins
    return all;
}

} // namespace platform::sdk
