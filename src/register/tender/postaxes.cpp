// The alternate-taxes dialog and the register's command that opens it.
#include "register/tender/postaxes.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "tables/salevalues.h"
#include "xbase/codepage.h"

namespace
{

// Limits both the parsed setups and the buttons, so a position in AARRY is also a valid position
// in taxButtons.
constexpr int kTaxButtons = 12;

} // namespace

QList<QStringList> taxSetups(const QString &text)
{
    QList<QStringList> setups;
    for (const QString &part : FT_PARSE(text, QStringLiteral("|"))) {
        if (setups.size() == kTaxButtons)
            break;
        // A skipped part takes no number. If the second of three parts is too short, the third
        // becomes setup 2, and that is the number AltTaxChoice holds.
        if (trimBlanks(part).size() < 5)
            continue;
        QStringList fields = FT_PARSE(part, QStringLiteral(","));
        // Rows come out with exactly five fields: missing ones are added empty, extra ones cut
        // off.
        while (fields.size() < 5)
            fields.append(QString());
        setups.append(fields.mid(0, 5));
    }
    return setups;
}

QString taxSetupCaption(const QStringList &setup)
{
    // A setup "OH,State,6,County,1.5" gives "OH:  STATE-6%   COUNTY-1.5%". Empty fields are left
    // out together with their punctuation.
    if (setup.value(1).isEmpty())
        return QStringLiteral("Unused");
    QString caption;
    if (!setup.value(0).isEmpty())
        caption += setup.value(0).toUpper() + QStringLiteral(":  ");
    caption += setup.value(1).toUpper() + QLatin1Char('-');
    if (!setup.value(2).isEmpty())
        caption += setup.value(2) + QStringLiteral("%   ");
    if (!setup.value(3).isEmpty())
        caption += setup.value(3).toUpper() + QLatin1Char('-');
    if (!setup.value(4).isEmpty())
        caption += setup.value(4) + QLatin1Char('%');
    return caption;
}

void useDefaultSaleTaxes()
{
    // Names, rates and switches go back together with the choice number; a partial reset would mix
    // two setups in one sale.
    SaleTax1Name = DefaultTax1Name;
    SaleTax2Name = DefaultTax2Name;
    SaleTax1Rate = DefaultTax1Rate;
    SaleTax2Rate = DefaultTax2Rate;
    SaleTax1On = DefaultTax1On;
    SaleTax2On = DefaultTax2On;
    AltTaxChoice = 0;
}

POSTAXES::POSTAXES(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSTAXES"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSTaxes"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("OUT OF STATE OR PROVINCE TAXES"));
    for (int i = 1; i <= kTaxButtons; ++i) {
        const QByteArray name = "TAXBUTTON" + QByteArray::number(i);
        auto *button = controls::namedControl<QRadioButton>(this, name.constData());
        // Set before the tax list is read, so buttons without a setup, and all of them when there
        // is no list, still have a caption.
        button->setText(QStringLiteral("Unused"));
        taxButtons.append(button);
    }
    auto *help = controls::namedControl<QPushButton>(this, "HB_POSTAXES");
    QObject::disconnect(help, &QAbstractButton::clicked, this, nullptr);
    connect(help, &QAbstractButton::clicked, this, &POSTAXES::HB_POSTAXES);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);

    const QString path = platform::findFile(ProgramFolder + QStringLiteral("taxlist.cfg"));
    if (path.isEmpty()) {
        MSG(QStringLiteral("NO ALTERNATE TAXES HAVE BEEN SET UP."), QStringLiteral("SORRY..."));
        // The constructor cannot keep the object from being created, so the flag records the
        // outcome for isClosed().
        closed_ = true;
        return;
    }
    // Read shared and held open only for the read: every station uses it.
    QFile file(path);
    // If the file cannot be opened, AARRY stays empty and the buttons keep "Unused".
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(4000);
        file.close();
        // The tax-list editor writes the station's one-byte code page.
        AARRY = taxSetups(QString::fromStdString(
            xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size())))));
    }
    for (qsizetype i = 0; i < AARRY.size(); ++i) {
        const QString caption = taxSetupCaption(AARRY.at(i));
        taxButtons.at(i)->setText(caption);
        // Shows the choice made earlier for this sale. AltTaxChoice counts from 1, so 0 checks no
        // button.
        if (caption != QLatin1String("Unused") && i + 1 == AltTaxChoice)
            taxButtons.at(i)->setChecked(true);
    }
}

void POSTAXES::TAXESOKBUTTON()
{
    int chosen = 0;
    // The result counts from 1, leaving 0 to mean that no button is checked.
    for (int i = 0; i < kTaxButtons && chosen == 0; ++i)
        if (taxButtons.at(i)->isChecked())
            chosen = i + 1;
    // This button has no setup behind it. The dialog stays open and AltTaxChoice keeps its value;
    // the test also guards the index into AARRY below.
    if (chosen > AARRY.size()) {
        MSG(QStringLiteral("NO VALID TAX SETUP WAS SELECTED. MAKE SURE HAVE AT LEAST A NAME AND "
                           "A RATE FOR TAX 1."),
            QStringLiteral("SORRY...."));
        return;
    }
    AltTaxChoice = 0;
    // With nothing checked the choice number becomes 0, while the sale's tax names, rates and
    // switches are not touched.
    if (chosen == 0) {
        reject();
        return;
    }
    AltTaxChoice = chosen;
    const QStringList &setup = AARRY.at(chosen - 1);
    // A tax needs both a name and a rate, otherwise it is switched off and its old name and rate
    // stay in place. The fields "OH,State,6,," switch tax 1 on at 6 and tax 2 off.
    if (!setup.value(1).isEmpty() && !setup.value(2).isEmpty()) {
        SaleTax1Name = setup.value(1);
        SaleTax1Rate = VAL(setup.value(2));
        SaleTax1On = true;
    } else {
        SaleTax1On = false;
    }
    if (!setup.value(3).isEmpty() && !setup.value(4).isEmpty()) {
        SaleTax2Name = setup.value(3);
        SaleTax2Rate = VAL(setup.value(4));
        SaleTax2On = true;
    } else {
        SaleTax2On = false;
    }
    accept();
}

void POSTAXES::TAXESCANCELBUTTON()
{
    reject();
}

void POSTAXES::DEFAULTBUTTON()
{
    // Takes effect at once, without a press of OK, and also clears the alternate choice.
    useDefaultSaleTaxes();
    MSG(QStringLiteral("SALES TAXES HAVE BEEN RESET TO DEFAULT LOCAL TAXES."),
        QStringLiteral("DEFAULT TAXES"));
    accept();
}

void POSTAXES::HB_POSTAXES()
{
    TVHELP(this, QStringLiteral("POS Sales Taxes"));
}

void POS::SETPOSTAXES()
{
    STATBAR(QStringLiteral("Use this to modify taxes for this sale only"));
    if (controls::windowAvailable(QStringLiteral("POSTAXES"), QStringLiteral("Taxes")))
        controls::openWindow(QStringLiteral("POSTAXES"), this);
    // Runs however the dialog was closed, so the register shows its subtotal again after the tax
    // values may have changed.
    SHOWSUBTOTAL();
    ODCPLUNUM->setFocus();
}
