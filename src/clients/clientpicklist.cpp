/*
 * Every way of choosing a client ends in one table position: search modes, typed text, card swipes
 * and the word search all move the table, and OKBUTTON reads the record number it stands on.
 * selectMode sets the index order that EDITCHANGE then seeks in, so a mode is chosen in the
 * constructor before anything can be typed. The searching_ flag keeps the code's own clearing of
 * the search field from being taken for typing. Results leave through the globals DialogNumber and
 * DialogText, which are set before CLOSEBUTTON ends the dialog.
 */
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
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>

namespace
{

const QList<PICKGRID::Column> Columns = {
    {QStringLiteral("FNAME"), 75, QStringLiteral("FIRST NAME")},
    {QStringLiteral("LNAME"), 95, QStringLiteral("LAST NAME")},
    {QStringLiteral("COMPANY"), 180, QStringLiteral("COMPANY")},
    {QStringLiteral("CUSTNO"), 70, QStringLiteral("CUST NO")},
    {QStringLiteral("WORKPHONE"), 100, QStringLiteral("PHONE")},
    {QStringLiteral("EMAIL"), 170, QStringLiteral("EMAIL")},
};

// A search mode: its text, the column it highlights, its order and the
// field a record needs to hold for the list to start there (none: the
// first record of the order).
struct SearchMode {
    const char *mode;
    // An index into Columns, so moving a grid column means changing this number too.
    int column;
    int order;
    const char *startField;
};
// The first entry is also the fallback for an unknown mode text. "Company", for example,
// highlights column 2 of the grid, sorts by ClientOrderCompany and starts at the first record
// whose COMPANY is not blank.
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

// Made for comparison with card fields, which parseCardSwipe has already trimmed and put in upper
// case.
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
    // The part before is taken first, because the next step overwrites the text that `at` was
    // measured in.
    if (before)
        *before = rest.left(at).trimmed();
    rest = rest.mid(at + qsizetype(qstrlen(delimiter))).left(300).trimmed();
    return true;
}

} // namespace

// Peels the swipe from left to right: each cut works on a copy of what the last one left, and the
// delimiters must come in this order: "^", ",$", "^", ",$", ",", "$", "^". After the first "^",
// "DOE,$JO^1 MAIN,$" gives last name DOE, first name JO and address 1 MAIN. A missing delimiter
// returns early with `valid` still false, though the parts read so far are filled in, so callers
// must test `valid` first.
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
    // The zip is cut from a copy, so that r6 keeps its full length for the birth date, which is
    // counted from the end.
    QString tail = r6;
    if (!cut(tail, "^", &card.zip))
        return card;
    // The birth date: the eight characters ending four before the end.
    const qsizetype n = r6.size();
    // With n = 20 the slice is positions 7 to 14, counted from 0. A shorter text, or eight
    // characters that form no date, leaves the birthday invalid but does not make the swipe fail.
    if (n >= 13)
        card.birthday = QDate::fromString(r6.mid(n - 13, 8), QStringLiteral("yyyyMMdd"));
    card.valid = true;
    return card;
}

