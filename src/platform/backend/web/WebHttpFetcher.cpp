// HttpFetcher in a browser (see HttpFetcher.h), chosen where the desktop picks libcurl:
//   [x] file:// from the files packaged with the build
//   [x] http://, https:// through the browser (its own TLS checks, redirects, proxies)
//   [x] size cap
//   [ ] time-outs and cancellation: the page's request is synchronous, so it holds the frame it
//       runs in; the game fetches once, at start, behind the startup screen
#include "platform/sdk/local/HttpFetcher.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::sdk {

namespace {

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
    var text = xhr.responseText || '';
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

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
    HttpResponse Get(const std::string& url, const HttpRequestOptions& options,
                     const std::atomic<bool>* cancel) override {
        HttpResponse r;
        if (cancel && cancel->load()) {
            r.Error = "cancelled";
            return r;
        }
        if (url.rfind("file://", 0) == 0) {
            std::ifstream in(FilePath(url), std::ios::binary);
            if (!in) {
                r.Error = "no such packaged file";
                return r;
            }
            std::ostringstream body;
            body << in.rdbuf();
            r.Reached = true;
            r.Status = 200;
            r.Body = body.str();
        } else if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
            int status = -1;
            char* body = RagdollHttpGet(url.c_str(), &status);
            if (status < 0) {
                std::free(body);
                r.Error = "the browser could not reach the server";
                return r;
            }
            r.Reached = true;
            r.Status = status;
            if (body) r.Body = body;
            std::free(body);
        } else {
            r.Error = "only file://, http:// and https:// URLs are fetched";
            return r;
        }
        if (r.Body.size() > options.maxBytes) {
            r.TooLarge = true;
            r.Error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
            r.Body.clear();
        }
        return r;
    }
};

} // namespace

std::unique_ptr<HttpFetcher> CreateCurlHttpFetcher() {
    return std::make_unique<WebHttpFetcher>();
}

} // namespace platform::sdk
