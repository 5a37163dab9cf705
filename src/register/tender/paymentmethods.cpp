// The payment-method list, its file "mop.cfg" and the register's command
// that opens it.
#include "register/tender/paymentmethods.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"

namespace
{

const QString kMopFile = QStringLiteral("mop.cfg");
// The fixed names of slots 9 to 11, in slot order. POSTINIT indexes them with k - 9, and
// MOPOKBUTTON appends them to eight other entries to fill all eleven slots.
const QStringList kAccountSlots = {QStringLiteral("On Account "), QStringLiteral("Price Quote"),
                                   QStringLiteral("Layaway    ")};

// A name of the file's unquoted, comma-separated, one-byte text: no comma,
// nothing outside Latin-1.
class TenderNameValidator : public QValidator
{
  public:
    using QValidator::QValidator;
    // Invalid makes the line edit refuse the change, typed or pasted. For example "é" (U+00E9)
    // passes and "€" (U+20AC) does not. An empty text is acceptable, since a slot may be left
    // free.
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input))
            if (c == QLatin1Char(',') || c.unicode() > 0xff)
                return Invalid;
        return Acceptable;
    }
};

} // namespace

// Built once and returned by reference. The order matters: MOPDEFAULTBUTTON takes the first eight
// as the account tenders and fills the fields by index.
const QStringList &builtInTenderNames()
{
    // These texts, blanks included, must match the literal in MOPOKBUTTON, or the built-in list
    // would no longer be recognised there.
    static const QStringList names = {
        QStringLiteral("Cash       "), QStringLiteral("Visa       "), QStringLiteral("Amex       "),
        QStringLiteral("Mastercard "), QStringLiteral("Discover   "), QStringLiteral("Gift Card  "),
        QStringLiteral("Debit Card "), QStringLiteral("Check      "), QStringLiteral("On Account "),
        QStringLiteral("Price Quote"), QStringLiteral("Layaway    ")};
    return names;
}

// The file's one line: the names, each followed by a comma.
QString mopLine(const QStringList &names)
{
    // "Cash" and "Visa" give "Cash,Visa,", with a comma after the last name too; an empty list
    // gives an empty text.
    QString line;
    for (const QString &name : names)
        line += name + QLatin1Char(',');
    return line;
}

// Only a blank starts a new word: "gift CARD" becomes "Gift Card", but "e-CHECK" becomes
// "E-check".
QString mopProperCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = c == QLatin1Char(' ');
    }
    return result;
}

POS_MOP::POS_MOP(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POS_MOP"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POS_MOP"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("PAYMENT OPTIONS"));
    // A title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The controls are numbered from 1 and the list from 0, so ODCSLEMOP1 lands at index 0. The
    // other methods rely on this order.
    for (int k = 1; k <= 11; ++k) {
        const QByteArray name = "ODCSLEMOP" + QByteArray::number(k);
        QLineEdit *field = controls::namedControl<QLineEdit>(this, name.constData());
        field->setValidator(new TenderNameValidator(field));
        ODCSLEMOP << field;
    }
    auto *ok = controls::namedControl<QPushButton>(this, "OCCMOPOKBUTTON");
    auto *defaults = controls::namedControl<QPushButton>(this, "OCCMOPDEFAULTBUTTON");
    auto *help = controls::namedControl<QPushButton>(this, "OCCHB_PAYMENTOPTIONS");
    for (QPushButton *button : {ok, defaults, help})
        button->setAutoDefault(false);
    // With auto-default off for all three buttons, Enter means OK wherever the focus is among
    // them.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &POS_MOP::MOPOKBUTTON);
    connect(defaults, &QPushButton::clicked, this, &POS_MOP::MOPDEFAULTBUTTON);
    connect(help, &QPushButton::clicked, this, &POS_MOP::HB_PAYMENTOPTIONS);
    // done() emits finished, so CLOSE runs after MOPOKBUTTON has accepted the dialog.
    connect(this, &QDialog::finished, this, &POS_MOP::CLOSE);
    if (auto *caution = findChild<QWidget *>(QStringLiteral("CAUTIONTEXT")))
        caution->raise();
    // The size is settled before the window is centred, and POSTINIT comes last because it needs
    // the complete field list.
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    WINCENTER(this);
    POSTINIT();
}

