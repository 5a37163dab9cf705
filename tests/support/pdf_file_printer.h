#pragma once
// A report printer setup that prints to a PDF file instead of a printer.
#include "reports/rpreport.h"

#include <QPrinter>
#include <QString>

struct PdfFilePrinter : ReportPrinterSetup {
    QString file;
    void setUp(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
};
