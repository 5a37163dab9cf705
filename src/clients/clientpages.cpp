// The Detail, History and Options pages of the client window.
#include "clients/clientpages.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/pathfields.h"
#include "controls/photos.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>

namespace
{

template <class T> T *control(QWidget *page, const char *name)
{
    return page->findChild<T *>(QString::fromLatin1(name));
}

// The read-only name fields along the top of the History and Options pages
// (read-only, font and colours are the resource's) show no frame.
void setUpNameFields(QWidget *page)
{
    for (const char *name : {"FNAME", "LNAME", "COMPANY"})
        if (auto *edit = control<QLineEdit>(page, name))
            edit->setFrame(false);
}

// Keeps every typed character but a digit out of a number field: the credit
// limit and the billing counts are whole numbers of at least 0, so neither a
// sign nor a decimal point can be typed into them. Editing keys pass.
class DigitsOnly : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString typed = key->text();
            if (typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit() &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QString trimmedField(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString().trimmed();
}

// The web address a client's web-site field opens: as typed when it names
// its scheme, else as an http address (as a browser takes a bare address).
// "localhost:8080" names no scheme: a scheme is never followed by a digit.
QUrl webAddress(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (scheme.match(text).hasMatch())
        return QUrl(text, QUrl::StrictMode);
    return QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
}

} // namespace

// --- Detail ----------------------------------------------------------------------

CLIENTTAB::CLIENTTAB(QWidget *owner, int controlId, DBSERVER *server)
    : controls::RecordPage(owner, QStringLiteral("CLIENTTAB"), controlId, QSize(618, 260))
{
    // The page's own caption; its tab shows the name the window gives it.
    setWindowTitle(QStringLiteral("DataWindow Caption"));
    if (auto *state = control<QLabel>(this, "SC_PROV"))
        state->setWordWrap(true);
    makeArrows({}, {});
    setEnterMovesFocus(true);
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    if (server)
        Use(server);
}

void CLIENTTAB::NOTIFY(int code, const QVariant &description)
{
    // The ordinary handling writes what was typed into the client about to
    // be left; the record is committed before the move.
    RecordPage::NOTIFY(code, description);
    if (code == DBSERVER::NoticeIntentToMove && Server())
        Server()->Commit();
}

bool CLIENTTAB::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in a field leaves the window open: the page is no window of its
    // own to end, and the client window closes by its own commands. A click
    // into a blank field puts the caret at its start.
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::MouseButtonPress && !edit->hasFocus() &&
            edit->text().trimmed().isEmpty()) {
            edit->setFocus(Qt::MouseFocusReason);
            edit->setCursorPosition(0);
            return true;
        }
    }
    return RecordPage::eventFilter(watched, event);
}

void CLIENTTAB::MAILBUTTON()
{
    // The button takes no focus: what was typed into the field is taken as
    // leaving it would.
    takeTypedValues();
    // With no client in the view there is no address either.
    const QString address =
        Server() && !Server()->EOF_() ? trimmedField(*Server(), "EMAIL") : QString();
    if (!address.contains(QLatin1Char('@'))) {
        MSG_STOP(QStringLiteral("Sorry - no valid email address found."),
                 QStringLiteral("MISSING INFO"));
        return;
    }
    // The address is the whole path of the mailto address: "?" and "&" in it
    // are encoded, so nothing typed into the field becomes a header.
    const QByteArray path = QUrl::toPercentEncoding(address, "@!$'()*+,;=");
    platform::openAddress(QUrl::fromEncoded("mailto:" + path, QUrl::StrictMode));
}

void CLIENTTAB::WEBBUTTON()
{
    takeTypedValues();
    const QString text =
        Server() && !Server()->EOF_() ? trimmedField(*Server(), "WEBSITE") : QString();
    // The desktop opens a web address, never a stored name of a program or
    // file: any other kind of address is refused as a failed start.
    if (text.isEmpty() || !platform::openAddress(webAddress(text)))
        MSG(QStringLiteral("Error loading Windows Internet Explorer."), QStringLiteral("ERROR"));
}

void CLIENTTAB::HB_CLIENTTAB()
{
    TVHELP(this, QStringLiteral("Adding New Clients"));
}

// --- History ---------------------------------------------------------------------

