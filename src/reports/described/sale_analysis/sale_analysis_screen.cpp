/*
 * Shows the tax or discount analysis of sale or purchase invoices as tabs per invoice, per item
 * and per trading partner, one class serving three registered screens through its `kind`. The
 * constructor builds filters and grids and then loads lists and dates; a calculation reads the
 * filters first, queries in a job that touches no widget, and hands the result to `show_opening`.
 * Item and partner grids arrive whole, while invoice grids get a first page and fetch the rest
 * through `offer_rest` and `read_more`. Results find their grid by position in `views_`, so the
 * order in which views are added must match the order of the sets. `shown_` and `paged_` hold the
 * filters and reading places of the rows on display.
 */
#include "reports/described/sale_analysis/sale_analysis_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The same message is used when a box is left and when a calculation refuses its text.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;

// The buyer's identity: the per-document grids give the province before the city, the per-buyer
// grids the city first and spell the economic-code caption as designed.
std::vector<widgets::grid_column> identity_columns(bool per_buyer = false) {
    std::vector<widgets::grid_column> c = {report_column(u"ostan"_s, u"استان"_s, 80),
                                           report_column(u"city"_s, u"شهر"_s, 80)};
    if (per_buyer) std::swap(c[0], c[1]);
    c.push_back(report_column(u"economy"_s, per_buyer ? u"کد افتصادي"_s : u"کد اقتصادي"_s, 90));
    c.push_back(report_column(u"shenaseh"_s, u"شناسه ملي / کد ملي"_s, 100));
    c.push_back(report_column(u"address"_s, u"آدرس"_s, 200));
    return c;
}

// Drops the typed characters of a box whose entry is only chosen from its list: typing does not
// move the choice. Arrows and the keys that open the list still work.
class typed_keys_dropped : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key before the combo box sees it; false lets it through.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // A letter has printable text and is dropped. Arrow and function keys carry no text, and
        // Enter and Tab carry control characters, so these all pass.
        return !text.isEmpty() && text.at(0).isPrint();
    }
};

}  // namespace

