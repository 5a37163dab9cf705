#include "accounting/viewxmldialog.h"

#include "controls/dialogbuilder.h"

#include <QPlainTextEdit>
#include <algorithm>

VIEWXMLDIALOG::VIEWXMLDIALOG(QWidget *owner, const QString &text) : QDialog(owner), text_(text)
{
    setModal(true);
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("VIEWXMLDIALOG"), resource);
    controls::buildDialog(resource, this, this);
    // The resource stands the text box a little below the dialog's top at
    // the dialog's whole height; the dialog grows by that much so that the
    // box's lower edge, with its last line, shows.
    if (auto *box = findChild<QPlainTextEdit *>(QStringLiteral("RICHEDIT1")))
        resize(width(), std::max(height(), box->geometry().bottom() + 1));
    POSTINIT();
}

void VIEWXMLDIALOG::POSTINIT()
{
    if (auto *box = findChild<QPlainTextEdit *>(QStringLiteral("RICHEDIT1"))) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setPlainText(text_);
    }
}
