// The third-party seam, checked on the sources: outside src/platform/backend/ a file includes
// only standard C++ headers and the project's own, the JSON library only through
// platform/core/Json.h, and never a backend's header (modules pick backends through factories);
// tweens depend only on what is below them; a platform's main under app/ may ask its own backend.
// The layers, checked on every file, backends too: the platform includes nothing of the services
// or the game, and each service layer nothing above it.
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

// The full list of names an angled include may carry outside the backends, apart from the JSON
// header. A name has to match exactly, so <cstdio> passes while <stdio.h> is reported, and a
// header from a newer standard needs an entry here before any module can use it. The set is built
// on the first call and shared by later ones.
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

// One include directive as written: its one-based line, whether it opened with an angle bracket or
// a quote, and the path between the delimiters, unresolved.
struct SeamInclude {
    int line;
    bool angled;
    std::string name;
};

std::vector<SeamInclude> SeamIncludesOf(const std::string& text) {
    // Only white space may stand before the hash, so a directive behind // does not match, while "
    // #  include <x>" does. The first group keeps the opening delimiter and the second the path.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<SeamInclude> out;
    std::istringstream in(text);
    std::string line;
    // Works on the text alone, line by line: nothing is preprocessed, so an include inside an #if
    // branch counts whichever branch a build takes.
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, directive)) out.push_back({n, m[1] == "<", m[2]});
    }
    return out;
}

bool SeamStartsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // string is never scanned.
    return s.rfind(prefix, 0) == 0;
}

// A platform's own main (app/web/...) asks its page or device (platform/backend/web/...) directly.
bool PortMainsOwnBackend(const std::string& file, const std::string& included) {
    // For app/web/WebMain.cpp the search from index 4 finds the slash at 7, and substr(4, 4) gives
    // "web/", so only paths under platform/backend/web/ are allowed. Keeping the slash stops a
    // folder that merely begins with the same letters from matching. A file directly in app/, such
    // as app/main.cpp, has no second slash and so gets no backend at all.
    if (!SeamStartsWith(file, "app/")) return false;
    const auto slash = file.find('/', 4);
    if (slash == std::string::npos) return false;
    return SeamStartsWith(included, "platform/backend/" + file.substr(4, slash - 3));
}