HISTORYTAB::HISTORYTAB(QWidget *owner, int controlId, DBSERVER *server)
    : controls::RecordPage(owner, QStringLiteral("HISTORYTAB"), controlId, QSize(619, 260))
{
    // The page's own caption; its tab shows the name the window gives it.
    setWindowTitle(QStringLiteral("DataWindow Caption"));
    setUpNameFields(this);
    if (auto *notes = control<QPlainTextEdit>(this, "NOTES"))
        notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const char *name : {"BILLEVERY", "BILLQTY", "BILLSSENT"})
        if (QLineEdit *edit = control<QLineEdit>(this, name))
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto *digitsOnly = new DigitsOnly(this);
    for (const char *name : {"CREDIT", "BILLEVERY", "BILLQTY", "BILLSSENT"})
        if (QLineEdit *edit = control<QLineEdit>(this, name))
            edit->installEventFilter(digitsOnly);
    // The name fields' help topics.
    for (const auto &[name, topic] :
         {std::pair("FNAME", "sleFname"), std::pair("LNAME", "sleLname")})
        if (QLineEdit *edit = control<QLineEdit>(this, name))
            edit->setProperty("helpContext", QString::fromLatin1(topic));
    if (auto *dmy = control<QComboBox>(this, "DMY")) {
        dmy->setEditable(false);
        dmy->addItems(FILLDMY());
        dmy->setCurrentIndex(-1);
    }
    makeArrows({}, {});
    setBindMemoEdits(true);
    if (server)
        Use(server);
}

QStringList HISTORYTAB::FILLDMY()
{
    return {QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months")};
}

void HISTORYTAB::VIEWINVOICES()
{
    GETINVOICES(QStringLiteral("INVOICES"));
}

void HISTORYTAB::VIEWQUOTES()
{
    GETINVOICES(QStringLiteral("QUOTES"));
}

void HISTORYTAB::VIEWLAYAWAYS()
{
    GETINVOICES(QStringLiteral("LAYAWAYS"));
}

void HISTORYTAB::GETINVOICES(const QString &kind)
{
    // The buttons take no focus: an account number typed is taken as
    // leaving its field would.
    takeTypedValues();
    DBSERVER *clients = Server();
    if (!clients)
        return;
    const QString word = kind.toUpper();
    const int type = word.contains(QLatin1String("INVOICES")) ? 1
                     : word.contains(QLatin1String("QUOTES")) ? 2
                                                              : 3;
    DialogNumber = type;
    const QString account =
        clients->EOF_() ? QString() : clients->FieldGet(QStringLiteral("ACCTNO")).toString();
    DialogText.clear();
    if (account.trimmed().isEmpty()) {
        MSG(QStringLiteral("Cannot look up ") + kind +
                QStringLiteral(" because there is no account number."),
            QStringLiteral("MISSING INFO"));
    } else if (controls::windowAvailable(QStringLiteral("POS_INVOICEWIN"),
                                         QStringLiteral("Client Documents"))) {
        DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
        controls::openWindow(QStringLiteral("POS_INVOICEWIN"), this,
                             ClientDocumentsArgs{&invoices, account, type, clients, true});
    }
    DialogText.clear();
    DialogNumber = 0;
}

void HISTORYTAB::FINDITEMBUTTON()
{
    DBSERVER *clients = Server();
    if (!clients || clients->EOF_())
        return;
    // The inventory file of the active one: its name up to the three
    // letters before its extension, then "INV.DBF".
    const QString active = ActiveInventoryFile;
    const qsizetype dot = active.lastIndexOf(QLatin1Char('.'));
    const QString file = (dot >= 3 ? active.left(dot - 3) : active) + QStringLiteral("INV.DBF");
    const QString found = platform::findFile(file);
    // Without the inventory file there is no item whose code could be read
    // back: the file is reported as the busy one is.
    if (found.isEmpty()) {
        MSG(QStringLiteral("The inventory file was busy. Please try again later. Extended "
                           "message follows:\r\r") +
                QStringLiteral("Server Status: ") + file + QStringLiteral(" not found"),
            QStringLiteral("FILE BUSY"));
        return;
    }
    DBSERVER inventory(found, true, false);
    inventory.GoTop();
    if (!inventory.Used() || inventory.HasStatus()) {
        MSG(QStringLiteral("The inventory file was busy. Please try again later. Extended "
                           "message follows:\r\r") +
                QStringLiteral("Server Status: ") + inventory.Status(),
            QStringLiteral("FILE BUSY"));
        inventory.Close();
        return;
    }
    DialogText.clear();
    DialogNumber = 0;
    if (controls::windowAvailable(QStringLiteral("INVENTORYFIND"), QStringLiteral("Find")))
        controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{&inventory});
    const quint32 chosen = quint32(DialogNumber);
    DialogText.clear();
    DialogNumber = 0;
    if (chosen == 0 || !inventory.GoTo(chosen))
        return;
    if (inventory.FieldGet(QStringLiteral("ITEMTYPE"))
            .toString()
            .toUpper()
            .contains(QLatin1String("MATRIX"))) {
        MSG(trimmedField(inventory, "PROD") +
                QStringLiteral("\rThis\tis\t identified\t as a matrix item. It\t cannot be used "
                               "for recurrent billings, which are best used for things like "
                               "support services and membership fees."),
            QStringLiteral("SORRY"));
        return;
    }
    const QString code = trimmedField(inventory, "PLU");
    if (auto *edit = control<QLineEdit>(this, "BILLITEM"))
        edit->setText(code);
    if (RECLOCK(this, *clients, 5)) {
        clients->FieldPut(QStringLiteral("BILLITEM"), code);
        clients->Unlock(clients->RecNo());
        clients->Commit();
    }
}

