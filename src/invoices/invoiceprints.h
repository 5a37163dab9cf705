#pragma once
// The lines of the invoice window's text print-outs: account statements and
// the receivables by invoice and by client. Each is fixed-width text, one
// record of the report work table per line. Numbers are right-aligned in
// their width with two decimals and never starred or cut: one too wide for
// its column is written in full. Sums are kept in whole cents. A date is
// 10-character date text; an empty date shows as blanks and separators.
#include <QDate>
#include <QString>
#include <QStringList>

class DBSERVER;

// A number right-aligned in `width` characters with `decimals` decimals,
// written in full when it is wider.
QString invoiceReportNumber(double value, int width, int decimals = 2);
// The same for an amount in cents.
QString invoiceReportCents(qint64 cents, int width);
// The date as date text; an empty date as the blanks and separators of one.
QString invoiceReportDate(const QDate &date);
// An amount field of the current record in whole cents.
qint64 fieldCents(const DBSERVER &record, const QString &field);

// One statement line (81 characters) of the current invoice: number, date,
// total, last payment date and amount, late charge, balance.
QString statementLine(const DBSERVER &invoice);
// The four total lines under a statement: the sums of the totals, late
// charges and balances ("CR" after a negative balance sum), and the amount
// due (balances plus late charges) or, below 0, the credit.
QStringList statementTotalLines(qint64 totals, qint64 charges, qint64 balances);
// The question asked when a listed invoice of the account carries another
// name than the first one listed (lines ended by a carriage return).
QString statementMismatchText(const QString &referenceNumber, const QString &referenceName,
                              const QString &number, const QString &name);

// The receivables reports' page headings, dated `today`.
QString receivablesByInvoiceTitle(const QDate &today);
QString receivablesByClientTitle(const QDate &today);
// One line (121 characters) of the receivables by invoice.
QString receivablesInvoiceLine(const DBSERVER &invoice);
QStringList receivablesInvoiceTotalLines(qint64 totals, qint64 balances, qint64 charges);
// The client key of the current invoice (73 characters: the name of last
// name, first name and company in capitals, cut or filled to 60, three
// blanks and the account number) and a client's line of the receivables by
// client: the key, the balance and the late charges.
QString receivablesClientKey(const DBSERVER &invoice);
QString receivablesClientLine(const QString &key, qint64 balance, qint64 charges);
QStringList receivablesClientTotalLines(qint64 balances);
