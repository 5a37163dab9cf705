#include "clients/clientpicklist.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/locks.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>

namespace
{

struct PickColumn {
    const char *field;
    int width;
    const char *caption;
};
const PickColumn Columns[] = {
    {"FNAME", 75, "FIRST NAME"}, {"LNAME", 95, "LAST NAME"},  {"COMPANY", 180, "COMPANY"},
    {"CUSTNO", 70, "CUST NO"},   {"WORKPHONE", 100, "PHONE"}, {"EMAIL", 170, "EMAIL"},
};

// A search mode: its text, the column it highlights, its order and the
// field a record needs to hold for the list to start there (none: the
// first record of the order).
struct SearchMode {
    const char *mode;
    int column;
    int order;
    const char *startField;
};
const SearchMode Modes[] = {
    {"Name", 1, ClientOrderLastName, "LNAME"},
    {"Company", 2, ClientOrderCompany, "COMPANY"},
    {"Customer No.", 3, ClientOrderCustomerNumber, nullptr},
    {"Phone", 4, ClientOrderWorkPhone, "HOMEPHONE"},
    {"Email", 5, ClientOrderEmail, "EMAIL"},
};

const QColor ColumnColour(0xff, 0xff, 0xff);
const QColor HighlightColour(0xff, 0xf0, 0xb0);
constexpr int RowHeight = 22;

QString text(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString();
}

QString upperTrimmed(const DBSERVER &t, const char *name)
{
    return text(t, name).trimmed().toUpper();
}

// The text after the first `delimiter` of `rest` (at most 300 characters,
// trimmed) and the text before it (trimmed); false when it is not there.
bool cut(QString &rest, const char *delimiter, QString *before = nullptr)
{
    const qsizetype at = rest.indexOf(QLatin1String(delimiter));
    if (at < 0)
        return false;
    if (before)
        *before = rest.left(at).trimmed();
    rest = rest.mid(at + qsizetype(qstrlen(delimiter))).left(300).trimmed();
    return true;
}

// The picker's grid: one page of clients read from the table's current
// record in its order, following every move of the table. It never learns
// where in the whole order a client stands, so a jump anywhere in a large
// table reads one page only.
class ClientPickGrid : public QTableWidget
{
  public:
    ClientPickGrid(CLIENTPICKLIST *dialog, DBSERVER *server)
        : QTableWidget(dialog), dialog_(dialog), server_(server)
    {
        setColumnCount(int(std::size(Columns)));
        QStringList captions;
        for (const PickColumn &c : Columns)
            captions << QString::fromLatin1(c.caption);
        setHorizontalHeaderLabels(captions);
        brushes_.fill(QBrush(ColumnColour), columnCount());
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(RowHeight);
        horizontalHeader()->setSectionsClickable(true);
        horizontalHeader()->setHighlightSections(false);
        if (server_)
            connect(server_, &DBSERVER::notice, this, [this](int code) {
                if (code != ServerNotices::NoticeIntentToMove)
                    followCurrent();
            });
    }

    quint32 recordAt(int row) const
    {
        return row >= 0 && row < records_.size() ? records_.at(row) : 0;
    }
    void setColumnBrush(int column, const QBrush &brush)
    {
        if (column >= 0 && column < brushes_.size())
            brushes_[column] = brush;
    }
    void resetBrushes() { brushes_.fill(QBrush(ColumnColour), columnCount()); }

    // Reads the page again with the current record at its top (or as near
    // the top as the end of the order allows).
    void refresh()
    {
        if (!server_)
            return;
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
            s.SuspendNotification();
            s.Skip(-(pageRows() - int(records_.size())));
            const quint32 top = s.RecNo();
            s.GoTo(current);
            s.ResetNotification();
            if (top != current)
                readPage(top);
        }
    }

    void followCurrent()
    {
        if (server_ && !server_->EOF_() && records_.contains(server_->RecNo())) {
            showPage();
            return;
        }
        refresh();
    }

  protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (const quint32 record = recordAt(indexAt(event->position().toPoint()).row()))
            server_->GoTo(record);
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (const quint32 record = recordAt(indexAt(event->position().toPoint()).row())) {
            server_->GoTo(record);
            dialog_->CELLDOUBLECLICK();
        }
        event->accept();
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const int steps = event->angleDelta().y() / 40;
        if (steps != 0 && server_ && !server_->EOF_()) {
            server_->Skip(-steps);
            if (server_->EOF_())
                server_->GoBottom();
        }
        event->accept();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QTableWidget::resizeEvent(event);
        if (!records_.isEmpty() && int(records_.size()) != pageRows())
            refresh();
    }

  private:
    int pageRows() const { return std::max(1, viewport()->height() / RowHeight + 1); }

    void readPage(quint32 top)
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
            for (const PickColumn &c : Columns)
                texts << s.FieldGet(QString::fromLatin1(c.field)).toString().trimmed();
            texts_ << texts;
            s.Skip(1);
        }
        s.GoTo(keep);
        s.ResetNotification();
        showPage();
    }

    void showPage()
    {
        const QSignalBlocker blocker(this);
        setRowCount(int(records_.size()));
        for (int row = 0; row < records_.size(); ++row)
            for (int column = 0; column < columnCount(); ++column) {
                auto *cell = item(row, column);
                if (!cell) {
                    cell = new QTableWidgetItem;
                    setItem(row, column, cell);
                }
                cell->setText(texts_.at(row).value(column));
                cell->setBackground(brushes_.value(column));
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

    CLIENTPICKLIST *dialog_;
    QPointer<DBSERVER> server_;
    QList<quint32> records_;
    QList<QStringList> texts_;
    QList<QBrush> brushes_;
};
} // namespace

CardSwipe parseCardSwipe(const QString &swiped)
{
    CardSwipe card;
    QString rest = swiped.trimmed().toUpper();
    QString r1 = rest;
    if (!cut(r1, "^"))
        return card;
    QString r2 = r1, r3, r4, r5, r6;
    if (!cut(r2, ",$", &card.lastName))
        return card;
    r3 = r2;
    if (!cut(r3, "^", &card.firstName))
        return card;
    r4 = r3;
    if (!cut(r4, ",$", &card.address))
        return card;
    r5 = r4;
    if (!cut(r5, ",", &card.city))
        return card;
    r6 = r5;
    if (!cut(r6, "$", &card.state))
        return card;
    QString tail = r6;
    if (!cut(tail, "^", &card.zip))
        return card;
    // The birth date: the eight characters ending four before the end.
    const qsizetype n = r6.size();
    if (n >= 13)
        card.birthday = QDate::fromString(r6.mid(n - 13, 8), QStringLiteral("yyyyMMdd"));
    card.valid = true;
    return card;
}

PICKSLE::PICKSLE(QWidget *owner, DBSERVER *table) : QLineEdit(owner), table_(table) {}

