// A tool of steady duration for bench_runner_overhead_ratio's "steady" mode, run under the names
// ffmpeg and pngquant with their command lines: it writes a prepared result where the command
// line puts the output (after -o, or the last argument without its "file:"), then sleeps.
// A real tool's run time moves by a tenth from one minute to the next on a shared machine; this
// one's does not, so what remains between two runs of a batch is the runner's own time.
//
//   STEADY_TOOL_MS       how long each run takes (default 80)
//   STEADY_TOOL_RESULTS  the folder holding result.png and result.jpg
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::string output = argv[argc - 1];
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-o")
            output = argv[i + 1];
    if (output.rfind("file:", 0) == 0)
        output.erase(0, 5);
    const char* results = std::getenv("STEADY_TOOL_RESULTS");
    if (!results)
        return 2;
    const bool png = output.size() >= 4 && output.compare(output.size() - 4, 4, ".png") == 0;
    std::ifstream source(std::string(results) + (png ? "/result.png" : "/result.jpg"),
                         std::ios::binary);
    std::ofstream target(output, std::ios::binary | std::ios::trunc);
    if (!source || !target)
        return 1;
    target << source.rdbuf();
    target.close();
    if (!target)
        return 1;
    const char* ms = std::getenv("STEADY_TOOL_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms ? std::atol(ms) : 80));
    return 0;
}
