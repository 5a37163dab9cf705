/*
 * Moves the suppliers table to a record that matches the text typed in the dialog. Typing runs
 * EDITCHANGE, which seeks at once when the table already stands in the order of the chosen name or
 * company field; FINDNEXTBUTTON starts a new search or continues past the current record.
 * LFIRSTTIME chooses between those two: a changed text or another field sets it, and a finished
 * FINDNEXTBUTTON clears it. Both searches run with the table's notices suspended, then go to the
 * found record once more with notices on. NLASTFIND keeps the record left by the last hit, for
 * FINDPREVBUTTON.
 */
#include "inventory/supplierfind.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/pendingedit.h"
#include "controls/windowhelpers.h"
#include "tables/dbserver.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// These strings are the entries of the dialog's list and also the values the searches compare, so
// both uses share one spelling. Their sequence in AFINDFIELDS matters too: the settings keep the
// 1-based position, so after a reordering a stored 3 would no longer mean Phone.
const QString LastName = QStringLiteral("Last Name");
const QString Company = QStringLiteral("Company");
const QString Phone = QStringLiteral("Phone");
const QString EmailAddress = QStringLiteral("Email Address");

// The orders of the suppliers table's index that new searches use.
constexpr int LastNameOrder = 1;
constexpr int CompanyOrder = 2;
constexpr int EmailOrder = 7;

QString fieldText(const DBSERVER &table, const char *name)
{
    return table.FieldGet(QLatin1String(name)).toString();
}

} // namespace

