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
#include <QRegularExpression>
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

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// The grid's columns: field, width in pixels, caption.
struct PickColumn {
    const char *field;
    int width;
    const char *caption;
};
const PickColumn kColumns[] = {
    {"PLU", 120, "CODE"},  {"PROD", 250, "DESCRIPTION"},  {"BSIZE", 60, "SIZE"},
    {"DEPT", 100, "DEPT"}, {"SUPPLIER", 165, "SUPPLIER"}, {"UNITPRICE1", 70, "PRICE"},
};
constexpr int kCodeColumn = 0;
constexpr int kItemColumn = 1;
constexpr int kDeptColumn = 3;
constexpr int kSupplierColumn = 4;
constexpr int kPriceColumn = 5;

// Moves of the server by keys, as the pickers' search field makes them.
bool moveByKey(DBSERVER &s, int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        if (!s.BOF_())
            s.Skip(-10);
        return true;
    case Qt::Key_PageDown:
        if (!s.EOF_()) {
            s.Skip(10);
            if (s.EOF_())
                s.Skip(-1);
        }
        return true;
    case Qt::Key_Up:
        if (!s.EOF_())
            s.Skip(-1);
        return true;
    case Qt::Key_Down:
        if (!s.EOF_()) {
            s.Skip(1);
            if (s.EOF_())
                s.Skip(-1);
        }
        return true;
    default:
        return false;
    }
}

// The pickers' search field: Up and Down move the list one record, Page Up
// and Page Down ten, never past the last record; every other key edits.
class PICKSLE : public QLineEdit
{
  public:
    PICKSLE(QWidget *parent, DBSERVER *server) : QLineEdit(parent), server_(server) {}

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!moveByKey(*server_, event->key()))
            QLineEdit::keyPressEvent(event);
    }

  private:
    DBSERVER *server_;
};

void makeBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Tells the inventory's clients that the current record changed: the grid
// follows.
void showCurrent(DBSERVER &inventory)
{
    inventory.GoTo(inventory.RecNo());
}

constexpr int kRowHeight = 25;

} // namespace

// ---------------------------------------------------------------------------
// The grid

PICKGRID::PICKGRID(INVENTORYPICKLIST *dialog, DBSERVER *server)
    : QTableWidget(dialog), dialog_(dialog), server_(server)
{
    setFont(controls::resourceFont({QStringLiteral("Microsoft Sans Serif"), 10}, font()));
    setColumnCount(int(std::size(kColumns)));
    QStringList captions;
    for (const PickColumn &c : kColumns)
        captions << QString::fromLatin1(c.caption);
    setHorizontalHeaderLabels(captions);
    for (int i = 0; i < columnCount(); ++i)
        setColumnWidth(i, kColumns[i].width);
    brushes_.resize(columnCount());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(30);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: red; color: black; }"));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kYellow);
    setPalette(colours);
    connect(server_, &DBSERVER::notice, this, [this](int code) {
        if (code != ServerNotices::NoticeIntentToMove)
            followCurrent();
    });
}

void PICKGRID::setColumnBrush(int column, const QBrush &brush)
{
    if (column < 0 || column >= brushes_.size())
        return;
    brushes_[column] = brush;
    showPage();
}

int PICKGRID::pageRows() const
{
    return std::max(1, viewport()->height() / kRowHeight + 1);
}

void PICKGRID::readPage(quint32 top)
{
    DBSERVER &s = *server_;
    s.SuspendNotification();
    const quint32 keep = s.RecNo();
    records_.clear();
    texts_.clear();
    const int rows = pageRows();
    s.GoTo(top);
    for (int i = 0; i < rows && !s.EOF_(); ++i) {
        records_ << s.RecNo();
        QStringList texts;
        for (const PickColumn &c : kColumns) {
            const QVariant value = s.FieldGet(QString::fromLatin1(c.field));
            texts << (value.typeId() == QMetaType::Double
                          ? QString::number(value.toDouble(), 'f', 2)
                          : trimTrailingBlanks(value.toString()));
        }
        texts_ << texts;
        s.Skip(1);
    }
    s.GoTo(keep);
    s.ResetNotification();
    showPage();
}

