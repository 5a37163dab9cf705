#pragma once
// The register's three reports of the card batch the gateway holds
// ("&Reports", "Card Batch": Summary, Card Totals, Details). Each sends one
// request by the socket (straight to the HTTPS service when the gateway is
// reached by HTTPS) and prints the receipts of an answer with the error code
// "0000"; any other answer shows its RESULTTEXT under "SORRY...".
//
// The menu runs them by name: "BATCHSUMMARY", "BATCHTOTALS" and
// "BATCHDETAILS" are registered as windows that run the report with the
// register as owner and show no window of their own.
#include <QString>

class QWidget;

// Sends the batch command ("BATCHSUMMARY", "BATCHCARDTOTALS" or
// "BATCHDETAILS") and prints or shows its answer.
void batchReport(QWidget *owner, const QString &command);

void registerGatewayBatchCommands();
