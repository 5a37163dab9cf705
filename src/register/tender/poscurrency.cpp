// The exchange-rates dialog and the register's command that opens it.
#include "register/tender/poscurrency.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "tables/clienthistory.h"
#include "xbase/codepage.h"

namespace
{

// Row 1 is the local currency, so five rows are left for foreign ones. The loops that start at
// index 1 skip the local row.
constexpr int kRows = 6;

bool holdsSeparator(const QString &text)
{
    return text.contains(QLatin1Char(','));
}

// Rows count from 1 in the control names: stem "SLERATE" and row 3 look up "SLERATE3".
QLineEdit *field(QWidget *window, const char *stem, int row)
{
    const QByteArray name = stem + QByteArray::number(row);
    return controls::namedControl<QLineEdit>(window, name.constData());
}

} // namespace

POS_CURRENCY::POS_CURRENCY(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POS_CURRENCY"));
    setModal(true);
    QString error;
    // A failed build is reported, but the constructor goes on to the control lookups below.
    if (!controls::buildDialog(QStringLiteral("POS_Currency"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("EXCHANGE RATES"));
    // The pattern must match the whole text, so one comma makes it invalid, while an empty field
    // stays valid. All fields share this one validator, which the dialog owns.
    auto *noSeparators =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), this);
    // Control numbers start at 1 and list indexes at 0: SLERATE.at(0) is the control SLERATE1.
    for (int row = 1; row <= kRows; ++row) {
        SLECURRENCY.append(field(this, "SLECURRENCY", row));
        SLERATE.append(field(this, "SLERATE", row));
        SLEAMT.append(field(this, "SLEAMT", row));
    }
    for (const QList<QLineEdit *> &column : {SLECURRENCY, SLERATE, SLEAMT})
        for (QLineEdit *edit : column) {
            edit->setValidator(noSeparators);
            edit->installEventFilter(this);
        }
    CBLOCALCHANGE = controls::namedControl<QCheckBox>(this, "CBLOCALCHANGE");
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(true);
    auto *help = controls::namedControl<QPushButton>(this, "HB_EXCHANGERATES");
    // Drops any earlier connection from this button to the dialog, so that one click opens the
    // help topic once.
    QObject::disconnect(help, &QAbstractButton::clicked, this, nullptr);
    connect(help, &QAbstractButton::clicked, this, &POS_CURRENCY::HB_EXCHANGERATES);
    // Push buttons in a QDialog are auto-default, so the one with the focus would take Enter. With
    // that off, OK stays the default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    controls::namedControl<QPushButton>(this, "CURRENCYOKBUTTON")->setDefault(true);
    scaleWindowToFit(this, windowRoom(this));

    SLECURRENCY.at(0)->setText(QStringLiteral("Local"));
    SLERATE.at(0)->setText(QStringLiteral("1.0000"));
    SLEAMT.at(0)->setText(QStringLiteral("See POS"));
    for (QLineEdit *edit : {SLECURRENCY.at(0), SLERATE.at(0), SLEAMT.at(0)})
        edit->setEnabled(false);
    for (int row = 1; row < kRows; ++row) {
        SLERATE.at(row)->setText(QStringLiteral("0"));
        SLEAMT.at(row)->setText(QStringLiteral("0"));
    }
    // Entry k goes to index k + 1, below the local row: the first foreign currency lands in row 2.
    // value() gives an empty text where an entry has too few fields.
    for (qsizetype k = 0; k < CurrencyList.size() && k < kRows - 1; ++k) {
        const QStringList &currency = CurrencyList.at(k);
        SLECURRENCY.at(k + 1)->setText(trimBlanks(currency.value(0)));
        SLERATE.at(k + 1)->setText(currency.value(1));
        SLEAMT.at(k + 1)->setText(currency.value(2));
    }
    CBLOCALCHANGE->setChecked(LocalChange);
    SLECURRENCY.at(1)->setFocus();
}

bool POS_CURRENCY::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the number pad. Consuming the event keeps it
        // from reaching the dialog, where it would press the default OK button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void POS_CURRENCY::CURRENCYOKBUTTON()
{
    // The validator stops typing but not setText(), so texts loaded from CurrencyList are tested
    // here. The test covers every row before anything is cleared; a refusal therefore leaves the
    // lists and the file as they were.
    for (int row = 1; row < kRows; ++row)
        for (QLineEdit *edit : {SLECURRENCY.at(row), SLERATE.at(row), SLEAMT.at(row)})
            if (holdsSeparator(edit->text())) {
                MSG_STOP(QStringLiteral("A comma cannot be part of a currency, a rate or an "
                                        "amount. Please take it out."),
                         QStringLiteral("EXCHANGE RATES"));
                edit->setFocus();
                return;
            }
    CurrencyList.clear();
    CurrencyNames.clear();
    // Rows with a blank name are dropped and the rest close up: with rows 2 and 4 filled, the list
    // gets entries 0 and 1. The name is stored as typed, blanks included.
    for (int row = 1; row < kRows; ++row)
        if (!trimBlanks(SLECURRENCY.at(row)->text()).isEmpty())
            CurrencyList.append(
                {SLECURRENCY.at(row)->text(), SLERATE.at(row)->text(), SLEAMT.at(row)->text()});
    // "Local" comes first, so entry i of CurrencyList is entry i + 1 of CurrencyNames, the list
    // the payment window offers.
    CurrencyNames.append(QStringLiteral("Local"));
    for (const QStringList &currency : std::as_const(CurrencyList))
        CurrencyNames.append(currency.value(0));

    const QString path = DataFolder + QStringLiteral("currency.") + StationCode;
    // The old file goes first, so an emptied list leaves none behind. If it cannot be removed,
    // nothing is written, but the lists in memory already hold the new values and the dialog still
    // closes.
    if (QFile::exists(path) && !QFile::remove(path)) {
        MSG(QStringLiteral("Failed to delete old list of exchange rates. The new list was not "
                           "saved."),
            QStringLiteral("FILE ERROR"));
    } else if (CurrencyList.isEmpty()) {
        MSG(QStringLiteral("The list of foreign exchange rates is empty. Sales can only be made "
                           "in local currency."),
            QStringLiteral("NOTICE"));
    } else {
        // The file is one-byte text in the code page its readers take.
        const QByteArray text = QByteArray::fromStdString(
            xbase::utf8ToCp1252(currencyFileText(CurrencyList).toStdString()));
        QFile file(path);
        // A failed open counts as -1 bytes, so it is reported by the same comparison as a short
        // write.
        const qint64 written = file.open(QIODevice::WriteOnly) ? file.write(text) : -1;
        file.close();
        if (written != text.size())
            MSG(file.errorString(), QDir::toNativeSeparators(path).toUpper());
    }
    // Set at OK and not before, so closing by the other button leaves the switch unchanged.
    LocalChange = CBLOCALCHANGE->isChecked();
    accept();
}

void POS_CURRENCY::CURRENCYCLOSEBUTTON()
{
    reject();
}

void POS_CURRENCY::HB_EXCHANGERATES()
{
    TVHELP(this, QStringLiteral("Exchange Rates"));
}

void POS::CURRENCIES()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (controls::windowAvailable(QStringLiteral("POS_CURRENCY"), QStringLiteral("Exchange Rates")))
        controls::openWindow(QStringLiteral("POS_CURRENCY"), this);
    // Written after the window call, whichever button closed it; after a cancel this stores the
    // old value again.
    if (SettingsIni)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Local Change"),
                                 LocalChange ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    ODCPLUNUM->setFocus();
}
