// The Detail page.
#include "inventory/invpagestock.h"

#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/prices.h"
#include "common/text.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/dbserver.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <cmath>

QStringList itemTypeList()
{
    return {QStringLiteral("STANDARD"), QStringLiteral("MATRIX"),    QStringLiteral("SERIALIZED"),
            QStringLiteral("KIT"),      QStringLiteral("GIFT CARD"), QStringLiteral("NON STOCK"),
            QStringLiteral("RENTAL"),   QStringLiteral("SERVICE"),   QStringLiteral("SHIPPING"),
            QStringLiteral("ADMISSION")};
}

namespace
{

// Only blanks at the end go; leading ones stay and count as part of the name.
QString withoutTrailingBlanks(QString name)
{
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

} // namespace

// "BAR" and "BAR  " are the same name, while "bar" or " BAR" is a different one.
bool sameListName(const QString &a, const QString &b)
{
    return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
}

// A table that cannot be opened gives the same "EMPTY" list as one without names. Names are
// compared by their key, without trailing blanks, but the padded name is what goes into the list.
QStringList masterNameList(const QString &file, const QString &field)
{
    QStringList names;
    QSet<QString> listed;
    DBSERVER table(ProgramFolder + file, true, true);
    if (table.Used()) {
        for (table.GoTop(); !table.EOF_(); table.Skip(1)) {
            const QString name = table.FieldGet(field).toString().toUpper();
            const QString key = withoutTrailingBlanks(name);
            if (!key.trimmed().isEmpty() && !listed.contains(key)) {
                listed.insert(key);
                names.append(name);
            }
        }
        table.Close();
    }
    return names.isEmpty() ? QStringList{QStringLiteral("EMPTY")} : names;
}

QStringList GETDEPARTMENTLIST()
{
    return masterNameList(QStringLiteral("DEPT.DBF"), QStringLiteral("DEPT"));
}

QStringList GETCATEGORYLIST()
{
    return masterNameList(QStringLiteral("CATEGORY.DBF"), QStringLiteral("CATEGORY"));
}

// Cost 10 at a margin of 40 gives a markup of 1 / (1 - 0.4) = 1.6667 and so a price of 16.67. If
// prices include a first tax of 5 percent, the result is 17.50.
std::optional<double> suggestedPrice(double cost, double margin, bool tx1, bool tx2)
{
    float m = float(margin) / 100.0f;
    // A margin of 100 percent would divide by zero below and a higher one would give a negative
    // price, so the margin stops at 99 percent, a markup of about 100.
    if (m > 0.99f)
        m = 0.99f;
    // Written as a negated comparison so that a value that is not a number is refused together
    // with zero and negative margins.
    if (!(m > 0.0f))
        return std::nullopt;
    const float markup = 1.0f / (1.0f - m);
    float price = float(cost) * markup;
    if (TaxIncludedPrices) {
        // Both taxes are worked out from the untaxed price, never one on top of the other: 100
        // with rates of 5 and 8 becomes 113.
        const float tax1 = tx1 && SaleTax1Rate != 0 ? price * float(SaleTax1Rate) / 100.0f : 0.0f;
        const float tax2 = tx2 && SaleTax2Rate != 0 ? price * float(SaleTax2Rate) / 100.0f : 0.0f;
        price = price + tax1 + tax2;
    }
    return std::round(double(price) * 100.0) / 100.0;
}

// The reverse of the tax step in suggestedPrice: the rates are added first and divided out once,
// so 113 with rates of 5 and 8 goes back to 100 before the margin is taken.
double calculatedMargin(double price, double cost, bool tx1, bool tx2)
{
    float p = float(price);
    if (TaxIncludedPrices) {
        float rate = 0;
        if (tx1 && SaleTax1Rate != 0)
            rate += float(SaleTax1Rate);
        if (tx2 && SaleTax2Rate != 0)
            rate += float(SaleTax2Rate);
        p = p / (1.0f + rate / 100.0f);
    }
    return GETMARGIN(p, float(cost));
}

STOCKTAB::STOCKTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("STOCKTAB"), controlId)
{
    setEnterMovesFocus(true);
    auto *types = findChild<QComboBox *>(QStringLiteral("ITEMTYPE"));
    types->addItems(GETITEMTYPELIST());
    refill(findChild<QComboBox *>(QStringLiteral("DEPT")), GETDEPTLIST());
    refill(findChild<QComboBox *>(QStringLiteral("CATEGORY")), GETCATLIST());
    if (server)
        Use(server);
}

