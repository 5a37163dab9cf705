// The order window's flag, find and sort dialogs, and its export.
#include "purchasing/potools.h"

#include "common/busypointer.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "purchasing/powin.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "xbase/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace
{

// Entries not named here, "Item Name" among them, search the item description in PROD.
QString fieldOfEntry(const QString &entry)
{
    if (entry == QLatin1String("Stock Code"))
        return QStringLiteral("PLU");
    if (entry == QLatin1String("Supplier"))
        return QStringLiteral("SUPPLIER");
    if (entry == QLatin1String("Reorder Number"))
        return QStringLiteral("REORDERNO");
    return QStringLiteral("PROD");
}

// Takes off blanks at the right only; leading blanks stay and count in a comparison.
QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

// The search begins at the current record, so the caller decides where by moving the table first.
// `text` must already be in capitals, since only the field's value is converted here. On success
// the table stands on the match; on failure it is left at its end and the caller has to restore
// the position.
bool MYPOLOCATE(const QString &entry, const QString &text, DBSERVER &table)
{
    const QString field = fieldOfEntry(entry);
    for (; !table.EOF_(); table.Skip(1))
        if (table.FieldGet(field).toString().toUpper().startsWith(text))
            return true;
    return false;
}

// --- flags -------------------------------------------------------------------

POFLAGS::POFLAGS(QWidget *owner, DBSERVER *order) : QDialog(owner), order_(order)
{
    setObjectName(QStringLiteral("POFLAGS"));
    AMARKFIELDS = {QStringLiteral("Item Description"), QStringLiteral("Stock Code"),
                   QStringLiteral("Supplier"), QStringLiteral("Department")};
    // The controls must be built before the named lookups below can find them.
    controls::buildDialog(QStringLiteral("POFLAGS"), this, this);
    setWindowTitle(QStringLiteral("FLAG ITEMS IN THE ORDER"));
    auto *list = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    list->addItems(AMARKFIELDS);
    list->setCurrentIndex(0);
    // Mark and unmark are radio buttons under the same dialog as the main choices. With Qt's
    // automatic exclusion, choosing one could clear the selected main choice, so it is switched
    // off for these two and the click handler keeps the pair exclusive itself.
    for (const char *name : {"MRKBUTTON", "UNMRKBUTTON"}) {
        auto *b = controls::namedControl<QRadioButton>(this, name);
        b->setAutoExclusive(false);
        const QString id = QString::fromLatin1(name);
        connect(b, &QRadioButton::clicked, this, [this, id] {
            controls::namedControl<QRadioButton>(this, "MRKBUTTON")
                ->setChecked(id == QLatin1String("MRKBUTTON"));
            controls::namedControl<QRadioButton>(this, "UNMRKBUTTON")
                ->setChecked(id == QLatin1String("UNMRKBUTTON"));
        });
    }
    connect(controls::namedControl<QLineEdit>(this, "SEARCHSLE"), &QLineEdit::textChanged, this,
            &POFLAGS::EDITCHANGE);
    // Both can be checked at once, because MRKBUTTON no longer takes part in automatic exclusion.
    controls::namedControl<QRadioButton>(this, "MRKBUTTON")->setChecked(true);
    controls::namedControl<QRadioButton>(this, "RBFLAGALL")->setChecked(true);
    auto *clear = controls::namedControl<QCheckBox>(this, "CBCLEARFLAGS");
    clear->setChecked(true);
    // Matches what BUTTONCLICK does for "flag all", which is the choice the dialog opens with.
    clear->setEnabled(false);
    // Every button click, push buttons too, ends with the enabled states
    // kept (after the button's own operation).
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    // With no button given, only the search controls and OK are brought into step with the
    // starting choice; the clear box keeps the state just set.
    BUTTONCLICK(nullptr);
    // The progress bar runs along the bottom, above the buttons, once OK
    // has started.
    auto *bar = new QProgressBar(this);
    // OKBUTTON looks the bar up by this name.
    bar->setObjectName(QStringLiteral("BARFLAGS"));
    // The rectangle is in dialog units, converted with the dialog's font so that the bar keeps its
    // place beside the controls when the font changes.
    bar->setGeometry(controls::DialogUnits::of(font()).toPixels(QRect(6, 141, 208, 10)));
    bar->setRange(1, 100);
    bar->setValue(1);
    bar->setTextVisible(false);
    bar->hide();
}

void POFLAGS::BUTTONCLICK(QAbstractButton *clicked)
{
    // The three bulk options need no reset; any other click offers it.
    if (clicked) {
        const QString name = clicked->objectName();
        controls::namedControl<QCheckBox>(this, "CBCLEARFLAGS")
            ->setEnabled(name != QLatin1String("RBFLAGALL") &&
                         name != QLatin1String("RBUNFLAGALL") &&
                         name != QLatin1String("RBREVERSEFLAGS"));
    }
    // The search controls follow the radio button's state and not the clicked button, so they come
    // out right after a click on something else or when none is given.
    const bool search = controls::namedControl<QRadioButton>(this, "RBFLAGBYSEARCH")->isChecked();
    for (const char *name : {"SEARCHLISTBOX", "SEARCHSLE", "MRKBUTTON", "UNMRKBUTTON"})
        controls::namedControl<QWidget>(this, name)->setEnabled(search);
    // Changing the choice can also change whether OK is allowed: an empty search text blocks it
    // only while searching by text.
    EDITCHANGE();
}

// Runs on each change of the text and at the end of BUTTONCLICK. Text made up of blanks counts as
// empty.
void POFLAGS::EDITCHANGE()
{
    const bool search = controls::namedControl<QRadioButton>(this, "RBFLAGBYSEARCH")->isChecked();
    const bool empty =
        controls::namedControl<QLineEdit>(this, "SEARCHSLE")->text().trimmed().isEmpty();
    controls::namedControl<QPushButton>(this, "OKBUTTON")->setEnabled(!(search && empty));
}

void POFLAGS::CANCELBUTTON()
{
    reject();
}

void POFLAGS::HB_POFLAGS()
{
    TVHELP(this, QStringLiteral("Flag By Search"));
}

// Walks the whole order and rewrites PRTFLAG, either for one of the three bulk choices or by
// comparing a field with the search text. With no order or no records it returns and leaves the
// dialog open. The table is left at its end; FLAGINVENTORY puts the record back afterwards.
void POFLAGS::OKBUTTON()
{
    if (!order_ || order_->RecCount() == 0)
        return;
    DBSERVER &t = *order_;
    const quint32 count = t.RecCount();
    // Records per step of the bar in the bulk walk. Below 100 it must be 1, since the division
    // would give 0; 250 records give 2, so the bar gets there early and is held at 100.
    const quint32 step = count < 100 ? 1 : count / 100;
    auto *bar = controls::namedControl<QProgressBar>(this, "BARFLAGS");
    bar->setRange(1, 100);
    bar->setValue(1);
    bar->show();
    BusyPointer busy;
    const bool clearOthers = controls::namedControl<QCheckBox>(this, "CBCLEARFLAGS")->isChecked();
    // Writes the current record's flag under its lock and releases it at once. When the lock is
    // refused the flag stays as it was and false is returned, which the search uses to leave the
    // record out of its count.
    auto setFlag = [this, &t](bool flag) {
        if (!RECLOCK(this, t, 5))
            return false;
        t.FieldPut(QStringLiteral("PRTFLAG"), flag);
        t.Unlock(t.RecNo());
        return true;
    };
    const bool search = controls::namedControl<QRadioButton>(this, "RBFLAGBYSEARCH")->isChecked();
    if (!search) {
        const bool all = controls::namedControl<QRadioButton>(this, "RBFLAGALL")->isChecked();
        const bool none = controls::namedControl<QRadioButton>(this, "RBUNFLAGALL")->isChecked();
        int processed = 0;
        quint32 since = 0;
        for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
            const bool flag = t.FieldGet(QStringLiteral("PRTFLAG")).toBool();
            // Records already in the wanted state are not locked or written. When neither "all"
            // nor "none" is chosen the choice is to reverse, so each record is written with its
            // opposite.
            if (all && !flag)
                setFlag(true);
            else if (none && flag)
                setFlag(false);
            else if (!all && !none)
                setFlag(!flag);
            STATBAR(QStringLiteral("Items processed: ") + QString::number(++processed));
            if (++since >= step) {
                since = 0;
                bar->setValue(std::min(bar->value() + 1, 100));
            }
        }
        t.Commit();
        // The busy pointer ends before the dialog closes.
        busy.done();
        accept();
        return;
    }
    const QString entry = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX")->currentText();
    // Capitals on both sides make the comparison ignore case; trailing blanks go so that they
    // cannot prevent a match.
    const QString target =
        trimmedRight(controls::namedControl<QLineEdit>(this, "SEARCHSLE")->text().toUpper());
    const bool mark = controls::namedControl<QRadioButton>(this, "MRKBUTTON")->isChecked();
    QString field = QStringLiteral("PROD");
    if (entry == QLatin1String("Stock Code"))
        field = QStringLiteral("PLU");
    else if (entry == QLatin1String("Department"))
        field = QStringLiteral("DEPT");
    else if (entry == QLatin1String("Supplier"))
        field = QStringLiteral("SUPPLIER");
    int found = 0, visited = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        const QString value = t.FieldGet(field).toString().toUpper();
        // A description matches when it holds the text anywhere, the other fields only when they
        // begin with it: "OLA" finds "COLA 12" in PROD, but not a supplier "COLA".
        const bool match = field == QLatin1String("PROD")
                               ? value.contains(target)
                               : trimmedRight(value).left(int(target.size())) == target &&
                                     trimmedRight(value).size() >= target.size();
        // Counts only the matches whose flag could be written, so an item locked elsewhere is
        // missing from the number shown.
        if (match) {
            if (setFlag(mark))
                ++found;
        } else if (clearOthers && t.FieldGet(QStringLiteral("PRTFLAG")).toBool()) {
            // An item that does not match loses its flag only if it has one, which spares the
            // others a lock.
            setFlag(false);
        }
        // The bar moves one step per record up to 99, then waits there until the walk is over and
        // it is set to 100.
        if (++visited < 100)
            bar->setValue(visited);
    }
    t.Commit();
    bar->setValue(100);
    busy.done();
    if (found > 0)
        MSG(QString::number(found) + QStringLiteral(" items found where ") + entry +
                QStringLiteral(" starts with ") + target,
            QStringLiteral("ITEMS FLAGGED"));
    else
        MSG(QStringLiteral("No matching items found."), QStringLiteral("END OF SEARCH"));
    accept();
}