sale_analysis_screen::sale_analysis_screen(session_state& s, kind k, QWidget* parent)
    : report_frame(s,
                   k == kind::vat        ? u"sale_book_arzesh"_s
                   : k == kind::discount ? u"sale_book_takhfif"_s
                                         : u"kharid_book_arzesh"_s,
                   k == kind::vat        ? u"آناليز ارزش افزوده & فروش "_s
                   : k == kind::discount ? u"آناليز تخفيفات فروش & فروش "_s
                                         : u"آناليز ارزش افزوده & خريد "_s,
                   parent),
      kind_(k) {
    // Purchase and sale share the layout; this flag changes captions and swaps the sales centre
    // for the purchase nature.
    const bool purchase = k == kind::kharid_vat;
    // The side selects the books from which the agents, the date settings and the default period
    // are read.
    const report_side side = purchase ? report_side::kharid : report_side::sale;
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [s1, s2] = add_text_range(0, 0, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    auto [f1, f2] = add_text_range(1, 0, u"از فاكتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    // `filters` looks these boxes up by the same names and uses the result without a null test, so
    // all four entries must be present.
    lines_ = {{u"mserial1"_s, s1}, {u"mserial2"_s, s2}, {u"mfactor1"_s, f1}, {u"mfactor2"_s, f2}};
    // Left-aligned while typed into, right-aligned once left.
    for (QLineEdit* e : {s1, s2, f1, f2}) align_while_editing(e);
    if (k != kind::discount) {
        // The serial boxes of the tax analysis take digits, "," and "." only; any other character
        // is dropped with a beep.
        for (QLineEdit* e : {s1, s2})
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // The text is rebuilt from the allowed characters, which also cleans a paste:
                // "12a,3" becomes "12,3". `isDigit` accepts Persian digits as well as Latin ones.
                QString kept;
                for (QChar ch : t)
                    if (ch.isDigit() || ch == u',' || ch == u'.') kept += ch;
                // Unchanged text returns here, so valid typing gives no beep and the cursor is not
                // moved by a needless `setText`.
                if (kept == t) return;
                QApplication::beep();
                // `textEdited` is sent for the user's edits and not for `setText`, so this call
                // does not run the handler again.
                e->setText(kept);
            });
    }
    std::tie(date1_, date2_) = add_date_range(2, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // Builds one lookup box in the right-hand filter columns and records it by name for `code_of`
    // and `clear_filters`. An empty `list` leaves the box without rows, and the caller has to
    // supply them later.
    auto picker = [&](const QString& name, const QString& caption, int row, const QString& list) {
        auto* p = widgets::lookup_box(page, name);
        pickers_.insert(name, p);
        if (!list.isEmpty())
            guarded(this, u"load"_s, [&] {
                bind_lookup(p, lists_, session(), list);
                names_on_f9(p, list);
            });
        require_in_list(p, this, {}, invalid_text);
        g->addWidget(new QLabel(caption, page), row, 2);
        g->addWidget(p, row, 3);
        return p;
    };
    // The person list shows the serial, the kind and the name; the chosen person's serial and name
    // are held in two hidden boxes beside it. Only the name last chosen passes, so the serial
    // filtered on always belongs to the name shown, wherever the list stands meanwhile.
    widgets::lookup_combo* person =
        picker(u"person_list"_s, purchase ? u"فروشنده"_s : u"خريدار"_s, 0, u"list_file_person"_s);
    person->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                         report_column(u"name"_s, u"نام"_s, 220)});
    person_code_ = widgets::text_box(page, "mperson_code", 0, true);
    person_name_ = widgets::text_box(page, "mperson_name", 0, true);
    connect(person, &widgets::lookup_combo::chosen, this, [this, person] {
        // Without a current row there is nothing to copy, and the pair held so far stays as it
        // was.
        if (person->position() < 0) return;
        // Serial and name are taken from the same row in one step, so the two held values always
        // describe one person.
        person_code_->setText(person->value(u"serial"_s).toString().trimmed());
        person_name_->setText(person->value(u"name"_s).toString().trimmed());
    });
    // The text is checked against the held name and not against the list position. The second
    // callback empties serial and name together, so neither is left without the other.
    require_last_choice(
        person, this, [this] { return person_name_->text(); },
        [this] {
            person_code_->clear();
            person_name_->clear();
        },
        {}, invalid_text);
    // No list name is passed: the agents depend on the side and are set in the load step at the
    // end of the constructor.
    widgets::lookup_combo* agent =
        picker(u"person_list_sale"_s, purchase ? u"نماينده خريد"_s : u"نماينده فروش"_s, 1, QString());
    agent->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                        report_column(u"name"_s, u"نام"_s, 200)});
    // This picker does not go through `bind_lookup`, so its shown and value columns are set by
    // hand. `code_of` relies on the value being the serial.
    agent->set_display_column(u"name"_s);
    agent->set_value_column(u"serial"_s);
    if (purchase) {
        // The purchase nature is chosen from its list only; it starts with none chosen (every nature).
        natures_ = new QComboBox(page);
        natures_->setObjectName(u"min_out"_s);
        // The filter object is a child of the combo box and is deleted with it.
        natures_->installEventFilter(new typed_keys_dropped(natures_));
        g->addWidget(new QLabel(u"ماهيت"_s, page), 2, 2);
        g->addWidget(natures_, 2, 3);
    } else {
        // This box exists on the sale screens only. On the purchase screen its place is taken by
        // the nature, and `code_of` answers an empty centre for the missing name.
        widgets::lookup_combo* centre = picker(u"center_list1"_s, u"مركز فروش"_s, 2, u"list_center"_s);
        centre->set_columns({report_column(u"center_code"_s, u"مركز"_s, 70),
                             report_column(u"center_name"_s, u"نام"_s, 200)});
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Columns of a grid with one row per invoice. `with_discount` matters only with `vat`; the
    // discount analysis has its discount columns in either case.
    auto document_columns = [&](bool vat, bool with_discount) {
        std::vector<widgets::grid_column> c;
        if (vat) {
            c = {report_column(u"sum_amount_f"_s, u"جمع نهايي فاکتور"_s, 100, amount_format),
                 report_column(u"sum_arzesh"_s, u"جمع ماليات و عوارض"_s, 100, amount_format),
                 report_column(u"sum_arzesh2"_s, u"جمع ماليات"_s, 90, amount_format),
                 report_column(u"sum_arzesh1"_s, u"جمع عوارض"_s, 90, amount_format),
                 report_column(u"sum_amount"_s, u"جمع فاکتور"_s, 100, amount_format)};
            // The return grids are built without this column, and their totals leave it out in the
            // same way.
            if (with_discount) c.push_back(report_column(u"sum_takhfif"_s, u"جمع تخفيف"_s, 90, amount_format));
        } else {
            c = {report_column(u"sum_takhfif"_s, u"جمع تخفيف"_s, 90, amount_format),
                 report_column(u"sum_takhfif_s"_s, u"جمع تخفيف شرکتي"_s, 90, amount_format),
                 report_column(u"sum_amount_f"_s, u"جمع نهايي فاکتور"_s, 100, amount_format)};
        }
        for (const auto& x :
             {report_column(u"center_name"_s, u"مركز فروش"_s, 100),
              report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 110),
              report_column(u"person_name"_s, u"خريدار"_s, 160), report_column(u"date"_s, u"تاريخ"_s, 80),
              report_column(u"factor"_s, u"فاكتور"_s, 70), report_column(u"serial"_s, u"سريال"_s, 60)})
            c.push_back(x);
        if (vat)
            for (const auto& x : identity_columns()) c.push_back(x);
        return c;
    };
    // Columns of a grid with one row per item. The fields differ from the invoice grids: the full
    // amount is `amount`, and the discount analysis reads `takhfif` where the others read
    // `sum_takhfif`. The totals given to `add_view` must use these same names.
    auto item_columns = [&](bool vat, bool with_discount) {
        std::vector<widgets::grid_column> c;
        if (vat) {
            c = {report_column(u"amount"_s, u"مبلغ کل فروش"_s, 100, amount_format),
                 report_column(u"sum_arzesh"_s, u"جمع عوارض و ماليات"_s, 100, amount_format),
                 report_column(u"sum_arzesh2"_s, u"جمع ماليات"_s, 90, amount_format),
                 report_column(u"sum_arzesh1"_s, u"جمع عوارض"_s, 90, amount_format)};
            if (with_discount) c.push_back(report_column(u"sum_takhfif"_s, u"جمع تخفيف"_s, 90, amount_format));
            c.push_back(report_column(u"quantity"_s, u"تعداد"_s, 80));
        } else {
            c = {report_column(u"takhfif"_s, u"جمع تخفيف"_s, 90, amount_format),
                 report_column(u"takhfif_s"_s, u"جمع تخفيف شرکتي"_s, 90, amount_format),
                 report_column(u"amount"_s, u"مبلغ کل فروش"_s, 100, amount_format),
                 report_column(u"quantity"_s, u"تعداد"_s, 80, amount_format)};
        }
        c.push_back(report_column(u"part_name"_s, u"نام کالا"_s, 180));
        c.push_back(report_column(u"part"_s, u"کد کالا"_s, 80));
        return c;
    };
    // Columns of a grid with one row per buyer; the tax analysis adds the buyer's identity, in the
    // per-buyer order, at the end.
    auto buyer_columns = [&](bool vat, bool with_discount) {
        std::vector<widgets::grid_column> c;
        if (vat) {
            c = {report_column(u"sum_amount_f"_s, u"مبلغ کل فروش"_s, 100, amount_format),
                 report_column(u"sum_arzesh"_s, u"جمع ماليات و عوارض"_s, 100, amount_format),
                 report_column(u"sum_arzesh2"_s, u"جمع ماليات"_s, 90, amount_format),
                 report_column(u"sum_arzesh1"_s, u"جمع عوارض"_s, 90, amount_format),
                 report_column(u"sum_amount"_s, u"مبلغ فروش"_s, 100, amount_format)};
            if (with_discount) c.push_back(report_column(u"sum_takhfif"_s, u"جمع تخفيف"_s, 90, amount_format));
        } else {
            c = {report_column(u"sum_takhfif"_s, u"جمع تخفيف"_s, 90, amount_format),
                 report_column(u"sum_takhfif_s"_s, u"جمع تخفيف شرکتي"_s, 90, amount_format),
                 report_column(u"sum_amount_f"_s, u"مبلغ کل فروش"_s, 100, amount_format),
                 report_column(u"sum_amount"_s, u"مبلغ فروش"_s, 100, amount_format)};
        }
        c.push_back(report_column(u"person_name"_s, u"نام خريدار"_s, 160));
        c.push_back(report_column(u"person"_s, u"کد خريدار"_s, 70));
        if (vat)
            for (const auto& x : identity_columns(true)) c.push_back(x);
        return c;
    };
    // Adds a grid with its totals and records both, each total being a pair of label name and
    // column name. Call it in grid order: results are matched to `views_` by position, so grid n
    // must become entry n - 1.
    auto add_view = [&](int number, const QString& caption, std::vector<widgets::grid_column> columns,
                        std::vector<std::pair<QString, QString>> totals) {
        widgets::data_grid* grid = add_grid(number, caption, std::move(columns));
        for (const auto& [label, column] : totals) add_total(grid, column, label);
        // The totals are moved away only here, after the loop above has read them.
        views_.push_back({number, std::move(totals)});
    };
    if (k == kind::vat) {
        // Grids 1 to 3 show sales and 4 to 6 the returns, in the same order of invoices, items and
        // buyers.
        for (int n = 1; n <= 6; ++n) {
            const bool returns = n > 3;
            // The grid number is appended to the label names, so a label can look like a column:
            // in grid 1 the label `sum_arzesh1` totals column `sum_arzesh`, while column
            // `sum_arzesh1` is totalled in label `sum_arzesh11`.
            const QString x = QString::number(n);
            std::vector<std::pair<QString, QString>> totals;
            // For n = 5 this gives (5 - 1) % 3 = 1, and 5 > 3 makes it a return: the returned
            // items.
            const int view_kind = (n - 1) % 3;  // 0 documents, 1 items, 2 buyers
            // The item grids have no `sum_amount_f` field, so their label of that name is fed by
            // `amount`.
            totals.push_back({u"sum_amount_f"_s + x, view_kind == 1 ? u"amount"_s : u"sum_amount_f"_s});
            totals.push_back({u"sum_arzesh"_s + x, u"sum_arzesh"_s});
            totals.push_back({u"sum_arzesh2"_s + x, u"sum_arzesh2"_s});
            totals.push_back({u"sum_arzesh1"_s + x, u"sum_arzesh1"_s});
            if (view_kind == 1) {
                if (!returns) totals.push_back({u"sum_takhfif"_s + x, u"sum_takhfif"_s});
                // In an item grid the `sum_amount` label holds the total quantity, not money:
                // `sum_amount2` sums `quantity`.
                totals.push_back({u"sum_amount"_s + x, u"quantity"_s});
            } else {
                totals.push_back({u"sum_amount"_s + x, u"sum_amount"_s});
                if (!returns) totals.push_back({u"sum_takhfif"_s + x, u"sum_takhfif"_s});
            }
            // The captions follow the grid numbers, so a new view needs its caption at the
            // matching place.
            const QString captions[] = {u"فاکتور"_s, u"کالا"_s, u"خريدار"_s, u"مرجوعي فاکتور"_s, u"مرجوعي کالا"_s, u"مرجوعي خريدار"_s};
            add_view(n, captions[n - 1],
                     view_kind == 0 ? document_columns(true, !returns)
                                    : view_kind == 1 ? item_columns(true, !returns) : buyer_columns(true, !returns),
                     totals);
        }
    } else if (k == kind::kharid_vat) {
        // The label names end in the grid number here too, written out by hand: `sum_arzesh21` is
        // column `sum_arzesh2` of grid 1, and `sum_arzesh2` in the next view is column
        // `sum_arzesh` of grid 2.
        add_view(1, u"فاکتور"_s,
                 {report_column(u"sum_amount_f"_s, u"جمع نهايي فاکتور"_s, 100, amount_format),
                  report_column(u"sum_arzesh"_s, u"جمع ماليات و عوارض"_s, 100, amount_format),
                  report_column(u"sum_arzesh2"_s, u"جمع ماليات"_s, 90, amount_format),
                  report_column(u"sum_arzesh1"_s, u"جمع عوارض"_s, 90, amount_format),
                  report_column(u"sum_amount"_s, u"جمع فاکتور"_s, 100, amount_format),
                  report_column(u"sum_takhfif"_s, u"ساير عوامل"_s, 90, amount_format),
                  report_column(u"person_sale_name"_s, u"نماينده خريد"_s, 110),
                  report_column(u"person_name"_s, u"فروشنده"_s, 160), report_column(u"date"_s, u"تاريخ"_s, 80),
                  report_column(u"factor"_s, u"فاكتور"_s, 70), report_column(u"serial"_s, u"سريال"_s, 60)},
                 {{u"sum_amount_f1"_s, u"sum_amount_f"_s},
                  {u"sum_arzesh1"_s, u"sum_arzesh"_s},
                  {u"sum_arzesh21"_s, u"sum_arzesh2"_s},
                  {u"sum_arzesh11"_s, u"sum_arzesh1"_s},
                  {u"sum_amount1"_s, u"sum_amount"_s},
                  {u"sum_takhfif1"_s, u"sum_takhfif"_s}});
        // There is no `sum_takhfif` here, neither as a column nor as a total, and the label
        // `sum_amount2` carries the quantity.
        add_view(2, u"کالا"_s,
                 {report_column(u"amount"_s, u"مبلغ کل خريد"_s, 100, amount_format),
                  report_column(u"sum_arzesh"_s, u"جمع عوارض و ماليات"_s, 100, amount_format),
                  report_column(u"sum_arzesh2"_s, u"جمع ماليات"_s, 90, amount_format),
                  report_column(u"sum_arzesh1"_s, u"جمع عوارض"_s, 90, amount_format),
                  report_column(u"quantity"_s, u"تعداد"_s, 80, amount_format),
                  report_column(u"part_name"_s, u"نام کالا"_s, 180), report_column(u"part"_s, u"کد کالا"_s, 80)},
                 {{u"sum_amount_f2"_s, u"amount"_s},
                  {u"sum_arzesh2"_s, u"sum_arzesh"_s},
                  {u"sum_arzesh22"_s, u"sum_arzesh2"_s},
                  {u"sum_arzesh12"_s, u"sum_arzesh1"_s},
                  {u"sum_amount2"_s, u"quantity"_s}});
        add_view(
            3, u"فروشنده"_s,
            {report_column(u"sum_amount_f"_s, u"مبلغ کل خريد"_s, 100, amount_format),
             report_column(u"sum_arzesh"_s, u"جمع ماليات و عوارض"_s, 100, amount_format),
             report_column(u"sum_arzesh2"_s, u"جمع ماليات"_s, 90, amount_format),
             report_column(u"sum_arzesh1"_s, u"جمع عوارض"_s, 90, amount_format),
             report_column(u"sum_amount"_s, u"مبلغ خريد"_s, 100, amount_format),
             report_column(u"sum_takhfif"_s, u"ساير عوامل"_s, 90, amount_format),
             report_column(u"person_name"_s, u"نام فروشنده"_s, 160), report_column(u"person"_s, u"کد فروشنده"_s, 70)},
            {{u"sum_amount_f3"_s, u"sum_amount_f"_s},
             {u"sum_arzesh3"_s, u"sum_arzesh"_s},
             {u"sum_arzesh23"_s, u"sum_arzesh2"_s},
             {u"sum_arzesh13"_s, u"sum_arzesh1"_s},
             {u"sum_amount3"_s, u"sum_amount"_s},
             {u"sum_takhfif3"_s, u"sum_takhfif"_s}});
        // The per-seller grid shows its built-in layout until a calculation finds a layout the user
        // saved for it; its file is written only by the user's save.
        keep_built_in_layout_at_opening(3);
    } else {
        add_view(1, u"فاکتور"_s, document_columns(false, false),
                 {{u"sum_takhfif1"_s, u"sum_takhfif"_s}, {u"sum_takhfif_s1"_s, u"sum_takhfif_s"_s}, {u"sum_amount_f1"_s, u"sum_amount_f"_s}});
        // The labels keep the `sum_` prefix of the other views although the item fields are plain
        // `takhfif` and `takhfif_s`.
        add_view(2, u"کالا"_s, item_columns(false, false),
                 {{u"sum_takhfif2"_s, u"takhfif"_s}, {u"sum_takhfif_s2"_s, u"takhfif_s"_s}, {u"sum_amount_f2"_s, u"amount"_s}});
        add_view(3, u"خريدار"_s, buyer_columns(false, false),
                 {{u"sum_takhfif3"_s, u"sum_takhfif"_s}, {u"sum_takhfif_s3"_s, u"sum_takhfif_s"_s},
                  {u"sum_amount_f3"_s, u"sum_amount_f"_s}, {u"sum_amount3"_s, u"sum_amount"_s}});
        // The per-buyer grid shows its built-in layout until a calculation finds a layout the user
        // saved for it; its file is written only by the user's save.
        keep_built_in_layout_at_opening(3);
        // The totals stand 10, 20 and 30 twips under the three grids, as much wider than their columns.
        for (int n = 1; n <= 3; ++n) set_totals_margin(grid(n), 10 * n);
    }
    add_open_button(purchase ? u"فاكتور خريد"_s : u"فاكتور فروش"_s, {"ImageList1", purchase ? 13 : 12});
    // The filters and buttons stand above the result tabs, which hold the grids alone.
    filters_above_tabs();
    // Loading comes last because it fills boxes created above: the agent picker, the natures and
    // the two dates.
    guarded(this, u"load"_s, [this, side] {
        session_state& s = session();
        // Kept in a member because `clear_filters` works out the default period from it again; it
        // must be read before `default_period` is called below.
        date_report_ = read_date_report(*s.conn, s.company, side);
        // Every analysis names its agents by their trimmed name parts.
        pickers_.value(u"person_list_sale"_s)->set_rows(agents(*s.conn, s.company, side, true));
        // The pointer is null on the sale screens, and the same test guards its use in `filters`
        // and `clear_filters`.
        if (natures_) {
            natures_->addItems(issue_natures(*s.conn, s.company, u"خريد"_s, 1));
            // Adding items to an empty combo box selects the first one, so the choice is taken
            // back; the empty current text then filters on no nature.
            natures_->setCurrentIndex(-1);
        }
        const report_period p = default_period(first_and_last_dates(*s.conn, s.company, side), date_report_);
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
    });
}

