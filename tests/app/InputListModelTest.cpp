/*
 * Checks that a change of the input list reaches a view as inserts and removals of just the rows
 * concerned, never as a reset, which would make a grid build its cells anew. ModelSignals counts
 * what a model emits from the moment it is made, so each step makes a new one right before its
 * change. The first test gives the model whole lists, the second reads single rows, and the third
 * makes the changes through CompressViewModel, also during a run.
 */
#include "app/compress/InputListModel.h"
#include "AppTestSupport.h"
#include "app/compress/CompressViewModel.h"
#include "app/compress/InputSetting.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes one byte, so the file is not empty. It makes no folders: the name has to lie directly in
// the test folder.
QUrl fileNamed(const QString& name) {
    const QString path = TestEnvironment::path(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write("x");
    return QUrl::fromLocalFile(path);
}

QList<InputFile> filesNamed(const QStringList& names) {
    QList<QUrl> urls;
    for (const QString& name : names)
        urls.append(fileNamed(name));
    // The entries are formed from URLs by InputSetting, not put together by hand, so they carry
    // the kind and label that it gives them.
    return InputSetting::form(urls).files;
}

// Reads the names through index() and data(), the way a view does.
QStringList shownNames(const InputListModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.data(model.index(row), InputListModel::nameRole).toString());
    return names;
}

// Every signal a view could react to, counted, with the rows of the inserts and removals.
struct ModelSignals {
    // The spies count from here on, so the model has to be filled first if its filling is not to
    // count.
    explicit ModelSignals(InputListModel& model)
        : reset(&model, &QAbstractItemModel::modelReset),
          inserted(&model, &QAbstractItemModel::rowsInserted),
          removed(&model, &QAbstractItemModel::rowsRemoved),
          data(&model, &QAbstractItemModel::dataChanged),
          layout(&model, &QAbstractItemModel::layoutChanged),
          moved(&model, &QAbstractItemModel::rowsMoved) {}
    // "inserted 2-3", "removed 0-0", ... in the order they came.
    QStringList rows() const {
        // Inserts are listed first and removals after them, whichever came first; only within each
        // kind is the order that of arrival. Argument 0 is the parent, 1 and 2 are the first and
        // last row, both included: two rows added to an empty list read "inserted 0-1".
        QStringList list;
        for (const auto& args : inserted)
            list.append(u"inserted %1-%2"_s.arg(args.at(1).toInt()).arg(args.at(2).toInt()));
        for (const auto& args : removed)
            list.append(u"removed %1-%2"_s.arg(args.at(1).toInt()).arg(args.at(2).toInt()));
        return list;
    }
    // True while the model has sent nothing but inserts and removals.
    bool nothingElse() const {
        return reset.isEmpty() && data.isEmpty() && layout.isEmpty() && moved.isEmpty();
    }
    QSignalSpy reset, inserted, removed, data, layout, moved;
};

} // namespace

TEST(InputListModel, EachChangeOfTheListIsSentAsTheRowsItTouches) {
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        QStringList rows; // the inserts, then the removals
    };
    // The row numbers also settle the order of the two steps. In "replaced", a and b go as rows
    // 0-1 and c then comes in as row 0; had c been inserted at row 0 first, the removal would read
    // 1-2.
    const Case cases[] = {
        {"appended",
         {u"a.mp4"_s, u"b.png"_s},
         {u"a.mp4"_s, u"b.png"_s, u"c.gif"_s},
         {u"inserted 2-2"_s}},
        {"first of none", {}, {u"a.mp4"_s, u"b.png"_s}, {u"inserted 0-1"_s}},
        {"one taken out",
         {u"a.mp4"_s, u"b.png"_s, u"c.gif"_s},
         {u"a.mp4"_s, u"c.gif"_s},
         {u"removed 1-1"_s}},
        {"cleared", {u"a.mp4"_s, u"b.png"_s}, {}, {u"removed 0-1"_s}},
        {"replaced", {u"a.mp4"_s, u"b.png"_s}, {u"c.gif"_s}, {u"inserted 0-0"_s, u"removed 0-1"_s}},
        {"one swapped in the middle",
         {u"a.mp4"_s, u"b.png"_s, u"c.gif"_s},
         {u"a.mp4"_s, u"d.jpg"_s, u"c.gif"_s},
         {u"inserted 1-1"_s, u"removed 1-1"_s}},
        {"the same again", {u"a.mp4"_s, u"b.png"_s}, {u"a.mp4"_s, u"b.png"_s}, {}},
    };
    for (const Case& test : cases) {
        InputListModel model;
        // Checks the model against Qt's rules for item models at each change and reports a breach
        // as a warning.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setFiles(filesNamed(test.before));
        // Made after the first setFiles(), so only the second one is counted.
        ModelSignals sent(model);
        QSignalSpy count(&model, &InputListModel::countChanged);
        model.setFiles(filesNamed(test.after));
        EXPECT_EQ(shownNames(model), test.after) << test.name;
        EXPECT_EQ(sent.rows(), test.rows) << test.name;
        EXPECT_TRUE(sent.nothingElse()) << test.name;
        // One signal for the whole change, even where the number of files stays the same, as in
        // the swap; none when no row was touched.
        EXPECT_EQ(count.size(), test.rows.isEmpty() ? 0 : 1) << test.name;
    }
}

