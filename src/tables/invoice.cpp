/*
 * Expands the one field list of layout INVOICE into description classes, the record class's field
 * list and its accessors, so that the three agree in names and order. The constructor sets the
 * table's defaults and then hands over to init, which opens it. The field and index lists are
 * overrides through which the class describes its table to DBSERVER.
 */
#include "tables/invoice.h"

#include "tables/layouts.h"

namespace
{

FIELDSPEC invoiceFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    // Each field's label opens the help at its description class's name.
    spec.helpContext = QStringLiteral("INVOICE_") + spec.name;
    // Three descriptions are narrower than their stored fields.
    if (spec.name == QLatin1String("CUSTNO"))
        spec.length = 10;
    // Only the length changes; type and decimals stay as layoutFieldSpec gave them.
    if (spec.name == QLatin1String("RTAX1") || spec.name == QLatin1String("RTAX2"))
        spec.length = 7;
    return spec;
}

} // namespace

#define INVOICE_DEFINE_SPEC(name, type, width, decimals)                                           \
    RECORD_FIELD_SPEC_DEFINITION(INVOICE, name, type, width, decimals, invoiceFieldSpec)
LAYOUT_INVOICE_FIELDS(INVOICE_DEFINE_SPEC)
#undef INVOICE_DEFINE_SPEC

INVOICE::INVOICE(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
                 const QString &driver)
{
    // These defaults must be in place before init runs. Calling init here and not in the base
    // constructor also lets virtual calls made from it reach INVOICE's own overrides.
    CDBFPATH.clear();
    CNAME = QStringLiteral("INVOICES.DBF");
    NORDER = 1;
    serverLabel_ = {
        QStringLiteral("INVOICE"), QStringLiteral("INVOICE"), {}, QStringLiteral("INVOICE")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> INVOICE::FIELDDESC() const
{
    QList<FIELDSPEC> specs;
#define INVOICE_LIST_SPEC(name, type, width, decimals) specs.append(INVOICE_##name());
    LAYOUT_INVOICE_FIELDS(INVOICE_LIST_SPEC)
#undef INVOICE_LIST_SPEC
    return specs;
}

QList<INDEXENTRY> INVOICE::INDEXLIST() const
{
    const auto tag = [](const char *name, const char *key) {
        return INDEXTAG{QString::fromLatin1(name), QString::fromLatin1(key)};
    };
    // The tags of the second entry stand in the sequence of InvoiceOrder, so that for example
    // ACCTNO, the third, is InvoiceOrderAccount. Keep the two in step, since orders are selected
    // by number.
    return {
        {QStringLiteral("INVOICE"),
         {},
         {tag("INVOICE", "UPPER(LNAME+FNAME)"), tag("COMPANY", "UPPER(COMPANY)"),
          tag("CUSTNO", "UPPER(CUSTNO)"), tag("INV_DATE", "DESCEND(INV_DATE)"),
          tag("SALESPER", "UPPER(SALESPER)")}},
        {QStringLiteral("INVOICES"),
         {},
         {tag("INVOICES", "UPPER(LNAME)"), tag("COMPANY", "UPPER(COMPANY)"),
          tag("ACCTNO", "ACCTNO"), tag("INV_DATE", "DESCEND(INV_DATE)"), tag("INV_NO", "INV_NO")}},
    };
}

#define INVOICE_DEFINE_ACCESSORS(name, type, width, decimals)                                      \
    RECORD_ACCESSOR_DEFINITIONS(INVOICE, name, type)
LAYOUT_INVOICE_FIELDS(INVOICE_DEFINE_ACCESSORS)
#undef INVOICE_DEFINE_ACCESSORS
