// The report form file format (docs/report-forms.md describes it in full,
// with an example of every statement).
//
// A form is a UTF-8 text file, one statement per line. Blank lines and lines
// whose first non-blank character is "#" are ignored. A statement is a
// keyword followed by its arguments, separated by blanks; an argument that
// holds blanks is written in double quotes, a double quote inside it doubled
// (""). Keywords are not case-sensitive. Lengths are millimetres, written
// with a "." for decimals; font sizes are points. No number lies beyond
// 100000 either way; a label sheet holds at most the largest int of labels.
//
//   FORM "title"                        the form's title (optional)
//   PAGE LETTER|LEGAL|A4|A5|ENVELOPE10 [PORTRAIT|LANDSCAPE]
//   PAGE width height [PORTRAIT|LANDSCAPE]
//                                       paper (given upright; LANDSCAPE turns
//                                       it); default LETTER PORTRAIT
//   MARGINS left top right bottom       default 12.7 all round
//   TEXTGRID column-width row-height    the grid of the plain-text export
//   TABLE alias                         a table the form reads; the first is
//                                       the main table, whose records make
//                                       the detail lines
//   RELATION child parent "key" [tag]   positions the child table on the
//                                       first record whose key in order
//                                       `tag` equals the key expression
//                                       evaluated on the parent's record
//   VARIABLE name ["default"]           a variable the caller may set
//   WHERE "condition"                   only records for which the condition
//                                       holds are reported
//   TOTAL name SUM|COUNT|AVERAGE|MIN|MAX ["expression"]
//         [REPORT|PAGE|GROUP "group expression"] [OVER child] [IFFIELD name]
//                                       a total of the detail lines, read
//                                       by its name in later bands
//   LABELS columns rows across down [START n|variable]
//                                       a label sheet: every detail record is
//                                       one label, placed across then down
//   IMAGES "folder"                     where IMAGE items find their files
//   FONT name "family" size [BOLD] [ITALIC] [FIXED]
//   BAND kind height ["group expression"] [options]
//     item ...
//   END
//
// Band kinds: TITLE, PAGEHEADER, GROUPHEADER and GROUPFOOTER (with their
// group expression), DETAIL (once per record; with OVER child once per
// related record of the child), SUMMARY and PAGEFOOTER. Band options: WHEN
// "condition"; IFFIELD name (the band is part of the form only when the
// main table has that field, so that one form prints tables of different
// layouts; a band kind may then be given once per such field); for group
// headers NEWPAGE, KEEP, REPEAT and RESETPAGE.
//
// Items, placed relative to the band's top left corner:
//   TEXT  x y w h font align "text"
//   FIELD x y w h font align NAME
//   EXPR  x y w h font align "expression"
//   VAR   x y w h font align NAME
//   LINE  x y w h [pen]
//   BOX   x y w h [pen]
//   BARCODE x y w h CODE39|CODE128|UPCA|EAN13 "expression" [TEXT|NOTEXT]
//   IMAGE x y w h FILE|EXPR "text"
// followed by options: WHEN "condition"; for text items WRAP, SUPPRESSBLANK
// and PICTURE "picture".
#include "reports/reportform.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <cmath>
#include <limits>
#include <optional>

