// Copies one large file with CopyFileA and with cp(1), taking turns at going
// first, in one run, and prints the throughput of each and their ratio (goal:
// CopyFileA at least 0.9 of cp).
//   copy_file_bench [size in MiB, default 1024] [rounds, default 7] [folder, default /var/tmp]
#include "platform/common/profile.h"
#include "platform/win32.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Elapsed seconds on the steady clock, with fractions kept.
double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes mebibytes blocks of 1 MiB each. The fixed seed gives the same bytes on every run. Returns
// false when the open, any write or the close fails.
bool WriteSourceFile(const std::string& path, size_t mebibytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<unsigned char> block(1 << 20);
    uint32_t state = 12345;
    for (size_t m = 0; m < mebibytes; ++m) {
        // A linear congruential step. Each byte is taken from the top 8 bits of the 32-bit state,
        // because the low bits of such a generator repeat quickly.
        for (auto& byte : block) byte = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
        // The comma expression closes the file before returning false.
        if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) return std::fclose(file), false;
    }
    return std::fclose(file) == 0;
}

// Times a child cp, including fork and exec. It returns -1 when cp cannot be run (exit 127) or
// exits nonzero.
double TimeCp(const std::string& from, const std::string& to) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    double seconds = Seconds(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Returns -1 when CopyFileA fails, matching TimeCp, so main can treat any negative time as a
// failure.
double TimeCopyFileA(const char* from, const char* to) {
    auto start = std::chrono::steady_clock::now();
    // FALSE lets the copy replace an existing target, although main removes the targets first.
    BOOL copied = CopyFileA(from, to, FALSE);
    double seconds = Seconds(start);
    return copied ? seconds : -1;
}

// Takes the vector by value so the caller's list keeps its round order. It returns the upper
// middle element; with 7 sorted rounds, that is index 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // strtoul gives 0 for text that is not a number, and the check below refuses 0.
    size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    if (mebibytes == 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: copy_file_bench [MiB] [rounds] [folder]\n");
        return 2;
    }
    // mkdtemp replaces the six X characters in place, so folder points into folderTemplate's own
    // buffer.
    std::string folderTemplate = std::string(argc > 3 ? argv[3] : "/var/tmp") + "/t98-bench-XXXXXX";
    char* folder = &folderTemplate[0];
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "cannot make a folder in %s\n", argc > 3 ? argv[3] : "/var/tmp");
        return 1;
    }
    // Points the layer's prefix at the new folder. The source is written to drive_c under it and
    // read by CopyFileA as C:\source.bin.
    layer::Profile profile = layer::CurrentProfile();
    profile.prefix = folder;
    layer::SetProfile(profile);
    std::string driveC = std::string(folder) + "/drive_c";
    std::filesystem::create_directories(driveC);
    std::string source = driveC + "/source.bin";
    if (!WriteSourceFile(source, mebibytes)) {
        std::fprintf(stderr, "cannot write %s\n", source.c_str());
        return 1;
    }

    std::vector<double> cpTimes, copyFileTimes;
    for (int round = 0; round < rounds; ++round) {
        // Both copy into a target that does not exist yet, in alternating order.
        std::filesystem::remove(driveC + "/cp.bin");
        std::filesystem::remove(driveC + "/copyfile.bin");
        double cp, copyFile;
        // Flushes dirty pages before each copy, so one copy's writeback is less likely to be timed
        // as part of the other.
        sync();
        // Even rounds run cp first and odd rounds run CopyFileA first, so neither one always goes
        // first.
        if (round % 2 == 0) {
            cp = TimeCp(source, driveC + "/cp.bin");
            sync();
            copyFile = TimeCopyFileA("C:\\source.bin", "C:\\copyfile.bin");
        } else {
            copyFile = TimeCopyFileA("C:\\source.bin", "C:\\copyfile.bin");
            sync();
            cp = TimeCp(source, driveC + "/cp.bin");
        }
        // Any failure ends the run and removes the folder. GetLastError only describes the
        // CopyFileA side.
        if (cp < 0 || copyFile < 0) {
            std::fprintf(stderr, "a copy failed (cp %.3f s, CopyFileA %.3f s, error %u)\n", cp, copyFile,
                         GetLastError());
            std::filesystem::remove_all(folder);
            return 1;
        }
        cpTimes.push_back(cp);
        copyFileTimes.push_back(copyFile);
        std::printf("round %d: cp %.3f s, CopyFileA %.3f s\n", round + 1, cp, copyFile);
    }
    // Rates are MiB per second of median time: 1024 MiB with a median of 2.0 s gives 512 MiB/s. A
    // ratio above 1 means CopyFileA was faster.
    double cpRate = mebibytes / Median(cpTimes), copyFileRate = mebibytes / Median(copyFileTimes);
    std::printf("%zu MiB, median of %d rounds: cp %.0f MiB/s, CopyFileA %.0f MiB/s, ratio CopyFileA/cp %.2f\n",
                mebibytes, rounds, cpRate, copyFileRate, copyFileRate / cpRate);
    std::filesystem::remove_all(folder);
    return 0;
}