void PICKGRID::showPage()
{
    const QSignalBlocker blocker(this);
    setRowCount(int(records_.size()));
    for (int row = 0; row < records_.size(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            auto *cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            cell->setText(texts_.at(row).value(column));
            cell->setBackground(brushes_.value(column));
            if (column == kPriceColumn)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    const int current = server_->EOF_() ? -1 : int(records_.indexOf(server_->RecNo()));
    if (current < 0) {
        clearSelection();
        setCurrentItem(nullptr);
    } else {
        setCurrentCell(current, currentColumn() < 0 ? 0 : currentColumn());
        selectRow(current);
    }
}

void PICKGRID::refresh()
{
    DBSERVER &s = *server_;
    if (s.EOF_()) {
        // Past the last key: the last page, with no row current.
        s.SuspendNotification();
        s.GoBottom();
        s.Skip(-(pageRows() - 1));
        const quint32 top = s.RecNo();
        s.GoTo(s.RecCount() + 1);
        s.ResetNotification();
        readPage(top);
        return;
    }
    const quint32 current = s.RecNo();
    readPage(current);
    if (records_.size() < pageRows()) {
        // Near the end of the order the page ends with its last record.
        s.SuspendNotification();
        s.Skip(-(pageRows() - int(records_.size())));
        const quint32 top = s.RecNo();
        s.GoTo(current);
        s.ResetNotification();
        if (top != current)
            readPage(top);
    }
}

void PICKGRID::followCurrent()
{
    DBSERVER &s = *server_;
    if (!s.EOF_()) {
        const quint32 current = s.RecNo();
        if (records_.contains(current)) {
            showPage();
            return;
        }
        // One record past either end of the page: the page moves by one.
        if (!records_.isEmpty()) {
            s.SuspendNotification();
            s.Skip(-1);
            const bool belowLast = !s.BOF_() && s.RecNo() == records_.last();
            s.GoTo(current);
            s.Skip(1);
            const bool aboveFirst = !s.EOF_() && s.RecNo() == records_.first();
            s.GoTo(current);
            s.ResetNotification();
            if (belowLast && records_.size() > 1) {
                readPage(records_.at(1));
                return;
            }
            if (aboveFirst) {
                readPage(current);
                return;
            }
        }
    }
    refresh();
}

void PICKGRID::keyPressEvent(QKeyEvent *event)
{
    if (!moveByKey(*server_, event->key()))
        QTableWidget::keyPressEvent(event);
}

void PICKGRID::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 40;
    if (steps != 0 && !server_->EOF_()) {
        server_->Skip(-steps);
        if (server_->EOF_())
            server_->GoBottom();
    }
    event->accept();
}

void PICKGRID::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (const quint32 record = recordAt(index.row()))
        server_->GoTo(record);
    event->accept();
}

void PICKGRID::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (const quint32 record = recordAt(index.row())) {
        server_->GoTo(record);
        dialog_->CELLDOUBLECLICK();
    }
    event->accept();
}

void PICKGRID::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    if (!records_.isEmpty() && int(records_.size()) != pageRows())
        refresh();
}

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
        own_ = std::make_unique<INVENTORYSERVER>();
        server = own_.get();
    }
    inventory_ = server;

    // The search field is the pickers' own edit, in the resource's place.
    QLineEdit *placed = findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    search_ = new PICKSLE(this, inventory_);
    search_->setObjectName(QStringLiteral("SEARCHSLE"));
    if (placed) {
        search_->setGeometry(placed->geometry());
        search_->setFont(placed->font());
        search_->setPalette(placed->palette());
        search_->setToolTip(placed->toolTip());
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
        button->setAutoDefault(false);
    }
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("OKBUTTON")))
        ok->setDefault(true);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_INVENTORYPICKLIST"))) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &INVENTORYPICKLIST::HB_INVENTORYPICKLIST);
    }

    grid_ = new PICKGRID(this, inventory_);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    if (auto *place = findChild<QWidget *>(QStringLiteral("BBROWSER1PLACE"))) {
        grid_->setGeometry(place->geometry());
        place->hide();
    }
    setTabOrder(search_, grid_);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    connect(search_, &QLineEdit::textChanged, this, &INVENTORYPICKLIST::EDITCHANGE);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &INVENTORYPICKLIST::CAPTIONCLICK);
    POSTINIT();
}

