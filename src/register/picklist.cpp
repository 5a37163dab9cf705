// The inventory pick list, its Find By chooser and the register's command
// that opens it.
#include "register/picklist.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/captionfit.h"
#include "register/pos.h"
#include "register/registerargs.h"
#include "tables/inventoryfields.h"
#include "tables/inventoryserver.h"

namespace
{

// Yellow does two jobs: it is the grid's base colour and it marks the column the list is sorted
// by. White is painted over the other columns up to SUPPLIER, so the sorted one stands out.
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// The grid's columns: field, width in pixels, caption.
struct PickColumn {
    // Looked up by name among the inventory's field specs in POSTINIT.
    const char *field;
    // Pixels here; POSTINIT turns them into characters for the column.
    int width;
    const char *caption;
};
// The order of these rows must match the column constants below, since sorting, painting and
// caption clicks all work by position. BSIZE, at position 2, has no constant because the list
// can't be sorted by it.
const PickColumn kColumns[] = {
    {"PLU", 120, "CODE"},  {"PROD", 250, "DESCRIPTION"},  {"BSIZE", 60, "SIZE"},
    {"DEPT", 100, "DEPT"}, {"SUPPLIER", 165, "SUPPLIER"}, {"UNITPRICE1", 70, "PRICE"},
};
constexpr int kCodeColumn = 0;
constexpr int kItemColumn = 1;
constexpr int kDeptColumn = 3;
constexpr int kSupplierColumn = 4;
// Also the end of the range RESETBACKGROUND paints white: columns 0 to 4 are reset, while the
// price keeps the yellow base.
constexpr int kPriceColumn = 5;

// The pickers' search field: Up and Down move the list one record, Page Up
// and Page Down ten, never past the last record; every other key edits.
class PICKSLE : public QLineEdit
{
  public:
    // The server is only borrowed and is used on each movement key, so it must be there as long as
    // the field takes keys.
    PICKSLE(QWidget *parent, INVENTORYSERVER *server) : QLineEdit(parent), server_(server) {}

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        DBSERVER &s = *server_;
        switch (event->key()) {
        case Qt::Key_PageUp:
            if (!s.BOF_())
                s.Skip(-10);
            return;
        case Qt::Key_PageDown:
            if (!s.EOF_()) {
                s.Skip(10);
                // A jump may run off the end, and one step back then lands on the last record.
                // From the 95th of 100 records, Skip(10) reaches the end of file and Skip(-1)
                // gives the 100th.
                if (s.EOF_())
                    s.Skip(-1);
            }
            return;
        case Qt::Key_Up:
            if (!s.EOF_())
                s.Skip(-1);
            return;
        case Qt::Key_Down:
            if (!s.EOF_()) {
                s.Skip(1);
                if (s.EOF_())
                    s.Skip(-1);
            }
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }

  private:
    INVENTORYSERVER *server_;
};

// The grid: a double click on a row first makes the row current, then
// takes it.
class PickBrowser : public DBBROWSER
{
  public:
    explicit PickBrowser(INVENTORYPICKLIST *dialog) : DBBROWSER(dialog), dialog_(dialog) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Tested before the base class handles the click, while the grid is still as the user saw
        // it. A double click on the empty area below the rows takes nothing.
        const bool onRow = indexAt(event->position().toPoint()).isValid();
        DBBROWSER::mouseDoubleClickEvent(event);
        if (onRow)
            dialog_->CELLDOUBLECLICK();
    }

  private:
    INVENTORYPICKLIST *dialog_;
};

void makeBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Tells the inventory's clients that the current record changed: the grid
// follows.
void showCurrent(INVENTORYSERVER &inventory)
{
    // Going to the record it already stands on moves nothing, but sends the notice that the grid
    // waits for.
    inventory.GoTo(inventory.RecNo());
}

} // namespace

// ---------------------------------------------------------------------------
// The pick list

