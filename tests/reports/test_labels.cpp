// Item labels and shipping labels on a station: the raw jobs each label
// printer gets, the label spool table, the label file and the page-label
// and shipping-label forms.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <deque>
#include <functional>

#include "common/clock.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/rawprint.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "reports/labels.h"
#include "reports/rpreport.h"
#include "support/manual_clock.h"
#include "support/printed_pages.h"
#include "support/recorded_status.h"
#include "support/report_text.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"
#include "xbase/service.h"

namespace
{

class RecordedJobs : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        // The job is recorded before the hook runs, so its bytes are kept whatever the hook does
        // to the clock.
        jobs.push_back({printer, rawBytes(text)});
        if (whilePrinting)
            whilePrinting();
        return true;
    }
    std::vector<std::pair<QString, QByteArray>> jobs;
    // Runs inside each job: a printer that takes its time.
    std::function<void()> whilePrinting;
};

// Answers the file chooser from a queue (empty: cancelled) and keeps what
// was asked.
class QueuedChooser : public FileChooser
{
  public:
    // The request is kept even when the answer is a cancel, so a test can check the caption and
    // filter of a chooser that returned nothing. Picks are used up in the order they were pushed.
    QString choose(const ChooserRequest &request) override
    {
        asked.push_back(request);
        if (picks.empty())
            return QString();
        const QString pick = picks.front();
        picks.pop_front();
        return pick;
    }
    std::deque<QString> picks;
    std::vector<ChooserRequest> asked;
};

// The two counts feed different label quantities: recvd is the number of labels for a shipment,
// onhand the number for stock on hand. Only flagged items get labels.
struct Item {
    const char *prod, *plu, *dept;
    double price, recvd, onhand;
    bool flagged;
};

// Tea Box gives two labels by shipment and three by stock. Apple Juice, with 0 and -1, gives none
// by either count, yet does appear when a number is chosen. Bolt has counts of 5 but no flag, so
// it would show up in the spool if the flag were ignored.
const Item kItems[] = {
    {"Tea Box", "T100", "HOT DRINKS AND TEAS", 4.5, 2, 3, true},
    {"Apple Juice", "A200", "COLD DRINKS", 2.25, 0, -1, true},
    {"Bolt", "B300", "HARDWARE", 0.1, 5, 5, false},
};

// The small "n" and the mixed case of the field names are deliberate input: the label that comes
// out has a capital "N", and the fields are found whatever their case.
const char kZebraTemplate[] = "n\r\nA10,10,0,3,1,1,N,<<description>>\r\nB10,40,0,1,2,2,50,B,"
                              "<<ITEMLOOKUPCODE>>\r\nA10,100,0,3,1,1,N,<<PRICE>>\r\nP1";

class Labels : public ::testing::Test
{
  protected:
    Labels()
    {
        // The body runs after all members are built, so the station is already up when the forms
        // and tables are put into its folders.
        installReportForms(ProgramFolder);
        InventorySortOrder = 1;
        MKDBF(QStringLiteral("INV"), ActiveInventoryFile);
        {
            // The block ends the life of this table object before INVENTORYSERVER opens the same
            // file. The index is built after the three records are in, and the commit comes last.
            DBSERVER t(ActiveInventoryFile, false);
            for (const Item &item : kItems) {
                t.Append();
                t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(item.prod));
                t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(item.plu));
                t.FieldPut(QStringLiteral("BSIZE"), QStringLiteral("EA"));
                t.FieldPut(QStringLiteral("DEPT"), QString::fromLatin1(item.dept));
                t.FieldPut(QStringLiteral("UNITPRICE1"), item.price);
                t.FieldPut(QStringLiteral("RECVD"), item.recvd);
                t.FieldPut(QStringLiteral("ONHAND"), item.onhand);
                t.FieldPut(QStringLiteral("PRTFLAG"), item.flagged);
            }
            INVENTORYREINDEX(t, ActiveInventoryFile);
            t.Commit();
        }
        inventory = std::make_unique<INVENTORYSERVER>();
        station.settings().WRITESTRING("LABEL", "Barcode Printer", "Zebra");
        station.settings().WRITESTRING("LABEL", "Barcode Printer Port", "LABELPRN");
        // The label printer's port as start-up reads it from the settings.
        BarcodePrinterPort = QStringLiteral("LABELPRN");
    }

    // The file is opened without text mode, so "\r\n" and blanks in the template reach the disk
    // byte for byte. An existing file of that name is overwritten, and the full path is returned
    // for use as a setting or a chooser's pick.
    QString writeTemplate(const QString &name, const QByteArray &text)
    {
        const QString file = ProgramFolder + name;
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        return file;
    }
    // Walks the inventory from the top in its current order and stops on the matching code. The
    // stored code is padded to the field's width, hence the trim. A code that is not there leaves
    // the table at its end.
    void standOn(const char *plu)
    {
        for (inventory->GoTop(); !inventory->EOF_(); inventory->Skip())
            if (inventory->FieldGet("PLU").toString().trimmed() == QLatin1String(plu))
                return;
    }
    // Checks on the way that the jobs went to the configured port, so a test that compares the
    // texts also covers the printer's name.
    QList<QByteArray> jobTexts() const
    {
        QList<QByteArray> out;
        for (const auto &[printer, bytes] : printer.jobs) {
            EXPECT_EQ(printer, "LABELPRN");
            out << bytes;
        }
        return out;
    }
    // Opens the spool afresh through its own server, so it sees what was really written to disk
    // and not what the options object holds. Values come back in record order as trimmed text,
    // numbers included.
    QStringList spooled(const char *field)
    {
        QStringList out;
        DBSERVER spool(labelSpoolFile(), true, true);
        for (spool.GoTop(); !spool.EOF_(); spool.Skip())
            out << spool.FieldGet(field).toString().trimmed();
        return out;
    }

    TestStation station{"labels"};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    RecordedStatus status;
    RecordedJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useClock{clock};
    QueuedChooser chooser;
    ScopedService<FileChooser> useChooser{chooser};
    std::unique_ptr<INVENTORYSERVER> inventory;
};