// Clearing the list also changes the text shown, so it is saved first and put back at the end. It
// stays even when the new list does not contain it.
void STOCKTAB::refill(QComboBox *combo, const QStringList &names)
{
    const QString shown = combo->currentText();
    combo->clear();
    QStringList sorted = names;
    sorted.sort();
    combo->addItems(sorted);
    combo->setEditText(shown);
}

void STOCKTAB::PUTDEPTLIST()
{
    refill(findChild<QComboBox *>(QStringLiteral("DEPT")), GETDEPARTMENTLIST());
}

void STOCKTAB::PUTCATLIST()
{
    refill(findChild<QComboBox *>(QStringLiteral("CATEGORY")), GETCATEGORYLIST());
}

// Cost and margin are read from the edits as shown on the page, not from the record, so figures
// just typed are used. An empty edit gives a message; a margin of zero or less ends the command
// without one.
void STOCKTAB::CALCPRICEBUTTON()
{
    const QString cost = findChild<QLineEdit *>(QStringLiteral("LASTCOST"))->text();
    const QString margin = findChild<QLineEdit *>(QStringLiteral("MARGIN"))->text();
    if (cost.trimmed().isEmpty()) {
        MSG(QStringLiteral("Please enter a cost in the Last Cost field."),
            QStringLiteral("MISSING COST"));
        return;
    }
    if (margin.trimmed().isEmpty()) {
        MSG(QStringLiteral("Put enter a number in the Gross Margin field."),
            QStringLiteral("MISSING GROSS MARGIN"));
        return;
    }
    const std::optional<double> price =
        suggestedPrice(NUMERIC(cost), NUMERIC(margin), TX1().toBool(), TX2().toBool());
    if (!price)
        return;
    // Checked on the rounded price with tax, before anything is stored, so a price of ten million
    // or more leaves UNITPRICE1 unchanged.
    if (*price >= 10000000.0) {
        MSG(QStringLiteral("Hey, that come to more than ten million. Are you selling battleships "
                           "or something?"),
            QStringLiteral("BIG TICKET ITEM"));
        return;
    }
    UNITPRICE1(*price);
}

void STOCKTAB::CALCMARGINBUTTON()
{
    // A click on the button leaves the edit being typed in: a price or cost
    // typed there is the record's before the margin is worked out from it.
    takeTypedValues();
    double margin = calculatedMargin(UNITPRICE1().toDouble(), LASTCOST().toDouble(), TX1().toBool(),
                                     TX2().toBool());
    // MARGIN holds at most 99.999.
    if (margin > 99.999)
        margin = 99.999;
    MARGIN(margin);
}

void STOCKTAB::SHOWCALC()
{
    auto *price = findChild<QLineEdit *>(QStringLiteral("UNITPRICE1"));
    if (controls::windowAvailable(QStringLiteral("POPUPCALC"), QStringLiteral("Calculator"))) {
        QWidget *calc = controls::makeWindow(
            QStringLiteral("POPUPCALC"), this,
            controls::CalculatorArgs{QString::number(NUMERIC(price->text()), 'f', 2)});
        if (calc) {
            if (auto *dialog = qobject_cast<QDialog *>(calc))
                runModal(dialog);
            // The result is taken from the window's property while the window still exists. An
            // empty result leaves the price as it was.
            const QString result = calc->property("SEXPORT").toString();
            delete calc;
            if (!result.isEmpty()) {
                // Without the blanks a recalled memory brings: the price's ten
                // places would keep only the blanks of such a text.
                price->setText(result.trimmed());
                // setText clears the edit's modified flag. It is set again before the signal, so
                // the new price counts as typed by the user.
                price->setModified(true);
                emit price->editingFinished();
            }
        }
    }
    // The focus goes to the price edit whether or not the calculator opened or gave a result.
    price->setFocus();
}

void STOCKTAB::HB_ITEMTYPE()
{
    TVHELP(this, QStringLiteral("Inventory Item Type"));
}

void STOCKTAB::HB_STOCKBUTTON()
{
    TVHELP(this, QStringLiteral("Inventory Setup"));
}