INVENTORYPICKLIST::INVENTORYPICKLIST(QWidget *owner, INVENTORYSERVER *server) : QDialog(owner)
{
    // The order of the steps matters: the resource's controls are built first, then the search
    // field and grid take their places, then everything is scaled and connected. POSTINIT comes
    // last because it picks a sort, which uses the search field, the grid and the inventory.
    setObjectName(QStringLiteral("INVENTORYPICKLIST"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("INVENTORYPICKLIST"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("FIND ITEM"));
    // Without a server from the caller the dialog makes its own and owns it through own_. A server
    // passed in stays the caller's.
    if (!server) {
        own_ = std::make_unique<INVENTORYSERVER>();
        server = own_.get();
    }
    inventory_ = server;

    // The search field is the pickers' own edit, in the resource's place.
    QLineEdit *placed = findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    // The resource's field was looked up before this one gets the same object name; afterwards a
    // lookup by name could meet either of the two.
    search_ = new PICKSLE(this, inventory_);
    search_->setObjectName(QStringLiteral("SEARCHSLE"));
    if (placed) {
        search_->setGeometry(placed->geometry());
        search_->setFont(placed->font());
        search_->setPalette(placed->palette());
        search_->setToolTip(placed->toolTip());
        // Deleted at once rather than hidden, so that only one SEARCHSLE remains among the
        // children.
        delete placed;
    }
    search_->setMaxLength(30);
    makeBold(search_);
    if (auto *label = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1"))) {
        makeBold(label);
        label->setWordWrap(true);
    }
    findNext_ = controls::namedControl<QPushButton>(this, "PICKLIST_FINDNEXT");
    for (QPushButton *button : findChildren<QPushButton *>()) {
        makeBold(button);
        // An auto-default button takes over the Enter key when it has the focus. With this off for
        // the whole row, Enter stays with OK, made the default below.
        button->setAutoDefault(false);
    }
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("OKBUTTON")))
        ok->setDefault(true);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_INVENTORYPICKLIST"))) {
        // Drops whatever was already connected to the click, so that one click opens the help
        // once.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &INVENTORYPICKLIST::HB_INVENTORYPICKLIST);
    }

    browser_ = new PickBrowser(this);
    browser_->setObjectName(QStringLiteral("BBROWSER1"));
    if (auto *place = findChild<QWidget *>(QStringLiteral("BBROWSER1PLACE"))) {
        browser_->setGeometry(place->geometry());
        place->hide();
    }
    setTabOrder(search_, browser_);
    // Runs after the search field and the grid have taken their places, so they are scaled along
    // with the resource's own controls.
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Must be connected before POSTINIT: selectMode clears the search field and counts on this
    // signal to move the inventory.
    connect(search_, &QLineEdit::textChanged, this, &INVENTORYPICKLIST::EDITCHANGE);
    connect(browser_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &INVENTORYPICKLIST::CAPTIONCLICK);
    POSTINIT();
}

// The release has to happen in the destructor's body. Members go after it, including an inventory
// the dialog owns, and the grid, a child widget, goes later still. Without this the grid's model
// would outlive its server while attached to it.
INVENTORYPICKLIST::~INVENTORYPICKLIST()
{
    // The grid stops being a client of the inventory, which stays open.
    browser_->gridModel()->Release();
}

void INVENTORYPICKLIST::POSTINIT()
{
    if (!DataFolder.isEmpty())
        QDir::setCurrent(DataFolder);
    // The results are emptied first, so a caller doesn't read what an earlier dialog left.
    DialogText.clear();
    DialogNumber = 0;
    const QString stored =
        SettingsIni ? trimBlanks(SettingsIni->GETSTRING(QStringLiteral("POS"),
                                                        QStringLiteral("Inventory Sort")))
                    : QString();

    QList<DATACOLUMN *> columns;
    const QList<FIELDSPEC> specs = inventoryFieldSpecs();
    // At least 1, as it divides the widths below. With an average of 7 pixels, the 120 pixels of
    // CODE become 17 characters.
    const int character = std::max(1, browser_->fontMetrics().averageCharWidth());
    for (const PickColumn &c : kColumns) {
        const QString field = QString::fromLatin1(c.field);
        auto spec = std::find_if(specs.begin(), specs.end(),
                                 [&field](const FIELDSPEC &s) { return s.name == field; });
        // A field missing from the specs still gets a column, made from its name alone.
        auto *column = spec != specs.end() ? new DATACOLUMN(*spec, 0) : new DATACOLUMN(field);
        column->Width = std::max(1, c.width / character);
        column->Caption = QString::fromLatin1(c.caption);
        column->ReadOnly = true;
        columns << column;
    }
    browser_->ADDCOLUMN(columns);
    browser_->verticalHeader()->hide();
    browser_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    browser_->verticalHeader()->setDefaultSectionSize(25);
    browser_->horizontalHeader()->setFixedHeight(30);
    browser_->horizontalHeader()->setSectionsClickable(true);
    browser_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: red; color: black; }"));
    browser_->setSelectionBehavior(QAbstractItemView::SelectRows);
    browser_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = browser_->palette();
    palette.setColor(QPalette::Base, kYellow);
    browser_->setPalette(palette);
    // The search jumps anywhere in the order: the rows are read on while
    // the cashier has not typed yet.
    browser_->gridModel()->setBackgroundReading(true);
    browser_->Use(inventory_);

    // The stored word is the target_ that OKBUTTON wrote. "Item", a missing setting and any
    // unknown word all lead to the sort by description.
    if (stored == QLatin1String("Code"))
        FINDCODEBUTTON();
    else if (stored == QLatin1String("Dept"))
        FINDDEPTBUTTON();
    else if (stored == QLatin1String("Supplier"))
        FINDSUPPLIERBUTTON();
    else
        FINDITEMBUTTON();
}

