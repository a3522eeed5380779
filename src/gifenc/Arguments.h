#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gifenc {

// What the command line asks for. Long and short forms follow gifski:
//   --width W | -W W | --width=W    largest output width, never an upscale
//   --fps F   | -r F | --fps=F      output frame rate (default 20), capped at the input's
//   --quality Q | -Q Q | --quality=Q   1 to 100 (default 90)
//   -o OUT | --output OUT | --output=OUT
//   then exactly one input, a video or an animated GIF
struct Arguments {
    std::optional<int> width;
    double fps = 20;
    int quality = 90;
    std::string output;
    std::string input;
    bool help = false;
    bool version = false; // -V | --version
};

// Throws EncodeError with a one-line reason when the arguments cannot be used.
Arguments parseArguments(const std::vector<std::string>& arguments);

const char* usageText();

} // namespace gifenc