// Gives the code of a picker's chosen row. A box this screen does not have and a blank box both
// give an empty code, meaning no filter; text that matches no current row is refused.
QString sale_analysis_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    // Checked again at calculation time, with the box named in the refusal, so unmatched text
    // cannot turn into an empty filter unnoticed.
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

// The held serial counts only while the box still shows the held name; any other text is refused.
// The list position is not consulted, and a blank box gives no filter even when a person is still
// held.
QString sale_analysis_screen::person_code() const {
    const QString shown = pickers_.value(u"person_list"_s)->currentText().trimmed();
    if (shown.isEmpty()) return {};
    if (shown != person_name_->text().trimmed()) throw refusal(invalid_text, u"person_list"_s);
    return person_code_->text().trimmed();
}

// Collects the boxes into one value. It throws a `refusal` when the person, agent or centre text
// is not a valid choice.
frame_filters sale_analysis_screen::filters() const {
    frame_filters f;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.serial_from = lines_.value(u"mserial1"_s)->text();
    f.serial_to = lines_.value(u"mserial2"_s)->text();
    f.factor_from = lines_.value(u"mfactor1"_s)->text();
    f.factor_to = lines_.value(u"mfactor2"_s)->text();
    f.person = person_code();
    f.agent = code_of(u"person_list_sale"_s);
    f.center = code_of(u"center_list1"_s);
    if (natures_) f.in_out = natures_->currentText();
    return f;
}

