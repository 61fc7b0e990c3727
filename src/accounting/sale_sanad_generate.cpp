/*
 * Turns listed documents into a draft accounting voucher that the user can edit, summarise, check
 * and post. One widget serves six generator kinds; the kind picks the columns, the layouts
 * offered, the builder, the checks and the settings, while a generator_source of callbacks
 * supplies the documents. The draft lives in the grid: build() fills it, and summarise(),
 * remove_codes() and post() read it back through draft_rows(), so edits typed in between count.
 * The keys of the source documents are held beside the grid and go along with the draft to the
 * post. The voucher setup has to be loaded first, since its code widths cut account codes into
 * levels.
 */
#include "accounting/sale_sanad_generate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "accounting/draft_voucher_checks.h"
#include "accounting/kharid_voucher_build.h"
#include "accounting/sale_hasab_menus.h"
#include "accounting/sale_voucher_build.h"
#include "library/listed_rows.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_posting_batch.h"
#include "reports/kharid_book_query.h"
#include "reports/sale_book_query.h"

namespace accounting {

namespace {

// Converts as Latin-1, so it suits the ASCII names of controls, columns and screens; Persian text
// goes through QStringLiteral instead.
QString n(const char* s) { return QString::fromLatin1(s); }

const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// The account, amount and currency columns that begin every draft.
std::vector<widgets::grid_column> account_columns() {
    const QString amount = QStringLiteral("###,###");
    // These twelve columns open both draft layouts, and cells_of() and treasury_cells_of() fill
    // them by position. A column added, removed or moved here needs the same change in both
    // functions.
    return {widgets::make_column("num_hasab", QStringLiteral("كد حساب"), 90),
            widgets::make_column("hasab_name", QStringLiteral("نام حساب"), 160),
            widgets::make_column("number5", QStringLiteral("كد تفصيلي"), 80),
            widgets::make_column("taf_name", QStringLiteral("نام تفصيلي"), 140),
            widgets::make_column("center", QStringLiteral("مركز"), 50),
            widgets::make_column("projeh", QStringLiteral("پروژه"), 50),
            widgets::make_column("desc", QStringLiteral("شرح"), 300),
            widgets::make_column("debit", QStringLiteral("بدهكار"), 100).with_format(amount),
            widgets::make_column("credit", QStringLiteral("بستانكار"), 100).with_format(amount),
            widgets::make_column("dollar", QStringLiteral("ارز خارجي"), 70).with_format(QStringLiteral("###,###.####")),
            widgets::make_column("no_dollar", QStringLiteral("نوع ارز"), 60),
            widgets::make_column("dollar_change", QStringLiteral("نرخ تبديل"), 60).with_format(amount)};
}

std::vector<widgets::grid_column> draft_columns() {
    std::vector<widgets::grid_column> c = account_columns();
    // The zero-width columns are unseen but still carry data: draft_rows() reads `date`, `nagad`
    // and `no_nagad` back from them. With the twelve shared columns this makes 28, matching the 28
    // cells of cells_of().
    c.insert(c.end(),
             {widgets::make_column("anbar", {}, 0, false), widgets::make_column("no_anbar", {}, 0, false),
              widgets::make_column("kharid", {}, 0, false), widgets::make_column("zavlin", QStringLiteral("سريال"), 60),
              widgets::make_column("gharar", QStringLiteral("قرارداد"), 60),
              widgets::make_column("check", QStringLiteral("تفصيلي 2"), 70),
              widgets::make_column("number1", QStringLiteral("طبقه"), 0, false),
              widgets::make_column("number2", QStringLiteral("گروه"), 0, false),
              widgets::make_column("number3", QStringLiteral("کل"), 0, false),
              widgets::make_column("number4", QStringLiteral("معين"), 0, false),
              widgets::make_column("dabir", {}, 0, false), widgets::make_column("no_dabir", {}, 0, false),
              widgets::make_column("date", {}, 0, false), widgets::make_column("radif", {}, 0, false),
              widgets::make_column("nagad", {}, 0, false), widgets::make_column("no_nagad", {}, 0, false)});
    return c;
}

// The treasury draft's own columns: the same lines, with the treasury row's references hidden.
std::vector<widgets::grid_column> treasury_columns() {
    auto hidden = [](const char* name) { return widgets::make_column(name, QString::fromLatin1(name), 0, false); };
    std::vector<widgets::grid_column> c = account_columns();
    // The order differs from the other drafts: the treasury references come first and `date` last,
    // which is why this layout has a cell function of its own.
    c.insert(c.end(), {hidden("nagad"), hidden("no_nagad"), hidden("kharid"), hidden("zavlin"),
                       widgets::make_column("gharar", QStringLiteral("قرارداد"), 60), hidden("check"),
                       widgets::make_column("number1", QStringLiteral("طبقه"), 0, false),
                       widgets::make_column("number2", QStringLiteral("گروه"), 0, false),
                       widgets::make_column("number3", QStringLiteral("کل"), 0, false),
                       widgets::make_column("number4", QStringLiteral("معين"), 0, false), hidden("DABIR"),
                       hidden("NO_DABIR"), hidden("situation"), hidden("radif"), hidden("hasab"), hidden("date")});
    return c;
}

// Zero is written as an explicit 0; the row look set in the constructor then clears it from view
// in the amount columns.
QString amount_text(core::money m) { return m.is_zero() ? QStringLiteral("0") : QString::number(m.rials()); }
QString amount_text(core::quantity q) { return q.is_zero() ? QStringLiteral("0") : q.format(-1, false); }

// `purchase`: the source serial stands in the `kharid` column, else in `zavlin`.
QStringList cells_of(const draft_row& r, bool purchase) {
    // A serial of 0 means no source document and becomes an empty cell. draft_rows() turns the
    // empty cell back into 0, so the value survives the trip through the grid.
    const QString source = r.zavlin ? QString::number(r.zavlin) : QString();
    // The second and fourth cells, the account and detail names, are left empty here; show_draft()
    // calls fill_names() once all rows are in.
    return {r.num_hasab, QString(), r.number5, QString(), r.center, r.projeh, r.desc, amount_text(r.debit),
            amount_text(r.credit), amount_text(r.dollar), r.no_dollar, amount_text(r.dollar_change), QString(), QString(),
            purchase ? source : QString(), purchase ? QString() : source, r.gharar, r.check, r.number1, r.number2, r.number3,
            r.number4, r.dabir ? QString::number(r.dabir) : QString(), r.no_dabir, r.date, QString(), r.nagad ? QString::number(r.nagad) : QString(),
            r.no_nagad ? QString::number(r.no_nagad) : QString()};
}

// A treasury line's cells in the order of the treasury draft's columns.
QStringList treasury_cells_of(const draft_row& r) {
    // References of 0 are shown as empty cells. The `hasab` value is written without this helper,
    // so a 0 there stays visible as 0 in the cell text.
    auto number = [](qint64 v) { return v ? QString::number(v) : QString(); };
    return {r.num_hasab, QString(), r.number5, QString(), r.center, r.projeh, r.desc, amount_text(r.debit),
            amount_text(r.credit), amount_text(r.dollar), r.no_dollar, amount_text(r.dollar_change), number(r.nagad),
            number(r.no_nagad), r.source_kharid, r.source_zavlin, r.gharar, r.check, r.number1, r.number2, r.number3,
            r.number4, number(r.dabir), r.no_dabir, r.situation, number(r.radif), QString::number(r.hasab), r.date};
}

core::money amount_of(const widgets::data_grid* g, int row, const char* column) {
    // Text that does not parse as money stops the caller with a refusal that names the grid, so a
    // summary or a post never goes on with a guessed amount. show_totals() is more lenient and
    // counts such a cell as nothing.
    const auto m = core::money::parse(g->text(row, n(column)).trimmed());
    if (!m) throw refusal(invalid_value, n("SSDBGrid1"));
    return *m;
}

// A foreign-currency amount keeps its decimals.
core::quantity decimal_of(const widgets::data_grid* g, int row, const char* column) {
    const QString text = g->text(row, n(column)).trimmed();
    // An empty currency cell counts as zero before parsing is tried; any other text has to parse
    // or the caller is refused.
    if (text.isEmpty()) return {};
    const auto q = core::quantity::parse(text);
    if (!q) throw refusal(invalid_value, n("SSDBGrid1"));
    return *q;
}

// The lowest and highest serial of the opener's rows.
std::pair<qint64, qint64> serial_range(const db::row_set& rows) {
    // The first row seeds both ends, so the starting 0 is never mistaken for the lowest serial.
    // Serials 7, 3, 9 go from 7/7 to 3/7 to 3/9. An empty list gives 0 and 0.
    qint64 lo = 0, hi = 0;
    for (int i = 0; i < rows.record_count(); ++i) {
        const qint64 s = rows.value_at(i, n("serial")).toLongLong();
        if (i == 0 || s < lo) lo = s;
        if (i == 0 || s > hi) hi = s;
    }
    return {lo, hi};
}

}  // namespace

// Builds the controls for the given kind, connects them, and only then loads the stored settings.
// Controls that do not belong to a kind are mostly created and hidden, so that later code can use
// their pointers without asking for the kind.
sale_sanad_generate::sale_sanad_generate(session_state& s, generator_kind kind, generator_source source, QWidget* parent)
    : QWidget(parent), s_(s), kind_(kind), source_(std::move(source)) {
    const bool sales = kind == generator_kind::sales, returns = kind == generator_kind::returns,
               treasury = kind == generator_kind::treasury, purchases = kind == generator_kind::purchases,
               purchase_returns = kind == generator_kind::purchase_returns,
               deductions = kind == generator_kind::deductions;
    const bool purchase = purchases || purchase_returns;
    // The object name is the name the screen is registered under, and for the two purchase kinds
    // it also names the grid layout file looked up further down.
    setObjectName(sales              ? n("sale_sanad_generate")
                  : returns          ? n("sale_sanad_return_generate")
                  : treasury         ? n("nagad_sanad_generate")
                  : purchases        ? n("kharid_sanad_generate")
                  : purchase_returns ? n("kharid_sanad_return_generate")
                                     : n("sale_sanad_generate_menus"));
    setWindowTitle(returns            ? QStringLiteral("توليد سند حسابداري مرجوعي & فروش")
                   : treasury         ? QStringLiteral("توليد سند حسابداري & نقدينگي")
                   : purchases        ? QStringLiteral("توليد سند حسابداري & خريد")
                   : purchase_returns ? QStringLiteral("توليد سند حسابداري مرجوعي  & خريد")
                                      : QStringLiteral("توليد سند حسابداري & فروش"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);

    auto* v = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(widgets::caption_label(this, "Label1", QStringLiteral("نوع سند")), 0, 0);
    layout_ = new QComboBox(this);
    layout_->setObjectName(n("no_sanad"));
    layout_->setEditable(false);  // a layout is only picked from the list
    widgets::drop_typed_keys(layout_);
    const QStringList& names = posting_layouts();
    // Every kind but sales offers a leading part of the same list: two layouts for returns, four
    // for treasury, three for purchases and their returns, one for deductions. The names therefore
    // mean the same text in each box, and layout_number() can work from the text alone.
    layout_->addItems(sales      ? names
                      : returns  ? names.mid(0, 2)
                      : treasury ? names.mid(0, 4)
                      : purchase ? names.mid(0, 3)
                                 : names.mid(0, 1));
    top->addWidget(layout_, 0, 1);
    top->addWidget(widgets::caption_label(this, "Label11", QStringLiteral("تاريخ سند")), 0, 2);
    date_ = new widgets::jalali_date_edit(this);
    date_->setObjectName(n("mdate"));
    top->addWidget(date_, 0, 3);
    mquvan_ = new QCheckBox(QStringLiteral("انتقال مشخصه به تفصيلي 2"), this);
    mquvan_->setObjectName(n("mquvan"));
    // Offered for sales and purchases, and only where the program folder holds the file. build()
    // asks isVisible() as well as isChecked(), so a hidden box counts as off.
    mquvan_->setVisible((sales || purchases) && QFile::exists(QDir(s.program_folder).filePath(n("quvan.txt"))));
    msummery_ = new QCheckBox(QStringLiteral("سند خلاصه فقط بستانکار"), this);
    msummery_->setObjectName(n("msummery"));
    msummery_->setVisible(sales);
    top->addWidget(mquvan_, 1, 0, 1, 2);
    top->addWidget(msummery_, 1, 2, 1, 2);
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(n("Text1"));
    text1_->setReadOnly(true);
    if (treasury) {
        // The treasury generator keeps its long posting guide on a tab of its own.
        auto* check2 = new QCheckBox(
            QStringLiteral("در اسناد دريافت چك براي كليه وضعيتهايي كه سند صادر نگرديده سند توليد گردد"), this);
        check2->setObjectName(n("Check2"));
        top->addWidget(check2, 1, 0, 1, 4);
        top->setColumnStretch(5, 1);
    } else {
        text1_->setMaximumHeight(70);
        top->addWidget(text1_, 0, 4, 2, 1);
        top->setColumnStretch(4, 1);
    }
    v->addLayout(top);

    grid_ = new widgets::data_grid(this);
    // The refusals of amount_of() and decimal_of() carry this object name as their control, so
    // renaming the grid means changing them too.
    grid_->setObjectName(n("SSDBGrid1"));
    grid_->set_columns(kind_ == generator_kind::treasury ? treasury_columns() : draft_columns());
    // A centre, project, debit, credit or currency figure of 0 shows as an empty cell.
    grid_->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        static const QStringList zero_shows_empty = {QStringLiteral("center"), QStringLiteral("projeh"),
                                                     QStringLiteral("debit"),  QStringLiteral("credit"),
                                                     QStringLiteral("dollar"), QStringLiteral("dollar_change")};
        if (!zero_shows_empty.contains(column)) return;
        bool number = false;
        const double v = QString(look.text).remove(u',').trimmed().toDouble(&number);
        if (number && v == 0) look.text.clear();
    });
    grid_->set_enter_as_tab(true);
    grid_->set_shows_position(true);
    // The number parts are cut from the account code again in draft_rows(), so typing over them
    // would be lost, and the source serial ties a line to its document. Both are therefore locked.
    for (const char* c : {"zavlin", "kharid", "number1", "number2", "number3", "number4"})
        grid_->set_column_locked(n(c), true);
    if (purchase) {
        // A purchase line names its source document in `kharid`, unseen; the draft shows the codes
        // without their names, and the account code's class, group, ledger and subsidiary parts.
        for (const char* c : {"zavlin", "hasab_name", "taf_name"}) grid_->set_column_visible(n(c), false);
        for (const char* c : {"number1", "number2", "number3", "number4"}) {
            grid_->set_column_width(n(c), 40);
            grid_->set_column_visible(n(c), true);
        }
        if (purchase_returns) grid_->set_caption(n("check"), n("check"));
    }
    if (sales) {
        // The sales draft shows the codes without their names.
        grid_->set_column_format(n("dollar"), QStringLiteral("###,###"));
        for (const char* c : {"hasab_name", "taf_name"}) grid_->set_column_visible(n(c), false);
    }
    if (returns || deductions) {
        // The return and deductions generators' draft: the codes without their names and without
        // the sales generator's date and line columns; `check` is a plain text column of its own
        // caption.
        for (const char* c : {"hasab_name", "taf_name", "date", "radif", "nagad", "no_nagad"})
            grid_->set_column_visible(n(c), false);
        grid_->set_caption(n("check"), n("check"));
    }
    if (treasury) {
        // A treasury line's cheque or slip number is written as it was built, unseen.
        grid_->set_column_visible(n("zavlin"), false);
        grid_->set_column_visible(n("check"), false);
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(n("SSTab1"));
        tabs->addTab(grid_, QStringLiteral("رديف اسناد"));
        tabs->addTab(text1_, QStringLiteral("راهنماي توليد سند"));
        v->addWidget(tabs, 1);
    } else {
        v->addWidget(grid_, 1);
    }
    taken_grid_ = new widgets::data_grid(this);
    taken_grid_->setObjectName(n("SSDBGrid2"));
    // Treasury rows come ready-made from source_.own.marked() and need its six columns. The other
    // kinds get two cells from show_draft(), a serial and an empty text.
    if (treasury)
        taken_grid_->set_columns(
            {widgets::make_column("nagad", QStringLiteral("سريال"), 80), widgets::make_column("no_nagad", {}, 0, false),
             widgets::make_column("situation", {}, 0, false), widgets::make_column("radif", {}, 0, false),
             widgets::make_column("hasab", {}, 0, false), widgets::make_column("check", {}, 0, false)});
    else
        taken_grid_->set_columns({widgets::make_column("anbar", QStringLiteral("سريال"), 80),
                                  widgets::make_column("no_anbar", {}, 0, false)});
    taken_grid_->set_read_only(true);
    // The treasury generator shows the keys its lines came from under their caption; the other
    // drafts keep them unseen.
    if (treasury) {
        v->addWidget(new QLabel(QStringLiteral("توليد سند حسابداري"), this));
    } else {
        taken_grid_->setVisible(false);
    }
    v->addWidget(taken_grid_);

