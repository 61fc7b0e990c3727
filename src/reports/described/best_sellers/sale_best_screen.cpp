/*
 * Builds two kinds of sales report from data: each is a report_description holding filters, grids,
 * a query and a hook for the last layout touches, which the described_report base takes over. The
 * query receives the connection, the company and the filter values, and answers with rows and
 * totals keyed by the same grid number and total name the description declares. The hook then
 * adjusts the fields already made from the filters. The rankings have a class of their own because
 * their date boxes and row count need extra handling; the stock values are plain descriptions.
 * Both are registered at the end.
 */
#include "reports/described/best_sellers/sale_best_screen.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "library/input_checks.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "reports/best_sellers_query.h"
#include "reports/described_report.h"
#include "reports/described_reports.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The zero figures of `columns`, and the texts of `texts` that read "0" once trimmed, shown empty.
void empty_zero_cells(widgets::data_grid* g, const QStringList& columns, const QStringList& texts = {}) {
    // Only the drawn text is emptied; the source keeps its zero. The bounds test comes before any
    // read, so an unbound grid or a row outside the source keeps its look. Texts are compared as
    // text after trimming: " 0 " is emptied, "0.0" stays.
    g->set_row_look([g, columns, texts](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        if (columns.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
        if (texts.contains(column) && g->source().text_at(row, column).trimmed() == u"0"_s) look.text.clear();
    });
}

// Shows a box's number as a whole number ("###") whenever the box is entered.
class whole_on_entering : public QObject {
public:
    // The box is the parent of this object, so the filter dies with it and nobody has to keep the
    // pointer.
    explicit whole_on_entering(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

    // The text is replaced before the box handles the event itself; returning false lets the focus
    // go on to the box as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == box_ && e->type() == QEvent::FocusIn) box_->setText(figure_form(box_->text(), false));
        return false;
    }

private:
    QLineEdit* box_;
};

}  // namespace

// Static and dependent on the kind alone, so the same description serves both the registration,
// where no screen exists yet, and the constructor.
report_description sale_best_screen::description(kind k) {
    const bool parts = k == kind::parts;
    const QString a = u"###,###"_s;
    report_description d;
    d.name = parts ? u"sale_best_Part"_s : u"sale_best_person"_s;
    d.title = parts ? u"گزارش بهترين كالاها از نظر تعداد فروش & فروش"_s : u"گزارش بهترين مشتريها از نظر مبلغ فروش & فروش"_s;
    // In `before` the items' entry repeats the buyers' caption, so the two texts have to change
    // together.
    d.leaf = {.side = report_side::sale,
              .group = u"دفاتر"_s,
              .caption = parts ? u"بهترين كالاها"_s : u"بهترين مشتريها"_s,
              .before = parts ? u"بهترين مشتريها"_s : u"فروش كالا با واحدهاي فرعي"_s};
    d.clear_button = false;
    d.calculate_at_opening = true;
    // The items' grid layout is kept in "sale_best_part.grd" (one saved as "sale_best_Part.grd"
    // is read as well).
    if (parts) d.layout_name = u"sale_best_part"_s;
    d.layouts_at_each_run = false;
    d.filters_above = true;
    d.picture = {"Image1", {"tasvir", 44}};
    // The count is a text filter: it reaches the query as typed, and count() turns it into a
    // number there. The opening run works with the initial 10.
    d.filters = {
        period_field(),
        {.kind = filter_kind::text, .name = u"number"_s, .caption = u"تعداد"_s, .row = 1, .initial = u"10"_s, .leading = true},
    };
    // The hook gets the base type and captures nothing. Its cast holds as long as "number" stays a
    // text filter backed by a line edit.
    d.built = [](described_report& r) {
        auto* number = static_cast<QLineEdit*>(r.field(u"number"_s));
        number->setMaxLength(3);
        number->setMaximumWidth(80);
        filter_number_keys(number);
        // Entered, it shows its count as a whole number ("###"), left-aligned while typed into.
        new whole_on_entering(number);
        align_while_editing(number);
        // Leaving the box shows the count as a whole number ("###"): 2.6 becomes 3, 0 the empty text.
        widgets::on_every_leave(number, [number] {
            // The query uses the same count(), so the number shown after leaving is the number of
            // rows asked for. 0.4 rounds to 0 and empties the box too.
            const int n = count(number->text());
            number->setText(n == 0 ? QString() : QString::number(n));
        });
        // The row-count caption and its box stand on the form as designed; nothing fills them.
        QWidget* page = number->parentWidget();
        auto* count_caption = new QLabel(u"تعداد رديف"_s, page);
        count_caption->setObjectName(u"Label2"_s);
        auto* rows = new QLabel(u"radif"_s, page);
        rows->setObjectName(u"rec_count"_s);
        // Beyond the picture, which stands past the fields' last column.
        QGridLayout* g = r.fields_grid();
        // Read once, before the labels are added, because adding them widens the grid. With 5
        // columns in use the caption goes to column 5 and the box to column 6.
        const int column = g->columnCount();
        g->addWidget(count_caption, 1, column);
        g->addWidget(rows, 1, column + 1);
    };
    d.grids = {{.number = 1,
                .tab = u"ليست اطلاعات"_s,
                .columns = parts ? std::vector<widgets::grid_column>{report_column(u"quantity"_s, u"جمع تعداد فروش"_s, 120, a),
                                                                     report_column(u"part_name"_s, u"نام كالا"_s, 280),
                                                                     report_column(u"part"_s, u"كد كالا"_s, 110)}
                                 : std::vector<widgets::grid_column>{report_column(u"sum_amount_f"_s, u"مبلغ نهايي فروش"_s, 130, a),
                                                                     report_column(u"sum_amount"_s, u"جمع فروش كالا"_s, 130, a),
                                                                     report_column(u"person_name"_s, u"نام خريدار"_s, 300)},
                .look = [](widgets::data_grid* g) {
                    // One list serves both kinds: a name the grid does not have simply matches no
                    // column.
                    empty_zero_cells(g, {u"quantity"_s, u"sum_amount_f"_s, u"sum_amount"_s}, {u"part_name"_s});
                }}};
    // Captures only the kind, so the run does not depend on the screen. An empty count box gives
    // 0, which is passed on as it is.
    d.query = [parts](db::connection& c, int company, const report_values& v) {
        const QString from = v.text(u"mdate1"_s), to = v.text(u"mdate2"_s);
        const int n = count(v.text(u"number"_s));
        report_result r;
        r.grids.emplace_back(1, parts ? best_parts(c, company, from, to, n) : best_persons(c, company, from, to, n));
        return r;
    };
    d.layout = parts ? u"SALE_best_part_REP"_s : u"SALE_best_person_REP"_s;
    // The printout numbers the ranks: it keeps the ranking's order and rows, not the grid's.
    d.print_run_order = true;
    return d;
}

