#include "reports/described/attribute_books/attribute_book_screen.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/value_text.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/comparison_query.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"
#include "session/fiscal_year_list.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString amount_format = u"###,###"_s;
const QString quantity_format = u"###,##0.0#"_s;

// The most characters a range box takes: the grouped form of a 12-digit amount or a 9-digit
// quantity or fee, 10 for invoice numbers and serials, 20 for the text bounds; the purchase
// serial book's first internal and external serial, like the first build batch, take 10.
int typing_limit(const QString& box, bool purchase_serial_book) {
    if (box.startsWith(u"mamount"_s)) return 15;
    if (box.startsWith(u"mquantity"_s) || box.startsWith(u"mfee"_s)) return 11;
    if (box.startsWith(u"mserial_in"_s) || box.startsWith(u"mserial_out"_s))
        return purchase_serial_book && box.endsWith(u'1') ? 10 : 20;
    if (box == u"mlot1"_s || box.startsWith(u"mserial"_s) || box.startsWith(u"mfactor"_s)) return 10;
    return 20;
}

}  // namespace

attribute_book_screen::attribute_book_screen(session_state& s, const attribute_book_kind& kind, QWidget* parent)
    : report_frame(s, kind.screen, kind.caption, parent), kind_(kind) {
    build_filters();
    build_grid();
    add_open_button(is_sale() ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", 12});
    // The currency books word their filter tab without the blank after it, the purchase serial
    // book its list tab with one before it.
    if (kind_.facet == book_facet::dollar) tabs()->setTabText(0, u"فيلتر"_s);
    if (!is_sale() && kind_.facet == book_facet::serial) tabs()->setTabText(1, u" ليست اطلاعات"_s);
    // The attribute, international-code and expiry books keep the columns as the user placed them
    // at each calculation; the currency and serial books give the list its saved layout again.
    if (kind_.facet == book_facet::dish || kind_.facet == book_facet::latin || kind_.facet == book_facet::expire)
        keep_layouts_at_run();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

void attribute_book_screen::read_more(int rows) {
    if (!shown_ || loaded_ >= line_count_) return;
    const wait_cursor busy(rows != 0);
    const int wanted = widgets::rest_rows(rows, attribute_book_page_rows, line_count_ - loaded_);
    const db::row_set more =
        attribute_book_lines_after(*session().conn, shown_->company, kind_, shown_->filters, result_->lines,
                                   rows < 0 ? -1 : wanted);
    // Fewer lines than counted: some were deleted since, and the list ends here.
    loaded_ = more.record_count() < wanted ? line_count_ : loaded_ + more.record_count();
    for (int i = 0; i < more.record_count(); ++i) result_->lines.add_row(more.row_at(i));
    grid(1)->append_bound(more);
    offer_rest();
}

void attribute_book_screen::offer_rest() {
    if (loaded_ < line_count_)
        grid(1)->set_fetch_rest(
            [this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); }, line_count_);
    else
        grid(1)->set_fetch_rest(nullptr);
}

void attribute_book_screen::place(const QString& caption, QWidget* w) {
    auto* label = new QLabel(caption, filter_page());
    label->setObjectName(w->objectName() + u"_caption"_s);
    filter_grid()->addWidget(label, row_, column_);
    filter_grid()->addWidget(w, row_, column_ + 1);
    if (column_ == 0) {
        column_ = 2;
    } else {
        column_ = 0;
        ++row_;
    }
}

QLineEdit* attribute_book_screen::line(const QString& name) {
    auto* e = widgets::text_box(filter_page(), name);
    lines_.insert(name, e);
    return e;
}

void attribute_book_screen::text_range(const QString& caption, const QString& from, const QString& to, bool by_number) {
    auto* holder = new QWidget(filter_page());
    holder->setObjectName(from + u"_range"_s);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    QLineEdit* a = line(from);
    QLineEdit* b = line(to);
    const bool purchase_serial_book = !is_sale() && kind_.facet == book_facet::serial;
    for (QLineEdit* e : {a, b}) e->setMaxLength(typing_limit(e->objectName(), purchase_serial_book));
    // A quantity, fee or amount is typed ungrouped and shows, once left, as the whole number the
    // calculation reads, grouped (a zero empty). The serial and invoice-number boxes, and the
    // sales attribute book's attribute serials, are left-aligned while typed into, right-aligned
    // once left (the attribute serials start left-aligned); the serials read as numbers take only
    // number keys. The other text bounds stand left-aligned.
    const bool amount = from.startsWith(u"mamount"_s);
    const bool figure = amount || from.startsWith(u"mquantity"_s) || from.startsWith(u"mfee"_s);
    for (QLineEdit* e : {a, b}) {
        if (figure) {
            figure_box(e, amount ? 12 : 9, typing_limit(e->objectName(), purchase_serial_book));
        } else if (from == u"mserial1"_s && by_number) {
            number_keys_while_editing(e);
        } else if (from == u"mserial1"_s) {
            align_while_editing(e);
        } else if (from == u"mdish1"_s && is_sale()) {
            // Left-aligned until the focus first leaves it.
            align_while_editing(e);
            e->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        } else if (from == u"mfactor1"_s) {
            e->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        } else {
            e->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    auto* copy = new QPushButton(u"تا"_s, holder);
    copy->setObjectName(from + u"_to"_s);
    connect(copy, &QPushButton::clicked, this, [a, b] { b->setText(a->text()); });
    h->addWidget(a);
    h->addWidget(copy);
    h->addWidget(b);
    place(caption, holder);
}

void attribute_book_screen::date_range(const QString& caption, const QString& from, const QString& to) {
    auto* holder = new QWidget(filter_page());
    holder->setObjectName(from + u"_range"_s);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    auto* a = widgets::date_box(holder, from);
    auto* b = widgets::date_box(holder, to);
    check_date_on_leave(a, this);
    check_date_on_leave(b, this);
    auto* copy = new QPushButton(u"تا"_s, holder);
    copy->setObjectName(from + u"_to"_s);
    connect(copy, &QPushButton::clicked, this, [a, b] { b->set_date_text(a->date_text()); });
    h->addWidget(a);
    h->addWidget(copy);
    h->addWidget(b);
    dates_.insert(from, a);
    dates_.insert(to, b);
    place(caption, holder);
}

lookup_view attribute_book_screen::list_view(const QString& name, const QString& kind) const {
    const auto col = [](const QString& name, const QString& caption, int twips, bool visible = true) {
        return report_column(name, caption, from_twips(twips), {}, visible);
    };
    // The item, centre and project names show without their outer blanks; the sales centres
    // (`center_list1`) as stored, and the projects of the purchase attribute and sales expiry
    // books as stored.
    lookup_view v;
    if (kind == u"list_stock"_s) {
        v.columns = {col(u"serial"_s, u"كد انبار"_s, 1058), col(u"name"_s, u"نام انبار"_s, 4763)};
    } else if (kind == u"list_part"_s) {
        // The active items that may be sold (on the purchase books, bought).
        v.columns = {col(u"number"_s, u"كد كالا"_s, 3200), col(u"name"_s, u"نام كالا"_s, 5239)};
        v.keep = {{is_sale() ? u"for_sale"_s : u"for_purchase"_s, u"1"_s}};
        v.trimmed = {u"name"_s};
    } else if (kind == u"list_file_person"_s) {
        v.columns = person_columns(kind_.screen == u"sale_book_expire"_s, 6165);
    } else if (kind == u"list_center"_s) {
        v.columns = {col(u"center_code"_s, u"مركز"_s, 1058), col(u"center_name"_s, u"نام"_s, 4736)};
        if (name == u"center_list"_s) v.trimmed = {u"center_name"_s};
    } else if (kind == u"list_projeh"_s) {
        v.columns = {col(u"projeh_code"_s, u"پروژه"_s, 1058), col(u"projeh_name"_s, u"نام"_s, 4736)};
        if (kind_.screen != u"kharid_book_dish"_s && kind_.screen != u"sale_book_expire"_s)
            v.trimmed = {u"projeh_name"_s};
    }
    return v;
}

std::vector<widgets::grid_column> attribute_book_screen::person_columns(bool name_second, int name_twips) {
    std::vector<widgets::grid_column> c = {report_column(u"serial"_s, u"سريال"_s, from_twips(2117)),
                                           report_column(u"no_person"_s, QString(), from_twips(3200), {}, false),
                                           report_column(u"name"_s, u"نام"_s, from_twips(name_twips))};
    if (name_second) std::swap(c[1], c[2]);
    return c;
}

widgets::lookup_combo* attribute_book_screen::picker(const QString& name, const QString& caption, const QString& kind) {
    auto* p = widgets::lookup_box(filter_page(), name);
    pickers_.insert(name, p);
    if (!kind.isEmpty())
        guarded(this, u"load"_s, [&] {
            bind_lookup(p, lists_, session(), kind, list_view(name, kind));
            // F9 narrows the item and person lists to the names holding the words typed.
            if (kind == u"list_part"_s || kind == u"list_file_person"_s) filter_by_words_on_f9_until_chosen(p, u"name"_s);
        });
    if (name == u"part_list"_s || name == u"person_list"_s) {
        // The item or person last chosen from the list keeps its name and code in hidden boxes,
        // and a typed text passes only when it is that name: the code the calculation reads
        // always belongs to the name shown. Emptying the box leaves the last choice kept.
        const QString stem = name == u"part_list"_s ? u"mpart"_s : u"mperson"_s;
        auto* chosen_name = widgets::text_box(filter_page(), stem + u"_name"_s, 0, true);
        auto* chosen_code = widgets::text_box(filter_page(), stem + u"_code"_s, 0, true);
        chosen_name->hide();
        chosen_code->hide();
        connect(p, &widgets::lookup_combo::chosen, this, [p, chosen_name, chosen_code] {
            chosen_name->setText(db::value_text(p->value(p->display_column())).trimmed());
            chosen_code->setText(p->value().toString().trimmed());
        });
        require_last_choice(p, this, [chosen_name] { return chosen_name->text(); }, {}, {}, invalid_number_text());
    } else {
        require_in_list(p, this, {}, invalid_number_text());
    }
    place(caption, p);
    return p;
}

QComboBox* attribute_book_screen::text_list(const QString& name, const QString& caption, const QString& heading,
                                            int twips) {
    widgets::lookup_combo* c = text_drop_down(filter_page(), name, heading, twips);
    // A typed text must be one of the list's entries.
    require_in_list(c, this, {}, invalid_number_text());
    texts_.insert(name, c);
    place(caption, c);
    return c;
}

void attribute_book_screen::build_filters() {
    const bool sale = is_sale();
    const book_facet a = kind_.facet;
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    dates_.insert(u"mdate1"_s, d1);
    dates_.insert(u"mdate2"_s, d2);
    check_date_on_leave(d1, this);
    check_date_on_leave(d2, this);
    // The next field stands beside the period.
    row_ = 0;
    column_ = 2;
    const bool by_number = !sale && (a == book_facet::dish || a == book_facet::serial);
    text_range(by_number ? (a == book_facet::dish ? u"سريال فاكتور"_s : u"از سريال"_s) : u"از فاكتور"_s,
               u"mserial1"_s, u"mserial2"_s, by_number);
    if (!sale && a == book_facet::serial) text_range(u"از فاكتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    text_range(u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s);
    if (a != book_facet::dollar) text_range(u"از في"_s, u"mfee1"_s, u"mfee2"_s);
    text_range(a == book_facet::dollar ? u"از مبلغ ارز"_s : u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s);
    switch (a) {
        case book_facet::dish:
            text_range(u"سريال ظرف"_s, u"mdish1"_s, u"mdish2"_s);
            text_list(u"dish_list"_s, sale ? u"نوع ظرف"_s : u"نوع"_s, u"نام"_s, 4895);
            // The load gives these two labels the company's captions.
            findChild<QLabel*>(u"mdish1_range_caption"_s)->setObjectName(u"Label4"_s);
            findChild<QLabel*>(u"dish_list_caption"_s)->setObjectName(u"Label6"_s);
            // The description and remark of the lines, on the sales book only.
            if (sale) {
                place(u"توضيحات"_s, line(u"mdescription1"_s));
                place(u"ملاحظات"_s, line(u"mattach1"_s));
            }
            break;
        case book_facet::dollar:
            text_list(u"mNO_DOLLAR"_s, u"نوع ارز"_s, u"نوع ارز"_s, sale ? 4683 : 4895);
            break;
        case book_facet::expire:
            text_range(u"از سري ساخت"_s, u"mlot1"_s, u"mlot2"_s);
            date_range(u"از تاريخ اعتبار"_s, u"mexpire_date1"_s, u"mexpire_date2"_s);
            date_range(u"از تاريخ توليد"_s, u"mtolid_date1"_s, u"mtolid_date2"_s);
            break;
        case book_facet::latin:
            text_range(u"از كد بين المللي"_s, u"mnumber_latin1"_s, u"mnumber_latin2"_s);
            place(u"نام بين المللي"_s, line(u"mname_latin"_s));
            lines_.value(u"mname_latin"_s)->setMaxLength(1000);
            break;
        case book_facet::serial:
            text_range(u"از سريال داخلي"_s, u"mserial_in1"_s, u"mserial_in2"_s);
            text_range(u"از سريال خارجي"_s, u"mserial_out1"_s, u"mserial_out2"_s);
            date_range(u"از شروع گارانتي"_s, u"mdate_in1"_s, u"mdate_in2"_s);
            date_range(u"از پايان گارانتي"_s, u"mdate_out1"_s, u"mdate_out2"_s);
            break;
    }
    place(u"كد كالا"_s, line(u"mnum_part"_s));
    // The purchase attribute and expiry books caption their agent and centre boxes shortly; the
    // purchase serial book as the sales books do its centre.
    const bool short_captions = !sale && (a == book_facet::dish || a == book_facet::expire);
    picker(u"part_list"_s, sale && a == book_facet::serial ? u"نام كالا"_s : u"كـــالا"_s, u"list_part"_s);
    // The purchase attribute and expiry books head their seller picker as the sales books do.
    picker(u"person_list"_s, sale || a == book_facet::dish || a == book_facet::expire ? u"خريدار"_s : u"فروشنده"_s,
           u"list_file_person"_s);
    picker(u"person_list_sale"_s, sale ? u"نماينده فروش"_s : short_captions ? u"نماينده"_s : u"نماينده خريد"_s, QString());
    picker(u"stock_list"_s, u"انبار كالا"_s, u"list_stock"_s);
    const int class_twips = sale && a == book_facet::dollar ? 4683 : 4895;
    text_list(u"mtabag"_s, u"طبقه كالا"_s, u"NAME"_s, class_twips);
    text_list(u"mgroup"_s, u"گروه كالا"_s, u"NAME"_s, class_twips);
    // The purchase nature is chosen from its list only; the purchase serial book has none.
    if (sale) {
        picker(u"center_list1"_s, u"مركز فروش"_s, u"list_center"_s);
    } else if (a != book_facet::serial) {
        widgets::lookup_combo* natures = text_drop_down(filter_page(), u"min_out"_s, u"ايستگاه"_s,
                                                        a == book_facet::dish ? 4842 : a == book_facet::dollar ? 5054 : 4815,
                                                        true);
        texts_.insert(natures->objectName(), natures);
        place(u"ماهيت"_s, natures);
    }
    picker(u"center_list"_s, sale || a == book_facet::serial ? u"مركز مصرف"_s : u"مركز"_s, u"list_center"_s);
    picker(u"projeh_list"_s, u"پروژه"_s, u"list_projeh"_s);
    if (a != book_facet::dollar) picker(u"add_menus_list"_s, u"عوارض"_s, QString());
    if (column_ != 0) {
        column_ = 0;
        ++row_;
    }
    auto* checks = new QHBoxLayout;
    // The attribute, international-code and serial books write their two boxes with a leading
    // blank (the purchase attribute book without it); the currency and expiry books without.
    const bool blank = a == book_facet::serial || (sale && (a == book_facet::dish || a == book_facet::latin));
    const QString lead = blank ? u" "_s : QString();
    for (const auto& [name, caption] :
         {std::pair{u"mbatel"_s, lead + (sale || a == book_facet::serial ? u"فقط اسناد باطل شده"_s : u"اسناد باطل شده"_s)},
          std::pair{u"mby_pass"_s, lead + u"فقط اسناد و كالاهاي مرجوع شده"_s}}) {
        auto* b = widgets::check_box(filter_page(), name, caption);
        boxes_.insert(name, b);
        checks->addWidget(b);
    }
    checks->addStretch();
    filter_grid()->addLayout(checks, row_++, 0, 1, 4);
    if (sale && kind_.facet == book_facet::serial) {
        // The current fiscal year alone, or every year of the list; exactly one is ticked.
        auto* years = new QHBoxLayout;
        for (const auto& [name, caption] :
             {std::pair{u"only_year"_s, u"فقط سال جاري"_s}, std::pair{u"last_year"_s, u"با سالهاي گذشته"_s}}) {
            auto* b = widgets::check_box(filter_page(), name, caption);
            boxes_.insert(name, b);
            years->addWidget(b);
        }
        years->addStretch();
        filter_grid()->addLayout(years, row_++, 0, 1, 4);
        QCheckBox* only = boxes_.value(u"only_year"_s);
        QCheckBox* last = boxes_.value(u"last_year"_s);
        connect(only, &QCheckBox::toggled, this, [last](bool on) { last->setChecked(!on); });
        connect(last, &QCheckBox::toggled, this, [only](bool on) { only->setChecked(!on); });
        widgets::data_grid* list = add_grid(2, QString(), {report_column(u"year"_s, QString(), 80)});
        list->setMaximumWidth(140);
        list->setMinimumHeight(120);
    }
    auto* comment = new QLineEdit(filter_page());
    comment->setObjectName(u"comment"_s);
    comment->setVisible(false);
}

void attribute_book_screen::build_grid() {
    const QString a = amount_format, q = quantity_format;
    const bool sale = is_sale();
    const QString person = sale ? u"نام خريدار"_s : u"نام فروشنده"_s;
    using widgets::cell_alignment;
    // A column under a name of its own showing another field of the rows.
    auto shows = [](widgets::grid_column c, const QString& field) { return c.with_field(field); };
    std::vector<widgets::grid_column> columns;
    switch (kind_.facet) {
        case book_facet::dollar:
            // The sales book names its rial amount `amount1` and its currency amount `amount`.
            columns = {sale ? shows(report_column(u"amount1"_s, u"مبلغ ريال"_s, 100, a), u"amount"_s)
                            : report_column(u"amount"_s, u"مبلغ ريال"_s, 100, a),
                       sale ? shows(report_column(u"amount"_s, u"مبلغ ارز"_s, 90, u"###,###.##"_s), u"dollar"_s)
                            : report_column(u"dollar"_s, u"مبلغ ارز"_s, 90, u"###,###.##"_s),
                       report_column(u"takhfif"_s, u"تخفيف"_s, 80, a),
                       shows(report_column(u"fee"_s, u"نوع ارز"_s, 80), u"no_dollar"_s),
                       // The sales book shows the quantity as it is stored.
                       report_column(u"quantity"_s, u"تعداد"_s, 80, sale ? QString() : q),
                       report_column(u"carton"_s, u"كارتن"_s, 50),
                       report_column(u"center_name"_s, u"نام مركز"_s, 100),
                       report_column(u"center"_s, u"مركز"_s, 50),
                       shows(report_column(u"person_sale"_s, u"نماينده فروش"_s, 110), u"person_sale_name"_s),
                       shows(report_column(u"person"_s, person, 150), u"person_name"_s),
                       shows(report_column(u"person_code"_s, u"كد خريدار"_s, 70), u"person"_s),
                       sale ? shows(report_column(u"station"_s, u"مركز فروش"_s, 100), u"sale_center_name"_s)
                            : report_column(u"station"_s, u"ايستگاه"_s, 80),
                       shows(report_column(u"stock"_s, u"انبار"_s, 100), u"stock_name"_s)};
            break;
        case book_facet::dish:
            // The purchase book has no discount column and names its seller's code.
            columns = {report_column(u"amount"_s, u"مبلغ"_s, from_twips(2117), a),
                       report_column(u"fee"_s, u"في"_s, from_twips(2117), q),
                       report_column(u"quantity"_s, u"تعداد"_s, from_twips(2117), q)};
            if (sale) columns.push_back(report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, from_twips(2117), a));
            for (const widgets::grid_column& c :
                 {report_column(u"dish_serial"_s, u"سريال ظرف"_s, from_twips(2117)).with_alignment(cell_alignment::centre),
                  report_column(u"dish"_s, u"ظرف"_s, from_twips(2117)).with_alignment(cell_alignment::centre),
                  shows(report_column(u"person"_s, person, from_twips(2646)), u"person_name"_s),
                  shows(report_column(u"person_code"_s, sale ? u"كد خريدار"_s : u"كد فروشنده"_s,
                                      from_twips(sale ? 1402 : 1773)),
                        u"person"_s)
                      .with_alignment(cell_alignment::centre),
                  shows(report_column(u"stock"_s, u"انبار"_s, from_twips(2646)), u"stock_name"_s)})
                columns.push_back(c);
            break;
        case book_facet::expire:
            columns = {report_column(u"amount"_s, u"مبلغ"_s, 100, a), report_column(u"fee"_s, u"في"_s, 90, q),
                       report_column(u"quantity"_s, u"تعداد"_s, 80, q)};
            if (sale) columns.push_back(report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, 90, a));
            // The purchase book shows the expiry date before the production date.
            columns.push_back(report_column(u"lot_number"_s, u"سري ساخت"_s, 90));
            if (!sale) columns.push_back(report_column(u"expire_date"_s, u"تاريخ اعتبار"_s, 80));
            columns.push_back(report_column(u"tolid_date"_s, u"تاريخ توليد"_s, 80));
            if (sale) columns.push_back(report_column(u"expire_date"_s, u"تاريخ اعتبار"_s, 80));
            columns.push_back(report_column(u"person_name"_s, person, 150));
            break;
        case book_facet::latin:
            columns = {report_column(u"amount"_s, u"مبلغ"_s, from_twips(2117), a),
                       report_column(u"fee"_s, u"في"_s, from_twips(2117), q),
                       report_column(u"quantity"_s, u"تعداد"_s, from_twips(2117), q),
                       report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, from_twips(2117), a),
                       report_column(u"name_latin"_s, u"نام بين المللي"_s, from_twips(3228)),
                       report_column(u"number_latin"_s, u"كد بين المللي"_s, from_twips(2117)),
                       shows(report_column(u"person"_s, person, from_twips(2646)), u"person_name"_s)};
            break;
        case book_facet::serial:
            columns = {report_column(u"fee"_s, u"في"_s, 90, a),
                       report_column(u"date2"_s, u"پايان گارانتي"_s, 80),
                       report_column(u"date1"_s, u"شروع گارانتي"_s, 80),
                       report_column(u"serial_out"_s, u"سريال خارجي"_s, 100),
                       report_column(u"serial_in"_s, u"سريال داخلي"_s, 100),
                       shows(report_column(u"person"_s, person, 150), u"person_name"_s)};
            break;
    }
    // The item, date and number columns: the attribute and international-code books give their
    // designed widths and set the code, date and number columns apart from the right-aligned
    // texts; the sales currency and international-code books name the printed number `serial`.
    const bool designed = kind_.facet == book_facet::dish || kind_.facet == book_facet::latin;
    const bool latin = kind_.facet == book_facet::latin;
    auto placed = [designed](widgets::grid_column c, int twips, cell_alignment al) {
        if (!designed) return c;
        c.width = from_twips(twips);
        return c.with_alignment(al);
    };
    const bool number_as_serial = latin || (sale && kind_.facet == book_facet::dollar);
    columns.push_back(placed(report_column(u"part_name"_s, u"نام كالا"_s, 160), 2805, cell_alignment::leading));
    columns.push_back(placed(report_column(u"part"_s, u"كد كالا"_s, 80), 1826, cell_alignment::trailing));
    columns.push_back(placed(report_column(u"date"_s, u"تاريخ"_s, 80), latin ? 1244 : 1402, cell_alignment::centre));
    columns.push_back(placed(number_as_serial ? shows(report_column(u"serial"_s, u"فاكتور"_s, 70), u"factor"_s)
                                              : report_column(u"factor"_s, u"فاكتور"_s, 70),
                             1376, cell_alignment::centre));
    // The document serial on the purchase books, the attribute book and the serial books; the line
    // number on all but the serial books.
    if (!sale || kind_.facet == book_facet::dish || kind_.facet == book_facet::serial)
        columns.push_back(placed(report_column(u"serial"_s, u"سريال"_s, 60), sale ? 1138 : 1164, cell_alignment::centre));
    if (kind_.facet != book_facet::serial)
        columns.push_back(placed(report_column(u"radif"_s, u"رديف"_s, 40), latin ? 1402 : 1058, cell_alignment::centre));
    widgets::data_grid* g = add_grid(1, u"ليست اطلاعات"_s, std::move(columns));
    // As a row is drawn, a right-aligned cell shows its text without the blanks around it (on
    // every book but the purchase currency book); a line without discount shows its discount
    // empty on the sales attribute, international-code and expiry books, and the sales attribute
    // book draws a return's line (its quantity below zero) in red.
    const bool trims = sale || kind_.facet != book_facet::dollar;
    const bool blank_zero_discount = sale && kind_.facet != book_facet::dollar && kind_.facet != book_facet::serial;
    const bool red_returns = sale && kind_.facet == book_facet::dish;
    g->set_row_look([g, trims, blank_zero_discount, red_returns](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        const widgets::cell_alignment right =
            g->layoutDirection() == Qt::RightToLeft ? widgets::cell_alignment::leading : widgets::cell_alignment::trailing;
        if (trims && g->column(column).alignment == right) look.text = look.text.trimmed();
        if (red_returns && g->source().text_at(row, u"quantity"_s).trimmed().startsWith(u'-'))
            look.fore = QColor(255, 0, 0);
        if (blank_zero_discount && column == u"sum_takhfif_row"_s && is_zero(g->source().value_at(row, column)))
            look.text.clear();
    });
    if (kind_.facet == book_facet::dollar) {
        add_total(g, sale ? u"amount1"_s : u"amount"_s, u"sum_amount"_s);
        add_total(g, sale ? u"amount"_s : u"dollar"_s, u"sum_dollar"_s);
        add_total(g, u"quantity"_s, u"sum_quantity"_s);
    } else if (kind_.facet == book_facet::serial) {
        // The purchase serial book's totals stand under its first three columns.
        if (!sale) {
            add_total(g, u"fee"_s, u"sum_amount"_s);
            add_total(g, u"date2"_s, u"sum_fee"_s);
            add_total(g, u"date1"_s, u"sum_quantity"_s);
        }
    } else {
        add_total(g, u"amount"_s, u"sum_amount"_s);
        add_total(g, u"fee"_s, u"sum_fee"_s);
        add_total(g, u"quantity"_s, u"sum_quantity"_s);
    }
}

void attribute_book_screen::load() {
    session_state& s = session();
    const report_side side = kind_.side;
    date_report_ = read_date_report(*s.conn, s.company, side);
    set_default_period();
    lines_.value(u"mnum_part"_s)->setText(u"%"_s);
    widgets::lookup_combo* agent = pickers_.value(u"person_list_sale"_s);
    // The sales expiry, international-code and serial books list the agent's name second.
    const bool name_second = is_sale() && (kind_.facet == book_facet::expire || kind_.facet == book_facet::latin ||
                                           kind_.facet == book_facet::serial);
    agent->set_columns(person_columns(name_second, is_sale() ? 6165 : 5292));
    agent->set_display_column(u"name"_s);
    agent->set_value_column(u"serial"_s);
    // The international-code book joins the trimmed parts and leaves the whole as it comes; the
    // purchase books but the serial one join the parts as stored and leave the whole so too.
    agent->set_rows(kind_.facet == book_facet::latin ? agents(*s.conn, s.company, side, true, false)
                    : !is_sale() && kind_.facet != book_facet::serial ? agents(*s.conn, s.company, side, false, false)
                                                                       : agents(*s.conn, s.company, side));
    auto fill = [&](const QString& name, const QStringList& items) {
        if (QComboBox* c = texts_.value(name)) fill_texts(c, items);
    };
    if (widgets::data_grid* list = grid(2)) {
        // The fiscal-year databases of the session's server, in name order, read at opening.
        QStringList years;
        try {
            for (const QString& name : session::list_fiscal_year_databases(s.conn->params())) years << name.right(4);
        } catch (const db::db_error&) {
            years << QString::number(s.fiscal_year);
        }
        years.sort();
        std::vector<QVector<QVariant>> rows;
        for (const QString& y : years) rows.push_back({y});
        list->bind(db::row_set({u"year"_s}, std::move(rows)));
        boxes_.value(u"only_year"_s)->setChecked(true);
    }
    fill(u"mtabag"_s, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_classes));
    fill(u"mgroup"_s, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_groups));
    // An entry of blanks after the currencies takes the currency off again.
    fill(u"mNO_DOLLAR"_s,
         coded_list(*s.conn, s.company, masterdata::coded_list_kind::currencies) + QStringList{QString(20, u' ')});
    QStringList attributes = coded_list(*s.conn, s.company, masterdata::coded_list_kind::first_attributes);
    attributes.sort();  // the attribute values in the order of their texts
    fill(u"dish_list"_s, attributes);
    fill(u"min_out"_s, issue_natures(*s.conn, s.company, u"خريد"_s, 1));
    if (widgets::lookup_combo* adds = pickers_.value(u"add_menus_list"_s)) {
        // The kinds of additions and deductions: amount, percentage, name and the hidden code.
        const bool narrow = !is_sale() && (kind_.facet == book_facet::expire || kind_.facet == book_facet::serial);
        adds->set_columns({report_column(u"num_add"_s, u"مبلغ"_s, from_twips(1535), amount_format),
                           report_column(u"percent_add"_s, u"درصد"_s, from_twips(873), quantity_format),
                           report_column(u"name"_s, u"نام"_s, from_twips(narrow ? 4419 : 5239)),
                           report_column(u"serial"_s, QString(), from_twips(3200), {}, false)});
        adds->set_display_column(u"name"_s);
        adds->set_value_column(u"serial"_s);
        adds->set_rows(addition_kinds(*s.conn, s.company));
    }
    if (kind_.facet == book_facet::dish) {
        // The company's captions of the attribute kind and serial.
        const auto [kind, serial] = attribute_captions(*s.conn, s.company);
        if (auto* l = findChild<QLabel*>(u"Label6"_s)) l->setText(kind);
        if (auto* l = findChild<QLabel*>(u"Label4"_s)) l->setText(serial);
        grid(1)->set_caption(u"dish"_s, kind);
        grid(1)->set_caption(u"dish_serial"_s, serial);
    }
}