namespace reports
{

// Ignores case, so BOLD10 and bold10 are one font. The pointer leads into `fonts` and holds until
// that list changes; null for an unknown name.
const FormFont *ReportForm::font(const QString &name) const
{
    for (const FormFont &f : fonts)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The group expressions in the order of their headers. Headers repeated for different IFFIELD
// fields name the same group, which is listed once.
QStringList ReportForm::groups() const
{
    QStringList out;
    for (const FormBand &b : bands)
        if (b.kind == BandKind::GroupHeader && !out.contains(b.group))
            out << b.group;
    return out;
}

// The group expression must match to the letter, unlike table and font names. Detail bands with
// OVER are passed over (childBands gives those), and where several bands differ only in IFFIELD
// the first one is returned.
const FormBand *ReportForm::band(BandKind kind, const QString &group) const
{
    for (const FormBand &b : bands)
        if (b.kind == kind && b.group == group && b.over.isEmpty())
            return &b;
    return nullptr;
}

// The pointers lead into this form's `bands` and must not outlive the form or a change to that
// list.
QList<const FormBand *> ReportForm::childBands() const
{
    QList<const FormBand *> out;
    for (const FormBand &b : bands)
        if (b.kind == BandKind::Detail && !b.over.isEmpty())
            out << &b;
    return out;
}

// Returns a narrowed copy and leaves this form as it was, so one parsed form can serve tables of
// different layouts. Of two TITLE bands with IFFIELD A and IFFIELD B, a table that has only A
// keeps the first.
ReportForm ReportForm::forMainTable(const std::function<bool(const QString &)> &hasField) const
{
    ReportForm out = *this;
    // An empty name means no IFFIELD, and such a band or total stays without asking hasField.
    auto lacks = [&hasField](const QString &field) { return !field.isEmpty() && !hasField(field); };
    out.bands.removeIf([&](const FormBand &b) { return lacks(b.ifField); });
    out.totals.removeIf([&](const FormTotal &t) { return lacks(t.ifField); });
    return out;
}

// pageSize is kept upright as written, and the turn is applied only here: LETTER in landscape
// gives 279.4 by 215.9. Code that needs the real sheet must call this and not read pageSize.
QSizeF ReportForm::paperSize() const
{
    return landscape ? QSizeF(pageSize.height(), pageSize.width()) : pageSize;
}

namespace
{

// A keyword and its enum value as an int, so that one lookup serves the bands, items, alignments,
// barcodes and totals. The caller casts the result back to the enum its table was made from.
struct Names {
    const char *word;
    int value;
};

constexpr Names kBandNames[] = {
    {"TITLE", int(BandKind::Title)},
    {"PAGEHEADER", int(BandKind::PageHeader)},
    {"GROUPHEADER", int(BandKind::GroupHeader)},
    {"DETAIL", int(BandKind::Detail)},
    {"GROUPFOOTER", int(BandKind::GroupFooter)},
    {"SUMMARY", int(BandKind::Summary)},
    {"PAGEFOOTER", int(BandKind::PageFooter)},
};

constexpr Names kItemNames[] = {
    {"TEXT", int(ItemKind::Text)},       {"FIELD", int(ItemKind::Field)},
    {"EXPR", int(ItemKind::Expr)},       {"VAR", int(ItemKind::Var)},
    {"LINE", int(ItemKind::Line)},       {"BOX", int(ItemKind::Box)},
    {"BARCODE", int(ItemKind::Barcode)}, {"IMAGE", int(ItemKind::Image)},
};

constexpr Names kAlignNames[] = {
    {"LEFT", int(Align::Left)},
    {"CENTER", int(Align::Center)},
    {"RIGHT", int(Align::Right)},
};

constexpr Names kSymbologyNames[] = {
    {"CODE39", int(Symbology::Code39)},
    {"CODE128", int(Symbology::Code128)},
    {"UPCA", int(Symbology::UpcA)},
    {"EAN13", int(Symbology::Ean13)},
};

constexpr Names kTotalNames[] = {
    {"SUM", int(TotalKind::Sum)},         {"COUNT", int(TotalKind::Count)},
    {"AVERAGE", int(TotalKind::Average)}, {"MIN", int(TotalKind::Minimum)},
    {"MAX", int(TotalKind::Maximum)},
};

struct PaperName {
    const char *word;
    double width, height;
};

// Upright sizes in millimetres; page() swaps nothing, the turn is left to paperSize().
constexpr PaperName kPapers[] = {
    {"LETTER", 215.9, 279.4}, {"LEGAL", 215.9, 355.6},        {"A4", 210, 297},
    {"A5", 148, 210},         {"ENVELOPE10", 104.775, 241.3},
};

// Gives -1 for an unknown word, which the callers must test before casting. The array's size is
// part of the type, so a table can grow without a count to keep in step.
template <size_t N> int lookup(const Names (&names)[N], const QString &word)
{
    for (const Names &n : names)
        if (word.compare(QLatin1String(n.word), Qt::CaseInsensitive) == 0)
            return n.value;
    return -1;
}

// Splits a statement into its arguments; false on an unterminated quote.
bool tokenize(const QString &line, QStringList &out)
{
    out.clear();
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString token;
        // A quote opens quoted text only at the start of an argument; inside a bare word it is an
        // ordinary character. A pair of quotes with nothing between gives an empty argument, which
        // still counts as one.
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote stands for one and does not close the text: "say ""hi"""
                    // becomes say "hi". This must be tested before the closing quote, or the text
                    // would end at the first of the two.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        token += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token += line[i++];
            }
            if (!closed)
                return false;
            // A closing quote must be followed by a blank or the end of the line, so "a"b is
            // refused instead of being split into two arguments.
            if (i < n && !line[i].isSpace())
                return false;
        } else {
            while (i < n && !line[i].isSpace())
                token += line[i++];
        }
        out << token;
    }
    return true;
}

