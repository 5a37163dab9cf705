// The Special page.
#include "inventory/invpageextras.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/pendingedit.h"
#include "controls/typingrules.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

// Runs the page for an item's special features: two messages, a list of serial numbers and three
// codes that point to other items. NOTIFY drives the display, reloading one message on a field
// change and everything on a record change. Typed messages go back to the record through
// takeMessage, and the serial-number buttons work on a SerialNumberList whose rows showRows then
// copies into the list. The find buttons share findCode, which talks to the find window through
// the globals DialogText and DialogNumber. Server() may be null or at end of file, so the methods
// test for both before they touch a record.
struct Column {
    const char *heading;
    int width; // characters
};
const Column kColumns[] = {{"SERIAL NUMBER", 18}, {"DATE SOLD", 9}, {"DATE RECVD", 9}};

const QRect kListRect(8, 34, 220, 170);
constexpr int kCodeOrder = 2; // UPPER(PLU)
const char *const kMessages[] = {"SALESMSG", "INVOICEMSG"};

} // namespace

SPECIALTAB::SPECIALTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("SPECIALTAB"), controlId)
{
    list_ = makeEntryList(this, QStringLiteral("SERIALNUMBERLIST"), kListRect,
                          QAbstractItemView::ExtendedSelection);
    for (const char *name : kMessages) {
        // The result is used without a test, so the page's resource must hold an edit under both
        // names in kMessages.
        auto *edit = findChild<QPlainTextEdit *>(QString::fromLatin1(name));
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->installEventFilter(this);
        // Takes the same path as leaving the edit. It reports true also when takeMessage found
        // nothing to write.
        controls::setPendingEditTaker(edit, [this, edit] {
            takeMessage(edit);
            return true;
        });
    }
    // The headings and edits are ready before Use attaches the server, since notices from it fill
    // them. With no server yet, the FILLLIST call in here just leaves an empty list.
    POSTINIT();
    if (server)
        Use(server);
}

SPECIALTAB::~SPECIALTAB() = default;

void SPECIALTAB::POSTINIT()
{
    QStringList headings;
    for (const Column &column : kColumns)
        headings << QString::fromLatin1(column.heading);
    list_->setHeaderLabels(headings);
    sizeColumns();
    FILLLIST();
}

SerialNumberList *SPECIALTAB::serials()
{
    if (!Server())
        return nullptr;
    // Built on first use and again when the page is attached to another table, so the list never
    // works on a table the page has left. The old object is destroyed then; don't hold on to the
    // returned pointer.
    if (!serials_ || serials_->table() != Server())
        serials_ = std::make_unique<SerialNumberList>(this, Server());
    return serials_.get();
}

void SPECIALTAB::NOTIFY(int code, const QVariant &description)
{
    ITEMPAGE::NOTIFY(code, description);
    if (code == DBSERVER::NoticeFieldChange) {
        // showMessage compares names in capitals, so the field name is raised first. Changes to
        // other fields are ignored there.
        showMessage(description.toString().toUpper());
    } else if (code > DBSERVER::NoticeIntentToMove) {
        for (const char *name : kMessages)
            showMessage(QString::fromLatin1(name));
        BusyPointer busy;
        FILLLIST();
    }
}

void SPECIALTAB::FILLLIST()
{
    // Cleared before the tests, so that without a server or at end of file no serial numbers of
    // the previous item stay on show.
    list_->clear();
    SerialNumberList *list = serials();
    if (!list || Server()->EOF_())
        return;
    list->FILLLIST();
    showRows();
}

void SPECIALTAB::showRows()
{
    // Cleared here too, because the buttons call this without FILLLIST.
    list_->clear();
    if (!serials_)
        return;
    for (const QStringList &row : serials_->rows())
        new QTreeWidgetItem(list_, row);
    // An empty list asks for item -1, which gives null, and nothing is scrolled.
    if (QTreeWidgetItem *last = list_->topLevelItem(list_->topLevelItemCount() - 1))
        list_->scrollToItem(last);
}