// What is wrong with the includes of `file` (relative to src/, '/' separated), one line each.
// `exists` says whether a quoted include names one of the project's files.
template <class Exists>
std::vector<std::string> SeamViolations(const std::string& file, const std::string& text, Exists exists) {
    std::vector<std::string> out;
    // Backends may include third-party headers, so none of the rules below apply to them. They are
    // still held to the layer order, which LayerViolations checks separately.
    if (SeamStartsWith(file, "platform/backend/")) return out;
    const bool tween = SeamStartsWith(file, "platform/tween/");
    // The interface is everything in platform/sdk/ except its local/ folder, whose files may
    // include one another.
    const bool sdkInterface =
        SeamStartsWith(file, "platform/sdk/") && !SeamStartsWith(file, "platform/sdk/local/");
    // The branches form one chain, so an include yields at most one message here, from the first
    // rule it breaks. A new rule placed earlier in the chain hides the later ones for the includes
    // it catches.
    for (const auto& inc : SeamIncludesOf(text)) {
        const std::string where = file + ":" + std::to_string(inc.line) + ": ";
        if (inc.angled) {
            // The JSON header is taken out before the standard list is consulted; otherwise
            // platform/core/Json.h itself would be reported for a header that is not in that list.
            if (inc.name == "nlohmann/json.hpp") {
                if (file != "platform/core/Json.h")
                    out.push_back(where + "JSON outside platform/core/Json.h");
            } else if (!SeamStandardHeaders().count(inc.name)) {
                out.push_back(where + "<" + inc.name +
                              "> is not a standard C++ header; it belongs in a backend");
            }
        } else if (!exists(inc.name)) {
            // `exists` gets the path exactly as written, and the scan resolves it from src/. A
            // quoted name relative to the including file's own folder is therefore reported,
            // unless the same path also exists from src/.
            out.push_back(where + "\"" + inc.name + "\" is not a file of the project");
        } else if (SeamStartsWith(inc.name, "platform/backend/") && !PortMainsOwnBackend(file, inc.name)) {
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

// Each layer and the folders it must not include from: those above it.
struct IncludeLayer {
    // Written with its closing slash, like the entries of `above`, because both are compared as
    // plain prefixes: without it "game" would also match a folder such as "gamepad/".
    const char* folder;
    std::vector<std::string> above;
};
// Ordered from the bottom up. Folders without a row, game/ and app/ among them, may include from
// every layer. A new layer needs its own row and an entry in the `above` list of each layer below
// it.
const std::vector<IncludeLayer>& IncludeLayers() {
    static const std::vector<IncludeLayer> layers = {
        {"platform/", {"Tessarine/", "VarkoGames/", "game/"}},
        {"Tessarine/", {"VarkoGames/", "game/"}},
        {"VarkoGames/", {"game/"}},
    };
    return layers;
}

// Unlike SeamViolations this looks at angled and quoted includes alike and does not ask whether
// the target exists, so <game/common/Const.h> in a platform file counts as an upward include too.
std::vector<std::string> LayerViolations(const std::string& file, const std::string& text) {
    std::vector<std::string> out;
    for (const IncludeLayer& layer : IncludeLayers()) {
        // The folders do not overlap, so a file matches one row at most.
        if (!SeamStartsWith(file, layer.folder)) continue;
        for (const auto& inc : SeamIncludesOf(text))
            for (const std::string& above : layer.above)
                if (SeamStartsWith(inc.name, above))
                    out.push_back(file + ":" + std::to_string(inc.line) + ": \"" + inc.name +
                                  "\": " + layer.folder + " sits below " + above);
    }
    return out;
}

// Every breach of both rules in the .cpp and .h files under `src`, one line each.
std::vector<std::string> IncludeProblemsUnder(const fs::path& src, int& scanned) {
    // Quoted includes are looked up from src/ on disk, the same root that the relative file names
    // below are taken from.
    auto exists = [&](const std::string& name) { return fs::is_regular_file(src / name); };
    std::vector<std::string> problems;
    // Reset here, so the caller gets the count of this scan alone, whatever the variable held
    // before.
    scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        // Extensions are compared exactly: a header named .hpp, for example, is neither checked
        // nor counted.
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The rules compare prefixes such as "platform/tween/", so the path must be relative to
        // src and use forward slashes on every system; generic_string() sees to the slashes.
        const std::string file = fs::relative(entry.path(), src).generic_string();
        // Both checks run on every file and their results are simply joined. One include can
        // therefore give two lines: <game/common/Const.h> in platform/core/ is not a standard
        // header and also points upwards.
        for (auto found : {SeamViolations(file, text.str(), exists), LayerViolations(file, text.str())})
            problems.insert(problems.end(), found.begin(), found.end());
        ++scanned;
    }
    return problems;
}

// Turns the list into the text of a failure message, so a failing test names each file and line at
// once.
std::string IncludeLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

TEST(IncludeRule, FlagsEachKindOfBreach) {
    // Claims that every quoted path exists. Without it the made-up paths would stop at the
    // missing-file rule, and the rules after it in the chain would never be reached.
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
        {"app/main.cpp", "#include \"platform/backend/sdl/SdlWindow.h\"\n", true},
        {"app/web/WebMain.cpp", "#include \"platform/backend/sdl/SdlWindow.h\"\n", true},
        {"app/web/WebMain.cpp", "#include \"platform/backend/web/WebPage.h\"\n", false},
        {"app/web/WebMain.cpp", "#include <emscripten.h>\n", true},
        {"platform/tween/Tweens.cpp", "#include \"platform/ui/Graphic.h\"\n", true},
        {"platform/ui/UiTweens.cpp", "#include \"platform/tween/Tweens.h\"\n", false},
        {"game/Thing.cpp", "#include <stdio.h>\n", true},
        {"platform/core/Json.h", "#include <nlohmann/json.hpp>\n", false},
        {"platform/backend/stb/ImageFile.cpp", "#include <stb/stb_image.h>\n#include <unistd.h>\n", false},
        {"platform/sdk/local/LocalSdk.cpp", "#include \"platform/sdk/Sdk.h\"\n#include <vector>\n", false},
        {"game/Thing.cpp", "// #include <SDL.h> is only a comment\n#include <coroutine>\n", false},
    };
    // A case only says whether anything was reported, not which rule did it, so each breaching
    // text should break just the rule it is meant for.
    for (const auto& c : cases)
        EXPECT_EQ(!SeamViolations(c.file, c.text, always).empty(), c.breach) << c.file << ": " << c.text;

    auto none = [](const std::string&) { return false; };
    // With every lookup failing, the quoted include gives exactly one message, as the chain ends
    // at the missing file.
    EXPECT_EQ(SeamViolations("game/Thing.cpp", "#include \"Missing.h\"\n", none).size(), 1u);
}

TEST(IncludeRule, LayersIncludeNothingAboveThem) {
    struct Case {
        const char* file;
        const char* text;
        bool breach;
    } cases[] = {
        {"platform/backend/web/WebMain.cpp", "#include \"Tessarine/Utils/ErrorLogger.h\"\n", true},
        {"platform/core/Engine.cpp", "#include <game/common/Const.h>\n", true},
        {"platform/ui/Text.cpp", "#include \"VarkoGames/Common/AppSession.h\"\n", true},
        {"Tessarine/Utils/ErrorLogger.cpp", "#include \"VarkoGames/Common/AppSession.h\"\n", true},
        {"Tessarine/Utils/ErrorLogger.cpp", "#include \"game/common/Const.h\"\n", true},
        {"VarkoGames/Common/AppSession.cpp", "#include \"game/common/Const.h\"\n", true},
        {"VarkoGames/Common/AppSession.cpp", "#include \"Tessarine/Utils/ErrorLogger.h\"\n", false},
        {"game/common/Const.cpp", "#include \"VarkoGames/Common/AppSession.h\"\n", false},
        {"app/Startup.cpp", "#include \"Tessarine/Utils/ErrorLogger.h\"\n#include \"game/common/Const.h\"\n",
         false},
        {"platform/backend/web/WebMain.cpp", "// #include \"game/common/Const.h\" as a comment\n", false},
    };
    // No lookup function is needed, since the layer check never touches the disk. The passing
    // cases cover includes that point downwards, app/, which has no row, and a directive that is
    // commented out.
    for (const auto& c : cases)
        EXPECT_EQ(!LayerViolations(c.file, c.text).empty(), c.breach) << c.file << ": " << c.text;
}

// The backends were once left out of the scan; a tree with one upward include in a backend fails.
TEST(IncludeRule, ScanSeesAServiceHeaderIncludedByABackend) {
    const fs::path src = fs::path(testing::TempDir()) / "include-rule-fixture" / "src";
    // Clears what an interrupted earlier run may have left, since a stray file would change the
    // count. The parent of src is the fixture's own folder, not the shared temporary directory.
    fs::remove_all(src.parent_path());
    auto write = [&](const std::string& file, const std::string& text) {
        // An ofstream creates the file but not its folders, so these come first.
        fs::create_directories((src / file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // written out before the scan reads them.
        std::ofstream(src / file) << text;
    };
    write("Tessarine/Utils/ErrorLogger.h", "#pragma once\n");
    write("platform/core/Engine.h", "#pragma once\n#include <vector>\n");
    write("platform/backend/web/WebMain.cpp", "#include \"platform/core/Engine.h\"\n#include "
                                              "<SDL.h>\n\n#include \"Tessarine/Utils/ErrorLogger.h\"\n");
    int scanned = 0;
    const auto problems = IncludeProblemsUnder(src, scanned);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would skip
    // any clean-up placed after it.
    fs::remove_all(src.parent_path());
    EXPECT_EQ(scanned, 3);
    // Must be an ASSERT: the next check reads problems[0], which does not exist when the list is
    // empty.
    ASSERT_EQ(problems.size(), 1u) << IncludeLines(problems);
    EXPECT_EQ(problems[0].rfind("platform/backend/web/WebMain.cpp:4: ", 0), 0u) << problems[0];
}

TEST(IncludeRule, SourcesFollowTheSeamAndTheLayers) {
    int scanned = 0;
    const auto problems = IncludeProblemsUnder(fs::path(RAGDOLL_SOURCE_DIR) / "src", scanned);
    // Guards against passing for want of input: a scan that found few or no files would also
    // report no problems.
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(problems.empty()) << IncludeLines(problems);
}

} // namespace