INVENTORYPICKLIST::~INVENTORYPICKLIST()
{
    // The grid stops being a client of the inventory, which stays open.
    if (grid_)
        QObject::disconnect(inventory_, nullptr, grid_, nullptr);
}

void INVENTORYPICKLIST::POSTINIT()
{
    if (!DataFolder.isEmpty())
        QDir::setCurrent(DataFolder);
    DialogText.clear();
    DialogNumber = 0;
    const QString stored =
        SettingsIni ? trimBlanks(SettingsIni->GETSTRING(QStringLiteral("POS"),
                                                        QStringLiteral("Inventory Sort")))
                    : QString();

    if (stored == QLatin1String("Code"))
        FINDCODEBUTTON();
    else if (stored == QLatin1String("Dept"))
        FINDDEPTBUTTON();
    else if (stored == QLatin1String("Supplier"))
        FINDSUPPLIERBUTTON();
    else
        FINDITEMBUTTON();
}

QString INVENTORYPICKLIST::field(const QString &name) const
{
    return inventory_->FieldGet(name).toString();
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
    // The price column keeps the grid's own yellow.
    for (int column = 0; column < kPriceColumn; ++column)
        grid_->setColumnBrush(column, QBrush(kWhite));
}

void INVENTORYPICKLIST::selectMode(const QString &word, int column, int order)
{
    BusyPointer busy;
    target_ = word;
    inventory_->SuspendNotification();
    RESETBACKGROUND();
    grid_->setColumnBrush(column, QBrush(kYellow));
    inventory_->SetOrder(order);
    inventory_->GoTop();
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
    if (text.isEmpty())
        inventory_->GoTop();
    else
        inventory_->Seek(text.toUpper(), true);
}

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
        inventory_->Skip(1);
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
        while (left-- > 0) {
            if (inventory_->EOF_()) {
                inventory_->GoTop();
                if (inventory_->EOF_())
                    break;
            }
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
            inventory_->GoTo(start);
            MSG(QStringLiteral("NO OTHER ") + word + QStringLiteral(" FOUND."),
                QStringLiteral("SORRY"));
            findNext_->setText(QStringLiteral("Word Search"));
        }
    }
    showCurrent(*inventory_);
    search_->setFocus();
}

void INVENTORYPICKLIST::OKBUTTON()
{
    if (SettingsIni && trimBlanks(SettingsIni->GETSTRING(
                           QStringLiteral("POS"), QStringLiteral("Inventory Sort"))) != target_)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Inventory Sort"), target_);
    EnteredCode = field(QStringLiteral("PLU"));
    DialogNumber = inventory_->RecNo();
    DialogText = field(QStringLiteral("PLU"));
    done(QDialog::Accepted);
}

void INVENTORYPICKLIST::CLOSEBUTTON()
{
    EnteredCode = QStringLiteral("-1");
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
    DialogText.clear();
}

void INVENTORYPICKLIST::POSBINLOC()
{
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
    QString path = trimBlanks(field(QStringLiteral("PICPATH")));
    if (path.isEmpty()) {
        MSG(QStringLiteral("No photo file is listed in the inventory record for this item."),
            QStringLiteral("NO FILENAME"));
        return;
    }
    QString file = platform::findFile(platform::resolvePath(path));
    if (file.isEmpty()) {
        // A photo named with another computer's folder: the program folder's
        // "PICS" folder may hold it under its name.
        const QString name =
            path.mid(path.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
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
    buildPadWindow(this, QStringLiteral("SORTMENU"));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    fitPadToOwner(this);
    // Over the pick list's row of buttons, at its lower left corner.
    placePad(this);
}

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
