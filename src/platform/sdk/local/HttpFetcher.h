// Gets one document by URL for the local remote configuration: file://, http:// and https://
// only, TLS verified, with connect and total time-outs and a size cap. Get blocks; call it from a
// worker thread. GetAsync hands the answer on later where the platform cannot block (a browser).
// Error texts never hold the URL's user, password, query or fragment.
// The libcurl implementation is in backend/curl.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform::sdk {

struct HttpRequestOptions {
    double connectTimeoutSeconds = 10;  // to reach the server
    double totalTimeoutSeconds = 20;    // for the whole transfer
    std::size_t maxBytes = 1024 * 1024; // larger answers are refused
};

struct HttpResponse {
    bool Reached = false;  // the source answered (a file was read, a server replied)
    long Status = 0;       // HTTP status; 200 for a file that was read
    bool TooLarge = false; // the answer passed maxBytes
    std::string Body;
    std::string Error; // when not reached, or too large
};

class HttpFetcher {
public:
    virtual ~HttpFetcher() = default;
    // `cancel`, when set while the transfer runs, ends it early as not reached.
    virtual HttpResponse Get(const std::string& url, const HttpRequestOptions& options,
                             const std::atomic<bool>* cancel) = 0;
    // The same request with its answer handed to `done`: here at once, on the calling thread.
    // A fetcher that answers later drops the answers still due when it is destroyed.
    virtual void GetAsync(const std::string& url, const HttpRequestOptions& options,
                          const std::atomic<bool>* cancel, std::function<void(HttpResponse)> done) {
        done(Get(url, options, cancel));
    }
};

std::unique_ptr<HttpFetcher> CreateCurlHttpFetcher();

} // namespace platform::sdk
