// The credits pad and the gift-certificate dialog from the register's
// Credits button, and the receipt output pad from More Options, each worked
// as a cashier does: the words their buttons leave, the lines and output
// modes the register makes of them, and the printer choice.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/carddata.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/helpviewer.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/salepads.h"
#include "sale_dialogs_station.h"
#include "support/scoped_window.h"

namespace
{

// Opens the register's pads and dialogs through the register's own buttons and checks what each
// one leaves behind. A test queues a handler for each dialog in the order the dialogs will appear,
// then calls the register method that opens the first; each handler works its dialog and hands
// back the result. Words, amounts and line values pass between dialog and register in globals such
// as DialogText, DialogAmount and LineQtyText, so the tests read those as well as the sale's rows.
// OutputPad reuses this for the printer pad, one menu deeper, and also compares the stored
// settings with the values in use.
class CreditDialogs : public SaleDialogs
{
  protected:
    CreditDialogs() { AccessLevel = 4; }
    // These globals outlive the fixture. If UseMps stayed true, for example, the next test that
    // expects the gift card button to be disabled would find it enabled.
    ~CreditDialogs() override
    {
        AccessLevel = 0;
        UseXCharge = false;
        UseMps = false;
        GiftCashOut = false;
        DialogAmount = 0;
    }

    // The Credits button; `step` works the pad, `then` queues the steps of
    // the dialogs its word opens.
    void credits(POS &pos, std::function<void(POSCREDITMENU &)> step,
                 const std::function<void()> &then = {})
    {
        // The handler runs later, from inside CREDITMENU, so it takes its own copy of `step`. The
        // register is captured by reference and has to outlive the call.
        dialogs.then([this, &pos, step](QDialog *dialog) {
            auto *pad = qobject_cast<POSCREDITMENU *>(dialog);
            // EXPECT is used with a hand-written return because ASSERT expands to a bare return,
            // which does not compile in a lambda that returns an int. A dialog of another class
            // makes the cast null and is answered as Rejected.
            EXPECT_NE(pad, nullptr);
            if (!pad)
                return int(QDialog::Rejected);
            // Read while the pad is up, since that is the only time the register's menu buttons
            // are expected to be off. The tests check the value after the pad has closed.
            buttonsOff_ = !pos.OCCPOPMENU->isEnabled() && !pos.OCCCREDITMENU->isEnabled();
            step(*pad);
            return pad->result();
        });
        // The order matters: the pad's handler is already queued, the handlers for the dialogs
        // after it come next, and only then does the register open the pad.
        if (then)
            then();
        pos.CREDITMENU();
    }
    // Gift Cert. on the pad, then `step` on the certificate dialog.
    void giftCertificate(POS &pos, std::function<void(GIFTCERTWIN &)> step)
    {
        // The pad's own step only presses the button. The certificate dialog is opened by the
        // register once the pad has left its word, so its handler goes in as the second one.
        credits(
            pos, [](POSCREDITMENU &pad) { pad.GIFTCERT(); },
            [this, step] {
                dialogs.then([step](QDialog *dialog) {
                    auto *certificate = qobject_cast<GIFTCERTWIN *>(dialog);
                    EXPECT_NE(certificate, nullptr);
                    if (!certificate)
                        return int(QDialog::Rejected);
                    step(*certificate);
                    return certificate->result();
                });
            });
    }
    // Types a certificate in as the cashier does and presses OK.
    static std::function<void(GIFTCERTWIN &)> certificate(const QString &serial,
                                                          const QString &value)
    {
        // Returns a step instead of doing the work, so it can be handed to giftCertificate or
        // called at once on a dialog that is already open.
        return [serial, value](GIFTCERTWIN &dialog) {
            // Key events go through the field's own input handling, which setText would partly
            // bypass. The capitals and the length limit are tested this way.
            QTest::keyClicks(dialog.GIFTCERTNUM, serial);
            // The value field starts at "0.00". Selecting it makes the typed digits replace that
            // text instead of joining it.
            dialog.GIFTCERTVALUE->selectAll();
            QTest::keyClicks(dialog.GIFTCERTVALUE, value);
            dialog.OKBUTTON();
        };
    }
    // A credit row as the sale shows it: quantity 1.
    static QString creditRow(const QString &description, const char *price, const char *code,
                             const char *total)
    {
        // The columns are fixed: 17 blanks, the description padded or cut to exactly 30, a blank,
        // 6 more blanks, the quantity in 9, the price in 9, the code, and the total in 10. With a
        // two-letter code the row is 84 characters, and a width changed in the register has to be
        // changed here too.
        return QString(17, ' ') + description.leftJustified(30, ' ', true) + ' ' + QString(6, ' ') +
               "     1.00" + QString(price).rightJustified(9) + code +
               QString(total).rightJustified(10);
    }
    // Holds what the last pad opened through credits() saw; it is not reset between calls.
    bool buttonsOff_ = false;
};

// Each of the register's pads is a pop-up without a caption or title bar,
// framed as a dialog: a raised border, light at its top left and dark at its
// bottom right, drawn over the buttons that touch the edges.
TEST_F(CreditDialogs, EveryPadIsFramedAsADialogWithoutATitleBar)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const char *name :
         {"POSPOPMENU", "POSCREDITMENU", "POSPRINTEROUTPUT", "POSDRAWERMENU", "POSHOURSMENU"}) {
        SCOPED_TRACE(name);
        const QString window = QString::fromLatin1(name);
        // The hours pad is made with table arguments and the others with none. The unique_ptr
        // deletes each pad at the end of its turn, before the next is made.
        std::unique_ptr<QWidget> pad(window == QLatin1String("POSHOURSMENU")
                                         ? controls::makeWindow(window, pos, TableWindowArgs{})
                                         : controls::makeWindow(window, pos));
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->windowType(), Qt::Dialog);
        EXPECT_FALSE(pad->windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(pad->windowTitle().isEmpty());
        // grab() renders the widget itself, without any frame the window system adds, so a border
        // found in the image was painted by the pad.
        const QImage drawn = pad->grab().toImage();
        const QPalette &colours = pad->palette();
        EXPECT_EQ(drawn.pixel(0, 0), colours.light().color().rgb());
        EXPECT_EQ(drawn.pixel(drawn.width() / 2, 0), colours.light().color().rgb())
            << "over the buttons along the top edge";
        // Coordinates start at 0, so the last pixel is at width - 1 and height - 1. The image's
        // own size is used, which still fits when the screen is scaled.
        EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() - 1),
                  colours.shadow().color().rgb());
    }
}