void HISTORYTAB::APPLYBILLING()
{
    DBSERVER *clients = Server();
    if (!clients)
        return;
    if (!MSG_OC(QStringLiteral("These changes are permanent unless you have a fresh backup. Are "
                               "you sure you want to apply this recurrent billing to all flagged "
                               "clients?"),
                QStringLiteral("CAUTION")))
        return;
    // The values as the page's controls hold them, typed or stored.
    auto text = [this](const char *name) {
        auto *edit = control<QLineEdit>(this, name);
        return edit ? edit->text() : QString();
    };
    const QVariant next = controls::fieldValue(text("NEXTBILL"), 'D');
    const int every = text("BILLEVERY").trimmed().toInt();
    auto *dmyList = control<QComboBox>(this, "DMY");
    const QString dmy = dmyList ? dmyList->currentText() : QString();
    const QString item = text("BILLITEM").trimmed();
    auto *activeBox = control<QCheckBox>(this, "NOWACTIVE");
    const bool active = activeBox && activeBox->isChecked();

    const quint32 noted = clients->RecNo();
    BusyPointer busy;
    clients->SuspendNotification();
    int changed = 0;
    for (clients->GoTop(); !clients->EOF_(); clients->Skip(1)) {
        if (!clients->FieldGet(QStringLiteral("PR")).toBool())
            continue;
        if (!RECLOCK(this, *clients, 5))
            continue;
        clients->FieldPut(QStringLiteral("NEXTBILL"), next);
        clients->FieldPut(QStringLiteral("BILLEVERY"), every);
        clients->FieldPut(QStringLiteral("DMY"), dmy);
        clients->FieldPut(QStringLiteral("NOWACTIVE"), active);
        clients->FieldPut(QStringLiteral("BILLITEM"), item);
        clients->Unlock(clients->RecNo());
        ++changed;
        STATBAR(QStringLiteral("Client records changed: ") + QString::number(changed));
    }
    clients->Skip(0);
    clients->Commit();
    clients->GoTo(noted);
    clients->ResetNotification();
    clients->GoTo(noted);
    busy.done();
    if (changed > 0)
        MSG(QString::number(changed) +
                QStringLiteral(" client records updated for recurrent billing. "),
            QStringLiteral("DONE"));
    else
        MSG(QStringLiteral("No flagged clients found."), QStringLiteral("END OF SEARCH"));
    clients->Commit();
}

void HISTORYTAB::HB_HISTORYTAB()
{
    TVHELP(this, QStringLiteral("Client History Tab"));
}

// --- Options ---------------------------------------------------------------------

OPTIONSTAB::OPTIONSTAB(QWidget *owner, int controlId, DBSERVER *server)
    : controls::RecordPage(owner, QStringLiteral("OPTIONSTAB"), controlId, QSize(619, 260))
{
    setUpNameFields(this);
    if (auto *ship = control<QPlainTextEdit>(this, "SHIPTO"))
        ship->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picture_ = control<QLabel>(this, "BMPPICT");
    if (picture_) {
        // The box is the 411 x 284 pixels that a photo is fitted into, which
        // its dialog units give only in the resource's own font.
        picture_->setAlignment(Qt::AlignCenter);
        const QRect box = picture_->geometry();
        picture_->setGeometry(box.x(), box.y(),
                              qMin(controls::kPictureBoxWidth, width() - box.x() - 4),
                              qMin(controls::kPictureBoxHeight, height() - box.y() - 24));
    }
    path_ = controls::namedControl<PBFILESLE>(this, "PICPATH");
    const std::pair<const char *, int> levels[] = {
        {"RBREGULAR", 1}, {"RBLEVEL2", 2}, {"RBLEVEL3", 3}, {"RBLEVEL4", 4}};
    for (const auto &[name, level] : levels)
        if (auto *button = control<QRadioButton>(this, name))
            connect(button, &QRadioButton::clicked, this, [this, level = level] {
                if (Server() && !Server()->EOF_())
                    putField(QStringLiteral("PRICELEVEL"), level);
            });
    makeArrows({}, {});
    setBindMemoEdits(true);
    if (server)
        Use(server);
    POSTINIT();
}

