/*
 * Prints one envelope for a table's current record. The ONEENV constructor does the whole job: it
 * gathers the choices, builds a PrintoutRequest and hands it to runPrintout. The choices travel
 * through the three program-wide flags, which the yes/no question or the ENVELOPESETUP dialog
 * writes and ONEENV reads once the answer is in. The table's path decides both how the choices are
 * asked for and which form is printed.
 */
#include "reports/envelopes.h"

#include <QCheckBox>
#include <QFileInfo>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "reports/printouts.h"
#include "tables/dbserver.h"
#include "tables/documents.h"

bool EnvelopeReturnAddress = false;
bool EnvelopeCustomerNumber = false;
bool EnvelopeCancelled = false;

ENVELOPESETUP::ENVELOPESETUP(QWidget *owner) : QDialog(owner)
{
    setModal(true);
    setObjectName(QStringLiteral("ENVELOPESETUP"));
    controls::buildDialog(QStringLiteral("_ENVELOPESETUP"), this, this);
    setWindowTitle(QStringLiteral("ENVELOPE OPTIONS"));
    returnAddress_ = findChild<QCheckBox *>(QStringLiteral("PRTRETURN"));
    customerNumber_ = findChild<QCheckBox *>(QStringLiteral("PRTUDF"));
    EnvelopeCustomerNumber = false;
    EnvelopeReturnAddress = false;
    EnvelopeCancelled = false;
    returnAddress_->setChecked(false);
    customerNumber_->setChecked(false);
    // `clicked` comes from the user and not from setChecked. Each click copies the box into its
    // flag at once, so OK has nothing left to collect.
    connect(returnAddress_, &QCheckBox::clicked, this,
            [this] { EnvelopeReturnAddress = returnAddress_->isChecked(); });
    connect(customerNumber_, &QCheckBox::clicked, this,
            [this] { EnvelopeCustomerNumber = customerNumber_->isChecked(); });
    WINCENTER(this);
}

void ENVELOPESETUP::ENVELOPEOKBUTTON()
{
    accept();
}

void ENVELOPESETUP::ENVELOPECANCELBUTTON()
{
    // The other two flags keep what was ticked; this one alone makes ONEENV stop.
    EnvelopeCancelled = true;
    reject();
}

namespace
{

// The table's path below the program folder, in capitals (the whole path
// when the table lies elsewhere). The program folder lies under the user's
// home folder here, whose name can hold "CLIENTS" or "SUPPLIER" itself and
// would then choose the form for every table alike.
QString ownPath(const QString &file)
{
    QString path = QFileInfo(file).absoluteFilePath();
    const QString program = QFileInfo(ProgramFolder).absoluteFilePath();
    // With the program in /home/suppliers/pos, a table in /home/suppliers/pos/clients is judged by
    // its CLIENTS part, not by the folder above it.
    if (!program.isEmpty() && path.startsWith(program, Qt::CaseInsensitive))
        path = path.mid(program.size());
    return path.toUpper();
}

} // namespace

ONEENV::ONEENV(QWidget *owner, DBSERVER &server)
{
    // Cleared here as well as in the dialog, because the supplier branch never opens the dialog
    // and would otherwise start from the last envelope's answers.
    EnvelopeCancelled = false;
    EnvelopeReturnAddress = false;
    EnvelopeCustomerNumber = false;
    const QString table = QFileInfo(server.FileSpec()).absoluteFilePath();
    const QString path = ownPath(table);
    if (path.contains(QLatin1String("SUPPLIER"))) {
        EnvelopeReturnAddress =
            MSG_YN(QStringLiteral("Do you want to print the return address on the envelope."),
                   QStringLiteral("OPTION"));
    } else {
        // The flags are read right after this call, so it must not return before the dialog has
        // closed.
        controls::openWindow(QStringLiteral("ENVELOPESETUP"), nullptr);
    }
    BusyPointer busy;
    server.Commit();
    if (EnvelopeCancelled)
        return;
    PrintoutRequest request;
    // This test is independent of the one above: a path holding both words gets the yes/no
    // question and still prints with ENV.RPT.
    request.form = path.contains(QLatin1String("CLIENTS")) ? QStringLiteral("ENV.RPT")
                                                           : QStringLiteral("ENVSUPL.RPT");
    request.tables = {RpTable{QString(), table, QString()}};
    request.variables = {{QStringLiteral("RetAddr"),
                          EnvelopeReturnAddress ? QStringLiteral("1") : QStringLiteral("0")},
                         {QStringLiteral("PrUDF"),
                          EnvelopeCustomerNumber ? QStringLiteral("1") : QStringLiteral("0")}};
    if (EnvelopeReturnAddress)
        request.variables.append({QStringLiteral("PrRetAddr"), RETURNADDRESS()});
    request.record = server.RecNo();
    request.caption = QStringLiteral("Print Envelope");
    request.outputFile = QStringLiteral("ENVELOPE.DOC");
    request.previewTitle = QStringLiteral("Print Envelope");
    request.option1 = true;
    request.option2 = 3;
    request.option3 = 1;
    busy.done();
    runPrintout(owner, request);
}

void registerEnvelopeWindows()
{
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("ONEENV"), [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            // The constructor has printed by the time it returns, so the object can go at once.
            if (args.table)
                ONEENV envelope(owner, *args.table);
            return nullptr;
        });
    controls::registerWindow(QStringLiteral("ENVELOPESETUP"),
                             [](QWidget *owner) -> QWidget * { return new ENVELOPESETUP(owner); });
}
