/*
 * Collects events in one growing text buffer and converts their parameters to and from JSON.
 * Adding an event appends its name and then its packed parameters to the buffer, and records where
 * each lies as offset and size. The JSON form is made later from the packed slice, as an array of
 * [name, value] pairs, which keeps the order and any repeated names. Decoding reads that JSON back
 * into parameters, and relies on the way numbers are written to tell integers from doubles.
 */
#include "platform/sdk/local/EventBatch.h"

#include "platform/core/Json.h"
#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::sdk {

namespace {

// Runs of plain characters go in whole; only quotes, backslashes and control characters are
// escaped.
void AppendJsonString(std::string& out, std::string_view s) {
    out.push_back('"');
    // Start of the run not yet copied. For a"b the quote at index 1 first copies "a", then the run
    // restarts at 2 and "b" is copied after the loop.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that the bytes of UTF-8 characters above 0x7f count as plain; as negative
        // values they would fall below 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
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
        default: {
            static const char HEX[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 15]};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(s, plain, s.size() - plain);
    out.push_back('"');
}

} // namespace

const char* EventSourceName(EventSource source) {
    switch (source) {
    case EventSource::Analytics:
        return "analytics";
    case EventSource::Attribution:
        return "attribution";
    case EventSource::AdRevenue:
        return "ad_revenue";
    }
    return "unknown";
}

namespace {

// Packed parameter: u32 name size, name bytes, a type byte, then the value: 8 bytes of an
// integer or a double, or a u32 size and the text's bytes. Native byte order; never stored.
enum : char { PACKED_TEXT = 0, PACKED_INTEGER = 1, PACKED_DOUBLE = 2 };

void PackBytes(std::string& out, std::string_view bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out.append(bytes);
}

template <class T> void PackValue(std::string& out, char type, T value) {
    out.push_back(type);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies the bytes out because a value may start at any offset in the text, where a direct read
// could be misaligned.
template <class T> T Unpack(std::string_view& in) {
    T value;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return value;
}

// The result points into the packed buffer, so it is good only while that buffer is unchanged.
std::string_view UnpackBytes(std::string_view& in) {
    const auto size = Unpack<std::uint32_t>(in);
    std::string_view bytes = in.substr(0, size);
    in.remove_prefix(size);
    return bytes;
}

// JSON has no NaN or infinity, so both are written as null, which DecodeParameters reads back as
// NaN.
void AppendJsonDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    const std::string text = NumberText::Shortest(d);
    out.append(text);
    // Keeps a whole double apart from an integer: 3 is written as "3.0", so decoding gives a
    // double again.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendJsonInteger(std::string& out, std::int64_t n) {
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion cannot run
    // out of room.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

} // namespace

void EventBatch::Add(double time, EventSource source, std::string_view name,
                     const std::vector<Parameter>& parameters) {
    Event e;
    e.Time = time;
    e.Source = source;
    // Offsets rather than pointers, because the text may move in memory as it grows.
    e.NameOffset = _text.size();
    e.NameSize = name.size();
    _text.append(name);
    e.ParamsOffset = _text.size();
    for (const auto& p : parameters) {
        PackBytes(_text, p.Name);
        if (auto* text = std::get_if<std::string>(&p.Value)) {
            _text.push_back(PACKED_TEXT);
            PackBytes(_text, *text);
        } else if (auto* n = std::get_if<std::int64_t>(&p.Value)) {
            PackValue(_text, PACKED_INTEGER, *n);
        } else {
            PackValue(_text, PACKED_DOUBLE, std::get<double>(p.Value));
        }
    }
    e.ParamsSize = _text.size() - e.ParamsOffset;
    _events.push_back(e);
}

// `packed` must be exactly one event's parameter slice, as the sizes inside it steer the reading.
// An empty slice gives "[]".
void EventBatch::ParametersToJson(std::string_view packed, std::string& out) {
    out.push_back('[');
    bool first = true;
    while (!packed.empty()) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('[');
        AppendJsonString(out, UnpackBytes(packed));
        out.push_back(',');
        const char type = packed.front();
        packed.remove_prefix(1);
        if (type == PACKED_TEXT)
            AppendJsonString(out, UnpackBytes(packed));
        else if (type == PACKED_INTEGER)
            AppendJsonInteger(out, Unpack<std::int64_t>(packed));
        else
            AppendJsonDouble(out, Unpack<double>(packed));
        out.push_back(']');
    }
    out.push_back(']');
}

void EventBatch::Append(EventBatch&& later) {
    // Taken before the texts are joined: with 100 bytes already here, a name at offset 0 in
    // `later` is found at 100 afterwards.
    const std::size_t shift = _text.size();
    _text.append(later._text);
    for (Event e : later._events) {
        e.NameOffset += shift;
        e.ParamsOffset += shift;
        _events.push_back(e);
    }
    for (auto& p : later._properties)
        _properties.push_back(std::move(p));
    later.Clear();
}

void EventBatch::Clear() {
    _text.clear();
    _events.clear();
    _properties.clear();
}

// Goes through a temporary batch so that the result matches what a stored event's parameters give.
// The time, source and name are fillers that never reach `out`.
void EventBatch::EncodeParameters(const std::vector<Parameter>& parameters, std::string& out) {
    EventBatch one;
    one.Add(0, EventSource::Analytics, {}, parameters);
    ParametersToJson(one.PackedParameters(one._events.front()), out);
}

std::vector<Parameter> EventBatch::DecodeParameters(std::string_view text) {
    std::vector<Parameter> out;
    Json json;
    std::string why;
    if (!ParseJson(text, json, why) || !json.is_array()) {
        // Not ours to read: shown as it is.
        out.emplace_back("params", std::string(text));
        return out;
    }
    for (auto& pair : json) {
        // A malformed entry is skipped alone; the rest of the list is still read.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) continue;
        std::string name = pair[0].get<std::string>();
        const auto& v = pair[1];
        // Integers up to 9223372036854775807 stay integers; larger unsigned ones would not fit and
        // are read as doubles. Null, booleans and nested values become NaN, so the parameter's
        // name is still shown.
        if (v.is_string())
            out.emplace_back(std::move(name), v.get<std::string>());
        else if (v.is_number_integer() &&
                 (!v.is_number_unsigned() || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)))
            out.emplace_back(std::move(name), v.get<std::int64_t>());
        else if (v.is_number())
            out.emplace_back(std::move(name), v.get<double>());
        else
            out.emplace_back(std::move(name), std::nan(""));
    }
    return out;
}

} // namespace platform::sdk