TEST(InputListModel, ARowTellsItsFileAndTheKeyboardReachesItByIndex) {
    InputListModel model;
    model.setFiles(filesNamed({u"clip.mov"_s, u"photo.JPG"_s}));
    const QModelIndex clip = model.index(0);
    EXPECT_EQ(model.data(clip, InputListModel::pathRole).toString(),
              TestEnvironment::path(u"clip.mov"_s));
    EXPECT_EQ(model.data(clip, InputListModel::nameRole).toString(), u"clip.mov"_s);
    EXPECT_TRUE(model.data(clip, InputListModel::isVideoRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), InputListModel::isVideoRole).toBool());
    // The expected label comes from the input file itself, so the test does not fix how "JPG" is
    // written.
    EXPECT_EQ(model.data(model.index(1), InputListModel::extensionRole).toString(),
              InputSetting::form({fileNamed(u"photo.JPG"_s)}).files.first().extensionLabel());
    EXPECT_EQ(model.roleNames().value(InputListModel::pathRole), "path");
    EXPECT_EQ(model.pathAt(1), TestEnvironment::path(u"photo.JPG"_s));
    EXPECT_TRUE(model.isVideoAt(0));
    // One past the end and one before the start: both are answered with an empty or false value,
    // so a caller need not check the index first.
    EXPECT_EQ(model.pathAt(2), QString());
    EXPECT_FALSE(model.isVideoAt(-1));
}

// Through the view-model: a drop that appends, a file dropped during a run and a removal touch
// only their own rows, so the grid keeps the cells (and thumbnails) it has.
TEST(InputListModel, TheViewModelsDropsAndRemovalsReachTheGridAsSingleRows) {
    FakeDesktop desktop;
    desktop.install();
    FakeToolQueue runner;
    // a.mp4 is made to take longer than the others, so the run is still going when d.jpg is
    // dropped.
    runner.toolArguments = [](const Job& job) {
        return QStringList{u"--bytes"_s, u"10"_s, u"--sleep"_s,
                           job.inputFileURL().fileName() == u"a.mp4" ? u"1500"_s : u"0"_s};
    };
    CompressViewModel::Collaborators with;
    with.runner = &runner;
    with.isAltHeld = [] {
        return true; // appends
    };
    // Empty facts in place of a real probe, since the files hold a single byte and no media.
    with.probe = [](const QString&) {
        return MediaChecks::Facts{};
    };
    CompressViewModel model(with);
    InputListModel& rows = *model.inputs();
    model.setInputs({fileNamed(u"a.mp4"_s), fileNamed(u"b.png"_s)});

    ModelSignals dropped(rows);
    // b.png is in the list already and is not added again, so only c.gif arrives, as row 2.
    model.dropFiles({fileNamed(u"b.png"_s), fileNamed(u"c.gif"_s)});
    EXPECT_EQ(dropped.rows(), QStringList{u"inserted 2-2"_s});
    EXPECT_TRUE(dropped.nothingElse());

    ModelSignals removed(rows);
    // From a, b, c this takes the middle row and leaves a.mp4 and c.gif, so the next file dropped
    // becomes row 2 again.
    model.removeInput(TestEnvironment::path(u"b.png"_s));
    EXPECT_EQ(removed.rows(), QStringList{u"removed 1-1"_s});
    EXPECT_TRUE(removed.nothingElse());

    // Made before the run starts, so its end cannot be missed.
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    model.run()->compress();
    ASSERT_TRUE(model.run()->isRunning());
    ModelSignals joined(rows);
    model.dropFiles({fileNamed(u"d.jpg"_s)});
    EXPECT_EQ(joined.rows(), QStringList{u"inserted 2-2"_s});
    EXPECT_TRUE(joined.nothingElse());
    EXPECT_EQ(shownNames(rows), (QStringList{u"a.mp4"_s, u"c.gif"_s, u"d.jpg"_s}));
    // Waits for the run to end before the queue and the view model are destroyed.
    ASSERT_TRUE(finished.wait(30000));
}