// --- find --------------------------------------------------------------------

POFINDDIALOG::POFINDDIALOG(QWidget *owner, DBSERVER *order) : QDialog(owner), order_(order)
{
    setObjectName(QStringLiteral("POFINDDIALOG"));
    controls::buildDialog(QStringLiteral("POFINDDIALOG"), this, this);
    setWindowTitle(QStringLiteral("FIND ITEM"));
    auto *list = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    list->addItems({QStringLiteral("Item Name"), QStringLiteral("Stock Code"),
                    QStringLiteral("Supplier"), QStringLiteral("Reorder Number")});
    list->setCurrentIndex(0);
    // There is nothing to go back to before the first find, and nothing to look for until text is
    // entered; EDITCHANGE turns on the next button.
    controls::namedControl<QPushButton>(this, "FINDPREVBUTTON")->setEnabled(false);
    controls::namedControl<QPushButton>(this, "FINDNEXTBUTTON")->setEnabled(false);
    auto *edit = controls::namedControl<QLineEdit>(this, "SEARCHSLE");
    connect(edit, &QLineEdit::textChanged, this, &POFINDDIALOG::EDITCHANGE);
    edit->setFocus();
}

void POFINDDIALOG::EDITCHANGE()
{
    controls::namedControl<QPushButton>(this, "FINDNEXTBUTTON")
        ->setEnabled(
            !controls::namedControl<QLineEdit>(this, "SEARCHSLE")->text().trimmed().isEmpty());
}

