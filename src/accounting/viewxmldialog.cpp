#include "accounting/viewxmldialog.h"

#include "controls/dialogbuilder.h"

#include <QPlainTextEdit>

VIEWXMLDIALOG::VIEWXMLDIALOG(QWidget *owner, const QString &text) : QDialog(owner), text_(text)
{
    setModal(true);
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("VIEWXMLDIALOG"), resource);
    controls::buildDialog(resource, this, this);
    POSTINIT();
}

void VIEWXMLDIALOG::POSTINIT()
{
    if (auto *box = findChild<QPlainTextEdit *>(QStringLiteral("RICHEDIT1"))) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setPlainText(text_);
    }
}
