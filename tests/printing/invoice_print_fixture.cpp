/*
 * Builds the data the invoice printing tests run on and turns rendered layouts into something they
 * can question. The company rows go into the database and the session into the global
 * current_session(), both for company 1, and the invoice is made in memory; a render brings the
 * three together and records the pages as a flat list of named items. Lookups then work on that
 * list, while the picture comparison works on pixels instead. Database and session have to be
 * prepared before the first render.
 */
#include "invoice_print_fixture.h"

#include <algorithm>

#include "../masterdata/masterdata_fixture.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_printer.h"

namespace print_test {

void prepare_company(db::connection& c, int company) {
    masterdata_test::create_tables(c, {QStringLiteral("company"), QStringLiteral("file_person"),
                                       QStringLiteral("file_person_tel"), QStringLiteral("hasab_tayid"),
                                       QStringLiteral("stock_part"), QStringLiteral("projeh")});
    c.exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('7', 'پروژه برج', ?)"), {company});
    c.exec(QStringLiteral("INSERT INTO company (serial, name, description1, economy, sabat, ostan, cityastan, post, "
                          "city, address, tel, shenaseh) VALUES (?, 'شركت', 'شركت نمونه فروش', '411111111111', '12345', "
                          "'تهران', 'شميرانات', '1234567890', 'تهران', 'خيابان يكم', '021-1234', '')"),
           {company});
    // Person 1001 has no_person 1, and the title is stored with blanks around it, so a test that
    // expects the full name also shows that the parts are trimmed before they are joined.
    c.exec(QStringLiteral("INSERT INTO file_person (serial, name, family, laghab, sex, no_person, shenaseh, sabat, "
                          "economy, ostan, city, post_code, address, company) VALUES ('1001', 'علي', 'احمدي', 'دكتر', "
                          "' آقاي ', 1, '0012345678', '777', '422222222222', 'فارس', 'شيراز', '7100000000', "
                          "'كوچه دوم', ?)"),
           {company});
    // Person 2002 has no_person 2. The values 'x' and 'y' are markers: they must not turn up in
    // the printed name, which is made of laghab and family alone.
    c.exec(QStringLiteral("INSERT INTO file_person (serial, name, family, laghab, sex, no_person, shenaseh, sabat, "
                          "economy, company) VALUES ('2002', 'x', 'بازرگاني', 'شركت', 'y', 2, '10100000000', '888', "
                          "'433333333333', ?)"),
           {company});
    c.exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('1001', 'دفتر', "
                          "'071-5555', ?, 1)"),
           {company});
    // P0 to P2 cover each part code sample_invoice can produce, since it takes the line number
    // modulo 3. The unit is stored with blanks around it and expected without them.
    for (int i = 0; i < 3; ++i)
        c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, company) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("P%1").arg(i), QStringLiteral("كالاي %1").arg(i), QStringLiteral(" عدد "), company});
    c.exec(QStringLiteral("INSERT INTO hasab_tayid (onvan, name, company, no_sanad) VALUES ('تهيه كننده', 'حسيني', ?, 5)"),
           {company});
    c.exec(QStringLiteral("INSERT INTO hasab_tayid (onvan, name, company, no_sanad) VALUES ('تاييد كننده', 'كريمي', ?, 5)"),
           {company});
    // This row differs in no_sanad, 4 instead of 5, and must stay out of the sign-offs of a sales
    // invoice; form 1 is tested for an empty third place.
    c.exec(QStringLiteral("INSERT INTO hasab_tayid (onvan, name, company, no_sanad) VALUES ('ديگر', 'ديگر', ?, 4)"),
           {company});
}

// The session is shared by the whole test program, so fields a test may have changed, such as conn
// and the layout folder, are set back here.
void prepare_session() {
    session_state& s = current_session();
    s.conn = nullptr;
    s.company = 1;
    s.fiscal_year = 1403;
    s.report_line1 = QStringLiteral("شركت نمونه فروش");
    s.report_line2 = QStringLiteral("دفتر مركزي");
    s.report_line3 = QString();
    s.layout_print_folder = QString();
    s.program_folder = QString();
    s.print_hide_date_time = 1;
    s.company_arm.clear();
}