TEST_F(CreditDialogs, EachPadButtonLeavesItsWordAndHelpAndBackLeaveNone)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    POSCREDITMENU pad(pos);
    // The strip lies over the register's lower-left corner.
    const QRect frame = pos->window()->geometry();
    EXPECT_EQ(pad.x(), frame.left());
    // QRect::bottom() is top + height - 1. For a window at y 0 that is 600 high it gives 599,
    // while the pad's y plus its height gives 600, hence the + 1.
    EXPECT_EQ(pad.y() + pad.height(), frame.bottom() + 1);
    EXPECT_LE(pad.width(), frame.width());

    struct Case {
        void (POSCREDITMENU::*button)();
        const char *caption;
        const char *word;
    };
    const Case cases[] = {
        {&POSCREDITMENU::COUPON, "Credit Or Coupon", "Credit / Coupon"},
        {&POSCREDITMENU::ITEMRETURN, "Return", "Item Return"},
        {&POSCREDITMENU::GIFTCERT, "Gift Cert.", "Gift Cert"},
        {&POSCREDITMENU::BOTTLERET, "Bottle", "Bottle"},
        {&POSCREDITMENU::TRADEIN, "Trade In", "Trade In"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Each button gets a new pad, because a press finishes the dialog. The word is cleared
        // first so that one left by the case before cannot pass for this one.
        POSCREDITMENU pressed(pos);
        DialogText.clear();
        (pressed.*c.button)();
        EXPECT_EQ(DialogText, c.word);
        EXPECT_EQ(pressed.result(), QDialog::Accepted);
    }
    const QStringList captions = [&] {
        QStringList list;
        for (const char *name : {"HB_POSCREDITMENU", "COUPON", "ITEMRETURN", "GIFTCERT",
                                 "BOTTLERET", "TRADEIN", "GCBALANCEBUTTON", "EXITBUTTON"})
            list << pad.findChild<QPushButton *>(name)->text().simplified();
        return list;
    }();
    EXPECT_EQ(captions, QStringList({"Help", "Credit Or Coupon", "Return", "Gift Cert.", "Bottle",
                                     "Trade In", "Gift Card Balance", "Back"}));
    // Enter presses a dialog's default button, so a stray Enter on this pad goes back without
    // choosing a credit.
    EXPECT_TRUE(pad.findChild<QPushButton *>("EXITBUTTON")->isDefault());

    // Help opens its topic and the pad stays open; Back closes it wordless.
    DialogText.clear();
    pad.HB_POSCREDITMENU();
    EXPECT_NE(pad.findChild<controls::HelpViewer *>(), nullptr);
    EXPECT_EQ(pad.result(), 0);
    EXPECT_TRUE(DialogText.isEmpty());
    pad.EXITBUTTON();
    EXPECT_EQ(pad.result(), QDialog::Rejected);
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(CreditDialogs, BackRunsNothingAndTheGiftCardButtonNeedsACardPath)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // A change amount and a focus away from the stock-code field are set up here so that the
    // checks below can see the register clear the one and move the other.
    pos->SLECHANGE("4.50");
    pos->OCCPOSSALETOTAL->setFocus();
    // Starts as the opposite of the expected answer, so the check fails if the handler never runs.
    bool giftCardOn = true;
    credits(*pos, [&](POSCREDITMENU &pad) {
        giftCardOn = pad.findChild<QPushButton *>("GCBALANCEBUTTON")->isEnabled();
        pad.GCBALANCEBUTTON(); // a disabled button does nothing
        EXPECT_EQ(pad.result(), 0);
        pad.EXITBUTTON();
    });
    EXPECT_FALSE(giftCardOn);
    EXPECT_TRUE(buttonsOff_);
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(pos->SLECHANGE(), "");
    EXPECT_EQ(pos->focusWidget(), pos->ODCPLUNUM);
    EXPECT_TRUE(pos->OCCCREDITMENU->isEnabled());
    EXPECT_EQ(messages.count(), 0u);

    // Either card path alone is enough to enable the button, so each is tried with the other off.
    for (const auto &[xcharge, mps] : {std::pair{true, false}, std::pair{false, true}}) {
        UseXCharge = xcharge;
        UseMps = mps;
        credits(*pos, [&](POSCREDITMENU &pad) {
            giftCardOn = pad.findChild<QPushButton *>("GCBALANCEBUTTON")->isEnabled();
            pad.EXITBUTTON();
        });
        EXPECT_TRUE(giftCardOn);
    }
}