void attribute_book_screen::set_default_period() {
    session_state& s = session();
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, kind_.side), date_report_);
    dates_.value(u"mdate1"_s)->set_date_text(p.from);
    dates_.value(u"mdate2"_s)->set_date_text(p.to);
}

QString attribute_book_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (name == u"part_list"_s || name == u"person_list"_s) {
        // The last choice from the list, whose name the text must be.
        const QString stem = name == u"part_list"_s ? u"mpart"_s : u"mperson"_s;
        const auto* chosen_name = findChild<QLineEdit*>(stem + u"_name"_s);
        const auto* chosen_code = findChild<QLineEdit*>(stem + u"_code"_s);
        if (!chosen_name || !chosen_code || chosen_name->text().isEmpty() ||
            p->currentText().trimmed() != chosen_name->text().trimmed())
            throw refusal(invalid_number_text(), name);
        return chosen_code->text();
    }
    if (p->position() < 0) throw refusal(invalid_number_text(), name);
    return p->value().toString().trimmed();
}

QString attribute_book_screen::date_of(const QString& name) const {
    widgets::jalali_date_edit* d = dates_.value(name);
    return d ? d->date_text() : QString();
}

attribute_book_filters attribute_book_screen::filters() const {
    attribute_book_filters f;
    auto t = [&](const QString& n) { return lines_.contains(n) ? lines_.value(n)->text() : QString(); };
    // A list's text: blank, or one of its entries (a typed text no entry holds is refused).
    auto x = [&](const QString& n) {
        QComboBox* c = texts_.value(n);
        const QString t = c ? c->currentText().trimmed() : QString();
        if (!t.isEmpty() && c->findText(t) < 0) throw refusal(invalid_number_text(), n);
        return t;
    };
    f.date_from = date_of(u"mdate1"_s);
    f.date_to = date_of(u"mdate2"_s);
    f.serial_from = t(u"mserial1"_s);
    f.serial_to = t(u"mserial2"_s);
    f.factor_from = t(u"mfactor1"_s);
    f.factor_to = t(u"mfactor2"_s);
    f.quantity_from = t(u"mquantity1"_s);
    f.quantity_to = t(u"mquantity2"_s);
    f.fee_from = t(u"mfee1"_s);
    f.fee_to = t(u"mfee2"_s);
    f.amount_from = t(u"mamount1"_s);
    f.amount_to = t(u"mamount2"_s);
    f.part = code_of(u"part_list"_s);
    f.part_pattern = t(u"mnum_part"_s);
    f.person = code_of(u"person_list"_s);
    f.agent = code_of(u"person_list_sale"_s);
    f.stock = code_of(u"stock_list"_s);
    f.sale_center = code_of(u"center_list1"_s);
    f.in_out = x(u"min_out"_s);
    f.tabag = x(u"mtabag"_s);
    f.group = x(u"mgroup"_s);
    f.add_menu = code_of(u"add_menus_list"_s);
    f.center = code_of(u"center_list"_s);
    f.projeh = code_of(u"projeh_list"_s);
    f.no_dollar = x(u"mNO_DOLLAR"_s);
    f.description = t(u"mdescription1"_s);
    f.attach = t(u"mattach1"_s);
    f.dish_from = t(u"mdish1"_s);
    f.dish_to = t(u"mdish2"_s);
    f.dish = x(u"dish_list"_s);
    f.lot_from = t(u"mlot1"_s);
    f.lot_to = t(u"mlot2"_s);
    f.expire_from = date_of(u"mexpire_date1"_s);
    f.expire_to = date_of(u"mexpire_date2"_s);
    f.tolid_from = date_of(u"mtolid_date1"_s);
    f.tolid_to = date_of(u"mtolid_date2"_s);
    f.latin_from = t(u"mnumber_latin1"_s);
    f.latin_to = t(u"mnumber_latin2"_s);
    f.name_latin = t(u"mname_latin"_s);
    f.serial_in_from = t(u"mserial_in1"_s);
    f.serial_in_to = t(u"mserial_in2"_s);
    f.serial_out_from = t(u"mserial_out1"_s);
    f.serial_out_to = t(u"mserial_out2"_s);
    f.guarantee_start_from = date_of(u"mdate_in1"_s);
    f.guarantee_start_to = date_of(u"mdate_in2"_s);
    f.guarantee_end_from = date_of(u"mdate_out1"_s);
    f.guarantee_end_to = date_of(u"mdate_out2"_s);
    f.batel = boxes_.value(u"mbatel"_s)->isChecked();
    f.by_pass = boxes_.value(u"mby_pass"_s)->isChecked();
    return f;
}