    auto* sums = new QHBoxLayout;
    sums->addStretch(1);
    sums->addWidget(widgets::caption_label(this, "Label2", QStringLiteral("جمع بدهكار")));
    // The treasury generator shows its totals as 0 until it builds.
    sum_debit_ = widgets::caption_label(this, "sum_debit1", treasury ? QStringLiteral("0") : QString());
    sum_debit_->setMinimumWidth(110);
    sums->addWidget(sum_debit_);
    sums->addWidget(widgets::caption_label(this, "Label3", QStringLiteral("جمع بستانكار")));
    sum_credit_ = widgets::caption_label(this, "sum_credit1", treasury ? QStringLiteral("0") : QString());
    sum_credit_->setMinimumWidth(110);
    sums->addWidget(sum_credit_);
    // The names of the current row's accounts and centre.
    auto* name_boxes = new QHBoxLayout;
    // show_names() finds these four boxes by object name and uses the pointers without a test, so
    // a name changed here must be changed there as well.
    for (const char* name : {"col_name", "moein_name", "taf_name", "center_name"}) {
        auto* e = widgets::read_only_box(this, name);
        name_boxes->addWidget(e);
    }
    sums->insertLayout(0, name_boxes, 3);
    v->addLayout(sums);

    // Two rows, so that the long captions keep their whole text in the screen's width: the
    // voucher's own commands above, the line tools below.
    auto* buttons = new QHBoxLayout;
    auto* line_tools = new QHBoxLayout;
    auto* build_b = widgets::push_button(this, "Command1", QStringLiteral("ايجاد سند حسابداري"));
    auto* summary_b = widgets::push_button(this, "SSCommand1", QStringLiteral("تبديل به سند خلاصه"));
    auto* post_b = widgets::push_button(this, "Command2", QStringLiteral("انتقال اطلاعات به سيستم حسابداري مالي"));
    auto* remove_b =
        widgets::push_button(this, "SSoleDBCommand1",
                             QStringLiteral("حذف مراکز و پروژه ها و قراردادها در صورت عدم مرتبط بودن با حساب معين"));
    auto* insert_b = widgets::push_button(this, "insert_row", QStringLiteral("درج رديف"));
    auto* delete_b = widgets::push_button(this, "del_row", QStringLiteral("حذف رديف"));
    for (QPushButton* b : {build_b, summary_b, post_b}) buttons->addWidget(b);
    for (QPushButton* b : {insert_b, delete_b, remove_b}) line_tools->addWidget(b);
    // Which document the button opens is decided in open_document(). The two return kinds get no
    // button.
    if (treasury) {
        auto* document_b = widgets::push_button(this, "m_sanad", QStringLiteral("سند نقدينگي"));
        buttons->addWidget(document_b);
        widgets::show_list_picture(document_b, {"ImageList1", 19});
        connect(document_b, &QPushButton::clicked, this,
                [this] { guarded(this, n("m_sanad"), [this] { open_document(); }); });
    } else if (sales || deductions) {
        auto* document_b = widgets::push_button(this, "m_sanad", QStringLiteral("سند فروش"));
        buttons->addWidget(document_b);
        widgets::show_list_picture(document_b, {"ImageList1", 12});
        connect(document_b, &QPushButton::clicked, this,
                [this] { guarded(this, n("m_sanad"), [this] { open_document(); }); });
    } else if (purchases) {
        auto* document_b = widgets::push_button(this, "m_sanad", QStringLiteral("سند خريد"));
        buttons->addWidget(document_b);
        connect(document_b, &QPushButton::clicked, this,
                [this] { guarded(this, n("m_sanad"), [this] { open_document(); }); });
    }
    if (sales || returns || deductions || treasury) {
        widgets::show_list_picture(insert_b, {"ImageList1", 5});
        widgets::show_list_picture(delete_b, {"ImageList1", 4});
    }
    buttons->addStretch(1);
    line_tools->addStretch(1);
    v->addLayout(buttons);
    v->addLayout(line_tools);

