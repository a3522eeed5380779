#pragma once

// Walking a Qt Quick window's items, and waiting until what it shows is done, for the tests
// that look at windows laid out as the user sees them.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

// Every item under `root` that is shown (visible and not transparent), parents first.
inline void forEachShown(QQuickItem* root, const std::function<void(QQuickItem*)>& visit) {
    if (!root || !root->isVisible() || root->opacity() == 0)
        return;
    visit(root);
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        forEachShown(child, visit);
}

// The first item under `root`, itself included, that is `wanted`.
inline QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& wanted) {
    if (!root)
        return nullptr;
    if (wanted(root))
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findItem(child, wanted))
            return found;
    return nullptr;
}

// Waits until the window's pictures are loaded and its layout is done, so that what is checked
// is what is drawn.
inline bool settle(QQuickWindow* window) {
    const auto loading = [&] {
        bool any = false;
        forEachShown(window->contentItem(), [&](QQuickItem* item) {
            any = any || (item->inherits("QQuickImageBase") &&
                          item->property("status").toInt() == 2 /* Image.Loading */);
        });
        return any;
    };
    const bool loaded = QTest::qWaitFor([&] { return !loading(); }, 30000);
    return QQuickTest::qWaitForPolish(window) && loaded;
}