QString INVENTORYPICKLIST::SEARCHSLE() const
{
    return search_->text();
}

void INVENTORYPICKLIST::SEARCHSLE(const QString &text)
{
    search_->setText(text);
}

void INVENTORYPICKLIST::RESETBACKGROUND()
{
    // Columns() is also bounded by its own size, so this does no harm when fewer columns are
    // present.
    const QList<DATACOLUMN *> columns = browser_->Columns();
    for (int i = 0; i < columns.size() && i < kPriceColumn; ++i)
        columns.at(i)->Background = QBrush(kWhite);
    QPalette palette = browser_->palette();
    palette.setColor(QPalette::Base, kYellow);
    browser_->setPalette(palette);
}

// The one path for changing the sort, whether from a button, a caption, the Find By chooser or the
// stored setting. The word is kept for OKBUTTON to store, the column is the one painted, and the
// order is the index that EDITCHANGE then seeks in.
void INVENTORYPICKLIST::selectMode(const QString &word, int column, int order)
{
    BusyPointer busy;
    target_ = word;
    // Held back so the grid doesn't follow the half-made change, with the new order set but the
    // record not yet at its top.
    inventory_->SuspendNotification();
    RESETBACKGROUND();
    if (DATACOLUMN *c = browser_->Columns().value(column))
        c->Background = QBrush(kYellow);
    inventory_->SetOrder(order);
    inventory_->GoTop();
    // Notices must be on again before the search text is handled, because the grid follows the
    // move made there. An already empty field sends no textChanged when cleared, hence the direct
    // call in that case.
    inventory_->ResetNotification();
    // Clearing the search field is a change of the search text: the grid
    // then shows the top of the new order.
    if (search_->text().isEmpty())
        EDITCHANGE();
    else
        search_->clear();
    browser_->gridModel()->refresh();
    busy.done();
    search_->setFocus();
}

void INVENTORYPICKLIST::FINDCODEBUTTON()
{
    selectMode(QStringLiteral("Code"), kCodeColumn, INVENTORYSERVER::ByCode);
}

void INVENTORYPICKLIST::FINDITEMBUTTON()
{
    selectMode(QStringLiteral("Item"), kItemColumn, INVENTORYSERVER::ByName);
}

void INVENTORYPICKLIST::FINDDEPTBUTTON()
{
    selectMode(QStringLiteral("Dept"), kDeptColumn, INVENTORYSERVER::ByDept);
}

void INVENTORYPICKLIST::FINDSUPPLIERBUTTON()
{
    selectMode(QStringLiteral("Supplier"), kSupplierColumn, INVENTORYSERVER::BySupplier);
}

// Runs on each change of the search text and seeks in whichever order selectMode set, so the same
// text finds a code in one sort and a description in another. Typing "ham" seeks "HAM".
void INVENTORYPICKLIST::EDITCHANGE()
{
    // One index seek per change: the first key at or after the typed text
    // (blanks included), or past the last key. Its notice moves the grid.
    const QString text = search_->text();
    if (text.isEmpty())
        inventory_->GoTop();
    else
        inventory_->Seek(text.toUpper(), true);
}

