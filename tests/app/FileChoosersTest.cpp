/*
 * Opens the real dialogs through FileChoosers, finds them among the application's top-level
 * widgets and works them as a user would. The answer arrives through a callback and is kept in an
 * optional, which tells "no answer yet" from an empty answer.
 */
#include "app/compress/FileChoosers.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

QFileDialog* openPanel() {
    // A dialog that was closed but not yet deleted is still in this list, so only a visible one
    // counts.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<QFileDialog*>(widget); panel && panel->isVisible())
            return panel;
    return nullptr;
}

} // namespace

// The input panel starts in the home folder; Return on a typed folder goes into it (the inputs
// stay as they are); Return on a typed file name chooses that file.
TEST(FileChoosers, TheInputPanelStartsAtHomeAndReturnOnATypedFolderEntersIt) {
    const QString home = QDir::homePath();
    const QString clip = MediaFixtures::image(home + u"/Pictures/trip/beach.png"_s, 32, 24);
    ASSERT_FALSE(clip.isEmpty());
    std::optional<QList<QUrl>> chosen;
    FileChoosers::chooseInputs([&](const QList<QUrl>& urls) { chosen = urls; });
    QFileDialog* panel = openPanel();
    ASSERT_TRUE(panel);
    // Canonical paths, so that a home folder reached through a symbolic link still compares equal.
    EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(home).canonicalPath());
    // The object name belongs to Qt's own dialog; a native one has no such child.
    auto* name = panel->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_TRUE(name);

    // First a name relative to home, then an absolute path. Each has to empty the field and keep
    // the dialog open with nothing chosen.
    for (const QString& typed : {u"Pictures"_s, home + u"/Pictures/trip"_s}) {
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(chosen) << typed.toStdString();
        EXPECT_TRUE(panel->isVisible()) << typed.toStdString();
        EXPECT_TRUE(name->text().isEmpty());
    }
    EXPECT_EQ(QDir(panel->directory()).canonicalPath(),
              QDir(home + u"/Pictures/trip"_s).canonicalPath());

    // A bare name, found only because the dialog is now in Pictures/trip.
    name->setText(u"beach.png"_s);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.has_value(); }, 5000));
    ASSERT_EQ(chosen->size(), 1);
    EXPECT_EQ(QFileInfo(chosen->first().toLocalFile()).canonicalFilePath(),
              QFileInfo(clip).canonicalFilePath());
}

TEST(FileChoosers, TheOutputFolderPanelStartsAtHome) {
    std::optional<QString> chosen;
    FileChoosers::chooseOutputFolder([&](const QString& folder) { chosen = folder; });
    QFileDialog* panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(QDir::homePath()).canonicalPath());
    // Cancelling calls back too, with an empty folder.
    panel->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.has_value(); }, 5000));
    EXPECT_TRUE(chosen->isEmpty());
}