// The template above filled in for Tea Box: values in capitals and within quotes, the price with
// two decimals, and one "\n" added after the template's last line.
const QByteArray kTeaLabel = "N\r\nA10,10,0,3,1,1,N,\"TEA BOX\"\r\nB10,40,0,1,2,2,50,B,\"T100\"\r\n"
                             "A10,100,0,3,1,1,N,\"4.50\"\r\nP1\n";

// --- one item's labels --------------------------------------------------------------

TEST_F(Labels, OneItemLabelsGoOneJobASecondForTheItemCurrentAtPrint)
{
    station.settings().WRITESTRING("LABEL", "BarcodeDef",
                                   writeTemplate("Zebra_Barcode.lbl", kZebraTemplate));
    standOn("T100");
    ONEBCLABEL label(*inventory);
    EXPECT_EQ(label.controlText("PRINTERTYPETEXT"), "Label Printer: ZEBRA or ELTRON (EPL2)");
    EXPECT_EQ(label.controlText("ITEMNAMETEXT"), "Item: TEA BOX EA");
    EXPECT_EQ(label.controlText("LAYOUTFILETEXT"), (ProgramFolder + "Zebra_Barcode.lbl").toUpper());
    label.setLabelsQty("3");
    // A job that takes a quarter second: the next one still starts a second
    // after it began.
    printer.whilePrinting = [this] { clock.advance(0.25); };
    // Three labels mean three jobs, and the quantity box counts down to 0. A job of 0.25 seconds
    // leaves 0.75 to wait before its second is up, and 3 x 0.75 gives the 2.25 checked below, so
    // the last job is followed by a wait too.
    label.OKBUTTON();
    printer.whilePrinting = nullptr;
    EXPECT_EQ(jobTexts(), (QList<QByteArray>{kTeaLabel, kTeaLabel, kTeaLabel}));
    EXPECT_EQ(label.controlText("SLELABELSQTY"), "0");
    EXPECT_DOUBLE_EQ(clock.waited(), 2.25);
    // Print takes the item current now; the item text stays as it was.
    printer.jobs.clear();
    standOn("A200");
    // A quantity of 0 still prints one label, and the box then reads 1.
    label.setLabelsQty("0");
    label.OKBUTTON();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].second.contains("\"APPLE JUICE\""));
    EXPECT_EQ(label.controlText("SLELABELSQTY"), "1");
    EXPECT_EQ(label.controlText("ITEMNAMETEXT"), "Item: TEA BOX EA");
    EXPECT_EQ(messages.count(), 0u);
}

// A new station has the shipped templates in its program folder: its first
// label prints through one of them, and a store's edited copy is kept.
TEST_F(Labels, AFreshStationsFirstLabelPrintsThroughAShippedTemplate)
{
    ASSERT_TRUE(installLabelTemplates(ProgramFolder));
    for (const char *name : {"Zebra_Barcode.lbl", "Wasp_Barcode.lbl", "Zebra_Address.lbl",
                             "Wasp_Address.lbl", "zipmark1.lbl"})
        EXPECT_TRUE(QFile::exists(ProgramFolder + name)) << name;
    standOn("T100");
    ONEBCLABEL label(*inventory);
    // No default template is set on this station, so OK asks the chooser for one. Without this
    // pick the choice would count as cancelled and nothing would print.
    chooser.picks.push_back(ProgramFolder + "Zebra_Barcode.lbl");
    label.OKBUTTON();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString job = printer.jobs[0].second;
    EXPECT_TRUE(job.startsWith("N\r\n")) << job.toStdString();
    for (const char *value : {"\"TEA BOX\"", "\"T100\"", "\"4.50\""})
        EXPECT_TRUE(job.contains(value)) << value << " in " << job.toStdString();
    EXPECT_FALSE(job.contains("<<")) << job.toStdString();
    // The shipped file already ends in a line end, so the "\n" added to a job comes after its
    // "\r\n".
    EXPECT_TRUE(job.endsWith("P1\r\n\n")) << job.toStdString();

    writeTemplate("Zebra_Barcode.lbl", "MINE");
    // Installing again succeeds but must leave a file that already exists alone; otherwise a store
    // would lose its edited layout.
    ASSERT_TRUE(installLabelTemplates(ProgramFolder));
    QFile mine(ProgramFolder + "Zebra_Barcode.lbl");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "MINE");
}

TEST_F(Labels, TheOneItemDialogOpensByName)
{
    registerLabelWindows();
    standOn("T100");
    QString title, item;
    dialogs.then([&](QDialog *d) {
        auto *label = qobject_cast<ONEBCLABEL *>(d);
        // An EXPECT and a plain test are used because gtest's ASSERT macros return without a
        // value, which a function returning int does not allow.
        EXPECT_NE(label, nullptr);
        if (label) {
            title = label->windowTitle();
            item = label->controlText("ITEMNAMETEXT");
            controls::namedControl<QPushButton>(label, "CANCELBUTTON")->click();
        }
        return d->result();
    });
    // The window gets a plain pointer; the fixture goes on owning the inventory.
    TableWindowArgs args;
    args.table = inventory.get();
    controls::openWindow("ONEBCLABEL", nullptr, args);
    EXPECT_EQ(title, "Print Barcode For One Item");
    EXPECT_EQ(item, "Item: TEA BOX EA");
}

