// The events printer over whatever a damaged event store could hold: any time, source, name and
// parameter text. Every event must print as exactly one line.
#include "platform/sdk/local/EventBatch.h"
#include "platform/sdk/local/EventText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace platform::sdk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double) + 1) return 0;
    StoredEvent e;
    std::memcpy(&e.Time, data, sizeof(double));
    e.Source = static_cast<EventSource>(static_cast<std::int8_t>(data[sizeof(double)]));
    std::string_view rest(reinterpret_cast<const char*>(data) + sizeof(double) + 1, size - sizeof(double) - 1);
    // Name, then the stored parameter text after the first NUL.
    const auto cut = rest.find('\0');
    e.Name = std::string(rest.substr(0, cut));
    if (cut != std::string_view::npos) e.Parameters = EventBatch::DecodeParameters(rest.substr(cut + 1));
    const std::string line = EventText::Line(e);
    if (line.find('\n') != std::string::npos) std::abort();
    // Parameters written by the store read back as they were.
    std::string encoded;
    EventBatch::EncodeParameters(e.Parameters, encoded);
    auto decoded = EventBatch::DecodeParameters(encoded);
    if (decoded.size() != e.Parameters.size()) std::abort();
    return 0;
}