CLIENTPICKLIST::CLIENTPICKLIST(QWidget *owner, DBSERVER *clients, bool fromClientWindow,
                               quint32 startRecord)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("CLIENTPICKLIST"));
    controls::buildDialog(QStringLiteral("CLIENTPICKLIST"), this, this);
    // From the client window the table is borrowed and own_ stays null, which is how the
    // destructor knows not to close it. Otherwise the `clients` argument is ignored.
    if (fromClientWindow) {
        clients_ = clients;
    } else {
        own_ = new CLIENTSERVER(tablePath(StoreTable::Clients), true, false);
        clients_ = own_;
    }
    for (const char *name : {"DIRECTEDIT", "DIRECTINVOICES"})
        controls::namedControl<QPushButton>(this, name)->setEnabled(!fromClientWindow);
    // Noted before selectMode moves the table; a word search without a result goes back to this
    // record.
    NRECNO = clients_ ? clients_->RecNo() : 0;

    // The search field takes the place of the edit the resource made.
    QLineEdit *built = controls::namedControl<QLineEdit>(this, "SEARCHSLE");
    search_ = new PICKSLE(this, clients_, false, true);
    controls::replaceControl(built, search_);
    connect(search_, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
    // The buttons are multi-line: a caption too wide for its button breaks
    // at its blank.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        // The "&" of a shortcut key is not drawn, so it is left out of the measurement. In a
        // button 95 pixels wide a caption over 87 is broken, at its first blank only; one without
        // a blank stays as it is.
        const QString caption = button->text();
        if (QFontMetrics(button->font())
                    .horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) >
                button->width() - 8 &&
            caption.contains(QLatin1Char(' ')))
            button->setText(
                QString(caption).replace(caption.indexOf(QLatin1Char(' ')), 1, QLatin1Char('\n')));
    }

    grid_ = new PICKGRID(this, clients_, Columns, RowHeight, PICKGRID::Follow::NewPage);
    grid_->setCellText([](const QVariant &value) { return value.toString().trimmed(); });
    grid_->fillBrushes(QBrush(ColumnColour));
    connect(grid_, &PICKGRID::recordDoubleClicked, this, &CLIENTPICKLIST::CELLDOUBLECLICK);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    grid_->setProperty("controlId", 113);
    grid_->setGeometry(controls::DialogUnits::of(font()).toPixels(QRect(0, 0, 472, 180)));
    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->setFocusPolicy(Qt::ClickFocus);
    // A column is widened only where this platform's font would cut its
    // caption.
    const QFontMetrics captionFont(grid_->horizontalHeader()->font());
    // The 16 pixels are room around the caption: one of 70 pixels in a column set to 75 makes it
    // 86 wide.
    for (int i = 0; i < int(Columns.size()); ++i) {
        const QString caption = Columns.at(i).caption;
        grid_->setColumnWidth(
            i, std::max(Columns.at(i).width, captionFont.horizontalAdvance(caption) + 16));
    }
    // The header's section number is used as an index into Columns, hence the range check.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < int(Columns.size()))
            CAPTIONCLICK(Columns.at(logical).field);
    });

    // Both are globals and may hold the result of an earlier dialog; cleared here, they make
    // closing without a choice read as Cancel.
    DialogText.clear();
    DialogNumber = 0;
    SSEARCHTARGET =
        SettingsIni
            ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Client Sort")).trimmed()
            : QString();
    // The stored mode comes from the settings file and can be missing or unknown; such a text
    // gives way to "Name".
    bool known = false;
    for (const SearchMode &m : Modes)
        known = known || SSEARCHTARGET == QLatin1String(m.mode);
    selectMode(known ? SSEARCHTARGET : QStringLiteral("Name"));
    // Has to follow selectMode, which moves the table to the start of its order and would lose the
    // requested record.
    if (startRecord != 0 && clients_) {
        clients_->GoTo(startRecord);
        follow();
    }
}

CLIENTPICKLIST::~CLIENTPICKLIST()
{
    // The grid was built over the table, so it is deleted while a table of the picker's own still
    // exists, not later with the other child widgets.
    delete grid_;
    grid_ = nullptr;
    if (own_) {
        own_->Close();
        delete own_;
    }
}

void CLIENTPICKLIST::follow()
{
    grid_->followCurrent();
}

void CLIENTPICKLIST::RESETBACKGROUND()
{
    grid_->fillBrushes(QBrush(ColumnColour));
}

