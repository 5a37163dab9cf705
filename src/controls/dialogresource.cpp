// Resource text, one item per line:
//
//   # a comment; blank lines are ignored too
//   DIALOG name=Backup caption="BACKUP AND RESTORE" width=200 height=150 font="MS Sans Serif,8"
//   CONTROL id=100 name=OCCBACKUPBUTTON kind=radio x=10 y=12 width=60 height=10 caption="Backup"
//
// The DIALOG line comes first and only once; every CONTROL line follows it.
// Fields are key=value, separated by blanks. A value is either bare (no
// blanks, no quotes) or in double quotes, where \" is a quote, \\ a
// backslash and \n a line break.
//
// DIALOG keys: name, width, height (required); caption, font.
// CONTROL keys: id, name, kind, x, y, width, height (required); caption,
//   tip (tool tip), status (status-bar text), font, color (text colour),
//   background, group (radio buttons only: the name of a radiogroup control
//   given earlier), align (static texts and edits only: left, center or
//   right, the horizontal alignment of the text; without it, left).
// Names are letters, digits and '_'; control names are unique. Numbers are
// whole numbers, sizes not negative. A font is "family,points". Colours are
// "#rrggbb" or a colour name. kind is one of: button defbutton edit mysle
// mle text check radio group radiogroup combo list picture ("mysle" is the
// single-line edit MYSLE of the tab pages).
//
// Any other key, a repeated key, a missing required key or a bad value is a
// fault reported with its line number.
#include "controls/dialogresource.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <optional>

namespace controls
{

namespace
{

struct KindName {
    ControlKind kind;
    const char *name;
};

const KindName KindNames[] = {
    {ControlKind::PushButton, "button"}, {ControlKind::DefaultButton, "defbutton"},
    {ControlKind::Edit, "edit"},         {ControlKind::MySle, "mysle"},
    {ControlKind::MultiLineEdit, "mle"}, {ControlKind::FixedText, "text"},
    {ControlKind::CheckBox, "check"},    {ControlKind::RadioButton, "radio"},
    {ControlKind::GroupBox, "group"},    {ControlKind::RadioGroup, "radiogroup"},
    {ControlKind::ComboBox, "combo"},    {ControlKind::ListBox, "list"},
    {ControlKind::Picture, "picture"},
};

bool isBareName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(name).hasMatch();
}

// Splits a line into its keyword and key=value fields.
bool splitFields(const QString &line, QString &keyword, QList<QPair<QString, QString>> &fields,
                 QString &fault)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto skipBlanks = [&] {
        while (i < n && line[i].isSpace())
            ++i;
    };
    skipBlanks();
    while (i < n && !line[i].isSpace())
        keyword += line[i++];
    for (;;) {
        skipBlanks();
        if (i >= n)
            return true;
        QString key;
        while (i < n && line[i] != QLatin1Char('=') && !line[i].isSpace())
            key += line[i++];
        if (i >= n || line[i] != QLatin1Char('=') || key.isEmpty()) {
            fault = QStringLiteral("expected key=value at \"%1\"").arg(line.mid(i - key.size()));
            return false;
        }
        ++i; // '='
        QString value;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\')) {
                    if (i >= n)
                        break;
                    const QChar e = line[i++];
                    if (e == QLatin1Char('n'))
                        value += QLatin1Char('\n');
                    else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                        value += e;
                    else {
                        fault = QStringLiteral("unknown escape \\%1 in %2").arg(e).arg(key);
                        return false;
                    }
                } else {
                    value += c;
                }
            }
            if (!closed) {
                fault = QStringLiteral("unterminated quoted value of %1").arg(key);
                return false;
            }
            if (i < n && !line[i].isSpace()) {
                fault = QStringLiteral("blank expected after the value of %1").arg(key);
                return false;
            }
        } else {
            while (i < n && !line[i].isSpace()) {
                if (line[i] == QLatin1Char('"')) {
                    fault = QStringLiteral("stray quote in the value of %1").arg(key);
                    return false;
                }
                value += line[i++];
            }
        }
        for (const auto &field : fields) {
            if (field.first == key) {
                fault = QStringLiteral("key %1 given twice").arg(key);
                return false;
            }
        }
        fields.append({key, value});
    }
}