TEST_F(Labels, SplitTemplatesPrintTwoLabelsAJob)
{
    station.settings().WRITESTRING("LABEL", "BarcodeDef",
                                   writeTemplate("zebra_Split.lbl", "A1,<<DESCRIPTION>>"));
    standOn("T100");
    ONEBCLABEL label(*inventory);
    // The number of jobs is half the number of labels, rounded up: 5 labels need 3 jobs, 4 need 2,
    // and a single label still takes a whole job. The word "split" in the template's file name is
    // what turns this on, and its case does not matter.
    for (const auto &[labels, jobs] : {std::pair{"5", 3u}, {"4", 2u}, {"1", 1u}}) {
        printer.jobs.clear();
        label.setLabelsQty(labels);
        label.OKBUTTON();
        EXPECT_EQ(printer.jobs.size(), jobs) << labels;
    }
}

TEST_F(Labels, OneItemTemplateChoiceAndOtherPrinters)
{
    // A stored template that has gone counts as none; Print asks for one.
    station.settings().WRITESTRING("LABEL", "BarcodeDef", ProgramFolder + "gone.lbl");
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "None");
    standOn("T100");
    ONEBCLABEL label(*inventory);
    // The missing file is noticed while the dialog is being built, so the path is already dropped
    // before Print is pressed.
    EXPECT_EQ(label.SLAYOUTFILE, "");
    EXPECT_EQ(label.controlText("PRINTERTYPETEXT"), "Label Printer: NONE");
    label.OKBUTTON(); // cancelled choice: nothing
    EXPECT_TRUE(printer.jobs.empty());
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].caption, "SELECT A LABEL STYLE...");
    EXPECT_EQ(chooser.asked[0].filter, "*.lbl");
    // The chosen template becomes the default; with no known printer it goes as read.
    const QString chosen = writeTemplate("mine.lbl", "  a <<PRICE>>  ");
    chooser.picks.push_back(chosen);
    label.OKBUTTON();
    // Without a known printer type the field stays as "<<PRICE>>" and the letters keep their case;
    // just the blanks at both ends go and the closing "\n" is added.
    EXPECT_EQ(jobTexts(), (QList<QByteArray>{"a <<PRICE>>\n"}));
    EXPECT_EQ(station.settings().GETSTRING("LABEL", "BarcodeDef"), chosen);
    EXPECT_EQ(label.controlText("LAYOUTFILETEXT"), "Default Layout: " + chosen.toUpper());
    // Cancelling a new choice leaves no template in use.
    EXPECT_FALSE(label.LABELCHANGE());
    EXPECT_EQ(label.SLAYOUTFILE, "");
    EXPECT_EQ(station.settings().GETSTRING("LABEL", "BarcodeDef"), chosen);
}

// --- the label options dialog -----------------------------------------------------

template <class T> T *control(QWidget *window, const char *name)
{
    // A name that is not found is reported here with its text, and null is returned; callers use
    // the result at once, so the names must match the object names exactly.
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST_F(Labels, LabelOptionsOpensByNameWithItsFirstChoices)
{
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "Wasp");
    registerLabelWindows();
    // Both names are registered and have to open the same dialog with the same first choices.
    for (const char *name : {"_INVLABELOPTIONS", "INVLABELOPTIONS"}) {
        SCOPED_TRACE(name);
        // -1 is no dialog result, so the check after the call also proves that the script really
        // ran.
        int result = -1;
        dialogs.then([&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), "LABEL OPTIONS");
            auto *sort = control<QComboBox>(d, "SORTCOMBOBOX");
            QStringList sorts;
            for (int i = 0; i < sort->count(); ++i)
                sorts << sort->itemText(i);
            EXPECT_EQ(sorts, (QStringList{"Item Name", "Stock Code", "Department", "Supplier"}));
            EXPECT_EQ(sort->currentText(), "Item Name");
            auto *qty = control<QComboBox>(d, "PRTQTYCOMBOBOX");
            EXPECT_EQ(qty->count(), 100);
            EXPECT_EQ(qty->currentText(), "1");
            EXPECT_FALSE(qty->isEnabled());
            QStringList checked;
            for (QRadioButton *radio : d->findChildren<QRadioButton *>())
                if (radio->isChecked())
                    checked << radio->objectName();
            // Sorted because the order in which the radio buttons are found is not what is tested.
            // Two are checked at once, one for the label type and one for the quantity.
            checked.sort();
            EXPECT_EQ(checked, (QStringList{"ShipmentButton", "ThreeUpButton"}));
            EXPECT_EQ(control<QRadioButton>(d, "ZipmarkButton")->text(), "Wasp Printer");
            EXPECT_FALSE(control<QPushButton>(d, "EDITBUTTON")->isEnabled());
            control<QPushButton>(d, "CANCELBUTTON")->click();
            result = d->result();
            return d->result();
        });
        TableWindowArgs args;
        args.table = inventory.get();
        controls::openWindow(name, nullptr, args);
        EXPECT_EQ(result, QDialog::Rejected);
    }
    EXPECT_FALSE(QFile::exists(labelSpoolFile())) << "Cancel spools nothing";
}

