// The address entry wizard: what a selection gives each box, the tagged
// text ACCEPT leaves, and the client dialog taking it into the record.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "client_station.h"
#include "register/client/addrwiz.h"
#include "register/client/clientnew.h"

namespace
{

// Adds nothing to the station fixture; the separate name groups the wizard's tests.
class AddressWizard : public ClientStation
{
};

// Selects `part` of the paste area's text and presses the element's button.
void take(ADDRWIZ &w, const QString &part, const QString &element)
{
    // The plain text has one character for each position in the document, line breaks included, so
    // an index into it serves as a cursor position.
    const QString text = w.MULTILINEEDIT1->toPlainText();
    const qsizetype at = text.indexOf(part);
    // A fatal assertion leaves this helper and not the test that called it, so the caller still
    // runs its own check on the box.
    ASSERT_GE(at, 0) << part.toStdString();
    QTextCursor cursor(w.MULTILINEEDIT1->document());
    cursor.setPosition(int(at));
    // The first setPosition moves both ends of the cursor; keeping the anchor here stretches a
    // selection from `at` to the end of `part`.
    cursor.setPosition(int(at + part.size()), QTextCursor::KeepAnchor);
    w.MULTILINEEDIT1->setTextCursor(cursor);
    w.GETADDRITEM(element);
}

TEST_F(AddressWizard, SelectionsAreCleanedCutAndCased)
{
    ADDRWIZ w(nullptr);
    w.MULTILINEEDIT1->setPlainText("bartholomew-johnston smith\n12 Main St\napt 4\n"
                                   "springfield, il\nann_b@Example.com\nx'#\nEXT 123456\n,");
    struct Case {
        QString part, element, box;
    };
    // The first name is cut at 12 characters, the comma, quote and hash are dropped, and the line
    // break goes without a blank in its place, giving "Stapt". The state is raised to capitals
    // while the e-mail keeps its case.
    const Case cases[] = {
        {"bartholomew-johnston", "fname", "Bartholomew-"},
        {"12 Main St\napt 4", "addr1", "12 Main Stapt 4"},
        {"springfield,", "city", "Springfield"},
        {"ann_b@Example.com", "email", "ann_b@Example.com"},
        {"il", "state", "IL"},
        {"123456", "ext", "123456"},
        {"x'#", "company", "X"},
    };
    // One wizard serves every case, so the boxes fill up round by round and ACCEPT below reads
    // them together.
    for (const Case &c : cases) {
        take(w, c.part, c.element);
        EXPECT_EQ(w.box(c.element)->text(), c.box) << c.element.toStdString();
    }
    // Nothing selected, or a lone comma: the box keeps its text.
    take(w, "bartholomew", "lname");
    // Moving the cursor without an anchor drops the selection the previous call left, so the
    // button finds nothing selected.
    w.MULTILINEEDIT1->moveCursor(QTextCursor::End);
    w.GETADDRITEM("lname");
    take(w, ",", "lname");
    EXPECT_EQ(w.box("lname")->text(), "Bartholomew");

    // ACCEPT: the boxes in order, each through the accept clean-up; a box of
    // removed characters only is sent empty.
    w.box("fax")->setText("~~~");
    // Blanks only count as not filled in: country gets no tag at all, whereas fax had text before
    // the clean-up and so gets an empty pair.
    w.box("country")->setText("  ");
    w.OKBUTTON();
    // The accept clean-up goes further than the selection did: the underscore the e-mail box still
    // held is removed, so ann_b arrives as annb.
    EXPECT_EQ(DialogText, "<fname>Bartholomew-</fname><lname>Bartholomew</lname>"
                          "<company>X</company><addr1>12 Main Stapt 4</addr1>"
                          "<city>Springfield</city><state>IL</state><ext>123456</ext>"
                          "<fax></fax><email>annb@Example.com</email>");
    EXPECT_EQ(ADDR_PARSE(DialogText, "city"), "Springfield");
    // An empty pair (fax) and a missing tag (zip) both parse as a single blank.
    EXPECT_EQ(ADDR_PARSE(DialogText, "fax"), " ");
    EXPECT_EQ(ADDR_PARSE(DialogText, "zip"), " ");
    // The text is shared with the dialogs and outlives the wizard, so it is emptied for whatever
    // runs next.
    DialogText.clear();
}

TEST_F(AddressWizard, TheClientDialogTakesTheFilledElementsOnly)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos);
    dialogs.then([](QDialog *d) {
        auto *dialog = qobject_cast<POSCLIENTNEW *>(d);
        // Cancel leaves everything.
        dialog->box("CITY")->setText("Springfield");
        return 0;
    });
    pos->NEWCLIENT("Edit Client");
    // The unlocked round comes first and saves the record; the locked round then shows that a
    // refused lock leaves the boxes as they were.
    for (const bool locked : {false, true}) {
        dialogs.then([&](QDialog *d) {
            auto *dialog = qobject_cast<POSCLIENTNEW *>(d);
            // Queued from inside the client dialog's own handler, because ADDWIZ opens the wizard
            // while that dialog is still up.
            dialogs.then([](QDialog *wizard) {
                auto *w = qobject_cast<ADDRWIZ *>(wizard);
                QTest::keyClicks(w->box("zip"), "ab1 2cd");
                w->box("ext")->setText("123456");
                w->box("title")->setText("Dr");
                w->OKBUTTON();
                return w->result();
            });
            // Declared outside the branch so that the other station's lock lasts through ADDWIZ.
            std::unique_ptr<DBSERVER> other;
            if (locked) {
                other = std::make_unique<DBSERVER>(tablePath(StoreTable::Clients), true, false);
                other->GoTo(client);
                EXPECT_TRUE(other->RLock());
                messages.answer(MessageReply::Cancel);
            }
            dialog->ADDWIZ();
            if (locked) {
                EXPECT_EQ(messages.last().text, "POS Client Edit - Record Lock Failed");
                // The first round saved an empty ZIP, so an empty box here means nothing was taken
                // from the wizard.
                EXPECT_EQ(dialog->box("ZIP")->text(), "");
                other.reset();
            } else {
                EXPECT_EQ(dialog->box("ZIP")->text(), "AB1 2CD");
                // The wizard hands over six digits and the client's box keeps the first four.
                EXPECT_EQ(dialog->box("EXT")->text(), "1234");
                // The wizard's last name was left empty, so the client's own name stays.
                EXPECT_EQ(dialog->box("LNAME")->text(), "Archer");
                // Save, so the second round starts from the stored record.
                dialog->box("ZIP")->clear();
                dialog->OKBUTTON();
            }
            // The wizard's text is used up in both rounds, also when the lock failed.
            EXPECT_TRUE(DialogText.isEmpty());
            return d->result();
        });
        pos->NEWCLIENT("Edit Client");
        if (!locked) {
            EXPECT_EQ(field(StoreTable::Clients, client, "TITLE").toString().trimmed(), "Dr");
            EXPECT_EQ(field(StoreTable::Clients, client, "EXT").toString(), "1234");
        }
    }
}

} // namespace
