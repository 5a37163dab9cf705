// The Detail, History and Options pages of the client window, driven through
// the window: typing rules, stepping, the commit before a move, the "Go"
// buttons, Update Clients, the documents and find buttons, price levels and
// photos.
#include "clients/clientpages.h"
#include "clients_fixture.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "controls/pathfields.h"
#include "controls/photos.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "support/manual_clock.h"
#include "support/recorded_addresses.h"
#include "support/scoped_window.h"
#include "tables/mkfiles.h"

#include "support/named_child.h"
#include "support/shown_picture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace
{

// The tests act on the pages inside a real client window and compare two things: what a page
// shows, and what a separate table object then reads from the clients table.
class ClientPagesTest : public ClientsTest
{
  protected:
    void SetUp() override
    {
        ClientsTest::SetUp();
        // The clients become records 1 to 3 in last-name order, which the tests rely on when they
        // call GoTo(2) for BROWN. ADAMS and CLARK are flagged, BROWN is not, and all three start
        // without an account number.
        fill({{"Ann", "ADAMS", "", "A1", true},
              {"Bob", "BROWN", "", "B2", false},
              {"Cy", "CLARK", "", "C3", true}});
        ASSERT_NE(open(), nullptr);
    }
    // Typing and focus need a visible window and the right page in front. Detail is tab 1, History
    // 2 and Options 3.
    void show(int tab)
    {
        window->show();
        testsupport::namedChild<QTabWidget>(window, "CUSTOMERTABS")->setCurrentIndex(tab);
    }
    // The table is opened anew for each call, so the result is what was stored and not what a page
    // still holds in its fields. The name must match the stored case exactly. An unknown name
    // gives an empty QVariant, which reads as "" or 0, so a check for an empty value also holds
    // when the client isn't found.
    QVariant stored(const char *lname, const char *field)
    {
        DBSERVER t(tablePath(StoreTable::Clients));
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            if (t.FieldGet(QStringLiteral("LNAME")).toString().trimmed() == QLatin1String(lname))
                return t.FieldGet(QString::fromLatin1(field));
        return {};
    }
    // This gives null when the page has no child of that name and type, and most callers use the
    // result unchecked. Searching one page only keeps fields of the same name on other pages out.
    template <class T> T *on(QWidget *page, const char *name)
    {
        return page->findChild<T *>(QString::fromLatin1(name));
    }
    ManualClock clock;
    ScopedService<Clock> clockInUse{clock};
};

TEST_F(ClientPagesTest, DetailTypingRulesAndTheCommitBeforeAMove)
{
    CLIENTTAB *detail = testsupport::onlyChild<CLIENTTAB>(window);
    show(1);
    // The two lists pair up by field. The name and the city get a capital first letter only, so
    // "new york" becomes "New york", while the state and the client type are raised as a whole.
    const std::pair<const char *, const char *> typed[] = {
        {"LNAME", "adamson"}, {"CITY", "new york"}, {"STATE", "on"}, {"CLIENTTYPE", "vip"}};
    const std::pair<const char *, const char *> shown[] = {
        {"LNAME", "Adamson"}, {"CITY", "New york"}, {"STATE", "ON"}, {"CLIENTTYPE", "VIP"}};
    for (const auto &[name, text] : typed) {
        auto *edit = on<QLineEdit>(detail, name);
        edit->setFocus();
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    for (const auto &[name, text] : shown)
        EXPECT_EQ(on<QLineEdit>(detail, name)->text(), text) << name;
    // Six characters are typed and the field keeps four.
    QTest::keyClicks(on<QLineEdit>(detail, "EXT"), "123456");
    EXPECT_EQ(on<QLineEdit>(detail, "EXT")->text().size(), 4);

    // The edit still has the focus: ">" stores it in the client left.
    detail->OCCDOWNBUTTON()->click();
    EXPECT_EQ(last(), "BROWN");
    // The record is looked up as "Adamson", because the last name was changed by the same typing
    // and stored with the rest.
    EXPECT_EQ(stored("Adamson", "STATE").toString().trimmed(), "ON");
    EXPECT_EQ(stored("Adamson", "CITY").toString().trimmed(), "New york");
    EXPECT_EQ(on<QLineEdit>(detail, "LNAME")->text(), "BROWN");

    // Esc in a field leaves the window open.
    QTest::keyClick(on<QLineEdit>(detail, "FNAME"), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

// The History page's credit limit and billing counts take digits and
// nothing else: no sign, no decimal point, no letter.
TEST_F(ClientPagesTest, HistoryNumberFieldsTakeDigitsOnly)
{
    HISTORYTAB *history = testsupport::onlyChild<HISTORYTAB>(window);
    show(2);
    // Each text has one or more characters that must be dropped on the way in, and each leaves
    // "12". A field that refused the whole text would fail as well.
    for (const char *name : {"CREDIT", "BILLEVERY", "BILLQTY", "BILLSSENT"}) {
        for (const char *typed : {"-12", "1.2", "1 x2"}) {
            SCOPED_TRACE(std::string(name) + " " + typed);
            auto *edit = on<QLineEdit>(history, name);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            EXPECT_EQ(edit->text().trimmed(), "12");
        }
    }
    // What was typed is stored in the client left.
    history->OCCDOWNBUTTON()->click();
    // CREDIT lost the focus when the next field took it, whereas BILLSSENT still had it when the
    // arrow was clicked, as click() does not move the focus. Together they cover both ways a typed
    // value reaches the table.
    EXPECT_EQ(stored("ADAMS", "CREDIT").toInt(), 12);
    EXPECT_EQ(stored("ADAMS", "BILLSSENT").toInt(), 12);
}

TEST_F(ClientPagesTest, ArrowsGreyAtBothEndsUntilTheOtherIsPressed)
{
    // The list type is spelled out because the three pages are pointers to different classes, from
    // which the loop could not deduce a common type.
    for (controls::RecordPage *page : std::initializer_list<controls::RecordPage *>{
             testsupport::onlyChild<CLIENTTAB>(window), testsupport::onlyChild<HISTORYTAB>(window),
             testsupport::onlyChild<OPTIONSTAB>(window)}) {
        // All three pages move the same table, so each round has to begin at the first client
        // again.
        window->OCLIENT()->GoTop();
        page->UPBUTTON();
        EXPECT_FALSE(page->OCCUPBUTTON()->isEnabled()) << page->className().toStdString();
        EXPECT_EQ(last(), "ADAMS");
        // From ADAMS two steps lead to CLARK, and the first of them has already enabled the up
        // arrow. The third step finds no further client, and only then does the down arrow go
        // grey: reaching the last client is not enough.
        page->DOWNBUTTON();
        page->DOWNBUTTON();
        EXPECT_TRUE(page->OCCUPBUTTON()->isEnabled());
        page->DOWNBUTTON();
        EXPECT_FALSE(page->OCCDOWNBUTTON()->isEnabled());
        EXPECT_EQ(last(), "CLARK");
        window->CLIENTGOTOP();
        EXPECT_FALSE(page->OCCDOWNBUTTON()->isEnabled()) << "stays grey after a move elsewhere";
        // The window is on ADAMS here, so this step up cannot move. It still enables the down
        // arrow, because the press counts and not the move.
        page->UPBUTTON();
        EXPECT_TRUE(page->OCCDOWNBUTTON()->isEnabled());
    }
}

TEST_F(ClientPagesTest, GoButtonsHandOnlyMailAndWebAddresses)
{
    RecordedAddresses addresses;
    CLIENTTAB *detail = testsupport::onlyChild<CLIENTTAB>(window);
    struct Case {
        const char *field;
        const char *value;
        const char *opened; // empty: nothing opened
        const char *title;  // the box shown, empty for none
    };
    const Case cases[] = {
        {"EMAIL", " a@b.c?attach=x&cc=d@e.f ", "mailto:a@b.c%3Fattach=x%26cc=d@e.f", ""},
        {"EMAIL", "nobody", "", "MISSING INFO"},
        {"EMAIL", "", "", "MISSING INFO"},
        {"WEBSITE", "www.x.com", "http://www.x.com", ""},
        {"WEBSITE", "https://shop.example.com/a", "https://shop.example.com/a", ""},
        {"WEBSITE", "file:///etc/passwd", "", "ERROR"},
        {"WEBSITE", "javascript:alert(1)", "", "ERROR"},
        {"WEBSITE", "", "", "ERROR"},
    };
    for (const Case &c : cases) {
        addresses.clear();
        messages.clear();
        // The value goes through the page's own write to the current client, so the buttons find
        // it where they would find a typed one.
        detail->write(QString::fromLatin1(c.field), QString::fromLatin1(c.value));
        if (QLatin1String(c.field) == QLatin1String("EMAIL"))
            detail->MAILBUTTON();
        else
            detail->WEBBUTTON();
        if (*c.opened) {
            ASSERT_EQ(addresses.opened().size(), 1) << c.value;
            // FullyEncoded keeps the percent codes visible in the comparison; another format could
            // show them decoded.
            EXPECT_EQ(addresses.opened().front().toString(QUrl::FullyEncoded), c.opened);
        } else {
            EXPECT_TRUE(addresses.opened().isEmpty()) << c.value;
        }
        // A case has either an address or a title, so an opened address must come with no box and
        // a refusal with exactly one.
        EXPECT_EQ(messages.count(), *c.title ? 1u : 0u) << c.value;
        if (*c.title) {
            EXPECT_EQ(messages.last().title, c.title);
        }
    }
    EXPECT_EQ(messages.last().text, "Error loading Windows Internet Explorer.");

    // A view with no client in it: both Go buttons say there is no address.
    window->OCLIENT()->SetFilter(QStringLiteral("LNAME = 'Z'"));
    // The move to the top is needed after setting the filter: with no client matching, it leaves
    // the table at its end, which the next line makes sure of.
    window->OCLIENT()->GoTop();
    ASSERT_TRUE(window->OCLIENT()->EOF_());
    messages.clear();
    detail->MAILBUTTON();
    detail->WEBBUTTON();
    ASSERT_EQ(messages.count(), 2u);
    // The two buttons are pressed in this order, so the first box belongs to the mail button and
    // the last one to the web button.
    EXPECT_EQ(messages.boxes().front().text, "Sorry - no valid email address found.");
    EXPECT_EQ(messages.last().title, "ERROR");
    EXPECT_TRUE(addresses.opened().isEmpty());
}

TEST_F(ClientPagesTest, UpdateClientsCopiesTheChargeShownToTheFlaggedClientsItCanLock)
{
    HISTORYTAB *history = testsupport::onlyChild<HISTORYTAB>(window);
    show(2);
    // BROWN supplies the charge without being flagged, so the test can tell the client copied from
    // apart from the clients copied to.
    window->OCLIENT()->GoTo(2); // BROWN, not flagged
    // The limit is set to 7 on the page so that the later check for 0 in ADAMS proves it was not
    // copied along with the item, interval, date and active mark.
    history->BILLQTY(7);
    on<QLineEdit>(history, "BILLITEM")->setText("SUPPORT");
    on<QLineEdit>(history, "BILLEVERY")->setText("2");
    on<QComboBox>(history, "DMY")->setCurrentText("Weeks");
    on<QLineEdit>(history, "NEXTBILL")->setText(dateToText(QDate(2017, 6, 1)));
    on<QCheckBox>(history, "NOWACTIVE")->setChecked(true);

    // CLARK is held by another station and given up at "RECORD BUSY".
    DBSERVER other(tablePath(StoreTable::Clients));
    ASSERT_TRUE(other.GoTo(3) && other.RLock());
    // The replies are used in order: Ok for the question asked before the update, Cancel for the
    // "RECORD BUSY" box at CLARK.
    messages.answer({MessageReply::Ok, MessageReply::Cancel});
    history->APPLYBILLING();
    other.Unlock();
    EXPECT_EQ(messages.last().title, "DONE");
    // Of the two flagged clients ADAMS is updated and CLARK is skipped, so the count is 1.
    EXPECT_EQ(messages.last().text, "1 client records updated for recurrent billing. ");
    EXPECT_EQ(stored("ADAMS", "BILLITEM").toString().trimmed(), "SUPPORT");
    EXPECT_EQ(stored("ADAMS", "DMY").toString().trimmed(), "Weeks");
    EXPECT_EQ(stored("ADAMS", "BILLEVERY").toInt(), 2);
    EXPECT_TRUE(stored("ADAMS", "NOWACTIVE").toBool());
    EXPECT_EQ(stored("ADAMS", "NEXTBILL").toDate(), QDate(2017, 6, 1));
    EXPECT_EQ(stored("ADAMS", "BILLQTY").toInt(), 0) << "limits stay each client's own";
    EXPECT_EQ(stored("CLARK", "BILLITEM").toString().trimmed(), "");
    EXPECT_EQ(stored("BROWN", "BILLITEM").toString().trimmed(), "") << "not flagged";
    // The update walks through other clients, and the window must be back on the one it started
    // from.
    EXPECT_EQ(last(), "BROWN");

    // Nothing flagged in the view.
    window->VIEWMARKED();
    // The view still asks for the flag, but no last name is 'Z', so the update starts with an
    // empty view. One Ok is enough here, since no record is reached that could be busy.
    window->OCLIENT()->SetFilter(QStringLiteral("PR .AND. LNAME = 'Z'"));
    messages.answer(MessageReply::Ok);
    history->APPLYBILLING();
    EXPECT_EQ(messages.last().text, "No flagged clients found.");
}

TEST_F(ClientPagesTest, DocumentButtonsNeedAnAccountAndOpenTheDocumentsWindowByName)
{
    HISTORYTAB *history = testsupport::onlyChild<HISTORYTAB>(window);
    window->OCLIENT()->GoTop();
    history->VIEWQUOTES();
    EXPECT_EQ(messages.last().text, "Cannot look up QUOTES because there is no account number.");
    EXPECT_EQ(messages.last().title, "MISSING INFO");

    history->ACCTNO(QStringLiteral("AB123"));
    // The arguments are copied out while the window is being opened, because the globals that go
    // with them are cleared by the time VIEWLAYAWAYS returns.
    ClientDocumentsArgs seen;
    int opened = 0;
    testsupport::ScopedWindow documents(QStringLiteral("POS_INVOICEWIN"),
                                        [&](QWidget *, const std::any &args) -> QWidget * {
                                            // any_cast throws if the page passes a type other than
                                            // ClientDocumentsArgs, so the call also checks the
                                            // kind of argument.
                                            seen = std::any_cast<ClientDocumentsArgs>(args);
                                            // The kind is taken from the DialogNumber global as it
                                            // is at the moment of opening; for layaways that is 3.
                                            seen.kind = int(DialogNumber);
                                            ++opened;
                                            return nullptr;
                                        });
    history->VIEWLAYAWAYS();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen.kind, 3);
    EXPECT_EQ(seen.account.trimmed(), "AB123");
    EXPECT_TRUE(seen.fromHistoryPage);
    // Both globals must be empty again afterwards, or the next dialog that reads them would find
    // values meant for this one.
    EXPECT_EQ(DialogNumber, 0);
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(ClientPagesTest, FindButtonRefusesMatrixItemsAndStoresOtherCodesAtOnce)
{
    HISTORYTAB *history = testsupport::onlyChild<HISTORYTAB>(window);
    window->OCLIENT()->GoTop();
    {
        // The inventory is refilled in a block of its own, so this table object is closed before
        // the page opens the file. The matrix item becomes record 1 and the service record 2, the
        // numbers that choice picks below.
        DBSERVER inv(ActiveInventoryFile, false);
        ASSERT_TRUE(inv.Used());
        inv.Zap();
        inv.AppendRecord({{"PLU", "SHIRT"}, {"PROD", "T-SHIRT"}, {"ITEMTYPE", "MATRIX"}});
        inv.AppendRecord({{"PLU", "SUPPORT"}, {"PROD", "SUPPORT PLAN"}, {"ITEMTYPE", "SERVICE"}});
        inv.Commit();
    }
    quint32 choice = 1;
    // The find window reports its result as a record number in DialogNumber. The lambda holds
    // choice by reference, so changing the variable changes what the next search returns, and 0
    // stands for nothing chosen.
    testsupport::ScopedWindow find(QStringLiteral("INVENTORYFIND"),
                                   [&](QWidget *, const std::any &) -> QWidget * {
                                       DialogNumber = choice;
                                       return nullptr;
                                   });
    history->FINDITEMBUTTON();
    EXPECT_EQ(messages.last().title, "SORRY");
    EXPECT_TRUE(messages.last().text.startsWith("T-SHIRT\rThis\tis\t identified\t as a matrix"));
    EXPECT_EQ(stored("ADAMS", "BILLITEM").toString().trimmed(), "");
    choice = 2;
    history->FINDITEMBUTTON();
    EXPECT_EQ(on<QLineEdit>(history, "BILLITEM")->text(), "SUPPORT");
    // The code is already in the table although the window has not moved to another client, unlike
    // a typed field, which is stored when it is left.
    EXPECT_EQ(stored("ADAMS", "BILLITEM").toString().trimmed(), "SUPPORT");
    choice = 0;
    history->FINDITEMBUTTON();
    // Leaving the search without a choice keeps the item that was there.
    EXPECT_EQ(stored("ADAMS", "BILLITEM").toString().trimmed(), "SUPPORT");
    EXPECT_EQ(DialogNumber, 0);

    // Without the inventory file: its status, no dialog.
    const QString active = ActiveInventoryFile;
    // The global is pointed at a file that does not exist and put back before the check, so a
    // failing check does not leave it changed for other tests.
    ActiveInventoryFile = station.root() + QStringLiteral("NONEINV.DBF");
    choice = 2;
    history->FINDITEMBUTTON();
    ActiveInventoryFile = active;
    EXPECT_EQ(messages.last().title, "FILE BUSY");
}

// The tax boxes take the location's tax names as start-up reads them from
// the setup record; a store without names keeps "Tax 1" and "Tax 2".
TEST_F(ClientPagesTest, TaxBoxesTakeTheLocationsTaxNames)
{
    // The window is deleted and opened again for each reading, so that the Options page is built
    // anew with the names that are in force then.
    const auto captions = [this] {
        delete window.data();
        open();
        OPTIONSTAB *options = testsupport::onlyChild<OPTIONSTAB>(window);
        return on<QCheckBox>(options, "EXEMPTTAX1")->text() + "|" +
               on<QCheckBox>(options, "EXEMPTTAX2")->text();
    };
    const auto startWith = [](const char *tax1, const char *tax2) {
        {
            DBSERVER setup(tablePath(StoreTable::Setup));
            setup.GoTop();
            // An ASSERT leaves only this lambda, not the test around it, and it can be used here
            // because the lambda returns nothing.
            ASSERT_TRUE(setup.RLock());
            setup.FieldPut(QStringLiteral("TAX1NAME"), QString::fromLatin1(tax1));
            setup.FieldPut(QStringLiteral("TAX2NAME"), QString::fromLatin1(tax2));
            setup.Commit();
            setup.Unlock();
        }
        // The setup table is closed by the end of the block above, so this start reads names that
        // are already committed.
        MKFILES(nullptr, {}); // the next start reads the setup record
    };
    startWith("", "");
    EXPECT_EQ(captions(), "Tax 1|Tax 2");
    // Each name falls back on its own: a first tax called GST does not affect the default of the
    // second.
    startWith("GST", "");
    EXPECT_EQ(captions(), "GST|Tax 2");
}

TEST_F(ClientPagesTest, PriceLevelsShowAndStore)
{
    OPTIONSTAB *options = testsupport::onlyChild<OPTIONSTAB>(window);
    DBSERVER *t = window->OCLIENT();
    // Levels 0 and 5 have no button of their own and show as the regular price, while 2 and 4 show
    // theirs.
    const std::pair<int, const char *> cases[] = {
        {0, "rbRegular"}, {5, "rbRegular"}, {2, "rbLevel2"}, {4, "rbLevel4"}};
    for (const auto &[level, shown] : cases) {
        t->GoTop();
        ASSERT_TRUE(t->RLock());
        t->FieldPut(QStringLiteral("PRICELEVEL"), level);
        t->Commit();
        t->Unlock();
        // Going to BROWN and back makes the page read ADAMS again; the level was written to the
        // table past the page.
        t->GoTo(2);
        t->GoTop();
        EXPECT_EQ(options->RADIOBUTTONGROUP1().toString(), shown) << level;
    }
    on<QRadioButton>(options, "RBLEVEL3")->click();
    // The click stores the level at once, with no move to another client. The loop left level 4 in
    // ADAMS, so 3 can only come from the click.
    EXPECT_EQ(stored("ADAMS", "PRICELEVEL").toInt(), 3);
}

TEST_F(ClientPagesTest, PhotosAreFittedAndAMissingOrDamagedOneShowsNone)
{
    OPTIONSTAB *options = testsupport::onlyChild<OPTIONSTAB>(window);
    show(3);
    const QString good = station.root() + QStringLiteral("adams.png");
    // This file exists and begins like a JPEG but holds no picture, which separates a damaged
    // photo from a missing one.
    const QString damaged = station.root() + QStringLiteral("brown.jpg");
    QImage(1000, 500, QImage::Format_RGB32).save(good);
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xff\xd8\xff\xe0 not a picture");
    f.close();

    window->OCLIENT()->GoTop();
    // The first press comes with no path set, so it must not turn photos on; the second, with a
    // path, does.
    options->GETPHOTOBUTTON();
    EXPECT_FALSE(options->LGETPHOTOS) << "an empty path leaves photos off";
    testsupport::namedChild<PBFILESLE>(options, "PICPATH")->setText(good);
    options->GETPHOTOBUTTON();
    EXPECT_TRUE(options->LGETPHOTOS);
    EXPECT_EQ(stored("ADAMS", "PICPATH").toString().trimmed(), good);
    // The picture of 1000 by 500 is shown at 408 by 196, the same result the size test expects.
    EXPECT_EQ(testsupport::shownPicture(options).size(), QSize(408, 196));

    window->OCLIENT()->GoTo(2);
    testsupport::namedChild<PBFILESLE>(options, "PICPATH")->setText(damaged);
    options->GETPHOTOBUTTON();
    EXPECT_TRUE(testsupport::shownPicture(options).isNull());
    // A damaged file keeps its path and only shows no picture, whereas a path to a missing file is
    // emptied.
    EXPECT_EQ(testsupport::namedChild<PBFILESLE>(options, "PICPATH")->text(), damaged);
    window->OCLIENT()->GoTo(3);
    testsupport::namedChild<PBFILESLE>(options, "PICPATH")
        ->setText(station.root() + QStringLiteral("gone.png"));
    options->GETPHOTOBUTTON();
    EXPECT_EQ(testsupport::namedChild<PBFILESLE>(options, "PICPATH")->text(), "")
        << "a missing file empties the path";
    // The button is not pressed again here: with photos on, moving back to ADAMS is enough to show
    // its picture.
    window->OCLIENT()->GoTop();
    EXPECT_FALSE(testsupport::shownPicture(options).isNull()) << "the photo follows the client";

    // A program folder on a drive past F reads from its own drive.
    const QString folder = ProgramFolder;
    // With the program on G:, a photo stored under D: is looked for on G: with the same folders.
    // With the program on D:, a path on E: keeps its drive.
    ProgramFolder = QStringLiteral("G:\\POS\\");
    EXPECT_EQ(OPTIONSTAB::displayPath("D:\\PHOTOS\\SMITH.JPG"),
              platform::localPath("G:\\PHOTOS\\SMITH.JPG"));
    ProgramFolder = QStringLiteral("D:\\POS\\");
    EXPECT_EQ(OPTIONSTAB::displayPath("E:\\PHOTOS\\SMITH.JPG"),
              platform::localPath("E:\\PHOTOS\\SMITH.JPG"));
    // ProgramFolder is shared by the whole program, so it is put back for the tests that follow.
    ProgramFolder = folder;
}

// The expected sizes are fixed results and not an exact proportion: 1000 by 500 gives 408 by 196,
// not 411 by 205. A picture of 411 by 284 stays as it is, while one of 412 by 100, a single pixel
// too wide, is reduced to 407 by 99. This needs no window or tables, so it runs without the
// fixture.
TEST(ClientPhotoSizes, TheBoxTakesThePartsSizes)
{
    const std::pair<QSize, QSize> cases[] = {{{1000, 500}, {408, 196}}, {{1024, 768}, {382, 282}},
                                             {{300, 1000}, {68, 282}},  {{412, 100}, {407, 99}},
                                             {{686, 200}, {411, 120}},  {{411, 284}, {411, 284}}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(controls::fitPictureSize(in), out) << in.width() << "x" << in.height();
}

} // namespace
namespace
{

// A button reads the field typed into beside it: the click takes what was
// typed, as leaving the field would.
TEST_F(ClientPagesTest, ButtonsTakeWhatWasTypedBesideThem)
{
    RecordedAddresses addresses;
    QString account;
    testsupport::ScopedWindow documents(
        QStringLiteral("POS_INVOICEWIN"), [&](QWidget *, const std::any &args) -> QWidget * {
            account = std::any_cast<ClientDocumentsArgs>(args).account;
            return nullptr;
        });
    // The same field, opened, holds two kinds of result: the address handed over for the mail and
    // web buttons, and the account passed to the documents window for the quotes button.
    const struct {
        int tab;
        const char *field, *typed, *button;
        const char *opened; // the address opened, or the account looked up
    } cases[] = {
        {1, "EMAIL", "ann@x.com", "MAILBUTTON", "mailto:ann@x.com"},
        {1, "WEBSITE", "www.x.com", "WEBBUTTON", "http://www.x.com"},
        {2, "ACCTNO", "AB9", "VIEWQUOTES", "AB9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // Both results are cleared each round, because the check below takes the account only when
        // no address was opened; a leftover address would hide it.
        addresses.clear();
        account.clear();
        window->OCLIENT()->GoTop();
        show(c.tab);
        QWidget *page = testsupport::namedChild<QTabWidget>(window, "CUSTOMERTABS")->widget(c.tab);
        auto *edit = on<QLineEdit>(page, c.field);
        edit->setFocus();
        // Nothing is selected first, so these fields must be empty in ADAMS, or the typed text
        // would be added to the old value.
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // The mouse press and release go to the button itself while the field still holds unsaved
        // text, which calling the button's method would not imitate.
        QTest::mouseClick(on<QPushButton>(page, c.button), Qt::LeftButton);
        const QString opened = addresses.opened().isEmpty()
                                   ? account.trimmed()
                                   : addresses.opened().front().toString(QUrl::FullyEncoded);
        EXPECT_EQ(opened, c.opened);
        // The typed text must also have reached the table, not just the button's action.
        EXPECT_EQ(stored("ADAMS", c.field).toString().trimmed(), c.typed);
    }
    // A button that read the old, empty field would have shown its box for a missing address or
    // account, so no box may appear in any round.
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

} // namespace