// Returns two steps: one that reads with the connection it is given, and one that shows the
// result. Filters, company and kind are copied beforehand, so the reading step uses neither the
// widgets nor `this`.
report_frame::calc_job sale_analysis_screen::prepare_calc() {
    // Reading the filters comes first, so a refused entry stops the calculation before a job
    // exists.
    const frame_filters f = filters();
    frame_condition(f);
    const int company = session().company;
    struct opened {
        std::vector<first_page> pages;
        std::vector<db::row_set> sets;
    };
    // Both steps own this result jointly, since they run after this function has returned. The
    // showing step moves the pages out, so a job can be shown once.
    auto out = std::make_shared<opened>();
    return {[f, company, out, k = kind_](db::connection& c) {
                if (k == kind::vat) {
                    vat_opening r = open_sale_vat(c, company, f);
                    // The leading numbers are positions in `views_`, not grid numbers: 0 is grid
                    // 1, the invoices, and 3 is grid 4, the returned invoices.
                    out->pages = {{0, invoice_analysis::sale_vat, std::move(r.invoices)},
                                  {3, invoice_analysis::sale_vat_returns, std::move(r.return_invoices)}};
                    // The empty sets hold the places of the paged invoice views, so that `r.items`
                    // lands at position 1 and `r.return_items` at 4. `show_result` skips them.
                    out->sets = {{}, r.items, r.buyers, {}, r.return_items, r.return_buyers};
                    return;
                }
                // The sale tax analysis has returned above, so whatever is not a purchase here is
                // the discount analysis.
                const invoice_analysis read =
                    k == kind::kharid_vat ? invoice_analysis::kharid_vat : invoice_analysis::discount;
                analysis_opening r = open_analysis(c, read, company, f);
                out->pages = {{0, read, std::move(r.invoices)}};
                out->sets = {{}, r.items, r.buyers};
            },
            [this, f, out] { show_opening(f, std::move(out->pages), out->sets); }};
}

