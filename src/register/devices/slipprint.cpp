/*
 * Shows the slip text in a modal window and leaves the cashier's answer in OutputChoice, which the
 * register reads afterwards. POS::SLIPPREVIEW opens the window by name with the text as its
 * argument; the constructor builds the controls before POSTINIT fills them. OK stores 1 before it
 * closes the window, and Cancel stores nothing.
 */
#include "register/devices/slipprint.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "tables/salevalues.h"

SLIPPRINT::SLIPPRINT(QWidget *owner, const QString &slipText) : QDialog(owner)
{
    setObjectName(QStringLiteral("SLIPPRINT"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("SLIPPRINT"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("SALES SLIP PREVIEW"));
    ODCMLESLIP = controls::namedControl<QPlainTextEdit>(this, "MLESLIP");
    ODCMLESLIP->setLineWrapMode(QPlainTextEdit::NoWrap);
    ODCMLESLIP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ODCMLESLIP->setFont(controls::fixedPitchFont(ODCMLESLIP->font()));
    // Otherwise a button that has the focus would take over as default, and Enter would no longer
    // mean OK.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    controls::namedControl<QPushButton>(this, "SLIPOKBUTTON")->setDefault(true);
    auto *help = controls::namedControl<QPushButton>(this, "HB_SLIPPREVIEW");
    // A click connection already made to this dialog is dropped first, or it would run beside the
    // new one.
    QObject::disconnect(help, &QAbstractButton::clicked, this, nullptr);
    connect(help, &QAbstractButton::clicked, this, &SLIPPRINT::HB_SLIPPREVIEW);
    scaleWindowToFit(this, windowRoom(this));
    POSTINIT(slipText);
    WINCENTER(this);
}

void SLIPPRINT::POSTINIT(const QString &slipText)
{
    ODCMLESLIP->setPlainText(slipText);
}

void SLIPPRINT::SLIPOKBUTTON()
{
    OutputChoice = 1;
    accept();
}

void SLIPPRINT::SLIPCANCELBUTTON()
{
    reject();
}

void SLIPPRINT::HB_SLIPPREVIEW()
{
    TVHELP(this, QStringLiteral("POS Sales Slip Preview"));
}

void POS::SLIPPREVIEW(const QString &slipText)
{
    // When the window is not available OutputChoice stays as it was, so the caller does not print.
    if (controls::windowAvailable(QStringLiteral("SLIPPRINT"),
                                  QStringLiteral("Sales Slip Preview")))
        controls::openWindow(QStringLiteral("SLIPPRINT"), this, SlipPreviewArgs{slipText});
    ODCPLUNUM->setFocus();
}