void PICKSLE::keyPressEvent(QKeyEvent *event)
{
    if (DBSERVER *t = table_.data()) {
        switch (event->key()) {
        case Qt::Key_PageUp:
            if (!t->BOF_())
                t->Skip(-10);
            break;
        case Qt::Key_PageDown:
            if (!t->EOF_())
                t->Skip(10);
            if (t->EOF_())
                t->Skip(-1);
            break;
        case Qt::Key_Up:
            if (!t->EOF_())
                t->Skip(-1);
            break;
        case Qt::Key_Down:
            if (!t->EOF_())
                t->Skip(1);
            if (t->EOF_())
                t->Skip(-1);
            break;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

CLIENTPICKLIST::CLIENTPICKLIST(QWidget *owner, DBSERVER *clients, bool fromClientWindow,
                               quint32 startRecord)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("CLIENTPICKLIST"));
    controls::buildDialog(QStringLiteral("CLIENTPICKLIST"), this, this);
    if (fromClientWindow) {
        clients_ = clients;
    } else {
        own_ = new CLIENTSERVER(tablePath(StoreTable::Clients), true, false);
        clients_ = own_;
    }
    for (const char *name : {"DIRECTEDIT", "DIRECTINVOICES"})
        controls::namedControl<QPushButton>(this, name)->setEnabled(!fromClientWindow);
    NRECNO = clients_ ? clients_->RecNo() : 0;

    // The search field takes the place of the edit the resource made.
    QLineEdit *built = controls::namedControl<QLineEdit>(this, "SEARCHSLE");
    search_ = new PICKSLE(this, clients_);
    search_->setObjectName(QStringLiteral("SEARCHSLE"));
    search_->setGeometry(built->geometry());
    QFont searchFont = built->font();
    searchFont.setBold(true);
    search_->setFont(searchFont);
    delete built;
    connect(search_, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
    // The buttons are multi-line: a caption too wide for its button breaks
    // at its blank.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        QFont f = button->font();
        f.setBold(true);
        button->setFont(f);
        const QString caption = button->text();
        if (QFontMetrics(f).horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) >
                button->width() - 8 &&
            caption.contains(QLatin1Char(' ')))
            button->setText(
                QString(caption).replace(caption.indexOf(QLatin1Char(' ')), 1, QLatin1Char('\n')));
    }
    if (auto *label = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1"))) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }

    grid_ = new ClientPickGrid(this, clients_);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    grid_->setProperty("controlId", 113);
    grid_->setGeometry(controls::DialogUnits::of(font()).toPixels(QRect(0, 0, 472, 180)));
    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->setFocusPolicy(Qt::ClickFocus);
    const QFontMetrics captionFont(grid_->horizontalHeader()->font());
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        const QString caption = QString::fromLatin1(Columns[i].caption);
        grid_->setColumnWidth(
            i, std::max(Columns[i].width, captionFont.horizontalAdvance(caption) + 16));
    }
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < int(std::size(Columns)))
            CAPTIONCLICK(QString::fromLatin1(Columns[logical].field));
    });

    DialogText.clear();
    DialogNumber = 0;
    SSEARCHTARGET =
        SettingsIni
            ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Client Sort")).trimmed()
            : QString();
    bool known = false;
    for (const SearchMode &m : Modes)
        known = known || SSEARCHTARGET == QLatin1String(m.mode);
    selectMode(known ? SSEARCHTARGET : QStringLiteral("Name"));
    if (startRecord != 0 && clients_) {
        clients_->GoTo(startRecord);
        follow();
    }
}

CLIENTPICKLIST::~CLIENTPICKLIST()
{
    delete grid_;
    grid_ = nullptr;
    if (own_) {
        own_->Close();
        delete own_;
    }
}

void CLIENTPICKLIST::follow()
{
    static_cast<ClientPickGrid *>(grid_)->followCurrent();
}

void CLIENTPICKLIST::RESETBACKGROUND()
{
    static_cast<ClientPickGrid *>(grid_)->resetBrushes();
    highlighted_ = -1;
}

void CLIENTPICKLIST::selectMode(const QString &mode)
{
    const SearchMode *chosen = &Modes[0];
    for (const SearchMode &m : Modes)
        if (mode == QLatin1String(m.mode))
            chosen = &m;
    BusyPointer busy;
    SSEARCHTARGET = QString::fromLatin1(chosen->mode);
    RESETBACKGROUND();
    highlighted_ = chosen->column;
    static_cast<ClientPickGrid *>(grid_)->setColumnBrush(chosen->column, QBrush(HighlightColour));
    if (clients_ && clients_->Used()) {
        DBSERVER &t = *clients_;
        t.SuspendNotification();
        t.SetOrder(chosen->order);
        t.GoTop();
        t.ResetNotification();
        if (chosen->startField)
            while (!t.EOF_() && text(t, chosen->startField).trimmed().isEmpty())
                t.Skip(1);
    }
    static_cast<ClientPickGrid *>(grid_)->refresh();
    searching_ = true;
    search_->clear();
    searching_ = false;
    search_->setFocus();
}

