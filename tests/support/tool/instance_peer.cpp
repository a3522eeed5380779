// Plays either side of the single-instance socket for tests with two real processes:
//   ovalith-instance-peer serve            listens, prints "listening", then one line per message
//   ovalith-instance-peer send [TARGET]... hands the targets (none: a reopen) to the running one
//   ovalith-instance-peer send-to SOCKET TARGET... the same, to the socket at SOCKET
#include "app/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == u"send-to")
        return SingleInstance::sendTo(arguments.value(1), InstanceMessage{arguments.mid(2)}) ? 0
                                                                                             : 3;
    if (arguments.value(0) == u"send")
        return SingleInstance::sendToRunning(InstanceMessage{arguments.mid(1)}) ? 0 : 3;
    if (arguments.value(0) != u"serve")
        return 2;
    SingleInstance instance;
    QTextStream out(stdout);
    if (!instance.listen()) {
        out << "busy" << Qt::endl;
        return 4;
    }
    QObject::connect(&instance, &SingleInstance::messageReceived, &app,
                     [&out](const InstanceMessage& message) {
                         if (message.isReopen())
                             out << "reopen" << Qt::endl;
                         else
                             out << "open " << message.targets.join(u' ') << Qt::endl;
                     });
    out << "listening" << Qt::endl;
    return app.exec();
}