report_frame::calc_job attribute_book_screen::prepare_calc() {
    const attribute_book_filters f = filters();
    const int company = session().company;
    attribute_book_condition(kind_, f, company);  // refuses bad input before anything runs
    auto out = std::make_shared<attribute_book_result>();
    QCheckBox* last = boxes_.value(u"last_year"_s);
    if (last && last->isChecked()) {
        // Every listed fiscal year, each read on its own database.
        QStringList years;
        const db::row_set& rows = grid(2)->source();
        for (int i = 0; i < rows.record_count(); ++i) years << rows.text_at(i, 0);
        const int own_year = session().fiscal_year;
        const db::connection_params server = session().conn->params();
        auto failed = std::make_shared<QStringList>();
        return {[k = kind_, f, company, out, years, own_year, server, failed](db::connection& c) {
                    *out = run_attribute_book_years(c, own_year, server, years, company, k, f, failed.get());
                },
                [this, out, failed] {
                    shown_.reset();
                    show_result(out);
                    if (!failed->isEmpty()) active_prompts().message(this, years_not_read_text(*failed));
                }};
    }
    // The first page of lines with the totals of all; the others are read as they are needed.
    return {[k = kind_, f, company, out](db::connection& c) { *out = attribute_book_first_page(c, company, k, f); },
            [this, out, shown = listing{company, f}] {
                shown_ = shown;
                show_result(out);
            }};
}