TEST_F(CreditDialogs, AGiftCardBalanceTakenInCashBecomesOneCreditLine)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    UseMps = true;
    // The integrated path's balance inquiry: the customer takes 7.50 in cash
    // (or declines it, or the inquiry ends before the card is read).
    enum class Answer { CashOut, Declined };
    Answer answer = Answer::CashOut;
    // Takes the place of the card path's window. It opens nothing and only sets the globals an
    // inquiry would leave. `answer` is captured by reference, so changing it later changes the
    // next inquiry.
    auto cardPath = testsupport::ScopedWindow::with<QStringList>(
        "MERCGIFT", [&](QWidget *, const QStringList &) -> QWidget * {
            // The flag is lowered at the start of each inquiry; otherwise a declined one would
            // still show the cash-out before it.
            GiftCashOut = false;
            if (answer == Answer::CashOut) {
                DialogAmount = 7.5;
                GiftCashOut = true;
            }
            return nullptr;
        });
    // Cancel at the message ends the inquiry before the card path is reached. The reply is queued
    // first because the message comes up inside credits().
    const auto balance = [&](bool swiped) {
        messages.answer(swiped ? MessageReply::Ok : MessageReply::Cancel);
        credits(*pos, [](POSCREDITMENU &pad) { pad.GCBALANCEBUTTON(); });
        EXPECT_EQ(messages.last().title, "GIFT CARD BALANCE");
        EXPECT_TRUE(DialogText.isEmpty());
    };

    balance(true);
    const QString cashOut = creditRow("GIFT CARD CASH OUT", "7.50", "CR", "-7.50");
    EXPECT_EQ(rows(*pos), QStringList({cashOut}));
    // The amount is used up by the line while the flag stays up. The flag alone therefore cannot
    // mean that a line is due, which the cancelled inquiry below relies on.
    EXPECT_EQ(DialogAmount, 0);
    EXPECT_TRUE(GiftCashOut); // the card receipt still shows the cash-out
    EXPECT_EQ(pos->SLEAMTDUE(), "-7.50");

    // An inquiry cancelled before the card path runs finds the flag still up
    // from the cash-out before: no second line.
    balance(false);
    // A declined cash-out adds nothing either.
    answer = Answer::Declined;
    balance(true);
    EXPECT_EQ(rows(*pos), QStringList({cashOut}));
}

