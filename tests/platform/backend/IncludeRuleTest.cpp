// The third-party seam, checked on the sources: outside src/platform/backend/ a file includes
// only standard C++ headers and the project's own, the JSON library only through
// platform/core/Json.h, and never a backend's header (modules pick backends through factories);
// tweens depend only on what is below them.
// Include paths cannot show this: most of these headers sit on the compiler's default path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The set is built once, on the first call. C headers under their .h names are left out on
// purpose: <cstdio> passes and <stdio.h> is reported. A standard header missing from this list is
// reported as foreign, so a newer one has to be added here before the sources can use it.
const std::set<std::string>& SeamStandardHeaders() {
    static const std::set<std::string> names = {
        // C++ library
        "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono", "codecvt",
        "compare", "complex", "concepts", "condition_variable", "coroutine", "deque", "exception",
        "execution", "expected", "filesystem", "format", "forward_list", "fstream", "functional", "future",
        "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits",
        "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric",
        "optional", "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore",
        "set", "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept", "stop_token",
        "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits",
        "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector",
        "version",
        // C library, the C++ way
        "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath",
        "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime",
        "cuchar", "cwchar", "cwctype"};
    return names;
}

// One include directive: its line counted from 1, whether it used angle brackets, and the path
// between the delimiters as written.
struct SeamInclude {
    int line;
    bool angled;
    std::string name;
};

std::vector<SeamInclude> SeamIncludesOf(const std::string& text) {
    // The anchor at the line start keeps `// #include <SDL.h>` from matching, while blanks around
    // the # are allowed, so `  #  include <stb_perlin.h>` is found. Group 1 is the opening
    // delimiter, group 2 the path.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<SeamInclude> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // The match refers into `line`, so the path is copied into the result before the next
        // getline overwrites it.
        std::smatch m;
        if (std::regex_search(line, m, directive)) out.push_back({n, m[1] == "<", m[2]});
    }
    return out;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool SeamStartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// What is wrong with the includes of `file` (relative to src/, '/' separated), one line each.
// `exists` says whether a quoted include names one of the project's files.
template <class Exists>
std::vector<std::string> SeamViolations(const std::string& file, const std::string& text, Exists exists) {
    std::vector<std::string> out;
    // Backends are where third-party headers belong, so nothing in them is checked.
    if (SeamStartsWith(file, "platform/backend/")) return out;
    const bool tween = SeamStartsWith(file, "platform/tween/");
    // The local directory lies below platform/sdk/ but is not part of the interface:
    // platform/sdk/Sdk.cpp is held to the rule, platform/sdk/local/LocalSdk.cpp may include its
    // own headers.
    const bool sdkInterface =
        SeamStartsWith(file, "platform/sdk/") && !SeamStartsWith(file, "platform/sdk/local/");
    for (const auto& inc : SeamIncludesOf(text)) {
        const std::string where = file + ":" + std::to_string(inc.line) + ": ";
        // The branches below exclude each other, so an include gives at most one message, and
        // their order decides which.
        if (inc.angled) {
            // The JSON header is tested before the standard list, which does not contain it;
            // otherwise Json.h itself would be reported.
            if (inc.name == "nlohmann/json.hpp") {
                if (file != "platform/core/Json.h")
                    out.push_back(where + "JSON outside platform/core/Json.h");
            } else if (!SeamStandardHeaders().count(inc.name)) {
                out.push_back(where + "<" + inc.name +
                              "> is not a standard C++ header; it belongs in a backend");
            }
        } else if (!exists(inc.name)) {
            // This comes before the prefix rules, so a third-party header included with quotes is
            // caught here, as its path is not found among the project's files.
            out.push_back(where + "\"" + inc.name + "\" is not a file of the project");
        } else if (SeamStartsWith(inc.name, "platform/backend/")) {
            out.push_back(where + "\"" + inc.name + "\": modules reach backends through factories");
        } else if (sdkInterface && SeamStartsWith(inc.name, "platform/sdk/local/")) {
            out.push_back(where + "\"" + inc.name + "\": the services' interface names no stand-in");
        } else if (tween && SeamStartsWith(inc.name, "platform/") &&
                   !SeamStartsWith(inc.name, "platform/core/") &&
                   !SeamStartsWith(inc.name, "platform/math/") &&
                   !SeamStartsWith(inc.name, "platform/tween/")) {
            out.push_back(where + "\"" + inc.name + "\": tweens depend only on the core and maths");
        }
    }
    return out;
}

