/*
 * Builds the three manual pages as man(7) source in memory; nothing is written to disk here. Each
 * page function fills one ManPage from top to bottom, in the order the reader sees, and returns
 * its source. Help texts are first split by HelpText::parse() into blocks, from which small
 * helpers pick the usage line, the exit status and the command words. The word list taken from the
 * general help then drives the synopsis, the command sections and the exit statuses of ovalith(1),
 * so these three keep one order. Only that page can report a problem.
 */
#include "manpage/ManPages.h"

#include "cli/CliCommand.h"
#include "cli/CommandLine.h"
#include "cli/CompressCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/OpenCommand.h"
#include "cli/ToolsCommand.h"
#include "cli/WatchCommand.h"
#include "gifenc/Arguments.h"
#include "manpage/HelpText.h"
#include "manpage/ManPage.h"
#include "platform/ApplicationId.h"

#include <QMap>

using namespace Qt::Literals::StringLiterals;

namespace ManPages {

namespace {

using Kind = HelpText::Block::Kind;

// The commands with a --help of their own; `ovalith --help` lists them all.
const QMap<QString, QString (*)()>& commandHelps() {
    // Built on the first call and kept, so lookups share one map. The keys must match the words
    // commandsIn() returns exactly, because ovalithPage() looks each of them up here.
    static const QMap<QString, QString (*)()> helps{
        {u"compress"_s, &CompressCommand::help}, {u"tools"_s, &ToolsCommand::help},
        {u"history"_s, &HistoryCommand::help},   {u"open"_s, &OpenCommand::help},
        {u"watch"_s, &WatchCommand::help},
    };
    return helps;
}

// The first usage block wins. A list without one, such as the empty list of a command that has no
// help, gives an empty string.
QString usageOf(const QList<HelpText::Block>& blocks) {
    for (const HelpText::Block& block : blocks)
        if (block.kind == Kind::usage)
            return block.text;
    return {};
}

// The label only counts at the very start of a paragraph. It is cut off by its own length and the
// rest is returned as it stands; an empty result means the text states no exit status.
QString exitStatusOf(const QList<HelpText::Block>& blocks) {
    for (const HelpText::Block& block : blocks)
        if (block.kind == Kind::paragraph &&
            block.text.startsWith(QStringView(HelpText::exitStatusLabel)))
            return block.text.mid(QStringView(HelpText::exitStatusLabel).size());
    return {};
}

// The command words `ovalith --help` lists ("compress", "tools", ...), without "help" and the
// options.
QStringList commandsIn(const QList<HelpText::Block>& usage) {
    QStringList commands;
    for (const HelpText::Block& block : usage) {
        if (block.kind != Kind::entry || block.term.startsWith(u'-'))
            continue;
        // The term may carry arguments: "compress [options] PATH..." gives "compress".
        const QString word = block.term.section(u' ', 0, 0);
        // "help" has no entry in commandHelps(), so keeping it would be reported as a problem.
        if (word != u"help"_s)
            commands.append(word);
    }
    return commands;
}

// A command without a help text does not stop the page: it is added to `problems` and the page is
// built with that command's parts empty, so one run reports every such command. `problems` must
// not be null, since it is written through without a check.
QString ovalithPage(const Build& build, QStringList* problems) {
    const QList<HelpText::Block> usage = HelpText::parse(CommandLine::usage());
    const QStringList commands = commandsIn(usage);
    QMap<QString, QList<HelpText::Block>> helps;
    for (const QString& command : commands) {
        // value() gives a null pointer for a word that is not in the map, so the function is
        // called only when there is one.
        if (const auto help = commandHelps().value(command))
            helps.insert(command, HelpText::parse(help()));
        else
            problems->append(u"ovalith --help lists the command \"%1\", which has no help text "
                             "in commandHelps() (src/manpage/ManPages.cpp)"_s.arg(command));
    }
    // The socket, the desktop entry and the xdg-mime example below are all named from this one id,
    // so they cannot disagree.
    const QString id = applicationId();
    const QString prefix = build.prefix;

    ManPage page(u"ovalith"_s, 1, u"Ovalith "_s + build.version);
    page.section(u"NAME"_s);
    page.paragraph(u"ovalith - make smaller copies of videos, images and GIFs, offline"_s);

    page.section(u"SYNOPSIS"_s);
    // The general usage comes first, then one line per command in the order of the help, then the
    // form that takes URLs or files without a command.
    QStringList synopsis{usageOf(usage)};
    for (const QString& command : commands)
        synopsis.append(usageOf(helps.value(command)));
    synopsis.append(u"ovalith [URL|FILE...]"_s);
    page.synopsis(synopsis);

    page.section(u"DESCRIPTION"_s);
    page.paragraph(uR"(Ovalith makes smaller copies of videos, still images and animated GIFs,
converts videos to GIFs and converts between a few formats, entirely on this machine. It runs
ffmpeg, pngquant and its own GIF encoder, ovalith-gifski(1), and encodes JPEG, WebP, SVG and
TIFF itself.)"_s);
    // A raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the prose may quote freely but must not contain that pair.
    page.paragraph(uR"(Without arguments on a desktop (DISPLAY or WAYLAND_DISPLAY set), ovalith
starts the desktop application, ovalith-desktop(1). URLs and files given as the only arguments,
as the desktop's launcher passes ovalith:// links and files opened with Ovalith, are handed to
the running application, which is started first when none runs; without a display they are
compressed as by "ovalith open". The commands never need a display.)"_s);
    // help() leaves out usage lines and exit statuses, which is why they are placed separately in
    // SYNOPSIS, COMMANDS and EXIT STATUS.
    page.help(usage);

    page.section(u"COMMANDS"_s);
    for (const QString& command : commands) {
        // For a command that had no help text, operator[] inserts an empty list, so the subsection
        // keeps its heading but has no content from a help text.
        const QList<HelpText::Block>& blocks = helps[command];
        page.subsection(command);
        page.synopsis({usageOf(blocks)});
        page.help(blocks);
    }

    page.section(u"EXIT STATUS"_s);
    // The numbers come from the named constants, so a changed value reaches the page; the
    // descriptions beside them have to be changed by hand.
    page.entry(QString::number(exitSuccess), u"Success."_s);
    page.entry(QString::number(exitFailure), u"A job or the command failed."_s);
    page.entry(QString::number(exitUsage), u"A usage error: an unknown command, option or value, "
                                           "or a missing argument. The message says which."_s);
    page.paragraph(u"What success means for each command:"_s);
    // A command whose help states no exit status is left out instead of getting an empty entry.
    for (const QString& command : commands)
        if (const QString status = exitStatusOf(helps[command]); !status.isEmpty())
            page.entry(command, status);

    page.section(u"ENVIRONMENT"_s);
    page.entry(u"DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM"_s,
               u"When one is set, ovalith without a command, or with URLs and files, starts the "
               "desktop application; otherwise it prints its help or runs \"open\"."_s);
    page.entry(u"XDG_CONFIG_HOME"_s,
               u"The folder of Ovalith's preferences and history (default ~/.config)."_s);
    page.entry(u"XDG_DATA_HOME"_s,
               u"Holds the Trash that removed inputs are moved to (default ~/.local/share)."_s);
    page.entry(u"XDG_RUNTIME_DIR"_s,
               u"Holds the socket through which a second launch reaches the running desktop "
               "application, and the lock that lets one process of the user watch the folders "
               "at a time."_s);
    page.entry(u"PATH"_s, u"Searched for ffmpeg and pngquant before the tools Ovalith installed "
                          "itself; ovalith-gifski is looked for beside ovalith first."_s);

    page.section(u"FILES"_s);
    page.entry(u"$XDG_CONFIG_HOME/ovalith/ovalith.conf"_s,
               u"The preferences (INI, keys at the top level), shared by the desktop application "
               "and the commands. \"compress --set KEY=VALUE\" takes the same keys."_s);
    page.entry(u"$XDG_CONFIG_HOME/ovalith/compressionHistories.json"_s,
               u"The history list, which grows without limit."_s);
    page.entry(u"~/.Ovalith_dependencies"_s, u"The tools \"ovalith tools install\" downloaded."_s);
    page.entry(u"$XDG_RUNTIME_DIR/"_s + id + u".socket"_s,
               u"The running desktop application's socket."_s);
    page.entry(u"$XDG_RUNTIME_DIR/ovalith/watch.lock"_s,
               u"Held by the one process that watches the folders, \"ovalith watch\" or the "
               "desktop application; the other waits for it."_s);
    // The prefix is joined as given: "/usr" leads to "/usr/share/applications/", and a prefix
    // ending in a slash would show two.
    page.entry(prefix + u"/share/applications/"_s + id + u".desktop"_s,
               u"The desktop entry: the launcher, the handler of ovalith:// URLs and \"Open With\" "
               "for videos and images."_s);
    page.entry(prefix + u"/lib/systemd/user/ovalith-watch.service"_s,
               u"The systemd user unit that runs \"ovalith watch\"."_s);
    page.entry(prefix + u"/share/doc/ovalith/"_s,
               u"The README (installing, the URL handler, the watch service) and the change "
               "log."_s);

    page.section(u"EXAMPLES"_s);
    page.paragraph(u"Compress a video at good quality, next to the input:"_s);
    page.example(u"ovalith compress -q good ~/Videos/clip.mov"_s);
    page.paragraph(u"See what would happen to a folder of pictures made into WebP, without "
                   "writing anything:"_s);
    page.example(u"ovalith compress --dry-run --image-format webp ~/Pictures"_s);
    page.paragraph(u"Make a GIF of 15 frames a second from a screen recording, into a folder:"_s);
    page.example(u"ovalith compress --video-format gif --fps 15 -o gifs recording.mp4"_s);
    page.paragraph(u"The names of the results, for a script:"_s);
    // In jq, "// empty" yields nothing where .output is null or absent, so the script gets no
    // "null" lines.
    page.example(u"ovalith compress --json ~/Pictures | jq -r '.output // empty'"_s);
    page.paragraph(u"Compress whatever arrives in ~/Downloads while logged in:"_s);
    // The line break separates two commands, which an example shows one below the other.
    page.example(u"ovalith watch --add ~/Downloads\n"
                 "systemctl --user enable --now ovalith-watch"_s);
    page.paragraph(u"Let ovalith:// links from other programs reach Ovalith:"_s);
    // The quotes around the URL matter: a shell would take a bare & as the end of the command and
    // lose the quality.
    page.example(u"xdg-mime default "_s + id + u".desktop x-scheme-handler/ovalith\n"_s +
                 u"xdg-open 'ovalith://open?path=/home/me/clip.mov&quality=good'"_s);

    page.section(u"SEE ALSO"_s);
    page.seeAlso({u"ovalith-desktop(1)"_s, u"ovalith-gifski(1)"_s, u"ffmpeg(1)"_s, u"pngquant(1)"_s,
                  u"systemctl(1)"_s, u"xdg-mime(1)"_s});
    return page.source();
}

// Sorts the encoder's help by block kind: paragraphs go to DESCRIPTION, entries to OPTIONS and the
// usage line to SYNOPSIS. The exit statuses and the example are typed here, so they must be kept
// in step with the encoder by hand.
QString gifskiPage(const Build& build) {
    const QList<HelpText::Block> help = HelpText::parse(QString::fromUtf8(gifenc::usageText()));
    ManPage page(u"ovalith-gifski"_s, 1, u"Ovalith "_s + build.version);
    page.section(u"NAME"_s);
    page.paragraph(u"ovalith-gifski - Ovalith's GIF encoder"_s);
    page.section(u"SYNOPSIS"_s);
    page.synopsis({usageOf(help)});
    page.section(u"DESCRIPTION"_s);
    // Entries are held back until the description is complete. Written inside the loop, they would
    // land between its paragraphs, ahead of the OPTIONS heading.
    QList<HelpText::Block> options;
    for (const HelpText::Block& block : help) {
        if (block.kind == Kind::paragraph)
            page.paragraph(block.text);
        else if (block.kind == Kind::entry)
            options.append(block);
    }
    page.paragraph(uR"(It takes the part of gifski's command line that Ovalith uses, so ovalith(1)
runs it where it would run gifski; ovalith looks for it beside itself first. A video is read
with FFmpeg's libraries and each frame quantised with libimagequant. Progress is drawn on
standard output as a bar of "#" and "."; messages go to standard error. On SIGINT or SIGTERM it
stops at once, and OUT is not created.)"_s);
    page.section(u"OPTIONS"_s);
    page.help(options);
    page.section(u"EXIT STATUS"_s);
    page.entry(u"0"_s, u"The GIF was written (or --help or --version was shown)."_s);
    page.entry(u"1"_s, u"It was not: the message on standard error says why."_s);
    // SIGINT is 2 and SIGTERM is 15, so these are 130 and 143.
    page.entry(u"128 + N"_s, u"Stopped by signal N (SIGINT or SIGTERM)."_s);
    page.section(u"EXAMPLES"_s);
    page.example(u"ovalith-gifski --fps 15 --width 480 -o clip.gif clip.mp4"_s);
    page.section(u"SEE ALSO"_s);
    page.seeAlso({u"ovalith(1)"_s, u"ffmpeg(1)"_s});
    return page.source();
}

// No help text is read for this page. Apart from the version and the application id, all of it is
// typed here, so a change in how the application starts needs a change here too.
QString desktopPage(const Build& build) {
    ManPage page(u"ovalith-desktop"_s, 1, u"Ovalith "_s + build.version);
    page.section(u"NAME"_s);
    page.paragraph(u"ovalith-desktop - Ovalith's desktop application"_s);
    page.section(u"SYNOPSIS"_s);
    page.synopsis({u"ovalith-desktop [URL|FILE...]"_s});
    page.section(u"DESCRIPTION"_s);
    page.paragraph(uR"(The desktop application: the main window, the history window, the settings
window and a tray icon. ovalith(1) becomes ovalith-desktop when it is started without a command
on a desktop, or with ovalith:// URLs or files, so that the commands never load the windows'
libraries; there is no need to start it by its own name.)"_s);
    page.paragraph(u"Only one runs per user: a later launch hands its URLs and files to the "
                   "running one through $XDG_RUNTIME_DIR/"_s +
                   applicationId() +
                   u".socket and exits. Without a display it is the command line of ovalith(1)."_s);
    page.section(u"SEE ALSO"_s);
    page.seeAlso({u"ovalith(1)"_s});
    return page.source();
}

} // namespace

// Entries are appended to `problems`, which is never cleared, so the caller should pass an empty
// list. The ".1" in each file name is the section number the page functions give to ManPage; the
// two must agree.
QList<Page> all(const Build& build, QStringList* problems) {
    return {{u"ovalith.1"_s, ovalithPage(build, problems)},
            {u"ovalith-gifski.1"_s, gifskiPage(build)},
            {u"ovalith-desktop.1"_s, desktopPage(build)}};
}

} // namespace ManPages