// Shows the complete sets first, then the first page of each invoice grid, and sets up the reading
// of the remaining pages.
void sale_analysis_screen::show_opening(const frame_filters& f, std::vector<first_page> pages,
                                        const std::vector<db::row_set>& sets) {
    show_result(sets);
    // Later pages are read with these filters, so edits made in the boxes after the calculation do
    // not mix other invoices into the list.
    shown_ = f;
    // The places of the previous calculation belong to rows no longer shown and are dropped before
    // new ones are added.
    paged_.clear();
    for (first_page& p : pages) {
        const view& shown = views_[p.view];
        paged_view paged{shown.grid, p.read, {}, 0};
        // The place has to be taken from the rows before they are moved into the grid below.
        paged.place.passed(p.page.rows);
        // The count is never below what is already read: a count of 40 with 50 rows in hand
        // becomes 50, and nothing more is offered.
        paged.count = std::max<qint64>(p.page.count, paged.place.read);
        widgets::data_grid* g = grid(shown.grid);
        g->set_redraw(false);
        g->bind(std::move(p.page.rows));
        g->set_redraw(true);
        // The first page shows from its first row, so that a grid left at the end of the rows
        // before does not read on at once.
        g->scrollToTop();
        // The totals come with the page and are not summed from the grid, which may hold only part
        // of the invoices. A column without a total shows 0.
        for (const auto& [label, column] : shown.totals)
            set_total(label, p.page.totals.value(column, u"0"_s), amount_format);
        // `offer_rest` finds the entry through `paged_`, so it has to be stored before that call.
        paged_.push_back(std::move(paged));
        offer_rest(shown.grid);
    }
}

