// HttpFetcher in a browser (see HttpFetcher.h), chosen where the desktop picks libcurl:
//   [x] file:// from the files packaged with the build
//   [x] http://, https:// through the browser (its own TLS checks, redirects, proxies)
//   [x] size cap
//   [x] total time-out; no connect time-out of its own (the browser keeps that)
//   [x] nothing waits: GetAsync's request runs in the background and answers from the page's
//       event loop; Get, which must block, asks synchronously and has no time-out
#include "platform/sdk/local/HttpFetcher.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace platform::sdk {

namespace {

// The page's own script, kept as written.
// clang-format off
// Status, then the body, or -1 when the request did not get an answer.
EM_JS(char*, RagdollHttpGet, (const char* url, int* status), {
    var xhr = new XMLHttpRequest();
    try {
        xhr.open('GET', UTF8ToString(url), false);
        xhr.send(null);
    } catch (e) {
        setValue(status, -1, 'i32');
        return 0;
    }
    setValue(status, xhr.status == 0 ? -1 : xhr.status, 'i32');
    var text = xhr.responseText || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Starts request `id` in the background; its end calls RagdollHttpDone(id, status, body):
// status -1 when unreached, -2 on the time-out, -3 once the body passed `maxBytes`.
EM_JS(void, RagdollHttpStart, (int id, const char* url, double timeoutMs, double maxBytes), {
    var requests = Module.ragdollRequests || (Module.ragdollRequests = {});
    var xhr = new XMLHttpRequest();
    requests[id] = xhr;
    var finish = function(status, text) {
        if (requests[id] !== xhr) return;
        delete requests[id];
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        _RagdollHttpDone(id, status, out);
    };
    xhr.onload = function() { finish(xhr.status == 0 ? -1 : xhr.status, xhr.responseText || ""); };
    xhr.onerror = function() { finish(-1, ""); };
    xhr.ontimeout = function() { finish(-2, ""); };
    xhr.onprogress = function(e) {
        if (e.loaded <= maxBytes) return;
        finish(-3, "");
        xhr.abort();
    };
    try {
        xhr.open('GET', UTF8ToString(url), true);
        xhr.timeout = timeoutMs;
        xhr.send(null);
    } catch (e) {
        setTimeout(function() { finish(-1, ""); }, 0);
    }
});

// Drops request `id`: it never calls back.
EM_JS(void, RagdollHttpAbort, (int id), {
    var requests = Module.ragdollRequests || {};
    var xhr = requests[id];
    if (!xhr) return;
    delete requests[id];
    xhr.abort();
});
// clang-format on

struct PendingRequest {
    const void* Owner;
    HttpRequestOptions Options;
    std::function<void(HttpResponse)> Done;
};

std::map<int, PendingRequest>& Pending() {
    static std::map<int, PendingRequest> pending;
    return pending;
}

// The size cap applies to what the page handed over as well.
void Cap(HttpResponse& r, const HttpRequestOptions& options) {
    if (r.Body.size() <= options.maxBytes) return;
    r.TooLarge = true;
    r.Error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
    r.Body.clear();
}

// "file:///a%20b" -> "/a b"; "file://localhost/x" -> "/x".
std::string FilePath(const std::string& url) {
    std::string rest = url.substr(7);
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size()) {
            out.push_back(static_cast<char>(std::strtol(rest.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(rest[i]);
        }
    }
    return out;
}

class WebHttpFetcher final : public HttpFetcher {
public:
    ~WebHttpFetcher() override {
        for (auto it = Pending().begin(); it != Pending().end();) {
            if (it->second.Owner != this) {
                ++it;
                continue;
            }
            RagdollHttpAbort(it->first);
            it = Pending().erase(it);
        }
    }

    HttpResponse Get(const std::string& url, const HttpRequestOptions& options,
                     const std::atomic<bool>* cancel) override {
        HttpResponse r;
        if (Refused(url, cancel, r) || ReadPackaged(url, r)) {
            Cap(r, options);
            return r;
        }
        int status = -1;
        char* body = RagdollHttpGet(url.c_str(), &status);
        Answer(r, status, body, options);
        std::free(body);
        return r;
    }

    void GetAsync(const std::string& url, const HttpRequestOptions& options, const std::atomic<bool>* cancel,
                  std::function<void(HttpResponse)> done) override {
        HttpResponse r;
        if (Refused(url, cancel, r) || ReadPackaged(url, r)) {
            Cap(r, options);
            done(std::move(r));
            return;
        }
        static int nextId = 0;
        const int id = ++nextId;
        Pending().emplace(id, PendingRequest{this, options, std::move(done)});
        RagdollHttpStart(id, url.c_str(), options.totalTimeoutSeconds * 1000.0,
                         static_cast<double>(options.maxBytes));
    }

    // Request `id` ended (from the page's event loop).
    static void Finish(int id, int status, char* body) {
        auto it = Pending().find(id);
        if (it == Pending().end()) {
            std::free(body);
            return;
        }
        PendingRequest request = std::move(it->second);
        Pending().erase(it);
        HttpResponse r;
        Answer(r, status, body, request.Options);
        std::free(body);
        request.Done(std::move(r));
    }

private:
    // A cancelled request or a scheme other than file, http and https: `r` says why.
    static bool Refused(const std::string& url, const std::atomic<bool>* cancel, HttpResponse& r) {
        if (cancel && cancel->load()) {
            r.Error = "cancelled";
            return true;
        }
        if (url.rfind("file://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0)
            return false;
        r.Error = "only file://, http:// and https:// URLs are fetched";
        return true;
    }

    // file:// URLs read the files packaged with the build.
    static bool ReadPackaged(const std::string& url, HttpResponse& r) {
        if (url.rfind("file://", 0) != 0) return false;
        std::ifstream in(FilePath(url), std::ios::binary);
        if (!in) {
            r.Error = "no such packaged file";
            return true;
        }
        std::ostringstream body;
        body << in.rdbuf();
        r.Reached = true;
        r.Status = 200;
        r.Body = body.str();
        return true;
    }

    static void Answer(HttpResponse& r, int status, const char* body, const HttpRequestOptions& options) {
        switch (status) {
        case -1:
            r.Error = "the browser could not reach the server";
            return;
        case -2:
            r.Error =
                "no answer within " + std::to_string(static_cast<int>(options.totalTimeoutSeconds)) + " s";
            return;
        case -3:
            r.Reached = true;
            r.TooLarge = true;
            r.Error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
            return;
        default:
            break;
        }
        r.Reached = true;
        r.Status = status;
        if (body) r.Body = body;
        Cap(r, options);
    }
};

} // namespace

// Called by the page when a background request ends.
extern "C" EMSCRIPTEN_KEEPALIVE void RagdollHttpDone(int id, int status, char* body) {
    WebHttpFetcher::Finish(id, status, body);
}

std::unique_ptr<HttpFetcher> CreateCurlHttpFetcher() {
    return std::make_unique<WebHttpFetcher>();
}

} // namespace platform::sdk