// Searches for the word anywhere in six fields, from the record after the current one, wrapping
// from the end of the order to its top. It stops at the first match, or on coming back to the
// start, and works in the current sort order.
void INVENTORYPICKLIST::PICKLIST_FINDNEXT()
{
    const quint32 start = inventory_->RecNo();
    const QString word = trimBlanks(search_->text()).toUpper();
    if (word.isEmpty()) {
        MSG(QStringLiteral("PLEASE TYPE A WORD IN THE SEARCH FIELD."), QStringLiteral("SORRY"));
    } else {
        BusyPointer busy;
        // The walk moves the inventory record by record: the grid follows
        // once, at the end.
        inventory_->SuspendNotification();
        // Steps off the current record first, so that pressing the button again goes on to the
        // next match instead of finding the same one.
        inventory_->Skip(1);
        const auto holdsWord = [this, &word] {
            // Both sides are in capitals and the word may sit inside another: "ale" also finds
            // "SALE".
            for (const char *field : {"PROD", "PLU", "DEPT", "SUPPLIER", "NOTES", "SERNO"})
                if (inventory_->FieldGet(QString::fromLatin1(field))
                        .toString()
                        .toUpper()
                        .contains(word))
                    return true;
            return false;
        };
        // One pass over the order at most: a start record deleted meanwhile
        // by another station is never met again.
        qint64 left = qint64(inventory_->RecCount()) + 1;
        bool found = false;
        while (left-- > 0) {
            if (inventory_->EOF_()) {
                inventory_->GoTop();
                // Still at the end after going to the top means the order holds no records.
                if (inventory_->EOF_())
                    break;
            }
            // Back at the start with no match. The start record itself is not tested, which is why
            // the message speaks of no OTHER.
            if (inventory_->RecNo() == start)
                break;
            if (holdsWord()) {
                found = true;
                break;
            }
            inventory_->Skip(1);
        }
        inventory_->ResetNotification();
        busy.done();
        if (found) {
            findNext_->setText(QStringLiteral("Find Next"));
        } else {
            // The walk has moved the inventory, so a failed search puts it back on the record the
            // user was on.
            inventory_->GoTo(start);
            MSG(QStringLiteral("NO OTHER ") + word + QStringLiteral(" FOUND."),
                QStringLiteral("SORRY"));
            findNext_->setText(QStringLiteral("Word Search"));
        }
    }
    // The walk was silent, so the grid learns here where the inventory now stands.
    showCurrent(*inventory_);
    search_->setFocus();
}

// Hands the current record back through the globals, which must be set before done() ends the
// dialog. The sort word is written to the settings only when it differs from the stored one.
void INVENTORYPICKLIST::OKBUTTON()
{
    if (SettingsIni && trimBlanks(SettingsIni->GETSTRING(
                           QStringLiteral("POS"), QStringLiteral("Inventory Sort"))) != target_)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Inventory Sort"), target_);
    EnteredCode = inventory_->PLU();
    DialogNumber = inventory_->RecNo();
    DialogText = inventory_->PLU();
    done(QDialog::Accepted);
}

void INVENTORYPICKLIST::CLOSEBUTTON()
{
    // Marks that no item was taken, where OKBUTTON would leave the item's code.
    EnteredCode = QStringLiteral("-1");
    // Named with its class on purpose: a plain reject() would call the override below, which calls
    // this method again without end.
    QDialog::reject();
}

// Qt sends Escape and the frame's close button here, so they leave the same "-1" as the Close
// button.
void INVENTORYPICKLIST::reject()
{
    CLOSEBUTTON();
}

void INVENTORYPICKLIST::CELLDOUBLECLICK()
{
    OKBUTTON();
}

void INVENTORYPICKLIST::CAPTIONCLICK(int column)
{
    switch (column) {
    case kCodeColumn:
        FINDCODEBUTTON();
        break;
    case kItemColumn:
        FINDITEMBUTTON();
        break;
    case kDeptColumn:
        FINDDEPTBUTTON();
        break;
    case kSupplierColumn:
        FINDSUPPLIERBUTTON();
        break;
    default:
        // Reached for SIZE and PRICE; the sort stays as it was.
        MSG(QStringLiteral("That column is not available for sorting."),
            QStringLiteral("SORRY..."));
    }
}

