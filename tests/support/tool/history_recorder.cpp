// Records history entries from a process of its own, as a second Ovalith process would, for the
// test that several processes recording at once lose nothing. Usage:
//   ovalith-history-recorder TAG COUNT KIND
// KIND "image" records COUNT image compressions (counted and listed, ids "TAG-0" ...), "gif"
// COUNT conversions to GIF (counted only). Each saves 1000 bytes. The process then simply
// returns from main: what it recorded must be stored by the normal end of the application.
#include "history/ResultsStep.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    const QString tag = arguments.at(1);
    const int count = arguments.at(2).toInt();
    const bool conversions = arguments.at(3) == u"gif";

    for (int i = 0; i < count; ++i) {
        ResultsStep::Outcome outcome;
        outcome.kind = conversions ? OutputKind::gif : OutputKind::image;
        outcome.reduced = 1000;
        outcome.record = {tag + u'-' + QString::number(i),
                          u"/tmp/out.png"_s,
                          u"2 kB"_s,
                          u"1 kB"_s,
                          u"1 kB"_s,
                          u"1 second"_s,
                          0.5};
        ResultsStep::apply(outcome);
        QCoreApplication::processEvents();
        QThread::usleep(QRandomGenerator::global()->bounded(2000));
    }
    return 0;
}
