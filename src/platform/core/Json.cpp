#include "platform/core/Json.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Depth of the deepest array or object, counting only brackets outside strings. Stops early once
// past the limit; a text too broken to count is left to the parser to describe.
bool WithinDepth(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The library's messages start with a tag ("[json.exception.parse_error.101] "); the rest says
// where and why.
std::string WithoutTag(const char* what) {
    std::string_view reason = what;
    if (auto close = reason.find("] "); reason.starts_with('[') && close != std::string_view::npos)
        reason.remove_prefix(close + 2);
    return std::string(reason);
}

// Builds the document as the library's own parser does, except that a member is appended to its
// object instead of looked up by a linear search first: the library's ordered objects make that
// quadratic, and 100 k keys of a remote document took seconds. Objects past a few members keep a
// hash index of their keys, so a repeated key still replaces the earlier value in its place.
class LinearBuilder {
public:
    explicit LinearBuilder(Json& root) : _root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) {
        _open.push_back({Put(Json::object()), {}});
        return true;
    }
    bool key(Json::string_t& k) {
        Open& o = _open.back();
        auto& members = static_cast<Members&>(o.value->get_ref<Json::object_t&>());
        std::size_t at = members.size();
        if (o.index.empty() && members.size() < INDEX_FROM) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == k) at = i;
        } else {
            if (o.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    o.index.emplace(members[i].first, i);
            at = o.index.emplace(k, members.size()).first->second;
        }
        if (at == members.size()) {
            members.emplace_back(std::move(k), nullptr);
        } else {
            members[at].second = nullptr;
        }
        _member = &members[at].second;
        return true;
    }
    bool end_object() {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        _open.push_back({Put(Json::array()), {}});
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // 406 is a number too large for a double ("number overflow parsing '1e400'").
        error = e.id == 406 ? WithoutTag(e.what()) : "malformed JSON: " + WithoutTag(e.what());
        return false;
    }

    std::string error;

private:
    using Members = std::vector<std::pair<const std::string, Json>>;
    static constexpr std::size_t INDEX_FROM = 8;
    struct Open {
        Json* value;
        std::unordered_map<std::string, std::size_t> index; // key -> member; empty while small
    };

    // Where the next value goes: the root, the member whose key came last, or the open array's end.
    Json* Put(Json&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json* container = _open.back().value;
        if (container->is_array()) {
            auto& items = container->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *_member = std::move(value);
        return _member;
    }

    Json& _root;
    std::vector<Open> _open;
    Json* _member = nullptr;
};

} // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    if (!WithinDepth(text)) {
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    Json doc;
    LinearBuilder builder(doc);
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            error = builder.error.empty() ? "malformed JSON" : builder.error;
            return false;
        }
    } catch (const Json::exception& e) {
        error = "malformed JSON: " + WithoutTag(e.what());
        return false;
    }
    out = std::move(doc);
    return true;
}

} // namespace platform
