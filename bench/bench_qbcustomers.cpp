// The customer import of the accounting link on a 10,000-customer answer of
// the package, given by a scripted request processor: the parse of the
// answer alone (the reader with the import's fields), the whole import
// into a clients table that already holds every customer (one name look-up
// each, nothing written), and the whole import into a table of none (every
// customer appended).
//
// The station and its clients are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused
// by later runs; the table of the appending run is made afresh for each
// run of it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <random>

#include "accounting/customerlistwindow.h"
#include "bench_station.h"
#include "common/globals.h"
#include "common/qbxml.h"
#include "platform/requestprocessor.h"
#include "support/fake_request_processor.h"
#include "tables/catalogue.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

// Sets the size of the answer, of the kept table and of the expected count, and is part of the
// station's folder name, so a changed value gets a folder of its own rather than a kept table of
// the old size.
constexpr int kCustomers = 10000;

QString gStationError;
AnsweringMessages gMessages;

// Ends a dialog at once as if it had been cancelled, without showing it, so no run waits for a
// user.
class ClosingDialogs : public ModalRunner
{
  public:
    int run(QDialog *) override { return QDialog::Rejected; }
};
ClosingDialogs gDialogs;

// Draws one random number per letter, a capital first and small letters after it. A length of 0 or
// 1 gives one capital.
QString word(std::mt19937 &random, int length)
{
    QString text;
    text += QChar(u'A' + int(random() % 26));
    for (int i = 1; i < length; ++i)
        text += QChar(u'a' + int(random() % 26));
    return text;
}

struct Customer {
    QString first, last;
};
// Filled by makeAnswer in the answer's order and read again by setUpStation, so the known clients
// carry exactly the names that the answer lists.
std::vector<Customer> gCustomers;
QString gAnswer;

// One customer as the package lists it: most of a real record's elements,
// some present only now and then (company, ship-to address, phones, credit
// limit, account number), so that the reader meets missing fields too.
QString customerRet(std::mt19937 &random, int n, const Customer &customer)
{
    // The three strings go in with one arg call, and a placeholder that stands twice gets the same
    // text twice. The number is in capital hex: customer 255 gets the ListID FF-1071506080.
    QString ret = QStringLiteral("<CustomerRet>\r\n<ListID>%1-1071506080</ListID>\r\n"
                                 "<TimeCreated>2024-03-01T10:00:00-05:00</TimeCreated>\r\n"
                                 "<TimeModified>2024-03-01T10:00:00-05:00</TimeModified>\r\n"
                                 "<EditSequence>1071506080</EditSequence>\r\n"
                                 "<Name>%2 %3</Name>\r\n<FullName>%2 %3</FullName>\r\n"
                                 "<IsActive>true</IsActive>\r\n<Sublevel>0</Sublevel>\r\n")
                      .arg(QString::number(n, 16).toUpper(), customer.first, customer.last);
    // The ampersand is escaped because the text is XML; the company reads as "... & Sons" once
    // decoded.
    if (n % 3 == 0)
        ret += QStringLiteral("<CompanyName>%1 &amp; Sons</CompanyName>\r\n").arg(word(random, 9));
    // Each further arg call fills the lowest placeholders still open, so the calls must stay in
    // the order of the numbers. Customer 1234 gets house number 1234 % 900 + 1 = 335 and postal
    // code 44234; customer 7 gets 44007, padded to three digits.
    ret += QStringLiteral("<FirstName>%1</FirstName>\r\n<LastName>%2</LastName>\r\n"
                          "<BillAddress>\r\n<Addr1>%3 %4 Road</Addr1>\r\n<City>%5</City>\r\n"
                          "<State>OH</State>\r\n<PostalCode>44%6</PostalCode>\r\n"
                          "<Country>USA</Country>\r\n</BillAddress>\r\n")
               .arg(customer.first, customer.last)
               .arg(n % 900 + 1)
               .arg(word(random, 8), word(random, 9))
               .arg(n % 1000, 3, 10, QLatin1Char('0'));
    // Reuses the element names of the billing address, so only the parent element tells the two
    // addresses apart.
    if (n % 4 == 0)
        ret += QStringLiteral("<ShipAddress>\r\n<Addr1>Dock %1</Addr1>\r\n<Addr2>Gate B</Addr2>\r\n"
                              "<City>%2</City>\r\n<State>OH</State>\r\n<PostalCode>44100"
                              "</PostalCode>\r\n</ShipAddress>\r\n")
                   .arg(n % 50)
                   .arg(word(random, 7));
    // Padded to four digits: customer 42 gets 555-0042.
    ret += QStringLiteral("<Phone>555-%1</Phone>\r\n").arg(n % 10000, 4, 10, QLatin1Char('0'));
    if (n % 5 == 0)
        ret += QStringLiteral("<AltPhone>556-0000</AltPhone>\r\n<Fax>557-0000</Fax>\r\n");
    // The tax code reference holds a ListID and a FullName of its own, inside a record that
    // already has both. A reader that ignores the parent would mix them up.
    ret += QStringLiteral("<Email>%1@example.com</Email>\r\n<Balance>0.00</Balance>\r\n"
                          "<TotalBalance>0.00</TotalBalance>\r\n<SalesTaxCodeRef>\r\n"
                          "<ListID>20000-999022286</ListID>\r\n<FullName>%2</FullName>\r\n"
                          "</SalesTaxCodeRef>\r\n")
               .arg(customer.last.toLower(),
                    n % 7 == 0 ? QStringLiteral("Non") : QStringLiteral("Tax"));
    // Only even numbers come here, so the limit runs from 500 to 9500 in steps of 1000: customer
    // 18 gets 500 * 19 = 9500.
    if (n % 2 == 0)
        ret += QStringLiteral("<CreditLimit>%1.00</CreditLimit>\r\n<AccountNumber>A%2"
                              "</AccountNumber>\r\n")
                   .arg(500 * (n % 20 + 1))
                   .arg(n);
    ret += QStringLiteral("<JobStatus>None</JobStatus>\r\n</CustomerRet>\r\n");
    return ret;
}