// Moves the order to the next match and returns true, or returns false with the record it started
// from restored. MYPOLOCATE searches from wherever the table stands, so the table is moved first:
// to the top for a new search, one record on when continuing, as the current record would
// otherwise be found again.
bool POFINDDIALOG::FINDNEXTBUTTON()
{
    if (!order_)
        return false;
    DBSERVER &t = *order_;
    const QString entry = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX")->currentText();
    const quint32 start = t.RecNo();
    const QString text =
        controls::namedControl<QLineEdit>(this, "SEARCHSLE")->text().trimmed().toUpper();
    BusyPointer busy;
    // A search counts as new when the chosen list entry differs from the last one used. Changing
    // the text alone continues from the record after the current one.
    LFIRSTTIME = entry != SSEARCHTARGET;
    SSEARCHTARGET = entry;
    CurrentOrderKey = t.OrderKey();
    if (LFIRSTTIME)
        t.GoTop();
    else
        t.Skip(1);
    const bool found = MYPOLOCATE(entry, text, t);
    busy.done();
    if (found) {
        // Keeps the record from before the move, so that FINDPREVBUTTON can return to it.
        NLASTFIND = start;
        controls::namedControl<QPushButton>(this, "FINDPREVBUTTON")->setEnabled(true);
        return true;
    }
    // The failed search ran to the end of the table, so the user's record has to be brought back.
    t.GoTo(start);
    // A new search that finds nothing leaves the dialog open for another try; running out of
    // matches while continuing closes it.
    if (LFIRSTTIME) {
        showMessageBox(this, MessageIcon::Warning, MessageButtons::Ok, QStringLiteral("FIND"),
                       QStringLiteral("No items found with ") + entry + QStringLiteral(" of ") +
                           text);
    } else {
        MSG(QStringLiteral("No more matching items found."), QStringLiteral("END OF SEARCH"));
        accept();
    }
    return false;
}

