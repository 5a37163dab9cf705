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
//   tip (tool tip), status (status-bar text: shown on the main window's
//   status line while the control has the focus), font, color (text
//   colour), background, group (radio buttons only: the name of a
//   radiogroup control given earlier), align (static texts and edits only:
//   left, center or right, the horizontal alignment of the text; without
//   it, left), and:
//   picture    edit, mysle, rightsle, combo: the edit's picture. A number
//              picture ("9999999.99") takes digits typed from the right, the
//              decimal key and the sign, and refuses with a beep a number
//              longer than the picture or its limit; a character template
//              takes at each position what its character allows ("9" a
//              digit, "A" a letter, "N" a letter or digit, "X" anything, "!"
//              anything, made a capital), so it is also the text limit;
//              "@!" makes every letter typed a capital; "@R" keeps a
//              template of "9"s a character template (digits only,
//              "@R 9999").
//   limit      edit kinds, mle, combo: the most bytes the field's file gets
//              (Windows-1252, one byte a character; a line end of a memo is
//              CR LF, two bytes).
//   capitals   edit kinds, mle, combo: yes: every letter typed becomes a
//              capital (what is already there is left as it is).
//   readonly   edit kinds, mle: yes: the text cannot be changed.
//   tabstop    yes or no: whether Tab stops at the control (default: the
//              kind's own; a control without a tab stop still takes a click).
//   focusselect  edit kinds: the focus-selection mode: 0 select the whole
//              text, 1 select it without its trailing blanks, 2 caret at the
//              start, 3 caret at the picture's last edit position.
//   obeyfocus  datesle, dateslenopb, rightsle: yes: the mode applies on
//              every gain of focus, also when the field holds a value.
//   editable   combo: yes: its text can be typed as well as chosen.
//   flat       button, defbutton: yes: the button is drawn flat, without
//              its raised frame (the "?" help buttons).
//   image      button, defbutton, picture: the bitmap (resources/bitmaps) or
//              icon (resources/icons) shown in place of the caption.
//   menu       any kind: the context menu of that name (controls/contextmenus.h)
//              that a right click opens.
// Names are letters, digits and '_'; control names are unique. Numbers are
// whole numbers, sizes not negative. A font is "family,points" or
// "family,points,bold". Colours are "#rrggbb" or a colour name. kind is one
// of: button defbutton edit mysle mle text check radio group radiogroup combo
// list picture datesle dateslenopb rightsle pbfilesle listview progress
// ("mysle" is the single-line edit MYSLE of the tab pages; "datesle" the
// date edit with its calendar button, "dateslenopb" the same without it,
// "rightsle" the number edit, "pbfilesle" the file edit with its browse
// button, "listview" a list of rows in columns under headings, whole rows
// selected, "progress" a bar that shows how far long work has come, from 0
// to 100 unless the window gives it another range).
//
// Any other key, a repeated key, a missing required key, a bad value or a
// key the kind does not take is a fault reported with its line number.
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
    {ControlKind::PushButton, "button"},
    {ControlKind::DefaultButton, "defbutton"},
    {ControlKind::Edit, "edit"},
    {ControlKind::MySle, "mysle"},
    {ControlKind::MultiLineEdit, "mle"},
    {ControlKind::FixedText, "text"},
    {ControlKind::CheckBox, "check"},
    {ControlKind::RadioButton, "radio"},
    {ControlKind::GroupBox, "group"},
    {ControlKind::RadioGroup, "radiogroup"},
    {ControlKind::ComboBox, "combo"},
    {ControlKind::ListBox, "list"},
    {ControlKind::Picture, "picture"},
    {ControlKind::DateEdit, "datesle"},
    {ControlKind::DateEditNoButton, "dateslenopb"},
    {ControlKind::NumberEdit, "rightsle"},
    {ControlKind::FileEdit, "pbfilesle"},
    {ControlKind::ListView, "listview"},
    {ControlKind::ProgressBar, "progress"},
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

    bool peek(const QString &key) const { return values_.contains(key); }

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
    QStringList parts = value->split(QLatin1Char(','));
    bool bold = false;
    if (parts.size() > 2 && parts.last().trimmed() == QLatin1String("bold")) {
        bold = true;
        parts.removeLast();
    }
    bool ok = false;
    const int points = parts.size() > 1 ? parts.last().trimmed().toInt(&ok) : 0;
    parts.removeLast();
    const QString family = parts.join(QLatin1Char(',')).trimmed();
    if (!ok || points <= 0 || family.isEmpty()) {
        fault = QStringLiteral("font must be \"family,points\" or \"family,points,bold\", not "
                               "\"%1\"")
                    .arg(*value);
        return false;
    }
    font = {family, points, bold};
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