TEST_F(CreditDialogs, AGiftCertificateBecomesACreditLineForItsValue)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    bool okAtFirst = true;
    QString valueAtFirst;
    // What the dialog shows at first is copied out here, before certificate() types anything, and
    // checked once the dialog has closed.
    giftCertificate(*pos, [&](GIFTCERTWIN &dialog) {
        EXPECT_EQ(dialog.windowTitle(), " GIFT CERTIFICATES");
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        // The dialog opens with a quantity of 1 and no price or description. Closing it without OK
        // or Cancel leaves just these values.
        EXPECT_EQ(LineQtyText, "1");
        EXPECT_TRUE(LinePriceText.isEmpty() && LineDescription.isEmpty());
        okAtFirst = dialog.findChild<QPushButton *>("OKBUTTON")->isEnabled();
        valueAtFirst = dialog.GIFTCERTVALUE->text();
        EXPECT_EQ(dialog.focusWidget(), dialog.GIFTCERTNUM);
        certificate("a123", "25")(dialog);
    });
    EXPECT_FALSE(okAtFirst);
    EXPECT_EQ(valueAtFirst, "0.00");
    EXPECT_TRUE(buttonsOff_);
    // The serial goes to capitals, and the value becomes a positive price with a negative total,
    // so 25 lowers the amount due to -25.00.
    EXPECT_EQ(rows(*pos),
              QStringList({creditRow("GIFT CERTIFICATE A123", "25.00", "CR", "-25.00")}));
    EXPECT_EQ(pos->SLEAMTDUE(), "-25.00");
    EXPECT_EQ(LineQtyText, "1");

    struct Case {
        const char *serial;
        const char *value;
        QString row; // empty: no line
    };
    // An empty serial gives the word REDEEM in its place, and a leading $ is accepted. The long
    // serial shows the 30-column cut: "GIFT CERTIFICATE " takes 17, which leaves room for 13
    // letters. The rest make no line: zero, less than a cent, no number, a minus sign at either
    // end, and an amount that is too large.
    const Case cases[] = {
        {"", "10.5", creditRow("GIFT CERTIFICATE REDEEM", "10.50", "CR", "-10.50")},
        {"b7", "$12.50", creditRow("GIFT CERTIFICATE B7", "12.50", "CR", "-12.50")},
        {"ABCDEFGHIJKLMNOPQ", "1",
         creditRow("GIFT CERTIFICATE ABCDEFGHIJKLM", "1.00", "CR", "-1.00")},
        {"X1", "0.00", {}},
        {"X2", "0.001", {}},
        {"X3", "none", {}},
        {"X4", "-5", {}},
        {"X5", "5-", {}},
        {"X6", "10000000", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.serial) + " / " + c.value);
        // All cases run on one sale and the rows pile up, so each is compared with the rows just
        // before it plus at most one new row.
        const QStringList before = rows(*pos);
        messages.clear();
        giftCertificate(*pos, certificate(c.serial, c.value));
        QStringList expected = before;
        if (!c.row.isEmpty())
            expected << c.row;
        EXPECT_EQ(rows(*pos), expected);
        // A refused value is dropped without a message; the missing row is the only sign of it.
        EXPECT_EQ(messages.count(), 0u);
    }
}

TEST_F(CreditDialogs, CancellingTheCertificateLeavesNoQuantity)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // Opens the dialog directly, without the credits pad, so the line globals can be read as the
    // dialog left them and not after a credit row was made from them.
    const auto run = [&](std::function<void(GIFTCERTWIN &)> step) {
        dialogs.then([step](QDialog *dialog) {
            auto *certificate = qobject_cast<GIFTCERTWIN *>(dialog);
            EXPECT_NE(certificate, nullptr);
            if (certificate)
                step(*certificate);
            return certificate ? certificate->result() : int(QDialog::Rejected);
        });
        pos->GIFTCERTDIALOG();
    };
    run([](GIFTCERTWIN &dialog) {
        QTest::keyClicks(dialog.GIFTCERTNUM, "A9");
        dialog.CANCELBUTTON();
    });
    // Cancel is told apart by the quantity "0.00", where an accepted certificate leaves "1". The
    // serial typed before it must not reach the description.
    EXPECT_EQ(LineQtyText, "0.00");
    EXPECT_TRUE(LineDescription.isEmpty() && LinePriceText.isEmpty());
    // A value too small counts as Cancel.
    run(certificate("A9", "0"));
    EXPECT_EQ(LineQtyText, "0.00");
    // Closed another way it leaves the values it started with.
    run([](GIFTCERTWIN &dialog) { dialog.reject(); });
    EXPECT_EQ(LineQtyText, "1");
    EXPECT_TRUE(LineDescription.isEmpty());
    // Fifteen characters at most, in capitals.
    QString typed;
    run([&](GIFTCERTWIN &dialog) {
        certificate("abcdefghijklmnopq", "3")(dialog);
        typed = dialog.GIFTCERTNUM->text();
    });
    EXPECT_EQ(typed, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(LineQtyText, "1");
    EXPECT_EQ(LinePriceText, "3.00");
    // The description keeps all 32 characters here, 17 plus the 15 of the serial. The cut to 30
    // happens only when the sale shows it as a row.
    EXPECT_EQ(LineDescription, "GIFT CERTIFICATE ABCDEFGHIJKLMNO");
    EXPECT_EQ(pos->focusWidget(), pos->ODCPLUNUM);
}