// Returns null for a grid that is not read by pages or was emptied. The pointer goes into the
// vector, so it must not be kept across a change of `paged_`.
sale_analysis_screen::paged_view* sale_analysis_screen::paged(int number) {
    for (paged_view& p : paged_)
        if (p.grid == number) return &p;
    return nullptr;
}

// Reads the next invoices of one grid and appends them, then offers what is still left.
void sale_analysis_screen::read_more(int number, int rows) {
    paged_view* p = paged(number);
    // A request may find nothing to do: no calculation shown, a grid emptied since, or a list
    // already complete.
    if (!shown_ || !p || p->place.read >= p->count) return;
    // A request for 0 rows is served without the wait cursor.
    const wait_cursor busy(rows != 0);
    session_state& s = session();
    // The number still unread is passed along: with 1200 counted and 500 read, it is 700.
    const int wanted = widgets::rest_rows(rows, analysis_page_rows, int(p->count - p->place.read));
    // Reading continues after the last place reached, with the filters of the shown result, on the
    // session's own connection.
    const db::row_set more = invoices_after(*s.conn, p->read, s.company, *shown_, p->place, wanted);
    // Fewer rows than counted: some went since, and the list ends here.
    if (more.record_count() < wanted) p->count = p->place.read + more.record_count();
    // This must follow the correction of the count, which adds to the old place. With 500 read and
    // 60 of 100 wanted rows returned, the count becomes 560, and moving the place afterwards ends
    // the list.
    p->place.passed(more);
    grid(number)->append_bound(more);
    offer_rest(number);
}

