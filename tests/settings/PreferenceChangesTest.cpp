#include "settings/PreferenceChanges.h"

#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// Every key told, in order, and whether each came on the main thread.
struct Told {
    Told() {
        connection = QObject::connect(&PreferenceChanges::shared(), &PreferenceChanges::changed,
                         &PreferenceChanges::shared(), [this](const QString& key) {
                             keys.append(key);
                             onMainThread =
                                 onMainThread &&
                                 QThread::currentThread() == QCoreApplication::instance()->thread();
                         });
    }
    // The store's notifier outlives every test: a later test's writes must not reach a gone one.
    ~Told() { QObject::disconnect(connection); }
    Told(const Told&) = delete;
    Told& operator=(const Told&) = delete;
    bool waitFor(const QStringList& wanted) {
        return QTest::qWaitFor([&] {
            return std::all_of(wanted.cbegin(), wanted.cend(),
                               [&](const QString& key) { return keys.contains(key); });
        });
    }
    // What comes in a further moment: nothing more, when the wait runs out.
    QStringList settle() {
        QTest::qWait(200);
        QStringList sorted = keys;
        sorted.sort();
        return sorted;
    }
    QMetaObject::Connection connection;
    QStringList keys;
    bool onMainThread = true;
};

} // namespace

TEST(PreferenceChanges, EachStoredKeyIsToldOnceOnTheMainThreadWhoeverWroteIt) {
    Told told;
    prefs::videoQuality.write(K::good);
    std::thread([] {
        PreferenceStore::update([] {
            prefs::imageQuality.write(ImageQuality::medium);
            prefs::removeAudio.write(true);
        });
    }).join();
    prefs::videoQuality.write(K::good); // the same value again
    ASSERT_TRUE(told.waitFor({u"videoQuality"_s, u"imageQuality"_s, u"removeAudio"_s}));
    EXPECT_EQ(told.settle(), (QStringList{u"imageQuality"_s, u"removeAudio"_s, u"videoQuality"_s}));
    EXPECT_TRUE(told.onMainThread);
}

TEST(PreferenceChanges, AnotherProcesssWritesAreToldKeyByKey) {
    prefs::videoQuality.write(K::good);
    prefs::removeAudio.write(false);
    QCoreApplication::sendPostedEvents();
    PreferenceChanges::shared().follow();
    Told told;

    // Another Ovalith process records two results: the history and its counters change.
    QProcess recorder;
    recorder.start(TestEnvironment::buildDir() + u"/ovalith-history-recorder"_s,
                   {u"other"_s, u"2"_s, u"image"_s});
    ASSERT_TRUE(recorder.waitForFinished(60000));
    ASSERT_EQ(recorder.exitCode(), 0);
    ASSERT_TRUE(told.waitFor({u"compressionHistories"_s, u"imageCompressed"_s, u"sizeReduced"_s}));
    EXPECT_EQ(told.settle(),
              (QStringList{u"compressionHistories"_s, u"imageCompressed"_s, u"sizeReduced"_s}));

    // A hand edit that replaces the file: only the key whose value changed is told.
    told.keys.clear();
    const QString path = PreferenceStore::filePath();
    const QString edited = path + u".edited"_s;
    ASSERT_TRUE(QFile::copy(path, edited));
    {
        QSettings file(edited, QSettings::IniFormat);
        file.setValue(u"videoQuality"_s, u"Medium"_s);
        file.setValue(u"removeAudio"_s, u"false"_s);
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(edited, path));
    ASSERT_TRUE(told.waitFor({u"videoQuality"_s}));
    EXPECT_EQ(told.settle(), QStringList{u"videoQuality"_s});
    EXPECT_TRUE(told.onMainThread);
}
