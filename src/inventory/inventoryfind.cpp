/*
 * Lets the user pick an inventory item by typing the start of its name or code above a sorted
 * grid. The dialog works on a table object of its own, and DialogText and DialogNumber carry data
 * both ways: a filter and a start record on entry, the chosen code and record number on OK,
 * nothing and 0 on cancel. Typed text seeks in the table, whose notice moves the grid, while a
 * double click in the grid goes back to the dialog's OKBUTTON. The buttons for name and code
 * change the order and the search target together.
 */
#include "inventory/inventoryfind.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/inventoryfields.h"
#include "tables/inventoryserver.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString ItemNameTarget = QStringLiteral("Item Name");
const QString StockCodeTarget = QStringLiteral("Stock Code");

// The grid's text and background, and the search text's colour.
const QColor GridText(0, 0, 0);
const QColor GridBackground(255, 255, 240);
const QColor SearchText(0, 0, 128);

// The grid of the find dialog: a double click on a row first makes the row
// current (the grid's own handling), then chooses it.
class FindBrowser : public DBBROWSER
{
  public:
    FindBrowser(FINDSUBFORM *form) : DBBROWSER(form), form_(form) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Tested before the grid's own handling, which could scroll and put another row under the
        // pointer. A double click below the last row chooses nothing.
        const bool onRow = indexAt(event->position().toPoint()).isValid();
        DBBROWSER::mouseDoubleClickEvent(event);
        if (onRow)
            form_->CELLDOUBLECLICK();
    }

  private:
    FINDSUBFORM *form_;
};

DATACOLUMN *readOnlyColumn(const FIELDSPEC &field, int width)
{
    auto *column = new DATACOLUMN(field, width);
    // Drops the caption that came with the field's spec.
    column->Caption.clear();
    column->ReadOnly = true;
    return column;
}

} // namespace

// ---------------------------------------------------------------------------
// The grid part

FINDSUBFORM::FINDSUBFORM(INVENTORYFIND *dialog, QWidget *parent) : QWidget(parent), dialog_(dialog)
{
    setObjectName(QStringLiteral("FINDSUBFORM"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new FindBrowser(this);
    browser_->setObjectName(QStringLiteral("FINDBROWSER"));
    layout->addWidget(browser_);
    browser_->ADDCOLUMN({readOnlyColumn(INVENTORYSERVER_PLU(), 18),
                         readOnlyColumn(INVENTORYSERVER_PROD(), 34),
                         readOnlyColumn(INVENTORYSERVER_BSIZE(), 9)});
    browser_->verticalHeader()->hide();
    browser_->setSelectionBehavior(QAbstractItemView::SelectRows);
    browser_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Past the last key the table stands on no row: neither does the grid.
    connect(browser_->gridModel(), &GridModel::currentRowChanged, browser_, [this](int row) {
        if (row < 0)
            browser_->setCurrentIndex(QModelIndex());
    });
    // Comes last because it goes through the browser's columns, which must have been added.
    POSTINIT();
}

void FINDSUBFORM::POSTINIT()
{
    QPalette palette = browser_->palette();
    palette.setColor(QPalette::Text, GridText);
    palette.setColor(QPalette::Base, GridBackground);
    browser_->setPalette(palette);
    for (DATACOLUMN *column : browser_->Columns())
        column->ReadOnly = true;
}

// Keeps the pointer for the field readers below, which give an empty string until it is set. The
// table stays the dialog's.
void FINDSUBFORM::Use(DBSERVER *table)
{
    table_ = table;
    browser_->Use(table);
}

QString FINDSUBFORM::PLU() const
{
    return table_ ? table_->FieldGet(QStringLiteral("PLU")).toString() : QString();
}

QString FINDSUBFORM::PROD() const
{
    return table_ ? table_->FieldGet(QStringLiteral("PROD")).toString() : QString();
}

QString FINDSUBFORM::BSIZE() const
{
    return table_ ? table_->FieldGet(QStringLiteral("BSIZE")).toString() : QString();
}

void FINDSUBFORM::CELLDOUBLECLICK()
{
    if (dialog_)
        dialog_->OKBUTTON();
}

// ---------------------------------------------------------------------------
// The dialog

INVENTORYFIND::INVENTORYFIND(QWidget *owner, DBSERVER *) : QDialog(owner)
{
    setObjectName(QStringLiteral("INVENTORYFIND"));
    setModal(true);
    controls::buildDialog(QStringLiteral("INVENTORYFIND"), this, this);
    search_ = findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    label_ = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1"));
    // Later code uses search_ without checking it, so a missing edit line is made here. label_ may
    // stay null and is checked at each use.
    if (!search_) {
        search_ = new QLineEdit(this);
        search_->setObjectName(QStringLiteral("SEARCHSLE"));
    }
    QPalette palette = search_->palette();
    palette.setColor(QPalette::Text, SearchText);
    search_->setPalette(palette);
    connect(search_, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });

    // The help topic is named by its title, not by the button.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_FINDINVENTORY"))) {
        // Removes whatever is already connected to the click, so one press runs HB_FINDINVENTORY
        // alone.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &INVENTORYFIND::HB_FINDINVENTORY);
    }

    subForm_ = new FINDSUBFORM(this, this);
    // The resource's placeholder gives the grid its position and size and is then hidden beneath
    // it.
    if (auto *place = findChild<QWidget *>(QStringLiteral("FINDSUBFORMPLACE"))) {
        subForm_->setGeometry(place->geometry());
        place->hide();
    }
    // Needs the edit line, the label and the grid part, so it runs when they are in place.
    POSTINIT();
}