// Installs the fetch callback while rows remain and removes it otherwise, so it is called after
// each change of a grid's place or count.
void sale_analysis_screen::offer_rest(int number) {
    // The callback captures the grid number and not this pointer, because `paged_` may have been
    // rebuilt by the time the grid asks.
    const paged_view* p = paged(number);
    widgets::data_grid* g = grid(number);
    if (shown_ && p && p->place.read < p->count)
        g->set_fetch_rest([this, number, name = g->objectName()](
                              int rows) { guarded(this, name, [this, number, rows] { read_more(number, rows); }); },
                          int(p->count));
    else
        g->set_fetch_rest(nullptr);
}

// Binds each complete set to the view at the same position; positions without a partner on either
// side are left alone.
void sale_analysis_screen::show_result(const std::vector<db::row_set>& sets) {
    // The frame has given every grid its saved layout again (one it has) before this.
    for (size_t i = 0; i < views_.size() && i < sets.size(); ++i) {
        // The invoices read a page at a time are shown apart.
        if (sets[i].columns().isEmpty()) continue;
        widgets::data_grid* g = grid(views_[i].grid);
        g->set_redraw(false);
        g->bind(sets[i]);
        g->set_redraw(true);
        // These sets are complete, so their totals can be summed from the rows themselves, unlike
        // those of the paged invoices.
        for (const auto& [label, column] : views_[i].totals) set_total(label, column_total(sets[i], column), amount_format);
    }
}