void CLIENTPICKLIST::FINDNAMEBUTTON()
{
    selectMode(QStringLiteral("Name"));
}

void CLIENTPICKLIST::FINDCOMPANYBUTTON()
{
    selectMode(QStringLiteral("Company"));
}

void CLIENTPICKLIST::FINDCUSTNOBUTTON()
{
    selectMode(QStringLiteral("Customer No."));
}

void CLIENTPICKLIST::FINDPHONEBUTTON()
{
    selectMode(QStringLiteral("Phone"));
}

void CLIENTPICKLIST::FINDEMAILBUTTON()
{
    selectMode(QStringLiteral("Email"));
}

void CLIENTPICKLIST::EDITCHANGE()
{
    if (searching_ || !clients_ || !clients_->Used())
        return;
    const QString typed = search_->text();
    if (typed.isEmpty())
        return;
    const QString c = typed.trimmed().toUpper();
    if (c.count(QLatin1Char('?')) == 2) {
        cardSwipe(c);
        return;
    }
    // A "%" starts a card's tracks: nothing is sought until it has come in.
    if (c.contains(QLatin1Char('%')))
        return;
    clients_->Seek(typed.toUpper(), true);
    follow();
}

void CLIENTPICKLIST::cardSwipe(const QString &c)
{
    const CardSwipe card = c.size() < 50 ? CardSwipe() : parseCardSwipe(c);
    if (!card.valid) {
        searching_ = true;
        search_->clear();
        searching_ = false;
        return;
    }
    DBSERVER &t = *clients_;
    t.SetOrder(ClientOrderLastName);
    t.GoTop();
    t.Seek(card.lastName, false);
    bool found = false;
    if (!t.EOF_() && t.Found() && upperTrimmed(t, "LNAME") == card.lastName)
        for (int i = 0; i < 25 && !t.EOF_(); ++i, t.Skip(1))
            if (upperTrimmed(t, "FNAME") == card.firstName) {
                found = true;
                break;
            }
    if (!found) {
        const DBSERVER::FieldValues values = {
            {QStringLiteral("LNAME"), card.lastName},    {QStringLiteral("FNAME"), card.firstName},
            {QStringLiteral("ADDR1"), card.address},     {QStringLiteral("CITY"), card.city},
            {QStringLiteral("STATE"), card.state},       {QStringLiteral("ZIP"), card.zip},
            {QStringLiteral("BIRTHDAY"), card.birthday},
        };
        if (ADDREC(this, t, values, 10)) {
            t.Unlock(t.RecNo());
            t.Skip(0);
            t.Commit();
        }
    }
    static_cast<ClientPickGrid *>(grid_)->refresh();
}

