// The serial-number picker and the register's command that opens it.
#include "register/entry/serialpick.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/inventoryserver.h"

namespace
{

// Looked for inside the second item of a segment with contains, so blanks or other text around it
// do not matter, but the capitals do.
const QString kInStock = QStringLiteral("IN STOCK");
const QString kSerialNote = QStringLiteral("S/N-");

// The codes of a returned line: its stock goes back, or is written off.
bool isReturnCode(const QString &code)
{
    return code == QLatin1String("TS") || code == QLatin1String("TR") ||
           code == QLatin1String("NS") || code == QLatin1String("NR");
}

} // namespace

// A unit is kept when its stock state is the opposite of `forReturn`. The segment "1001,IN
// STOCK,01/02/24" gives inStock true, so a sale (false) lists it and a return (true) passes over
// it.
QList<QStringList> serialUnits(const QStringList &segments, bool forReturn,
                               const QStringList &taken)
{
    QList<QStringList> units;
    for (const QString &segment : segments) {
        const QStringList items = FT_PARSE(segment, QStringLiteral(","));
        if (items.size() != 3)
            continue;
        const bool inStock = items.at(1).contains(kInStock);
        if (inStock == forReturn)
            continue;
        // The numbers in `taken` are in capitals, so the unit's number is raised for the
        // comparison alone; the row that is listed keeps its own spelling.
        if (taken.contains(trimBlanks(items.at(0)).toUpper()))
            continue;
        units << items;
    }
    return units;
}

// Walks the sale's rows in pairs, an item's row and the note below it. The walk starts at 1
// because a note in row 0 would have no item row before it to read.
QStringList serialsOnSale(const QStringList &saleRows, const QString &stockCode, bool returned)
{
    QStringList numbers;
    const QString code = trimBlanks(stockCode).toUpper();
    // 17 blanks and the four characters of "S/N-" make a prefix of 21, so the number is read from
    // offset 21 to the end of the row.
    const QString notePrefix = QString(17, u' ') + kSerialNote;
    for (qsizetype i = 1; i < saleRows.size(); ++i) {
        // The number's note follows its item's row.
        if (!saleRows.at(i).startsWith(notePrefix))
            continue;
        const QString item = saleRows.at(i - 1);
        // The stock code fills the first 16 characters of an item's row and the two-letter line
        // code stands at offset 72. With `returned` false, a row coded "TR" is passed over; with
        // `returned` true it is the one that counts.
        if (trimBlanks(item.left(16)).toUpper() != code ||
            isReturnCode(item.mid(72, 2)) != returned)
            continue;
        numbers << trimBlanks(saleRows.at(i).mid(notePrefix.size())).toUpper();
    }
    return numbers;
}

// ---------------------------------------------------------------------------
// The picker