// The fields of one line, taken one by one so that unknown keys remain.
class Fields
{
  public:
    explicit Fields(const QList<QPair<QString, QString>> &fields)
    {
        for (const auto &field : fields)
            values_.insert(field.first, field.second);
    }

    std::optional<QString> take(const QString &key)
    {
        const auto it = values_.find(key);
        if (it == values_.end())
            return std::nullopt;
        QString value = it.value();
        values_.erase(it);
        return value;
    }

    bool required(const QString &key, QString &value, QString &fault)
    {
        const auto v = take(key);
        if (!v) {
            fault = QStringLiteral("missing %1").arg(key);
            return false;
        }
        value = *v;
        return true;
    }

    bool leftover(QString &fault) const
    {
        if (values_.isEmpty())
            return false;
        QStringList keys = values_.keys();
        keys.sort();
        fault = QStringLiteral("unknown key %1").arg(keys.first());
        return true;
    }

  private:
    QHash<QString, QString> values_;
};

bool toNumber(const QString &key, const QString &value, bool notNegative, int &number,
              QString &fault)
{
    bool ok = false;
    number = value.toInt(&ok);
    if (!ok || (notNegative && number < 0)) {
        fault = QStringLiteral("%1 must be a whole number%2, not \"%3\"")
                    .arg(key, notNegative ? QStringLiteral(" of 0 or more") : QString(), value);
        return false;
    }
    return true;
}

bool numberField(Fields &fields, const QString &key, bool notNegative, int &number, QString &fault)
{
    QString value;
    return fields.required(key, value, fault) && toNumber(key, value, notNegative, number, fault);
}

bool fontField(Fields &fields, FontSpec &font, QString &fault)
{
    const auto value = fields.take(QStringLiteral("font"));
    if (!value)
        return true;
    const qsizetype comma = value->lastIndexOf(QLatin1Char(','));
    bool ok = false;
    const int points = comma > 0 ? value->mid(comma + 1).trimmed().toInt(&ok) : 0;
    const QString family = comma > 0 ? value->left(comma).trimmed() : QString();
    if (!ok || points <= 0 || family.isEmpty()) {
        fault = QStringLiteral("font must be \"family,points\", not \"%1\"").arg(*value);
        return false;
    }
    font = {family, points};
    return true;
}

bool colourField(Fields &fields, const QString &key, QColor &colour, QString &fault)
{
    const auto value = fields.take(key);
    if (!value)
        return true;
    if (!QColor::isValidColorName(*value)) {
        fault = QStringLiteral("%1 is not a colour: \"%2\"").arg(key, *value);
        return false;
    }
    colour = QColor::fromString(*value);
    return true;
}

bool nameField(Fields &fields, QString &name, QString &fault)
{
    if (!fields.required(QStringLiteral("name"), name, fault))
        return false;
    if (!isBareName(name)) {
        fault = QStringLiteral("name must be letters, digits and '_', not \"%1\"").arg(name);
        return false;
    }
    return true;
}

bool alignField(Fields &fields, ControlResource &control, QString &fault)
{
    const auto value = fields.take(QStringLiteral("align"));
    if (!value)
        return true;
    const bool hasText = control.kind == ControlKind::FixedText ||
                         control.kind == ControlKind::Edit || control.kind == ControlKind::MySle;
    if (!hasText) {
        fault = QStringLiteral("align is for static texts and edits only");
        return false;
    }
    if (*value == QLatin1String("left"))
        control.alignment = Qt::AlignLeft;
    else if (*value == QLatin1String("center"))
        control.alignment = Qt::AlignHCenter;
    else if (*value == QLatin1String("right"))
        control.alignment = Qt::AlignRight;
    else {
        fault = QStringLiteral("align must be left, center or right, not \"%1\"").arg(*value);
        return false;
    }
    return true;
}

bool parseDialogLine(Fields &fields, DialogResource &dialog, QString &fault)
{
    int width = 0, height = 0;
    if (!nameField(fields, dialog.name, fault) ||
        !numberField(fields, QStringLiteral("width"), true, width, fault) ||
        !numberField(fields, QStringLiteral("height"), true, height, fault) ||
        !fontField(fields, dialog.font, fault))
        return false;
    dialog.size = QSize(width, height);
    dialog.caption = fields.take(QStringLiteral("caption")).value_or(QString());
    return !fields.leftover(fault);
}

