// The 26 table layouts, built from their field lists.
#include "tables/layouts.h"

#include "tables/dbserver.h"
#include "tables/layoutfields.h"

#include <QStringList>

namespace
{

#define LAYOUT_FIELD(name, type, width, decimals) {#name, #type[0], width, decimals},
const LayoutField kInvFields[] = {LAYOUT_INV_FIELDS(LAYOUT_FIELD)};
const LayoutField kClientFields[] = {LAYOUT_CLIENT_FIELDS(LAYOUT_FIELD)};
const LayoutField kInvoiceFields[] = {LAYOUT_INVOICE_FIELDS(LAYOUT_FIELD)};
const LayoutField kSetupFields[] = {LAYOUT_SETUP_FIELDS(LAYOUT_FIELD)};
const LayoutField kUsersFields[] = {LAYOUT_USERS_FIELDS(LAYOUT_FIELD)};
const LayoutField kStaffFields[] = {LAYOUT_STAFF_FIELDS(LAYOUT_FIELD)};
const LayoutField kNumbersFields[] = {LAYOUT_NUMBERS_FIELDS(LAYOUT_FIELD)};
const LayoutField kFastkeysFields[] = {LAYOUT_FASTKEYS_FIELDS(LAYOUT_FIELD)};
const LayoutField kDeptFields[] = {LAYOUT_DEPT_FIELDS(LAYOUT_FIELD)};
const LayoutField kCategoryFields[] = {LAYOUT_CATEGORY_FIELDS(LAYOUT_FIELD)};
const LayoutField kRmaFields[] = {LAYOUT_RMA_FIELDS(LAYOUT_FIELD)};
const LayoutField kOrderFields[] = {LAYOUT_ORDER_FIELDS(LAYOUT_FIELD)};
const LayoutField kBackordFields[] = {LAYOUT_BACKORD_FIELDS(LAYOUT_FIELD)};
const LayoutField kSaleslogFields[] = {LAYOUT_SALESLOG_FIELDS(LAYOUT_FIELD)};
const LayoutField kExitotFields[] = {LAYOUT_EXITOT_FIELDS(LAYOUT_FIELD)};
const LayoutField kTransferFields[] = {LAYOUT_TRANSFER_FIELDS(LAYOUT_FIELD)};
const LayoutField kPrintFields[] = {LAYOUT_PRINT_FIELDS(LAYOUT_FIELD)};
const LayoutField kEcomFields[] = {LAYOUT_ECOM_FIELDS(LAYOUT_FIELD)};
const LayoutField kLevelsFields[] = {LAYOUT_LEVELS_FIELDS(LAYOUT_FIELD)};
const LayoutField kAdjustFields[] = {LAYOUT_ADJUST_FIELDS(LAYOUT_FIELD)};
const LayoutField kLabelsFields[] = {LAYOUT_LABELS_FIELDS(LAYOUT_FIELD)};
const LayoutField kSuspendFields[] = {LAYOUT_SUSPEND_FIELDS(LAYOUT_FIELD)};
const LayoutField kXreportFields[] = {LAYOUT_XREPORT_FIELDS(LAYOUT_FIELD)};
const LayoutField kImportxreportFields[] = {LAYOUT_IMPORTXREPORT_FIELDS(LAYOUT_FIELD)};
const LayoutField kYearendFields[] = {LAYOUT_YEAREND_FIELDS(LAYOUT_FIELD)};
const LayoutField kPointsFields[] = {LAYOUT_POINTS_FIELDS(LAYOUT_FIELD)};
#undef LAYOUT_FIELD

const Layout kLayouts[] = {
    {"INV", kInvFields},         {"CLIENT", kClientFields},
    {"INVOICE", kInvoiceFields}, {"SETUP", kSetupFields},
    {"USERS", kUsersFields},     {"STAFF", kStaffFields},
    {"NUMBERS", kNumbersFields}, {"FASTKEYS", kFastkeysFields},
    {"DEPT", kDeptFields},       {"CATEGORY", kCategoryFields},
    {"RMA", kRmaFields},         {"ORDER", kOrderFields},
    {"BACKORD", kBackordFields}, {"SALESLOG", kSaleslogFields},
    {"EXITOT", kExitotFields},   {"TRANSFER", kTransferFields},
    {"PRINT", kPrintFields},     {"ECOM", kEcomFields},
    {"LEVELS", kLevelsFields},   {"ADJUST", kAdjustFields},
    {"LABELS", kLabelsFields},   {"SUSPEND", kSuspendFields},
    {"XREPORT", kXreportFields}, {"IMPORTXREPORT", kImportxreportFields},
    {"YEAREND", kYearendFields}, {"POINTS", kPointsFields},
};

} // namespace

std::span<const Layout> tableLayouts()
{
    return kLayouts;
}

const Layout *findLayout(const QString &name)
{
    for (const Layout &layout : tableLayouts())
        if (name == QLatin1String(layout.name))
            return &layout;
    return nullptr;
}

std::vector<xbase::FieldDef> layoutFieldDefs(const QString &name)
{
    std::vector<xbase::FieldDef> defs;
    if (const Layout *layout = findLayout(name)) {
        defs.reserve(layout->fields.size());
        for (const LayoutField &f : layout->fields)
            defs.push_back({f.name, f.type, f.width, f.decimals});
    }
    return defs;
}

const LayoutField *findLayoutField(const QString &layout, const QString &field)
{
    if (const Layout *l = findLayout(layout))
        for (const LayoutField &f : l->fields)
            if (field == QLatin1String(f.name))
                return &f;
    return nullptr;
}

int layoutFieldCount(const QString &name)
{
    const Layout *layout = findLayout(name);
    return layout ? int(layout->fields.size()) : 0;
}

bool layoutHasMemo(const QString &name)
{
    if (const Layout *layout = findLayout(name))
        for (const LayoutField &field : layout->fields)
            if (field.type == 'M')
                return true;
    return false;
}

FIELDSPEC layoutFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec;
    spec.name = QString::fromLatin1(field.name);
    QStringList words = spec.name.split(QLatin1Char('_'));
    for (QString &word : words)
        word = word.left(1).toUpper() + word.mid(1).toLower();
    spec.caption = words.join(QLatin1Char(' '));
    spec.type = field.type;
    spec.length = field.type == 'L' ? 1 : int(field.width);
    spec.decimals = field.decimals;
    return spec;
}
