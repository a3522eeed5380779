/*
 * Exercises the list of watched folders and its editor without QML, comparing the model's records,
 * the open editor and what WatchSettings reads back. The Screen fixture stands in for the watcher
 * and the folder chooser, so a test can count restarts and answer a chooser when it likes. An
 * editor needs a record to open on, so tests first add a folder or write stored records
 * themselves. Changes then go through the editor's setters, where a choice is given as its
 * position in the option list, and are looked up in the store straight after the call.
 */
#include "app/monitoring/MonitoringViewModel.h"
#include "app/monitoring/WatchSettingEditor.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The Monitoring screen over the test's own store, recording each start of the watcher and
// each folder panel opened (the test answers them).
struct Screen {
    // Each entry is the whole list handed to the watcher at that start, not just the record that
    // was added.
    QList<QList<WatchSetting>> watcherStarts;
    // Answers wait here until a test calls them. Taking one out with takeFirst() empties the list
    // again, so a size of 1 later on means one new request.
    QList<std::function<void(const QString&)>> folderPanels;
    // The callbacks capture `this`, so a Screen must stay where it was built. Both lists are
    // declared above the model and therefore exist before it and outlast it.
    MonitoringViewModel model{MonitoringViewModel::Collaborators{
        [this](const QList<WatchSetting>& records) { watcherStarts.append(records); },
        [this](std::function<void(const QString&)> answer) {
            folderPanels.append(std::move(answer));
        }}};

    // Adds the folder, finds its record by path because the id is made by the model, and opens the
    // editor on it. The folder's editor must not be open already: toggling would close it, and
    // there would be no editor left to return.
    WatchSettingEditor& open(const QString& folder) {
        model.addFolder(folder);
        for (const WatchSetting& record : model.records())
            if (record.folder == folder)
                model.toggleEditor(record.id);
        return *model.openEditor();
    }
};

// Looks the record up through WatchSettings rather than in the model, so a change that only
// reached the model or the editor does not pass. An unknown id marks the test as failed but still
// returns a default record, and the caller carries on.
WatchSetting stored(const QString& id) {
    for (const WatchSetting& record : WatchSettings::read())
        if (record.id == id)
            return record;
    ADD_FAILURE() << "no stored record " << id.toStdString();
    return {};
}

} // namespace

TEST(MonitoringViewModel, AddingAFolderStoresADefaultRecordOnceAndRestartsTheWatcher) {
    Screen screen;
    const QString folder = TestEnvironment::path(u"My Videos"_s);
    QDir().mkpath(folder);

    screen.model.addFolder(QUrl::fromLocalFile(folder).toString()); // as the chooser answers
    ASSERT_EQ(screen.model.records().size(), 1);
    const WatchSetting& record = screen.model.records().first();
    EXPECT_EQ(record.folder, folder); // the plain path, not the URL
    // A record made separately has an id of its own, so the id is copied over before comparing;
    // what is left to differ are the default settings.
    WatchSetting expected = WatchSetting::newRecord(folder);
    expected.id = record.id;
    EXPECT_EQ(record, expected);
    ASSERT_EQ(screen.watcherStarts.size(), 1);
    // The watcher must be given what the store holds, so the record is saved by the time the start
    // is recorded.
    EXPECT_EQ(screen.watcherStarts.first(), WatchSettings::read());
    EXPECT_EQ(screen.model.rows(),
              (QVariantList{QVariantMap{{u"id"_s, record.id}, {u"folder"_s, folder}}}));

    // The first call passed a URL and this one a plain path, so the duplicate is recognised by the
    // converted path and not by the text that came in.
    screen.model.addFolder(folder); // already listed: nothing changes
    EXPECT_EQ(WatchSettings::read().size(), 1);
    EXPECT_EQ(screen.watcherStarts.size(), 1);
    screen.model.addFolder(QString()); // the chooser was cancelled
    EXPECT_EQ(WatchSettings::read().size(), 1);
}

TEST(MonitoringViewModel, RemovingARecordLeavesTheWatcherAloneAndClosesItsEditor) {
    Screen screen;
    screen.model.addFolder(u"/srv/a"_s);
    WatchSettingEditor& editor = screen.open(u"/srv/b"_s);
    // Copied before the removal, because the editor it comes from is closed by it.
    const QString id = editor.id();
    // One start for each of the two added folders. The count is the baseline for the check after
    // the removal, which must not add a third.
    ASSERT_EQ(screen.watcherStarts.size(), 2);

    screen.model.remove(id);
    EXPECT_EQ(screen.model.openEditor(), nullptr);
    ASSERT_EQ(WatchSettings::read().size(), 1);
    EXPECT_EQ(WatchSettings::read().first().folder, u"/srv/a"_s);
    EXPECT_EQ(screen.watcherStarts.size(), 2);
}