// Returns the filters to their opening state and empties the first grids without running a
// calculation.
void sale_analysis_screen::clear_filters() {
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    for (widgets::lookup_combo* p : std::as_const(pickers_)) {
        // The selection and the text are both emptied, since `code_of` and `person_code` look at
        // the text first to decide whether there is a filter.
        p->setCurrentIndex(-1);
        p->setEditText(QString());
    }
    // The person last chosen stays held: an emptied list filters on no person.
    if (natures_) natures_->setCurrentIndex(-1);
    session_state& s = session();
    const report_side side = kind_ == kind::kharid_vat ? report_side::kharid : report_side::sale;
    // The first and last dates are read from the database again, while the date settings are those
    // loaded at opening.
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, side), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
    // The tax analyses empty their three invoice views, the discount analysis its invoice view.
    const int emptied = kind_ == kind::discount ? 1 : 3;
    // An emptied grid reads no more of its invoices.
    std::erase_if(paged_, [emptied](const paged_view& p) { return p.grid <= emptied; });
    // On the sale tax screen grids 4 to 6 keep their rows. The entry of grid 4 stays in `paged_`
    // and `shown_` is kept, so the returned invoices can still be read on with their old filters.
    for (int n = 1; n <= emptied; ++n) {
        grid(n)->bind(db::row_set());
        reload_layout(n);
    }
}

}  // namespace reports

// Registers the one class under three screen names, each with its own `kind`.
ZAVLIN_DESCRIBED(sale_analysis) {
    using namespace reports;
    // The name equals the one the constructor gives the frame for this kind, and the two must stay
    // the same. The session is fetched when the screen is created, not at registration.
    register_screen(QStringLiteral("sale_book_arzesh"), [](QWidget* p) {
        return new sale_analysis_screen(current_session(), sale_analysis_screen::kind::vat, p);
    });
    register_screen(QStringLiteral("kharid_book_arzesh"), [](QWidget* p) {
        return new sale_analysis_screen(current_session(), sale_analysis_screen::kind::kharid_vat, p);
    });
    register_screen(QStringLiteral("sale_book_takhfif"), [](QWidget* p) {
        return new sale_analysis_screen(current_session(), sale_analysis_screen::kind::discount, p);
    });
}
