#pragma once
// The check that a window fits a 1024 x 768 screen: shown at the size its
// room there gives it, every page of its tab controls shows each of its
// controls whole, inside the page, with its caption within the control.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace testsupport
{

// The room of a maximised window in the main window's client area on a
// 1024 x 768 screen: less the desktop's and the main window's frame, caption,
// menu bar and status bar.
inline QSize roomOn1024By768()
{
    return {1010, 640};
}

// The controls of `window`'s pages that are cut, as "page: control" texts
// (none when everything shows whole). The window is resized to `room` and
// shown, and each page is brought forward in turn.
inline QStringList cutControls(QWidget &window, const QSize &room = roomOn1024By768())
{
    window.resize(room);
    window.show();
    QCoreApplication::processEvents();
    QStringList cut;
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QWidget *page = tabs->widget(i);
            if (page->layout())
                continue; // a grid page: its grid scrolls
            const QString pageName = tabs->tabText(i) + QStringLiteral(": ");
            for (QWidget *w :
                 page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!w->isVisibleTo(page) || w->isWindow())
                    continue;
                if (!page->rect().contains(w->geometry())) {
                    cut << pageName + w->objectName();
                    continue;
                }
                QString text;
                if (auto *button = qobject_cast<QAbstractButton *>(w))
                    text = button->text().remove(QLatin1Char('&'));
                else if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap())
                    text = label->text();
                if (!text.contains(QLatin1Char('\n')) &&
                    QFontMetrics(w->font()).horizontalAdvance(text.trimmed()) > w->width())
                    cut << pageName + w->objectName() + QStringLiteral(" (caption)");
            }
        }
    }
    window.hide();
    return cut;
}

} // namespace testsupport