TEST(MonitoringViewModel, SettingsOpensAndClosesOneEditorAtATime) {
    Screen screen;
    screen.model.addFolder(u"/srv/a"_s);
    screen.model.addFolder(u"/srv/b"_s);
    const QString a = screen.model.records().at(0).id;
    const QString b = screen.model.records().at(1).id;
    // Attached after both folders were added, so that only the toggles below are counted.
    QSignalSpy changes(&screen.model, &MonitoringViewModel::editorChanged);

    screen.model.toggleEditor(a);
    ASSERT_TRUE(screen.model.openEditor());
    EXPECT_EQ(screen.model.openEditor()->folder(), u"/srv/a"_s);
    screen.model.toggleEditor(b);
    EXPECT_EQ(screen.model.openEditor()->folder(), u"/srv/b"_s);
    screen.model.toggleEditor(b);
    EXPECT_EQ(screen.model.openEditor(), nullptr);
    screen.model.toggleEditor(u"no-such-id"_s);
    EXPECT_EQ(screen.model.openEditor(), nullptr);
    // Opening a, switching straight to b and closing b make three changes. The unknown id opens
    // nothing while nothing is open, so it adds no fourth.
    EXPECT_EQ(changes.size(), 3);
}

TEST(MonitoringViewModel, TheFileTypeDecidesWhichOptionsTheEditorShows) {
    // The file type is a position in the option list checked below. Position 2 shows both parts,
    // so neither flag can be worked out by negating the other.
    const struct {
        int fileType;
        bool video;
        bool image;
    } cases[] = {{0, false, true}, {1, true, false}, {2, true, true}};
    Screen screen;
    WatchSettingEditor& editor = screen.open(u"/srv/media"_s);
    EXPECT_EQ(editor.fileTypeOptions(),
              (QStringList{u"Image"_s, u"Video"_s, u"Video and image"_s}));
    for (const auto& c : cases) {
        editor.setFileType(c.fileType);
        EXPECT_EQ(editor.fileType(), c.fileType);
        EXPECT_EQ(editor.showsVideo(), c.video) << c.fileType;
        EXPECT_EQ(editor.showsImage(), c.image) << c.fileType;
    }
}

TEST(MonitoringViewModel, EveryChangeIsStoredAtOnce) {
    // Each row pairs one setter call with a check of the record. The check runs twice, on the
    // stored record and on the editor's own copy, so the two cannot drift apart unnoticed.
    const struct {
        const char* control;
        std::function<void(WatchSettingEditor&)> change;
        std::function<bool(const WatchSetting&)> stored;
    } cases[] = {
        {"File type", [](auto& e) { e.setFileType(1); },
         [](const WatchSetting& r) {
             return r.fileType == WatchSetting::FileType::video;
         }},
        {"Video quality", [](auto& e) { e.setVideoQuality(4); },
         [](const WatchSetting& r) {
             // Position 4, counted from zero in Highest, High, Good, Medium, Acceptable.
             return r.videoQuality == VideoQuality::Kind::acceptable;
         }},
        {"Video resolution", [](auto& e) { e.setVideoDimension(3); },
         [](const WatchSetting& r) {
             return r.videoDimension == VideoDimension::HD;
         }},
        {"Video format", [](auto& e) { e.setVideoFormat(2); },
         [](const WatchSetting& r) {
             // Position 2, counted from zero in Same as input, MP4, WebM.
             return r.videoFormat == VideoFormat::webm;
         }},
        {"Remove audio", [](auto& e) { e.setRemoveAudio(true); },
         [](const WatchSetting& r) {
             return r.removeAudio;
         }},
        {"Image quality", [](auto& e) { e.setImageQuality(3); },
         [](const WatchSetting& r) {
             return r.imageQuality == ImageQuality::medium;
         }},
        {"Image format", [](auto& e) { e.setImageFormat(3); },
         [](const WatchSetting& r) {
             return r.imageFormat == ImageFormat::webp;
         }},
        {"Image size", [](auto& e) { e.setImageDimension(2); },
         [](const WatchSetting& r) {
             return r.imageDimension == ImageDimension::half;
         }},
        {"Remove input file", [](auto& e) { e.setRemoveFileAfterCompression(true); },
         [](const WatchSetting& r) {
             return r.removeFileAfterCompression == true;
         }},
        {"Output file name format", [](auto& e) { e.setOutputFileNameFormat(u"_{date}"_s); },
         [](const WatchSetting& r) {
             return r.outputFileNameFormat == u"_{date}"_s;
         }},
    };
    Screen screen;
    WatchSettingEditor& editor = screen.open(u"/srv/media"_s);
    // All cases run on one editor without a reset between them. The first leaves the file type at
    // video, so the image cases also show that image settings are stored while their part of the
    // form is hidden.
    for (const auto& c : cases) {
        c.change(editor);
        EXPECT_TRUE(c.stored(stored(editor.id()))) << c.control;
        EXPECT_TRUE(c.stored(editor.record())) << c.control;
    }
    // The single start comes from adding the folder in open().
    EXPECT_EQ(screen.watcherStarts.size(), 1); // edits do not restart the watcher

    // A record removed meanwhile (by another window or `ovalith watch`) is not written back.
    const QString id = editor.id();
    // Removes the record from the store behind the model's back while the editor still holds its
    // copy. Remove audio was switched on by a case above, so the next call is a real change that
    // would bring the record back if it were written.
    WatchSettings::remove(id);
    editor.setRemoveAudio(false);
    EXPECT_TRUE(WatchSettings::read().isEmpty());
}