TEST_F(Labels, LabelOptionsButtonClicksKeepOneQuantityAndEditForTheLabelPrinter)
{
    _INVLABELOPTIONS dialog(*inventory);
    struct Step {
        const char *click;
        const char *quantity; // the one quantity radio checked after the click
        bool boxEnabled, editEnabled;
    };
    // The clicks build on each other in one dialog. The quantity box is enabled just while
    // ChooseButton is checked, and the edit button just while ZipmarkButton is. ZipmarkButton
    // therefore leaves the quantity as it was, and OnHandButton leaves the edit button enabled;
    // BinButton, another label type, is what disables it.
    const Step steps[] = {
        {"ChooseButton", "ChooseButton", true, false},
        {"ZipmarkButton", "ChooseButton", true, true},
        {"OnHandButton", "OnHandButton", false, true},
        {"BinButton", "OnHandButton", false, false},
        {"ChooseButton", "ChooseButton", true, false},
        {"ShipmentButton", "ShipmentButton", false, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.click);
        control<QRadioButton>(&dialog, step.click)->click();
        for (const char *radio : {"ShipmentButton", "OnHandButton", "ChooseButton"})
            EXPECT_EQ(control<QRadioButton>(&dialog, radio)->isChecked(),
                      qstrcmp(radio, step.quantity) == 0)
                << radio;
        EXPECT_EQ(control<QComboBox>(&dialog, "PRTQTYCOMBOBOX")->isEnabled(), step.boxEnabled);
        EXPECT_EQ(control<QPushButton>(&dialog, "EDITBUTTON")->isEnabled(), step.editEnabled);
    }
    // A label type radio keeps the quantity choice.
    EXPECT_TRUE(control<QRadioButton>(&dialog, "BinButton")->isChecked());
    EXPECT_EQ(dialog.chosenKeyword(), "bin");
}

