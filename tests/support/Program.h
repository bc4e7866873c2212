// Runs the built program the way a tester does from a shell, for the end-to-end tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    std::string output; // stdout and stderr, interleaved as written
};

// `env` is put before the command as shell assignments ("NAME='value' ").
ProgramRun RunRagdoll(const std::string& args, const std::string& env = "");

// A fresh folder under the system temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "ragdoll-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::size_t Count(const std::string& text, const std::string& part);
std::size_t Lines(const std::string& text);

} // namespace testsupport
