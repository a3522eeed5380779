/*
 * Keeps the user's choice as the type of the installed sink: while a DroppingSink is in place,
 * signals go nowhere.
 */
#include "app/settings/UsageConsent.h"

#include "platform/UsageAnalytics.h"

namespace {
class DroppingSink : public UsageSink {
public:
    void send(const UsageSignal&) override {}
};
} // namespace

namespace UsageConsent {

bool isSharing() {
    return !std::dynamic_pointer_cast<DroppingSink>(UsageAnalytics::sink());
}

void apply(bool share) {
    // An unchanged choice leaves the current sink in place.
    if (share == isSharing())
        return;
    UsageAnalytics::install(share ? nullptr : std::make_shared<DroppingSink>());
}

} // namespace UsageConsent