void attribute_book_screen::show_result(std::shared_ptr<attribute_book_result> r) {
    result_ = std::move(r);
    const attribute_book_result& res = *result_;
    widgets::data_grid* g = grid(1);
    g->set_redraw(false);
    g->bind(res.lines);
    g->set_redraw(true);
    loaded_ = res.lines.record_count();
    line_count_ = shown_ ? std::max(res.line_count, loaded_) : loaded_;
    offer_rest();
    // Without lines every total reads "0"; with lines each shows in its pattern (a rial zero
    // empty), the mean price "0" when there is no quantity to divide by.
    const bool empty = res.lines.empty();
    const bool no_quantity = is_zero(report::format_value(QVariant(res.totals.quantity), quantity_format));
    for (const auto& [label, value, format] : {std::tuple{u"sum_quantity"_s, res.totals.quantity, quantity_format},
                                               std::tuple{u"sum_amount"_s, res.totals.amount, amount_format},
                                               std::tuple{u"sum_fee"_s, res.totals.fee, amount_format},
                                               std::tuple{u"sum_dollar"_s, res.totals.dollar, quantity_format}}) {
        if (!total_label(label)) continue;
        if (empty || (label == u"sum_fee"_s && no_quantity))
            total_label(label)->setText(u"0"_s);
        else
            set_total(label, value, format);
    }
}

void attribute_book_screen::clear_filters() {
    for (auto it = lines_.cbegin(); it != lines_.cend(); ++it) it.value()->clear();
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) it.value()->clear_date();
    set_default_period();
    for (auto it = pickers_.cbegin(); it != pickers_.cend(); ++it) {
        it.value()->setCurrentIndex(-1);
        it.value()->setEditText(QString());
    }
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
        it.value()->setCurrentIndex(-1);
        it.value()->setEditText(QString());
    }
    // The fiscal-year choice stays as it is.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.key() != u"only_year"_s && it.key() != u"last_year"_s) it.value()->setChecked(false);
    grid(1)->bind(db::row_set());
    reload_layout(1);
    shown_.reset();
    loaded_ = line_count_ = 0;
    offer_rest();
    for (const QString& l : {u"sum_quantity"_s, u"sum_amount"_s, u"sum_fee"_s, u"sum_dollar"_s})
        if (QLabel* label = total_label(l)) label->setText(u"0"_s);
}

}  // namespace reports

ZAVLIN_DESCRIBED(attribute_books) {
    using namespace reports;
    for (const attribute_book_kind& k : attribute_books())
        register_screen(k.screen, [k](QWidget* p) { return new attribute_book_screen(current_session(), k, p); });
}
