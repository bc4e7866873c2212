// HttpFetcher over libcurl (see HttpFetcher.h). One easy handle per request, so any number of
// threads may fetch at once; the library is initialised once, before the first request.
//   [x] file:// (local host only), http://, https://; redirects only to http(s), never https to http
//   [x] TLS peer and host verified against the system's certificates
//   [x] connect and total time-outs, size cap (declared length and bytes received), cancellation
//   [ ] proxies beyond what the environment sets for libcurl, cookies, authentication
// The folder implements CreateCurlHttpFetcher on the desktop; the browser's is in backend/web.
#pragma once

#include "platform/sdk/local/HttpFetcher.h"

namespace platform::sdk {

class CurlHttpFetcher final : public HttpFetcher {
public:
    HttpResponse Get(const std::string& url, const HttpRequestOptions& options,
                     const std::atomic<bool>* cancel) override;
    // scheme://host[:port]/path of a URL, for messages; "(invalid URL)" when it does not parse.
    static std::string Redact(const std::string& url);
};

} // namespace platform::sdk