void CLIENTPICKLIST::DETAILEDSEARCHBUTTON()
{
    const QString target = search_->text().trimmed().toUpper();
    if (target.isEmpty()) {
        MSG_STOP(QStringLiteral("PLEASE ENTER SOMETHING IN THE SEARCH FIELD."),
                 QStringLiteral("MISSING SEARCH TARGET"));
        search_->setFocus();
        return;
    }
    if (!clients_)
        return;
    DBSERVER &t = *clients_;
    BusyPointer busy;
    t.SuspendNotification();
    t.SetOrder(ClientOrderLastName);
    t.GoTop();
    int count = 0;
    bool accepted = false;
    const auto matches = [&] {
        for (const char *name : {"COMPANY", "FNAME", "LNAME", "CUSTNO"})
            if (text(t, name).toUpper().contains(target))
                return true;
        for (const char *name : {"WORKPHONE", "HOMEPHONE", "FAX"})
            if (NUMSTRING(text(t, name)).contains(target))
                return true;
        for (const char *name : {"EMAIL", "ADDR1", "ADDR2", "CITY", "STATE", "TITLE", "NOTES",
                                 "WEBSITE", "ZIP", "CLIENTTYPE", "SHIPTO", "COUNTRY"})
            if (text(t, name).toUpper().contains(target))
                return true;
        return false;
    };
    while (!t.EOF_()) {
        if (matches()) {
            busy.done();
            accepted = MSG_YN(CLIENTADDRESSTEXT(t, true).toUpper().trimmed() +
                              QStringLiteral("\r\rIS THIS WHO YOU ARE LOOKING FOR?\r\r (PRESS Y "
                                             "or N)"));
            if (accepted)
                break;
        }
        ++count;
        t.Skip(1);
    }
    if (!accepted) {
        busy.done();
        MSG(QStringLiteral("SORRY - ") + QString::number(count) +
                QStringLiteral(" RECORDS SEARCHED BUT NO MATCH FOUND."),
            QStringLiteral("NOT FOUND"));
    }
    t.ResetNotification();
    if (!accepted)
        t.GoTo(NRECNO);
    static_cast<ClientPickGrid *>(grid_)->refresh();
    search_->setFocus();
    if (accepted)
        OKBUTTON();
}

void CLIENTPICKLIST::SHOWDETAIL()
{
    if (clients_)
        MSG(CLIENTADDRESSTEXT(*clients_, true).toUpper().trimmed());
}

void CLIENTPICKLIST::CAPTIONCLICK(const QString &field)
{
    const std::pair<const char *, const char *> modes[] = {{"LNAME", "Name"},
                                                           {"COMPANY", "Company"},
                                                           {"CUSTNO", "Customer No."},
                                                           {"WORKPHONE", "Phone"},
                                                           {"EMAIL", "Email"}};
    for (const auto &[name, mode] : modes)
        if (field.toUpper() == QLatin1String(name)) {
            selectMode(QString::fromLatin1(mode));
            return;
        }
    MSG(QStringLiteral("That column is not available for sorting."), QStringLiteral("SORRY..."));
}

void CLIENTPICKLIST::CELLDOUBLECLICK()
{
    OKBUTTON();
}

void CLIENTPICKLIST::OKBUTTON()
{
    DialogNumber = clients_ && !clients_->EOF_() ? clients_->RecNo() : 0;
    CLOSEBUTTON();
}

void CLIENTPICKLIST::DIRECTINVOICES()
{
    DialogText = QStringLiteral("INVOICES");
    OKBUTTON();
}

void CLIENTPICKLIST::DIRECTQUOTES()
{
    DialogText = QStringLiteral("QUOTES");
    OKBUTTON();
}

void CLIENTPICKLIST::DIRECTLAYAWAYS()
{
    DialogText = QStringLiteral("LAYAWAYS");
    OKBUTTON();
}

void CLIENTPICKLIST::DIRECTEDIT()
{
    DialogText = QStringLiteral("EDIT");
    OKBUTTON();
}

void CLIENTPICKLIST::CLOSEBUTTON()
{
    if (SettingsIni &&
        SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Client Sort")).trimmed() !=
            SSEARCHTARGET)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Client Sort"),
                                 SSEARCHTARGET);
    done(DialogNumber != 0 ? QDialog::Accepted : QDialog::Rejected);
}

void CLIENTPICKLIST::keyPressEvent(QKeyEvent *event)
{
    // F2, F3 and F4 ask for the client's invoices, quotes or layaways, as
    // the I - Q - L button's tip says; Escape is Cancel.
    const bool documents = controls::namedControl<QPushButton>(this, "DIRECTINVOICES")->isEnabled();
    switch (event->key()) {
    case Qt::Key_F2:
        if (documents)
            DIRECTINVOICES();
        return;
    case Qt::Key_F3:
        if (documents)
            DIRECTQUOTES();
        return;
    case Qt::Key_F4:
        if (documents)
            DIRECTLAYAWAYS();
        return;
    case Qt::Key_Escape:
        CLOSEBUTTON();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