void makeAnswer()
{
    // The seed is fixed because the table of known clients outlives the run: the names drawn now
    // must be those written then. Another seed, or one more random word in customerRet, changes
    // the names that follow, and a table kept from before no longer matches the answer.
    std::mt19937 random(46);
    QString body;
    for (int n = 0; n < kCustomers; ++n) {
        // Braces evaluate from left to right, so the first name is always drawn before the last
        // name.
        gCustomers.push_back({word(random, 6), word(random, 9)});
        body += customerRet(random, n, gCustomers.back());
    }
    gAnswer = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<QBXML>\r\n<QBXMLMsgsRs>\r\n"
                             "<CustomerQueryRs requestID=\"1\" statusCode=\"0\" "
                             "statusSeverity=\"Info\" statusMessage=\"Status OK\">\r\n") +
              body + QStringLiteral("</CustomerQueryRs>\r\n</QBXMLMsgsRs>\r\n</QBXML>\r\n");
}

// The package as a script: the host query is answered with a product, any
// other request with the customer list.
std::u16string packageAnswer(const std::u16string &request)
{
    static const std::u16string kHost = u"HostQueryRq";
    // A plain search of the whole request for the element name. The customer list is converted to
    // wide text anew on each call, so that cost counts in whatever is timed around the request.
    return request.find(kHost) != std::u16string::npos
               ? std::u16string(u"<QBXML><QBXMLMsgsRs><HostQueryRs requestID=\"1\" "
                                u"statusCode=\"0\" statusMessage=\"Status OK\"><HostRet>"
                                u"<ProductName>QuickBooks Pro</ProductName><MajorVersion>29"
                                u"</MajorVersion></HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>")
               : platform::toWideText(gAnswer);
}

QString knownClients()
{
    return ProgramFolder + QStringLiteral("KNOWN.DBF");
}

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("qbcustomers%1").arg(kCustomers)));
    MKFILES(nullptr, {});
    ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                     QStringLiteral("C:\\Books\\shop.qbw"));
    ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"), QStringLiteral("US"));
    // Static because the benchmarks run after this function has returned and still need their
    // requests answered.
    static FakeRequestProcessor processor;
    processor.recording = false;
    processor.ticket = QStringLiteral("{ticket}");
    processor.answer = packageAnswer;
    // Needed on every run, also when the table is reused: it fills gAnswer for the benchmarks, and
    // gCustomers for the loop below.
    makeAnswer();
    // Every customer already a client, kept aside and copied in by the
    // benchmark that needs it.
    if (auto table = freshTable(QStringLiteral("CLIENT"), knownClients(), kCustomers, error)) {
        for (const Customer &customer : gCustomers) {
            table->Append(false);
            table->FieldPut(QStringLiteral("FNAME"), customer.first);
            table->FieldPut(QStringLiteral("LNAME"), customer.last);
        }
        // Written out and closed here because placeClients later copies the file itself.
        table->Commit();
        table->Close();
    }
    return ini;
}