SERIALPIK::SERIALPIK(QWidget *owner, const QStringList &segments, bool forReturn,
                     const QStringList &taken)
    : QDialog(owner), segments_(segments), forReturn_(forReturn), taken_(taken)
{
    setObjectName(QStringLiteral("SERIALPIK"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("SERIALPIK"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("SERIAL NUMBERED ITEM"));
    // Qt makes a dialog's push buttons auto-default, so Enter would press whichever has the focus.
    // Turning that off leaves OK as the button Enter presses.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("SERIALOKBUTTON")))
        ok->setDefault(true);
    // Every slot already on the button's click is taken off first, so that one click opens the
    // help once.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_SERIALPIK"))) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &SERIALPIK::HB_SERIALPIK);
    }
    if (auto *text = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1")))
        text->setWordWrap(true);
    ODCSLESERIALNO = controls::namedControl<QLineEdit>(this, "SLESERIALNO");
    ODCSERIALNUMBERLIST = controls::namedControl<QTreeWidget>(this, "SERIALNUMBERLIST");
    ODCSERIALNUMBERLIST->setSelectionMode(QAbstractItemView::SingleSelection);
    ODCSERIALNUMBERLIST->setStyleSheet(
        QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    setTabOrder(ODCSERIALNUMBERLIST, ODCSLESERIALNO);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Must stay after the two namedControl calls, since POSTINIT uses both pointers without
    // testing them.
    POSTINIT();
}

void SERIALPIK::POSTINIT()
{
    ODCSERIALNUMBERLIST->setHeaderLabels({QStringLiteral("SERIAL NUMBER"),
                                          QStringLiteral("DATE SOLD"),
                                          QStringLiteral("DATE RECVD")});
    const int character = ODCSERIALNUMBERLIST->fontMetrics().averageCharWidth();
    // Each column two characters wider than its count: the cell's own margins
    // would otherwise cut "DATE RECVD" and a ten-character date.
    const int widths[] = {18, 9, 9};
    for (int i = 0; i < 3; ++i)
        ODCSERIALNUMBERLIST->setColumnWidth(i, (widths[i] + 2) * character);
    BusyPointer busy;
    ODCSERIALNUMBERLIST->clear();
    // The tree owns the rows made here. The three items of a unit fall into the three columns in
    // the memo's order: number, date sold, date received.
    for (const QStringList &unit : serialUnits(segments_, forReturn_, taken_))
        new QTreeWidgetItem(ODCSERIALNUMBERLIST, unit);
    const int count = ODCSERIALNUMBERLIST->topLevelItemCount();
    // The list opens scrolled to its last unit, yet with no row current or selected, so OK without
    // a choice brings the message and does not take a row nobody picked.
    if (count > 0)
        ODCSERIALNUMBERLIST->scrollToItem(ODCSERIALNUMBERLIST->topLevelItem(count - 1));
    ODCSERIALNUMBERLIST->setCurrentItem(nullptr);
    ODCSERIALNUMBERLIST->clearSelection();
    busy.done();
    ODCSLESERIALNO->clear();
    if (count > 0)
        ODCSERIALNUMBERLIST->setFocus();
    else
        ODCSLESERIALNO->setFocus();
}

// A typed number wins over a selected row. It is checked against the sale's numbers only, not
// against the list, and leaves DialogNumber at 0. Both refusals return before done(), with the
// results already cleared and the picker still open.
void SERIALPIK::SERIALOKBUTTON()
{
    DialogNumber = 0;
    DialogText.clear();
    const QString typed = trimBlanks(ODCSLESERIALNO->text());
    if (typed.isEmpty()) {
        const QList<QTreeWidgetItem *> selected = ODCSERIALNUMBERLIST->selectedItems();
        if (selected.isEmpty()) {
            MSG(QStringLiteral("Please select a serial number from the list or enter one from "
                               "the keyboard."),
                QStringLiteral("NO NUMBER SUPPLIED"));
            ODCSLESERIALNO->setFocus();
            return;
        }
        // Counted from 1, so the first row gives 1 and 0 is left to mean that no row was taken.
        DialogNumber = ODCSERIALNUMBERLIST->indexOfTopLevelItem(selected.first()) + 1;
        DialogText = trimBlanks(selected.first()->text(0));
    } else {
        if (taken_.contains(typed.toUpper())) {
            MSG(QStringLiteral("Serial number ") + typed +
                    QStringLiteral(" is already on this sale."),
                QStringLiteral("DUPLICATE SERIAL NUMBER"));
            ODCSLESERIALNO->setFocus();
            return;
        }
        DialogText = typed;
    }
    // Tested again because a listed unit can have a blank number; the picker then closes without
    // reporting a pick.
    SerialNumberPicked = !DialogText.isEmpty();
    done(QDialog::Accepted);
}

void SERIALPIK::SERIALCANCELBUTTON()
{
    DialogText.clear();
    DialogNumber = 0;
    // The base class is called by name: a plain reject() would come back here through the override
    // and never end.
    QDialog::reject();
}

// Qt sends Escape and the close box through this virtual method, so they clear the results just as
// the Cancel button does.
void SERIALPIK::reject()
{
    SERIALCANCELBUTTON();
}

void SERIALPIK::HB_SERIALPIK()
{
    TVHELP(this, QStringLiteral("POS Item Serial Numbers"));
}

// ---------------------------------------------------------------------------
// The register's command

void POS::GETSERIALNO()
{
    // The results are cleared before any test, so a return without opening the picker cannot leave
    // the number of an earlier pick behind.
    DialogNumber = 0;
    DialogText.clear();
    DialogAmount = 0;
    SerialNumberPicked = false;
    QString text = OINVENTORY->SERNO();
    if (trimBlanks(text).isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - ") + properCase(trimBlanks(OINVENTORY->PROD())) +
                     QStringLiteral(" is on record as a serialized item but no serial numbers "
                                    "have been set up for it. Go to the inventory screen and "
                                    "enter some numbers or change the item type."),
                 QStringLiteral("NO SERIAL NUMBERS"));
        return;
    }
    if (!controls::windowAvailable(QStringLiteral("SERIALPIK"), QStringLiteral("Serial Number")))
        return;
    STATBAR(QStringLiteral("Pick a serial number..."));
    controls::openWindow(
        QStringLiteral("SERIALPIK"), this,
        RegisterItemArgs{OINVENTORY, SerialForReturn ? QStringLiteral("RETURN") : QString()});
}
