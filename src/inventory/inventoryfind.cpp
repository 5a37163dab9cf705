#include "inventory/inventoryfind.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/modal.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/inventoryfields.h"
#include "tables/inventoryserver.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString ItemNameTarget = QStringLiteral("Item Name");
const QString StockCodeTarget = QStringLiteral("Stock Code");

// The grid's text and background, and the search text's colour.
const QColor GridText(0, 0, 0);
const QColor GridBackground(255, 255, 240);
const QColor SearchText(0, 0, 128);

// The grid of the find dialog: a double click on a row first makes the row
// current (the grid's own handling), then chooses it.
class FindBrowser : public DBBROWSER
{
  public:
    FindBrowser(FINDSUBFORM *form) : DBBROWSER(form), m_form(form) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const bool onRow = indexAt(event->position().toPoint()).isValid();
        DBBROWSER::mouseDoubleClickEvent(event);
        if (onRow)
            m_form->CELLDOUBLECLICK();
    }

  private:
    FINDSUBFORM *m_form;
};

DATACOLUMN *readOnlyColumn(const FIELDSPEC &field, int width)
{
    auto *column = new DATACOLUMN(field, width);
    column->Caption.clear();
    column->ReadOnly = true;
    return column;
}

} // namespace

// ---------------------------------------------------------------------------
// The grid part

FINDSUBFORM::FINDSUBFORM(INVENTORYFIND *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("FINDSUBFORM"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new FindBrowser(this);
    m_browser->setObjectName(QStringLiteral("FINDBROWSER"));
    layout->addWidget(m_browser);
    m_browser->ADDCOLUMN({readOnlyColumn(INVENTORYSERVER_PLU(), 18),
                          readOnlyColumn(INVENTORYSERVER_PROD(), 34),
                          readOnlyColumn(INVENTORYSERVER_BSIZE(), 9)});
    m_browser->verticalHeader()->hide();
    m_browser->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_browser->setSelectionMode(QAbstractItemView::SingleSelection);
    // Past the last key the table stands on no row: neither does the grid.
    connect(m_browser->gridModel(), &GridModel::currentRowChanged, m_browser, [this](int row) {
        if (row < 0)
            m_browser->setCurrentIndex(QModelIndex());
    });
    POSTINIT();
}

void FINDSUBFORM::POSTINIT()
{
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Text, GridText);
    palette.setColor(QPalette::Base, GridBackground);
    m_browser->setPalette(palette);
    for (DATACOLUMN *column : m_browser->Columns())
        column->ReadOnly = true;
}

void FINDSUBFORM::Use(DBSERVER *table)
{
    m_table = table;
    m_browser->Use(table);
}

QString FINDSUBFORM::PLU() const
{
    return m_table ? m_table->FieldGet(QStringLiteral("PLU")).toString() : QString();
}

QString FINDSUBFORM::PROD() const
{
    return m_table ? m_table->FieldGet(QStringLiteral("PROD")).toString() : QString();
}

QString FINDSUBFORM::BSIZE() const
{
    return m_table ? m_table->FieldGet(QStringLiteral("BSIZE")).toString() : QString();
}

void FINDSUBFORM::CELLDOUBLECLICK()
{
    if (m_dialog)
        m_dialog->OKBUTTON();
}

// ---------------------------------------------------------------------------
// The dialog

INVENTORYFIND::INVENTORYFIND(QWidget *owner, DBSERVER *) : QDialog(owner)
{
    setObjectName(QStringLiteral("INVENTORYFIND"));
    setModal(true);
    controls::buildDialog(QStringLiteral("INVENTORYFIND"), this, this);
    m_search = findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    m_label = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1"));
    if (!m_search) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("SEARCHSLE"));
    }
    m_search->setMaxLength(30);
    QFont font = m_search->font();
    font.setBold(true);
    m_search->setFont(font);
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Text, SearchText);
    m_search->setPalette(palette);
    connect(m_search, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });

    // The help topic is named by its title, not by the button.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_FINDINVENTORY"))) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &INVENTORYFIND::HB_FINDINVENTORY);
    }

    m_subForm = new FINDSUBFORM(this, this);
    if (auto *place = findChild<QWidget *>(QStringLiteral("FINDSUBFORMPLACE"))) {
        m_subForm->setGeometry(place->geometry());
        place->hide();
    }
    POSTINIT();
}