// Sets the order, the highlight and the starting record together, then empties the search field,
// since text typed for one order means nothing in another. The mode kept in SSEARCHTARGET is what
// CLOSEBUTTON stores.
void CLIENTPICKLIST::selectMode(const QString &mode)
{
    const SearchMode *chosen = &Modes[0];
    for (const SearchMode &m : Modes)
        if (mode == QLatin1String(m.mode))
            chosen = &m;
    BusyPointer busy;
    SSEARCHTARGET = QString::fromLatin1(chosen->mode);
    RESETBACKGROUND();
    grid_->setColumnBrush(chosen->column, QBrush(HighlightColour));
    if (clients_ && clients_->Used()) {
        DBSERVER &t = *clients_;
        // The grid and the pages bound to the table follow once, when the
        // mode's start is found, not at every record passed over.
        t.SuspendNotification();
        t.SetOrder(chosen->order);
        t.GoTop();
        // Blank keys sort first, so the list would otherwise open on clients without the field. If
        // no record holds it, the table ends at the end of the file, where OKBUTTON chooses
        // nobody.
        if (chosen->startField)
            while (!t.EOF_() && text(t, chosen->startField).trimmed().isEmpty())
                t.Skip(1);
        t.ResetNotification();
        t.Skip(0);
    }
    grid_->refresh();
    // Clearing the field fires textChanged; the flag makes EDITCHANGE ignore it.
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
    // An emptied field seeks nothing, so the list stays where the last search left it.
    if (typed.isEmpty())
        return;
    const QString c = typed.trimmed().toUpper();
    // A reader types like a keyboard, so this runs at each character, and the second "?" marks the
    // swipe as complete. The test must come before the one for "%", which a complete swipe
    // contains as well.
    if (c.count(QLatin1Char('?')) == 2) {
        cardSwipe(c);
        return;
    }
    // A "%" starts a card's tracks: nothing is sought until it has come in.
    if (c.contains(QLatin1Char('%')))
        return;
    // The text is sought untrimmed, so a blank typed within or after a name counts.
    clients_->Seek(typed.toUpper(), true);
    follow();
}

void CLIENTPICKLIST::cardSwipe(const QString &c)
{
    // Anything under 50 characters is refused without parsing. A refused text is cleared behind
    // the flag, leaving the field ready for another swipe.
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
    // The seek needs the last-name order set just above. From the record found, at most 25 records
    // are looked through for the first name, which bounds the time a common last name can take.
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
        // When the record cannot be added, nothing is written and the grid is simply redrawn.
        if (ADDREC(this, t, values, 10)) {
            t.Unlock(t.RecNo());
            t.Skip(0);
            t.Commit();
        }
    }
    grid_->refresh();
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
    // The walk may pass every record; with notices suspended, the bound views do not follow each
    // step.
    t.SuspendNotification();
    t.SetOrder(ClientOrderLastName);
    t.GoTop();
    int count = 0;
    bool accepted = false;
    // Compares the cheapest way, as plain containment, so "SON" finds JOHNSON. Phone numbers go
    // through NUMSTRING first, while the target is compared as it was typed.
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
            // The busy pointer is ended before the question, which waits for the user.
            busy.done();
            accepted = MSG_YN(CLIENTADDRESSTEXT(t, true).toUpper().trimmed() +
                              QStringLiteral("\r\rIS THIS WHO YOU ARE LOOKING FOR?\r\r (PRESS Y "
                                             "or N)"));
            if (accepted)
                break;
        }
        // Refused matches are counted too, so when the walk reaches the end the message gives the
        // number of all records read.
        ++count;
        t.Skip(1);
    }
    if (!accepted) {
        busy.done();
        MSG(QStringLiteral("SORRY - ") + QString::number(count) +
                QStringLiteral(" RECORDS SEARCHED BUT NO MATCH FOUND."),
            QStringLiteral("NOT FOUND"));
    }
    // Notices are back on before the table returns to its record, so that this move is seen by the
    // views.
    t.ResetNotification();
    if (!accepted)
        t.GoTo(NRECNO);
    grid_->refresh();
    search_->setFocus();
    // The table still stands on the accepted client, which is the record OKBUTTON takes.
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
    // At the end of the file no client is current: none is chosen, so that
    // no caller takes the record past the last one for a client.
    DialogNumber = clients_ && !clients_->EOF_() ? clients_->RecNo() : 0;
    CLOSEBUTTON();
}

void CLIENTPICKLIST::DIRECTINVOICES()
{
    // Set before OKBUTTON, which closes the dialog. At the end of the file the request stays set
    // although the number is 0, so a caller has to look at DialogNumber or the dialog's result
    // first.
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

void CLIENTPICKLIST::HB_CLIENTPICKLIST()
{
    TVHELP(this, QStringLiteral("Client Find"));
}

void CLIENTPICKLIST::CLOSEBUTTON()
{
    // Runs for OK and Cancel alike, so the last mode used is kept either way; the file is written
    // only when the mode has changed.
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
        // The key is used up even when documents are not offered, and does not reach QDialog.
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
        // Goes through CLOSEBUTTON and not QDialog's own handling of Escape, so that the search
        // mode is stored.
        CLOSEBUTTON();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
