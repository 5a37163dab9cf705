#pragma once
// Raw output: a finished text (receipt, card slip, drawer kick, label
// commands, knife cut, display text) sent unchanged, as the printer's own
// bytes, to a printer or port. The printer's control codes travel inside the
// text; a text's characters are Windows-1252 bytes (MAKEPSTRING's codes come
// back as exactly those bytes); no driver lays out a page.
//
// A printer or port name reaches this machine through the station's port
// table (common/portmap.h): a device file or a print queue. A name that is
// not in the table and is no port name ("LPT1:", "COM3", "\\PC\USBPOS") is
// taken as the name of a print queue. Nothing here ever makes a file of a
// port name: a port the table does not know is refused.
//
// Every spooler job goes through one service (xbase/service.h), RawPrinter,
// so tests can record the jobs; the default is the real layer above.
#include <QByteArray>
#include <QString>

#include <optional>

#include "xbase/service.h"

// The name every raw job carries.
inline constexpr const char *kRawJobName = "PrinterSpooler Document";

class RawPrinter
{
  public:
    virtual ~RawPrinter() = default;
    // Sends `text` as one raw job named kRawJobName to the printer
    // `printer`; true when every byte was taken. Shows no message.
    virtual bool print(const QString &printer, const QString &text) = 0;
};

// The real layer: the port table's device or queue, or the queue of that
// name.
template <> RawPrinter &defaultService<RawPrinter>();

// The bytes of a raw text (Windows-1252; characters outside it become "?").
QByteArray rawBytes(const QString &text);

// Sends the bytes straight to the printer or port name the way the default
// RawPrinter does, without the service: true when every byte was taken.
bool sendRawJob(const QString &printer, const QByteArray &bytes);

// One raw job to the named printer through the installed service; true when
// every byte was taken. Silent.
bool TEXTPRINT(const QString &printer, const QString &text);

// TEXTPRINT of the text, followed by form feed and carriage return (bytes 12
// and 13) when `eject` is set. Returns TEXTPRINT's result.
bool PRINTNOW(const QString &text, const QString &printer, bool eject);

// Feeds the receipt paper (seven CR LF) and sends CutterCodes to
// ReceiptPrinterPort in one job. Nothing without a cutter code, and nothing
// for the rest of the run once a cut has raised a fault. True when the job
// was taken, false when nothing was sent or the printer refused it.
bool CUTTAPE();

// Writes a text to a device port: a name holding "USBPOS" in any case sends
// it to the computer's shared "USBPOS" printer (ReceiptPrinterPort becomes
// "\\" + GETPCNAME() + "\USBPOS") and gives true whatever became of it;
// any other name goes through MDDOSPRINTER, and the result is false when its
// write failed. `quiet` keeps MDDOSPRINTER's message boxes back.
bool PRINTIT2(const QString &portName, const QString &text, bool quiet = false);

// The platform's text for a system error number (empty when it has none).
QString MDGETLASTERRORMSG(int errorNumber);

// One output to a device port: construction resolves the name and opens
// the device, WRITESTR writes, CLOSE lets it go.
//
// The name resolves as the settings name ports: "#" aliases ("#L2" is
// "//./LPT2", "#C1" "//./COM1", "#LD1" "LPT1.DOS", "#CD3" "COM3.DOS", any
// other "#" name and no name at all "//./LPT1"); a name ending in ":" becomes
// its stem + ".DOS" ("LPT1:" is "LPT1.DOS"); any other name gets "//./" in
// front. The resolved name is a device when it begins with "//./" or one of
// LPT1-LPT4 or COM1-COM4 (exact case), otherwise a file. Either way the port
// table says which device or queue of this machine it is; a name the table
// does not map is refused ("Error #19 creating output file: ..."), it never
// becomes a file in the current folder. Failures to open and to write are
// shown through MSG_STOP unless the printer is quiet.
class MDDOSPRINTER
{
  public:
    explicit MDDOSPRINTER(const std::optional<QString> &name = std::nullopt, bool quiet = false);
    ~MDDOSPRINTER();
    MDDOSPRINTER(const MDDOSPRINTER &) = delete;
    MDDOSPRINTER &operator=(const MDDOSPRINTER &) = delete;

    // True when every byte was written; false at once, silently, when the
    // device is not open.
    bool WRITESTR(const QString &text);
    // Lets the device go; closing twice is harmless.
    void CLOSE();

    bool LOK = false; // the device is open for writing

  private:
    QString resolved_;
    bool quiet_ = false;
    int fd_ = -1;   // an open device file
    QString queue_; // or a print queue that takes each write as one job
};
