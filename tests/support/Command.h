// Running our executables and tools as a shell would, for the tests that check what they print
// and the exit status they end with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace roost_test {

struct CommandResult {
    int status = -1;  // the exit code; 128 + the signal when killed; -1 when it could not run
    std::string out, err;
};

/// `s` as one shell word, whatever it holds.
std::string ShellQuote(const std::string& s);

/// `program` and its arguments as one shell line, each quoted as one word.
std::string CommandLine(const std::string& program, const std::vector<std::string>& args);

/// The whole file, or "" when it cannot be read.
std::string ReadFileText(const std::filesystem::path& p);

/// Runs `line` through the shell with no input; its output and errors are caught in files in `dir`.
CommandResult RunCommand(const std::string& line, const std::filesystem::path& dir);

/// A folder of its own for each test (named for the test), empty at the start, removed after.
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    /// Writes `text` to `name` in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
    CommandResult Shell(const std::string& line) const { return RunCommand(line, dir_); }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace roost_test