QList<int> SPECIALTAB::selectedRows() const
{
    // The indexes match those of the serial list's rows, because showRows adds them in that order.
    // The edit and delete buttons depend on this.
    QList<int> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

// --- the messages -----------------------------------------------------------

QVariant SPECIALTAB::message(const QString &field) const
{
    DBSERVER *t = Server();
    return t && !t->EOF_() ? t->FieldGet(field) : QVariant();
}

void SPECIALTAB::showMessage(const QString &field)
{
    auto *edit = findChild<QPlainTextEdit *>(field);
    // Any other field is turned away, even if an edit by that name exists.
    if (!edit || (field != QLatin1String("SALESMSG") && field != QLatin1String("INVOICEMSG")))
        return;
    edit->setPlainText(controls::fromFileLineEnds(message(field).toString()));
    // Text that came from the record must not count as typed, or takeMessage would write it back
    // when the edit is left.
    edit->document()->setModified(false);
}

QVariant SPECIALTAB::SALESMSG() const
{
    return message(QStringLiteral("SALESMSG"));
}

QVariant SPECIALTAB::SALESMSG(const QVariant &value)
{
    putField(QStringLiteral("SALESMSG"), value.toString());
    // Shows the message as the record now holds it, not the value passed in.
    showMessage(QStringLiteral("SALESMSG"));
    return value;
}

QVariant SPECIALTAB::INVOICEMSG() const
{
    return message(QStringLiteral("INVOICEMSG"));
}

QVariant SPECIALTAB::INVOICEMSG(const QVariant &value)
{
    putField(QStringLiteral("INVOICEMSG"), value.toString());
    showMessage(QStringLiteral("INVOICEMSG"));
    return value;
}

bool SPECIALTAB::eventFilter(QObject *watched, QEvent *event)
{
    // A message typed is written into the record when its edit is left.
    if (event->type() == QEvent::FocusOut)
        if (auto *edit = qobject_cast<QPlainTextEdit *>(watched))
            takeMessage(edit);
    return ITEMPAGE::eventFilter(watched, event);
}

void SPECIALTAB::takeMessage(QPlainTextEdit *edit)
{
    // Text that cannot be stored for want of a record keeps its modified mark.
    if (!edit->document()->isModified() || !Server() || Server()->EOF_())
        return;
    // Cleared before the write, so that a second call arriving while putField runs ends at the
    // test above.
    edit->document()->setModified(false);
    putField(edit->objectName(), controls::toFileLineEnds(edit->toPlainText()));
}

// --- the find buttons -------------------------------------------------------

void SPECIALTAB::findCode(const QString &field, const QString &filter, int lockSeconds)
{
    DBSERVER *t = Server();
    auto *edit = findChild<QLineEdit *>(field);
    if (!t || t->EOF_() || !edit)
        return;
    // DialogText carries the filter into the find window and the chosen code back out;
    // DialogNumber carries the record to start from, 0 for none.
    DialogText = filter;
    DialogNumber = 0;
    if (field == QLatin1String("PARENT"))
        MSG(QStringLiteral("Please note that only items with a Case Quantity greater than 1 are "
                           "available as parent items."),
            QStringLiteral("REMINDER"));
    const QString typed = edit->text().trimmed();
    if (!typed.isEmpty()) {
        BusyPointer busy;
        // The search below borrows the page's own table. Notices are held back so that the pages
        // do not refill for records passed on the way, and the order and record are put back
        // before notices resume.
        t->SuspendNotification();
        const quint32 record = t->RecNo();
        const int order = t->OrderNumber();
        t->SetOrder(kCodeOrder);
        // The key is made exactly 16 characters: AB12 gets 12 blanks added, and a longer entry is
        // cut at 16.
        if (t->Seek(typed.leftJustified(16, u' ', true)) && t->Found())
            DialogNumber = int(t->RecNo());
        // The order goes back first, so that the record is then positioned in the order the user
        // was working in.
        t->SetOrder(order);
        t->GoTo(record);
        t->ResetNotification();
    }
    if (controls::windowAvailable(QStringLiteral("INVENTORYFIND"), QStringLiteral("Find")))
        controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{t});
    const QString chosen = DialogText.trimmed();
    if (!chosen.isEmpty()) {
        // Blanks at the ends and case are ignored, so " ab12" is refused when the current item is
        // AB12.
        if (chosen.toUpper() == t->FieldGet(QStringLiteral("PLU")).toString().trimmed().toUpper()) {
            MSG_STOP(QStringLiteral("Sorry - you cannot select the same item you are currently "
                                    "working on. "),
                     QStringLiteral("NOT THAT ONE!"));
        } else {
            edit->setText(chosen);
            edit->setModified(false);
            if (RECLOCK(this, *t, lockSeconds)) {
                t->FieldPut(field, chosen);
                // Committed while the lock is still held, so that no other station can lock the
                // record before the new code is written.
                t->Commit();
                t->Unlock(t->RecNo());
            }
        }
    }
    edit->setFocus();
    // The globals are shared, so nothing is left in them for the next window that reads them.
    DialogText.clear();
    DialogNumber = 0;
}

