/*
 * Runs a command line through the shell and hands back its exit status and both output streams as
 * text. The streams pass through files in the caller's folder, which ScratchFolderTest creates
 * before a test and deletes after it.
 */
#include "support/Command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace roost_test {

// A single quote can't appear inside single quotes, so it closes the word, adds an escaped quote
// and reopens: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
    std::string line = ShellQuote(program);
    for (const auto& a : args) line += " " + ShellQuote(a);
    return line;
}

std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The redirections bind to the last command of line, so it should be a single command. A second
// run in the same dir overwrites the first run's files.
CommandResult RunCommand(const std::string& line, const std::filesystem::path& dir) {
    const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = line + " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    CommandResult run;
    // Exit code 3 gives 3; a kill by signal 9 gives 137.
    run.status = raw == -1 ? -1 : (WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw));
    run.out = ReadFileText(out);
    run.err = ReadFileText(err);
    return run;
}

void ScratchFolderTest::SetUp() {
    // The process id keeps parallel runs of the same test apart.
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + "-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void ScratchFolderTest::TearDown() {
    std::error_code ec;
    // With the error code, a failed removal doesn't throw.
    std::filesystem::remove_all(dir_, ec);
}

std::string ScratchFolderTest::Write(const std::string& name, const std::string& text) const {
    const auto p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

}  // namespace roost_test
