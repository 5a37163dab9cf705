// The program as main() wires it: every command of the main window that
// opens a window either opens it, or - when that window is not built into
// this version yet - says so once, plainly, and does nothing else.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include "app/wiring.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/modal.h"
#include "controls/windows.h"
#include "shell/shellwindow.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/inventoryserver.h"

namespace
{

// Every dialog a command runs is noted and cancelled.
class CancelledDialogs : public ModalRunner
{
  public:
    CancelledDialogs() : previous_(installService<ModalRunner>(this)) {}
    ~CancelledDialogs() override { installService<ModalRunner>(previous_); }
    int run(QDialog *dialog) override
    {
        shown << (dialog->objectName().isEmpty()
                      ? QString::fromLatin1(dialog->metaObject()->className())
                      : dialog->objectName());
        return QDialog::Rejected;
    }
    QStringList shown;

  private:
    ModalRunner *previous_;
};

// The files under a folder, with their sizes.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << it.filePath() + ":" + QString::number(it.fileInfo().size());
    }
    files.sort();
    return files;
}

// The windows of `w` showing as windows of their own (dialogs run modally
// are not among them).
int openWindows(const STANDARDSHELLWINDOW &w)
{
    int n = int(w.clientArea()->subWindowList().size());
    for (QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->isVisible())
            ++n;
    return n;
}

class ProgramWiring : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { wireProgram(); }

    TestStation station{"tolvane_wiring"};
    ScriptedMessages messages;
    CancelledDialogs dialogs;
};

TEST_F(ProgramWiring, EveryCommandOpensItsWindowOrSaysItIsNotAvailable)
{
    struct Command {
        int id;
        const char *windowClass; // the class it opens; empty: a window outside the registry
        const char *name;        // as the message names it
    };
    const Command commands[] = {
        {4162, "INVWIN", "Inventory"},
        {4163, "LOCATIONCODE", "New Inventory"},
        {4164, "", "the open-file dialog"},
        {4166, "POS", "Point Of Sale"},
        {4167, "CLIENTWIN", "Clients"},
        {4168, "INVOICEWIN", "Invoices"},
        {4170, "SUPPLIERWIN", "Suppliers"},
        {4171, "POWIN", "Purchase Orders"},
        {4172, "STAFFSALESWIN", "Sales Staff"},
        {4180, "WEBSTOREFTP", "E-Commerce"},
        {4181, "E_COMMERCE", "E-Commerce"},
        {4182, "", "the help window"},
        {4184, "FTPWIN", "FTP"},
        {4185, "FTPWIN", "FTP"},
        {4187, "FTPWIN", "FTP"},
        {4188, "FTPWIN", "FTP"},
        {4190, "FTPWIN", "FTP"},
        {4191, "SETUPWIN", "Setup"},
        {4192, "CUSTOMERLISTWINDOW", "Accounting"},
        {4193, "BACKUP", "Backup"},
        {4195, "", "the help window"},
        {4203, "ABOUTDIALOG", "About"},
    };
    // The windows every version has.
    for (const char *built : {"BACKUP", "ABOUTDIALOG", "LOCATIONCODE", "STOCKLEVELS"})
        EXPECT_TRUE(controls::hasWindow(built)) << built;

    // The accounting command opens its window only on a company file that is there.
    const QString companyFile = station.program(QStringLiteral("company.qbw"));
    {
        QFile file(companyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    station.settings().WRITESTRING("POS", "QuickBooks Path", companyFile);
    // The register opens on an inventory with something to sell.
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        ASSERT_TRUE(inventory.Append());
        inventory.PROD(QStringLiteral("TEST ITEM"));
        inventory.PLU(QStringLiteral("1"));
        inventory.Commit();
        inventory.Unlock();
    }
    STANDARDSHELLWINDOW w;
    w.show();
    for (const Command &c : commands) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.name);
        const QString windowClass = QString::fromLatin1(c.windowClass);
        QAction *command = w.command(c.id);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        const QStringList filesBefore = filesUnder(ProgramFolder);
        const int windowsBefore = openWindows(w);
        const qsizetype dialogsBefore = dialogs.shown.size();
        messages.clear();
        // Its requirements are asked first; OK goes on to the window.
        if (c.id == 4192 && controls::hasWindow(windowClass))
            messages.answer(MessageReply::Ok);

        command->trigger();

        const bool built = windowClass.isEmpty() || controls::hasWindow(windowClass);
        if (built) {
            EXPECT_TRUE(openWindows(w) > windowsBefore || dialogs.shown.size() > dialogsBefore)
                << "nothing opened";
            for (const MessageRequest &box : messages.boxes())
                EXPECT_NE(box.title, "NOT AVAILABLE") << box.text.toStdString();
        } else {
            ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
            EXPECT_EQ(messages.last().text, QStringLiteral("The ") + c.name +
                                                " window is not available in this version yet.");
            EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
            EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
            EXPECT_EQ(openWindows(w), windowsBefore);
            EXPECT_EQ(dialogs.shown.size(), dialogsBefore);
            EXPECT_EQ(filesUnder(ProgramFolder), filesBefore) << "nothing is made";
        }
        EXPECT_FALSE(w.toolBar()->isHidden() && openWindows(w) == 0)
            << "the toolbar is hidden with no window up";
        w.clientArea()->closeAllSubWindows();
        for (QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible())
                child->close();
        // Windows of their own (the register) go once they have closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