INVENTORYFIND::~INVENTORYFIND()
{
    // The grid lets go of the table before the table goes.
    if (m_subForm)
        m_subForm->browser()->gridModel()->Release();
    if (m_items)
        m_items->Close();
}

void INVENTORYFIND::POSTINIT()
{
    m_entryFilter.clear();
    m_items = std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, true, false);
    m_searchTarget = ItemNameTarget;
    if (m_label)
        m_label->setText(m_searchTarget);

    m_items->SetOrder(INVENTORYSERVER::ByName);
    if (!DialogText.isEmpty()) {
        m_entryFilter = DialogText;
        BusyPointer busy;
        if (m_items->SetFilter(m_entryFilter)) {
            m_items->SetOrder(INVENTORYSERVER::ByName);
            m_items->GoTop();
        }
    }
    if (DialogNumber != 0)
        m_items->GoTo(static_cast<quint32>(DialogNumber));
    DialogText.clear();
    DialogNumber = 0;

    // The grid reads its rows once, with filter and start record in place.
    // The search jumps anywhere in the order: the rows are read on while
    // the user has not typed yet.
    m_subForm->browser()->gridModel()->setBackgroundReading(true);
    m_subForm->Use(m_items.get());
    FOCUSSLE();
}

QString INVENTORYFIND::SEARCHSLE() const
{
    return m_search->text();
}

void INVENTORYFIND::SEARCHSLE(const QString &text)
{
    m_search->setText(text);
}

void INVENTORYFIND::FOCUSFORM()
{
    m_subForm->browser()->setFocus();
}

void INVENTORYFIND::FOCUSSLE()
{
    m_search->setFocus();
}

void INVENTORYFIND::EDITCHANGE()
{
    const QString text = m_search->text();
    if (text.isEmpty())
        return;
    // One soft seek in the current order: the first key at or after the
    // typed text (blanks included), or past the last key. The seek's notice
    // moves the grid.
    m_items->Seek(text.toUpper(), true);
}

void INVENTORYFIND::listBy(const QString &target, int order)
{
    m_searchTarget = target;
    if (m_label)
        m_label->setText(target);
    m_items->SetOrder(order);
    m_items->GoTop();
    m_subForm->browser()->gridModel()->refresh();
    m_search->clear();
    FOCUSSLE();
}

void INVENTORYFIND::FINDNAMEBUTTON()
{
    listBy(ItemNameTarget, INVENTORYSERVER::ByName);
}

void INVENTORYFIND::FINDCODEBUTTON()
{
    listBy(StockCodeTarget, INVENTORYSERVER::ByCode);
}

void INVENTORYFIND::OKBUTTON()
{
    DialogText =
        m_entryFilter.contains(QLatin1String("MATRIX")) ? m_items->MATRIX() : m_items->PLU();
    DialogNumber = m_items->RecNo();
    accept();
}

void INVENTORYFIND::CLOSEBUTTON()
{
    reject();
}

void INVENTORYFIND::reject()
{
    DialogText.clear();
    DialogNumber = 0;
    QDialog::reject();
}

void INVENTORYFIND::HB_FINDINVENTORY()
{
    TVHELP(this, QStringLiteral("Inventory Find"));
}

int runInventoryFind(QWidget *owner, DBSERVER *callerTable)
{
    INVENTORYFIND dialog(owner, callerTable);
    WINCENTER(&dialog);
    return runModal(&dialog);
}
