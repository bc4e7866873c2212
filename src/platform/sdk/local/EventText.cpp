/*
 * Turns a stored event into one printable line: time, source, name, then name=value pairs,
 * separated by spaces. Line assembles it, taking the timestamp from Time and sending texts through
 * NeedsQuotes and Quoted so that spaces or line breaks inside them cannot split the line. Nothing
 * is kept between calls.
 */
#include "platform/sdk/local/EventText.h"

#include "platform/sdk/InvariantNumber.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform::sdk {

namespace {

bool NeedsQuotes(const std::string& s) {
    // An empty text printed bare would leave nothing to see between two spaces or after the '='.
    if (s.empty()) return true;
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned, UTF-8 text stays unquoted.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == '"' || c == '=' || c == 0x7f) return true;
    }
    return false;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out.push_back(ch);
        }
    }
    return out + "\"";
}

std::string Word(const std::string& s) {
    return NeedsQuotes(s) ? Quoted(s) : s;
}

} // namespace

std::string EventText::Time(double secondsSince1970) {
    // Years 1 to 9999 print as dates; a stored time past them (a damaged file, a clock gone
    // wrong) prints as a marker with its number rather than overflowing the conversion.
    constexpr double FIRST = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double LAST = 253402300799.0;  // 9999-12-31T23:59:59Z
    // Negated so that NaN, which fails both comparisons, gets the marker. The last second is left
    // out because the rounding below can carry into it, and the result must stay in year 9999.
    if (!(secondsSince1970 >= FIRST && secondsSince1970 < LAST))
        return "bad-time(" + InvariantNumber::Text(secondsSince1970) + ")";
    // floor, unlike truncation, keeps the fraction non-negative before 1970: -0.25 gives whole -1
    // and 750 ms, printed as 23:59:59.750.
    double whole = std::floor(secondsSince1970);
    int millis = static_cast<int>(std::lround((secondsSince1970 - whole) * 1000));
    // 1.9996 rounds to 1000 ms, which would print as four digits, so it carries into second 2 with
    // 000 ms.
    if (millis == 1000) {
        whole += 1;
        millis = 0;
    }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

std::string EventText::Line(const StoredEvent& event) {
    std::string line = Time(event.Time);
    line += ' ';
    line += EventSourceName(event.Source);
    line += ' ';
    line += Word(event.Name);
    for (const auto& p : event.Parameters) {
        line += ' ';
        line += NeedsQuotes(p.Name) ? Quoted(p.Name) : p.Name;
        line += '=';
        if (auto* s = std::get_if<std::string>(&p.Value))
            line += Word(*s);
        else if (auto* n = std::get_if<std::int64_t>(&p.Value))
            line += std::to_string(*n);
        else
            line += InvariantNumber::Text(std::get<double>(p.Value));
    }
    return line;
}

} // namespace platform::sdk