    // Several of these methods stop by throwing a refusal, so the buttons call them through
    // guarded() instead of being connected to them directly.
    connect(build_b, &QPushButton::clicked, this, [this] { guarded(this, n("Command1"), [this] { build(); }); });
    connect(summary_b, &QPushButton::clicked, this, [this] { guarded(this, n("SSCommand1"), [this] { summarise(); }); });
    connect(post_b, &QPushButton::clicked, this, [this] {
        guarded(this, n("Command2"), [this] {
            // close() also runs closeEvent(), which stores the chosen layout, and the widget is
            // deleted afterwards because of WA_DeleteOnClose. Nothing should use the screen after
            // this call. A post the user declines returns false and leaves the draft open.
            if (post()) close();
        });
    });
    connect(remove_b, &QPushButton::clicked, this,
            [this] { guarded(this, n("SSoleDBCommand1"), [this] { remove_codes(); }); });
    connect(insert_b, &QPushButton::clicked, this, [this] {
        // Without a current row the index is negative, and the new line then goes in at the top.
        guarded(this, n("insert_row"), [this] { grid_->insert_row(std::max(0, grid_->current_row())); });
    });
    connect(delete_b, &QPushButton::clicked, this, [this] { guarded(this, n("del_row"), [this] { delete_rows(); }); });
    // Connected before the load below, so restoring a stored layout can also run this with
    // `chosen` true. The load ends with show_layout_text(false) to put back the text for a layout
    // the user has not picked.
    connect(layout_, &QComboBox::currentTextChanged, this, [this] { show_layout_text(true); });
    // The deductions voucher has one layout: picking it again still explains it.
    if (kind_ == generator_kind::deductions)
        connect(layout_, &QComboBox::activated, this, [this] { show_layout_text(true); });
    connect(grid_, &widgets::data_grid::row_column_changed, this,
            [this] { guarded(this, n("SSDBGrid1"), [this] { show_names(); }); });

