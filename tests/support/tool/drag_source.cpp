// A window that starts a drag the moment it is pressed, for tests and benchmarks of the drop
// zone driven by xdotool:
//   ovalith-drag-source file PATH...   drags the files as URLs
//   ovalith-drag-source text TEXT      drags plain text
// The window covers 100x100 pixels at (100, 400). It prints "ready" once it is on screen,
// "started" as each drag begins, "accepted" when the window under the pointer would take the
// drop, and "ended ACTION" as it ends.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source : public QWidget {
public:
    Source(bool files, QStringList items) : m_files(files), m_items(std::move(items)) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(100, 400, 100, 100);
        setWindowTitle(QStringLiteral("drag source"));
    }

protected:
    void showEvent(QShowEvent*) override { say("ready"); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData;
        if (m_files) {
            QList<QUrl> urls;
            for (const QString& path : std::as_const(m_items))
                urls.append(QUrl::fromLocalFile(path));
            data->setUrls(urls);
        } else {
            data->setText(m_items.join(u' '));
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action == Qt::CopyAction)
                say("accepted");
        });
        say("started");
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        say(action == Qt::CopyAction ? "ended copy" : "ended none");
    }

private:
    static void say(const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    bool m_files;
    QStringList m_items;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2 || (arguments[0] != u"file" && arguments[0] != u"text"))
        return 2;
    Source source(arguments[0] == u"file", arguments.mid(1));
    source.show();
    return app.exec();
}
