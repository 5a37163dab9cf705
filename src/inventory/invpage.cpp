// The item-page pattern: the shared header over the record page.
#include "inventory/invpage.h"

#include "controls/dialogbuilder.h"
#include "tables/dbserver.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRect>
#include <QTreeWidget>

namespace
{

// The page size of a page without a resource, and the header's places, in
// dialog units.
constexpr int PageWidth = 560;
constexpr int PageHeight = 261;
const QRect ProdRect(4, 4, 200, 12);
const QRect PluRect(208, 4, 116, 12);
const QRect FlagRect(400, 4, 56, 12);
const QRect UpRect(470, 1, 36, 18);
const QRect DownRect(512, 1, 36, 18);

QFont headerEditFont(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

} // namespace

ITEMPAGE::ITEMPAGE(QWidget *owner, const QString &className, int controlId, DBSERVER *server)
    : controls::RecordPage(owner, className, controlId, QSize(PageWidth, PageHeight))
{
    buildHeader();
    if (server)
        Use(server);
}

ITEMPAGE::~ITEMPAGE() = default;

void ITEMPAGE::buildHeader()
{
    const controls::DialogUnits units = controls::DialogUnits::of(font());
    // The header is the page's resource's; a page without one gets it here.
    auto edit = [&](const char *name, const QRect &rect, int limit, const QString &status) {
        if (auto *field = findChild<QLineEdit *>(QString::fromLatin1(name)))
            return field;
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(units.toPixels(rect));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setMaxLength(limit);
        field->setFont(headerEditFont(font()));
        field->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: #ffff80; }"));
        if (!status.isEmpty())
            field->setStatusTip(status);
        return field;
    };
    prod_ = edit("PROD", ProdRect, 30,
                 className() == QLatin1String("STOCKTAB") ? QString()
                                                          : QStringLiteral("Item Description"));
    plu_ = edit("PLU", PluRect, 16, QStringLiteral("Stock Code"));

    flag_ = findChild<QCheckBox *>(QStringLiteral("PRTFLAG"));
    if (!flag_) {
        flag_ = new QCheckBox(QStringLiteral("  FLAG"), this);
        flag_->setObjectName(QStringLiteral("PRTFLAG"));
        flag_->setGeometry(units.toPixels(FlagRect));
    }
    makeArrows(UpRect, DownRect);
}

void ITEMPAGE::focusWhenShown(QWidget *control)
{
    if (control && isVisible())
        control->setFocus();
}

QTreeWidget *makeEntryList(QWidget *page, const QString &name, const QRect &dialogRect,
                           int selectionMode)
{
    // The list of the page's resource, else one made in that place.
    auto *list = page->findChild<QTreeWidget *>(name);
    if (!list) {
        list = new QTreeWidget(page);
        list->setObjectName(name);
        list->setGeometry(controls::DialogUnits::of(page->font()).toPixels(dialogRect));
    }
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SelectionMode(selectionMode));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    // The headings are in the list's own font (set in its style sheet, as
    // the window's style sheet would give them the desktop's otherwise), and
    // each column keeps its width: the last one is not stretched to the
    // list's edge.
    list->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; } "
                                       "QHeaderView { font-family: \"%1\"; font-size: %2pt; }")
                            .arg(list->font().family())
                            .arg(list->font().pointSize()));
    list->header()->setStretchLastSection(false);
    return list;
}

void sizeEntryColumns(QTreeWidget *list, const QList<int> &characters)
{
    const QFontMetrics metrics(list->font());
    // A column narrower than its heading in this machine's font is widened
    // to the heading, which would be cut otherwise.
    for (int i = 0; i < characters.size(); ++i)
        list->setColumnWidth(i, qMax(characters[i] * metrics.averageCharWidth(),
                                     metrics.horizontalAdvance(list->headerItem()->text(i)) + 12));
}
