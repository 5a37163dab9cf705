// The open-file dialog: placement, and what callers set and read.
#include "controls/myopendialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"
#include "support/temp_files.h"

namespace
{

// The origin is the area's corner plus half the spare space, rounded down even when that space is
// negative. For 1101x801 in 1024x738 the halves are -38.5 and -31.5, giving (-39, -32); plain
// integer division would cut them to -38 and -31.
TEST(OpenDialogPlacementTest, CentredInTheWorkAreaRoundingDown)
{
    const struct {
        QRect workArea;
        QSize dialog;
        QPoint origin;
    } cases[] = {
        {QRect(0, 0, 1024, 738), QSize(560, 420), QPoint(232, 159)},  // task bar at the bottom
        {QRect(0, 30, 1024, 738), QSize(560, 420), QPoint(232, 189)}, // task bar at the top
        {QRect(0, 0, 1024, 738), QSize(1101, 801), QPoint(-39, -32)}, // larger than the area
        {QRect(0, 0, 1024, 738), QSize(561, 421), QPoint(231, 158)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(centredInWorkArea(c.workArea, c.dialog), c.origin)
            << c.dialog.width() << "x" << c.dialog.height();
}

TEST(OpenDialogPlacementTest, TheDialogMovesThereWhenItOpens)
{
    MYOPENDIALOG dialog;
    dialog.resize(420, 300);
    dialog.show();
    // Let the pending show and move events run before the geometry is read.
    QCoreApplication::processEvents();
    const QRect area = dialog.screen()->availableGeometry();
    // The frame, title bar included, is what gets centred, so its size is read back here instead
    // of using the 420x300 set above.
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              centredInWorkArea(area, dialog.frameGeometry().size()));
    dialog.hide();
}

TEST(OpenDialogTest, CallersSetFolderMaskAndCaptionAndReadTheChoice)
{
    testsupport::TempFolder tmp("tolvane_open");
    testsupport::writeAll(tmp.file("POSINV.DBF"), "x");
    const QString folder = QString::fromStdString(tmp.path());
    const QString chosen = QDir(folder).filePath(QStringLiteral("POSINV.DBF"));

    ScriptedDialogs dialogs;
    // The scripted answers are used in order: this one serves the first open call below, the next
    // one the second. It captures by reference, so folder and chosen must outlive both calls.
    dialogs.then([&](QDialog *d) {
        auto *dialog = qobject_cast<MYOPENDIALOG *>(d);
        EXPECT_NE(dialog, nullptr);
        // EXPECT_NE does not stop the test, and ASSERT_NE cannot be used in a lambda that returns
        // a value, so this guards the dereferences below.
        if (!dialog)
            return int(QDialog::Rejected);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("SELECT AN INVENTORY"));
        EXPECT_EQ(QDir(dialog->directory().absolutePath()), QDir(folder));
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly)) << "never renames or deletes";
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // The mask matches file names without regard to case.
        const QString filter = dialog->nameFilters().value(0);
        // Keep what follows the first "(" and drop the closing ")", which leaves only the
        // wildcard.
        const QString sets = filter.section(u'(', 1).chopped(1);
        // The expression is anchored to the whole name and gets no case option, so the wildcard
        // itself has to accept both cases.
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(sets));
        EXPECT_TRUE(match.match(QStringLiteral("POSINV.DBF")).hasMatch()) << filter.toStdString();
        EXPECT_TRUE(match.match(QStringLiteral("abcinv.dbf")).hasMatch());
        // Each "?" stands for exactly one character, and "ABCD" is one too many before "INV".
        EXPECT_FALSE(match.match(QStringLiteral("ABCDINV.DBF")).hasMatch());
        dialog->selectFile(chosen);
        return int(QDialog::Accepted);
    });
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });

    EXPECT_EQ(openWithMyOpenDialog(nullptr, folder + u'/', QStringLiteral("???inv.dbf"),
                                   QStringLiteral("SELECT AN INVENTORY"), true),
              chosen);
    // This folder has no trailing slash, unlike the first call; a rejected dialog gives an empty
    // string.
    EXPECT_EQ(openWithMyOpenDialog(nullptr, folder, QStringLiteral("*.dbf"), QString(), false),
              QString())
        << "cancelled";
}

// The receiving and count files are asked for with the data folder in the
// mask: the dialog opens there and its filter matches the files' names.
TEST(OpenDialogTest, AMaskThatBeginsWithAFolderOpensThereAndFiltersByItsName)
{
    testsupport::TempFolder tmp("tolvane_openmask");
    testsupport::writeAll(tmp.file("RECEIVED.csv"), "x");
    const QString folder = QString::fromStdString(tmp.path());
    MYOPENDIALOG dialog(nullptr, folder + QStringLiteral("/*.CSV"));
    EXPECT_EQ(QDir(dialog.directory().absolutePath()), QDir(folder));
    const QString filter = dialog.nameFilters().value(0);
    // The label keeps the mask's own spelling but not its folder.
    EXPECT_TRUE(filter.startsWith(QStringLiteral("*.CSV ("))) << filter.toStdString();
    const QString sets = filter.section(u'(', 1).chopped(1);
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(sets));
    EXPECT_TRUE(match.match(QStringLiteral("RECEIVED.csv")).hasMatch()) << filter.toStdString();
}

} // namespace