INVENTORYFIND::~INVENTORYFIND()
{
    // The grid lets go of the table before the table goes.
    if (subForm_)
        subForm_->browser()->gridModel()->Release();
    if (items_)
        items_->Close();
}

// Takes over the caller's filter and start record, opens the table and hands it to the grid last.
void INVENTORYFIND::POSTINIT()
{
    entryFilter_.clear();
    items_ = std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, true, false);
    searchTarget_ = ItemNameTarget;
    if (label_)
        label_->setText(searchTarget_);

    items_->SetOrder(INVENTORYSERVER::ByName);
    if (!DialogText.isEmpty()) {
        // Kept because DialogText is emptied below, while OKBUTTON still has to know what the
        // filter was.
        entryFilter_ = DialogText;
        BusyPointer busy;
        // If the filter is not accepted, the table stays in name order without it, and the dialog
        // opens all the same.
        if (items_->SetFilter(entryFilter_)) {
            items_->SetOrder(INVENTORYSERVER::ByName);
            items_->GoTop();
        }
    }
    // Comes after GoTop, so a given start record wins over the first one.
    if (DialogNumber != 0)
        items_->GoTo(static_cast<quint32>(DialogNumber));
    // The request has been used up; from here the two globals are free for the answer.
    DialogText.clear();
    DialogNumber = 0;

    // The grid reads its rows once, with filter and start record in place.
    subForm_->Use(items_.get());
    FOCUSSLE();
}

QString INVENTORYFIND::SEARCHSLE() const
{
    return search_->text();
}

void INVENTORYFIND::SEARCHSLE(const QString &text)
{
    search_->setText(text);
}

void INVENTORYFIND::FOCUSFORM()
{
    subForm_->browser()->setFocus();
}

void INVENTORYFIND::FOCUSSLE()
{
    search_->setFocus();
}

// The text is put in upper case for the seek, so "bol" looks for "BOL".
void INVENTORYFIND::EDITCHANGE()
{
    const QString text = search_->text();
    // listBy clears the edit line, which also lands here. Without this test an empty seek would
    // follow its GoTop.
    if (text.isEmpty())
        return;
    // One soft seek in the current order: the first key at or after the
    // typed text (blanks included), or past the last key. The seek's notice
    // moves the grid.
    items_->Seek(text.toUpper(), true);
}

// Order first, then GoTop, then the refresh, so that the grid is read in the new order from its
// first record. The old text is cleared because it was typed for the other key.
void INVENTORYFIND::listBy(const QString &target, int order)
{
    searchTarget_ = target;
    if (label_)
        label_->setText(target);
    items_->SetOrder(order);
    items_->GoTop();
    subForm_->browser()->gridModel()->refresh();
    search_->clear();
    FOCUSSLE();
}

void INVENTORYFIND::FINDNAMEBUTTON()
{
    listBy(ItemNameTarget, INVENTORYSERVER::ByName);
}

void INVENTORYFIND::FINDCODEBUTTON()
{
    listBy(StockCodeTarget, INVENTORYSERVER::ByCode);
}

void INVENTORYFIND::OKBUTTON()
{
    // A filter that mentions MATRIX, in capitals, makes the answer the item's MATRIX value instead
    // of its PLU.
    DialogText = entryFilter_.contains(QLatin1String("MATRIX")) ? items_->MATRIX() : items_->PLU();
    DialogNumber = items_->RecNo();
    // The answer is stored before the dialog ends, so the caller finds it as soon as it returns.
    accept();
}

void INVENTORYFIND::CLOSEBUTTON()
{
    reject();
}

// Qt also calls this for Esc and the window's close button, so each way of cancelling leaves the
// globals empty and the caller sees record 0.
void INVENTORYFIND::reject()
{
    DialogText.clear();
    DialogNumber = 0;
    QDialog::reject();
}

void INVENTORYFIND::HB_FINDINVENTORY()
{
    TVHELP(this, QStringLiteral("Inventory Find"));
}
