#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTemporaryDir;

// A tool invocation ready to launch: a program path and its arguments, never a shell line.
// `message` is set when the configured tool looks wrong; the command is still launched and the
// message becomes the job's error.
struct BuiltCommand {
    QString program;
    QStringList arguments;
    std::optional<QString> message;
    // Plain-language messages for exit statuses the tool documents, used instead of the bare
    // status when the tool ends with one of them.
    QHash<int, QString> exitMessages = {};
    // Files prepared for the tool (a scaled copy of the input, say); removed with the last copy
    // of the command, once the tool has run.
    std::shared_ptr<const QTemporaryDir> workFolder = {};
    // What the result will not carry of its input (a cover image its container cannot hold),
    // told on the job when it succeeds.
    QStringList notes = {};
    // Variables the tool gets on top of Ovalith's own environment (its thread count, say, when
    // it shares the machine with other tools).
    QHash<QString, QString> environment = {};
};
