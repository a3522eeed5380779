#include "engine/JobFactory.h"

#include "engine/UniqueInputs.h"

namespace JobFactory {

JobPtr make(const QUrl& input, const OptionSet& options, JobSetUp setUp) {
    const OutputType type = options.outputTypeFor(FileType::classify(input).kind(), input);
    return std::make_shared<Job>(input, type, options.outputFolder, options.customOutputFolder,
                                 options.outputFileNameFormat, options.removeInputFile, setUp);
}

QList<JobPtr> makeJobs(const QList<QUrl>& inputs, const OptionSet& options, JobSetUp setUp) {
    QList<JobPtr> jobs;
    for (const QUrl& url : UniqueInputs::withoutDuplicates(inputs))
        if (FileType::classify(url).isSupported())
            jobs.append(make(url, options, setUp));
    return jobs;
}

} // namespace JobFactory