// --- the receipt output pad ---

class OutputPad : public CreditDialogs
{
  protected:
    // More Options, Printer Output, then `step` on the output pad; `then`
    // queues the steps of the windows it opens.
    void output(POS &pos, std::function<void(POSPRINTEROUTPUT &)> step,
                const std::function<void()> &then = {})
    {
        // The output pad lies behind the More Options menu, so its handler is queued from the
        // callback, after those for the menus that lead to it. `then` follows for the windows the
        // pad opens in turn.
        pressMoreOptions(pos, &POSMOREMENU::PRINTEROUTPUT, [this, &pos, step, then] {
            dialogs.then([this, &pos, step](QDialog *dialog) {
                auto *pad = qobject_cast<POSPRINTEROUTPUT *>(dialog);
                EXPECT_NE(pad, nullptr);
                if (!pad)
                    return int(QDialog::Rejected);
                // Kept apart from buttonsOff_, which only credits() sets. This one looks at the
                // options button alone.
                padButtonsOff_ = !pos.OCCPOPMENU->isEnabled();
                step(*pad);
                return pad->result();
            });
            if (then)
                then();
        });
    }
    // Reads the stored setting, which can differ from ReceiptPrinterPort, the printer in use.
    QString storedPrinter() { return station().settings().GETSTRING("POS", "POSPrinterPort"); }
    bool padButtonsOff_ = false;
};

TEST_F(OutputPad, EachOutputButtonSetsTheModeAndTheSwitchForTheRun)
{
    // Written before open(), because the register takes its output mode from the settings when it
    // opens.
    station().settings().WRITESTRING("POS", "Printer Output", "2");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(PrinterOutputMode, 2);

    struct Case {
        void (POSPRINTEROUTPUT::*button)();
        const char *message; // empty: none
        int mode;
        bool saveWithoutPrinting;
    };
    // The order of the cases matters. Printer Off raises the switch first, so the 40 column case
    // shows that choosing an output lowers it again. Back comes last and has to keep mode 3 from
    // the case before.
    const Case cases[] = {
        {&POSPRINTEROUTPUT::NONE, "Printer output has been turned off.", 4, true},
        {&POSPRINTEROUTPUT::FORTYCOL, "40 column slip printer output is selected.", 2, false},
        {&POSPRINTEROUTPUT::INVOICEOUTPUT, "Full page invoice output is selected.", 1, false},
        {&POSPRINTEROUTPUT::TWENTYCOL, "20 column slip printer output is selected.", 3, false},
        {&POSPRINTEROUTPUT::EXITBUTTON, "", 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        output(*pos, [&](POSPRINTEROUTPUT &pad) { (pad.*c.button)(); });
        EXPECT_TRUE(padButtonsOff_);
        // Tests the first character, so "" means that no message is expected.
        if (*c.message) {
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last().title, "PRINT OPTION");
            EXPECT_EQ(messages.last().text, c.message);
        } else {
            EXPECT_EQ(messages.count(), 0u);
        }
        EXPECT_EQ(PrinterOutputMode, c.mode);
        EXPECT_EQ(pos->LSAVENOPRINT, c.saveWithoutPrinting);
        EXPECT_TRUE(DialogText.isEmpty());
        EXPECT_EQ(pos->focusWidget(), pos->ODCPLUNUM);
    }

    // Printer Off lasts into the next sale; a new register window starts
    // again from the stored setting, which the pad never wrote.
    messages.clear();
    output(*pos, [](POSPRINTEROUTPUT &pad) { pad.NONE(); });
    pos->RESETDEFAULTS();
    EXPECT_TRUE(pos->LSAVENOPRINT);
    EXPECT_EQ(PrinterOutputMode, 4);
    pos = open();
    ASSERT_NE(pos, nullptr);
    // Back from 4, the mode Printer Off had left, to the stored 2.
    EXPECT_EQ(PrinterOutputMode, 2);
    EXPECT_FALSE(pos->LSAVENOPRINT);
    EXPECT_EQ(station().settings().GETSTRING("POS", "Printer Output"), "2");
}

