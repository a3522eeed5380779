#pragma once

#include <stdexcept>
#include <string>

namespace gifenc {

// Anything that stops the encode. Its text is the one line the user sees on standard error.
class EncodeError : public std::runtime_error {
public:
    explicit EncodeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace gifenc