bool isTextItem(ItemKind kind)
{
    return kind == ItemKind::Text || kind == ItemKind::Field || kind == ItemKind::Expr ||
           kind == ItemKind::Var;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads a form in one pass, keeping the band being read in band_ and adding it to the form at END.
// Tables, relations, fonts and group headers must be declared before what uses them and are
// checked at once; VAR names, a total's group and its child band may come later in the text and
// are checked in finish(). The first error stops the parse. It writes into the caller's form and
// error text, which must outlive it.
class Parser
{
  public:
    Parser(ReportForm &form, QString &error) : form_(form), error_(error) {}

    bool run(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            line_ = i + 1;
            QString l = lines[i];
            // The split is at line feeds only, so a file with CR LF line ends leaves a carriage
            // return here.
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            const QString trimmed = l.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            QStringList args;
            if (!tokenize(trimmed, args))
                return fail(QStringLiteral("unterminated quoted text"));
            // The trimmed line is not empty, so tokenize gave at least one argument and takeFirst
            // has something to take.
            const QString keyword = args.takeFirst().toUpper();
            if (!statement(keyword, args))
                return false;
        }
        // The error is reported at the line of the open BAND, as the last line of the file would
        // say little about which END is absent.
        if (band_) {
            line_ = bandLine_;
            return fail(QStringLiteral("BAND without END"));
        }
        return finish();
    }

  private:
    // Returns false so that a caller can write `return fail(...)`. The text goes in after the line
    // number, so a "%1" quoted from the form inside it is not taken for a placeholder.
    bool fail(const QString &what)
    {
        error_ = QStringLiteral("line %1: %2").arg(line_).arg(what);
        return false;
    }

    // Every number of a form is a length in millimetres, a font size in
    // points or a count of labels: none is ever beyond kLargestNumber, so
    // what the form is laid out with stays within what its fields and the
    // page's device units hold.
    static constexpr double kLargestNumber = 100000;

    bool toNumber(const QString &text, double &out, const char *what)
    {
        bool ok = false;
        out = text.toDouble(&ok);
        if (!ok || !std::isfinite(out))
            return fail(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(what), text));
        if (std::fabs(out) > kLargestNumber)
            return fail(QStringLiteral("%1 %2 is beyond what a form can hold")
                            .arg(QLatin1String(what), text));
        return true;
    }

    bool count(const QStringList &args, int min, int max, const QString &keyword)
    {
        if (args.size() < min || args.size() > max)
            return fail(QStringLiteral("wrong number of arguments to %1").arg(keyword));
        return true;
    }

    // Knows only the tables declared so far, which is why TABLE has to stand above RELATION, TOTAL
    // ... OVER and BAND ... OVER.
    bool isTable(const QString &alias) const
    {
        for (const QString &t : form_.tables)
            if (sameName(t, alias))
                return true;
        return false;
    }

    // Dispatches one statement. `keyword` is already in upper case; `args` hold the rest, with
    // their quotes removed. False means that error_ is set.
    bool statement(const QString &keyword, const QStringList &args)
    {
        // Items go first, inside a band or not: item() itself refuses one outside a band with a
        // message that says so.
        const int itemKind = lookup(kItemNames, keyword);
        if (itemKind >= 0)
            return item(ItemKind(itemKind), keyword, args);
        if (keyword == QLatin1String("END")) {
            if (!band_)
                return fail(QStringLiteral("END without BAND"));
            if (!count(args, 0, 0, keyword))
                return false;
            form_.bands << *band_;
            band_.reset();
            return true;
        }
        // From here on come the statements of the form as a whole. BAND is among them, so bands
        // cannot be nested and band_ is never overwritten while open.
        if (band_)
            return fail(QStringLiteral("%1 inside a band").arg(keyword));
        if (keyword == QLatin1String("FORM")) {
            if (!count(args, 1, 1, keyword))
                return false;
            form_.title = args[0];
            return true;
        }
        if (keyword == QLatin1String("PAGE"))
            return page(args);
        if (keyword == QLatin1String("MARGINS")) {
            if (!count(args, 4, 4, keyword))
                return false;
            double m[4];
            // m[i] is read even after a refusal: toNumber has stored a value by then, 0 for text
            // that is no number, so that case keeps toNumber's message and only a negative value
            // gets the other.
            for (int i = 0; i < 4; ++i)
                if (!toNumber(args[i], m[i], "margin") || m[i] < 0)
                    return m[i] < 0 ? fail(QStringLiteral("negative margin")) : false;
            form_.marginLeft = m[0];
            form_.marginTop = m[1];
            form_.marginRight = m[2];
            form_.marginBottom = m[3];
            return true;
        }
        if (keyword == QLatin1String("TEXTGRID")) {
            if (!count(args, 2, 2, keyword))
                return false;
            double c = 0, r = 0;
            if (!toNumber(args[0], c, "column width") || !toNumber(args[1], r, "row height"))
                return false;
            // Zero is refused along with negative sizes, as a cell without width or height makes
            // no grid.
            if (c <= 0 || r <= 0)
                return fail(QStringLiteral("the text grid must be larger than 0"));
            form_.columnWidth = c;
            form_.rowHeight = r;
            return true;
        }
        if (keyword == QLatin1String("TABLE")) {
            if (!count(args, 1, 1, keyword))
                return false;
            if (isTable(args[0]))
                return fail(QStringLiteral("table %1 named twice").arg(args[0]));
            // The order counts: tables.first() is the main table, which relation() treats as the
            // root of all positioning.
            form_.tables << args[0];
            return true;
        }
        if (keyword == QLatin1String("VARIABLE")) {
            if (!count(args, 1, 2, keyword))
                return false;
            if (nameTaken(args[0]))
                return fail(QStringLiteral("variable %1 declared twice").arg(args[0]));
            form_.variables << args[0];
            // Added for each variable, with an empty text where no default is given, so that both
            // lists keep the same length and the same index.
            form_.variableDefaults << (args.size() > 1 ? args[1] : QString());
            return true;
        }
        if (keyword == QLatin1String("WHERE")) {
            if (!count(args, 1, 1, keyword))
                return false;
            if (args[0].trimmed().isEmpty())
                return fail(QStringLiteral("empty condition"));
            // A second WHERE replaces the first; the conditions are not joined.
            form_.where = args[0];
            return true;
        }
        if (keyword == QLatin1String("RELATION"))
            return relation(args);
        if (keyword == QLatin1String("TOTAL"))
            return total(args);
        if (keyword == QLatin1String("LABELS"))
            return labels(args);
        if (keyword == QLatin1String("IMAGES")) {
            if (!count(args, 1, 1, keyword))
                return false;
            form_.images = args[0];
            return true;
        }
        if (keyword == QLatin1String("FONT"))
            return font(args);
        if (keyword == QLatin1String("BAND"))
            return band(args);
        return fail(QStringLiteral("unknown statement %1").arg(keyword));
    }

    // Takes the arguments off the front one by one, since a named paper uses one and a measured
    // page two before the optional orientation. What is left at the end is too much.
    bool page(const QStringList &args)
    {
        if (!count(args, 1, 3, QStringLiteral("PAGE")))
            return false;
        QStringList rest = args;
        const QString first = rest.takeFirst().toUpper();
        const PaperName *paper = nullptr;
        for (const PaperName &p : kPapers)
            if (first == QLatin1String(p.word))
                paper = &p;
        if (paper) {
            form_.pageSize = QSizeF(paper->width, paper->height);
        } else {
            // A first word that is no known paper must be the width, and a width needs a height
            // after it.
            if (rest.isEmpty())
                return fail(QStringLiteral("unknown paper %1").arg(first));
            double w = 0, h = 0;
            if (!toNumber(first, w, "page width") || !toNumber(rest.takeFirst(), h, "page height"))
                return false;
            if (w <= 0 || h <= 0)
                return fail(QStringLiteral("the page must be larger than 0"));
            form_.pageSize = QSizeF(w, h);
        }
        // Set back first, so that a later PAGE without an orientation does not inherit LANDSCAPE
        // from an earlier one.
        form_.landscape = false;
        if (!rest.isEmpty()) {
            const QString o = rest.takeFirst().toUpper();
            if (o == QLatin1String("LANDSCAPE"))
                form_.landscape = true;
            else if (o != QLatin1String("PORTRAIT"))
                return fail(QStringLiteral("unknown orientation %1").arg(o));
        }
        if (!rest.isEmpty())
            return fail(QStringLiteral("wrong number of arguments to PAGE"));
        return true;
    }

    // Adds one child table to the tree that hangs from the main table. The statements must run
    // from the main table outwards: with INV as main table, CUST under INV and then AREA under
    // CUST is accepted, the other order is refused.
    bool relation(const QStringList &args)
    {
        if (!count(args, 3, 4, QStringLiteral("RELATION")))
            return false;
        // value(3) gives an empty tag when the fourth argument is left out, where args[3] would
        // read past the end.
        FormRelation r{args[0], args[1], args[2], args.value(3)};
        if (!isTable(r.child))
            return fail(QStringLiteral("unknown alias %1").arg(r.child));
        if (!isTable(r.parent))
            return fail(QStringLiteral("unknown alias %1").arg(r.parent));
        // tables.first() is valid here, because isTable() has just found the child and so the list
        // is not empty.
        if (sameName(r.child, form_.tables.first()))
            return fail(QStringLiteral("the main table %1 cannot be a child").arg(r.child));
        if (sameName(r.child, r.parent))
            return fail(QStringLiteral("table %1 cannot be its own parent").arg(r.child));
        // A parent is the main table or a child related earlier, so that
        // positioning runs from the main table outwards without cycles.
        bool parentPlaced = sameName(r.parent, form_.tables.first());
        // One pass answers both questions: whether the child already has a relation, since it can
        // be positioned by one parent only, and whether the parent has been placed by an earlier
        // statement.
        for (const FormRelation &o : std::as_const(form_.relations)) {
            if (sameName(o.child, r.child))
                return fail(QStringLiteral("table %1 has two relations").arg(r.child));
            parentPlaced = parentPlaced || sameName(o.child, r.parent);
        }
        if (!parentPlaced)
            return fail(
                QStringLiteral("the parent %1 is not related to the main table yet").arg(r.parent));
        if (r.key.trimmed().isEmpty())
            return fail(QStringLiteral("empty relation key"));
        form_.relations << r;
        return true;
    }

    // Reads a name, a kind, perhaps an expression, then options in any order. Where a scope is
    // given more than once, the last one stands.
    bool total(const QStringList &args)
    {
        if (args.size() < 2)
            return fail(QStringLiteral("wrong number of arguments to TOTAL"));
        FormTotal t;
        // Kept because finish() checks the total after the last line has been read and must still
        // report the right one.
        t.line = line_;
        t.name = args[0];
        const int kind = lookup(kTotalNames, args[1]);
        if (kind < 0)
            return fail(QStringLiteral("unknown total %1").arg(args[1]));
        t.kind = TotalKind(kind);
        int i = 2;
        // The quotes are gone by now, so the third argument is told from an option by its word
        // alone: in TOTAL n COUNT PAGE it is the scope, in TOTAL s SUM "QTY" PAGE it is the
        // expression.
        if (i < args.size() && !isTotalOption(args[i]))
            t.expression = args[i++];
        // COUNT can do without an expression; the other kinds have nothing to work on without one.
        if (t.kind != TotalKind::Count && t.expression.trimmed().isEmpty())
            return fail(QStringLiteral("the total %1 needs an expression").arg(t.name));
        while (i < args.size()) {
            const QString word = args[i++].toUpper();
            if (word == QLatin1String("REPORT")) {
                t.scope = TotalScope::Report;
            } else if (word == QLatin1String("PAGE")) {
                t.scope = TotalScope::Page;
            } else if (word == QLatin1String("GROUP")) {
                if (i >= args.size())
                    return fail(QStringLiteral("GROUP needs its group expression"));
                t.scope = TotalScope::Group;
                // Trimmed as band() trims its own, because the two are compared to the letter.
                // Whether such a group exists is left to finish(), as the band may stand further
                // down.
                t.group = args[i++].trimmed();
            } else if (word == QLatin1String("OVER")) {
                if (i >= args.size())
                    return fail(QStringLiteral("OVER needs an alias"));
                t.over = args[i++];
                if (!isTable(t.over))
                    return fail(QStringLiteral("unknown alias %1").arg(t.over));
            } else if (word == QLatin1String("IFFIELD")) {
                if (i >= args.size() || args[i].trimmed().isEmpty())
                    return fail(QStringLiteral("IFFIELD needs a field name"));
                t.ifField = args[i++].trimmed();
            } else {
                return fail(QStringLiteral("unknown total option %1").arg(word));
            }
        }
        // Variables and totals share one set of names, since a VAR item reads either by name and
        // could not tell two of the same name apart.
        if (nameTaken(t.name))
            return fail(QStringLiteral("%1 is declared twice").arg(t.name));
        form_.totals << t;
        return true;
    }

    static bool isTotalOption(const QString &word)
    {
        static const QStringList options = {QStringLiteral("REPORT"), QStringLiteral("PAGE"),
                                            QStringLiteral("GROUP"), QStringLiteral("OVER"),
                                            QStringLiteral("IFFIELD")};
        return options.contains(word.toUpper());
    }

    // Ignores case, so a variable cTotal and a total CTOTAL collide. finish() also uses it to find
    // out whether a VAR item's name is declared.
    bool nameTaken(const QString &name) const
    {
        for (const QString &v : form_.variables)
            if (sameName(v, name))
                return true;
        for (const FormTotal &t : form_.totals)
            if (sameName(t.name, name))
                return true;
        return false;
    }

    bool labels(const QStringList &args)
    {
        // START and its value come together, so five arguments are an error.
        if (args.size() != 4 && args.size() != 6)
            return fail(QStringLiteral("wrong number of arguments to LABELS"));
        FormLabels l;
        double columns = 0, rows = 0;
        if (!toNumber(args[0], columns, "label columns") ||
            !toNumber(args[1], rows, "label rows") || !toNumber(args[2], l.across, "label pitch") ||
            !toNumber(args[3], l.down, "label pitch"))
            return false;
        // Columns and rows are read as doubles like other numbers; comparing with the truncated
        // value refuses 2.5. This must come before the casts below, which would drop the fraction
        // silently.
        if (columns < 1 || rows < 1 || std::trunc(columns) != columns || std::trunc(rows) != rows)
            return fail(QStringLiteral("a label sheet needs whole numbers of columns and rows"));
        // Multiplied as doubles, where the product cannot overflow: 100000 by 100000 passes
        // toNumber but exceeds an int. The int product columns * rows below relies on this test.
        if (columns * rows > std::numeric_limits<int>::max())
            return fail(QStringLiteral("a label sheet of %1 by %2 labels is beyond what a form "
                                       "can hold")
                            .arg(args[0], args[1]));
        l.columns = int(columns);
        l.rows = int(rows);
        if (l.across <= 0 || l.down <= 0)
            return fail(QStringLiteral("the label pitch must be larger than 0"));
        if (args.size() == 6) {
            if (args[4].toUpper() != QLatin1String("START"))
                return fail(QStringLiteral("unknown label option %1").arg(args[4]));
            // A whole number is a fixed start label, any other word the name of a variable. Text
            // that is a number but not an int, such as 2.5, is refused here; otherwise it would be
            // looked up as a variable named "2.5".
            bool ok = false;
            const int start = args[5].toInt(&ok);
            bool number = false;
            args[5].toDouble(&number);
            if (!ok && number)
                return fail(QStringLiteral("the start label must lie on the sheet"));
            if (ok) {
                // Labels count from 1: a sheet of 3 columns and 10 rows takes 1 to 30.
                if (start < 1 || start > l.columns * l.rows)
                    return fail(QStringLiteral("the start label must lie on the sheet"));
                l.start = start;
            } else {
                l.startVariable = args[5];
                bool declared = false;
                // Only variables count, not totals, and only those declared above this statement.
                // The range of the value cannot be checked here, since the caller may set it
                // later.
                for (const QString &v : std::as_const(form_.variables))
                    declared = declared || sameName(v, l.startVariable);
                if (!declared)
                    return fail(QStringLiteral("undeclared variable %1").arg(l.startVariable));
            }
        }
        form_.labels = l;
        return true;
    }

    bool font(const QStringList &args)
    {
        // Six arguments leave room for the three styles after name, family and size.
        if (!count(args, 3, 6, QStringLiteral("FONT")))
            return false;
        FormFont f;
        f.name = args[0];
        f.family = args[1];
        if (!toNumber(args[2], f.size, "font size"))
            return false;
        if (f.size <= 0)
            return fail(QStringLiteral("font size must be larger than 0"));
        for (int i = 3; i < args.size(); ++i) {
            const QString flag = args[i].toUpper();
            if (flag == QLatin1String("BOLD"))
                f.bold = true;
            else if (flag == QLatin1String("ITALIC"))
                f.italic = true;
            else if (flag == QLatin1String("FIXED"))
                f.fixedPitch = true;
            else
                return fail(QStringLiteral("unknown font style %1").arg(args[i]));
        }
        // form_.font ignores case and returns the first match, so a second font of the same name
        // could never be reached.
        if (form_.font(f.name))
            return fail(QStringLiteral("font %1 declared twice").arg(f.name));
        form_.fonts << f;
        return true;
    }

    // Tells a group expression from an option. A new band option must be added here as well as in
    // band(), or it would be taken for an expression when it follows the height.
    static bool isBandOption(const QString &word)
    {
        static const QStringList options = {QStringLiteral("WHEN"),     QStringLiteral("OVER"),
                                            QStringLiteral("IFFIELD"),  QStringLiteral("NEWPAGE"),
                                            QStringLiteral("KEEP"),     QStringLiteral("REPEAT"),
                                            QStringLiteral("RESETPAGE")};
        return options.contains(word.toUpper());
    }

    // Opens a band: checks its head and puts it into band_, where item() adds to it until END.
    // Nothing reaches form_.bands before that.
    bool band(const QStringList &args)
    {
        if (args.size() < 2)
            return fail(QStringLiteral("wrong number of arguments to BAND"));
        const int kind = lookup(kBandNames, args[0]);
        if (kind < 0)
            return fail(QStringLiteral("unknown band %1").arg(args[0]));
        FormBand b;
        b.kind = BandKind(kind);
        b.line = line_;
        if (!toNumber(args[1], b.height, "band height"))
            return false;
        // A height of 0 is allowed; only negative heights are refused.
        if (b.height < 0)
            return fail(QStringLiteral("negative band height"));
        const bool grouped = b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter;
        int i = 2;
        const bool hasExpression = args.size() > 2 && !isBandOption(args[2]);
        // Both must be true or both false: a group band without an expression and another band
        // with one are errors. An unknown word after the height of a DETAIL band therefore counts
        // as an expression and gets the second message.
        if (grouped != hasExpression)
            return fail(grouped ? QStringLiteral("a group band needs its group expression")
                                : QStringLiteral("only group bands have an expression"));
        if (grouped) {
            b.group = args[i++].trimmed();
            if (b.group.isEmpty())
                return fail(QStringLiteral("empty group expression"));
            // Footers need their header above them, so a group named by a footer also appears in
            // groups(), which looks at headers only.
            if (b.kind == BandKind::GroupFooter && !form_.band(BandKind::GroupHeader, b.group))
                return fail(QStringLiteral("group footer without a group header: %1").arg(b.group));
        }
        while (i < args.size()) {
            const QString word = args[i++].toUpper();
            if (word == QLatin1String("IFFIELD")) {
                if (i >= args.size() || args[i].trimmed().isEmpty())
                    return fail(QStringLiteral("IFFIELD needs a field name"));
                b.ifField = args[i++].trimmed();
                continue;
            }
            if (word == QLatin1String("WHEN") || word == QLatin1String("OVER")) {
                if (i >= args.size() || args[i].trimmed().isEmpty())
                    return fail(QStringLiteral("%1 needs its argument").arg(word));
                if (word == QLatin1String("WHEN")) {
                    b.when = args[i++];
                    continue;
                }
                if (b.kind != BandKind::Detail)
                    return fail(QStringLiteral("only detail bands print a child table"));
                b.over = args[i++];
                if (!isTable(b.over))
                    return fail(QStringLiteral("unknown alias %1").arg(b.over));
                // The RELATION must stand above the band, because without one there is no way to
                // tell which child records belong to the current main record.
                bool related = false;
                for (const FormRelation &r : std::as_const(form_.relations))
                    related = related || sameName(r.child, b.over);
                if (!related)
                    return fail(QStringLiteral("the alias %1 has no relation").arg(b.over));
                continue;
            }
            // The four plain switches differ only in the member they set, so the word picks its
            // address and one set of checks serves them all. Null marks a word that is no option.
            bool *flag = word == QLatin1String("NEWPAGE")     ? &b.newPage
                         : word == QLatin1String("KEEP")      ? &b.keepTogether
                         : word == QLatin1String("REPEAT")    ? &b.repeat
                         : word == QLatin1String("RESETPAGE") ? &b.resetPage
                                                              : nullptr;
            if (!flag)
                return fail(QStringLiteral("unknown band option %1").arg(word));
            if (b.kind != BandKind::GroupHeader)
                return fail(QStringLiteral("%1 is an option of group headers").arg(word));
            *flag = true;
        }
        // Two bands clash only if kind, group, child and field all agree. TITLE with IFFIELD A and
        // TITLE with IFFIELD B may stand together, and so may a DETAIL band of the main table and
        // one over a child.
        for (const FormBand &o : std::as_const(form_.bands))
            if (o.kind == b.kind && o.group == b.group && sameName(o.over, b.over) &&
                sameName(o.ifField, b.ifField))
                return fail(QStringLiteral("band %1 given twice").arg(args[0].toUpper()));
        band_ = b;
        bandLine_ = line_;
        return true;
    }

    // Reads one item into the open band: the fixed arguments by position, checks that depend on
    // the kind, then the options in any order. The item is added only when it has passed
    // everything.
    bool item(ItemKind kind, const QString &keyword, const QStringList &args)
    {
        if (!band_)
            return fail(QStringLiteral("%1 outside a band").arg(keyword));
        FormItem it;
        it.kind = kind;
        it.line = line_;
        const bool shape = kind == ItemKind::Line || kind == ItemKind::Box;
        // Arguments before the options: x y w h alone for a line or box, font, alignment and text
        // on top for text items (4 + 3 = 7), and two more than the position for a barcode or image
        // (6).
        const int positional = shape ? 4 : (isTextItem(kind) ? 7 : 6);
        if (args.size() < positional)
            return fail(QStringLiteral("wrong number of arguments to %1").arg(keyword));
        double *v[4] = {&it.x, &it.y, &it.w, &it.h};
        for (int i = 0; i < 4; ++i)
            if (!toNumber(args[i], *v[i], "position"))
                return false;
        int i = positional;
        if (shape) {
            // The pen is optional and has no keyword, so a fifth argument that is not WHEN must be
            // its width. After it the options start at index 5 instead of 4.
            if (args.size() > 4 && args[4].toUpper() != QLatin1String("WHEN")) {
                if (!toNumber(args[4], it.pen, "pen width"))
                    return false;
                i = 5;
            }
        } else if (kind == ItemKind::Barcode) {
            const int symbology = lookup(kSymbologyNames, args[4]);
            if (symbology < 0)
                return fail(QStringLiteral("unknown barcode %1").arg(args[4]));
            it.symbology = Symbology(symbology);
            it.text = args[5];
        } else if (kind == ItemKind::Image) {
            const QString source = args[4].toUpper();
            if (source != QLatin1String("FILE") && source != QLatin1String("EXPR"))
                return fail(
                    QStringLiteral("an image comes from FILE or EXPR, not %1").arg(args[4]));
            it.imageExpr = source == QLatin1String("EXPR");
            it.text = args[5];
        } else {
            it.font = args[4];
            // Fonts must be declared above the band that uses them. This also lets later code look
            // up the font of a parsed text item without meeting an unknown name.
            if (!form_.font(it.font))
                return fail(QStringLiteral("unknown font %1").arg(it.font));
            const int align = lookup(kAlignNames, args[5]);
            if (align < 0)
                return fail(QStringLiteral("unknown alignment %1").arg(args[5]));
            it.align = Align(align);
            it.text = args[6];
        }
        // Lines and boxes are exempt, because an upright line has a width of 0 and a level one a
        // height of 0.
        if (!shape && it.w <= 0)
            return fail(QStringLiteral("item width must be larger than 0"));
        if ((kind == ItemKind::Barcode || kind == ItemKind::Image) && it.h <= 0)
            return fail(QStringLiteral("item height must be larger than 0"));
        // These kinds are evaluated on a record and so need a table to read. TEXT, VAR and an
        // image from a file do not, which lets a form without tables print variables alone.
        const bool readsTable = kind == ItemKind::Field || kind == ItemKind::Expr ||
                                kind == ItemKind::Barcode ||
                                (kind == ItemKind::Image && it.imageExpr);
        if (readsTable && form_.tables.isEmpty())
            return fail(QStringLiteral("%1 in a form without a table").arg(keyword));
        // An empty TEXT is accepted and merely prints nothing; the other kinds that are not shapes
        // would have nothing to look up, evaluate or load.
        if (kind != ItemKind::Text && !shape && it.text.trimmed().isEmpty())
            return fail(QStringLiteral("%1 needs a name or expression").arg(keyword));
        while (i < args.size()) {
            const QString word = args[i++].toUpper();
            if (word == QLatin1String("WHEN") || word == QLatin1String("PICTURE")) {
                if (i >= args.size())
                    return fail(QStringLiteral("%1 needs its argument").arg(word));
                if (word == QLatin1String("WHEN")) {
                    it.when = args[i++];
                    if (it.when.trimmed().isEmpty())
                        return fail(QStringLiteral("empty condition"));
                    continue;
                }
                if (!isTextItem(kind))
                    return fail(QStringLiteral("PICTURE is an option of text items"));
                it.picture = args[i++];
                continue;
            }
            // TEXT is also an item keyword, but in this place it can only be the barcode's switch
            // for the readable digits, as item keywords are looked up for the first word of a line
            // alone.
            if (kind == ItemKind::Barcode &&
                (word == QLatin1String("TEXT") || word == QLatin1String("NOTEXT"))) {
                it.humanReadable = word == QLatin1String("TEXT");
                continue;
            }
            bool *flag = word == QLatin1String("WRAP")            ? &it.wrap
                         : word == QLatin1String("SUPPRESSBLANK") ? &it.suppressBlank
                                                                  : nullptr;
            // An unknown word is reported before the kind is checked, so a misspelt option of a
            // line is called unknown and not an option of text items.
            if (!flag)
                return fail(QStringLiteral("unknown item option %1").arg(word));
            if (!isTextItem(kind))
                return fail(QStringLiteral("%1 is an option of text items").arg(word));
            *flag = true;
        }
        band_->items << it;
        return true;
    }

    // The checks that need the whole form: the page may be set after the margins, and totals and
    // bands may refer to each other in either order. Each loop sets line_ to the statement it
    // looks at, so that fail() names that line and not the last one read.
    bool finish()
    {
        const QSizeF paper = form_.paperSize();
        // Compared with the turned sheet, since landscape swaps the sides that the margins are
        // taken from. Margins that add up to exactly the paper's size are refused too.
        if (form_.marginLeft + form_.marginRight >= paper.width() ||
            form_.marginTop + form_.marginBottom >= paper.height())
            return fail(QStringLiteral("the margins leave no room on the page"));
        // Names that a VAR item may use without a declaration; matched in upper case, so "Page" is
        // found as well.
        static const QStringList builtIn = {QStringLiteral("PAGE"), QStringLiteral("PAGES"),
                                            QStringLiteral("DATE")};
        for (const FormBand &b : std::as_const(form_.bands))
            for (const FormItem &it : b.items) {
                if (it.kind != ItemKind::Var || builtIn.contains(it.text.toUpper()) ||
                    nameTaken(it.text))
                    continue;
                line_ = it.line;
                return fail(QStringLiteral("undeclared variable %1").arg(it.text));
            }
        const QStringList groups = form_.groups();
        for (const FormTotal &t : std::as_const(form_.totals)) {
            line_ = t.line;
            // Compared to the letter: a total over GROUP "cust_no" does not find a header grouped
            // by "CUST_NO". Such a total would belong to no group of the form.
            if (t.scope == TotalScope::Group && !groups.contains(t.group))
                return fail(QStringLiteral("the total %1 names no group of the form: %2")
                                .arg(t.name, t.group));
            if (!t.over.isEmpty()) {
                bool printed = false;
                // A total OVER a child counts that child's detail lines, so a band must print
                // them. This covers the relation too, as band() accepts no child without one.
                for (const FormBand *b : form_.childBands())
                    printed = printed || sameName(b->over, t.over);
                if (!printed)
                    return fail(QStringLiteral("no detail band prints the alias %1").arg(t.over));
            }
        }
        if (form_.isLabelSheet()) {
            for (const FormBand &b : std::as_const(form_.bands)) {
                line_ = b.line;
                // Labels are placed on a fixed grid, one for each main record, so bands that print
                // between the records or once for each child record have no place on the sheet.
                if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter ||
                    b.kind == BandKind::Summary || !b.over.isEmpty())
                    return fail(QStringLiteral("a label sheet prints no group, summary or child "
                                               "bands"));
                // A height equal to the pitch fits, with a tiny allowance so that rounding does
                // not refuse it. A taller label would run into the one below.
                if (b.kind == BandKind::Detail && b.height > form_.labels.down + 1e-9)
                    return fail(QStringLiteral("the label is taller than the label pitch"));
            }
        }
        return true;
    }

    ReportForm &form_;
    QString &error_;
    // The line that fail() reports, counted from 1. run() moves it forward, and the checks at the
    // end set it back to the statement at fault.
    int line_ = 0;
    int bandLine_ = 0;
    // Holds a value exactly between BAND and END. It tells statement() and item() whether a band
    // is open, and run() whether one was left open.
    std::optional<FormBand> band_;
};

} // namespace

bool parseReportForm(const QString &text, ReportForm &form, QString &error)
{
    // Parsed into a form of its own and copied over only on success, so a failed parse leaves the
    // caller's form unchanged, and statements of an earlier form never mix with new ones.
    ReportForm parsed;
    error.clear();
    Parser parser(parsed, error);
    if (!parser.run(text))
        return false;
    form = parsed;
    return true;
}

// Reads and decodes the whole file before parsing. On failure `form` is left as it was and `error`
// names the path.
bool loadReportForm(const QString &path, ReportForm &form, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder's call gives a lazy result, and storing it as a QString does the decoding. With
    // `auto` here, hasError() below would be asked before anything had been decoded.
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        error = QStringLiteral("%1 is not UTF-8 text").arg(path);
        return false;
    }
    if (!parseReportForm(text, form, error)) {
        error = path + QStringLiteral(", ") + error;
        return false;
    }
    return true;
}

} // namespace reports