// Goes back one find only: a single earlier record is remembered, and the button stays off until
// another find succeeds.
void POFINDDIALOG::FINDPREVBUTTON()
{
    if (NLASTFIND > 0 && order_)
        order_->GoTo(NLASTFIND);
    controls::namedControl<QPushButton>(this, "FINDPREVBUTTON")->setEnabled(false);
}

void POFINDDIALOG::CANCELBUTTON()
{
    reject();
}

// --- sort --------------------------------------------------------------------

POSORTDIALOG::POSORTDIALOG(QWidget *owner, DBSERVER *order) : QDialog(owner), OPO(order)
{
    setObjectName(QStringLiteral("POSORTDIALOG"));
    // The sequence matters: SORTBUTTON turns an entry's place in this list into the number of the
    // table's order, so entries and orders have to stay in step.
    APOFIELDS = {QStringLiteral("Item Description"), QStringLiteral("Stock Code"),
                 QStringLiteral("Department"), QStringLiteral("Supplier"),
                 QStringLiteral("Reorder Number")};
    controls::buildDialog(QStringLiteral("POSORTDIALOG"), this, this);
    setWindowTitle(QStringLiteral("SORT"));
    auto *list = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    // Being editable, the box can hold text that is not in the list; SORTBUTTON has to allow for
    // that.
    list->setEditable(true);
    list->addItems(APOFIELDS);
    list->setCurrentIndex(0);
}

void POSORTDIALOG::SORTBUTTON()
{
    BusyPointer busy;
    const QString text = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX")->currentText();
    if (OPO) {
        const int at = int(APOFIELDS.indexOf(text));
        // Places count from 0 and orders from 1, so "Department" at place 2 selects order 3. Text
        // not in the list gives -1 and leaves the order unchanged, and the table just goes to its
        // top.
        if (at >= 0)
            OPO->SetOrder(at + 1);
        OPO->GoTop();
    }
    accept();
}

void POSORTDIALOG::CANCELBUTTON()
{
    reject();
}

// --- the window's commands ---------------------------------------------------

void POWIN::FLAGINVENTORY()
{
    // The dialog's walk leaves the table at its end, so the record is noted for the return.
    const quint32 noted = order_->RecNo();
    // Stays in force while the dialog works through the table, and must be matched by the
    // ResetNotification below whether or not the dialog was opened.
    order_->SuspendNotification();
    if (controls::windowAvailable(QStringLiteral("POFLAGS"), QStringLiteral("Set Flags")))
        controls::openWindow(QStringLiteral("POFLAGS"), this, TableWindowArgs{order_});
    order_->ResetNotification();
    order_->GoTo(noted);
    refreshGrid();
}

// Switches the toolbar's Find off for as long as the dialog takes and on again on both paths. The
// action is looked up by object name and may be absent, hence the checks. The record is not
// restored, since the find is meant to move it.
void POWIN::POFIND()
{
    QAction *find = nullptr;
    for (QAction *a : toolBar_->actions())
        if (a->objectName() == QLatin1String("Find"))
            find = a;
    if (find)
        find->setEnabled(false);
    if (order_ && order_->Used()) {
        if (controls::windowAvailable(QStringLiteral("POFINDDIALOG"), QStringLiteral("Find Item")))
            controls::openWindow(QStringLiteral("POFINDDIALOG"), this, TableWindowArgs{order_});
    } else {
        MSG(QStringLiteral("Can't Open Data Server"),
            QStringLiteral("PO data not available. Close some windows and try again."));
    }
    if (find)
        find->setEnabled(true);
    refreshGrid();
}

