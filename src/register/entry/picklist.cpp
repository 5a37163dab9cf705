// The inventory pick list, its Find By chooser and the register's command
// that opens it.
#include "register/entry/picklist.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/photos.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "register/sale/registerpad.h"
#include "tables/inventoryserver.h"

namespace
{

// kYellow is also the base colour of the whole grid, so a column with no brush of its own shows
// yellow; kWhite has to be laid over a column to make it look unselected.
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// The grid's columns: field, width in pixels, caption.
const QList<PICKGRID::Column> kColumns = {
    {QStringLiteral("PLU"), 120, QStringLiteral("CODE")},
    {QStringLiteral("PROD"), 250, QStringLiteral("DESCRIPTION")},
    {QStringLiteral("BSIZE"), 60, QStringLiteral("SIZE")},
    {QStringLiteral("DEPT"), 100, QStringLiteral("DEPT")},
    {QStringLiteral("SUPPLIER"), 165, QStringLiteral("SUPPLIER")},
    {QStringLiteral("UNITPRICE1"), 70, QStringLiteral("PRICE"), true},
};
// These numbers are positions in kColumns and must move with it: a column put in before DEPT would
// leave 3 pointing at the new one, and both the highlight and the caption clicks would go wrong.
// kPriceColumn is also the end of the loop in RESETBACKGROUND.
constexpr int kCodeColumn = 0;
constexpr int kItemColumn = 1;
constexpr int kDeptColumn = 3;
constexpr int kSupplierColumn = 4;
constexpr int kPriceColumn = 5;

// Tells the inventory's clients that the current record changed: the grid
// follows.
void showCurrent(DBSERVER &inventory)
{
    inventory.GoTo(inventory.RecNo());
}

constexpr int kRowHeight = 25;

} // namespace

// ---------------------------------------------------------------------------
// The pick list

INVENTORYPICKLIST::INVENTORYPICKLIST(QWidget *owner, DBSERVER *server) : QDialog(owner)
{
    setObjectName(QStringLiteral("INVENTORYPICKLIST"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("INVENTORYPICKLIST"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("FIND ITEM"));
    if (!server) {
        // own_ is filled only when the caller gave no table; inventory_ is a plain pointer in both
        // cases, so the rest of the class need not know who owns the table.
        own_ = std::make_unique<INVENTORYSERVER>();
        server = own_.get();
    }
    inventory_ = server;

    // The search field is the pickers' own edit, in the resource's place.
    search_ = new PICKSLE(this, inventory_, true);
    controls::replaceControl(controls::namedControl<QLineEdit>(this, "SEARCHSLE"), search_);
    if (auto *label = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1")))
        label->setWordWrap(true);
    findNext_ = controls::namedControl<QPushButton>(this, "PICKLIST_FINDNEXT");
    // In a QDialog an auto-default button becomes the default one when it takes the focus. With
    // that turned off, Enter stays with OKBUTTON whichever button was used last.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("OKBUTTON")))
        ok->setDefault(true);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_INVENTORYPICKLIST"))) {
        // Handlers already attached to the click are dropped first, so that one click runs the
        // help once.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &INVENTORYPICKLIST::HB_INVENTORYPICKLIST);
    }

    grid_ = new PICKGRID(this, inventory_, kColumns, kRowHeight);
    grid_->setKeysMoveTable(true);
    grid_->setFont(controls::resourceFont({QStringLiteral("Microsoft Sans Serif"), 10}, font()));
    grid_->horizontalHeader()->setFixedHeight(30);
    grid_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: red; color: black; }"));
    // The price column never gets a brush, so this base colour is what keeps it yellow in every
    // mode.
    QPalette colours = grid_->palette();
    colours.setColor(QPalette::Base, kYellow);
    grid_->setPalette(colours);
    connect(grid_, &PICKGRID::recordDoubleClicked, this, &INVENTORYPICKLIST::CELLDOUBLECLICK);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    // The resource holds only a placeholder for the grid. Its geometry is copied before the window
    // is scaled below, while it is still the resource's own.
    if (auto *place = findChild<QWidget *>(QStringLiteral("BBROWSER1PLACE"))) {
        grid_->setGeometry(place->geometry());
        place->hide();
    }
    setTabOrder(search_, grid_);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // This connection has to exist before POSTINIT runs, because selectMode counts on a cleared
    // search field calling EDITCHANGE.
    connect(search_, &QLineEdit::textChanged, this, &INVENTORYPICKLIST::EDITCHANGE);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &INVENTORYPICKLIST::CAPTIONCLICK);
    POSTINIT();
}

// The grid is a child widget, deleted by the base class destructor after own_ has already gone.
// Its links to the inventory are therefore cut here, while both objects still exist.
INVENTORYPICKLIST::~INVENTORYPICKLIST()
{
    // The grid stops being a client of the inventory, which stays open.
    if (grid_)
        QObject::disconnect(inventory_, nullptr, grid_, nullptr);
}

