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
// and, for tests of jobs side by side:
//   --log FILE        append "begin NAME" as it starts and "end NAME" as it ends (NAME is
//                     --name's value), plus "env NAME VALUE" for the variable --env names
//   --touch PATH      create PATH as it starts
//   --await PATH      then wait until PATH exists (another job's --touch); after 30 s give up
//                     and exit with status 3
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
#include <unistd.h>

int main(int argc, char** argv) {
    std::string record, out, stderrText, stdoutText;
    std::vector<long> sizes{100};
    long sleepMs = 0;
    int exitCode = 0, signal = 0;
    std::string grow, retime, swap, create;
    std::string log, name = "job", env, touch, await;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--record")
            record = value;
        else if (option == "--out")
            out = value;
        else if (option == "--stderr")
            stderrText = value;
        else if (option == "--stdout")
            stdoutText = value;
        else if (option == "--sleep")
            sleepMs = std::stol(value);
        else if (option == "--exit")
            exitCode = std::stoi(value);
        else if (option == "--signal")
            signal = std::stoi(value);
        else if (option == "--grow")
            grow = value;
        else if (option == "--retime")
            retime = value;
        else if (option == "--swap")
            swap = value;
        else if (option == "--create")
            create = value;
        else if (option == "--log")
            log = value;
        else if (option == "--name")
            name = value;
        else if (option == "--env")
            env = value;
        else if (option == "--touch")
            touch = value;
        else if (option == "--await")
            await = value;
        else if (option == "--bytes") {
            sizes.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                sizes.push_back(std::stol(item));
        }
    }
    // One write per line with O_APPEND: lines of tools running at once never mix.
    const auto logLine = [&](const std::string& line) {
        if (log.empty())
            return;
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::string text = line + "\n";
        if (fd >= 0 && ::write(fd, text.data(), text.size()) < 0)
            std::perror("write");
        if (fd >= 0)
            ::close(fd);
    };
    logLine("begin " + name);
    if (!env.empty()) {
        const char* value = std::getenv(env.c_str());
        logLine("env " + name + " " + (value ? value : "-"));
    }
    if (!touch.empty())
        std::ofstream(touch) << name;
    if (!await.empty()) {
        struct stat info {};
        int waited = 0;
        while (::stat(await.c_str(), &info) != 0) {
            if (++waited > 3000)
                return 3;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
    logLine("end " + name);
    return exitCode;
}
