// A report-form file as it is found in the reports folder: read, and when it
// reads, written out and read again.
#include <QString>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "reports/reportform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzinput::writeFile("fuzz.rpt", data, size);
    reports::ReportForm form;
    QString error;
    if (!reports::loadReportForm(QString::fromStdString(path), form, error))
        return 0;
    reports::ReportForm again;
    (void)reports::parseReportForm(reports::serializeReportForm(form), again, error);
    return 0;
}
