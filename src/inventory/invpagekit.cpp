// The Kit page.
#include "inventory/invpagekit.h"

#include "common/busypointer.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "inventory/itemlists.h"
#include "tables/dbserver.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

// Shows the components of a kit and passes the page's buttons on to a KitComponentList. The
// buttons for adding and finding copy the two inputs into that list, let it work, then copy its
// rows and inputs back. Record changes reach fill() through NOTIFY, and showEvent calls it when
// the server was attached without such a notice.
KITTAB::KITTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("KITTAB"), controlId)
{
    setEnterMovesFocus(true);
    code_ = findChild<QLineEdit *>(QStringLiteral("SLECODE"));
    quantity_ = findChild<QLineEdit *>(QStringLiteral("SLEQUANTITY"));
    quantity_->setText(QStringLiteral("1"));
    for (const char *name : {"FIXEDTEXT111", "FIXEDTEXT112"})
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->setWordWrap(true);
    view_ = makeEntryList(this, QStringLiteral("KITLISTVIEW"), QRect(8, 40, 350, 190),
                          QAbstractItemView::SingleSelection);
    view_->setHeaderLabels(
        {QStringLiteral("CODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("QUANTITY")});
    sizeEntryColumns(view_, {16, 30, 10});
    if (server)
        Use(server);
}

KITTAB::~KITTAB() = default;

KitComponentList &KITTAB::list()
{
    // A new table means a new list object, and the inputs held in the old one are lost; takeInputs
    // copies them in again from the edits.
    if (!list_ || list_->table() != Server())
        list_ = std::make_unique<KitComponentList>(this, Server());
    return *list_;
}

void KITTAB::showRows()
{
    view_->clear();
    // A row may hold more than the three columns shown, so the rest is cut off.
    for (const QStringList &row : list().rows())
        view_->addTopLevelItem(new QTreeWidgetItem(QStringList(row.mid(0, 3))));
    if (QTreeWidgetItem *last = view_->topLevelItem(view_->topLevelItemCount() - 1))
        view_->scrollToItem(last);
}

void KITTAB::takeInputs()
{
    list().CODE = code_->text();
    list().QUANTITY = quantity_->text();
}

void KITTAB::showInputs()
{
    code_->setText(list().CODE);
    quantity_->setText(list().QUANTITY);
}

void KITTAB::fill()
{
    // Noted before the tests, so that showEvent does not fill again for the same server.
    filledFrom_ = Server();
    if (!Server() || !Server()->Used())
        return;
    // An item counts as a kit when its KIT memo holds anything but blanks.
    const bool kit = !Server()->EOF_() &&
                     !Server()->FieldGet(QStringLiteral("KIT")).toString().trimmed().isEmpty();
    takeInputs();
    // The optional lets the busy pointer be made for kits alone and still last until the end of
    // the method.
    std::optional<BusyPointer> busy;
    if (kit)
        busy.emplace();
    // Run for other items too, so that the rows on show are replaced when the user moves off a
    // kit.
    list().FILLLIST();
    showRows();
    if (kit) {
        showInputs();
        focusWhenShown(code_);
    }
}

void KITTAB::NOTIFY(int code, const QVariant &description)
{
    ITEMPAGE::NOTIFY(code, description);
    // Not on the notice that a move is about to happen: the list would stay
    // empty when the move does not come; the record change after it refills.
    if (code > DBSERVER::NoticeIntentToMove)
        fill();
}

void KITTAB::showEvent(QShowEvent *event)
{
    // The page may have been attached to its server after it was built.
    if (filledFrom_ != Server())
        fill();
    ITEMPAGE::showEvent(event);
    sizeEntryColumns(view_, {16, 30, 10});
}

void KITTAB::ADDBUTTON()
{
    takeInputs();
    list().ADDBUTTON();
    showRows();
    showInputs();
}

void KITTAB::FINDBUTTON()
{
    takeInputs();
    list().FINDBUTTON();
    showRows();
    showInputs();
    code_->setFocus();
}

void KITTAB::DELETEBUTTON()
{
    const QList<QTreeWidgetItem *> selected = view_->selectedItems();
    if (!Server() || selected.size() != 1)
        return;
    // The place in the view serves as the index in the component list, as showRows keeps the
    // order.
    list().DELETEBUTTON(view_->indexOfTopLevelItem(selected.first()));
    showRows();
}

void KITTAB::HB_KITTAB()
{
    TVHELP(this, QStringLiteral("Inventory Kits"));
}
