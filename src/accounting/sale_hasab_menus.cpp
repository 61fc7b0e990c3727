/*
 * Builds and runs one register window in three variants (sales deductions, deductions received,
 * supplier deductions), picked by the constructor's flags. The filter boxes feed calculate, which
 * fills rows_, calculated_ and the grid together. Amounts typed in the grid stay there until
 * typed_rows reads them back by row index, for write_back or for the accounting voucher generator,
 * so rows_ and the grid must keep the same order. The print layouts read calculated_ through
 * listed instead. The generator reaches the window only through the callbacks of register_source,
 * which outlive it.
 */
#include "accounting/sale_hasab_menus.h"

#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "accounting/sale_sanad_generate.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "purchase/kharid_invoice_queries.h"
#include "reports/profit_layout_print.h"

namespace accounting {

namespace {

// Latin-1 only, so it serves object, column, file and right names; the Persian captions go through
// QStringLiteral.
QString n(const char* s) { return QString::fromLatin1(s); }

// Position is the link between amount_columns, total_labels, totals_ and the sums and values
// arrays of calculate, so a column added or moved here must be moved in all of them. The label
// names shift by one: the label "sum_menus_menus" stands under the column "sum_menus", and the
// label "sum_menus" under the column "menus".
const char* const amount_columns[] = {"sum_menus", "menus", "pish", "maliat", "bimeh", "car", "amount"};
const char* const total_labels[] = {"sum_menus_menus", "sum_menus", "sum_pish", "sum_maliat", "sum_bimeh", "sum_car",
                                    "sum_amount"};

const QString amount_format = QStringLiteral("###,###");

const QString invalid_text = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// Zero becomes an empty string, so a row without deductions shows blank cells.
QString number_text(core::money m) { return m.is_zero() ? QString() : QString::number(m.rials()); }

// Ticking one box of a pair unticks the other.
void exclusive(QCheckBox* a, QCheckBox* b) {
    // Only the ticking of a box acts on the other, so both may be unticked at once, and the untick
    // set off here causes no further change.
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) { if (on) b->setChecked(false); });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) { if (on) a->setChecked(false); });
}

// The `code` of the list row whose `shown` column is the box's text: the current row's, or that
// of the first row of that text; "" when the box is blank, and a text that is no row's is refused.
QString listed_code(widgets::lookup_combo* box, const QString& shown, const QString& code) {
    const QString text = box->currentText().trimmed();
    if (text.isEmpty()) return {};
    const db::row_set& rows = box->rows();
    const int at = box->position();
    // The current row is tried first because two rows may show the same text: with two agents of
    // one name, codes 12 and 40, choosing the second gives 40, while a plain search from the top
    // would give 12.
    if (at >= 0 && rows.text_at(at, shown).trimmed() == text) return rows.text_at(at, code).trimmed();
    for (int r = 0; r < rows.record_count(); ++r)
        if (rows.text_at(r, shown).trimmed() == text) return rows.text_at(r, code).trimmed();
    // Reached only with text that matches no row. A mistyped name therefore stops the calculation
    // instead of being taken for "no filter", which would list everything.
    throw refusal(invalid_text, box->objectName());
}

// Blank and zero stay apart: an empty box gives nullopt, "0" gives 0. Text that is not a whole
// 64-bit number, such as "12a", is refused under the name of its box.
std::optional<qint64> serial_of(QLineEdit* e) {
    const QString t = e->text().trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) throw refusal(QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "), e->objectName());
    return v;
}

}  // namespace

// Each callback holds a QPointer, which turns null when the window is destroyed, and the window
// deletes itself on closing. Every callback therefore tests it at the time of the call and has its
// own answer for a closed register.
generator_source register_source(sale_hasab_menus* opener) {
    QPointer<sale_hasab_menus> self(opener);
    generator_source src;
    // The register stays open behind the generator; once it is closed there is nothing to take.
    src.deductions = [self] {
        if (!self) throw refusal(QStringLiteral(" سندي براي انتقال وجود ندارد "));
        // The rows are read before the cursor moves, so an amount that does not parse throws while
        // the user's current row is still in place.
        std::vector<deduction_row> rows = self->typed_rows();
        self->show_first_row();
        return rows;
    };
    src.period = [self] {
        // A closed register yields two blank date masks rather than an error, as the period alone
        // does not stop the generator.
        return self ? self->period() : std::pair<QString, QString>(QStringLiteral("    /  /  "), QStringLiteral("    /  /  "));
    };
    // Read when the voucher is posted: a register closed since the build has no list, and the
    // post fails without writing anything.
    // The sales invoice of a draft line opens from the generator as from the register's own button.
    src.open_source = [self](qint64 serial) {
        if (self) self->open_invoice(serial);
    };
    // This reads the amounts again through typed_rows, so an amount in the grid that does not
    // parse is refused here too, although only the serials are returned.
    src.listed_serials = [self] {
        if (!self) throw std::runtime_error("the legal deductions register was closed: its list of invoices cannot be read");
        std::vector<qint64> out;
        for (const deduction_row& r : self->typed_rows()) out.push_back(r.serial);
        return out;
    };
    return src;
}