TEST_F(OutputPad, PrinterSelectStoresANewPrinterOnly)
{
    station().settings().WRITESTRING("POS", "POSPrinterPort", "LPT1");
    station().settings().WRITESTRING("POS", "Printer Output", "4");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(ReceiptPrinterPort, "LPT1");
    // The register's printer differs from the stored one until a new choice.
    ReceiptPrinterPort = "COM3";

    QString preset;
    QString choice;
    // DialogText carries a value both ways: the stored printer goes in as the preset and the
    // choice comes out. `choice` is captured by reference, so each case below sets what the
    // chooser will answer.
    testsupport::ScopedWindow chooser("CHOOSEPRINTER", [&](QWidget *owner) -> QWidget * {
        preset = DialogText;
        EXPECT_EQ(owner, nullptr); // the chooser stands alone, owned by no window
        DialogText = choice;       // Cancel empties it
        return nullptr;
    });
    struct Case {
        const char *name;
        const char *choice;
        const char *stored;
        const char *port;
        bool saveWithoutPrinting;
    };
    // A choice is compared with the stored printer, not with the one in use. Choosing LPT1 while
    // COM3 is in use therefore leaves COM3, though it does lower the save-without-printing switch.
    // Only the third case changes the stored value, so it comes last.
    const Case cases[] = {
        {"Cancel changes nothing", "", "LPT1", "COM3", true},
        {"the stored printer again", "LPT1", "LPT1", "COM3", false},
        {"a new printer", "EPSON TM-T88", "EPSON TM-T88", "EPSON TM-T88", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Raised again for each case, so a lowered switch can only come from that case's choice.
        pos->LSAVENOPRINT = true;
        choice = c.choice;
        // Read before the pad runs, because a new printer replaces the stored one and the preset
        // has to be the old one.
        const QString before = storedPrinter();
        output(*pos, [](POSPRINTEROUTPUT &pad) { pad.SELECTPRINTER(); });
        EXPECT_EQ(preset, before);
        EXPECT_EQ(storedPrinter(), c.stored);
        EXPECT_EQ(ReceiptPrinterPort, c.port);
        EXPECT_EQ(pos->LSAVENOPRINT, c.saveWithoutPrinting);
        // Choosing a printer does not turn printing back on: the mode stays at 4 even when the
        // switch is lowered.
        EXPECT_EQ(PrinterOutputMode, 4);
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_TRUE(DialogText.isEmpty());
    }
}

TEST_F(OutputPad, InvoiceHeaderNeedsLevelThreeAndHelpKeepsThePadOpen)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The fixture starts at level 4, so the level is lowered to just below the one required, and
    // then raised to exactly that level further down.
    AccessLevel = 2;
    output(*pos, [](POSPRINTEROUTPUT &pad) { pad.HEADER(); });
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "NO ACCESS");
    EXPECT_EQ(messages.last().text,
              "Sorry - you require access level 3 to change the invoice header and footer.");

    AccessLevel = 3;
    int editorOpened = 0;
    // Unlike the printer chooser, the editor belongs to the register window. The maker counts its
    // calls and opens nothing.
    testsupport::ScopedWindow editor("INVOICEHEADERWIN", [&](QWidget *owner) -> QWidget * {
        EXPECT_EQ(owner, pos);
        EXPECT_TRUE(DialogText.isEmpty());
        ++editorOpened;
        return nullptr;
    });
    output(*pos, [](POSPRINTEROUTPUT &pad) { pad.HEADER(); });
    EXPECT_EQ(editorOpened, 1);

    bool helpShown = false;
    output(*pos, [&](POSPRINTEROUTPUT &pad) {
        pad.HB_POSPRINTEROUTPUT();
        // Checked while the pad is still up, since the viewer is looked up as its child. Back then
        // closes the pad, which Help leaves open.
        helpShown = pad.findChild<controls::HelpViewer *>() != nullptr && pad.result() == 0;
        pad.EXITBUTTON();
    });
    EXPECT_TRUE(helpShown);
    // Still the one refusal from level 2: neither the editor nor Help adds a message.
    EXPECT_EQ(messages.count(), 1u);
}

} // namespace
