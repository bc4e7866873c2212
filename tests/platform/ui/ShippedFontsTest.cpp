// The fonts ship cut down to the glyphs the UI draws (scripts/cut-fonts): both still hold every
// one of them, and every text of the assets and the code is made of them only.
#include "platform/core/Json.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps font bytes unchanged on every platform. A file that cannot be opened yields an
// empty string, not an error.
std::string ShippedFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pads to at least four hex digits, so 0x41 becomes U+0041. Even eight digits fit the buffer.
std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// What a text uses that no atlas holds.
void CheckDrawable(const std::string& text, const std::string& where, std::vector<std::string>& problems) {
    // Built on the first call and kept, as this runs for every string of the assets.
    static const std::set<int> drawn(platform::Font::DrawnCodepoints().begin(),
                                     platform::Font::DrawnCodepoints().end());
    // Control characters below 32, such as line breaks and tabs, are let through. Each occurrence
    // is reported, so a symbol used twice in a text gives two entries.
    for (char32_t cp : platform::utf8::Decode(text))
        if (cp >= 32 && !drawn.count(static_cast<int>(cp)))
            problems.push_back(where + ": " + CodePointName(cp) + " in \"" + text + "\"");
}

// Walks values at any depth but not object keys. Numbers, booleans and null are passed over, and
// every string found is reported under the same `where`.
void CheckStrings(const platform::Json& j, const std::string& where, std::vector<std::string>& problems) {
    if (j.is_string()) {
        CheckDrawable(j.get<std::string>(), where, problems);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            CheckStrings(it.value(), where, problems);
    } else if (j.is_array()) {
        for (const auto& v : j)
            CheckStrings(v, where, problems);
    }
}

TEST(ShippedFonts, HoldEveryGlyphTheUiDraws) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::string bytes = ShippedFileText(fs::path(RAGDOLL_SOURCE_DIR) / "assets/Fonts" / name);
        auto face = platform::FontFace::Open(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        ASSERT_NE(face, nullptr) << name;
        std::vector<std::string> missing;
        // Goes from the drawn code points to the font, so extra glyphs in a font do no harm.
        for (int cp : platform::Font::DrawnCodepoints())
            if (!face->HasGlyph(cp)) missing.push_back(CodePointName(static_cast<char32_t>(cp)));
        EXPECT_TRUE(missing.empty()) << name << " lacks " << testing::PrintToString(missing)
                                     << ": run scripts/cut-fonts after changing the UI's code points";
    }
}

TEST(ShippedFonts, EveryTextOfTheAssetsAndTheCodeCanBeDrawn) {
    std::vector<std::string> problems;
    const fs::path root(RAGDOLL_SOURCE_DIR);
    for (const auto& e : fs::recursive_directory_iterator(root / "assets")) {
        if (e.path().extension() != ".json") continue;
        // With exceptions off, text that does not parse gives a discarded value, in which
        // CheckStrings finds no strings.
        platform::Json j = platform::Json::parse(ShippedFileText(e.path()), nullptr, false);
        CheckStrings(j, fs::relative(e.path(), root).string(), problems);
    }
    // Texts in code are ASCII but for the odd symbol: look at each line without its comment.
    for (const auto& e : fs::recursive_directory_iterator(root / "src")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::istringstream in(ShippedFileText(e.path()));
        std::string line;
        // The count sits in the loop header so that lines skipped with continue still advance it
        // and the reported number stays right.
        for (int n = 1; std::getline(in, line); ++n) {
            bool quoted = false;
            for (size_t i = 0; i < line.size(); ++i) {
                // Skipping the character after a backslash keeps \" from ending the string. In
                // `f("a//b"); // note` the first slashes are quoted and stay, and the line is cut
                // at the second pair; the shorter size then ends the loop.
                if (line[i] == '\\' && quoted)
                    ++i;
                else if (line[i] == '"')
                    quoted = !quoted;
                else if (!quoted && line.compare(i, 2, "//") == 0)
                    line.resize(i);
            }
            if (line.find_first_of("*") == 0 || line.rfind(" *", 0) == 0) continue; // inside a block comment
            std::string where = fs::relative(e.path(), root).string() + ":" + std::to_string(n);
            // The cast matters because char may be signed, and no negative value would reach 0x80.
            // Once a line has one such byte the whole line is checked, code included.
            if (std::any_of(line.begin(), line.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                CheckDrawable(line, where, problems);
        }
    }
    // Problems are gathered over all files, so one run lists every one of them.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

} // namespace
