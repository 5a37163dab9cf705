// The accounting link's response reader on an item query answer of 50,000
// records of one name nested in each other (each record's end tag is the
// first one after all the start tags), three fields declared, one within
// a parent element that lies inside the innermost record and one that no
// record holds; and, beside it, 50,000 records one after the other.
#include <benchmark/benchmark.h>

#include <QString>

#include "bench_run.h"
#include "common/qbxml.h"

namespace
{

constexpr int kRecords = 50000;

QString nestedAnswer()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>"
                                  "<ItemInventoryQueryRs requestID=\"1\" statusCode=\"0\">");
    for (int i = 0; i < kRecords; ++i)
        text += QStringLiteral("<ItemInventoryRet><Name>ITEM%1</Name>").arg(i);
    text += QStringLiteral("<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>");
    for (int i = 0; i < kRecords; ++i)
        text += QStringLiteral("</ItemInventoryRet>");
    return text + QStringLiteral("</ItemInventoryQueryRs></QBXMLMsgsRs></QBXML>");
}

QString flatAnswer()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>"
                                  "<ItemInventoryQueryRs requestID=\"1\" statusCode=\"0\">");
    for (int i = 0; i < kRecords; ++i)
        text += QStringLiteral("<ItemInventoryRet><Name>ITEM%1</Name><SalesTaxCodeRef><FullName>"
                               "Tax</FullName></SalesTaxCodeRef></ItemInventoryRet>")
                    .arg(i);
    return text + QStringLiteral("</ItemInventoryQueryRs></QBXMLMsgsRs></QBXML>");
}

void readAnswer(benchmark::State &state, const QString &answer)
{
    qsizetype records = 0;
    for (auto _ : state) {
        XMLDOCUMENTRS reader;
        reader.PARSERESPONSEOPEN(QStringLiteral("ItemInventoryQueryRq"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("Name"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("SalesDesc"));
        reader.PARSERESPONSEGO(answer);
        records = reader.PARSEGETNBRRECORDS();
        benchmark::DoNotOptimize(reader.PARSEFIELDGET(records, QStringLiteral("Name")));
    }
    if (records != kRecords)
        state.SkipWithError("not every record was read");
    state.counters["records"] = double(records);
}

void BM_ReadNestedRecords(benchmark::State &state)
{
    readAnswer(state, nestedAnswer());
}

void BM_ReadRecordsInARow(benchmark::State &state)
{
    readAnswer(state, flatAnswer());
}

} // namespace

BENCHMARK(BM_ReadNestedRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRecordsInARow)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
