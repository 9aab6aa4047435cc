#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace sb::test {

/// Makes writing into `folder` fail as on a full disk between Fill and Free. Where this
/// process may mount, a small tmpfs goes over the folder, in a mount namespace of the process's
/// own so nothing outlives it, and is filled up; creating, renaming and linking files still
/// work there, as on a real full disk. Elsewhere (CI may not be root) a file size limit of 0
/// fails the same writes, with EFBIG instead of ENOSPC; `Real` says which. Files written before
/// Fill stay readable either way; on the tmpfs they are gone once this is.
class FullDisk {
  public:
    explicit FullDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        if (!mounted_)
            std::cout << "[ note     ] no tmpfs can be mounted here (" << std::strerror(errno)
                      << "): a file size limit of 0 fails the writes instead\n";
    }
    ~FullDisk() {
        Free();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Whether a real file system is full, rather than writes refused by a limit.
    bool Real() const { return mounted_; }

    void Fill() {
        if (full_) return;
        full_ = true;
        if (mounted_) {
            std::ofstream filler(folder_ / kFiller, std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        // Past the limit the kernel sends SIGXFSZ, which would end the test.
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    void Free() {
        if (!full_) return;
        full_ = false;
        if (mounted_) {
            std::filesystem::remove(folder_ / kFiller);
            return;
        }
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    static constexpr const char* kFiller = "filler";

    std::filesystem::path folder_;
    bool mounted_ = false;
    bool full_ = false;
    rlimit saved_{};
};

}  // namespace sb::test
