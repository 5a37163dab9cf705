#pragma once
// The receipt printer's two raw jobs that the card paths use: a finished
// text sent as one job (PRINTNOW) and the paper cut (CUTTAPE). Both go
// through TEXTPRINT (common/rawprint.h), so a test records them with its own
// RawPrinter.
#include <QString>

// Sends the text as one raw job to the printer or port; with formFeed the
// text is followed by Chr(12) and CR. True when every character was written.
bool PRINTNOW(const QString &text, const QString &printer, bool formFeed = false);

// With cutter codes set (CutterCodes), sends seven CR LF pairs and the codes
// to ReceiptPrinterPort as one job. A job that fails switches cutting off
// for the rest of the run; without codes nothing is sent.
void CUTTAPE();
// Cutting on again (a new run; tests between cases).
void resetPaperCutter();