// The order matters as much as the names, since the editor's setters and getters exchange
// positions in these lists. An entry inserted in the middle would shift the meaning of the numbers
// used in the other tests.
TEST(MonitoringViewModel, TheEditorOffersThePlainQualitiesAndNoGifFormat) {
    EXPECT_EQ(WatchSettingEditor::videoQualityOptions(),
              (QStringList{u"Highest"_s, u"High"_s, u"Good"_s, u"Medium"_s, u"Acceptable"_s}));
    EXPECT_EQ(WatchSettingEditor::videoFormatOptions(),
              (QStringList{u"Same as input"_s, u"MP4"_s, u"WebM"_s}));
    EXPECT_EQ(WatchSettingEditor::imageFormatOptions().size(), 4);
    EXPECT_EQ(WatchSettingEditor::nameFormatVariables().size(), 4);
}

TEST(MonitoringViewModel, AbsentOptionalFieldsShowAsTheirDefaultsAndStoredValuesAsStored) {
    // A record written before the optional keys existed, and one holding WebP.
    PreferenceStore::setValue(
        u"watchSettings"_s,
        uR"([{"id":"A1","folder":"/srv/old","fileType":"image","imageQuality":"good",
              "videoQuality":"Medium","videoFormat":"mp4","removeAudio":true,
              "preserveTransparency":false,"outputFolder":"same","customOutputFolder":""},
             {"id":"B2","folder":"/srv/webp","fileType":"all","imageQuality":"high",
              "imageFormat":"webp","videoQuality":"High","videoFormat":"same",
              "removeAudio":false,"preserveTransparency":false,"outputFolder":"same",
              "customOutputFolder":""}])"_s);
    // Built after the store was filled: both records must appear without addFolder being called.
    MonitoringViewModel model({});
    ASSERT_EQ(model.records().size(), 2);

    model.toggleEditor(u"A1"_s);
    WatchSettingEditor* editor = model.openEditor();
    ASSERT_TRUE(editor);
    // Position 0 is what a missing key shows as. The same holds for the two dimensions below.
    EXPECT_EQ(editor->imageFormat(), 0);
    EXPECT_FALSE(editor->removeFileAfterCompression());
    EXPECT_EQ(editor->videoDimension(), 0);
    EXPECT_EQ(editor->imageDimension(), 0);
    EXPECT_EQ(editor->outputFileNameFormat(), QString());
    EXPECT_EQ(editor->imageQuality(), 2);
    // "Medium" is the fourth of the five video qualities, hence 3, and "mp4" below comes right
    // after "Same as input", hence 1. The stored spelling is capitalised for video qualities and
    // lower case for image qualities.
    EXPECT_EQ(editor->videoQuality(), 3);
    EXPECT_EQ(editor->videoFormat(), 1);
    EXPECT_TRUE(editor->removeAudio());

    model.toggleEditor(u"B2"_s);
    // Asks the model for the editor again, since the earlier pointer belongs to A1. Comparing the
    // label instead of a number ties the stored "webp" to the entry a user would read.
    EXPECT_EQ(WatchSettingEditor::imageFormatOptions().at(model.openEditor()->imageFormat()),
              u"WebP"_s);
}

// A record without a name format of its own takes File Management's, and its empty field says
// which that is (it once showed "_compressed", which no format means).
TEST(MonitoringViewModel, AnEmptyNameFormatFieldShowsTheFormatItStandsFor) {
    const struct {
        QString shared;
        QString placeholder;
    } cases[] = {
        {u""_s, u"As in File Management: none"_s},
        {u"_{date}"_s, u"As in File Management: _{date}"_s},
    };
    for (const auto& c : cases) {
        // Written before the editor opens, so its placeholder has the shared format to show.
        prefs::outputFileNameFormat.write(c.shared);
        // The screen is new for each case but the store is not: in the second round the folder is
        // already listed, and the editor opens on the record from the first.
        Screen screen;
        WatchSettingEditor& editor = screen.open(TestEnvironment::path(u"watched"_s));
        EXPECT_EQ(editor.outputFileNameFormat(), QString());
        EXPECT_EQ(editor.nameFormatPlaceholder(), c.placeholder);
        // The record's own field stays empty. The shared format is filled in only when options are
        // made from the record, so a later change in File Management reaches it.
        EXPECT_EQ(stored(editor.id()).options(c.shared).outputFileNameFormat, c.shared);
    }
}