void POWIN::POSORT()
{
    if (controls::windowAvailable(QStringLiteral("POSORTDIALOG"), QStringLiteral("Sort")))
        controls::openWindow(QStringLiteral("POSORTDIALOG"), this, TableWindowArgs{order_});
    refreshGrid();
}

// Writes the flagged lines of the order to a CSV file the user names, then returns to the record
// that was current. An empty order, or no file name given, ends it before the table is moved.
void POWIN::POEXPORT()
{
    DBSERVER &t = *order_;
    const QString path = t.FileSpec();
    if (t.RecCount() == 0) {
        MSG(path + QStringLiteral(" is empty."), QStringLiteral("EMPTY PO"));
        return;
    }
    // Replaces the three letters of the extension: a path ending in "A.DBF" proposes "A.CSV".
    // Fewer than five characters would mean no name in front of ".CSV".
    const QString proposed = path.chopped(3) + QStringLiteral("CSV");
    if (proposed.size() < 5) {
        MSG(QStringLiteral("Please open a PO for export."), QStringLiteral("No PO Open"));
        return;
    }
    const QString name = chooseFileToSave(this, QStringLiteral("EXPORT FILENAME"), proposed);
    SETDRIVE();
    if (name.isEmpty())
        return;
    const quint32 noted = t.RecNo();
    t.GoTop();
    QString closing, title;
    // The extension is compared in capitals, so ".csv" passes, and the length check asks for at
    // least one character before it.
    if (name.size() > 4 && name.right(4).toUpper() == QLatin1String(".CSV")) {
        BusyPointer busy;
        t.SuspendNotification();
        QFile file(name);
        int sent = 0;
        // Writes one row with its line end. A write that takes fewer bytes than given counts as
        // failed: the busy pointer ends, the file's error is shown and false tells the loop to
        // stop.
        auto write = [&](const QString &row) {
            // Windows-1252, as the program's other exported lists.
            const QByteArray bytes = QByteArray::fromStdString(
                xbase::utf8ToCp1252((row + QStringLiteral("\r\n")).toStdString()));
            if (file.write(bytes) == bytes.size())
                return true;
            busy.done();
            MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3"));
            return false;
        };
        // Truncate replaces the contents of an existing file of that name.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            busy.done();
            MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3"));
        } else {
            write(QStringLiteral("Quantity,Code,Item,Size,Case Qty,Dept,Supplier,Reorder No."));
            for (; !t.EOF_(); t.Skip(1)) {
                STATBAR(QStringLiteral("Searching..."));
                // Lines without the flag are passed over, so FLAGINVENTORY decides what is
                // exported.
                if (!t.FieldGet(QStringLiteral("PRTFLAG")).toBool())
                    continue;
                STATBAR(QStringLiteral("Writing ") + QString::number(sent));
                auto text = [&t](const char *f) {
                    return t.FieldGet(QString::fromLatin1(f)).toString().trimmed();
                };
                const double pack = t.FieldGet(QStringLiteral("PKG")).toDouble();
                const QStringList row = {
                    QString::number(t.FieldGet(QStringLiteral("ORDQTY")).toDouble(), 'f', 2),
                    text("PLU"),
                    text("PROD"),
                    text("BSIZE"),
                    QString::number(pack == 0 ? 1 : qRound64(pack)),
                    text("DEPT"),
                    text("SUPPLIER"),
                    text("REORDERNO")};
                if (!write(row.join(QLatin1Char(','))))
                    break;
                // Counted after the write, so a failed row is not in the total, nor is the heading
                // row.
                ++sent;
            }
            file.close();
        }
        closing = QString::number(sent) + QStringLiteral(" items sent to export file.");
        title = QStringLiteral("EXPORT COMPLETE");
        t.Commit();
        // The record is restored before notifications resume.
        t.GoTo(noted);
        t.ResetNotification();
    } else {
        closing = QStringLiteral("Filename must end in .CSV");
        title = QStringLiteral("FILENAME ERROR");
        t.Commit();
        // The table was already moved to its top before the name was checked, so this path has to
        // restore the record too.
        t.GoTo(noted);
    }
    // Replaces the last progress text on the status line with a blank.
    STATBAR(QStringLiteral(" "));
    MSG(closing, title);
    refreshGrid();
}
