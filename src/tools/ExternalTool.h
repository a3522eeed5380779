#pragma once

#include <QString>

#include <array>

// The three programs Ovalith drives and provisions, in the order they are installed.
enum class ExternalTool { ffmpeg, pngquant, gifski };

inline constexpr std::array<ExternalTool, 3> allExternalTools{
    ExternalTool::ffmpeg, ExternalTool::pngquant, ExternalTool::gifski};

// The name a usable location ends with, and the name shown to the user.
inline QString toolName(ExternalTool tool) {
    switch (tool) {
    case ExternalTool::ffmpeg:
        return QStringLiteral("ffmpeg");
    case ExternalTool::pngquant:
        return QStringLiteral("pngquant");
    case ExternalTool::gifski:
        return QStringLiteral("gifski");
    }
    return {};
}