// The clients table made afresh: a copy of the known clients, or empty.
void placeClients(bool known)
{
    const QString table = tablePath(StoreTable::Clients);
    const QString index = tableIndexPath(StoreTable::Clients);
    // The old files must go first: QFile::copy does not overwrite and would leave the table of the
    // last pass in place.
    QFile::remove(table);
    QFile::remove(index);
    QFile::remove(memoFileOf(table));
    if (known) {
        QFile::copy(knownClients(), table);
        QFile::copy(memoFileOf(knownClients()), memoFileOf(table));
    } else {
        MKDBF(QStringLiteral("CLIENT"), table);
    }
    DBSERVER clients(table, false);
    // The index was removed with the old table and is built again from the new one, before the
    // import looks up a name.
    CLIENTREINDEX(clients, index);
}

quint32 clientCount()
{
    DBSERVER clients(tablePath(StoreTable::Clients), true, true);
    return clients.RecCount();
}

void BM_CustomerAnswerParse(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    qsizetype count = 0;
    for (auto _ : state) {
        // A new reader for each pass, so that declared fields and records do not pile up from one
        // pass to the next.
        XMLDOCUMENTRS reader;
        reader.PARSERESPONSEOPEN(QStringLiteral("CustomerQueryRq"));
        for (const char *name :
             {"ListID", "FullName", "Sublevel", "FirstName", "LastName", "CompanyName"})
            reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
        // Seven names under each of two parents. No record has an Addr3, and only the billing
        // address has a Country, so the reader also looks for fields that are not there.
        for (const char *parent : {"BillAddress", "ShipAddress"})
            for (const char *name :
                 {"Addr1", "Addr2", "Addr3", "City", "State", "PostalCode", "Country"})
                reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name),
                                             QString::fromLatin1(parent));
        for (const char *name : {"Phone", "AltPhone", "Fax", "Email"})
            reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
        // No record holds a CustomerTypeRef, so this field is missing throughout.
        reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("CustomerTypeRef"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("CreditLimit"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("AccountNumber"));
        reader.PARSERESPONSEGO(gAnswer);
        count = reader.PARSEGETNBRRECORDS();
        benchmark::DoNotOptimize(reader.PARSEFIELDGET(count, QStringLiteral("LastName")));
    }
    if (count != kCustomers)
        state.SkipWithError("the reader did not find every customer");
    // size() counts UTF-16 units. The answer is plain ASCII, so the figure equals its length as
    // 8-bit text.
    state.counters["bytes"] = double(gAnswer.size());
}

void runImport(benchmark::State &state, bool known)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        // Making the table and the window is kept out of the time; only the button's work is
        // measured.
        state.PauseTiming();
        placeClients(known);
        auto window = std::make_unique<CUSTOMERLISTWINDOW>();
        state.ResumeTiming();
        window->GETCUSTOMERSBUTTON();
        state.PauseTiming();
        // The window goes before the count, so the table is opened for counting with no import
        // window left.
        window.reset();
        const quint32 wanted = quint32(kCustomers);
        // One number serves both runs: known customers add nothing to the 10,000 clients, and new
        // ones fill an empty table up to 10,000.
        if (clientCount() != wanted)
            state.SkipWithError("the import did not leave one client per customer");
        state.ResumeTiming();
    }
}

void BM_CustomerImportAllKnown(benchmark::State &state)
{
    runImport(state, true);
}

void BM_CustomerImportAllNew(benchmark::State &state)
{
    runImport(state, false);
}

} // namespace

// The passes are fixed in number, so the library does not pick its own; each import pass also
// costs an untimed new table and index.
BENCHMARK(BM_CustomerAnswerParse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CustomerImportAllKnown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CustomerImportAllNew)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The gStationError handed over here is the one that the benchmarks give to stationReady
    // before they touch the station.
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