// Selecting the first mode also sets target_, loads the index order and places the grid, so the
// grid and the search field must be built by now.
void INVENTORYPICKLIST::POSTINIT()
{
    // The current folder belongs to the whole process, so relative file names used after this
    // resolve against the data folder everywhere in the program.
    if (!DataFolder.isEmpty())
        QDir::setCurrent(DataFolder);
    DialogText.clear();
    DialogNumber = 0;
    const QString stored =
        SettingsIni ? trimBlanks(SettingsIni->GETSTRING(QStringLiteral("POS"),
                                                        QStringLiteral("Inventory Sort")))
                    : QString();

    // The words compared are those OKBUTTON writes from target_. "Item", a missing entry, an
    // unknown word and absent settings all end in the last branch, the description order.
    if (stored == QLatin1String("Code"))
        FINDCODEBUTTON();
    else if (stored == QLatin1String("Dept"))
        FINDDEPTBUTTON();
    else if (stored == QLatin1String("Supplier"))
        FINDSUPPLIERBUTTON();
    else
        FINDITEMBUTTON();
}

// The value comes from whatever record the inventory stands on at the moment of the call, and is
// not trimmed; callers that test for an empty field trim it themselves.
QString INVENTORYPICKLIST::field(const QString &name) const
{
    return inventory_->FieldGet(name).toString();
}

QString INVENTORYPICKLIST::SEARCHSLE() const
{
    return search_->text();
}

// Setting a different text emits textChanged and so runs the incremental search; setting the same
// text again moves nothing.
void INVENTORYPICKLIST::SEARCHSLE(const QString &text)
{
    search_->setText(text);
}

void INVENTORYPICKLIST::RESETBACKGROUND()
{
    // The price column keeps the grid's own yellow.
    for (int column = 0; column < kPriceColumn; ++column)
        grid_->setColumnBrush(column, QBrush(kWhite));
}

// Every change of mode passes through here. FINDDEPTBUTTON, for example, gives "Dept", column 3
// and ByDept: all columns but the price turn white, column 3 turns yellow, and the list starts at
// the top of the department order.
void INVENTORYPICKLIST::selectMode(const QString &word, int column, int order)
{
    BusyPointer busy;
    // The word is only remembered here; the settings change when OKBUTTON takes an item, so a mode
    // tried and then cancelled is not kept.
    target_ = word;
    // Notices are held back so that the grid does not redraw for the record left between SetOrder
    // and GoTop.
    inventory_->SuspendNotification();
    RESETBACKGROUND();
    grid_->setColumnBrush(column, QBrush(kYellow));
    inventory_->SetOrder(order);
    inventory_->GoTop();
    // Notices must be on again before the search field is handled, since the move made by
    // EDITCHANGE is what the grid follows. EDITCHANGE is called directly for an empty field
    // because clearing it would emit no textChanged.
    inventory_->ResetNotification();
    // Clearing the search field is a change of the search text: the grid
    // then shows the top of the new order.
    if (search_->text().isEmpty())
        EDITCHANGE();
    else
        search_->clear();
    grid_->refresh();
    busy.done();
    search_->setFocus();
}

void INVENTORYPICKLIST::FINDCODEBUTTON()
{
    selectMode(QStringLiteral("Code"), kCodeColumn, INVENTORYSERVER::ByCode);
}

// This mode is stored as "Item", while the Find By chooser answers "Description" for it;
// SORTBUTTON translates between the two.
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

void INVENTORYPICKLIST::EDITCHANGE()
{
    // One index seek per change: the first key at or after the typed text
    // (blanks included), or past the last key. Its notice moves the grid.
    const QString text = search_->text();
    // The keys are in upper case, so "mil" is sought as "MIL"; with the descriptions MELON and
    // MINT the grid lands on MINT. Left in lower case, the text would sort after both.
    if (text.isEmpty())
        inventory_->GoTop();
    else
        inventory_->Seek(text.toUpper(), true);
}