// The loop has to stay in the constructor body: findChildren reaches only boxes that exist, and
// they come from the description given to the base.
sale_best_screen::sale_best_screen(session_state& s, kind k, QWidget* parent)
    : described_report(s, description(k), parent) {
    // The rankings take their date texts as typed: the boxes keep only their mask.
    for (widgets::jalali_date_edit* d : findChildren<widgets::jalali_date_edit*>())
        d->set_check(widgets::jalali_date_edit::check::none);
}

int sale_best_screen::count(const QString& typed) {
    QString t = typed;
    t.remove(u',');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0 ? int(std::lround(v)) : 0;
}

// Reads the box as it stands now, which may differ from the rows in the grid until the next run.
int sale_best_screen::count() const { return count(static_cast<QLineEdit*>(field(u"number"_s))->text()); }

// Both variants share fields, grid and query. The flag selects the texts, the printed layout, the
// comparison of class and group, the price used by the query and one extra label.
report_description sale_inv_stock_report(bool last_price) {
    report_description d;
    d.name = last_price ? u"sale_inv_stock_last_price"_s : u"sale_inv_stock_price"_s;
    d.title = last_price ? u"ارزش انبار بر اساس آخرين قيمت فروش ثبت شده & فروش"_s
                         : u"ارزش انبار بر اساس قيمت فروش ثبت شده & فروش"_s;
    d.leaf = {.side = report_side::sale,
              .group = u"ارزش انبار"_s,
              .caption = last_price ? u"ارزش انبار بر اساس آخرين قيمت فروش"_s : u"ارزش انبار بر اساس قيمت فروش"_s,
              .before = last_price ? QString() : u"ارزش انبار بر اساس آخرين قيمت فروش"_s};
    d.clear_button = false;
    d.filters_above = true;
    d.calculate_at_opening = true;
    // The rows given here place the fields only at first: the hook below takes them out of the
    // grid and sets them in pairs on two panels.
    d.filters = {
        {.kind = filter_kind::date,
         .name = u"mdate1"_s,
         .caption = u"تا تاريخ "_s,
         .row = 0,
         .dates = date_opening::last_document,
         .leading = true},
        {.kind = filter_kind::text, .name = u"mnum_part"_s, .caption = u"كد كالا"_s, .row = 1, .initial = u"%"_s},
        // The value by the recorded prices compares the class and the group as they stand, the
        // value by the last prices trimmed.
        {.kind = filter_kind::coded_list,
         .name = u"mtabag"_s,
         .caption = u"طبقه كالا"_s,
         .row = 2,
         .list_number = 15,
         .as_typed = !last_price},
        {.kind = filter_kind::coded_list,
         .name = u"mgroup"_s,
         .caption = u"گروه كالا"_s,
         .row = 3,
         .list_number = 16,
         .as_typed = !last_price},
    };
    d.grids = {{.number = 1,
                .tab = u"ليست اطلاعات"_s,
                .columns = {report_column(u"amount"_s, u"ارزش موجودي"_s, 150, u"###,###"_s),
                            report_column(u"stock_name"_s, u"نام انبار"_s, 250), report_column(u"stock"_s, u"كد انبار"_s, 90)},
                .totals = {{u"amount"_s, u"sum_amount"_s}},
                .look = [](widgets::data_grid* g) { empty_zero_cells(g, {u"amount"_s}); }}};
    // The total comes ready from stock_value() and is not added up from the grid. Its name has to
    // match the one paired with the amount column above.
    d.query = [last_price](db::connection& c, int company, const report_values& v) {
        stock_value_filters f;
        f.date_to = v.text(u"mdate1"_s);
        f.tabag = v.text(u"mtabag"_s);
        f.group = v.text(u"mgroup"_s);
        f.part_pattern = v.text(u"mnum_part"_s);
        f.last_price = last_price;
        const stock_value_result s = stock_value(c, company, f);
        report_result r;
        r.grids.emplace_back(1, s.rows);
        r.totals.push_back({u"sum_amount"_s, s.total, u"###,###"_s});
        return r;
    };
    d.built = [last_price](described_report& r) {
        QGridLayout* g = r.fields_grid();
        QWidget* page = r.field(u"mdate1"_s)->parentWidget();
        // The date and the code stand on one panel, the class and the group on a second under it.
        const auto panel_of = [&](const QString& name, const QStringList& fields, int at) {
            auto* panel = new QFrame(page);
            panel->setObjectName(name);
            auto* inner = new QGridLayout(panel);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setColumnStretch(1, 1);  // the boxes take the width
            int row = 0;
            for (const QString& field_name : fields) {
                // A caption is found by its field's name plus "_caption", as in "mdate1_caption".
                QWidget* caption = page->findChild<QWidget*>(field_name + u"_caption"_s);
                QWidget* field = r.field(field_name);
                // Both leave the outer grid before they join the inner one, so no widget stands in
                // two layouts. removeWidget deletes nothing; addWidget then makes the panel their
                // parent.
                g->removeWidget(caption);
                g->removeWidget(field);
                inner->addWidget(caption, row, 0);
                // The date box keeps its own width at the leading edge; an empty alignment lets
                // the other boxes fill the cell.
                inner->addWidget(field, row++, 1, field_name == u"mdate1"_s ? Qt::AlignLeading : Qt::Alignment());
            }
            // A panel covers as many outer rows as it has fields: the first starts at 0 and takes
            // rows 0 and 1, so the second has to start at 2.
            g->addWidget(panel, at, 0, int(fields.size()), 2);
        };
        panel_of(u"SSPanel1"_s, {u"mdate1"_s, u"mnum_part"_s}, 0);
        panel_of(u"SSPanel2"_s, {u"mtabag"_s, u"mgroup"_s}, 2);
        if (last_price) {
            auto* l = new QLabel(u"تا تاريخ"_s, page);
            l->setObjectName(u"Label13"_s);
            // The panels span columns 0 and 1, so column 2 is the first one free beside them.
            g->addWidget(l, 0, 2);
        }
    };
    d.layout = last_price ? u"sale_inv_stock_LAST_price_REP"_s : u"sale_inv_stock_price_REP"_s;
    return d;
}

}  // namespace reports

ZAVLIN_DESCRIBED(best_sellers) {
    using reports::sale_best_screen;
    // The session is asked for inside the factory, when a screen is opened, and not at
    // registration.
    for (sale_best_screen::kind k : {sale_best_screen::kind::parts, sale_best_screen::kind::persons})
        reports::register_report(sale_best_screen::description(k),
                                 [k](QWidget* p) { return new sale_best_screen(current_session(), k, p); });
    // Without a class of their own, these two hand over the description alone.
    reports::register_report(reports::sale_inv_stock_report(false));
    reports::register_report(reports::sale_inv_stock_report(true));
}
