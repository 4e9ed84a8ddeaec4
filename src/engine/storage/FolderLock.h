#pragma once
// An exclusive claim on a folder: a lock on a file inside it that the system releases when the
// holder closes it or dies, so a crashed game never leaves its data folder locked. Two games on
// one data folder would each write their own records over the other's.
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Result {
        Acquired,     ///< this process holds the folder
        Busy,         ///< another holder has it
        Unavailable,  ///< the folder or its lock file cannot be made (nothing will be saved there)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Creates the folder if needed and takes `<folder>/.lock`; never waits.
    [[nodiscard]] Result Acquire(const std::string& folder);
    /// Gives the folder up (also done on destruction).
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
