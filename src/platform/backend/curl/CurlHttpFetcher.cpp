/*
 * Fetches one document by URL with libcurl and turns the outcome into an HttpResponse. Get parses
 * the URL, turns away other schemes and remote file hosts before a transfer starts, then blocks
 * until the transfer ends. Meanwhile libcurl calls OnData and OnProgress with the same Transfer,
 * which lives on Get's stack and carries the body, the size cap and the cancel flag. Redact uses
 * the same URL parsing to build text for messages.
 */
#include "platform/backend/curl/CurlHttpFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform::sdk {

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Checks the cap before storing, so the body stays within maxBytes: with a cap of 10 and 8 bytes
// stored, a chunk of 2 fits and a chunk of 3 stops the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Get reports as
// cancelled. A null cancel flag lets the transfer run on.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The parsed URL's part, or empty.
std::string Part(CURLU* u, CURLUPart part) {
    // curl_url_get allocates the text, so it is copied and then released with curl_free.
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

// curl_url may return null, so users test u before parsing.
struct UrlHandle {
    CURLU* u = curl_url();
    ~UrlHandle() { curl_url_cleanup(u); }
};

long Milliseconds(double seconds) {
    // libcurl reads a time-out of 0 as its default or as no limit, so zero and negative inputs
    // become 1 ms; 2.5 seconds gives 2500.
    return static_cast<long>(std::max(1.0, seconds * 1000.0));
}

} // namespace

std::unique_ptr<HttpFetcher> CreateCurlHttpFetcher() {
    return std::make_unique<CurlHttpFetcher>();
}

std::string CurlHttpFetcher::Redact(const std::string& url) {
    UrlHandle h;
    // User info, query and fragment are left out of the text built below.
    if (!h.u || curl_url_set(h.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "(invalid URL)";
    const std::string scheme = Lower(Part(h.u, CURLUPART_SCHEME));
    std::string out = scheme + "://" + Part(h.u, CURLUPART_HOST);
    const std::string port = Part(h.u, CURLUPART_PORT);
    if (!port.empty()) out += ":" + port;
    return out + Part(h.u, CURLUPART_PATH);
}

HttpResponse CurlHttpFetcher::Get(const std::string& url, const HttpRequestOptions& options,
                                  const std::atomic<bool>* cancel) {
    static std::once_flag initialised;
    // Concurrent first callers wait here until the initialisation has finished.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse response;
    UrlHandle h;
    if (!h.u || curl_url_set(h.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        response.Error = "the configuration URL is not a valid URL";
        return response;
    }
    const std::string scheme = Lower(Part(h.u, CURLUPART_SCHEME));
    if (scheme != "file" && scheme != "http" && scheme != "https") {
        response.Error = "the configuration URL must be file://, http:// or https://";
        return response;
    }
    if (scheme == "file") {
        const std::string host = Lower(Part(h.u, CURLUPART_HOST));
        if (!host.empty() && host != "localhost") {
            response.Error = "a file:// configuration URL must name a local file";
            return response;
        }
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        response.Error = "cannot start a transfer";
        return response;
    }
    Transfer t;
    t.maxBytes = options.maxBytes;
    t.cancel = cancel;
    // The easy handle works from h, which must outlive it: h is released on return, after
    // curl_easy_cleanup.
    curl_easy_setopt(curl, CURLOPT_CURLU, h.u);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
    // A redirect may never lead to a local file, nor from https down to http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Keeps libcurl from using signals for time-outs, which would not suit several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ragdoll-remote-config/1");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress callbacks are off by default; without this line OnProgress would not run and
    // cancelling would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // Tested before rc, because a stop by OnData arrives there as a plain write error.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        response.Reached = true;
        response.TooLarge = true;
        response.Error =
            "the configuration document is larger than " + std::to_string(options.maxBytes) + " bytes";
        return response;
    }
    if (rc != CURLE_OK) {
        response.Error =
            rc == CURLE_ABORTED_BY_CALLBACK ? "the transfer was cancelled" : curl_easy_strerror(rc);
        return response;
    }
    response.Reached = true;
    // A file transfer has no response code, so success counts as 200. An HTTP error such as 404
    // also ends here, with its status and body.
    response.Status = scheme == "file" ? 200 : status;
    response.Body = std::move(t.body);
    return response;
}

} // namespace platform::sdk
