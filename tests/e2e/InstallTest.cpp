// `cmake --install` lays out a copy that a Linux desktop lists and that runs with no options:
// the game finds its resources under the prefix, wherever it is started from.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing desktop entry shows up below
// as a failed find.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Turns the wait status of std::system into one number: the exit code after a normal exit, 128
// plus the signal after a kill (signal 11 gives 139), and -1 when no child could be started. A
// crash can therefore not pass for 0.
int Shell(const std::string& cmd) {
    const int raw = std::system(cmd.c_str());
    return raw == -1 ? -1 : (WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw));
}

}  // namespace

TEST(InstallTest, AnInstalledCopyHasItsDesktopEntryAndIconAndFindsItsResources) {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string; from
    // then on it names the new folder.
    std::string pattern = (fs::temp_directory_path() / "roost-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path prefix = fs::path(pattern) / "usr";
    const fs::path home = fs::path(pattern) / "home";
    fs::create_directories(home);
    // The output goes to a file beside the prefix and is read back only if the install fails. The
    // rest of the test needs the installed copy, hence ASSERT.
    ASSERT_EQ(Shell("cmake --install '" ROOST_BINARY_DIR "' --prefix '" + prefix.string() + "' >'" + pattern + "/install.txt' 2>&1"), 0)
        << ReadFile(fs::path(pattern) / "install.txt");

    for (const char* file : {"bin/roost", "bin/roost-levels", "share/applications/roost.desktop",
                             "share/icons/hicolor/scalable/apps/roost.svg", "share/icons/hicolor/48x48/apps/roost.png",
                             "share/icons/hicolor/256x256/apps/roost.png", "share/roost/assets/GameConfig.json",
                             "share/roost/assets/levels/ClassicLevelQGD.json"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const std::string desktop = ReadFile(prefix / "share/applications/roost.desktop");
    EXPECT_NE(desktop.find("Exec=roost"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=roost"), std::string::npos);

    // Started from another folder with no resource option and no resource variable.
    const fs::path shot = home / "shot.png";
    // env -u drops the variable for this command alone, so a value set in the developer's shell
    // cannot stand in for the installed resources.
    const std::string cmd = "cd '" + home.string() + "' && env -u ROOST_ASSETS '" + (prefix / "bin/roost").string() +
                            "' --headless --frames 30 --data-dir '" + (home / "data").string() + "' --screenshot '" +
                            shot.string() + "' >'" + (home / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(Shell(cmd), 0) << ReadFile(home / "out.txt");
    EXPECT_TRUE(fs::is_regular_file(shot));
    const std::string out = ReadFile(home / "out.txt");
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    EXPECT_EQ(Shell("cd '" + home.string() + "' && env -u ROOST_ASSETS '" + (prefix / "bin/roost-levels").string() + "' solve '" +
                  (prefix / "share/roost/assets/levels/ClassicLevelQGD.json").string() + "' --level 1 --rule classic >/dev/null 2>&1"),
              0);
    // With an error_code a failed removal does not throw, so cleaning up cannot fail the test.
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