// Purchase wins over receipts: with both flags set, receipts_ is false and the suppliers' register
// is built. The code below relies on the two never being true together, because each edits the
// column list by fixed positions.
sale_hasab_menus::sale_hasab_menus(session_state& s, bool receipts, QWidget* parent, bool purchase)
    : QWidget(parent), s_(s), receipts_(receipts && !purchase), purchase_(purchase) {
    // The parameter is overwritten so that the rest of the constructor, which tests receipts, sees
    // the settled value and not the one passed in.
    receipts = receipts_;
    // The same three names key the print layouts registered at the end, so a change here has to be
    // made there as well.
    setObjectName(purchase ? n("kharid_hasab_menus") : receipts ? n("sale_hasab_menus_Pay") : n("sale_hasab_menus"));
    setWindowTitle(purchase   ? QStringLiteral("ثبت کسورات قانوني & خريد")
                   : receipts ? QStringLiteral("گزارش دريافت کسورات قانوني & فروش")
                              : QStringLiteral("ثبت کسورات قانوني & فروش"));
    // Closing the window destroys it; this is what clears the QPointer held by the generator's
    // callbacks.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* f = new QGridLayout;
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    date1_ = new widgets::jalali_date_edit(this);
    date1_->setObjectName(n("mdate1"));
    date2_ = new widgets::jalali_date_edit(this);
    date2_->setObjectName(n("mdate2"));
    serial1_ = widgets::text_box(this, "mserial1");
    serial2_ = widgets::text_box(this, "mserial2");
    factor1_ = widgets::text_box(this, "mfactor1");
    factor2_ = widgets::text_box(this, "mfactor2");
    // Each "تا" button copies the from-value into the to-value.
    auto* copy_date = widgets::push_button(this, "SSCommand1", QStringLiteral("تا"));
    connect(copy_date, &QPushButton::clicked, this, [this] { date2_->set_date_text(date1_->date_text()); });
    auto* copy_serial = widgets::push_button(this, "SSCommand3", QStringLiteral("تا"));
    connect(copy_serial, &QPushButton::clicked, this, [this] { serial2_->setText(serial1_->text()); });
    auto* copy_factor = widgets::push_button(this, "SSCommand13", QStringLiteral("تا"));
    connect(copy_factor, &QPushButton::clicked, this, [this] { factor2_->setText(factor1_->text()); });
    f->addWidget(label(QStringLiteral("از تاريخ")), 0, 0);
    f->addWidget(date1_, 0, 1);
    f->addWidget(copy_date, 0, 2);
    f->addWidget(date2_, 0, 3);
    f->addWidget(label(QStringLiteral("از سريال")), 1, 0);
    f->addWidget(serial1_, 1, 1);
    f->addWidget(copy_serial, 1, 2);
    f->addWidget(serial2_, 1, 3);
    f->addWidget(label(QStringLiteral("از فاكتور")), 2, 0);
    f->addWidget(factor1_, 2, 1);
    f->addWidget(copy_factor, 2, 2);
    f->addWidget(factor2_, 2, 3);
    buyer_ = new widgets::lookup_combo(this);
    buyer_->setObjectName(n("person_list"));
    buyer_->setMinimumWidth(160);
    chosen_name_ = widgets::text_box(this, "Mperson", 0, true);
    chosen_code_ = widgets::text_box(this, "mperson_code", 0, true);
    chosen_kind_ = widgets::text_box(this, "mno_person", 0, true);
    // The choice is copied into three boxes. calculate compares the buyer's text with the copied
    // name and filters on the copied code, so the name and code must be set together.
    connect(buyer_, &widgets::lookup_combo::chosen, this, [this](int) {
        chosen_name_->setText(buyer_->currentText().trimmed());
        chosen_code_->setText(buyer_->value(n("serial")).toString().trimmed());
        chosen_kind_->setText(buyer_->value(n("no_person")).toString().trimmed());
    });
    // A typed buyer passes only as the name last chosen, so the code filtered on is its own.
    require_last_choice(
        buyer_, this, [this] { return chosen_name_->text(); },
        [this] {
            chosen_code_->clear();
            chosen_kind_->setText(n("0"));
        },
        [this] {
            chosen_code_->setText(buyer_->value(n("serial")).toString().trimmed());
            chosen_kind_->setText(buyer_->value(n("no_person")).toString().trimmed());
        },
        invalid_text);
    agent_ = new widgets::lookup_combo(this);
    agent_->setObjectName(n("person_sale_list"));
    agent_->setMinimumWidth(160);
    agent_->set_columns({widgets::make_column("serial", QStringLiteral("سريال"), 80),
                         widgets::make_column("no_person", QStringLiteral("no_person"), 60),
                         widgets::make_column("name", QStringLiteral("نام"), 220)});
    agent_->set_display_column(n("name"));
    agent_->set_value_column(n("serial"));
    contract_ = new widgets::lookup_combo(this);
    contract_->setObjectName(n("gharar_list1"));
    contract_->setMinimumWidth(160);
    contract_->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع"), 200),
                            widgets::make_column("person_name", QStringLiteral("نام طرف قرارداد"), 180),
                            widgets::make_column("date", QStringLiteral("تاريخ"), 90),
                            widgets::make_column("number", QStringLiteral("شماره قرارداد"), 100)});
    // Number is both the shown and the value column, so the lookup in calculate returns the text
    // it was given and serves to check that the contract is in the list.
    contract_->set_display_column(n("number"));
    contract_->set_value_column(n("number"));
    // Leaving the agent or the contract box with a text that is not its list's current row says so
    // and keeps the focus there.
    require_in_list(agent_, this, n("name"), invalid_text);
    require_in_list(contract_, this, n("number"), invalid_text);
    f->addWidget(label(purchase ? QStringLiteral("فروشنده") : QStringLiteral("خريدار")), 0, 4);
    f->addWidget(buyer_, 0, 5);
    f->addWidget(label(purchase ? QStringLiteral("نماينده خريد") : QStringLiteral("نماينده فروش")), 1, 4);
    f->addWidget(agent_, 1, 5);
    if (!receipts && !purchase) {
        f->addWidget(label(QStringLiteral("قرارداد")), 2, 4);
        f->addWidget(contract_, 2, 5);
    } else {
        // The box is hidden but still exists, because calculate reads it in every variant. It gets
        // no rows here and stays blank, which means no contract filter.
        contract_->hide();
    }
    pos_ = widgets::check_box(this, "mpos", QStringLiteral("POS"));
    nasab_ = widgets::check_box(this, "mnasab", QStringLiteral("حد نصاب"));
    hasab_ = widgets::check_box(this, "hasab", QStringLiteral("سند مالي صادر شده"));
    un_hasab_ = widgets::check_box(this, "un_hasab", QStringLiteral("سند مالي صادر نشده"));
    with_ = widgets::check_box(this, "with_kosor", QStringLiteral("فقط با کسور"));
    without_ = widgets::check_box(this, "without_kosor", QStringLiteral("فقط بدون کسور"));
    exclusive(pos_, nasab_);
    exclusive(hasab_, un_hasab_);
    exclusive(with_, without_);
    if (purchase)
        pos_->hide();  // purchase invoices have no POS mark
    else
        f->addWidget(pos_, 0, 6);
    f->addWidget(nasab_, 0, 7);
    if (!receipts) {
        f->addWidget(hasab_, 1, 6);
        f->addWidget(un_hasab_, 1, 7);
        f->addWidget(with_, 2, 6);
        f->addWidget(without_, 2, 7);
    } else {
        // Hidden and never ticked, these boxes still pass through calculate and clear, where they
        // read as false.
        for (QCheckBox* b : {hasab_, un_hasab_, with_, without_}) b->hide();
        // calculate reads signs_ by position, 0 for car_sign to 4 for menus_sign, so this order
        // must not change without changing it there.
        const std::pair<const char*, QString> signs[] = {{"car_sign", QStringLiteral("حسن انجام کار")},
                                                         {"bimeh_sign", QStringLiteral("سپرده بيمه")},
                                                         {"maliat_sign", QStringLiteral("تنخواه")},
                                                         {"pish_sign", QStringLiteral("پيش دريافت")},
                                                         {"menus_sign", QStringLiteral("جرائم")}};
        int i = 0;
        for (const auto& [name, caption] : signs) {
            signs_.push_back(widgets::check_box(this, name, caption));
            // Three boxes to a row from column 6: the fourth (i = 3) goes to row 2, column 6, and
            // the fifth to row 2, column 7.
            f->addWidget(signs_.back(), 1 + i / 3, 6 + i % 3);
            ++i;
        }
    }    f->setColumnStretch(8, 1);
    v->addLayout(f);

    auto* buttons = new QHBoxLayout;
    // Each with its caption and the numbered picture of the main window's general list.
    const struct {
        const char* name;
        QString caption;
        int picture;
    } captions[] = {{"m_calc", QStringLiteral("محاسبه"), 6},
                    {"m_update", QStringLiteral("ثبت کسورات قانوني"), 21},
                    {"m_undo", QStringLiteral("پاك كن"), 7},
                    {"m_sanad", purchase ? QStringLiteral("فاکتور خريد") : QStringLiteral("فاکتور فروش"), purchase ? 13 : 12},
                    {"m_hasab", QStringLiteral("سند حسابداري"), 9}};
    for (const auto& [name, caption, picture] : captions) {
        // The receipts report has no voucher button, so open_generator cannot be reached from it.
        if (receipts && n(name) == n("m_hasab")) continue;
        auto* b = widgets::list_button(this, name, {"ImageList1", picture}, caption);
        // The write-back checks the right again; the button only tells the user beforehand.
        if (n(name) == n("m_update"))
            b->setEnabled(s_.has_right(purchase ? n("MENU_KHARID_UPDATEABLE") : n("MENU_SALE_UPDATEABLE")));
        buttons->addWidget(b);
        // The name is copied into a QString because the click comes long after this loop and its
        // array are gone. Both lambdas below capture it by value.
        const QString source = n(name);
        connect(b, &QPushButton::clicked, this, [this, source] {
            guarded(this, source, [this, source] {
                if (source == n("m_calc"))
                    calculate();
                else if (source == n("m_update"))
                    write_back();
                else if (source == n("m_undo"))
                    clear();
                else if (source == n("m_sanad"))
                    open_invoice();
                else if (!purchase_)  // the suppliers' register issues no deductions voucher
                    open_generator();
            });
        });
    }
    buttons->addStretch(1);
    v->addLayout(buttons);

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(n("SSDBGrid1"));
    // The code below edits this list by index, and calculate fills the cells in this same order,
    // so inserting a column means revising both.
    std::vector<widgets::grid_column> cols{
        widgets::make_column("sum_menus", QStringLiteral("جمع کسورات"), 90).with_format(amount_format).read_only(),
        widgets::make_column("menus", QStringLiteral("ساير"), 80).with_format(amount_format).read_only(),
        widgets::make_column("pish", QStringLiteral("پيش دريافت"), 80).with_format(amount_format).read_only(),
        widgets::make_column("maliat", QStringLiteral("تنخواه"), 80).with_format(amount_format).read_only(),
        widgets::make_column("bimeh", QStringLiteral("سپرده بيمه"), 80).with_format(amount_format).read_only(),
        widgets::make_column("car", QStringLiteral("حسن انجام کار"), 80).with_format(amount_format).read_only(),
        widgets::make_column("amount", QStringLiteral("مبلغ فاکتور"), 100).with_format(amount_format).read_only(),
        widgets::make_column("person_name", QStringLiteral("نام خريدار"), 180).read_only(),
        widgets::make_column("date", QStringLiteral("تاريخ فاکتور"), 80).read_only(),
        widgets::make_column("factor", QStringLiteral("شماره فاکتور"), 80).read_only(),
        widgets::make_column("serial", QStringLiteral("سريال فاکتور"), 70).read_only(),
        widgets::make_column("hasab_menus", QStringLiteral("سند مالي"), 60).read_only(),
        widgets::make_column("moein", {}, 0, false).read_only(),
        widgets::make_column("taf", {}, 0, false).read_only()};
    // Positions 1 to 5 are the five deductions from menus to car, the only cells the user may type
    // in. This must come before the receipts variant erases column 0, which would shift the range
    // by one and unlock the invoice amount.
    for (int i = 1; i <= 5; ++i) cols[size_t(i)].locked = false;
    if (purchase) {
        cols[1].caption = QStringLiteral("جرايم");
        cols[2].caption = QStringLiteral("پيش پرداخت");
        cols[7].caption = QStringLiteral("نام فروشنده");
        cols[11].caption = QStringLiteral("سند حسابداري");
        // No voucher is made here: the accounts of the sales register's voucher are not carried.
        cols.resize(cols.size() - 2);
    }
    if (receipts) {
        // From here each index is one lower than in the list above: cols[2] is maliat and cols[10]
        // is hasab_menus.
        cols.erase(cols.begin());  // no total column
        cols[2].caption = QStringLiteral("ماليات تکليفي");
        cols[10].visible = false;  // the voucher's tracking number
    }
    grid_->set_columns(cols);
    grid_->set_enter_as_tab(true);
    grid_->set_shows_position(true);
    // Digits only in the amount columns (the receipt record filters its first three).
    for (int i = 1; i <= (receipts ? 3 : 5); ++i)
        grid_->set_key_filter(n(amount_columns[i]), [](QChar ch) { return ch.isDigit() || ch == u',' || ch == u'.'; });
    v->addWidget(grid_, 1);
    // The totals stand each under its column and follow it when it is moved or resized, or the
    // grid scrolls.
    strip_ = new QWidget(this);
    strip_->setObjectName(n("totals"));
    // The strip starts without height. In the receipts report place_totals returns before touching
    // it, so it takes no room there.
    strip_->setFixedHeight(0);
    for (const char* name : total_labels) {
        if (receipts) break;  // the receipt record has no totals
        auto* l = new QLabel(strip_);
        l->setObjectName(n(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Labels are stored in the order of amount_columns, and place_totals pairs them by that
        // index.
        totals_.push_back(l);
    }
    v->addWidget(strip_);
    QHeaderView* header = grid_->horizontalHeader();
    // These connections use the window as context and last until its QObject part is destroyed,
    // later than totals_; the destructor cuts them for that reason.
    connect(header, &QHeaderView::sectionResized, this, [this] { place_totals(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { place_totals(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { place_totals(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place_totals(); });

    guarded(this, n("load"), [this] {
        // Each variant has its own layout file, since their column sets differ.
        const QString grd = widgets::grid_layout_file::find(
            s_.layout_report_folder, purchase_   ? n("kharid_hasab_menus.grd")
                                     : receipts_ ? n("sale_hasab_menus_pay.grd")
                                                 : n("sale_hasab_menus.grd"));
        // A saved layout is applied if there is one. Otherwise the columns just set are written
        // out as the first layout, once the folder exists or could be made. With no folder
        // configured nothing is read or written.
        if (!s_.layout_report_folder.isEmpty()) {
            if (QFile::exists(grd))
                grid_->load_layout(grd);
            else if (QDir().mkpath(s_.layout_report_folder))
                grid_->save_layout(grd);
        }
        db::connection& c = *s_.conn;
        if (!receipts_ && !purchase_) contract_->set_rows(deduction_contracts(c, s_.company));
        bind_lookup(buyer_, lists_, s_, n("list_file_person"),
                    lookup_view{.columns = {widgets::make_column("serial", QStringLiteral("سريال"), 80),
                                            widgets::make_column("no_person", QStringLiteral("no_person"), 60),
                                            widgets::make_column("name", QStringLiteral("نام"), 220)}});
        filter_by_words_on_f9(buyer_, n("name"));
        // No row is current at the start, so a calculation run straight away is not limited to the
        // first buyer of the list. The agent and contract boxes are reset below for the same
        // reason.
        buyer_->setCurrentIndex(-1);
        // The register trims the sales agents' names whole; the receipts report keeps the blank
        // beside an empty part.
        agent_->set_rows(deduction_agents(c, s_.company, purchase_ ? 2 : 1, !purchase_ && !receipts_));
        for (QComboBox* b : {static_cast<QComboBox*>(agent_), static_cast<QComboBox*>(contract_)}) b->setCurrentIndex(-1);
        set_default_period();
    });
}

// totals_ is destroyed with this class, but the grid is a child widget and is deleted later, by
// the QWidget base. A header or scroll signal in between would run place_totals on a dead vector.
sale_hasab_menus::~sale_hasab_menus() {
    // The grid outlives the totals while the window is taken down: it no longer places them.
    disconnect(grid_->horizontalHeader(), nullptr, this, nullptr);
    disconnect(grid_->horizontalScrollBar(), nullptr, this, nullptr);
}

// The agent's code: the chosen row's, or that of the first agent of the name typed; "" when the
// box is blank, and a name that is no agent's is refused.
QString sale_hasab_menus::agent_code() const { return listed_code(agent_, n("name"), n("serial")); }

void sale_hasab_menus::set_default_period() {
    // The last argument is 0 for the suppliers' register and 1 for the other two. It is not the
    // kind passed to the listing and the write-back, where the suppliers' register is 2.
    const auto [from, to] = deduction_default_period(*s_.conn, s_.company, purchase_ ? 0 : 1);
    date1_->set_date_text(from);
    date2_->set_date_text(to);
}

// The filter is read and checked in full, and the query run, before anything is replaced. A
// refused box or a failed query therefore leaves the former rows, grid and totals as they were.
void sale_hasab_menus::calculate() {
    deduction_filter f;
    f.date1 = date1_->date_text();
    f.date2 = date2_->date_text();
    f.serial1 = serial_of(serial1_);
    f.serial2 = serial_of(serial2_);
    f.factor1 = factor1_->text();
    f.factor2 = factor2_->text();
    // A buyer typed and not chosen is refused (leaving the box says so first).
    const QString buyer = buyer_->currentText().trimmed();
    if (!buyer.isEmpty() && buyer != chosen_name_->text().trimmed()) throw refusal(invalid_text, buyer_->objectName());
    // The code is taken only when the buyer box has text, so a code left over from an earlier
    // choice cannot filter a calculation whose buyer box is now blank.
    if (!buyer.isEmpty()) f.person = chosen_code_->text().trimmed();
    f.person_sale = agent_code();
    f.gharar = listed_code(contract_, n("number"), n("number"));
    f.pos = pos_->isChecked();
    f.nasab = nasab_->isChecked();
    f.hasab = hasab_->isChecked();
    f.un_hasab = un_hasab_->isChecked();
    f.with_kosor = with_->isChecked();
    f.without_kosor = without_->isChecked();
    f.receipts = receipts_;
    f.kind = purchase_ ? 2 : 1;
    // signs_ is filled only in the receipts report; without this test the indexes would run past
    // an empty vector.
    if (receipts_) {
        f.car_sign = signs_[0]->isChecked();
        f.bimeh_sign = signs_[1]->isChecked();
        f.maliat_sign = signs_[2]->isChecked();
        f.pish_sign = signs_[3]->isChecked();
        f.menus_sign = signs_[4]->isChecked();
    }
    rows_ = list_deductions(*s_.conn, s_.company, f);
    // Two copies, because they part later: rows_ stays paired with the grid and takes over the
    // saved amounts, while calculated_ is what listed prints.
    calculated_ = rows_;
    grid_->set_redraw(false);
    grid_->clear_rows();
    core::money sums[7];
    // The register shows a zero deduction as an empty cell; the receipt record shows its zeros.
    auto cell = [this](core::money m) { return receipts_ ? QString::number(m.rials()) : number_text(m); };
    for (const deduction_row& r : rows_) {
        // The grid starts from the amounts as stored. What the user types changes only the cells,
        // until typed_rows collects it.
        const deductions& d = r.read;
        // The cells follow the column order without the leading total, which suits the receipts
        // report as it stands with 13 columns. The suppliers' register drops moein and taf and
        // gains the total, making 12; the sales register only gains the total, making 14.
        QStringList cells{cell(d.menus), cell(d.pish), cell(d.maliat), cell(d.bimeh), cell(d.car), cell(r.amount),
                          r.person_name, r.date, r.factor, QString::number(r.serial), QString::number(r.hasab_menus),
                          r.moein, r.taf};
        if (purchase_) cells.resize(cells.size() - 2);
        if (!receipts_) cells.prepend(number_text(r.sum_menus));
        grid_->add_row(cells);
        // The order is that of amount_columns, so sums[0] is the total of all deductions and
        // sums[6] that of the invoice amounts.
        const core::money values[7] = {r.sum_menus, d.menus, d.pish, d.maliat, d.bimeh, d.car, r.amount};
        for (int i = 0; i < 7; ++i) sums[i] += values[i];
    }
    grid_->set_redraw(true);
    for (size_t i = 0; i < totals_.size(); ++i)
        totals_[i]->setText(widgets::format_number(QString::number(sums[i].rials()), QStringLiteral("###,###")));
    place_totals();
    // menus is the first column the user can edit in every variant, so typing can begin at once.
    // An empty result has no row to stand on.
    if (grid_->row_count() > 0) grid_->set_current(0, n("menus"));
}

// Runs on every header change, scroll, showing of the window and calculation. It only places the
// labels; their texts come from calculate.
void sale_hasab_menus::place_totals() {
    if (totals_.empty()) return;
    std::vector<std::pair<QString, QLabel*>> totals;
    for (size_t i = 0; i < totals_.size(); ++i) totals.emplace_back(n(amount_columns[i]), totals_[i]);
    widgets::place_under_columns(grid_, strip_, totals, widgets::common_totals_geometry(s_.zoom, totals));
}

void sale_hasab_menus::showEvent(QShowEvent* e) {
    // The base handler runs first, then the labels are placed again, since a window not yet shown
    // may not have its final column positions.
    QWidget::showEvent(e);
    place_totals();
}

// Goes to the first row but stays in the user's column; the first column is used only if none is
// current.
void sale_hasab_menus::show_first_row() {
    if (grid_->row_count() == 0) return;
    const QString column = grid_->current_column();
    grid_->set_current(0, column.isEmpty() ? grid_->column_name(0) : column);
}

// Returns a copy of rows_ with the typed amounts filled in, leaving rows_ and its read amounts
// alone so that the old and new values can be compared. Grid row i is taken for rows_[i], and the
// shorter of the two sets the limit.
std::vector<deduction_row> sale_hasab_menus::typed_rows() const {
    std::vector<deduction_row> out = rows_;
    for (int i = 0; i < int(out.size()) && i < grid_->row_count(); ++i) {
        auto amount = [&](const char* column) {
            // Cells are found by column name, so a layout that moves columns does no harm. One
            // amount that does not parse refuses the whole call, and no partly read list gets out.
            const auto m = core::money::parse(grid_->text(i, n(column)).trimmed());
            if (!m) throw refusal(QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "), n("SSDBGrid1"));
            return *m;
        };
        deductions& t = out[size_t(i)].typed;
        t.menus = amount("menus");
        t.pish = amount("pish");
        t.maliat = amount("maliat");
        t.bimeh = amount("bimeh");
        t.car = amount("car");
    }
    return out;
}

std::pair<QString, QString> sale_hasab_menus::period() const { return {date1_->date_text(), date2_->date_text()}; }

// Builds the print rows from the read amounts of calculated_, so amounts typed but not saved do
// not appear on paper.
db::row_set sale_hasab_menus::listed() const {
    // The receipt record prints the received values under their own column names.
    const QString sign = receipts_ ? n("_sign") : QString();
    const QStringList columns{n("serial"),       n("factor"),        n("date"),           n("person_name"),
                              n("sum_amount_f"), n("car") + sign,    n("bimeh") + sign,   n("maliat") + sign,
                              n("pish") + sign,  n("menus") + sign,  n("hasab_menus")};
    std::vector<QVector<QVariant>> out;
    for (const deduction_row& r : calculated_) {
        const deductions& d = r.read;
        // The values must stand in the order of the column names above, as a row set pairs them by
        // position.
        out.push_back({r.serial, r.factor, r.date, r.person_name, r.amount.to_db(), d.car.to_db(), d.bimeh.to_db(),
                       d.maliat.to_db(), d.pish.to_db(), d.menus.to_db(), r.hasab_menus});
    }
    return db::row_set(columns, std::move(out));
}

bool sale_hasab_menus::open_invoice() {
    if (grid_->row_count() == 0) return false;
    // With rows but no current one, the index is below zero and the first row is used.
    const int row = std::max(grid_->current_row(), 0);
    return open_invoice(grid_->text(row, n("serial")).trimmed().toLongLong());
}

bool sale_hasab_menus::open_invoice(qint64 serial) {
    // The right to the invoice screen is the right of its menu item.
    const QString screen = purchase_ ? n("kharid_sanad") : n("sale_sanad");
    // A missing right or an unregistered screen ends in false, with no message. The caller has to
    // tell the user if that matters.
    if (!s_.has_right(purchase_ ? n("MENU_KHARID_SANAD") : n("MENU_SALE_SANAD")) || !screen_registry::has(screen))
        return false;
    open_named_screen_on(this, screen, purchase_ ? QStringLiteral("فاكتور خريد") : QStringLiteral("فاكتور فروش"), serial);
    return true;
}

void sale_hasab_menus::write_back() {
    if (!active_prompts().yes_no(this, QStringLiteral(" تغييرات ذخيره ميگردند") + QStringLiteral("\r\r") +
                                           QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")))
        return;
    // The amounts are read after the user's consent and before the database call, so one bad
    // amount stops the save with nothing written.
    std::vector<deduction_row> rows = typed_rows();
    // Each row carries both the amount read and the amount typed, and the right is passed along
    // for a second check. If this throws, the lines below do not run and rows_ keeps the old read
    // values, so a retry compares with the same state as before.
    write_back_deductions(*s_.conn, s_.company, s_.user_name, s_.user_serial, rights_guard::of(s_), rows, receipts_, purchase_ ? 2 : 1);
    // What is stored now is what the next write-back compares with.
    for (deduction_row& r : rows) r.read = r.typed;
    rows_ = std::move(rows);
    // The suppliers' register prints the invoices as now stored; the sales registers keep
    // printing the last calculation until the next one.
    if (purchase_) calculated_ = rows_;
    if (grid_->row_count() > 0) grid_->set_current(0, n("menus"));
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

void sale_hasab_menus::clear() {
    // The grid and rows_ are emptied together because typed_rows pairs them by index.
    grid_->clear_rows();
    rows_.clear();
    calculated_.clear();
    // The period is not blanked but fetched again from the database, as when the window opened.
    set_default_period();
    for (QCheckBox* b : {hasab_, un_hasab_, with_, without_, pos_, nasab_}) b->setChecked(false);
    // signs_ is empty outside the receipts report, so the loop then does nothing.
    for (QCheckBox* b : signs_) b->setChecked(false);
    buyer_->setCurrentIndex(-1);
    buyer_->setEditText(QString());
    // The copied name and code go with the buyer's text; calculate accepts a buyer only if its
    // text equals this copy.
    chosen_name_->clear();
    chosen_code_->clear();
    chosen_kind_->setText(n("0"));
    agent_->setCurrentIndex(-1);
    for (QLineEdit* e : {serial1_, serial2_, factor1_, factor2_}) e->clear();
}

void sale_hasab_menus::open_generator() {
    // The right is tested first, then the rows, and only then is an open generator looked for, so
    // both conditions also hold for bringing that one back.
    if (!s_.has_right(n("MENU_SALE_SODOR_SANAD")))
        throw refusal(QStringLiteral(" امکان صدور اسناد حسابداري مالي وجود ندارد ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (grid_->row_count() == 0) throw refusal(QStringLiteral(" سندي براي انتقال وجود ندارد "));
    // An open generator is shown again instead of building a second one. It keeps the source it
    // was created with, and no new one is made for this register.
    if (QWidget* open = find_open_screen(n("sale_sanad_generate_menus"))) {
        show_form(open);
        return;
    }
    show_form(new sale_sanad_generate(s_, generator_kind::deductions, register_source(this)));
}

namespace {

// The printed list of a register: the invoices as last listed, the header's date the period's start.
void add_register_print(const QString& screen_name, const QString& layout) {
    // The layout name and screen name are copied into the registration. The window is passed in
    // only at printing time, so one entry serves every later instance of the screen.
    print_layouts::add({layout,
                        [layout](QWidget* w) {
                            // The callback receives a plain QWidget, and the cast yields null for
                            // any other kind of window, which then prints nothing. An empty
                            // listing also ends without a preview.
                            auto* screen = dynamic_cast<sale_hasab_menus*>(w);
                            if (!screen) return;
                            const db::row_set rows = screen->listed();
                            if (rows.record_count() == 0) return;
                            guarded(w, layout, [&] {
                                reports::profit_print_texts t;
                                // The header's one date, captioned "up to", shows the period's start as typed.
                                t.from = screen->period().first;
                                // print_profit gets the rows taken above, so the preview shows the
                                // listing as it was when printing began.
                                reports::preview_printed(w, layout, reports::print_profit(layout, rows, t, current_session()));
                            });
                        },
                        screen_name, n("SSDBGrid1")});
}

}  // namespace

// Registers only the suppliers' screen, with receipts false and purchase true, but the print
// layouts of all three variants. Without this call the two sales screens would lack their printed
// lists from here as well.
void register_kharid_hasab_menus() {
    screen_registry::add(n("kharid_hasab_menus"),
                         [](QWidget* p) { return new sale_hasab_menus(current_session(), false, p, true); });
    add_register_print(n("kharid_hasab_menus"), n("KHARID_HASAB_menus_REP"));
    add_register_print(n("sale_hasab_menus"), n("sale_HASAB_menus_REP"));
    add_register_print(n("sale_hasab_menus_Pay"), n("sale_HASAB_menus_PAY_REP"));
}

}  // namespace accounting
