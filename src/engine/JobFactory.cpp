/*
 * Turns input files and one set of options into jobs. Both public functions go through makeAt,
 * which classifies the file, asks the options for the output type of that kind and settles the
 * names for the moment it is given.
 */
#include "engine/JobFactory.h"

#include "engine/UniqueInputs.h"

namespace JobFactory {

namespace {
JobPtr makeAt(const QUrl& input, const OptionSet& options, JobSetUp setUp, const QDateTime& now) {
    const OutputType type = options.outputTypeFor(FileType::classify(input).kind(), input);
    return std::make_shared<Job>(
        JobSpec::make(input, type, options.outputFolder, options.customOutputFolder,
                      options.outputFileNameFormat, options.removeInputFile, now),
        setUp);
}
} // namespace

// Does not check that the file is supported, as makeJobs does before it calls makeAt, and reads
// the clock anew on each call.
JobPtr make(const QUrl& input, const OptionSet& options, JobSetUp setUp) {
    return makeAt(input, options, setUp, QDateTime::currentDateTime());
}

QList<JobPtr> makeJobs(const QList<QUrl>& inputs, const OptionSet& options, JobSetUp setUp) {
    // One moment names the whole batch: a name format with the time gives its files one time.
    const QDateTime now = QDateTime::currentDateTime();
    QList<JobPtr> jobs;
    for (const QUrl& url : UniqueInputs::withoutDuplicates(inputs))
        if (FileType::classify(url).isSupported())
            jobs.append(makeAt(url, options, setUp, now));
    return jobs;
}

} // namespace JobFactory