    guarded(this, n("load"), [&] {
        // The deductions generator shares the sales generator's layout file, while each purchase
        // kind uses its own object name. When the file is absent, the columns as set up above are
        // what gets saved, so this step has to follow all the column changes.
        const QString grd = widgets::grid_layout_file::find(
            s_.layout_report_folder, (returns    ? n("sale_sanad_return_generate")
                                      : treasury ? n("nagad_sanad_generate")
                                      : purchase ? objectName()
                                                 : n("sale_sanad_generate")) +
                                         n(".grd"));
        if (!s_.layout_report_folder.isEmpty()) {
            // Without the file the treasury grid keeps its designed layout; the others write it.
            if (QFile::exists(grd))
                grid_->load_layout(grd);
            else if (!treasury && QDir().mkpath(s_.layout_report_folder))
                grid_->save_layout(grd);
        }
        db::connection& c = *s_.conn;
        // Read before any draft can exist: build(), draft_rows() and show_names() all use
        // setup_.col_width to split account codes.
        setup_ = read_voucher_setup(c, s_.company);
        // A default that only the deductions generator keeps; the branches below replace it with
        // the stored layout for the other kinds.
        layout_->setCurrentIndex(0);
        if (treasury) {
            // The stored pattern is shown as it is, an empty one included.
            const QString stored = source_.own.read_layout ? source_.own.read_layout(c, s_.company) : QString();
            if (layout_->findText(stored) < 0) layout_->addItem(stored);
            layout_->setCurrentIndex(layout_->findText(stored));
        } else if (purchase) {
            // The method is shared by the purchase and purchase-return generators.
            const QString stored = read_kharid_voucher_settings(c, s_.company).no_sanad;
            if (layout_->findText(stored) < 0 && !stored.isEmpty()) layout_->addItem(stored);
            // An empty stored method adds no entry. If findText() then gives -1, the box stands on
            // nothing and build() refuses until a method is picked.
            layout_->setCurrentIndex(layout_->findText(stored));
        } else if (kind_ != generator_kind::deductions) {
            const generator_settings g = read_generator_settings(c, s_.company);
            // The remembered layout may be one this box does not list (the two generators share it).
            // The return generator shows it as the box's text only, so that its list keeps its two
            // entries.
            if (returns && layout_->findText(g.no_sanad) < 0 && !g.no_sanad.isEmpty()) {
                // The order matters: lineEdit() exists only once the box is editable, and
                // setEditText() has no effect before that. The read-only line edit then keeps the
                // user from typing, while currentText() still returns the remembered name for
                // build() and store_settings().
                layout_->setCurrentIndex(-1);
                layout_->setEditable(true);
                layout_->lineEdit()->setReadOnly(true);
                layout_->setEditText(g.no_sanad);
            } else {
                if (layout_->findText(g.no_sanad) < 0 && !g.no_sanad.isEmpty()) layout_->addItem(g.no_sanad);
                layout_->setCurrentIndex(layout_->findText(g.no_sanad));
            }
            // The flag is read for sales and returns alike, but only the sales generator may turn
            // the box on, since it is hidden elsewhere.
            msummery_->setChecked(sales && g.summery);
        }
        // Runs last among the layout steps so that it overrides the text set by the change signal
        // while the stored layout was being selected.
        show_layout_text(false);
        date_->set_date_text(default_voucher_date(c, s_.company));
    });
    bind_pickers();
}