TEST(MonitoringViewModel, ACustomOutputFolderIsStoredOnlyTogetherWithItsFolder) {
    Screen screen;
    WatchSettingEditor& editor = screen.open(u"/srv/media"_s);
    // Counts requests over the whole test, unlike folderPanels, which each answer empties. The two
    // custom choices without a folder give 1 and 2, choosing custom with a folder set stays at 2,
    // and "Change" makes 3.
    QSignalSpy chooser(&editor, &WatchSettingEditor::folderChooserRequested);
    const int same = 0;
    const int custom = 1;

    editor.setOutputFolder(custom); // no folder yet: the chooser opens first
    EXPECT_EQ(chooser.size(), 1);
    ASSERT_EQ(screen.folderPanels.size(), 1);
    EXPECT_EQ(editor.outputFolder(), custom); // shown while choosing
    // While the chooser is open, editor and store differ on purpose: custom without a folder must
    // not be stored, as it names no place to write to.
    EXPECT_EQ(stored(editor.id()).outputFolder, OutputFolder::same);
    screen.folderPanels.takeFirst()(QString()); // cancelled
    EXPECT_EQ(editor.outputFolder(), same);
    EXPECT_EQ(stored(editor.id()).outputFolder, OutputFolder::same);
    EXPECT_FALSE(editor.showsCustomFolder());

    const QString folder = QDir::homePath() + u"/Compressed Videos"_s;
    editor.setOutputFolder(custom);
    ASSERT_EQ(screen.folderPanels.size(), 1);
    // The chooser answers with a URL here too; the record must hold the plain path.
    screen.folderPanels.takeFirst()(QUrl::fromLocalFile(folder).toString());
    EXPECT_EQ(stored(editor.id()).outputFolder, OutputFolder::custom);
    EXPECT_EQ(stored(editor.id()).customOutputFolder, folder);
    EXPECT_TRUE(editor.showsCustomFolder());
    // The home folder at the start of the path is shortened to "~" for display only, as the stored
    // path above stays complete.
    EXPECT_EQ(editor.customFolderText(), u"~/Compressed Videos"_s);

    editor.setOutputFolder(same);
    EXPECT_EQ(stored(editor.id()).outputFolder, OutputFolder::same);
    EXPECT_EQ(stored(editor.id()).customOutputFolder, folder); // kept for next time
    editor.setOutputFolder(custom);                            // a folder is set: no chooser
    EXPECT_EQ(chooser.size(), 2);
    EXPECT_EQ(stored(editor.id()).outputFolder, OutputFolder::custom);

    editor.changeCustomFolder(); // "Change", then cancelled: the folder stays
    EXPECT_EQ(chooser.size(), 3);
    ASSERT_EQ(screen.folderPanels.size(), 1);
    screen.folderPanels.takeFirst()(QString());
    EXPECT_EQ(stored(editor.id()).customOutputFolder, folder);
    EXPECT_EQ(editor.outputFolder(), custom);

    // Given directly, without a request or an open panel before it.
    editor.folderChosen(u"/mnt/out"_s);
    EXPECT_EQ(editor.customFolderText(), u"/mnt/out"_s); // outside the home folder
}

TEST(MonitoringViewModel, TheEditorStoresATypedTargetSizeAndRefusesAMalformedOne) {
    Screen screen;
    WatchSettingEditor& editor = screen.open(u"/srv/fit"_s);
    EXPECT_EQ(editor.targetSizeText(), QString()); // off by default

    editor.setTargetSize(u"25 MB"_s);
    // Units are decimal: 25 MB is 25 × 1,000,000 = 25,000,000 bytes, not 25 × 1,048,576 =
    // 26,214,400.
    EXPECT_EQ(stored(editor.id()).targetSize, TargetSize::ofBytes(25'000'000));
    // The field shows the label of the parsed size, not the text as typed.
    EXPECT_EQ(editor.targetSizeText(), TargetSize::ofBytes(25'000'000).label());

    editor.setTargetSize(u"lots"_s); // refused, told, and the stored size stays
    EXPECT_FALSE(editor.targetSizeProblem().isEmpty());
    EXPECT_EQ(stored(editor.id()).targetSize, TargetSize::ofBytes(25'000'000));

    // Empty text is not malformed but means no target, so it clears both the stored size and the
    // problem left by the refused entry.
    editor.setTargetSize(QString()); // off again
    EXPECT_TRUE(editor.targetSizeProblem().isEmpty());
    EXPECT_FALSE(stored(editor.id()).targetSize);
}
