/*
 * Builds both queue policies on the member defaults in the header: changing a default alters the
 * main window's policy but not the background one, which sets every field.
 */
#include "engine/RunPolicy.h"

using namespace Qt::Literals::StringLiterals;

RunPolicy RunPolicy::mainWindow() {
    RunPolicy policy;
    policy.threadName = u"JobQueue"_s;
    return policy;
}

RunPolicy RunPolicy::background() {
    RunPolicy policy;
    policy.threadName = u"JobQueue"_s;
    policy.progress = Progress::shareOfJobs;
    policy.exportsTransparency = false;
    policy.readsMatroskaProgress = true;
    policy.retriesGifCompression = false;
    policy.showsFinalizing = false;
    policy.resentFilesRunAgain = true;
    return policy;
}
