#pragma once

#include <QString>
#include <QStringList>

// Ovalith's manual pages: ovalith(1), ovalith-gifski(1) and ovalith-desktop(1). The commands,
// options, usage lines and exit statuses come from the programs' own --help texts; the rest
// (environment, files, examples) is written here.
namespace ManPages {

struct Build {
    QString version; // "0.1.0"
    QString prefix;  // where the package installs, "/usr"
};

struct Page {
    QString fileName; // "ovalith.1"
    QString source;   // man(7) text
};

// All three pages; `problems` lists what keeps them from being complete (a command with no help
// text), and is empty when they are.
QList<Page> all(const Build& build, QStringList* problems);

} // namespace ManPages