// The chooser answers through DialogText, with the words its own buttons set. An empty answer
// matches none of them and leaves the sort and the search text alone.
void INVENTORYPICKLIST::SORTBUTTON()
{
    SORTMENU menu(this);
    runModal(&menu);
    const QString answer = DialogText;
    if (answer == QLatin1String("Description"))
        FINDITEMBUTTON();
    else if (answer == QLatin1String("Code"))
        FINDCODEBUTTON();
    else if (answer == QLatin1String("Dept"))
        FINDDEPTBUTTON();
    else if (answer == QLatin1String("Supplier"))
        FINDSUPPLIERBUTTON();
    // DialogText is also this dialog's own result, so the chooser's word must not remain in it.
    DialogText.clear();
}

void INVENTORYPICKLIST::POSBINLOC()
{
    // Trimmed only to tell whether there is anything to show; the message gives the text as
    // stored.
    const QString location = trimBlanks(inventory_->BINLOC());
    MSG(location.isEmpty() ? QStringLiteral("No shelf or bin location is on record for this item.")
                           : inventory_->BINLOC(),
        QStringLiteral("SHELF/BIN LOCATION"));
}

void INVENTORYPICKLIST::PRODNOTES()
{
    const QString notes = inventory_->NOTES();
    MSG(trimBlanks(notes).isEmpty() ? QStringLiteral("No product notes on record for this item.")
                                    : notes,
        QStringLiteral("PRODUCT NOTES"));
}

void INVENTORYPICKLIST::PRODFOTO()
{
    QString path = trimBlanks(inventory_->PICPATH());
    if (path.isEmpty()) {
        MSG(QStringLiteral("No photo file is listed in the inventory record for this item."),
            QStringLiteral("NO FILENAME"));
        return;
    }
    // An empty result means no such file, and the second place is tried.
    QString file = platform::findFile(platform::resolvePath(path));
    if (file.isEmpty()) {
        // A photo named with another computer's folder: the program folder's
        // "PICS" folder may hold it under its name.
        const QString name =
            path.mid(path.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
        // The name is what follows the last slash of either kind: "C:\SHOP\HAT.JPG" gives
        // "HAT.JPG". With no slash, lastIndexOf gives -1 and the whole path is used. "PICS/" is
        // joined on directly, so ProgramFolder has to end with a separator.
        file = platform::findFile(ProgramFolder + QStringLiteral("PICS/") + name);
    }
    if (file.isEmpty()) {
        MSG(QStringLiteral("Photo file ") + path + QStringLiteral(" not found."),
            QStringLiteral("NO PHOTO FILE"));
        return;
    }
    if (controls::windowAvailable(QStringLiteral("FOTOWIN"), QStringLiteral("Photo")))
        controls::openWindow(QStringLiteral("FOTOWIN"), this, file);
}

void INVENTORYPICKLIST::HB_INVENTORYPICKLIST()
{
    TVHELP(this, QStringLiteral("Inventory Pick List"));
}

// ---------------------------------------------------------------------------
// The Find By chooser

SORTMENU::SORTMENU(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SORTMENU"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("SORTMENU"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    for (QPushButton *button : findChildren<QPushButton *>()) {
        makeBold(button);
        button->setAutoDefault(false);
    }
    QSize room = windowRoom(this);
    // Never wider than the owner's window, as it is laid over that window's bottom edge.
    if (owner)
        room.setWidth(std::min(room.width(), owner->window()->width()));
    scaleWindowToFit(this, room);
    fitCaptions(this);
    // Over the pick list's row of buttons, at its lower left corner.
    if (owner) {
        const QRect frame = owner->window()->geometry();
        // Placed after the scaling, since it needs the final height. QRect's bottom() is the last
        // row inside, hence the + 1: for an owner from 100 to 699 and a height of 80, the top is
        // 620 and the chooser ends at 699 too.
        move(frame.left(), frame.bottom() + 1 - height());
    }
}

// The common end of the chooser's buttons: the word goes to SORTBUTTON through DialogText, and an
// empty one counts as a rejection.
void SORTMENU::choose(const QString &answer)
{
    DialogText = answer;
    done(answer.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void SORTMENU::CODESORT()
{
    choose(QStringLiteral("Code"));
}

void SORTMENU::ITEMSORT()
{
    // SORTBUTTON compares with this exact word. It differs from "Item", the word the pick list
    // keeps in the settings for the same sort.
    choose(QStringLiteral("Description"));
}

void SORTMENU::DEPTSORT()
{
    choose(QStringLiteral("Dept"));
}

void SORTMENU::SUPPLIERSORT()
{
    choose(QStringLiteral("Supplier"));
}

void SORTMENU::CLOSEBUTTON()
{
    choose(QString());
}
