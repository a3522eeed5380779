#pragma once

#include <QList>
#include <QUrl>

// Shows files selected in the file manager: org.freedesktop.FileManager1.ShowItems on the
// session bus, else the folder of the first file opened by the desktop's default handler, else
// a notification that says where the file is.
namespace FileRevealer {
void reveal(const QList<QUrl>& fileURLs);
}
