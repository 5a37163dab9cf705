// The address entry wizard, its tagged text and the client dialog's
// ADDWIZ that applies it.
#include "register/client/addrwiz.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windows.h"
#include "register/client/clientnew.h"
#include "register/sale/captionfit.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

// Turns a pasted block of address text into client fields through a short tagged text. In the
// wizard, selected text is cleaned and cut to an element's length before it goes into that
// element's box; accepting strings the filled boxes together as tagged values in the shared
// DialogText. ADDWIZ on the client window opens the wizard, then locks the client record and
// writes each element it finds there. The static table below drives both sides: it ties an element
// name to its wizard box, length, case rule and record field.
const QList<AddressElement> &addressElements()
{
    static const QList<AddressElement> elements = {
        {"fname", "SLEFNAME", "PBFNAME", 12, 1, "FNAME"},
        {"lname", "SLELNAME", "PBLNAME", 16, 1, "LNAME"},
        {"title", "SLETITLE", "PBTITLE", 30, 1, "TITLE"},
        {"company", "SLECOMPANY", "PBCOMPANY", 30, 0, "COMPANY"},
        {"addr1", "SLEADDR1", "PBADDR1", 30, 0, "ADDR1"},
        {"addr2", "SLEADDR2", "PBADDR2", 30, 0, "ADDR2"},
        {"city", "SLECITY", "PBCITY", 18, 1, "CITY"},
        {"state", "SLESTATE", "PBSTATE", 15, 2, "STATE"},
        {"zip", "SLEZIP", "PBZIP", 10, 2, "ZIP"},
        {"country", "SLECOUNTRY", "PBCOUNTRY", 20, 2, "COUNTRY"},
        {"phone", "SLEPHONE", "PBPHONE", 16, 0, "WORKPHONE"},
        {"ext", "SLEEXT", "PBEXT", 16, 0, "EXT"},
        {"fax", "SLEFAX", "PBFAX", 16, 0, "FAX"},
        {"mobile", "SLEMOBILE", "PBMOBILE", 16, 0, "HOMEPHONE"},
        {"email", "SLEEMAIL", "PBEMAIL", 100, 0, "EMAIL"},
    };
    return elements;
}

namespace
{

const AddressElement *elementNamed(const QString &name)
{
    for (const AddressElement &e : addressElements())
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

} // namespace

// Returns the value between an element's tags, or a single blank when the element is missing,
// unclosed or empty. For "<city>Reno</city>" and "city", the key "city>" is found at 1, the value
// starts at 6 and the closing tag at 10, giving "Reno".
QString ADDR_PARSE(const QString &text, const QString &element)
{
    const QString key = element + QLatin1Char('>');
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return QStringLiteral(" ");
    const qsizetype close = text.indexOf(QStringLiteral("</") + key);
    const qsizetype start = at + key.size();
    if (close < 0 || close <= start)
        return QStringLiteral(" ");
    return text.mid(start, close - start);
}

QString addressItemText(const QString &selection, const AddressElement &element)
{
    // Line breaks are removed by the clean-up, so lines run together.
    QString text = CLEANSTR2(trimBlanks(selection));
    if (text.isEmpty())
        return text;
    // The cut is made after trimming, so leading blanks don't use up the length. Rule 2 then turns
    // a state "nv" into "NV"; rule 0 leaves the case as selected.
    text = text.left(element.length);
    if (element.caseRule == 1)
        text = properCase(text);
    else if (element.caseRule == 2)
        text = text.toUpper();
    return text;
}

ADDRWIZ::ADDRWIZ(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ADDRWIZ"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("ADDRWIZ"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("Address Entry Wizard"));
    MULTILINEEDIT1 = controls::namedControl<QPlainTextEdit>(this, "MULTILINEEDIT1");
    MULTILINEEDIT1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With no default button, Enter in a box does not press one and close the wizard early.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    POSTINIT();
}

QLineEdit *ADDRWIZ::box(const QString &element) const
{
    const AddressElement *e = elementNamed(element);
    return controls::namedControl<QLineEdit>(const_cast<ADDRWIZ *>(this), e ? e->box : "SLENONE");
}

void ADDRWIZ::GETADDRITEM(const QString &element)
{
    const AddressElement *e = elementNamed(element);
    // An unknown element is ignored, and a selection that cleans to nothing leaves the box as it
    // was.
    if (!e)
        return;
    // The paragraph separator of a selection across lines is a line break.
    const QString selected =
        MULTILINEEDIT1->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
    const QString text = addressItemText(selected, *e);
    if (!text.isEmpty())
        box(element)->setText(text);
}

void ADDRWIZ::OKBUTTON()
{
    DialogText.clear();
    for (const AddressElement &e : addressElements()) {
        const QString value = box(QString::fromLatin1(e.name))->text();
        // A blank box gets no tag at all, which is how ADDWIZ knows to leave that record field
        // alone.
        if (trimBlanks(value).isEmpty())
            continue;
        const QString name = QString::fromLatin1(e.name);
        DialogText += QLatin1Char('<') + name + QLatin1Char('>') + CLEANSTRING2(value) +
                      QStringLiteral("</") + name + QLatin1Char('>');
    }
    QUITBUTTON();
}

// Closes with the same result code as OKBUTTON, so the caller tells the two apart only by whether
// DialogText holds anything.
void ADDRWIZ::QUITBUTTON()
{
    done(QDialog::Accepted);
}

void POSCLIENTNEW::ADDWIZ()
{
    if (!OCLIENT)
        return;
    // Cleared before opening, so leftover text is not taken for an address when the wizard is
    // quit.
    DialogText.clear();
    controls::openWindow(QStringLiteral("ADDRWIZ"), this);
    if (!DialogText.isEmpty()) {
        // The table is put on this window's record before locking, so the lock and the writes
        // concern the same client.
        OCLIENT->GoTo(NRECNO);
        if (!RECLOCK(this, *OCLIENT, 10)) {
            MSG(QStringLiteral("POS Client Edit - Record Lock Failed"));
        } else {
            static const char *const order[] = {"fname", "lname", "title", "company", "addr1",
                                                "addr2", "city",  "state", "zip",     "country",
                                                "email", "phone", "ext",   "fax",     "mobile"};
            for (const char *name : order) {
                const QString element = QString::fromLatin1(name);
                // This test must come before ADDR_PARSE, whose blank for a missing element would
                // otherwise overwrite the field.
                if (!DialogText.contains(QLatin1Char('<') + element + QLatin1Char('>')))
                    continue;
                // Never null here, since each name in the list above is also in the element table.
                const AddressElement *e = elementNamed(element);
                const QString value = ADDR_PARSE(DialogText, element);
                const QString field = QString::fromLatin1(e->field);
                // The title has no box of its own; it goes to the record only.
                if (field != QLatin1String("TITLE"))
                    box(field)->setText(value);
                // The box shows what the record now holds.
                if (OCLIENT->FieldPut(field, value) && field != QLatin1String("TITLE"))
                    shown_.insert(field, box(field)->text());
            }
        }
    }
    DialogText.clear();
}