TEST_F(Labels, LabelOptionsOkSpoolsTheControlsChoices)
{
    struct Case {
        const char *sort, *type, *quantity, *typed;
        QString keyword;
        QStringList plus;
    };
    // Stock Code order puts A200 before T100. Stock on hand gives T100 three times and A200, at
    // -1, not at all. Bin labels ignore the number: 12 was typed, yet each flagged item gets one.
    // The shipment count gives T100 twice.
    const Case cases[] = {
        {"Stock Code",
         "FourUpButton",
         "ChooseButton",
         "3",
         "four Up",
         {"A200", "A200", "A200", "T100", "T100", "T100"}},
        {"Item Name",
         "SmallBCButton",
         "OnHandButton",
         "",
         "small barcode",
         {"T100", "T100", "T100"}},
        {"Stock Code", "BinButton", "ChooseButton", "12", "bin", {"A200", "T100"}},
        {"Item Name", "LargeBCButton", "ShipmentButton", "", "large barcode", {"T100", "T100"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        _INVLABELOPTIONS dialog(*inventory);
        control<QComboBox>(&dialog, "SORTCOMBOBOX")->setCurrentText(c.sort);
        control<QRadioButton>(&dialog, c.type)->click();
        control<QRadioButton>(&dialog, c.quantity)->click();
        if (*c.typed)
            control<QComboBox>(&dialog, "PRTQTYCOMBOBOX")->setCurrentText(c.typed);
        // Cancel answers the question asked after spooling, so nothing is printed while the spool
        // remains to be read. The dialog itself still ends as accepted. A fresh dialog for each
        // case also shows that a new spool replaces the old one.
        messages.answer(MessageReply::Cancel);
        control<QPushButton>(&dialog, "OKBUTTON")->click();
        EXPECT_EQ(dialog.work.keyword, c.keyword);
        EXPECT_EQ(dialog.work.sortText, c.sort);
        EXPECT_EQ(spooled("PLU"), c.plus);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Typing a number the list lacks still counts.
    _INVLABELOPTIONS dialog(*inventory);
    control<QRadioButton>(&dialog, "ChooseButton")->click();
    control<QComboBox>(&dialog, "PRTQTYCOMBOBOX")->setEditText("120");
    messages.answer(MessageReply::Cancel);
    control<QPushButton>(&dialog, "OKBUTTON")->click();
    // The list ends at 100, so 120 can come only from the edit field: 120 labels for each of the
    // two flagged items make 240.
    EXPECT_EQ(spooled("PLU").size(), 240);
}

TEST_F(Labels, LabelOptionsFitsA1024By768ScreenWithItsTextsWhole)
{
    // The widest label printer caption.
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "Advantage");
    _INVLABELOPTIONS dialog(*inventory);
    EXPECT_LE(dialog.width(), 1000);
    EXPECT_LE(dialog.height(), 708);
    const auto textWidth = [](const QWidget *w, QString text) {
        // A single "&" marks the shortcut letter and is not drawn, so it must not count towards
        // the width.
        text.remove('&');
        return QFontMetricsF(w->font()).horizontalAdvance(text);
    };
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_LE(textWidth(button, button->text()), button->width() - 4)
            << button->objectName().toStdString();
    // Qt's size hint for a radio button covers the round indicator as well as the text, so no
    // extra margin is added here, unlike for the push buttons.
    for (QRadioButton *radio : dialog.findChildren<QRadioButton *>())
        EXPECT_LE(radio->sizeHint().width(), radio->width()) << radio->objectName().toStdString();
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>())
        EXPECT_LE(textWidth(group, group->title()) + 16, group->width())
            << group->objectName().toStdString();
    for (QLabel *label : dialog.findChildren<QLabel *>())
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
    for (QComboBox *box : dialog.findChildren<QComboBox *>()) {
        EXPECT_LE(box->sizeHint().height(), box->height() + 2) << box->objectName().toStdString();
        // The whole list is measured, not just the current entry, with 24 pixels to spare beside
        // the text.
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LE(textWidth(box, box->itemText(i)) + 24, box->width())
                << box->itemText(i).toStdString();
    }
    // Only direct children are taken because geometry() is relative to a widget's parent; a child
    // of a group box would be compared with the wrong rectangle.
    for (QWidget *child : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(dialog.rect().contains(child->geometry())) << child->objectName().toStdString();
}

// --- the spool table and its outputs ------------------------------------------------

TEST_F(Labels, ChosenNumberOfLabelsInStockCodeOrder)
{
    // The object is used without its window: the fields that the dialog fills from its controls
    // are set directly, and OKBUTTON runs the same spooling.
    INVLABELOPTIONS options(*inventory);
    options.sortText = "Stock Code";
    options.quantity = LabelQuantity::Choose;
    options.quantityText = "3";
    messages.answer(MessageReply::Cancel);
    options.OKBUTTON();
    EXPECT_EQ(messages.last().title, "CONFIRM");
    EXPECT_EQ(messages.last().text, "Ready to print a total of 6 labels. Please make sure there "
                                    "are at least that many labels in the printer.");
    // The spool stays on disk; nothing printed.
    EXPECT_EQ(spooled("PLU"), (QStringList{"A200", "A200", "A200", "T100", "T100", "T100"}));
    // The department is cut to 13 characters, from "HOT DRINKS AND TEAS" to "HOT DRINKS AN". Row 3
    // is the first Tea Box label, after three of Apple Juice.
    EXPECT_EQ(spooled("DEPT")[3], "HOT DRINKS AN");
    EXPECT_EQ(spooled("UNITPRICE")[0].toDouble(), 2.25);
    EXPECT_TRUE(options.ended);
    // Spooling sorts in the order asked for, but afterwards the inventory must stand in order 1
    // again, the one the fixture set, since other windows share this table.
    EXPECT_EQ(inventory->OrderNumber(), 1);
}

TEST_F(Labels, QuantitySourcesAndNoLabels)
{
    struct Case {
        LabelQuantity quantity;
        QString keyword, text;
        QStringList plus;
    };
    // The shipment count gives T100 twice and skips A200, which received 0. Bin labels give one
    // per flagged item, even for A200 with -1 on hand. A quantity text that is no number counts as
    // zero, so the spool is empty.
    const Case cases[] = {
        {LabelQuantity::Shipment, "three up", "", {"T100", "T100"}},
        {LabelQuantity::OnHand, "bin", "", {"A200", "T100"}},
        {LabelQuantity::Choose, "four Up", "abc", {}},
    };
    for (const Case &c : cases) {
        INVLABELOPTIONS options(*inventory);
        options.quantity = c.quantity;
        options.keyword = c.keyword;
        options.quantityText = c.text;
        // An answer is queued only where the print question is expected. An empty spool never gets
        // that far and shows its own message instead.
        if (!c.plus.isEmpty())
            messages.answer(MessageReply::Cancel);
        options.OKBUTTON();
        EXPECT_EQ(spooled("PLU"), c.plus) << c.keyword.toStdString();
    }
    EXPECT_EQ(messages.last().title, "NO LABELS PRINTED");
    EXPECT_EQ(messages.last().text, "There are no flagged items found. You can use the Set Flags "
                                    "feature to select items for which you need labels.");
}

TEST_F(Labels, TemplateLabelsPairSplitJobsOfOneItemOnly)
{
    chooser.picks.push_back(writeTemplate("wasp_SPLIT.lbl", "A,<<ITEMLOOKUPCODE>>,<<SIZE>>"));
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "Wasp");
    INVLABELOPTIONS options(*inventory);
    options.keyword = "zipmark";
    // With three labels of each of two items, pairing straight through would need three jobs, the
    // middle one holding both items. Starting anew at each item gives two jobs each, four in all.
    options.quantity = LabelQuantity::Choose;
    options.quantityText = "3";
    messages.answer(MessageReply::Ok);
    // Each job takes a quarter second and is followed by a full second's pause.
    printer.whilePrinting = [this] { clock.advance(0.25); };
    options.OKBUTTON();
    // Three labels of each item: two jobs each, never one that mixes the two.
    EXPECT_EQ(jobTexts(), (QList<QByteArray>{"A,\"A200\",\"EA\"\n", "A,\"A200\",\"EA\"\n",
                                             "A,\"T100\",\"EA\"\n", "A,\"T100\",\"EA\"\n"}));
    EXPECT_EQ(chooser.asked.at(0).caption, "DOUBLE CLICK ON THE LABEL STYLE...");
    // Four jobs with a full second after each make 4.0. The quarter second a job takes is not
    // deducted here, unlike in the dialog for one item, where it shortens the wait to 0.75.
    EXPECT_DOUBLE_EQ(clock.waited(), 4.0);
}

TEST_F(Labels, TemplateLabelsWithoutATemplate)
{
    INVLABELOPTIONS options(*inventory);
    options.keyword = "zipmark";
    messages.answer(MessageReply::Ok);
    // The chooser has no pick queued, so the template choice is cancelled after the print question
    // was answered, and the message about it comes last.
    options.OKBUTTON();
    EXPECT_EQ(messages.last().text, "No valid label definition file selected.");
    // A printer of no known type gets nothing, and no message says so.
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "None");
    chooser.picks.push_back(writeTemplate("Zebra_Barcode.lbl", kZebraTemplate));
    messages.clear();
    messages.answer(MessageReply::Ok);
    INVLABELOPTIONS none(*inventory);
    none.keyword = "zipmark";
    none.OKBUTTON();
    // The one message is the print question itself. The dialog for one item differs: there a
    // template goes out as read even when the printer type is "None".
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(Labels, TheEditButtonKeepsTheDefaultTemplate)
{
    // The caption is looked up with exact case: "Zebra" has its own text, while "ZEBRA" falls to
    // the general one.
    EXPECT_EQ(INVLABELOPTIONS::labelPrinterCaption("Zebra"), "Zebra Printer");
    EXPECT_EQ(INVLABELOPTIONS::labelPrinterCaption("ZEBRA"), "Custom Label Printer");
    EXPECT_EQ(INVLABELOPTIONS::labelPrinterCaption("Advantage"), "Advantage LX Printer");
    EXPECT_EQ(INVLABELOPTIONS::NUMCOPIES().size(), 100);
    EXPECT_EQ(INVLABELOPTIONS::NUMCOPIES().last(), "100");
    registerLabelWindows();
    const QString chosen = writeTemplate("Wasp_Barcode.lbl", "A");
    chooser.picks.push_back(chosen);
    INVLABELOPTIONS options(*inventory);
    QString edited;
    dialogs.then([&](QDialog *d) {
        edited = d->windowTitle();
        d->reject();
        return d->result();
    });
    // The button asks for a template, stores it as the default and then opens the editor by its
    // registered name, so the windows must be registered and the dialog script queued beforehand.
    options.LABELEDITBUTTON();
    EXPECT_EQ(chooser.asked.at(0).caption, "LABEL STYLE TO EDIT...");
    EXPECT_EQ(station.settings().GETSTRING("LABEL", "BarcodeDef"), chosen);
    // The chosen template opens in the template editor.
    EXPECT_EQ(edited, "LABEL STYLE " + chosen.toUpper());
    EXPECT_EQ(messages.count(), 0u);
}

// The template editor opened by name on a template; `work` runs on it and
// its result is the dialog's.
void editTemplate(ScriptedDialogs &dialogs, const QString &path,
                  std::function<void(EDITLABEL &)> work)
{
    // The work is copied into the script, which outlives the caller's argument until the dialog
    // opens. Both returns are int so that the lambda has one return type.
    dialogs.then([work](QDialog *d) {
        auto *editor = qobject_cast<EDITLABEL *>(d);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        work(*editor);
        return editor->result();
    });
    // This says only that the name is known to the window registry; it also holds when the
    // template is missing and no editor appears.
    EXPECT_TRUE(controls::openWindow("EDITLABEL", nullptr, path).registered);
}

QPlainTextEdit *templateText(EDITLABEL &editor)
{
    return controls::namedControl<QPlainTextEdit>(&editor, "THEMULTILINEEDIT1");
}

// Read without text mode, so line ends can be compared exactly. A file that cannot be opened gives
// empty bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Labels, TheTemplateEditorSavesTheEditedTextOrLeavesTheFile)
{
    registerLabelWindows();
    const QString path =
        writeTemplate("Zebra_Barcode.lbl", "  \r\n  N\r\nA10,10,0,3, 1,N,<<PRICE>>\r\nP1 \r\n\r\n");
    QString title, text, hint, fields;
    BarcodePrinter = QStringLiteral("Wasp"); // left by an earlier window
    // The stored label printer is "Zebra" while the global says "Wasp". The editor has to take the
    // stored one and update the global with it, as the checks on the hint and on BarcodePrinter
    // show.
    editTemplate(dialogs, path, [&](EDITLABEL &editor) {
        title = editor.windowTitle();
        text = templateText(editor)->toPlainText();
        hint = controls::namedControl<QLabel>(&editor, "THEFIXEDTEXT2")->text();
        auto *second = controls::namedControl<QLabel>(&editor, "THEFIXEDTEXT1");
        fields = second->text();
        // Both hints stand in their frame.
        const QRect frame = controls::namedControl<QWidget>(&editor, "THEGROUPBOX1")->geometry();
        EXPECT_TRUE(frame.contains(second->geometry()));
        EXPECT_TRUE(
            frame.contains(controls::namedControl<QLabel>(&editor, "THEFIXEDTEXT2")->geometry()));
        // Cancel leaves the file as it was.
        templateText(editor)->setPlainText("CHANGED");
        controls::namedControl<QPushButton>(&editor, "CANCELBUTTON")->click();
    });
    EXPECT_EQ(title, "LABEL STYLE " + path.toUpper());
    // Blank lines and spaces go from both ends; blanks inside stay.
    EXPECT_EQ(text, "N\nA10,10,0,3, 1,N,<<PRICE>>\nP1");
    EXPECT_EQ(hint, "This label definition must conform to valid Zebra (ELP2) printer commands.");
    EXPECT_EQ(BarcodePrinter.toStdString(), "Zebra") << "the editor reads the label printer";
    EXPECT_EQ(fields, "Field variables must be in brackets i.e.<<var>>.");
    EXPECT_EQ(fileBytes(path), "  \r\n  N\r\nA10,10,0,3, 1,N,<<PRICE>>\r\nP1 \r\n\r\n");

    // Save writes the edited text, trimmed, with the printers' line ends,
    // commits the tables the program has open and closes the editor.
    inventory->GoTop();
    // The record is locked and changed but not committed, so the change can reach another user of
    // the file only through the commit made by Save.
    ASSERT_TRUE(inventory->RLock());
    inventory->FieldPut(QStringLiteral("PROD"), QStringLiteral("Pending change"));
    int result = -1;
    editTemplate(dialogs, path, [&](EDITLABEL &editor) {
        templateText(editor)->setPlainText("  \n  N\nA10,10,0,3,1,1,N,<<SIZE>>\nP2  \n\n");
        controls::namedControl<QPushButton>(&editor, "SAVEBUTTON")->click();
        result = editor.result();
    });
    EXPECT_EQ(result, int(QDialog::Accepted));
    // The editor works with "\n" and the file gets "\r\n". The blank lines and blanks at both ends
    // are gone, and no line end follows the last command.
    EXPECT_EQ(fileBytes(path), "N\r\nA10,10,0,3,1,1,N,<<SIZE>>\r\nP2");
    {
        // A second server on the same file is needed, because the inventory object would show its
        // own pending change whether or not it had been committed.
        DBSERVER other(ActiveInventoryFile, true, true);
        other.GoTo(inventory->RecNo());
        EXPECT_EQ(other.FieldGet(QStringLiteral("PROD")).toString().trimmed(), "Pending change");
    }
    inventory->Unlock();

    // A file that cannot be replaced is said, and the editor stays open on
    // the edits.
    const QString folder = ProgramFolder + "styles/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString gone = folder + "Wasp_Address.lbl";
    {
        QFile file(gone);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("CLS");
    }
    editTemplate(dialogs, gone, [&](EDITLABEL &editor) {
        // The folder disappears after the editor has read the template, so loading works and only
        // the write fails.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        controls::namedControl<QPushButton>(&editor, "SAVEBUTTON")->click();
        EXPECT_NE(editor.result(), int(QDialog::Accepted));
        // The failed save leaves the editor open, so the script closes it itself to let openWindow
        // return.
        editor.reject();
    });
    // A count of one also shows that neither the cancelled edit nor the successful save gave a
    // message.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_EQ(messages.last().text, "Failed to replace old " + gone);

    // A template that is not there gives no editor, and the label printer's
    // name the program holds stays as it was.
    BarcodePrinter = QStringLiteral("Wasp");
    EXPECT_TRUE(
        controls::openWindow("EDITLABEL", nullptr, QString(ProgramFolder + "none.lbl")).registered);
    // The count is unchanged: a missing template is passed over without a message, and no dialog
    // script was queued for it.
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(BarcodePrinter.toStdString(), "Wasp");
}

TEST_F(Labels, TheTemplateEditorHintsAtTheLanguageOfTheLabelPrinter)
{
    // The first two show that more text after the name and small letters are both accepted. Other
    // types are put into the sentence in capitals, as "Advantage" and "None" show.
    const std::pair<const char *, const char *> cases[] = {
        {"Zebra LP2844", "Zebra (ELP2)"},
        {"wasp", "Wasp (WLP2)"},
        {"Advantage", "ADVANTAGE"},
        {"None", "NONE"},
    };
    for (const auto &[type, language] : cases)
        EXPECT_EQ(EDITLABEL::languageHint(type),
                  QString("This label definition must conform to valid ") + language +
                      " printer commands.")
            << type;
}

TEST_F(Labels, TheTemplateEditorFitsA1024By768ScreenWithItsTextsWhole)
{
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "Advantage");
    const QString path = writeTemplate("zipmark1.lbl", kZebraTemplate);
    EDITLABEL editor(nullptr, path);
    EXPECT_LE(editor.width(), 1000);
    EXPECT_LE(editor.height(), 708);
    for (QPushButton *button : editor.findChildren<QPushButton *>()) {
        QString text = button->text();
        text.remove('&');
        EXPECT_LE(QFontMetricsF(button->font()).horizontalAdvance(text), button->width() - 4)
            << button->objectName().toStdString();
    }
    // The commands line up in a face of fixed pitch, long lines run on
    // sideways, and the text keeps its scroll bar at its side.
    EXPECT_TRUE(QFontInfo(templateText(editor)->font()).fixedPitch());
    EXPECT_EQ(templateText(editor)->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(templateText(editor)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto *hint = controls::namedControl<QLabel>(&editor, "THEFIXEDTEXT2");
    // The hint wraps, so its width alone proves nothing; the height it needs at its actual width
    // has to fit the label.
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height());
    for (QWidget *child : editor.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(editor.rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST_F(Labels, TheLabelFileHasOneRowALabel)
{
    const QString file = station.settingsFolder() + "out.csv";
    chooser.picks.push_back(file);
    INVLABELOPTIONS options(*inventory);
    options.keyword = "export";
    messages.answer(MessageReply::Ok);
    options.OKBUTTON();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The default quantity is the shipment count, so Tea Box, with 2 received, gets two rows and
    // Apple Juice, with 0, none. Empty fields stay as empty columns, and the price keeps its two
    // decimals.
    EXPECT_EQ(csv.readAll(),
              "Description,Stock Code, Department,Category,Size,Pack Qty,Price,Supplier\r\n"
              "Tea Box,T100,HOT DRINKS AN,,EA,1,4.50,\r\n"
              "Tea Box,T100,HOT DRINKS AN,,EA,1,4.50,\r\n");
    EXPECT_TRUE(messages.last().text.startsWith("Export to " + file + " is complete."));
    // Only the last two lines are compared, since other steps may report their status earlier. The
    // number counts rows written.
    EXPECT_EQ(status.lines().mid(status.lines().size() - 2),
              (QStringList{"Writing 1", "Writing 2"}));
    // Cancelling the save dialog writes nothing.
    csv.close();
    messages.answer(MessageReply::Ok);
    INVLABELOPTIONS again(*inventory);
    again.keyword = "export";
    again.OKBUTTON();
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Three line ends are the header and two rows of the first export, so the cancelled one
    // neither emptied nor extended the file.
    EXPECT_EQ(csv.readAll().count('\n'), 3);
}

// Waits up to 60 seconds and returns what the program wrote to its standard output. A program that
// cannot be started gives an empty text, so the comparison in the calling test fails instead of
// this helper.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Labels, BarcodeLabelsPrintThroughTheirFormAndDecode)
{
    INVLABELOPTIONS options(*inventory);
    options.keyword = "small barcode";
    options.quantity = LabelQuantity::Choose;
    messages.answer(MessageReply::Ok);
    QString caption;
    testsupport::PrintedPages printed;
    // The preview's pages are read inside the script, while the dialog still exists; the copies
    // are checked after it has closed.
    dialogs.then([&](QDialog *d) {
        printed = testsupport::printedPages(d);
        caption = d->windowTitle();
        d->reject();
        return int(QDialog::Rejected);
    });
    options.OKBUTTON();
    EXPECT_EQ(caption, "Labels");
    // The small labels, side by side: each item's name with its price beside
    // it, no size and no currency sign, and its code under the bars.
    EXPECT_EQ(printed.rowsStarting("Apple Juice"),
              (QList<QStringList>{{"Apple Juice", "2.25", "Tea Box", "4.50"}}))
        << printed.text().toStdString();
    EXPECT_EQ(printed.rowsStarting("A200"), (QList<QStringList>{{"A200", "T100"}}))
        << printed.text().toStdString();
    EXPECT_EQ(printed.text().count("Tea Box"), 1) << printed.text().toStdString();
    EXPECT_EQ(status.lines().last(), "Printing small barcode labels");

    // The laid-out page decodes back to the stock codes.
    RpReport report(nullptr, ProgramFolder + "smallbc.rpt", {},
                    {RpTable{"LABELS", labelSpoolFile(), {}}});
    const QString pdf = station.root() + "labels.pdf";
    ASSERT_TRUE(report.PrintExport(RpExportKind::Pdf, pdf));
    // The PDF is turned into one picture at 300 dots per inch; with -singlefile the name stays
    // "labels.png", without a page number. The barcode reader then prints a line such as
    // "CODE-128:A200" for each symbol it finds.
    run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, station.root() + "labels"});
    QStringList found =
        run("zbarimg", {"-q", station.root() + "labels.png"}).split('\n', Qt::SkipEmptyParts);
    // The reader's order depends on how it scans the picture, so the codes are sorted before they
    // are compared.
    found.sort();
    EXPECT_EQ(found, (QStringList{"CODE-128:A200", "CODE-128:T100"}))
        << found.join('|').toStdString();
    const QString pdfText = run("pdftotext", {pdf, "-"});
    EXPECT_TRUE(pdfText.contains("4.50")) << pdfText.toStdString();
}

TEST_F(Labels, EveryPageLabelFormLaysOutTheSpool)
{
    // Cancel at the print question leaves a filled spool, here Tea Box labels by the shipment
    // count. The five forms are then laid out from that same table without spooling again.
    messages.answer(MessageReply::Cancel);
    INVLABELOPTIONS options(*inventory);
    options.OKBUTTON();
    for (const char *keyword : {"three up", "four Up", "small barcode", "large barcode", "bin"}) {
        RpReport report(nullptr, ProgramFolder + labelFormFor(keyword), {},
                        {RpTable{"LABELS", labelSpoolFile(), {}}});
        EXPECT_TRUE(testsupport::reportText(report).contains("Tea Box")) << keyword;
    }
    EXPECT_EQ(labelFormFor("three up"), "ptags.rpt");
    EXPECT_EQ(labelFormFor("bin"), "binlabel.rpt");
}

// --- shipping labels ----------------------------------------------------------------

TEST_F(Labels, ShippingLabelsByPrinterType)
{
    const QString file = station.root() + "CLIENTS.DBF";
    MKDBF("CLIENT", file);
    DBSERVER clients(file, true);
    for (const char *name : {"Ann", "John"}) {
        clients.Append();
        clients.FieldPut("FNAME", name);
        clients.FieldPut("LNAME", "Smith");
        clients.FieldPut("ADDR1", "12 Main St");
        clients.FieldPut("CITY", "Springfield");
        clients.FieldPut("STATE", "IL");
        clients.FieldPut("ZIP", "62701");
    }
    // The last append leaves the server standing on John, so his is the label expected from the
    // calls below; Ann's record is there to show that others are left out.
    clients.Commit();
    struct Case {
        const char *type;
        const char *start;
    };
    // A type beginning with "Zebra" gets commands that open with "N", whatever follows the name.
    // The others, Advantage among them, get commands that open with "CLS". Just the type "None"
    // leads to the printed form.
    for (const Case &c : {Case{"Zebra LP2844", "N\r\nA420,"}, Case{"wasp", "CLS\r\n"},
                          Case{"", "CLS\r\n"}, Case{"Advantage", "CLS\r\n"}}) {
        printer.jobs.clear();
        station.settings().WRITESTRING("LABEL", "Barcode Printer", c.type);
        // The printer type is read from the settings at each call, so changing the setting between
        // two calls is enough to switch the language.
        printShipLabel(nullptr, clients, QString());
        const QList<QByteArray> jobs = jobTexts();
        ASSERT_EQ(jobs.size(), 1) << c.type;
        EXPECT_TRUE(jobs[0].startsWith(c.start)) << c.type;
        EXPECT_TRUE(jobs[0].contains("\"John Smith\"")) << c.type;
    }
    // No label printer: the form, for the current record only.
    station.settings().WRITESTRING("LABEL", "Barcode Printer", "None");
    QString text;
    dialogs.then([&](QDialog *d) {
        text = testsupport::printedPages(d).text();
        d->reject();
        return int(QDialog::Rejected);
    });
    printShipLabel(nullptr, clients, QString());
    // The shipping label's form, by its heading.
    EXPECT_TRUE(text.contains("SHIP TO:")) << text.toStdString();
    EXPECT_TRUE(text.contains("John Smith")) << text.toStdString();
    EXPECT_TRUE(text.contains("Springfield IL 62701")) << text.toStdString();
    // The heading appears once per label, so a count of one proves that Ann's record was not
    // printed as well.
    EXPECT_EQ(text.count("SHIP TO:"), 1) << text.toStdString();
}

} // namespace
