/*
 * Turns the command line into an Arguments value or throws an EncodeError naming the first problem
 * met. One pass over the arguments sorts them into inputs and options, and the number parsers
 * check each value as it is read. Whether there is an output and exactly one input is checked only
 * after the loop, so options and input may come in any order.
 */
#include "Arguments.h"

#include "EncodeError.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace gifenc {

namespace {

// GIF delays count hundredths of a second, so no more than 100 distinct frames a second.
constexpr double maxFps = 100;

int parseInteger(const std::string& option, const std::string& text, int low, int high) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because `end` then already points at the terminator. The
    // `*end` test refuses trailing text such as "12px", and the range is compared as a long,
    // before the cast could cut it.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high)
        throw EncodeError(option + " needs a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not \"" + text + "\"");
    return static_cast<int>(value);
}

double parseFps(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf", which must not get through as rates. The message spells
    // out the 100, so it has to change along with maxFps.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || !(value > 0) ||
        value > maxFps)
        throw EncodeError(option + " needs a frame rate above 0 and at most 100, not \"" + text +
                          "\"");
    return value;
}

} // namespace

Arguments parseArguments(const std::vector<std::string>& arguments) {
    Arguments result;
    std::vector<std::string> inputs;
    bool hasOutput = false;
    bool optionsEnded = false;

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // A lone "-" counts as an input, as does anything after "--". The empty test comes before
        // the look at the first character.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after this, so a bad option later in the line still throws.
        if (argument == "-h" || argument == "--help") {
            result.help = true;
            continue;
        }
        if (argument == "-V" || argument == "--version") {
            result.version = true;
            continue;
        }

        std::string name = argument;
        std::optional<std::string> value;
        // Only long options split at "=": "--width=300" becomes a name and a value, while "-W=300"
        // stays whole and is refused as unknown.
        if (const auto equals = argument.find('=');
            argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const bool known = name == "--width" || name == "-W" || name == "--fps" || name == "-r" ||
                           name == "--quality" || name == "-Q" || name == "-o" ||
                           name == "--output";
        // Checked before a value is fetched, so an unknown option at the end of the line is
        // reported as unknown and not as lacking a value.
        if (!known)
            throw EncodeError("unknown option \"" + argument + "\"");
        if (!value) {
            if (i + 1 >= arguments.size())
                throw EncodeError(name + " needs a value");
            // The next argument is taken whatever it looks like, so "-o -r" names the output "-r".
            // The increment keeps the loop from reading it again.
            value = arguments[++i];
        }

        // A repeated option overwrites the earlier value, so the last one counts.
        if (name == "--width" || name == "-W") {
            result.width = parseInteger(name, *value, 1, 65535);
        } else if (name == "--fps" || name == "-r") {
            result.fps = parseFps(name, *value);
        } else if (name == "--quality" || name == "-Q") {
            result.quality = parseInteger(name, *value, 1, 100);
        } else {
            if (value->empty())
                throw EncodeError(name + " needs a file name");
            result.output = *value;
            hasOutput = true;
        }
    }

    // Help and version need no files, so they return before the checks below, with `input` left
    // empty.
    if (result.help || result.version)
        return result;
    if (!hasOutput)
        throw EncodeError("no output file given (-o OUT)");
    if (inputs.empty())
        throw EncodeError("no input file given");
    if (inputs.size() > 1)
        throw EncodeError("only one input file can be converted at a time");
    result.input = inputs.front();
    return result;
}

// The defaults and limits are written out by hand here and must be kept in step with Arguments and
// the parsers.
const char* usageText() {
    return "usage: ovalith-gifski [--width W] [--fps F] [--quality Q] -o OUT INPUT\n"
           "  Converts a video or an animated GIF into a looping animated GIF.\n"
           "  -W, --width W     largest width in pixels (the aspect ratio is kept, never "
           "enlarged)\n"
           "  -r, --fps F       frames per second, above 0 and at most 100 (default 20);\n"
           "                    never above the input's own rate\n"
           "  -Q, --quality Q   1 to 100 (default 90)\n"
           "  -o, --output OUT  the GIF to write\n"
           "  -V, --version     print the version\n"
           "  -h, --help        print this help\n";
}

} // namespace gifenc