// Explains the current layout in the text box. `chosen` tells a pick by the user from the state
// after loading, and the purchase, sales and deductions texts depend on it.
void sale_sanad_generate::show_layout_text(bool chosen) {
    const int l = layout_number(layout_->currentText());
    if (purchase()) {
        text1_->setPlainText(kharid_method_text(l, kind_ == generator_kind::purchase_returns, chosen));
    } else if (kind_ == generator_kind::treasury) {
        // The treasury guide does not depend on the layout, so it is fetched once and kept;
        // changing the layout finds the text already there.
        if (text1_->toPlainText().isEmpty() && source_.own.guide) text1_->setPlainText(source_.own.guide());
    } else if (kind_ == generator_kind::returns)
        text1_->setPlainText(return_layout_text(l));
    else if (kind_ == generator_kind::sales)
        text1_->setPlainText(sale_layout_text(l, chosen));
    else  // the deductions voucher: the rule of the buyer's detail until its layout is picked
        text1_->setPlainText(chosen && l == 1
                                 ? QStringLiteral(" کد تفصيلي حريدار و معين تشخيص حساب بدهکاران تجاري - حساب معين و تفصيلي "
                                                  "مرکز فروش بستانکار - ارزش افزوده ( عوارض و ماليات ) بستانکار - معين و "
                                                  "تفصيلي تخفيفات رديفي بدهکار و کليه عوارض زير فاکتور به مانند حمل و نقل "
                                                  "و نصب و راه اندازي و تخفيفات متناسب با ماهيت منفي و مثبت بودن آنها "
                                                  "بدهکار و يا بستانکار ميشوند  ")
                                 : QStringLiteral("براي جايگزين نمودن تفصيلي خريدار به جاي تفصيلي کسورات قانوني بايد "
                                                  "کسورات قانوني داراي تفصيلي باشد و در تنظيمات فروش جايگزيني انتخاب "
                                                  "شده باشد "));
}

