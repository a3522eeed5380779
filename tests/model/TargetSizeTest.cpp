#include "model/TargetSize.h"
#include "model/OptionSet.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Parsed {
    const char* text;
    std::optional<qint64> bytes; // 0 is off; nothing is malformed
};

const Parsed parsedCases[] = {
    {"10MB", 10'000'000},
    {"10 MB", 10'000'000},
    {"  10 mb ", 10'000'000},
    {"1.5 MiB", 1'572'864},
    {"1.5MiB", 1'572'864},
    {"200kB", 200'000},
    {"200 KB", 200'000},
    {"64 KiB", 65'536},
    {"2GB", 2'000'000'000},
    {"1 GiB", 1'073'741'824},
    {"12345", 12'345},
    {"12345 B", 12'345},
    {"0.5 kB", 500},
    {"", 0},
    {"off", 0},
    {"OFF", 0},
    {"0", 0},
    {"0 MB", 0},
    {"-5MB", std::nullopt},
    {"10 MBs", std::nullopt},
    {"10 M", std::nullopt},
    {"MB", std::nullopt},
    {"1e6", std::nullopt},
    {"1,5 MB", std::nullopt},
    {".5 MB", std::nullopt},
    {"5. MB", std::nullopt},
    {"1.2.3 MB", std::nullopt},
    {"10 TB", std::nullopt},
    {"0.0001 B", std::nullopt},
    {"99999999999 GB", std::nullopt},
    {"ten MB", std::nullopt},
};

} // namespace

TEST(TargetSize, ParsesUnitsAndRefusesMalformedSizes) {
    for (const Parsed& c : parsedCases) {
        const auto parsed = TargetSize::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.bytes.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->bytes(), *c.bytes) << c.text;
        }
    }
}

TEST(TargetSize, TextAndLabelReadBackAsTheSameSize) {
    const struct {
        qint64 bytes;
        const char* text;
        const char* label;
    } cases[] = {
        {0, "off", "Off"},
        {10'000'000, "10MB", "10 MB"},
        {1'572'864, "1.5MiB", "1.5 MiB"},
        {200'000, "200kB", "200 kB"},
        {12'345, "12345", "12.3 kB"},
        {500, "500", "500 B"},
        {9'663'676, "9663676", "9.7 MB"},
    };
    for (const auto& c : cases) {
        const TargetSize size = TargetSize::ofBytes(c.bytes);
        EXPECT_EQ(size.text(), QString::fromUtf8(c.text)) << c.bytes;
        EXPECT_EQ(size.label(), QString::fromUtf8(c.label)) << c.bytes;
        EXPECT_EQ(TargetSize::parse(size.text()), size) << c.bytes;
    }
}

TEST(TargetSize, EveryKindOfResultCarriesTheBatchTargetSize) {
    OptionSet options;
    options.targetSize = TargetSize::ofBytes(8'000'000);
    const QUrl input = QUrl::fromLocalFile(u"/tmp/a"_s);
    for (FileType::Kind kind : {FileType::Kind::image, FileType::Kind::gif, FileType::Kind::video})
        EXPECT_EQ(targetSizeOf(options.outputTypeFor(kind, input)), options.targetSize);
    options.videoFormat = VideoFormat::gif;
    EXPECT_EQ(targetSizeOf(options.outputTypeFor(FileType::Kind::video, input)),
              options.targetSize);
    EXPECT_FALSE(targetSizeOf(OptionSet().outputTypeFor(FileType::Kind::image, input)).isSet());
}