TEST(IncludeRule, FlagsEachKindOfBreach) {
    // Every quoted path counts as existing, so the table reaches the layering rules without
    // touching the disk.
    auto always = [](const std::string&) { return true; };
    struct Case {
        const char* file;
        const char* text;
        bool breach;
    } cases[] = {
        {"platform/ui/Sprite.cpp", "#include <stb/stb_image.h>\n", true},
        {"platform/kit/Shake.cpp", "  #  include <stb_perlin.h>\n", true},
        {"platform/sdk/local/Files.cpp", "#include <unistd.h>\n", true},
        {"platform/sdk/local/Batch.cpp", "#include <nlohmann/json.hpp>\n", true},
        {"platform/audio/AudioSystem.cpp", "#include \"platform/backend/openal/OpenAlBackend.h\"\n", true},
        {"platform/sdk/Sdk.cpp", "#include \"platform/sdk/local/LocalSdk.h\"\n", true},
        {"platform/tween/Tweens.cpp", "#include \"platform/ui/Graphic.h\"\n", true},
        {"platform/ui/UiTweens.cpp", "#include \"platform/tween/Tweens.h\"\n", false},
        {"game/Thing.cpp", "#include <stdio.h>\n", true},
        {"platform/core/Json.h", "#include <nlohmann/json.hpp>\n", false},
        {"platform/backend/stb/ImageFile.cpp", "#include <stb/stb_image.h>\n#include <unistd.h>\n", false},
        {"platform/sdk/local/LocalSdk.cpp", "#include \"platform/sdk/Sdk.h\"\n#include <vector>\n", false},
        {"game/Thing.cpp", "// #include <SDL.h> is only a comment\n#include <coroutine>\n", false},
    };
    // Only whether there is a breach is compared, not the wording; the file and its text are
    // printed on a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(!SeamViolations(c.file, c.text, always).empty(), c.breach) << c.file << ": " << c.text;

    // With no path existing, a quoted include gives exactly one message, even though other rules
    // follow in the chain.
    auto none = [](const std::string&) { return false; };
    EXPECT_EQ(SeamViolations("game/Thing.cpp", "#include \"Missing.h\"\n", none).size(), 1u);
}

TEST(IncludeRule, SourcesOutsideTheBackendsIncludeOnlyStandardAndOwnHeaders) {
    // The macro has to be defined by the build as a string with the project's root directory.
    const fs::path src = fs::path(RAGDOLL_SOURCE_DIR) / "src";
    // Quoted paths are resolved against src/ only, not against the including file's directory. A
    // header included by its bare name from a neighbouring file is therefore reported.
    auto exists = [&](const std::string& name) { return fs::is_regular_file(src / name); };
    std::vector<std::string> problems;
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The rules compare prefixes with forward slashes, so the path is made relative to src/
        // and put in the generic form, such as platform/ui/Sprite.cpp, on every system.
        auto found = SeamViolations(fs::relative(entry.path(), src).generic_string(), text.str(), exists);
        problems.insert(problems.end(), found.begin(), found.end());
        ++scanned;
    }
    // Without this a wrong or nearly empty directory would pass, having found no problems in
    // nothing.
    EXPECT_GT(scanned, 100);
    // Breaches from all files are gathered into one message, so a single run shows everything to
    // mend.
    std::string report;
    for (const auto& p : problems)
        report += p + "\n";
    EXPECT_TRUE(problems.empty()) << report;
}

} // namespace
