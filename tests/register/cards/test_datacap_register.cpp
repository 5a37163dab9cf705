// The integrated card path from the register: the card terminal reset when
// the register starts a sale, a card sale paid in the payment window and
// saved with its approval, and the card refund of a past sale voided from
// the sales log.
#include <QPushButton>

#include "controls/dbbrowser.h"
#include "controls/windows.h"
#include "register/card_control.h"
#include "register/cards/datacappay.h"
#include "register/sale/registerwindows.h"
#include "register/saleslog/saleslogwindow.h"
#include "register/tender/postotal.h"
#include "save_station.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/scoped_window.h"

namespace
{

// Gives the whole card request log as text, one character for each byte. A log that is missing or
// can't be opened gives an empty string, so a check for some text in it fails instead of stopping
// the run.
QString logText()
{
    QFile f(SettingsFolder + QStringLiteral("cards.TXT"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Station for the integrated card path: card controls that answer from a script, a clock set by
// hand and a printer that only records its jobs. The order of the members matters: script, clock_
// and jobs are each declared before the member that is built from them, so they exist first and
// are destroyed last.
class DatacapRegister : public SaveStation
{
  protected:
    DatacapRegister() : useClock_(clock_), printer_(jobs)
    {
        registerRegisterWindows();
        writeCardSettings(station().settings());
        auto &s = station().settings();
        s.WRITESTRING("POS", "Use MPS", "TRUE");
        s.WRITESTRING("POS", "Autosave", "TRUE");
        s.WRITESTRING("POS", "Default Tender", "Cash       ");
        s.WRITESTRING("POS", "Printer Output", "2");
        s.WRITESTRING("POS", "Copies", "1");
        CurrentStaff = "ANNE";
        AccessLevel = 4;
        // Stands in for the printing window. It marks the invoice as printed on the register that
        // owns it and returns no window, so the sale goes on without a dialog to answer.
        printing_ =
            std::make_unique<testsupport::ScopedWindow>(testsupport::ScopedWindow::with<QString>(
                "POSPRINT", [](QWidget *owner, const QString &) -> QWidget * {
                    // The cast gives null for an owner that is not a register, and the mark is
                    // then skipped.
                    if (auto *pos = qobject_cast<POS *>(owner))
                        pos->LINVOICE_PRINTED = true;
                    return nullptr;
                }));
    }
    // UseMps is a global that outlives the fixture, so it is put back for the tests that follow.
    ~DatacapRegister() override { UseMps = false; }

    CardScript script;
    ScriptedCardControls controls_{script};
    ManualClock clock_{QDateTime(QDate(2017, 5, 10), QTime(14, 35))};
    ScopedService<Clock> useClock_;
    RecordedJobs jobs;
    ScopedService<RawPrinter> printer_;
    std::unique_ptr<testsupport::ScopedWindow> printing_;
};

TEST_F(DatacapRegister, TheRegisterResetsTheTerminalAndACardSaleIsPaidAndLoggedWithItsApproval)
{
    // Opening the register resets the pad (due from the start of the run).
    script.replies << kPadOk;
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(script.codes(), QStringList{"EMVPadReset"});
    EXPECT_FALSE(PinPadDownloadDue);
    EXPECT_TRUE(pos->LINEITEMS().isEmpty()) << "the wait text is gone";

    scan(*pos, "1001");
    script.replies << approvedReply("10.49", "10.49") << kPadOk;
    // The handler has to be queued before POSSALETOTAL runs, because the payment window is opened
    // and answered inside that call.
    dialogs.then([this](QDialog *d) {
        auto *w = qobject_cast<POSTOTAL *>(d);
        EXPECT_NE(w, nullptr);
        // EXPECT_NE does not leave the handler, so a wrong dialog is rejected here before w is
        // used.
        if (!w)
            return int(QDialog::Rejected);
        w->C_CARD();
        EXPECT_EQ(DialogText, "APPROVED");
        EXPECT_EQ(w->TOTALSMOPCOMBOBOX(), "Visa");
        w->TOTALSOKBUTTON();
        return w->result();
    });
    pos->POSSALETOTAL();

    // Guards the index below: sent[0] is the pad reset from the opening of the register and
    // sent[1] is the sale.
    ASSERT_GE(script.sent.size(), 2u);
    const QString sale = script.sent[1].request;
    EXPECT_EQ(codeOf(sale), "EMVSale");
    EXPECT_EQ(elementOf(sale, "Purchase"), "10.49");
    EXPECT_EQ(elementOf(sale, "InvoiceNo"), "1001");
    EXPECT_EQ(elementOf(sale, "OperatorID"), "ANNE");
    // Saved with the card's approval; the next sale resets the pad again.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0]["MOP"].toString(), "VISA");
    EXPECT_EQ(log[0]["AUTHCODE"].toString(), "A1B2");
    EXPECT_EQ(log[0]["RECORDNO"].toString(), "Rec+77/x");
    EXPECT_EQ(log[0]["REFNO"].toString(), "Ref55");
    // The last reset is the one that took the second reply queued before the payment.
    EXPECT_EQ(script.codes(), (QStringList{"EMVPadReset", "EMVSale", "EMVPadReset"}));
    EXPECT_TRUE(logText().contains("<TranCode>EMVSale</TranCode>"));
}

TEST_F(DatacapRegister, APastCardSaleVoidedFromTheSalesLogIsRefundedToTheCard)
{
    script.replies << kPadOk;
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    scan(*pos, "10050");
    pay(*pos, "Visa       ", 50.00);
    {
        // Gives the saved sale the references of a card charge, which pay does not get from a
        // terminal here. The record is locked for the writes and committed before the lock goes,
        // and the block closes the table before the sales log window opens.
        DBSERVER log(tablePath(StoreTable::SalesLog), true);
        ASSERT_TRUE(log.GoTo(2));
        ASSERT_TRUE(log.RLock());
        log.FieldPut("AUTHCODE", "AUTH77");
        log.FieldPut("RECORDNO", "REC-9");
        log.FieldPut("ACQREFDAT", "ACQ1");
        log.FieldPut("PROCESSDAT", "PROC1");
        log.FieldPut("REFNO", "R-55");
        log.Commit();
        log.Unlock();
    }
    // The unique_ptr owns the window; the pointer cast from it below is only a typed view of the
    // same object.
    std::unique_ptr<QWidget> made(controls::makeWindow("ITEM_SALES_LOG", pos));
    auto *window = qobject_cast<ITEMSALESLOG *>(made.get());
    ASSERT_NE(window, nullptr);
    testsupport::namedChild<DBBROWSER>(window, "ODCBBROWSER1")->gridModel()->tableServer()->GoTop();

    const QString refunded =
        cardReply({{"CmdStatus", "Approved"}, {"TextResponse", "AP"}, {"AuthCode", "V9"}});
    // Assigning a new script drops the pad reset already recorded, so the void is sent[0]. The
    // controls keep working because they refer to this same object.
    script = CardScript();
    script.replies << refunded;
    messages.answer({MessageReply::Yes, MessageReply::Yes}); // void it; refund the card
    window->VOIDSALE();

    ASSERT_EQ(script.sent.size(), 1u);
    const QString request = script.sent[0].request;
    EXPECT_EQ(codeOf(request), "VoidSaleByRecordNo");
    EXPECT_EQ(elementOf(request, "TranType"), "Credit");
    EXPECT_EQ(elementOf(request, "RecordNo"), "REC-9");
    EXPECT_EQ(elementOf(request, "AuthCode"), "AUTH77");
    EXPECT_EQ(elementOf(request, "ProcessData"), "PROC1");
    EXPECT_EQ(elementOf(request, "RefNo"), "R-55");
    EXPECT_EQ(elementOf(request, "InvoiceNo"), "1001");
    // The expected refund is worked out from the log: the totals of both records plus the tax,
    // which is taken from the first record alone. It is then written with two decimals, as the
    // request has it.
    const double refund = logRecords().at(0)["TOTAL"].toDouble() +
                          logRecords().at(1)["TOTAL"].toDouble() +
                          logRecords().at(0)["TAX1"].toDouble();
    EXPECT_EQ(elementOf(request, "Purchase"), QString::number(refund, 'f', 2));
    EXPECT_FALSE(request.contains("<Account>")) << "a void by record number names no account";
    EXPECT_EQ(CardOutcome, "APPROVED");
    // The refund's slip is printed, and the void ends as ever.
    bool slip = false;
    // The slip may be any of the recorded jobs, so all of them are searched.
    for (const auto &job : jobs.jobs)
        slip = slip || job.text.contains("VOIDED AMOUNT : ");
    EXPECT_TRUE(slip);
    EXPECT_EQ(messages.last().title, "DONE");
}

TEST_F(DatacapRegister, ARefundTheProcessorRefusesIsSaid)
{
    script.replies << kPadOk;
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    pay(*pos, "Visa       ", 50.00);
    {
        DBSERVER log(tablePath(StoreTable::SalesLog), true);
        ASSERT_TRUE(log.GoTo(2));
        ASSERT_TRUE(log.RLock());
        // Only the approval code is stored this time, with no record number written.
        log.FieldPut("AUTHCODE", "AUTH77");
        log.Commit();
        log.Unlock();
    }
    std::unique_ptr<QWidget> made(controls::makeWindow("ITEM_SALES_LOG", pos));
    auto *window = qobject_cast<ITEMSALESLOG *>(made.get());
    ASSERT_NE(window, nullptr);
    testsupport::namedChild<DBBROWSER>(window, "ODCBBROWSER1")->gridModel()->tableServer()->GoTop();
    script = CardScript();
    script.replies << cardReply({{"CmdStatus", "Declined"}, {"TextResponse", "NO RECORD"}});
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    window->VOIDSALE();
    // One reply is queued and one request is expected: the refusal ends the card's part.
    EXPECT_EQ(script.sent.size(), 1u) << "a refused void by record number is not sent again";
    QStringList said;
    // The texts of all the boxes are gathered, since the warning need not be the last one shown.
    for (const MessageRequest &box : messages.boxes())
        said << box.text;
    EXPECT_TRUE(said.contains("THE SALE WAS VOIDED BUT THE CARD WAS NOT REFUNDED.\r\r"
                              "VOID SALE WAS NOT ACCEPTED BY CARD PROCESSOR."));
    // Without a refund there is no slip to print.
    EXPECT_TRUE(jobs.jobs.empty());
}

} // namespace
