/*
 * Runs a batch report as one request and one answer, and registers each report as a window opener
 * so that it can be started by name; the whole report is done before the opener returns.
 */
#include "register/cards/gatewaybatch.h"

#include "common/messages.h"
#include "common/registervalues.h"
#include "common/xmlparse.h"
#include "controls/windows.h"
#include "register/cards/gatewayhttpwindow.h"
#include "register/cards/gatewayreceipt.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewaywindow.h"

void batchReport(QWidget *owner, const QString &command)
{
    const QString request = batchRequest(command, GatewayPassPhrase);
    const QString reply =
        GatewayUseHttp ? gatewayDirectPost(request) : GETRESPONSE(owner, command, request);
    if (gatewaySucceeded(reply))
        PRINTBATCH(reply);
    else
        MSG_STOP(XML_PARSE(reply, QStringLiteral("RESULTTEXT")), QStringLiteral("SORRY..."));
}

void registerGatewayBatchCommands()
{
    struct Command {
        const char *operation;
        const char *command;
    };
    // The operation is the registered name and the command is the word sent: "BATCHTOTALS" sends
    // "BATCHCARDTOTALS".
    for (const Command &c :
         {Command{"BATCHSUMMARY", "BATCHSUMMARY"}, Command{"BATCHTOTALS", "BATCHCARDTOTALS"},
          Command{"BATCHDETAILS", "BATCHDETAILS"}}) {
        const QString command = QString::fromLatin1(c.command);
        // The command is captured by value because the opener outlives this pass of the loop. The
        // null result stands for no window, the report having finished by then.
        controls::registerWindow(QString::fromLatin1(c.operation),
                                 [command](QWidget *owner) -> QWidget * {
                                     batchReport(owner, command);
                                     return nullptr;
                                 });
    }
}
