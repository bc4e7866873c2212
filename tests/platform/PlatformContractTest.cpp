// The port's list stays true to the tree: every backend folder is on it and says what it
// implements, and every header the list names exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string; the tests then fail on the missing folder
// line or on the count of named headers.
std::string ContractFileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path CONTRACT_SOURCE_DIR = fs::path(RAGDOLL_SOURCE_DIR) / "src";

TEST(PlatformContract, EveryBackendFolderIsListedAndStatesWhatItImplements) {
    const std::string contract = ContractFileText(CONTRACT_SOURCE_DIR / "platform/Platform.h");
    std::smatch line;
    // The list must stay on one line, since the capture stops at the line break. The match points
    // into contract, which therefore has to outlive it.
    ASSERT_TRUE(std::regex_search(contract, line, std::regex("// Backend folders:([^\n]*)")));
    std::set<std::string> listed;
    std::istringstream names(line[1].str());
    for (std::string name; names >> name;)
        listed.insert(name);

    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(CONTRACT_SOURCE_DIR / "platform/backend")) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        present.insert(folder);
        // One regular file directly in the folder is enough to state it; subfolders aren't
        // searched.
        bool stated = false;
        for (const auto& file : fs::directory_iterator(entry.path()))
            if (file.is_regular_file() &&
                ContractFileText(file.path()).find("The folder ") != std::string::npos)
                stated = true;
        EXPECT_TRUE(stated) << "backend/" << folder << " says nowhere what it implements and lacks";
    }
    // Comparing whole sets catches both a folder left off the list and a listed name with no
    // folder.
    EXPECT_EQ(listed, present);
}

TEST(PlatformContract, NamedHeadersExist) {
    const std::string contract = ContractFileText(CONTRACT_SOURCE_DIR / "platform/Platform.h");
    const std::regex header(R"(([A-Za-z]+/)+[A-Za-z]+\.h)");
    int named = 0;
    for (std::sregex_iterator it(contract.begin(), contract.end(), header), end; it != end; ++it, ++named) {
        const std::string path = it->str();
        const bool exists = fs::exists(CONTRACT_SOURCE_DIR / "platform" / path) ||
                            fs::exists(fs::path(RAGDOLL_SOURCE_DIR) / path);
        EXPECT_TRUE(exists) << path;
    }
    // Without a minimum, a text that yields no names would pass with nothing checked.
    EXPECT_GT(named, 10);
}

} // namespace
