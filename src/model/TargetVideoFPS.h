#pragma once

#include "model/EnumTable.h"

#include <optional>

// A frame-rate cap for video encodes. The third raw value really is "thirdty": stored
// preferences use that spelling, so it must stay.
enum class TargetVideoFPS { same, sixty, thirdty, twentyFour, fifteen };

template <> struct EnumTable<TargetVideoFPS> {
    static constexpr std::array<EnumCase<TargetVideoFPS>, 5> cases{{
        {TargetVideoFPS::same, u"same", OVALITH_LABEL("EnumLabel", "Same as input")},
        {TargetVideoFPS::sixty, u"sixty", u"60"},
        {TargetVideoFPS::thirdty, u"thirdty", u"30"},
        {TargetVideoFPS::twentyFour, u"twentyFour", u"24"},
        {TargetVideoFPS::fifteen, u"fifteen", u"15"},
    }};
};

constexpr std::optional<int> fpsCap(TargetVideoFPS fps) {
    switch (fps) {
    case TargetVideoFPS::same:
        return std::nullopt;
    case TargetVideoFPS::sixty:
        return 60;
    case TargetVideoFPS::thirdty:
        return 30;
    case TargetVideoFPS::twentyFour:
        return 24;
    case TargetVideoFPS::fifteen:
        return 15;
    }
    return std::nullopt;
}