bool switchField(Fields &fields, const QString &key, int &value, QString &fault)
{
    const auto text = fields.take(key);
    if (!text)
        return true;
    if (*text == QLatin1String("yes"))
        value = 1;
    else if (*text == QLatin1String("no"))
        value = 0;
    else {
        fault = QStringLiteral("%1 must be yes or no, not \"%2\"").arg(key, *text);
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

// The keys that say what a control takes, each only on the kinds it applies to.
bool inputRules(Fields &fields, ControlResource &control, QString &fault)
{
    const ControlKind kind = control.kind;
    const bool line = isLineEditKind(kind);
    const bool date = kind == ControlKind::DateEdit || kind == ControlKind::DateEditNoButton;
    const bool textual =
        (line && !date) || kind == ControlKind::MultiLineEdit || kind == ControlKind::ComboBox;
    const bool rightBased =
        date || kind == ControlKind::NumberEdit || kind == ControlKind::FileEdit;
    auto refuse = [&](const char *key) {
        fault = QStringLiteral("%1 is not a key of kind %2")
                    .arg(QLatin1String(key), controlKindName(kind));
        return false;
    };
    auto has = [&](const char *key) { return fields.peek(QLatin1String(key)); };

    if (has("picture") &&
        !(textual && kind != ControlKind::MultiLineEdit && kind != ControlKind::FileEdit))
        return refuse("picture");
    if (has("limit") && !textual)
        return refuse("limit");
    if (has("capitals") && !textual)
        return refuse("capitals");
    if (has("readonly") && !(line || kind == ControlKind::MultiLineEdit))
        return refuse("readonly");
    if (has("focusselect") && !line)
        return refuse("focusselect");
    if (has("obeyfocus") && !rightBased)
        return refuse("obeyfocus");
    if (has("editable") && kind != ControlKind::ComboBox)
        return refuse("editable");
    const bool button = kind == ControlKind::PushButton || kind == ControlKind::DefaultButton;
    if (has("flat") && !button)
        return refuse("flat");
    if (has("image") && kind != ControlKind::PushButton && kind != ControlKind::DefaultButton &&
        kind != ControlKind::Picture)
        return refuse("image");

    control.picture = fields.take(QStringLiteral("picture")).value_or(QString());
    if (const auto limit = fields.take(QStringLiteral("limit"))) {
        if (!toNumber(QStringLiteral("limit"), *limit, true, control.limit, fault))
            return false;
    }
    int capitals = 0, readOnly = 0, obey = 0, editable = 0, flat = 0;
    if (!switchField(fields, QStringLiteral("capitals"), capitals, fault) ||
        !switchField(fields, QStringLiteral("readonly"), readOnly, fault) ||
        !switchField(fields, QStringLiteral("tabstop"), control.tabStop, fault) ||
        !switchField(fields, QStringLiteral("obeyfocus"), obey, fault) ||
        !switchField(fields, QStringLiteral("editable"), editable, fault) ||
        !switchField(fields, QStringLiteral("flat"), flat, fault))
        return false;
    control.capitals = capitals == 1;
    control.readOnly = readOnly == 1;
    control.obeyFocus = obey == 1;
    control.editable = editable == 1;
    control.flat = flat == 1;
    if (const auto mode = fields.take(QStringLiteral("focusselect"))) {
        if (!toNumber(QStringLiteral("focusselect"), *mode, true, control.focusSelect, fault))
            return false;
        if (control.focusSelect > 3) {
            fault = QStringLiteral("focusselect must be 0 to 3, not %1").arg(*mode);
            return false;
        }
    }
    for (const auto &[key, target] : {std::pair{QStringLiteral("image"), &control.image},
                                      std::pair{QStringLiteral("menu"), &control.menu}}) {
        if (const auto name = fields.take(key)) {
            if (!isBareName(*name)) {
                fault = QStringLiteral("%1 must be a resource name, not \"%2\"").arg(key, *name);
                return false;
            }
            *target = *name;
        }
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
    if (!inputRules(fields, control, fault))
        return false;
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

bool isLineEditKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::MySle:
    case ControlKind::DateEdit:
    case ControlKind::DateEditNoButton:
    case ControlKind::NumberEdit:
    case ControlKind::FileEdit:
        return true;
    default:
        return false;
    }
}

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

bool splitResourceLine(const QString &line, QString &keyword,
                       QList<QPair<QString, QString>> &fields, QString *fault)
{
    QString what;
    keyword.clear();
    fields.clear();
    if (splitFields(line, keyword, fields, what))
        return true;
    if (fault)
        *fault = what;
    return false;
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
        if (splitResourceLine(line, keyword, list, &fault)) {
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
