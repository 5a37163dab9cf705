#pragma once
// The picture a window shows in its picture box (the label BMPPICT): the
// label's picture while the label is not hidden, otherwise none.
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace testsupport
{

inline QImage shownPicture(const QWidget *window)
{
    const auto *box = window->findChild<QLabel *>(QStringLiteral("BMPPICT"));
    if (!box || box->isHidden())
        return {};
    return box->pixmap().toImage();
}

} // namespace testsupport
