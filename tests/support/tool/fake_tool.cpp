// A stand-in for an external tool, for tests of the runner's own logic. It does what its
// arguments say:
//   --record FILE     append one line per run to FILE; the line count is the run number
//   --out PATH        write a result file there
//   --bytes N[,N...]  size of the result, per run (the last size repeats)
//   --stderr TEXT     write TEXT to standard error      --stdout TEXT  the same on stdout
//   --sleep MS        wait before finishing             --exit CODE    exit status
//   --signal SIG      end by that signal
// and, while it "works", changes other files the way other programs might:
//   --grow PATH       append a byte to PATH          --retime PATH  move PATH's mtime back a day
//   --swap PATH       replace PATH by a copy (same bytes, new inode)
//   --create PATH     create PATH holding "someone else's file"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

int main(int argc, char** argv) {
    std::string record, out, stderrText, stdoutText;
    std::vector<long> sizes{100};
    long sleepMs = 0;
    int exitCode = 0, signal = 0;
    std::string grow, retime, swap, create;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--record") record = value;
        else if (name == "--out") out = value;
        else if (name == "--stderr") stderrText = value;
        else if (name == "--stdout") stdoutText = value;
        else if (name == "--sleep") sleepMs = std::stol(value);
        else if (name == "--exit") exitCode = std::stoi(value);
        else if (name == "--signal") signal = std::stoi(value);
        else if (name == "--grow") grow = value;
        else if (name == "--retime") retime = value;
        else if (name == "--swap") swap = value;
        else if (name == "--create") create = value;
        else if (name == "--bytes") {
            sizes.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                sizes.push_back(std::stol(item));
        }
    }
    size_t run = 0;
    if (!record.empty()) {
        std::ifstream previous(record);
        for (std::string line; std::getline(previous, line);)
            ++run;
        std::ofstream(record, std::ios::app) << "run\n";
    }
    if (!stdoutText.empty()) {
        std::fputs(stdoutText.c_str(), stdout);
        std::fflush(stdout);
    }
    if (!stderrText.empty()) {
        std::fputs(stderrText.c_str(), stderr);
        std::fflush(stderr);
    }
    if (!out.empty()) {
        const long size = sizes[run < sizes.size() ? run : sizes.size() - 1];
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << std::string(static_cast<size_t>(size), 'x');
    }
    if (!grow.empty())
        std::ofstream(grow, std::ios::binary | std::ios::app) << 'g';
    if (!retime.empty()) {
        struct stat info {};
        stat(retime.c_str(), &info);
        const timeval times[2] = {{info.st_atime, 0}, {info.st_mtime - 86400, 0}};
        utimes(retime.c_str(), times);
    }
    if (!swap.empty()) {
        struct stat before {};
        stat(swap.c_str(), &before);
        {
            std::ifstream from(swap, std::ios::binary);
            std::ofstream(swap + ".swap", std::ios::binary) << from.rdbuf();
        }
        std::rename((swap + ".swap").c_str(), swap.c_str());
        // The same modification time as before: only the inode tells them apart.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        utimensat(AT_FDCWD, swap.c_str(), times, 0);
    }
    if (!create.empty())
        std::ofstream(create, std::ios::binary) << "someone else's file";
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    if (signal != 0)
        std::raise(signal);
    return exitCode;
}
