#pragma once

// "Share anonymous analytics": usage signals reach the local sink only while the user agrees;
// otherwise they are dropped where they are sent.
namespace UsageConsent {
void apply(bool share);
bool isSharing();
} // namespace UsageConsent