// Rebuilds the draft from the cells, with whatever the user typed, inserted or deleted. The first
// amount that does not parse throws, so callers get either all rows or none. Fields not read here,
// such as `no_dabir`, keep the defaults of draft_row.
std::vector<draft_row> sale_sanad_generate::draft_rows() const {
    std::vector<draft_row> rows;
    rows.reserve(size_t(grid_->row_count()));
    for (int i = 0; i < grid_->row_count(); ++i) {
        auto t = [&](const char* c) { return grid_->text(i, n(c)); };
        draft_row r;
        r.num_hasab = t("num_hasab");
        r.number5 = t("number5");
        r.center = t("center");
        r.projeh = t("projeh");
        r.desc = t("desc");
        r.debit = amount_of(grid_, i, "debit");
        r.credit = amount_of(grid_, i, "credit");
        r.dollar = decimal_of(grid_, i, "dollar");
        r.no_dollar = t("no_dollar");
        r.dollar_change = amount_of(grid_, i, "dollar_change");
        // Mirrors cells_of(): the purchase kinds keep the source serial in `kharid`, the others in
        // `zavlin`. Empty or non-numeric text gives 0, which stands for no source.
        r.zavlin = t(purchase() ? "kharid" : "zavlin").trimmed().toLongLong();
        r.gharar = t("gharar");
        r.check = t("check");
        r.date = t("date");
        r.nagad = t("nagad").trimmed().toLongLong();
        r.no_nagad = t("no_nagad").trimmed().toInt();
        // Level parts follow the account code as it now stands (the user may have changed it).
        cut_levels(r, setup_.col_width);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Replaces the whole grid with the given draft. Painting is off while rows and names are filled
// in, and the totals come last because they are added up from the finished cells.
void sale_sanad_generate::show_draft(const draft_voucher& d) {
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const draft_row& r : d.rows)
        grid_->add_row(kind_ == generator_kind::treasury ? treasury_cells_of(r) : cells_of(r, purchase()));
    fill_names();
    grid_->set_redraw(true);
    // Kept outside the grid, so that editing or deleting lines does not change which documents the
    // post is told about.
    taken_ = d.taken;
    if (kind_ == generator_kind::treasury) {
        // A treasury draft arrives with an empty `taken`; its keys are asked from the source
        // instead, after the build has run.
        show_keys();
    } else {
        taken_grid_->clear_rows();
        for (qint64 s : taken_) taken_grid_->add_row({QString::number(s), QString()});
    }
    if (grid_->row_count() > 0) grid_->set_current(0, n("num_hasab"));
    show_totals();
}

void sale_sanad_generate::show_keys() {
    taken_grid_->clear_rows();
    if (source_.own.marked)
        for (const QStringList& row : source_.own.marked()) taken_grid_->add_row(row);
}

// Opens the document behind the current line. The row is checked first because the grid may be
// empty or have no current row, and an absent callback makes the button do nothing.
void sale_sanad_generate::open_document() {
    const int row = grid_->current_row();
    if (purchase() || kind_ == generator_kind::sales || kind_ == generator_kind::deductions) {
        if (row < 0 || row >= grid_->row_count() || !source_.open_source) return;
        // A summary row names no invoice.
        const qint64 serial = grid_->text(row, n(purchase() ? "kharid" : "zavlin")).trimmed().toLongLong();
        if (serial != 0) source_.open_source(serial);
        return;
    }
    if (row < 0 || row >= grid_->row_count() || !source_.open_treasury_document) return;
    const qint64 serial = grid_->text(row, n("nagad")).trimmed().toLongLong();
    const int kind = grid_->text(row, n("no_nagad")).trimmed().toInt();
    // Both parts of the key are needed. A line with nagad 58 and an empty no_nagad reads as kind
    // 0, outside 1 to 4, and opens nothing.
    if (serial != 0 && kind >= 1 && kind <= 4) source_.open_treasury_document(serial, kind);
}

// Looks up the names for the current line in the database each time the row or column changes.
// Without a valid row the names stay empty, so the boxes are cleared instead of showing the
// previous line.
void sale_sanad_generate::show_names() {
    const int row = grid_->current_row();
    row_names names;
    if (row >= 0 && row < grid_->row_count()) {
        draft_row r;
        r.num_hasab = grid_->text(row, n("num_hasab"));
        r.number5 = grid_->text(row, n("number5"));
        r.center = grid_->text(row, n("center"));
        names = read_row_names(*s_.conn, s_.company, r, setup_.col_width);
    }
    findChild<QLineEdit*>(n("col_name"))->setText(names.col_name);
    findChild<QLineEdit*>(n("moein_name"))->setText(names.moein_name);
    findChild<QLineEdit*>(n("taf_name"))->setText(names.taf_name);
    findChild<QLineEdit*>(n("center_name"))->setText(names.center_name);
}

void sale_sanad_generate::show_totals() {
    draft_totals t;
    for (int i = 0; i < grid_->row_count(); ++i) {
        // A cell that does not parse adds nothing, so the totals can be shown for a half-edited
        // grid: debits of 1000, x and 500 sum to 1500. The strict reading happens in draft_rows().
        t.debit += core::money::parse(grid_->text(i, n("debit")).trimmed()).value_or(core::money());
        t.credit += core::money::parse(grid_->text(i, n("credit")).trimmed()).value_or(core::money());
    }
    const QString pattern = QStringLiteral("###,###");
    sum_debit_->setText(widgets::format_number(QString::number(t.debit.rials()), pattern));
    sum_credit_->setText(widgets::format_number(QString::number(t.credit.rials()), pattern));
}

// Builds a new draft from the opener's documents and replaces the grid with it. Every refusal
// comes before show_draft(), so a failed or stopped build leaves the earlier draft and its keys in
// place.
void sale_sanad_generate::build() {
    const QString layout = layout_->currentText().trimmed();
    db::connection& c = *s_.conn;
    // The treasury draft comes whole from its own callback, without the progress window used
    // below, and without that callback it is empty.
    if (kind_ == generator_kind::treasury) {
        if (layout.isEmpty()) throw refusal(QStringLiteral(" نوع سند مشخص نشده است "), n("no_sanad"));
        draft_voucher d;
        if (source_.own.build) d.rows = source_.own.build(c, s_.company, layout, setup_.col_width);
        show_draft(d);
        return;
    }
    if (layout.isEmpty()) throw refusal(worded(QStringLiteral(" لطفا نوع سند توليد شده را مشخص نماييد ")), n("no_sanad"));
    draft_voucher d;
    // The purchase side's listed lines, refused before anything is read when an invoice among them
    // changed since it was listed.
    db::row_set purchase_listed;
    // The listed lines are taken once, and the same copy is both checked for changes and used to
    // read the documents, so the two cannot disagree about what was listed.
    if (purchase()) {
        purchase_listed = source_.listed ? source_.listed() : db::row_set();
        refuse_changed_since_listed(purchase_listed);
    }
    // The documents are read in blocks with a stop button; stopped, the grid keeps what it showed.
    const bool ran = library::run_with_progress(
        this, worded(QStringLiteral(" توليد سند حسابداري ")), [&](const library::progress_report& report) {
            // Each branch only fills the local draft. Nothing on the screen changes inside this
            // callback, which is what lets a stopped run be dropped.
            if (purchase()) {
                const bool returns = kind_ == generator_kind::purchase_returns;
                const std::vector<kharid_source_document> docs =
                    read_kharid_sources(c, s_.company, purchase_listed, returns, report);
                const kharid_voucher_settings settings = read_kharid_voucher_settings(c, s_.company);
                d = returns ? build_kharid_return_draft(docs, settings, layout_number(layout), setup_.col_width)
                            : build_kharid_draft(docs, settings, layout_number(layout),
                                                 mquvan_->isVisible() && mquvan_->isChecked(), setup_.col_width);
            } else if (kind_ == generator_kind::deductions) {
                // The deductions come from the opener as rows and no documents are read, so the
                // progress report is not passed on here.
                d = build_deduction_draft(source_.deductions ? source_.deductions() : std::vector<deduction_row>{},
                                          read_deduction_settings(c, s_.company), setup_.col_width);
            } else {
                // Sales and returns share the list and the voucher settings and differ in how the
                // documents are read and the lines built. Only the sales builder takes the mquvan
                // choice.
                const std::vector<listed_document> listed =
                    listed_documents(source_.listed ? source_.listed() : db::row_set());
                const sale_voucher_settings settings = read_sale_voucher_settings(c, s_.company);
                const std::vector<source_document> docs = kind_ == generator_kind::sales
                                                              ? read_sale_sources(c, s_.company, listed, report)
                                                              : read_return_sources(c, s_.company, listed, report);
                d = kind_ == generator_kind::sales
                        ? build_sale_draft(docs, settings, layout_number(layout),
                                           mquvan_->isVisible() && mquvan_->isChecked(), setup_.col_width)
                        : build_return_draft(docs, settings, layout_number(layout), setup_.col_width);
            }
        });
    if (!ran) {
        active_prompts().message(this, worded(QStringLiteral(" توليد سند حسابداري متوقف گرديد و سندي ساخته نشد ")));
        return;
    }
    show_draft(d);
}

// Applies to purchase invoices only; for purchase returns it does nothing. The refusal text is
// made from the serials found changed.
void sale_sanad_generate::refuse_changed_since_listed(const db::row_set& listed) {
    if (kind_ != generator_kind::purchases) return;
    const std::vector<qint64> changed = reports::kharid_listed_changed(*s_.conn, s_.company, listed);
    if (!changed.empty()) throw refusal(reports::kharid_listed_changed_text(changed));
}

// Condenses the lines now in the grid, edits included, without reading the source documents again.
// A cell that does not parse throws before the grid is touched.
void sale_sanad_generate::summarise() {
    const auto [from, to] = source_.period ? source_.period() : std::pair<QString, QString>();
    draft_voucher d;
    // The summary still stands for the same documents, so their keys are carried over;
    // show_draft() would otherwise store an empty list and the post would lose them.
    d.taken = taken_;
    const std::vector<draft_row> rows = draft_rows();
    if (kind_ == generator_kind::treasury)
        d.rows = source_.own.summarise ? source_.own.summarise(rows, from, to) : rows;
    else if (kind_ == generator_kind::purchases)
        d.rows = accounting::summarise(rows, false, kharid_summary_text(from, to));
    else if (kind_ == generator_kind::purchase_returns)
        d.rows = summarise_returns(rows, kharid_summary_text(from, to));
    else if (kind_ == generator_kind::sales)
        d.rows = accounting::summarise(rows, msummery_->isChecked(), summary_period_text(from, to));
    else if (kind_ == generator_kind::returns)
        d.rows = summarise_returns(rows, summary_period_text(from, to));
    else
        d.rows = summarise_returns(rows, QStringLiteral(" اسناد کسورات قانوني از تاريخ ") + from + QStringLiteral(" تا ") + to);
    // The purchase side goes on showing the totals of the lines as built.
    const QString debit_shown = sum_debit_->text(), credit_shown = sum_credit_->text();
    show_draft(d);
    if (purchase()) {
        sum_debit_->setText(debit_shown);
        sum_credit_->setText(credit_shown);
    }
}

// Checks the draft, asks the user, then writes the voucher. It returns true only after the voucher
// is written; a "no" returns false, and failed checks or failed writes throw. The draft, layout
// and date are read once at the top, so what was checked is also what is posted.
bool sale_sanad_generate::post() {
    db::connection& c = *s_.conn;
    draft_voucher d;
    d.rows = draft_rows();
    d.taken = taken_;
    const QString layout = layout_->currentText();
    const QString date = date_->date_text();
    std::optional<draft_failure> failure;
    {
        // The grid draws again however the checks end (a failed read of the chart included).
        grid_->set_redraw(false);
        // The guard ends with this block, so the grid paints again before the failing line is
        // selected or the question is shown.
        const auto redraw = qScopeGuard([this] { grid_->set_redraw(true); });
        const voucher_chart chart = read_voucher_chart(c, s_.company);
        // A treasury source without a check callback counts as having no failure. The other kinds
        // share one check and differ in the wording of its messages.
        failure = kind_ == generator_kind::treasury
                      ? (source_.own.check ? source_.own.check(layout, date, d.rows, chart, setup_.col_width)
                                           : std::optional<draft_failure>())
                      : check_draft(layout, date, d.rows, chart, setup_.col_width,
                                    purchase() ? draft_wording::purchase : draft_wording::sales);
    }
    // The treasury draft's lines are read through to the last one; the grid then stands on its first
    // line again, whether the balance or the question stops the post.
    const bool lines_read = !failure || failure->message == unbalanced_message(draft_wording::treasury);
    // Stays in the column the user was in and falls back to the account code when there is none.
    if (kind_ == generator_kind::treasury && lines_read && grid_->row_count() > 0)
        grid_->set_current(0, grid_->current_column().isEmpty() ? n("num_hasab") : grid_->current_column());
    if (failure) {
        // A row of 0 or more points at the refused line; a negative row means the refusal concerns
        // the header.
        if (failure->row >= 0) grid_->set_current(failure->row, n("num_hasab"));
        // A refused line keeps the grid on its cell; only the header's refusals go to the kind or the date
        // (a line's description may hold the same words).
        const bool header = failure->row < 0;
        const QString focus = header && failure->message.contains(QStringLiteral("نوع سند"))     ? n("no_sanad")
                              : header && failure->message.contains(QStringLiteral("تاريخ سند")) ? n("mdate")
                                                                                                 : QString();
        throw refusal(failure->message, focus);
    }
    const bool treasury = kind_ == generator_kind::treasury;
    // Asked only when the checks have passed, and before anything is written, so answering no
    // leaves nothing to undo.
    if (!active_prompts().yes_no(this, treasury ? QStringLiteral("اشکال تايپي وجود ندارد\r\rآيا مايليد سند صادر گردد")
                                                : worded(QStringLiteral(" اشکال تايپي وجود ندارد ..... آيا مايليد سند صادر گردد "))))
        return false;
    if (treasury) {
        if (!source_.own.post) return false;
        generator_context t;
        t.company = s_.company;
        t.user_name = s_.user_name;
        t.user_serial = s_.user_serial;
        t.setup = setup_;
        t.rights = rights_guard::of(s_);
        // The callback supplies what post_draft() needs for the treasury kind. posted_ is set on
        // the next line, so a post that throws leaves it as it was.
        const documents::voucher_number num = post_draft(c, source_.own.post(t, layout, date, d.rows));
        posted_ = true;
        active_prompts().notice(this, QStringLiteral("سند شماره %1 با شماره پيگيري %2 ايجاد گرديد")
                                          .arg(QString::number(num.serial), QString::number(num.paygir)));
        return true;
    }
    generator_context g;
    g.company = s_.company;
    g.user_name = s_.user_name;
    g.user_serial = s_.user_serial;
    g.setup = setup_;
    g.rights = rights_guard::of(s_);
    if (kind_ == generator_kind::deductions) {
        const std::vector<qint64> listed = source_.listed_serials ? source_.listed_serials() : std::vector<qint64>{};
        // The serials need not be in order: 12, 5, 9 give 5 as first and 12 as last. With an empty
        // list both keep their defaults, since min_element would return the end iterator, which
        // must not be dereferenced.
        if (!listed.empty()) {
            g.first_listed = *std::min_element(listed.begin(), listed.end());
            g.last_listed = *std::max_element(listed.begin(), listed.end());
        }
    } else {
        const db::row_set listed = source_.listed ? source_.listed() : db::row_set();
        // Checked inside the post's transaction, so that an invoice changed after the draft was
        // built is seen.
        if (kind_ == generator_kind::purchases) {
            const int company = s_.company;
            // Holds its own copies of the list and company and uses the connection it is handed,
            // so the check sees the data of the transaction it runs in and does not depend on this
            // widget.
            g.verify = [listed, company](db::connection& conn) {
                purchase::refuse_kharid_changed_since_listed(conn, company, listed);
            };
        }
        // Gives the context the lowest and highest listed serial, whatever order the opener shows
        // them in.
        std::tie(g.first_listed, g.last_listed) = serial_range(listed);
        // Optional: of the sources registered below, the two purchase ones supply it. It runs
        // before the post, so the opener's list is sorted even if the post then fails.
        if (source_.sort_listed) source_.sort_listed();
    }
    const documents::voucher_number num = post_draft(c, generator_post(kind_, g, layout, date, d));
    posted_ = true;
    active_prompts().notice(this, posted_notice(num));
    return true;
}

void sale_sanad_generate::remove_codes() {
    // The question comes first, so it is also asked for an empty grid; the row count then ends the
    // method before anything is read.
    if (!active_prompts().yes_no(this, worded(QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) || grid_->row_count() == 0)
        return;
    std::vector<draft_row> rows = draft_rows();
    // The result is the index of the line where the removal had to stop, or nothing if it went
    // through.
    const std::optional<int> stopped = remove_unaccepted_codes(rows, read_voucher_chart(*s_.conn, s_.company));
    const int done = stopped ? *stopped : int(rows.size());
    grid_->set_redraw(false);
    for (int i = 0; i < done; ++i) {
        const draft_row& r = rows[size_t(i)];
        grid_->set_text(i, n("center"), r.center);
        grid_->set_text(i, n("projeh"), r.projeh);
        grid_->set_text(i, n("gharar"), r.gharar);
        grid_->set_text(i, n("number5"), r.number5);
        // The detail name belongs to the code just removed, so it is cleared with it; a code that
        // stays keeps its name.
        if (r.number5.trimmed().isEmpty()) grid_->set_text(i, n("taf_name"), QString());
    }
    grid_->set_redraw(true);
    if (stopped) {
        grid_->set_current(*stopped, n("num_hasab"));
        throw refusal(worded(QStringLiteral(" حساب معين تعريف نشده است .... ادامه حذف امكان پذير نيست ")));
    }
    grid_->set_current(0, n("num_hasab"));
    active_prompts().notice(this, worded(QStringLiteral(" حذف انجام گرديد ")));
}

void sale_sanad_generate::delete_rows() {
    if (!active_prompts().yes_no(this, worded(QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")))) return;
    // Only the rows chosen whole go; the current cell alone chooses none.
    const QList<int> rows = grid_->chosen_rows();
    // Goes from the last chosen row to the first, so that removing one does not shift the indexes
    // still to come. With rows 2 and 5, removing 2 first would turn row 5 into row 4.
    for (auto r = rows.crbegin(); r != rows.crend(); ++r) grid_->remove_row(*r);
}

// Saves the layout for the next opening. The deductions generator has a single layout and stores
// nothing, and treasury goes through its own callback.
void sale_sanad_generate::store_settings() {
    if (kind_ == generator_kind::treasury) {
        if (source_.own.store_layout) source_.own.store_layout(*s_.conn, s_.company, layout_->currentText());
        return;
    }
    if (kind_ == generator_kind::deductions) return;
    if (purchase()) {
        store_kharid_method(*s_.conn, s_.company, layout_->currentText());
        return;
    }
    // Returns have no summary box, so they pass nullopt and give no value of their own for that
    // shared setting.
    store_generator_settings(*s_.conn, s_.company, layout_->currentText(),
                             kind_ == generator_kind::sales ? std::optional<bool>(msummery_->isChecked()) : std::nullopt);
}

// Runs on every close, including the one after a successful post, so the layout is remembered even
// when no voucher was made.
void sale_sanad_generate::closeEvent(QCloseEvent* e) {
    guarded(this, n("close"), [this] { store_settings(); });
    QWidget::closeEvent(e);
}

// Registers the factories that create the screens on demand. Each generator is tied to its opener
// by name, and its callbacks look the opener up when they are called, so no pointer to a screen
// that may close is kept.
void register_voucher_screens() {
    // The opener's from-date and to-date boxes, empty dates when it is not open.
    auto period_of = [](const char* opener) {
        // Captures only the pointer to the name, which stays valid because the callers pass string
        // literals; a temporary string would dangle by the time the period is read.
        return [opener] {
            QWidget* w = find_open_screen(n(opener));
            auto* d1 = w ? w->findChild<widgets::jalali_date_edit*>(n("mdate1")) : nullptr;
            auto* d2 = w ? w->findChild<widgets::jalali_date_edit*>(n("mdate2")) : nullptr;
            return std::pair<QString, QString>(d1 ? d1->date_text() : QStringLiteral("    /  /  "),
                                               d2 ? d2->date_text() : QStringLiteral("    /  /  "));
        };
    };
    // The sales invoice of a draft line, only for a user whose sales-invoice menu item is enabled.
    const auto open_sale = [](qint64 serial) {
        // The second test covers a program where the invoice screen was not registered; either
        // failure makes the button do nothing.
        if (!current_session().has_right(n("MENU_SALE_SANAD")) || !screen_registry::has(n("sale_sanad"))) return;
        open_named_screen_on(nullptr, n("sale_sanad"), QStringLiteral("فاكتور فروش"), serial);
    };
    screen_registry::add(n("sale_sanad_generate"), [period_of, open_sale](QWidget* p) {
        generator_source src;
        // The sales list is read through the session's connection rather than from an open grid,
        // unlike the other kinds here.
        src.listed = [] { return reports::last_sale_book_keys(*current_session().conn); };
        src.period = period_of("sale_book");
        src.open_source = open_sale;
        return new sale_sanad_generate(current_session(), generator_kind::sales, src, p);
    });
    screen_registry::add(n("sale_sanad_return_generate"), [period_of](QWidget* p) {
        generator_source src;
        // Reads the grid of the open returns screen each time it is called. With that screen
        // closed the list is empty and no documents are listed for the draft.
        src.listed = [] {
            QWidget* returns = find_open_screen(n("sale_return_old"));
            auto* grid = returns ? returns->findChild<widgets::data_grid*>(n("SSDBGrid4")) : nullptr;
            return grid ? grid->rows() : db::row_set();
        };
        src.period = period_of("sale_return_old");
        return new sale_sanad_generate(current_session(), generator_kind::returns, src, p);
    });
    screen_registry::add(n("kharid_sanad_generate"), [period_of](QWidget* p) {
        generator_source src;
        // The lines the open book lists, as it showed them: its query is not run again.
        src.listed = [] { return listed_rows(n("kharid_book"), n("SSDBGrid1")).value_or(db::row_set()); };
        src.sort_listed = [] { sort_listed_rows(n("kharid_book"), n("SSDBGrid1"), n("serial")); };
        src.period = period_of("kharid_book");
        src.open_source = [](qint64 serial) {
            // Only for a user whose purchase-invoice menu item is enabled.
            if (!current_session().has_right(n("MENU_KHARID_SANAD")) || !screen_registry::has(n("kharid_sanad"))) return;
            open_named_screen_on(nullptr, n("kharid_sanad"), QStringLiteral("فاكتور خريد"), serial);
        };
        return new sale_sanad_generate(current_session(), generator_kind::purchases, src, p);
    });
    screen_registry::add(n("kharid_sanad_return_generate"), [period_of](QWidget* p) {
        generator_source src;
        // Same pattern as for sales returns. No open_source is set, in line with this kind having
        // no document button.
        src.listed = [] {
            QWidget* returns = find_open_screen(n("kharid_return_old"));
            auto* grid = returns ? returns->findChild<widgets::data_grid*>(n("SSDBGrid4")) : nullptr;
            return grid ? grid->rows() : db::row_set();
        };
        src.sort_listed = [] { sort_listed_rows(n("kharid_return_old"), n("SSDBGrid4"), n("serial")); };
        src.period = period_of("kharid_return_old");
        return new sale_sanad_generate(current_session(), generator_kind::purchase_returns, src, p);
    });
    // The same class is registered under two names, and the second argument turns the second one
    // into the record of receipts.
    screen_registry::add(n("sale_hasab_menus"), [](QWidget* p) { return new sale_hasab_menus(current_session(), false, p); });
    screen_registry::add(n("sale_hasab_menus_Pay"),
                         [](QWidget* p) { return new sale_hasab_menus(current_session(), true, p); });
    register_kharid_hasab_menus();
    screen_registry::add(n("sale_sanad_generate_menus"), [](QWidget* p) {
        // The cast gives null when the register is not open or the found screen is of another
        // type, and that null is passed on to register_source().
        auto* opener = dynamic_cast<sale_hasab_menus*>(find_open_screen(n("sale_hasab_menus")));
        return new sale_sanad_generate(current_session(), generator_kind::deductions, register_source(opener), p);
    });
}

}  // namespace accounting