bool parseControlLine(Fields &fields, const DialogResource &dialog, ControlResource &control,
                      QString &fault)
{
    int x = 0, y = 0, width = 0, height = 0;
    QString kind;
    if (!numberField(fields, QStringLiteral("id"), false, control.id, fault) ||
        !nameField(fields, control.name, fault) ||
        !fields.required(QStringLiteral("kind"), kind, fault))
        return false;
    bool known = false;
    for (const KindName &k : KindNames) {
        if (kind == QLatin1String(k.name)) {
            control.kind = k.kind;
            known = true;
        }
    }
    if (!known) {
        fault = QStringLiteral("unknown kind \"%1\"").arg(kind);
        return false;
    }
    if (dialog.control(control.name)) {
        fault = QStringLiteral("control name %1 used twice").arg(control.name);
        return false;
    }
    if (!numberField(fields, QStringLiteral("x"), false, x, fault) ||
        !numberField(fields, QStringLiteral("y"), false, y, fault) ||
        !numberField(fields, QStringLiteral("width"), true, width, fault) ||
        !numberField(fields, QStringLiteral("height"), true, height, fault) ||
        !fontField(fields, control.font, fault) ||
        !colourField(fields, QStringLiteral("color"), control.foreground, fault) ||
        !colourField(fields, QStringLiteral("background"), control.background, fault))
        return false;
    control.rect = QRect(x, y, width, height);
    control.caption = fields.take(QStringLiteral("caption")).value_or(QString());
    control.toolTip = fields.take(QStringLiteral("tip")).value_or(QString());
    control.statusText = fields.take(QStringLiteral("status")).value_or(QString());
    if (const auto group = fields.take(QStringLiteral("group"))) {
        const ControlResource *owner = dialog.control(*group);
        if (control.kind != ControlKind::RadioButton) {
            fault = QStringLiteral("group is for radio buttons only");
            return false;
        }
        if (!owner || owner->kind != ControlKind::RadioGroup) {
            fault = QStringLiteral("group %1 is not a radiogroup given earlier").arg(*group);
            return false;
        }
        control.group = *group;
    }
    return alignField(fields, control, fault) && !fields.leftover(fault);
}

} // namespace

QString controlKindName(ControlKind kind)
{
    for (const KindName &k : KindNames) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    return QString();
}

const ControlResource *DialogResource::control(const QString &controlName) const
{
    for (const ControlResource &c : controls) {
        if (c.name == controlName)
            return &c;
    }
    return nullptr;
}

bool parseDialogResource(const QString &text, DialogResource &out, QString *error)
{
    DialogResource dialog;
    bool haveDialog = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;

        QString fault, keyword;
        QList<QPair<QString, QString>> list;
        if (splitFields(line, keyword, list, fault)) {
            Fields fields(list);
            if (keyword == QLatin1String("DIALOG")) {
                if (haveDialog)
                    fault = QStringLiteral("second DIALOG line");
                else
                    haveDialog = parseDialogLine(fields, dialog, fault);
            } else if (keyword == QLatin1String("CONTROL")) {
                ControlResource control;
                if (!haveDialog)
                    fault = QStringLiteral("CONTROL before the DIALOG line");
                else if (parseControlLine(fields, dialog, control, fault))
                    dialog.controls.append(control);
            } else {
                fault = QStringLiteral("unknown line \"%1\"").arg(keyword);
            }
        }
        if (!fault.isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(number + 1).arg(fault);
            return false;
        }
    }
    if (!haveDialog) {
        if (error)
            *error = QStringLiteral("line %1: no DIALOG line").arg(lines.size());
        return false;
    }
    out = dialog;
    if (error)
        error->clear();
    return true;
}

bool loadDialogResource(const QString &name, DialogResource &out, QString *error)
{
    if (!isBareName(name)) {
        if (error)
            *error = QStringLiteral("not a dialog resource name: \"%1\"").arg(name);
        return false;
    }
    QFile file(QStringLiteral(":/dialogs/%1.dlg").arg(name.toUpper()));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("dialog resource %1 not found").arg(name);
        return false;
    }
    QString fault;
    if (!parseDialogResource(QString::fromUtf8(file.readAll()), out, &fault)) {
        if (error)
            *error = QStringLiteral("%1.dlg %2").arg(name, fault);
        return false;
    }
    if (error)
        error->clear();
    return true;
}

} // namespace controls
