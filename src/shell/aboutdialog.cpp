/*
 * Shows a modal box with the product's name in its title and the machine's total and free memory
 * in a text control. Both constructors end in build, with a resource loaded by name or one handed
 * in. POSTINIT runs last, because it looks up a control that buildDialog creates.
 */
#include "shell/aboutdialog.h"

#include "common/globals.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"

#include <QPlainTextEdit>

#include <unistd.h>

namespace
{

QString megabytes(quint64 bytes)
{
    // Decimal megabytes, rounded down: 8589934592 bytes show as 8589.
    return QString::number(bytes / 1000000);
}

quint64 pagesInBytes(long pages)
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot give; this turns it into 0, where the cast below
    // would make it a huge number.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<quint64>(pages) * static_cast<quint64>(pageSize);
}

} // namespace

QString aboutStatusText(quint64 systemBytes, quint64 freeBytes)
{
    return QStringLiteral(" System Memory: ") + megabytes(systemBytes) + QStringLiteral(" MB\r\n") +
           QStringLiteral(" Free Memory: ") + megabytes(freeBytes) + QStringLiteral(" MB\r\n");
}

quint64 systemMemoryBytes()
{
    return pagesInBytes(sysconf(_SC_PHYS_PAGES));
}

quint64 freeMemoryBytes()
{
    return pagesInBytes(sysconf(_SC_AVPHYS_PAGES));
}

ABOUTDIALOG::ABOUTDIALOG(QWidget *owner) : QDialog(owner)
{
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("ABOUTDIALOG"), resource);
    build(resource);
}

ABOUTDIALOG::ABOUTDIALOG(const controls::DialogResource &resource, QWidget *owner) : QDialog(owner)
{
    build(resource);
}

void ABOUTDIALOG::build(const controls::DialogResource &resource)
{
    setModal(true);
    controls::buildDialog(resource, this, this);
    POSTINIT();
}

void ABOUTDIALOG::POSTINIT()
{
    const QString status = aboutStatusText(systemMemoryBytes(), freeMemoryBytes());
    setWindowTitle(QStringLiteral("About ") + properCase(ProductCaption));
    // The edit control breaks lines at a line feed alone.
    if (auto *box = findChild<QPlainTextEdit *>(QStringLiteral("MULTILINEEDIT1")))
        box->setPlainText(QString(status).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ABOUTDIALOG::PUSHBUTTON1()
{
    accept();
}
