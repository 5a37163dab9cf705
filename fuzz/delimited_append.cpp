// A delimited text file from a spreadsheet or a scanner, appended to a table
// of every field kind as the imports append it: by field order with commas,
// then into named fields with semicolons. The table is emptied after each
// input.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tables/appenddelimited.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"

namespace
{

DBSERVER &table()
{
    static DBSERVER *open = [] {
        const std::string path = fuzzinput::folder() + "/APPEND.DBF";
        const std::vector<xbase::FieldDef> fields = {
            {"CODE", 'C', 16, 0}, {"NAME", 'C', 40, 0}, {"QTY", 'N', 10, 2},
            {"ON", 'L', 1, 0},    {"SEEN", 'D', 8, 0},  {"NOTES", 'M', 10, 0},
        };
        if (!xbase::Table::create(path, fields).ok())
            std::abort();
        return new DBSERVER(QString::fromStdString(path), false);
    }();
    return *open;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = QString::fromStdString(fuzzinput::writeFile("IN.CSV", data, size));
    DBSERVER &t = table();
    (void)APPENDDELIMITED(t, file);
    (void)APPENDDELIMITED(t, file, QLatin1Char(';'), {"SEEN", "QTY", "NOTES", "CODE", "ON"});
    for (t.GoTop(); !t.EOF_(); t.Skip())
        for (int f = 1; f <= t.FCount(); ++f)
            (void)t.FieldGet(f);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : bytes.split('\n'))
        (void)delimitedValues(QString::fromLatin1(line));
    if (!t.Zap())
        std::abort();
    return 0;
}