void SPECIALTAB::FINDSUBBUTTON()
{
    findCode(QStringLiteral("SUBCODE"), QString(), 5);
}

void SPECIALTAB::FINDTAGALONGBUTTON()
{
    findCode(QStringLiteral("TAGALONG"), QString(), 5);
}

void SPECIALTAB::FINDPARENTBUTTON()
{
    // An item with PKG 1 is filtered out and one with PKG 2 is offered. The lock wait is 10 here
    // against 5 for the other two.
    findCode(QStringLiteral("PARENT"), QStringLiteral("PKG > 1"), 10);
}

// --- the serial-number buttons ----------------------------------------------

void SPECIALTAB::focusAdd()
{
    findChild<QPushButton *>(QStringLiteral("ADDSERIALNOBUTTON"))->setFocus();
}

void SPECIALTAB::ADDSERIALNOBUTTON()
{
    // A list exists only when there is a server, so the first test also guards the call on
    // Server().
    if (SerialNumberList *list = serials(); list && !Server()->EOF_()) {
        list->ADDSERIALNOBUTTON();
        showRows();
    }
    focusAdd();
}

void SPECIALTAB::EDITBUTTON()
{
    const QList<int> rows = selectedRows();
    SerialNumberList *list = serials();
    if (list && !rows.isEmpty()) {
        // With several rows selected, the topmost is edited; deleting, by contrast, insists on
        // exactly one.
        list->EDITBUTTON(rows.first());
        showRows();
    }
    focusAdd();
}

void SPECIALTAB::DELSERIALNOBUTTON()
{
    const QList<int> rows = selectedRows();
    SerialNumberList *list = serials();
    if (!list || rows.size() != 1)
        return;
    list->DELSERIALNOBUTTON(rows.first());
    showRows();
}

void SPECIALTAB::PRINTBUTTON()
{
    if (SerialNumberList *list = serials(); list && !Server()->EOF_()) {
        list->PRINTBUTTON();
        list_->clearSelection();
    }
}

void SPECIALTAB::HB_SERIALNUMBERS()
{
    TVHELP(this, QStringLiteral("Inventory Serial Numbers"));
}

void SPECIALTAB::HB_TAGALONG()
{
    TVHELP(this, QStringLiteral("Inventory Special Features"));
}

void SPECIALTAB::HB_MESSAGES()
{
    TVHELP(this, QStringLiteral("Inventory Item Messages"));
}

void SPECIALTAB::sizeColumns()
{
    QList<int> characters;
    for (const Column &column : kColumns)
        characters << column.width;
    sizeEntryColumns(list_, characters);
}

void SPECIALTAB::showEvent(QShowEvent *event)
{
    ITEMPAGE::showEvent(event);
    // Measured again on showing, since the widths depend on the list's font, which may have
    // changed since POSTINIT.
    sizeColumns();
}