void INVENTORYPICKLIST::PICKLIST_FINDNEXT()
{
    // The starting record marks where the walk has come full circle, and is the place to return to
    // when nothing is found.
    const quint32 start = inventory_->RecNo();
    // Outer blanks are dropped here, unlike in the incremental search, where they are part of the
    // key.
    const QString word = trimBlanks(search_->text()).toUpper();
    if (word.isEmpty()) {
        MSG(QStringLiteral("PLEASE TYPE A WORD IN THE SEARCH FIELD."), QStringLiteral("SORRY"));
    } else {
        BusyPointer busy;
        // The walk moves the inventory record by record: the grid follows
        // once, at the end.
        inventory_->SuspendNotification();
        // Stepping off the current item first lets repeated clicks move on from one match to the
        // next.
        inventory_->Skip(1);
        // The word may stand anywhere inside a field, so "TEA" also finds "STEAK".
        const auto holdsWord = [this, &word] {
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
        // With five records in order 1 to 5 and the start on 3, the walk tests 4 and 5, wraps to
        // 1, tests 1 and 2, and stops on 3. That takes five rounds of the six allowed.
        while (left-- > 0) {
            if (inventory_->EOF_()) {
                inventory_->GoTop();
                // Still at the end after GoTop means the order holds no records at all.
                if (inventory_->EOF_())
                    break;
            }
            // This test comes before holdsWord, so the starting item is not reported as a match
            // even when it holds the word.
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
            // The walk can stop away from the starting item, so the inventory is put back before
            // the message appears.
            inventory_->GoTo(start);
            MSG(QStringLiteral("NO OTHER ") + word + QStringLiteral(" FOUND."),
                QStringLiteral("SORRY"));
            findNext_->setText(QStringLiteral("Word Search"));
        }
    }
    // A match was reached with notices suspended, so this move to the same record is what brings
    // the grid to it.
    showCurrent(*inventory_);
    search_->setFocus();
}

void INVENTORYPICKLIST::OKBUTTON()
{
    // The settings are written only when the mode differs from the stored one.
    if (SettingsIni && trimBlanks(SettingsIni->GETSTRING(
                           QStringLiteral("POS"), QStringLiteral("Inventory Sort"))) != target_)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Inventory Sort"), target_);
    EnteredCode = field(QStringLiteral("PLU"));
    // POS::INVENTORYPICK goes back to the item by this number, and only when it is above 0.
    DialogNumber = inventory_->RecNo();
    DialogText = field(QStringLiteral("PLU"));
    done(QDialog::Accepted);
}

void INVENTORYPICKLIST::CLOSEBUTTON()
{
    EnteredCode = QStringLiteral("-1");
    // The base class is named on purpose: a plain reject() would call the override below, which
    // calls CLOSEBUTTON again without end.
    QDialog::reject();
}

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
    // The size column (2) and the price column (5) have no index order and end here.
    default:
        MSG(QStringLiteral("That column is not available for sorting."),
            QStringLiteral("SORRY..."));
    }
}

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
    // The chooser's word must not stay behind for the pick list's caller, as Cancel leaves
    // DialogText untouched. It also keeps a chooser closed by Escape, which bypasses choose(),
    // from repeating an earlier answer.
    DialogText.clear();
}

void INVENTORYPICKLIST::POSBINLOC()
{
    // Trimming serves only the test for an empty field; the message shows the location as stored.
    const QString location = trimBlanks(field(QStringLiteral("BINLOC")));
    MSG(location.isEmpty() ? QStringLiteral("No shelf or bin location is on record for this item.")
                           : field(QStringLiteral("BINLOC")),
        QStringLiteral("SHELF/BIN LOCATION"));
}

void INVENTORYPICKLIST::PRODNOTES()
{
    const QString notes = field(QStringLiteral("NOTES"));
    MSG(trimBlanks(notes).isEmpty() ? QStringLiteral("No product notes on record for this item.")
                                    : notes,
        QStringLiteral("PRODUCT NOTES"));
}

void INVENTORYPICKLIST::PRODFOTO()
{
    const QString path = trimBlanks(field(QStringLiteral("PICPATH")));
    if (path.isEmpty()) {
        MSG(QStringLiteral("No photo file is listed in the inventory record for this item."),
            QStringLiteral("NO FILENAME"));
        return;
    }
    const QString looked = controls::pictureFileOf(path);
    QString file = platform::findFile(platform::resolvePath(looked));
    if (file.isEmpty()) {
        // No program folder here lies on a drive letter, so the "PICS" rule
        // for a program off the local drives never applies: a photo named
        // with another computer's folder (C:\PHOTOS\A.JPG) is looked for
        // under its name in the program folder's "PICS" folder instead.
        const QString name = path.mid(platform::lastSeparator(path) + 1);
        // For C:\PHOTOS\A.JPG the name is A.JPG. ProgramFolder is joined to "PICS/" directly, so
        // it has to end with a separator.
        file = platform::findFile(ProgramFolder + QStringLiteral("PICS/") + name);
    }
    if (file.isEmpty()) {
        MSG(QStringLiteral("Photo file ") + looked + QStringLiteral(" not found."),
            QStringLiteral("NO PHOTO FILE"));
        return;
    }
    if (controls::windowAvailable(QStringLiteral("FOTOWIN"), QStringLiteral("Photo")))
        controls::openWindow(QStringLiteral("FOTOWIN"), this, PhotoViewerArgs{inventory_, file});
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
    buildPadWindow(this, QStringLiteral("SORTMENU"));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    fitPadToOwner(this);
    // Over the pick list's row of buttons, at its lower left corner.
    placePad(this);
}

// SORTBUTTON reads the answer from DialogText and ignores the dialog's result, so an empty answer
// is what leaves the mode and the search text alone.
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