// Keeps only 0 to 9, so the way a phone number is punctuated does not matter: "(555) 010-2000"
// gives "5550102000".
QString NUMBERSONLY(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// Tests the current record first, so a caller continuing a search must step past the last match
// before calling. Only the field is turned to upper case here; a text with small letters in it
// would match no name, company or e-mail address.
bool MYCLIENTLOCATE(const QString &fieldName, const QString &searchText, DBSERVER &table)
{
    // The prefix must agree character for character, so a blank typed after "SMITH" would miss a
    // field holding just "Smith".
    const QString text = trimTrailingBlanks(searchText);
    const QString digits = NUMBERSONLY(searchText);
    auto matches = [&]() -> bool {
        if (fieldName == LastName)
            return fieldText(table, "LNAME").toUpper().left(text.size()) == text;
        if (fieldName == Company)
            return fieldText(table, "COMPANY").toUpper().left(text.size()) == text;
        // Every string contains the empty one, so without the first test a text such as "ABC"
        // would match whichever record comes first. The digits may lie anywhere: "0102" is found
        // in "(555) 010-2000".
        if (fieldName == Phone)
            return !digits.isEmpty() && NUMBERSONLY(fieldText(table, "WORKPHONE")).contains(digits);
        if (fieldName == EmailAddress)
            return fieldText(table, "EMAIL").toUpper().contains(text);
        return false;
    };
    while (!table.EOF_()) {
        if (matches())
            return true;
        if (!table.Skip(1))
            break;
    }
    return false;
}

SUPPLIERFINDDIALOG::SUPPLIERFINDDIALOG(QWidget *owner, DBSERVER *table)
    : QDialog(owner), OSERVER(table)
{
    setObjectName(QStringLiteral("SUPPLIERFINDDIALOG"));
    setModal(true);
    controls::buildDialog(QStringLiteral("SUPPLIERFINDDIALOG"), this, this);
    keepTitleAndCloseBoxOnly(this);
    list_ = findChild<QComboBox *>(QStringLiteral("SEARCHLISTBOX"));
    edit_ = findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    next_ = findChild<QPushButton *>(QStringLiteral("FINDNEXTBUTTON"));
    prev_ = findChild<QPushButton *>(QStringLiteral("FINDPREVBUTTON"));
    next_->setEnabled(false);
    prev_->setEnabled(false);

    AFINDFIELDS << LastName << Company << Phone << EmailAddress;
    list_->addItems(AFINDFIELDS);
    LFIRSTTIME = true;

    const int remembered = SettingsIni ? static_cast<int>(NUMERIC(SettingsIni->GETSTRING(
                                             QStringLiteral("CLIENT"), QStringLiteral("Find By"))))
                                       : 0;
    // The stored position counts from 1 and the list from 0, so 3 selects index 2, Phone. Without
    // settings, or with a value outside 1 to 4, the table's present order decides between Company
    // and Last Name.
    if (remembered >= 1 && remembered <= int(AFINDFIELDS.size())) {
        NFINDTARGETFIELD = remembered;
        list_->setCurrentIndex(remembered - 1);
    } else if (OSERVER && OSERVER->OrderNumber() == CompanyOrder) {
        list_->setCurrentIndex(1);
        SSEARCHTARGET = Company;
    } else {
        list_->setCurrentIndex(0);
        SSEARCHTARGET = LastName;
    }
    connect(edit_, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
    edit_->setFocus();
}

void SUPPLIERFINDDIALOG::EDITCHANGE()
{
    if (!OSERVER)
        return;
    const quint32 before = OSERVER->RecNo();
    const QString text = edit_->text();
    const QString typed = text.trimmed().toUpper();
    // Compared trimmed and in upper case, so retyping "smith" as "Smith" is no new text and a
    // search under way can still be continued.
    const bool changed = typed != CSEARCH;
    if (changed) {
        LFIRSTTIME = true;
        CSEARCH = typed;
    }
    next_->setEnabled(!text.isEmpty());
    // Searching as the user types needs the order of the chosen field.
    const QString field = list_->currentText();
    const int order = OSERVER->OrderNumber();
    // Typing does not switch the order, it only uses the one in force; for other fields or orders
    // the search waits for FINDNEXTBUTTON.
    const bool asTyped = !text.isEmpty() && ((field == LastName && order == LastNameOrder) ||
                                             (field == Company && order == CompanyOrder));
    if (!asTyped) {
        if (changed)
            OSERVER->GoTop();
        return;
    }
    // The supplier window follows only to a supplier found. A text no key
    // begins with leaves the table on the supplier the window shows, so
    // that what is typed there next goes into that supplier. The search
    // moves the table without telling the window: what is still being typed
    // there goes first into the supplier it was typed on.
    if (!controls::takePendingEdit(parentWidget()))
        return;
    OSERVER->SuspendNotification();
    if (changed)
        OSERVER->GoTop();
    const bool found = OSERVER->Seek(text.toUpper(), true);
    if (!found)
        OSERVER->GoTo(before);
    OSERVER->ResetNotification();
    if (found) {
        // Going to the record once more with notices on shows it in the
        // supplier window.
        OSERVER->GoTo(OSERVER->RecNo());
        // Each hit while typing counts as a search of its own: if "S" moves from record 5 to 12
        // and "SM" from 12 to 30, going back leads to 12.
        NLASTFIND = before;
        prev_->setEnabled(true);
    }
}

bool SUPPLIERFINDDIALOG::FINDNEXTBUTTON()
{
    if (!OSERVER)
        return false;
    const QString field = list_->currentText();
    const quint32 before = OSERVER->RecNo();
    const QString search = edit_->text().toUpper();
    CSEARCH = search;

    bool found = false;
    bool newSearch = false;
    {
        OSERVER->SuspendNotification();
        BusyPointer busy;
        // A continued scan makes sense only within one field, so choosing another starts over.
        if (field != SSEARCHTARGET)
            LFIRSTTIME = true;
        SSEARCHTARGET = field;
        newSearch = LFIRSTTIME;
        if (newSearch) {
            // The order set here stays in force afterwards. Continued searches then meet the
            // matches in that order, and later typing in the name or company field can seek at
            // once.
            auto seekIn = [&](int order) {
                OSERVER->SetOrder(order);
                OSERVER->GoTop();
                return OSERVER->Seek(search);
            };
            if (field == LastName)
                found = seekIn(LastNameOrder);
            else if (field == Company)
                found = seekIn(CompanyOrder);
            else if (field == EmailAddress)
                found = seekIn(EmailOrder);
            else if (field == Phone) {
                // Phone numbers are scanned from the top in whatever order the table has.
                OSERVER->GoTop();
                found = MYCLIENTLOCATE(field, search, *OSERVER);
            }
        } else {
            // The table still stands on the last match, which the scan would otherwise find again.
            OSERVER->Skip(1);
            found = MYCLIENTLOCATE(field, search, *OSERVER);
        }
        OSERVER->ResetNotification();
    }

    if (found) {
        // Going to the record once more with notices on shows it in the
        // supplier window.
        OSERVER->GoTo(OSERVER->RecNo());
        NLASTFIND = before;
        prev_->setEnabled(true);
    } else {
        // A failed search may have left the table elsewhere or at its end; this returns it to the
        // record it came from.
        OSERVER->GoTo(before);
        if (newSearch) {
            showMessageBox(this, MessageIcon::Warning, MessageButtons::Ok, QStringLiteral("FIND"),
                           QStringLiteral("No client record found with ") + search +
                               QStringLiteral(" in the ") + field);
        } else {
            MSG(QStringLiteral("No more matching client records found."),
                QStringLiteral("END OF SEARCH"));
            LFIRSTTIME = false;
            accept();
            return false;
        }
    }
    LFIRSTTIME = false;
    edit_->setFocus();
    return found;
}

void SUPPLIERFINDDIALOG::FINDPREVBUTTON()
{
    // Zero means that no search has succeeded yet. Only one record is kept, so the button goes off
    // after one use.
    if (OSERVER && NLASTFIND > 0) {
        OSERVER->GoTo(NLASTFIND);
        prev_->setEnabled(false);
    }
    edit_->setFocus();
}

void SUPPLIERFINDDIALOG::CANCELBUTTON()
{
    // An entry not in the list gives -1 + 1 = 0, which is not written. Phone, at index 2, is
    // stored as 3, and an unchanged choice causes no write.
    const int position = int(AFINDFIELDS.indexOf(list_->currentText())) + 1;
    if (position != NFINDTARGETFIELD) {
        NFINDTARGETFIELD = position;
        if (position > 0 && SettingsIni)
            SettingsIni->WRITESTRING(QStringLiteral("CLIENT"), QStringLiteral("Find By"),
                                     QString::number(position));
    }
    reject();
}

void SUPPLIERFINDDIALOG::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handling of Escape would reject the dialog directly and the chosen field would
    // not be stored.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CANCELBUTTON();
        return;
    }
    QDialog::keyPressEvent(event);
}