void POS_MOP::POSTINIT()
{
    if (TenderNames.isEmpty())
        TenderNames = builtInTenderNames();
    ODCSLEMOP[0]->setText(trimBlanks(TenderNames.value(0)));
    // A free slot shows no account name, nor any part of one.
    const QString accountNames = QStringLiteral("ON ACCOUNT PRICE QUOTE LAYAWAY");
    // Needed because OK leaves out blank slots and later names move up. With Cash, Visa, On
    // Account, Price Quote, Layaway, slot 2 shows Visa, slots 3 to 5 hold account names and stay
    // blank, and slots 6 to 8 lie past the end of the list.
    for (int k = 2; k <= 8; ++k) {
        const QString name = trimBlanks(TenderNames.value(k - 1));
        ODCSLEMOP[k - 1]->setText(
            k <= TenderNames.size() && !accountNames.contains(name.toUpper()) ? name : QString());
    }
    // Filled from the constants, not from TenderNames, whose positions may have moved.
    for (int k = 9; k <= 11; ++k)
        ODCSLEMOP[k - 1]->setText(kAccountSlots.at(k - 9));
    ODCSLEMOP[0]->setFocus();
}

void POS_MOP::eraseMopFile()
{
    const QString existing = platform::findFile(ProgramFolder + kMopFile);
    if (!existing.isEmpty())
        QFile::remove(existing);
}

// Takes effect at once, without waiting for OK: the lists change and the file is erased. The
// dialog stays open.
void POS_MOP::MOPDEFAULTBUTTON()
{
    TenderNames = builtInTenderNames();
    // The first eight names, without On Account, Price Quote and Layaway.
    AccountTenderNames = TenderNames.mid(0, 8);
    for (int k = 0; k < 11; ++k)
        ODCSLEMOP[k]->setText(builtInTenderNames().at(k));
    ODCSLEMOP[0]->setFocus();
    eraseMopFile();
}

// Rebuilds three lists from the fields. TenderNames and AccountTenderNames close up over blank
// slots, while TenderSlotNames keeps positions: "cash", blank, "visa" give Cash, Visa in the first
// two and Cash, Empty, Visa in the third.
void POS_MOP::MOPOKBUTTON()
{
    TenderNames.clear();
    AccountTenderNames.clear();
    // Eight placeholders and three fixed names make eleven entries, so a field's index is also its
    // index here.
    TenderSlotNames = QStringList(8, QStringLiteral("Empty")) + kAccountSlots;
    // A field of blanks alone is an empty slot, not a method.
    for (int k = 0; k < 8; ++k) {
        QLineEdit *field = ODCSLEMOP[k];
        if (trimBlanks(field->text()).isEmpty())
            continue;
        // The capitals are put into the field first and the lists read it back, so they hold
        // exactly what is shown, blanks included.
        field->setText(mopProperCase(field->text()));
        TenderSlotNames[k] = field->text();
        TenderNames << field->text();
        AccountTenderNames << field->text();
    }
    // The account slots join TenderNames only; AccountTenderNames stays without them.
    for (int k = 8; k < 11; ++k)
        if (!trimBlanks(ODCSLEMOP[k]->text()).isEmpty())
            TenderNames << ODCSLEMOP[k]->text();
    if (TenderNames.isEmpty()) {
        MSG_STOP(QStringLiteral("The list of payment options cannot be empty. The original values "
                                "have been reset."),
                 QStringLiteral("SORRY"));
        MOPDEFAULTBUTTON();
        return;
    }

    const QString line = mopLine(TenderNames);
    // Erased before the comparison, so that a return to the built-in list leaves no older file,
    // and a file whose name differs in case does not remain beside the new one.
    eraseMopFile();
    // The built-in list needs no file.
    if (line !=
        QLatin1String("Cash       ,Visa       ,Amex       ,Mastercard ,Discover   ,Gift "
                      "Card  ,Debit Card ,Check      ,On Account ,Price Quote,Layaway    ,")) {
        QFile file(platform::localPath(ProgramFolder + kMopFile));
        const QByteArray bytes = line.toLatin1();
        // Each step runs only if the one before succeeded. The size check catches a short write,
        // and flush() brings out an error still held back by buffering.
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             file.write(bytes) == bytes.size() && file.flush();
        // A failure is reported but not fatal: the new lists stay in force in memory and the
        // dialog still closes as accepted.
        if (!written)
            MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3"));
        file.close();
    }
    done(QDialog::Accepted);
}

void POS_MOP::CLOSE()
{
    LineQtyText = QStringLiteral("0.00");
}

void POS_MOP::HB_PAYMENTOPTIONS()
{
    TVHELP(this, QStringLiteral("POS Payment Options"));
}

void POS::CONFIGUREMOP()
{
    // Below level 3 the command ends here, with the dialog unopened and the focus not moved by
    // this method.
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (controls::windowAvailable(QStringLiteral("POS_MOP"), QStringLiteral("Payment Options")))
        controls::openWindow(QStringLiteral("POS_MOP"), this);
    // The dialog's own event loop has run the events that were waiting.
    ODCPLUNUM->setFocus();
}
