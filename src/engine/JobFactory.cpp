#include "engine/JobFactory.h"

namespace JobFactory {

JobPtr make(const QUrl& input, const OptionSet& options, JobSetUp setUp) {
    const OutputType type = options.outputTypeFor(FileType::classify(input).kind(), input);
    return std::make_shared<Job>(input, type, options.outputFolder, options.customOutputFolder,
                                 options.outputFileNameFormat, options.removeInputFile, setUp);
}

} // namespace JobFactory
