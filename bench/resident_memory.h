#pragma once
// Resident memory of a process as Linux reports it, for the benchmarks.
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace bench {

/// This process's resident memory now, in KiB; -1 when /proc cannot tell.
inline long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// The most resident memory process `pid` has had (VmHWM), in KiB; -1 when /proc cannot tell.
inline long PeakResidentKiB(pid_t pid = getpid()) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

}  // namespace bench
