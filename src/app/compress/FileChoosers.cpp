#include "app/compress/FileChoosers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt's own file panel, taught to accept folders as well as files: "Open" takes whatever is
// selected, so a folder can be chosen like a file (a double click still opens it).
class InputPanel : public QFileDialog {
public:
    InputPanel() {
        setWindowTitle(
            QCoreApplication::translate("FileChoosers", "Select videos, images or GIFs"));
        setOption(QFileDialog::DontUseNativeDialog);
        setDirectory(QDir::homePath()); // not the folder Ovalith was started from
        setFileMode(QFileDialog::ExistingFiles);
        setFilter(filter() | QDir::Hidden); // the panel's own flags, plus hidden files
        setNameFilters(
            {QCoreApplication::translate(
                 "FileChoosers",
                 "Videos, images and GIFs (*.mp4 *.m4v *.mov *.qt *.avi *.mpg *.mpeg "
                 "*.m2v *.ts *.mts *.m2ts *.mkv *.webm *.wmv *.flv *.ogv *.3gp *.gif "
                 "*.jpg *.jpeg *.png *.heic *.heif *.dng *.tif *.tiff *.svg *.webp *.bmp "
                 "*.avif)"),
             QCoreApplication::translate("FileChoosers", "All files (*)")});
        for (auto* view : findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (auto* name = findChild<QLineEdit*>(u"fileNameEdit"_s))
            name->installEventFilter(this);
    }
    QList<QUrl> chosen;

protected:
    // Return on a folder's path typed in the name box goes into that folder, as in any file
    // panel: the panel selects what was typed as it is typed, and "Open" would otherwise take
    // the folder as the input.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* name = qobject_cast<QLineEdit*>(watched);
        if (!name || event->type() != QEvent::KeyPress)
            return QFileDialog::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QFileDialog::eventFilter(watched, event);
        QString typed = name->text().trimmed();
        if (typed.startsWith(u"~/"_s) || typed == u"~"_s)
            typed = QDir::homePath() + typed.mid(1);
        const QString folder = QDir(directory()).absoluteFilePath(typed);
        if (typed.isEmpty() || !QFileInfo(folder).isDir())
            return QFileDialog::eventFilter(watched, event);
        setDirectory(folder);
        name->clear();
        return true;
    }

public:
    void accept() override {
        const auto* model = findChild<QFileSystemModel*>();
        const auto views = findChildren<QAbstractItemView*>(u"listView"_s);
        QList<QUrl> urls;
        if (model && !views.isEmpty() && views.first()->selectionModel()) {
            const auto rows = views.first()->selectionModel()->selectedRows();
            // Only what is listed now: a selection made in a folder left since may linger.
            for (const QModelIndex& index : rows)
                if (index.parent() == views.first()->rootIndex())
                    urls.append(QUrl::fromLocalFile(model->filePath(index)));
        }
        if (urls.isEmpty()) {
            QFileDialog::accept(); // a typed name, or files the usual way
            return;
        }
        chosen = urls;
        QDialog::accept();
    }
};

} // namespace

void FileChoosers::chooseInputs(std::function<void(const QList<QUrl>&)> done) {
    auto* panel = new InputPanel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QDialog::finished, panel, [panel, done](int result) {
        if (result != QDialog::Accepted)
            return done({});
        done(panel->chosen.isEmpty() ? panel->selectedUrls() : panel->chosen);
    });
    panel->open();
}

void FileChoosers::chooseOutputFolder(std::function<void(const QString&)> done) {
    auto* panel = new QFileDialog(
        nullptr, QCoreApplication::translate("FileChoosers", "Choose the output folder"),
        QDir::homePath());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    QObject::connect(panel, &QDialog::finished, panel, [panel, done](int result) {
        const QStringList folders = panel->selectedFiles();
        done(result == QDialog::Accepted && !folders.isEmpty() ? folders.first() : QString());
    });
    panel->open();
}
