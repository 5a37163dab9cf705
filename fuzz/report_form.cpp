// A report-form file as it is found in the reports folder: read as the report
// runner reads it.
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
    (void)reports::loadReportForm(QString::fromStdString(path), form, error);
    return 0;
}