printing::invoice_print_data sample_invoice(int lines) {
    printing::invoice_print_data d;
    sales::sale_invoice& inv = d.invoice;
    inv.company = 1;
    inv.serial = 7;
    inv.factor = QStringLiteral("1250");
    inv.date = QStringLiteral("1403/05/12");
    inv.attach = QStringLiteral("تحويل در انبار");
    inv.person = QStringLiteral("1001");
    inv.person_name = QStringLiteral("علي احمدي");
    inv.stock_name = QStringLiteral("انبار مركزي");
    inv.person_sale_name = QStringLiteral("فروشنده");
    inv.center_name = QStringLiteral("مركز يك");
    inv.taxid = QStringLiteral("A11111-2222");
    qint64 gross = 0, discounts = 0, tax = 0;
    for (int i = 1; i <= lines; ++i) {
        sales::sale_invoice_line l;
        l.radif = i;
        l.part = QStringLiteral("P%1").arg(i % 3);
        l.part_name = QStringLiteral("كالاي شماره %1").arg(i);
        l.quantity = core::quantity::from_units(qint64(i) * 1000000);
        l.fee = core::quantity::from_units(qint64(i) * 1000 * 1000000);
        l.amount = core::money::from_rials(qint64(i) * i * 1000);
        l.takhfif = core::money::from_rials(i % 2 == 0 ? 100 : 0);
        l.sample1 = core::money::from_rials(i % 3 == 0 ? 10 : 0);
        l.sum_arzesh = core::money::from_rials((l.amount.rials() - l.takhfif.rials()) * 9 / 100);
        l.expire_date = QStringLiteral("1405/01/01");
        l.lot_number = QStringLiteral("L%1").arg(i);
        gross += l.amount.rials();
        discounts += l.takhfif.rials();
        tax += l.sum_arzesh.rials();
        inv.lines.push_back(l);
    }
    sales::sale_invoice_addition vat;
    vat.serial = QStringLiteral("1");
    vat.name = QStringLiteral("ارزش افزوده");
    vat.amount = core::money::from_rials(tax);
    vat.arzesh = 1;
    inv.additions.push_back(vat);
    d.sum_amount = core::money::from_rials(gross);
    d.sum_takhfif = core::money::from_rials(discounts);
    // The shares in sample1 are left out of the totals. Two lines give 5,000 − 100 + 441 = 5,341.
    d.sum_final = core::money::from_rials(gross - discounts + tax);
    return d;
}

// A bordered cell is recorded as a rectangle and a text under one name, so texts are searched
// first and other kinds only when there is none. The pointer leads into items and lives no longer
// than they do.
const report::recorded_item* printed::find(int page, const QString& name) const {
    for (const auto& it : items)
        if ((page == 0 || it.page == page) && it.name.compare(name, Qt::CaseInsensitive) == 0 &&
            it.kind == report::item_kind::text)
            return &it;
    for (const auto& it : items)
        if ((page == 0 || it.page == page) && it.name.compare(name, Qt::CaseInsensitive) == 0) return &it;
    return nullptr;
}

// An absent item and an item with no text both give an empty string; shown() tells them apart.
QString printed::text(int page, const QString& name) const {
    const auto* it = find(page, name);
    return it ? it->text : QString();
}

std::vector<QString> printed::texts(const QString& name) const {
    std::vector<QString> out;
    for (const auto& it : items)
        if (it.kind == report::item_kind::text && it.name.compare(name, Qt::CaseInsensitive) == 0) out.push_back(it.text);
    return out;
}

QString printed::dump() const {
    QString out;
    for (const auto& it : items) out += report::describe(it) + u'\n';
    return out;
}

QString printed::outside_paper() const {
    QString out;
    for (const auto& it : items) {
        const QRectF b = it.box.normalized();  // a line may have no width or no height
        if (b.left() < 0 || b.top() < 0 || b.right() > paper.width() || b.bottom() > paper.height())
            out += report::describe(it) + u'\n';
    }
    return out;
}

void invoice_print_case::SetUp() {
    // The base class goes first because the company rows are written through conn().
    backend_test::SetUp();
    prepare_company(conn());
    prepare_session();
}

printed invoice_print_case::render(const QString& layout, const printing::invoice_print_data& d) {
    printing::invoice_print_queries q(conn(), 1);
    const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
    return {report::record(r.document), int(r.document.pages.size()),
            r.document.pages.empty() ? QSizeF() : r.document.pages.front().size};
}

// Renders the form with its planned layouts as one document in preview mode, so page numbers run
// on across continuation layouts. The paper size is the first page's, or a null size without
// pages.
printed invoice_print_case::render_form(int form, const printing::invoice_print_data& d, int variant) {
    printing::invoice_print_queries q(conn(), 1);
    const auto r =
        printing::render_invoice_form(form, variant, printing::print_mode::preview, {d, q, current_session()});
    return {report::record(r.document), int(r.document.pages.size()),
            r.document.pages.empty() ? QSizeF() : r.document.pages.front().size};
}

// Both images must be of equal size, not empty and 32 bits a pixel. The largest channel difference
// decides: 64 still counts as equal, 65 does not, even if the other two channels agree.
double differing_share(const QImage& a, const QImage& b) {
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            if (d > 64) ++differing;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

QRectF place(const printed& p, const QString& name) {
    // The frame of a bordered cell, else its text; a cell ruled on single edges only is the box
    // its edges span.
    const report::recorded_item* it = nullptr;
    QRectF edges;
    for (const auto& i : p.items) {
        if (i.page != 1 || i.name != name) continue;
        if (i.kind == report::item_kind::line)
            edges = edges.isNull() ? i.box : edges.united(i.box);
        else if (!it || i.kind == report::item_kind::rectangle)
            it = &i;
    }
    return it ? it->box : edges;
}

}  // namespace print_test
