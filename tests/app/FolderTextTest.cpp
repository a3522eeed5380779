/*
 * Checks how a folder is written for display: the home folder at its start becomes a tilde, but
 * only where the match ends at a path separator, and an empty path stays empty.
 */
#include "app/settings/FolderText.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(FolderText, TheHomeFolderIsWrittenAsATildeEverywhereElseAsItIs) {
    const QString home = QDir::homePath();
    const struct {
        QString folder;
        QString shown;
    } cases[] = {
        {home, u"~/"_s},
        {home + u"/Videos/small"_s, u"~/Videos/small"_s},
        {home + u"-other/x"_s, home + u"-other/x"_s}, // only the folder itself, not a namesake
        {u"/srv/media"_s, u"/srv/media"_s},
        {QString(), QString()},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FolderText::shown(test.folder), test.shown) << test.folder.toStdString();
}
