// The window routines of the program: centring a window, the help window at
// a topic (its pages, its links).
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/helpviewer.h"
#include "controls/windowhelpers.h"
#include "support/help_sections.h"
#include "support/named_child.h"
#include "support/recorded_addresses.h"

namespace
{

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// True only if the file opened and took all the bytes. With the default content nothing is
// written, 0 equals 0, and an empty file results. An existing file is overwritten.
bool writeFile(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

TEST(WindowCentre, OnTheOwnerLessSeventyPixels)
{
    QWidget owner;
    owner.setGeometry(100, 50, 1024, 768);
    owner.show();
    QWidget dialog(&owner, Qt::Dialog);
    // Odd sizes bring out the rounding: 301 / 2 is 150 and 201 / 2 is 100. With the owner's height
    // less 70, (768 - 70) / 2 = 349, the dialog comes to stand at 462, 299.
    dialog.resize(301, 201);
    WINCENTER(&dialog);
    EXPECT_EQ(dialog.pos(), QPoint(100 + 512 - 150, 50 + 349 - 100));
}

TEST(WindowCentre, AWindowWiderOrTallerThanItsOwnerStaysOnTheScreen)
{
    QWidget owner;
    owner.setGeometry(100, 50, 400, 300);
    owner.show();
    const QRect screen = owner.screen()->availableGeometry();
    // The expected places below use 0 for the left and top edges, which holds only on a screen
    // whose free area begins at the origin.
    ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
    // In the second row the top would be 50 + 115 - 250 = -85 and is moved to 0, while the left
    // edge stays centred at 250. A window larger than the screen both ways is put at the top left
    // corner, which keeps its caption in reach.
    const struct {
        QSize size;
        QPoint expected;
    } cases[] = {
        // Centred on the owner it would stand 50 pixels left of the screen.
        {QSize(700, 100), QPoint(0, 50 + (300 - 70) / 2 - 50)},
        {QSize(100, 500), QPoint(100 + 200 - 50, 0)},
        {screen.size() + QSize(200, 200), screen.topLeft()},
    };
    for (const auto &c : cases) {
        QWidget window(&owner, Qt::Dialog);
        window.resize(c.size);
        WINCENTER(&window);
        EXPECT_EQ(window.pos(), c.expected) << c.size.width() << "x" << c.size.height();
    }
}

TEST(WindowCentre, OnTheScreenWithoutAnOwner)
{
    QWidget window;
    window.resize(300, 200);
    WINCENTER(&window);
    // With no owner the whole screen is measured, not just its free area, and the 70 pixels come
    // off the height as before. On a screen of 800 by 600 the window would stand at 250, 165.
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.pos(), screen.topLeft() +
                                QPoint(screen.width() / 2 - 150, (screen.height() - 70) / 2 - 100));
}

// The help window reads the pages the test writes.
class Help : public ::testing::Test, public controls::HelpFolder
{
  protected:
    // The fixture is itself the HelpFolder service, so the viewer asks this object where its pages
    // are. A failed temporary directory ends the set-up before the service is installed.
    void SetUp() override
    {
        ASSERT_TRUE(pages.isValid());
        installService<controls::HelpFolder>(this);
    }
    // The service holds a pointer to the fixture, so it is cleared before the fixture is
    // destroyed; otherwise later code would call into a dead object.
    void TearDown() override { installService<controls::HelpFolder>(nullptr); }
    QString folder() const override { return folder_; }
    // A help folder with a contents page, a page for "Backups" with a
    // section for "Rebuild", and topics whose page is missing.
    void makePages()
    {
        const QString f = pages.path() + QLatin1Char('/');
        // The entries cover the forms the map may take: a comment line, blanks around the equals
        // sign, a comment after the value and a section after "#". Restore names a page that is
        // not written, and the last two lead out of the folder. A failed ASSERT here leaves only
        // makePages, not the test that called it.
        ASSERT_TRUE(writeFile(f + text("topics.map"), "# test pages\n"
                                                      "Table Of Contents=contents.html\n"
                                                      "Backups = backups.html\n"
                                                      "Rebuild=backups.html # rebuild \n"
                                                      "Restore=restore.html#restore\n"
                                                      "Outside=../outside.html\n"
                                                      "Beside=../outside.html#x\n"));
        // One link for each kind the viewer must tell apart: a page of the help, a file elsewhere
        // on the disk and a web address.
        ASSERT_TRUE(writeFile(f + text("contents.html"),
                              "<html><body><a href=\"backups.html\">Backups</a> "
                              "<a href=\"file:///etc/passwd\">x</a> "
                              "<a href=\"https://tolvane.example/help\">web</a></body></html>"));
        ASSERT_TRUE(writeFile(f + text("backups.html"),
                              "<html><body>Backups<h2><a name=\"rebuild\">Rebuild</a></h2>"
                              "</body></html>"));
        // The page outside the folder has to exist. Otherwise the fallback to the contents could
        // be due to a missing file and would say nothing about the folder's bounds.
        ASSERT_TRUE(writeFile(pages.path() + text("/../outside.html"), "<html></html>"));
        // Set last, so folder() names the directory only once its pages are complete. Tests that
        // do not call makePages leave it empty.
        folder_ = pages.path();
    }
    // Finds the viewer as a child of the window that asked for help, and gives null if there is
    // none, so callers check the result before they use it.
    static controls::HelpViewer *viewerOf(QWidget &window)
    {
        return window.findChild<controls::HelpViewer *>();
    }
    QTemporaryDir pages;
    QString folder_; // empty: the compiled-in pages
};

TEST_F(Help, OpensTheTopicsPageOrTheContents)
{
    makePages();
    QWidget window;
    struct Case {
        const char *topic, *page, *section;
    };
    // The order counts, because one viewer serves all the rows: the second "Backups" follows
    // "Rebuild" on the same page and must clear its section. " BACKUPS " with extra blanks shows
    // that case and outer spaces are ignored. The last four have a missing page, no entry or a
    // page outside the folder, and all end at the contents.
    const Case cases[] = {
        {"Backups", "backups.html", ""},
        {"  BACKUPS ", "backups.html", ""},
        {"Rebuild", "backups.html", "rebuild"},
        // After a section, a topic of the page's top opens it at its top.
        {"Backups", "backups.html", ""},
        {"Table Of Contents", "contents.html", ""},
        {"Restore", "contents.html", ""},
        {"Inventory Kits", "contents.html", ""},
        {"Outside", "contents.html", ""},
        {"Beside", "contents.html", ""},
    };
    for (const Case &c : cases) {
        TVHELP(&window, text(c.topic));
        controls::HelpViewer *viewer = viewerOf(window);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(testsupport::helpPage(*viewer), text(c.page)) << c.topic;
        EXPECT_EQ(testsupport::helpSection(*viewer), text(c.section)) << c.topic;
        EXPECT_TRUE(viewer->isVisible());
    }
    // One help window per window, reused.
    EXPECT_EQ(window.findChildren<controls::HelpViewer *>().size(), 1);
}

TEST_F(Help, FollowsHelpLinksAndHandsWebLinksToTheDesktop)
{
    makePages();
    RecordedAddresses addresses;
    // Bound once as a reference, so that addresses recorded by the clicks further down are seen
    // through it.
    const QList<QUrl> &opened = addresses.opened();
    QWidget window;
    TVHELP(&window, text("Table Of Contents"));
    controls::HelpViewer *viewer = viewerOf(window);
    ASSERT_NE(viewer, nullptr);
    QTextBrowser *browser = testsupport::namedChild<QTextBrowser>(viewer, "HelpBrowser");

    // Emitting the signal runs the viewer's own link handling without having to find the link on
    // the page. The page must stay at the contents, as it must for the relative link that leads
    // out of the folder.
    emit browser->anchorClicked(QUrl(text("file:///etc/passwd")));
    EXPECT_EQ(testsupport::helpPage(*viewer), text("contents.html"));
    emit browser->anchorClicked(QUrl(text("../outside.html")));
    EXPECT_EQ(testsupport::helpPage(*viewer), text("contents.html"));
    emit browser->anchorClicked(QUrl(text("https://tolvane.example/help")));
    EXPECT_EQ(testsupport::helpPage(*viewer), text("contents.html"));
    // A count of one also shows that neither of the two refused links was handed to the desktop.
    // It is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(text("https://tolvane.example/help")));
    // A relative link to a page within the folder is followed in the viewer itself, so refusing
    // the others has not switched off navigation.
    emit browser->anchorClicked(QUrl(text("backups.html")));
    EXPECT_EQ(testsupport::helpPage(*viewer), text("backups.html"));
}

TEST_F(Help, ShippedPagesHaveTheirContents)
{
    // This test does not call makePages, so folder_ is empty and the viewer falls back to the
    // pages compiled into the program as Qt resources, which the ":/" prefix marks.
    EXPECT_EQ(controls::HelpViewer::helpFolder(), text(":/help/"));
    ASSERT_TRUE(QFileInfo::exists(text(":/help/topics.map")));
    QWidget window;
    TVHELP(&window, text("Table Of Contents"));
    controls::HelpViewer *viewer = viewerOf(window);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(testsupport::helpPage(*viewer), text("contents.html"));
    EXPECT_TRUE(testsupport::namedChild<QTextBrowser>(viewer, "HelpBrowser")
                    ->toPlainText()
                    .contains(text("Point Of Sale")));
}

// The topics that menu commands and keys ask for (the help buttons' topics
// are checked where the wiring test clicks them) open a section of the
// shipped pages, about their window.
TEST_F(Help, ShippedTopicsOfMenusAndKeysOpenASection)
{
    // These strings must agree with the topics map in the shipped pages. A topic renamed on one
    // side only would otherwise quietly open the contents page, so a new menu topic belongs in
    // this list too.
    const char *const topics[] = {
        "Table Of Contents",
        "Web Store Overview",
        "Inventory Browser",
        "Inventory Menus",
        "Inventory Onhand Batch Adjustments",
        "Stock Levels",
        "POS Menus",
        "POS Help",
        "POS Sale",
        "POS Sales Log",
        "POS Totals Edit History",
        "POS Customer Orders",
        "POS Back Orders",
        "POS Edit Client",
        "POS Client Quotes",
        "POS Client Layaways",
        "Staff_ID",
        "VoidID",
        "Client Database",
        "Invoice Database Overview",
        "Supplier Database Overview",
        "Purchase Orders Edit",
        "Web Store Retrieve And Review Orders",
        "Setup Overview",
        "Restore",
        "Rebuild Data Files",
        // The help topics of menu entries.
        "Shipto",
        "ItemSalesLog",
        "POTotal",
        "ViewSort",
    };
    QWidget window;
    for (const char *topic : topics) {
        TVHELP(&window, text(topic));
        controls::HelpViewer *viewer = viewerOf(window);
        ASSERT_NE(viewer, nullptr);
        // The helper describes what is wrong and gives an empty text when the topic opened
        // properly, so a failure prints its reason beside the topic.
        EXPECT_EQ(testsupport::helpSectionFault(*viewer, text(topic)).toStdString(), "") << topic;
    }
    // An unknown topic still opens the contents page at its top.
    TVHELP(&window, text("No Such Topic"));
    // The viewer is still the one used in the loop, last left at a section, so an empty section
    // here shows that the old position was not kept.
    EXPECT_EQ(testsupport::helpPage(*viewerOf(window)), text("contents.html"));
    EXPECT_EQ(testsupport::helpSection(*viewerOf(window)), QString());
}

// The shipped contents page as a user meets it: one click on a topic opens
// it, Esc closes the window.
TEST_F(Help, ATopicOpensOnAClickAndEscCloses)
{
    QWidget window;
    window.show();
    TVHELP(&window, text("Table Of Contents"));
    controls::HelpViewer *viewer = viewerOf(window);
    ASSERT_NE(viewer, nullptr);
    QTextBrowser *browser = testsupport::namedChild<QTextBrowser>(viewer, "HelpBrowser");
    for (const char *topic : {"Point Of Sale", "Backup / Rebuild"}) {
        SCOPED_TRACE(topic);
        // The click of the round before has moved the view to a topic, so the contents are opened
        // again before the next one is looked for.
        TVHELP(&window, text("Table Of Contents"));
        // Puts the page back at its top, so that each search and click begins from the same scroll
        // position.
        browser->verticalScrollBar()->setValue(0);
        const QTextCursor found = browser->document()->find(text(topic));
        ASSERT_FALSE(found.isNull());
        // After a search the cursor stands at the end of the match, and charFormat() describes the
        // character before it, so this reads the link of the topic's last letter. If the first
        // match were plain text, the click could not open anything.
        ASSERT_FALSE(found.charFormat().anchorHref().isEmpty()) << "a link";
        QTextCursor inside(found);
        // Two characters into the match, so the click lands within the link and not on its edge.
        // cursorRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the browser.
        inside.setPosition(found.selectionStart() + 2);
        const QPoint at = browser->cursorRect(inside).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        // The links are of the form "#name" within one page; mid(1) drops the "#" because
        // fragment() returns the name without it.
        EXPECT_EQ(browser->source().fragment(), found.charFormat().anchorHref().mid(1));
    }
    // Checked just before the key press, so that the window being hidden afterwards can only be
    // the work of Esc.
    ASSERT_TRUE(viewer->isVisible());
    // The key goes to the browser, where the focus would be while reading, so Esc has to work from
    // the inner widget and close the window around it.
    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
}

} // namespace