void OPTIONSTAB::POSTINIT()
{
    LGETPHOTOS = false;
    // A name read from the setup record is padded with blanks: one of
    // blanks only is no name.
    if (const QString name = SaleTax1Name.trimmed(); !name.isEmpty())
        if (auto *box = control<QCheckBox>(this, "EXEMPTTAX1"))
            box->setText(name);
    if (const QString name = SaleTax2Name.trimmed(); !name.isEmpty())
        if (auto *box = control<QCheckBox>(this, "EXEMPTTAX2"))
            box->setText(name);
    path_->FILTER(QStringList{QStringLiteral("*.*"), QStringLiteral("*.*")});
    path_->FILTERDESCRIPTION(QStringList{QStringLiteral("Images Only")});
}

QVariant OPTIONSTAB::RADIOBUTTONGROUP1() const
{
    for (const char *name : {"RBREGULAR", "RBLEVEL2", "RBLEVEL3", "RBLEVEL4"})
        if (auto *button = findChild<QRadioButton *>(QString::fromLatin1(name));
            button && button->isChecked()) {
            QString value = QString::fromLatin1(name).toLower();
            value[2] = value[2].toUpper();
            return QStringLiteral("rb") + value.mid(2);
        }
    return {};
}

void OPTIONSTAB::NOTIFY(int code, const QVariant &description)
{
    RecordPage::NOTIFY(code, description);
    if (code <= DBSERVER::NoticeIntentToMove)
        return;
    BusyPointer busy;
    if (LGETPHOTOS)
        GETPHOTOBUTTON();
    showPriceLevel();
}

void OPTIONSTAB::showPriceLevel()
{
    const int level = Server() && !Server()->EOF_()
                          ? int(Server()->FieldGet(QStringLiteral("PRICELEVEL")).toDouble())
                          : 0;
    const char *name = level == 4   ? "RBLEVEL4"
                       : level == 3 ? "RBLEVEL3"
                       : level == 2 ? "RBLEVEL2"
                                    : "RBREGULAR";
    if (auto *button = control<QRadioButton>(this, name))
        button->setChecked(true);
}

QString OPTIONSTAB::displayPath(const QString &path)
{
    // A program folder on a drive past F reads the photos from its own
    // drive: the stored path's drive letter gives way to the folder's. A
    // folder without a drive letter (a path of this platform) has no drive
    // to give, and the stored path is used as it is.
    const QString folder = ProgramFolder;
    QString shown = path;
    if (folder.size() >= 2 && folder[1] == QLatin1Char(':') && folder[0].isLetter() &&
        !QStringLiteral("CDEF").contains(folder[0].toUpper()))
        shown = (folder.left(1) + path.mid(1)).trimmed();
    return platform::localPath(shown);
}

void OPTIONSTAB::hidePicture()
{
    if (!picture_)
        return;
    picture_->hide();
    picture_->clear();
}

void OPTIONSTAB::GETPHOTOBUTTON()
{
    const QString path = path_->text().trimmed();
    if (path.isEmpty()) {
        hidePicture();
        image_ = QImage();
        return;
    }
    const QString shown = displayPath(path);
    LGETPHOTOS = true;
    image_ = QImage();
    if (!controls::isPictureFileName(shown)) {
        hidePicture();
        return;
    }
    BusyPointer busy;
    DBSERVER *t = Server();
    if (t && !t->EOF_() && path.toUpper() != trimmedField(*t, "PICPATH").toUpper() &&
        RECLOCK(this, *t, 10)) {
        t->FieldPut(QStringLiteral("PICPATH"), path);
        t->Commit();
        t->Unlock(t->RecNo());
    }
    hidePicture();
    if (platform::findFile(shown).isEmpty()) {
        path_->clear();
        path_->setModified(false);
        return;
    }
    // A file that cannot be read as a picture shows as none.
    image_ = controls::loadPicture(shown);
    if (!image_.isNull() && picture_) {
        picture_->setPixmap(QPixmap::fromImage(image_));
        picture_->show();
    }
}

void OPTIONSTAB::HB_OPTIONSTAB()
{
    TVHELP(this, QStringLiteral("Client Options Tab"));
}
