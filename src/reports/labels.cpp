/*
 * Prints item labels and shipping labels and edits the templates behind them. A single item's
 * labels go from the inventory record through a filled template straight to the label printer's
 * port. Labels for flagged items first become a spool table with one record per label, which a
 * report form, a template or a text export then reads. Printer name and port come from the
 * settings file into program-wide values, and OPRINTSERVER hands the open spool from OKBUTTON to
 * ZIPMARK and LABELEXPORT. The registration function makes the dialogs available by name.
 */
#include "reports/labels.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

#include <memory>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/labeltext.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "xbase/codepage.h"

namespace
{

const QString kLabelSection = QStringLiteral("LABEL");

// Without an open settings file each setting reads as empty, so callers need no null test of their
// own.
QString setting(const QString &key)
{
    return SettingsIni ? SettingsIni->GETSTRING(kLabelSection, key) : QString();
}

// Refreshes both program-wide values, so a printer changed in the settings is picked up the next
// time labels are asked for.
void readLabelPrinter()
{
    BarcodePrinter = setting(QStringLiteral("Barcode Printer"));
    BarcodePrinterPort = setting(QStringLiteral("Barcode Printer Port"));
}

// Sends one label job and waits until a second has passed since it began.
void sendPaced(const QString &text)
{
    Clock &clock = service<Clock>();
    const double start = clock.elapsed();
    TEXTPRINT(BarcodePrinterPort, text);
    // The time the sending took counts towards the second: a job that needed 0.3 seconds is
    // followed by a wait of 0.7, and one that took longer by none.
    const double left = 1.0 - (clock.elapsed() - start);
    if (left > 0)
        clock.wait(left);
}

QString chooseTemplate(QWidget *owner, const QString &caption, const QString &folder)
{
    const QString chosen = chooseFileToOpen(owner, caption, folder, QStringLiteral("*.lbl"));
    SETDRIVE();
    return trimBlanks(chosen);
}

void openTemplateEditor(QWidget *owner, const QString &path)
{
    // The same window name has to be registered with a QString argument, since the path is passed
    // on as the editor's template.
    if (controls::windowAvailable(QStringLiteral("EDITLABEL"), QStringLiteral("Label Style")))
        controls::openWindow(QStringLiteral("EDITLABEL"), owner, path);
}

QString formPath(const QString &name)
{
    const QString found = platform::findFile(ProgramFolder + name);
    // When the search finds nothing, the plain path under the program folder is returned, so the
    // report is still given a definite file name.
    return found.isEmpty() ? ProgramFolder + name : found;
}

// The template text the editor shows and saves: blank lines and spaces at
// either end are dropped, everything between them stays.
QString trimTemplateText(const QString &text)
{
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For a text made of blanks alone this loop runs up to `end`, the second one stops at once,
    // and the result is empty.
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// --- one item's barcode labels -------------------------------------------------------

ONEBCLABEL::ONEBCLABEL(DBSERVER &inventory, QWidget *owner) : QDialog(owner), OINVENTORY(&inventory)
{
    setModal(true);
    controls::buildDialog(QStringLiteral("OneBCLabel"), this, this);
    // Needs the controls, so it can run only after buildDialog.
    POSTINIT();
}

// The quantity is the one field the user types into; every other name is looked up as a QLabel, so
// the name decides the type of control asked for.
QString ONEBCLABEL::controlText(const char *name)
{
    if (qstrcmp(name, "SLELABELSQTY") == 0)
        return controls::namedControl<QLineEdit>(this, name)->text();
    return controls::namedControl<QLabel>(this, name)->text();
}

void ONEBCLABEL::setLabelsQty(const QString &text)
{
    controls::namedControl<QLineEdit>(this, "SLELABELSQTY")->setText(text);
}

void ONEBCLABEL::POSTINIT()
{
    const auto setText = [this](const char *name, const QString &text) {
        controls::namedControl<QLabel>(this, name)->setText(text);
    };
    readLabelPrinter();
    SLAYOUTFILE = setting(QStringLiteral("BarcodeDef"));
    // A stored style is dropped only when neither the search nor the plain path finds it. The
    // empty name then makes OKBUTTON and LABELEDIT ask for a style.
    if (!SLAYOUTFILE.isEmpty() && platform::findFile(SLAYOUTFILE).isEmpty() &&
        !QFile::exists(SLAYOUTFILE))
        SLAYOUTFILE.clear();
    if (!SLAYOUTFILE.isEmpty())
        setText("LAYOUTFILETEXT", SLAYOUTFILE.toUpper());
    setText("ITEMNAMETEXT",
            QStringLiteral("Item: ") +
                trimBlanks(OINVENTORY->FieldGet(QStringLiteral("PROD")).toString()).toUpper() +
                QLatin1Char(' ') +
                trimBlanks(OINVENTORY->FieldGet(QStringLiteral("BSIZE")).toString()));
    setLabelsQty(QStringLiteral("1"));
    // The stored name may hold more than the make, so it is searched for the word without regard
    // to case. "Zebra LP" counts as ZEBRA, and a name with neither word is shown as it is, in
    // capitals.
    const QString type = BarcodePrinter.toUpper();
    if (type.contains(QLatin1String("ZEBRA")))
        setText("PRINTERTYPETEXT", QStringLiteral("Label Printer: ZEBRA or ELTRON (EPL2)"));
    else if (type.contains(QLatin1String("WASP")))
        setText("PRINTERTYPETEXT", QStringLiteral("Label Printer: WASP (WPL2)"));
    else
        setText("PRINTERTYPETEXT", QStringLiteral("Label Printer: ") + type);
}

// Prints the wanted number of labels and leaves the dialog open. The template is filled once, and
// the same text is sent for every job.
void ONEBCLABEL::OKBUTTON()
{
    // A quantity such as 0 or -2 is put back to 1 in the field itself, where it is read again
    // further down.
    if (qint64(NUMERIC(controlText("SLELABELSQTY"))) < 1)
        setLabelsQty(QStringLiteral("1"));
    // With no style known the user is asked for one now; declining ends the attempt before
    // anything is sent.
    if (SLAYOUTFILE.isEmpty() && !LABELCHANGE())
        return;
    const QString labelTemplate = readLabelTemplate(SLAYOUTFILE);
    const bool split = isSplitTemplate(SLAYOUTFILE);
    // The inventory table keeps the price in UNITPRICE1, while the spool table calls the same
    // value UNITPRICE; the field name is therefore passed in.
    const QString text =
        fillLabelTemplate(labelTemplate, labelItemFrom(*OINVENTORY, QStringLiteral("UNITPRICE1")),
                          BarcodePrinter, split, service<Clock>().today(), true);
    if (text.isEmpty())
        return;
    qint64 n = qint64(NUMERIC(controlText("SLELABELSQTY")));
    // One job of a split template covers two labels, so the count is halved and rounded up: 4
    // labels take 2 jobs and 5 take 3.
    if (split && n > 1)
        n = n % 2 == 0 ? n / 2 : n / 2 + 1;
    // A single job needs no pacing, because no other follows it.
    if (n <= 1) {
        TEXTPRINT(BarcodePrinterPort, text);
        return;
    }
    for (qint64 i = 1; i <= n; ++i) {
        // The field counts down the jobs still to come: for three jobs it shows 2, 1 and 0. The
        // next OK raises that 0 to 1 again.
        setLabelsQty(QString::number(n - i));
        sendPaced(text);
    }
}

bool ONEBCLABEL::LABELCHANGE()
{
    SLAYOUTFILE = chooseTemplate(this, QStringLiteral("SELECT A LABEL STYLE..."), QString());
    // The shortest usable name is one character plus ".lbl", five in all; anything shorter, such
    // as the empty text of a cancelled choice, is refused.
    if (SLAYOUTFILE.size() < 5)
        return false;
    controls::namedControl<QLabel>(this, "LAYOUTFILETEXT")
        ->setText(QStringLiteral("Default Layout: ") + SLAYOUTFILE.toUpper());
    // The style becomes the stored default that POSTINIT reads the next time the dialog opens.
    if (SettingsIni)
        SettingsIni->WRITESTRING(kLabelSection, QStringLiteral("BarcodeDef"), SLAYOUTFILE);
    return true;
}

void ONEBCLABEL::LABELEDIT()
{
    if (SLAYOUTFILE.isEmpty() && !LABELCHANGE())
        return;
    openTemplateEditor(this, SLAYOUTFILE);
}

void ONEBCLABEL::HB_ONEBCLABEL()
{
    TVHELP(this, QStringLiteral("Print A Barcode"));
}

void ONEBCLABEL::CANCELBUTTON()
{
    reject();
}

// --- the template editor -------------------------------------------------------------

EDITLABEL::EDITLABEL(QWidget *owner, const QString &path) : QDialog(owner), path_(path)
{
    setModal(true);
    const QString found = platform::findFile(path);
    // The file is looked for by search first, then under the path exactly as given. If both fail
    // file_ stays empty, which is the sign that there is no template.
    file_ = !found.isEmpty() ? found : QFile::exists(path) ? path : QString();
    QString error;
    // A failed build is reported but does not end the constructor.
    if (!controls::buildDialog(QStringLiteral("_EDITLABEL"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    auto *editor = controls::namedControl<QPlainTextEdit>(this, "THEMULTILINEEDIT1");
    // One printer command stands on one line, so a long command must not appear as two.
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Printer commands line up in columns: a face of fixed pitch in the
    // resource's size.
    editor->setFont(controls::fixedPitchFont(editor->font()));
    if (fileFound()) {
        QString text = trimTemplateText(readLabelTemplate(file_));
        // The editor works with plain LF line ends; SAVEBUTTON puts the CR LF ends back.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        editor->setPlainText(text);
        setWindowTitle(QStringLiteral("LABEL STYLE ") + path.toUpper());
    }
    auto *hint = controls::namedControl<QLabel>(this, "THEFIXEDTEXT2");
    hint->setWordWrap(true);
    // A template that is not there gives no editor and leaves the label
    // printer's program-wide name as it was.
    if (fileFound()) {
        // Read from the settings again, so the hint names the printer stored now and not the one
        // left over from an earlier dialog.
        BarcodePrinter = setting(QStringLiteral("Barcode Printer"));
        hint->setText(languageHint(BarcodePrinter));
    }
    WINCENTER(this);
}

// Chooses the wording by the same search for a word in the printer name as the label dialog does;
// a make that is not recognised is put into the sentence itself.
QString EDITLABEL::languageHint(const QString &barcodePrinter)
{
    const QString type = barcodePrinter.toUpper();
    if (type.contains(QLatin1String("ZEBRA")))
        return QStringLiteral(
            "This label definition must conform to valid Zebra (ELP2) printer commands.");
    if (type.contains(QLatin1String("WASP")))
        return QStringLiteral(
            "This label definition must conform to valid Wasp (WLP2) printer commands.");
    return QStringLiteral("This label definition must conform to valid ") + type +
           QStringLiteral(" printer commands.");
}

// Writes the edited text back over the template. The editor closes only after the new file has
// taken the old one's place; every failure returns earlier with the edits still on screen.
void EDITLABEL::SAVEBUTTON()
{
    // The file that was found is the one replaced, even when the search located it somewhere other
    // than path_.
    const QString target = file_.isEmpty() ? path_ : file_;
    const QString text = trimTemplateText(
        controls::namedControl<QPlainTextEdit>(this, "THEMULTILINEEDIT1")->toPlainText());
    // The editor's lines go back with the CR LF ends the printers take.
    QString lines = text;
    // Both steps are needed in this order: replacing LF alone would turn an existing CR LF into CR
    // CR LF.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Templates are stored in code page 1252, so the byte count checked below is that of the
    // converted text, not of the editor's.
    const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(lines.toStdString()));
    const auto cannotReplace = [&] {
        MSG_STOP(QStringLiteral("Failed to replace old ") + path_, QStringLiteral("FILE ERROR"));
    };
    // A write-protected template is refused before a temporary file is created beside it.
    if (QFile::exists(target) && !QFileInfo(target).isWritable()) {
        cannotReplace();
        return;
    }
    // QSaveFile collects the text in a temporary file and puts it in the template's place at
    // commit, so the old template stays whole until then.
    QSaveFile file(target);
    // A folder that takes no new file lets no old one be erased either.
    if (!file.open(QIODevice::WriteOnly)) {
        cannotReplace();
        return;
    }
    // A short write keeps the old template and the editor open on the edits,
    // so neither is lost half written.
    if (file.write(bytes) != bytes.size()) {
        // The reason is fetched before cancelWriting, which sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        MSG(reason, QStringLiteral("FILE ERROR CODE"));
        return;
    }
    if (!file.commit()) {
        cannotReplace();
        return;
    }
    COMMITALLTABLES();
    accept();
}

void EDITLABEL::CANCELBUTTON()
{
    reject();
}

void registerLabelWindows()
{
    // A template that is not there gives no editor.
    controls::registerWindowWith<QString>(QStringLiteral("EDITLABEL"),
                                          [](QWidget *owner, const QString &path) -> QWidget * {
                                              auto *editor = new EDITLABEL(owner, path);
                                              // A constructor cannot refuse to give a window, so
                                              // the editor is built first and discarded here when
                                              // its template was not found.
                                              if (!editor->fileFound()) {
                                                  delete editor;
                                                  return nullptr;
                                              }
                                              return editor;
                                          });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("ONEBCLABEL"), [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            // Without a table there is no item to print, and the null result means that no window
            // opens.
            return args.table ? new ONEBCLABEL(*args.table, owner) : nullptr;
        });
    // One maker serves two names, so the dialog opens under the name with the leading underscore
    // and the one without it.
    const auto labelOptions = [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
        return args.table ? new _INVLABELOPTIONS(*args.table, owner) : nullptr;
    };
    controls::registerWindowWith<TableWindowArgs>(QStringLiteral("_INVLABELOPTIONS"), labelOptions);
    controls::registerWindowWith<TableWindowArgs>(QStringLiteral("INVLABELOPTIONS"), labelOptions);
}

// --- the label options dialog ---------------------------------------------------------

namespace
{

// The label type radios with their keywords, in the order the type is looked
// for; the bin labels radio is the fallback.
const std::pair<const char *, const char *> kLabelTypes[] = {
    {"ThreeUpButton", "three up"},      {"FourUpButton", "four Up"},
    {"SmallBCButton", "small barcode"}, {"LargeBCButton", "large barcode"},
    {"ZipmarkButton", "zipmark"},       {"ExportButton", "export"},
};

// BUTTONCLICK compares these entries by address, which works because both of its loops walk this
// same array.
const char *const kQuantityRadios[] = {"ShipmentButton", "OnHandButton", "ChooseButton"};

} // namespace

// The dialog is only the front of `work`: it fills in the controls and, on OK, copies their values
// over. `work` is built before this body runs, and its constructor has by then read the printer
// name that the caption below depends on.
_INVLABELOPTIONS::_INVLABELOPTIONS(DBSERVER &inventory, QWidget *owner)
    : QDialog(owner), ASORTARRAY(INVLABELOPTIONS::sortChoices()), work(inventory, this)
{
    setModal(true);
    controls::buildDialog(QStringLiteral("_INVLABELOPTIONS"), this, this);
    auto *sort = controls::namedControl<QComboBox>(this, "SORTCOMBOBOX");
    sort->addItems(ASORTARRAY);
    sort->setCurrentText(QStringLiteral("Item Name"));
    auto *qty = controls::namedControl<QComboBox>(this, "PRTQTYCOMBOBOX");
    qty->addItems(INVLABELOPTIONS::NUMCOPIES());
    qty->setCurrentText(QStringLiteral("1"));
    // The number box counts only for "ChooseButton", and the dialog starts with the shipment
    // quantity chosen.
    qty->setEnabled(false);
    controls::namedControl<QRadioButton>(this, "ThreeUpButton")->setChecked(true);
    controls::namedControl<QRadioButton>(this, "ShipmentButton")->setChecked(true);
    controls::namedControl<QRadioButton>(this, "ZipmarkButton")
        ->setText(INVLABELOPTIONS::labelPrinterCaption(BarcodePrinter));
    controls::namedControl<QPushButton>(this, "EDITBUTTON")->setEnabled(false);

    // The two help buttons open their own topics.
    for (const auto &[name, topic] : {std::pair{"HB_LABELOPTIONS", "Print Price Tags"},
                                      {"HB_BARCODES", "Printing Barcode Labels"}}) {
        auto *help = controls::namedControl<QPushButton>(this, name);
        // Drops the help buttons' existing connections to this dialog, so that a click opens one
        // topic. It must come before the loop below, or it would remove the BUTTONCLICK
        // connections as well.
        QObject::disconnect(help, &QAbstractButton::clicked, this, nullptr);
        connect(help, &QAbstractButton::clicked, this,
                [this, text = QString::fromLatin1(topic)] { TVHELP(this, text); });
    }
    // Every button is wired, not just the radios, because BUTTONCLICK works out the state of the
    // edit button afresh after each click.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    WINCENTER(this);
}

// Keeps the three quantity radios exclusive by hand and opens the number box for "ChooseButton"
// only. Other buttons pass through the loop without a match and merely refresh the edit button.
void _INVLABELOPTIONS::BUTTONCLICK(QAbstractButton *button)
{
    const QString name = button->objectName();
    for (const char *radio : kQuantityRadios) {
        if (name != QLatin1String(radio))
            continue;
        for (const char *other : kQuantityRadios)
            controls::namedControl<QRadioButton>(this, other)->setChecked(other == radio);
        controls::namedControl<QComboBox>(this, "PRTQTYCOMBOBOX")
            ->setEnabled(name == QLatin1String("ChooseButton"));
    }
    // Only the "zipmark" type prints through a template, so there is something to edit only while
    // it is chosen.
    controls::namedControl<QPushButton>(this, "EDITBUTTON")
        ->setEnabled(controls::namedControl<QRadioButton>(this, "ZipmarkButton")->isChecked());
}

// The returned words steer the later steps: "bin", "zipmark" and "export" are compared as whole
// words, the rest are searched for their first word by labelFormFor.
QString _INVLABELOPTIONS::chosenKeyword()
{
    for (const auto &[radio, keyword] : kLabelTypes)
        if (controls::namedControl<QRadioButton>(this, radio)->isChecked())
            return QString::fromLatin1(keyword);
    return QStringLiteral("bin");
}

void _INVLABELOPTIONS::OKBUTTON()
{
    work.sortText = controls::namedControl<QComboBox>(this, "SORTCOMBOBOX")->currentText();
    work.keyword = chosenKeyword();
    // With neither of the first two radios checked, the number in the box applies.
    work.quantity = controls::namedControl<QRadioButton>(this, "ShipmentButton")->isChecked()
                        ? LabelQuantity::Shipment
                    : controls::namedControl<QRadioButton>(this, "OnHandButton")->isChecked()
                        ? LabelQuantity::OnHand
                        : LabelQuantity::Choose;
    work.quantityText = controls::namedControl<QComboBox>(this, "PRTQTYCOMBOBOX")->currentText();
    work.OKBUTTON();
    // When the old spool file cannot be erased, `work` returns without setting `ended`, and the
    // dialog can stay open for another try.
    if (work.ended)
        accept();
}

void _INVLABELOPTIONS::EDITBUTTON()
{
    work.LABELEDITBUTTON();
}

void _INVLABELOPTIONS::CANCELBUTTON()
{
    reject();
}

// --- label options and the spool table ------------------------------------------------

QString labelSpoolFile()
{
    return SettingsFolder + QStringLiteral("labels.dbf");
}

// The words are matched in lower case as the type table spells them: "four Up" gives ptags4.rpt. A
// keyword with none of the four words, "bin" among them, falls through to the bin label form.
QString labelFormFor(const QString &keyword)
{
    if (keyword.contains(QLatin1String("three")))
        return QStringLiteral("ptags.rpt");
    if (keyword.contains(QLatin1String("four")))
        return QStringLiteral("ptags4.rpt");
    if (keyword.contains(QLatin1String("small")))
        return QStringLiteral("smallbc.rpt");
    if (keyword.contains(QLatin1String("large")))
        return QStringLiteral("largebc.rpt");
    return QStringLiteral("binlabel.rpt");
}

PRINTLABEL::PRINTLABEL(QWidget *owner, const QString &keyword)
{
    // The form opens the spool file by its path under the name LABELS, so the caller must have
    // filled and closed the table before this runs.
    RpReport report(owner, formPath(labelFormFor(keyword)), {},
                    {RpTable{QStringLiteral("LABELS"), labelSpoolFile(), {}}});
    report.PrintPreview(QStringLiteral("Labels"), QStringLiteral("LABELS.DOC"),
                        QStringLiteral("Labels"), QStringLiteral("Printing in progress..."));
    report.Close();
}

INVLABELOPTIONS::INVLABELOPTIONS(DBSERVER &inventory, QWidget *owner)
    : inventory_(&inventory), owner_(owner)
{
    BarcodePrinter = setting(QStringLiteral("Barcode Printer"));
}

QStringList INVLABELOPTIONS::sortChoices()
{
    return {QStringLiteral("Item Name"), QStringLiteral("Stock Code"), QStringLiteral("Department"),
            QStringLiteral("Supplier")};
}

QStringList INVLABELOPTIONS::NUMCOPIES()
{
    QStringList out;
    for (int i = 1; i <= 100; ++i)
        out << QString::number(i);
    return out;
}

// Here the name must match exactly, capitals included, unlike the word searches elsewhere: "Zebra"
// gives its own caption, "Zebra LP" the custom one.
QString INVLABELOPTIONS::labelPrinterCaption(const QString &barcodePrinter)
{
    if (barcodePrinter == QLatin1String("Zebra"))
        return QStringLiteral("Zebra Printer");
    if (barcodePrinter == QLatin1String("Wasp"))
        return QStringLiteral("Wasp Printer");
    if (barcodePrinter == QLatin1String("Advantage"))
        return QStringLiteral("Advantage LX Printer");
    return QStringLiteral("Custom Label Printer");
}

// Copies each flagged inventory item into the spool, one record per wanted label, and tells
// whether there are any. labelCount goes on from its present value, so OKBUTTON sets it to 0
// first.
bool INVLABELOPTIONS::fillSpool(DBSERVER &spool)
{
    DBSERVER &inv = *inventory_;
    // Pending changes are written out before the table is walked, so freshly set flags and
    // quantities are counted.
    inv.Commit();
    inv.Skip(0);
    const QString sort = sortText.toUpper();
    // The spool takes over the order in which the inventory is walked, so the index chosen here is
    // the printing order. "Stock Code" selects 2, "Supplier" 4, and "Item Name" falls through to
    // 1.
    inv.SetOrder(sort.contains(QLatin1String("CODE"))       ? 2
                 : sort.contains(QLatin1String("DEPT"))     ? 3
                 : sort.contains(QLatin1String("SUPPLIER")) ? 4
                                                            : 1);
    const qint64 chosen = qint64(NUMERIC(quantityText));
    const quint32 count = inv.RecCount();
    const bool bin = keyword == QLatin1String("bin");
    inv.GoTop();
    // The record count taken beforehand bounds the walk in addition to the end of file, so the
    // loop ends even if records are added or move in the index meanwhile.
    for (quint32 i = 0; i < count && !inv.EOF_(); ++i, inv.Skip(1)) {
        if (!inv.FieldGet(QStringLiteral("PRTFLAG")).toBool())
            continue;
        qint64 labels = chosen;
        // Fractions are cut off: a quantity of 2.7 gives 2 labels. Zero or a negative number gives
        // none, although the item is flagged.
        if (quantity == LabelQuantity::Shipment)
            labels = qint64(inv.FieldGet(QStringLiteral("RECVD")).toDouble());
        else if (quantity == LabelQuantity::OnHand)
            labels = qint64(inv.FieldGet(QStringLiteral("ONHAND")).toDouble());
        // A bin label marks a place and not a piece, so one is enough whatever quantity was
        // chosen.
        if (bin)
            labels = 1;
        const LabelItem item = labelItemFrom(inv, QStringLiteral("UNITPRICE1"));
        for (qint64 k = 0; k < labels; ++k) {
            // A record that cannot be added is left out and not counted, so labelCount matches the
            // records really in the spool.
            if (!ADDREC(owner_, spool, 10))
                continue;
            spool.FieldPut(QStringLiteral("PLU"), item.plu);
            spool.FieldPut(QStringLiteral("PROD"), item.prod);
            spool.FieldPut(QStringLiteral("BSIZE"), item.bsize);
            // Department and category are cut to 13 characters for the spool.
            spool.FieldPut(QStringLiteral("DEPT"), item.dept.left(13));
            spool.FieldPut(QStringLiteral("CATEGORY"), item.category.left(13));
            spool.FieldPut(QStringLiteral("UNITPRICE"), item.unitPrice);
            spool.FieldPut(QStringLiteral("SUPPLIER"), item.supplier);
            spool.FieldPut(QStringLiteral("PKG"), item.pkg);
            // The three stock figures are capped at 99999: 120000 is stored as 99999, while
            // smaller values pass unchanged.
            spool.FieldPut(QStringLiteral("BASTOCK"), qMin(item.bastock, 99999.0));
            spool.FieldPut(QStringLiteral("ROP"), qMin(item.rop, 99999.0));
            spool.FieldPut(QStringLiteral("ROQ"), qMin(item.roq, 99999.0));
            ++labelCount;
        }
    }
    spool.Skip(0);
    spool.Commit();
    // Puts the inventory back into the program-wide sort order, since the walk may have used a
    // different index.
    inv.SetOrder(InventorySortOrder);
    return labelCount > 0;
}

// Builds a fresh spool, asks for confirmation and passes the labels to the output chosen by
// `keyword`. A declined confirmation and an empty spool also end the job, so `ended` is set in
// those cases too.
void INVLABELOPTIONS::OKBUTTON()
{
    const QString file = labelSpoolFile();
    // The spool is made anew for each run; with the old file still in place, earlier labels could
    // be mixed with the new ones.
    if (QFile::exists(file) && !QFile::remove(file)) {
        MSG_STOP(QStringLiteral("Sorry - cannot erase old label spool file ") + file,
                 QStringLiteral("FILE ERROR"));
        return;
    }
    labelCount = 0;
    auto busy = std::make_unique<BusyPointer>();
    MKDBF(QStringLiteral("LABELS"), file);
    auto spool = std::make_unique<DBSERVER>(file, false, false);
    // The two template and export methods take no argument and find the spool through this
    // pointer, while the local `spool` keeps ownership.
    OPRINTSERVER = spool.get();
    if (OPRINTSERVER->Used())
        fillSpool(*OPRINTSERVER);
    // The busy pointer has to go before the question below, which waits for the user.
    busy.reset();
    if (labelCount > 0) {
        if (MSG_OC(QStringLiteral("Ready to print a total of ") + QString::number(labelCount) +
                       QStringLiteral(" labels. Please make sure there are at least that many "
                                      "labels in the printer."),
                   QStringLiteral("CONFIRM"))) {
            if (keyword == QLatin1String("zipmark")) {
                ZIPMARK();
            } else if (keyword == QLatin1String("export")) {
                LABELEXPORT();
            } else {
                // The report opens the same file itself, so the table is closed first. The shared
                // pointer is cleared before that, so it never points to a deleted table.
                OPRINTSERVER = nullptr;
                spool.reset();
                STATBAR(QStringLiteral("Printing ") + keyword + QStringLiteral(" labels"));
                const PRINTLABEL print(owner_, keyword);
            }
        }
    } else {
        const QString text =
            quantity == LabelQuantity::Shipment
                ? QStringLiteral("There are no flagged items or items with a number in the Qty "
                                 "Shipped field.")
            : quantity == LabelQuantity::OnHand
                ? QStringLiteral(
                      "There are no flagged items or items with a number in the On Hand field.")
                : QStringLiteral("There are no flagged items found. You can use the Set Flags "
                                 "feature to select items for which you need labels.");
        MSG_STOP(text, QStringLiteral("NO LABELS PRINTED"));
    }
    // The table is deleted when this method returns, so the shared pointer must not outlive it.
    OPRINTSERVER = nullptr;
    ended = true;
}

// --- template labels ------------------------------------------------------------------

void INVLABELOPTIONS::ZIPMARK()
{
    // Prints the spool through a template the user picks. Each way out closes the table, and
    // OKBUTTON, which owns the object, deletes it afterwards.
    DBSERVER *spool = OPRINTSERVER;
    const auto closeSpool = [&] {
        if (spool)
            spool->Close();
    };
    const QString path =
        trimBlanks(chooseFileToOpen(owner_, QStringLiteral("DOUBLE CLICK ON THE LABEL STYLE..."),
                                    ProgramFolder, QStringLiteral("*.lbl")));
    if (path.size() < 5) {
        MSG(QStringLiteral("No valid label definition file selected."),
            QStringLiteral("FILE ERROR"));
        closeSpool();
        return;
    }
    // Both the plain path and the program's file search must fail before the template counts as
    // missing.
    if (!QFile::exists(path) && platform::findFile(path).isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry, the label definition file ") + path +
                     QStringLiteral(" was not found."),
                 QStringLiteral("FILE ERROR"));
        closeSpool();
        return;
    }
    const QString labelTemplate = readLabelTemplate(path);
    // The order of the tests matters: the table is moved to its first record only once it is known
    // to exist and to be open, and the comma then yields the end-of-file test.
    if (!spool || !spool->Used() || (spool->GoTop(), spool->EOF_())) {
        MSG_STOP(QStringLiteral("Sorry - there were no items flagged for label printing."),
                 QStringLiteral("NOTHING TO PRINT"));
        closeSpool();
        return;
    }
    const bool split = isSplitTemplate(path);
    const QDate today = service<Clock>().today();
    {
        BusyPointer busy;
        while (!spool->EOF_()) {
            const LabelItem item = labelItemFrom(*spool, QStringLiteral("UNITPRICE"));
            // A template that yields no text sends nothing and causes no pause, but the walk still
            // moves on.
            const QString text =
                fillLabelTemplate(labelTemplate, item, BarcodePrinter, split, today);
            // Each job is followed by a second's pause for the printer.
            if (!text.isEmpty()) {
                TEXTPRINT(BarcodePrinterPort, text);
                TIMEWAITER(1);
            }
            const QString code = trimBlanks(item.plu);
            spool->Skip(1);
            // A split template's job covers two labels, so the next record is passed over when it
            // has the same code. Five records of one item give 3 jobs: records 1 and 2, 3 and 4,
            // then 5 alone. fillSpool writes an item's records one after the other, which makes
            // looking at the neighbour enough.
            if (split && !spool->EOF_() &&
                trimBlanks(spool->FieldGet(QStringLiteral("PLU")).toString()) == code)
                spool->Skip(1);
        }
    }
    closeSpool();
}

void INVLABELOPTIONS::LABELEDITBUTTON()
{
    const QString path =
        chooseTemplate(owner_, QStringLiteral("LABEL STYLE TO EDIT..."), QString());
    if (path.size() < 5)
        return;
    // The style picked for editing also becomes the default for single item labels, the same
    // setting LABELCHANGE stores.
    if (SettingsIni)
        SettingsIni->WRITESTRING(kLabelSection, QStringLiteral("BarcodeDef"), path);
    openTemplateEditor(owner_, path);
}

// --- the label file -------------------------------------------------------------------

void INVLABELOPTIONS::LABELEXPORT()
{
    // Writes the spool to a text file: a header line, then one line per label.
    DBSERVER *spool = OPRINTSERVER;
    // The station's settings folder is C:\POS_Settings\ on a Windows station.
    const QString path = chooseFileToSave(owner_, QStringLiteral("EXPORT FILENAME"),
                                          SettingsFolder + QStringLiteral("Labels.csv"));
    SETDRIVE();
    if (path.isEmpty())
        return;
    {
        QFile empty(path);
        // Empties an existing file first, because the ReadWrite open further down does not shorten
        // it and old lines could remain after the new ones. The block closes the file before it is
        // opened again.
        empty.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // Checked after the file was emptied, so an export with no items leaves an empty file behind.
    if (!spool || !spool->Used() || (spool->GoTop(), spool->EOF_())) {
        MSG_STOP(QStringLiteral("Sorry - there were no items flagged for export."),
                 QStringLiteral("NOTHING TO EXPORT"));
        if (spool)
            spool->Close();
        return;
    }
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    const auto write = [&file](const QString &line) {
        const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(line.toStdString()));
        // Also covers an open that failed: the file is then not open, the header counts as not
        // written, and the user sees the file's error text.
        return file.isOpen() && file.write(bytes) == bytes.size();
    };
    if (!write(labelExportHeader())) {
        MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3X"));
        return;
    }
    // The number in the status line counts from 1 and is that of the row about to be written.
    for (int n = 1; !spool->EOF_(); ++n, spool->Skip(1)) {
        STATBAR(QStringLiteral("Writing ") + QString::number(n));
        if (!write(labelExportRow(labelItemFrom(*spool, QStringLiteral("UNITPRICE"))))) {
            MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3X"));
            break;
        }
    }
    file.close();
    // The label table is named by where it is: the station's settings folder
    // (a fixed place on drive C on a Windows station).
    MSG(QStringLiteral("Export to ") + path +
        QStringLiteral(" is complete. It contains one record for each label i.e. if you are "
                       "printing 100 labels it will contain 100 records. You can open this file "
                       "in MS-Excel or import it into other applications. ") +
        QStringLiteral("\r\r") + QStringLiteral("In addition, the file ") +
        QDir::toNativeSeparators(labelSpoolFile()) +
        QStringLiteral(" contains the same records and is also available as a data source for "
                       "label printing."));
    spool->Close();
}

// --- shipping labels ------------------------------------------------------------------

namespace
{

// Makes the address lines for the printers that take commands directly. A typed address of 10
// characters or more stands alone and the record's fields are left blank; a shorter one goes on
// together with the record's fields.
QStringList printerAddressLines(DBSERVER &address, const QString &shipTo, bool zebra)
{
    address.Commit();
    const ShipAddress fields = shipTo.size() >= 10 ? ShipAddress{} : shipAddressFrom(address);
    return shipAddressLines(shipAddressText(fields, shipTo, zebra));
}

void sendShipLabel(const QString &text)
{
    // An address that gives no label text sends nothing to the port.
    if (!text.isEmpty())
        TEXTPRINT(BarcodePrinterPort, text);
}

} // namespace

void ZEBRASHIPLABEL(DBSERVER &address, const QString &shipTo)
{
    sendShipLabel(zebraShipLabelText(printerAddressLines(address, shipTo, true)));
}

void WASPSHIPLABEL(DBSERVER &address, const QString &shipTo)
{
    sendShipLabel(waspShipLabelText(printerAddressLines(address, shipTo, false)));
}

// Produces the same text as WASPSHIPLABEL; printShipLabel also comes here for printer names it
// does not recognise.
void ADVANTAGESHIPLABEL(DBSERVER &address, const QString &shipTo)
{
    sendShipLabel(waspShipLabelText(printerAddressLines(address, shipTo, false)));
}

// Prints the shipping label through a report form, for stations without a label printer. The
// address is worked out here and given to the form as a variable, and the record itself is chosen
// by its number.
SHIPPINGLABEL::SHIPPINGLABEL(QWidget *owner, DBSERVER &address, const QString &shipTo)
{
    OSERVER = &address;
    QString text;
    {
        BusyPointer busy;
        // The report reads the table from its file, so changes still waiting in memory are written
        // out first.
        address.Commit();
        text = shipReportAddressText(shipAddressFrom(address), shipTo);
    }
    RpReport report(owner, formPath(QStringLiteral("SHIPLBL.RPT")), {},
                    {RpTable{QStringLiteral("CLIENT"), address.FileSpec(), {}}});
    report.SetVariableValue(QStringLiteral("cShipTo"), text);
    // Limits the form to the current record: on record 12 the filter reads "recno() = 12".
    report.FilterExpression(QStringLiteral("recno() = ") + QString::number(address.RecNo()));
    report.PrintPreview(QStringLiteral("Shipping Label"), QStringLiteral("SHIPLBL.DOC"),
                        QStringLiteral("Shipping Label"), QStringLiteral("Printing in progress..."),
                        true, 1, 1);
    report.Close();
}

// Chooses the way of printing by the stored printer name, read afresh for each label. "None" must
// match exactly and leads to the report form; the other makes are found by a word in the name, and
// whatever remains goes to ADVANTAGESHIPLABEL.
void printShipLabel(QWidget *owner, DBSERVER &address, const QString &shipTo)
{
    readLabelPrinter();
    const QString type = BarcodePrinter.toUpper();
    if (BarcodePrinter == QLatin1String("None"))
        const SHIPPINGLABEL label(owner, address, shipTo);
    else if (type.contains(QLatin1String("ZEBRA")))
        ZEBRASHIPLABEL(address, shipTo);
    else if (type.contains(QLatin1String("WASP")))
        WASPSHIPLABEL(address, shipTo);
    else
        ADVANTAGESHIPLABEL(address, shipTo);
}
