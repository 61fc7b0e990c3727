/*
 * Holds the dialog that runs the commission calculation over a date range, the editor for band
 * tables, and the registration of the commission screens. The dialog checks its dates, asks for
 * confirmation and runs the calculation under a progress window that can stop it. The band table
 * editor is put together from three descriptions: the header fields, the band lines, and a record
 * source that connects loading, saving, deleting and listing to the database. The frame drives
 * these, and band_table_screen adds what is special to it, mainly keeping the two kind boxes and
 * the column captions in step.
 */
#include "salesmgmt/commission_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/notices.h"
#include "library/refusal.h"
#include "library/record_screen_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/core/money.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

const QString invalid_text = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// Zero is shown as an empty cell. Bounds of quantity tables pass through here too, because both
// kinds use the same two columns.
QString amount_text(qint64 v) {
    return v == 0 ? QString() : core::money::from_rials(v).format();
}

// The stored value counts hundredths of a percent and a rate counts units a hundred times finer:
// 1250 becomes 125000 units, which is 12.5 percent. The reader of the darsad column divides by the
// same 100, so the two must change together.
QString percent_text(hundredths v) {
    if (v == 0) return {};
    return core::rate::from_units(v * 100).format();
}

}  // namespace

// --- the run

commission_run_screen::commission_run_screen(session_state& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("sale_porsant_calc"));
    setWindowTitle(QStringLiteral("فرم محاسبه پورسانت فاكتورهاي فروش & فروش "));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    from_ = checked_date_box(this, "text3", date_check::on_leave);
    // The to-date is not checked on leaving: the run compares the dates.
    to_ = widgets::date_box(this, "text4");
    to_->set_check(widgets::jalali_date_edit::check::none);
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("mno"));
    // The order matters: run() takes index 1 as the second method and any other index as the
    // first.
    method_->addItems({QStringLiteral("نوع اول"), QStringLiteral("نوع دوم")});
    method_->setEditable(false);
    widgets::drop_typed_keys(method_);  // the method is only chosen from the list
    only_uncomputed_ =
        widgets::check_box(this, "monly_factor_ok", QStringLiteral("فقط براي مواردي که محاسبه انجام نشده"));
    last_factor_ = widgets::read_only_box(this, "Text1");
    last_date_ = widgets::read_only_box(this, "Text2");
    g->addWidget(new QLabel(QStringLiteral("پورسانت فروش از تاريخ"), this), 0, 0);
    g->addWidget(from_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("تا تاريخ"), this), 0, 2);
    g->addWidget(to_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("محاسبه ميگردد"), this), 0, 4);
    g->addWidget(new QLabel(QStringLiteral("روش محاسبه"), this), 1, 0);
    g->addWidget(method_, 1, 1);
    g->addWidget(only_uncomputed_, 1, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("آخرين فاكتور قطعي شده"), this), 2, 0);
    g->addWidget(last_factor_, 2, 1);
    g->addWidget(last_date_, 2, 3);
    v->addLayout(g);
    for (const auto& [name, text] :
         {std::pair{"Text5", QStringLiteral("محاسبه از تاريخ آخرين فاکتوري که محاسبه پورسانت شده تا آخرين فاکتور قطعي"
                                            " شده صورت ميگيرد")},
          std::pair{"Text6", QStringLiteral("توجه داشته باشيد فقط براي فاکتورهاي قطعي شده پورسانت محاسبه ميگردد")}}) {
        auto* note = widgets::caption_label(this, name, text);
        note->setWordWrap(true);
        v->addWidget(note);
    }
    auto* buttons = new QHBoxLayout;
    // The run and cancel buttons carry the confirm and cancel pictures, their words as tool tips.
    auto* ok = widgets::picture_button(this, "ok", widgets::picture::confirm, QString(), QStringLiteral("تاييد"));
    auto* cancel = widgets::picture_button(this, "ansaraf", widgets::picture::cancel, QString(), QStringLiteral("انصراف"));
    auto* help = widgets::push_button(this, "help", QStringLiteral("راهنماي نرم افزار"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("help"), [this] {
            s_.help_caption = windowTitle();
            s_.help_name = objectName();
            help_system h(this, s_.conn);
            show_form(&h);
        });
    });
    // Both dates come from one read, and the end date starts out equal to the date of the last
    // invoice. The boxes are set only after the read has returned, so a read that throws leaves
    // them untouched.
    guarded(this, objectName(), [this] {
        const commission_run_defaults d = read_commission_run_defaults(*s_.conn, s_.company);
        last_factor_->setText(d.last_factor);
        last_date_->setText(d.last_date);
        to_->set_date_text(d.last_date);
        from_->set_date_text(d.from_date);
    });
}

// Returns true only when the calculation ran to its end. The two flags live outside the guarded
// block so the result can be told afterwards: a refused date, a "no" to the question or an
// exception leaves both false, while stopping the progress window sets stopped.
bool commission_run_screen::run() {
    bool done = false, stopped = false;
    guarded(this, QStringLiteral("ok"), [&] {
        const QString from = from_->date_text(), to = to_->date_text();
        // The limit is the last invoice date as loaded when the dialog was built; it is not read
        // again here.
        if (const auto fault = check_commission_run(from, to, last_date_->text())) {
            active_prompts().message(this, *fault);
            return;
        }
        // Asked before the busy state begins, so answering "no" has nothing to undo.
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ") + QStringLiteral("\n\n") +
                                               QStringLiteral(" مقادير جديد جايگزين مقادير قبلي ميگردد ")))
            return;
        begin_busy();
        // The destructor ends the busy state on every way out of the block, an exception from the
        // run included. It must be declared after begin_busy() so that each end has its beginning.
        struct busy_end {
            ~busy_end() { end_busy(); }
        } busy;
        commission_run_request r;
        r.date_from = from;
        r.date_to = to;
        r.method = method_->currentIndex() == 1 ? commission_method::second : commission_method::first;
        r.only_uncomputed = only_uncomputed_->isChecked();
        // The run is one transaction: stopped from its progress window, it leaves every invoice
        // and the activity log as they were.
        stopped = !library::run_with_progress(
            this, QStringLiteral(" محاسبه پورسانت "), [&](const library::progress_report& report) {
                run_commission(*s_.conn, s_.company, rights_guard::of(s_), r, {s_.user_serial, s_.user_name}, report);
            });
        // Not reached when the run throws, so done stays false and neither of the notices below
        // appears.
        done = !stopped;
    });
    // Shown after the guarded block, when busy_end has already ended the busy state.
    if (stopped) active_prompts().notice(this, QStringLiteral(" محاسبه پورسانت متوقف گرديد و هيچ تغييري ذخيره نشد "));
    if (!done) return false;
    active_prompts().notice(this, QStringLiteral(" محاسبه پورسانت انجام گرديد "));
    // Only a finished run closes the dialog; after a refusal or a stop it stays open with the
    // dates and options as entered.
    accept();
    return true;
}

// --- the band tables

namespace {

// A text box kept without the blanks around it.
void show_text(QWidget* w, const QString& t) {
    // The cast is unchecked, here and in read_text(), so both helpers may be given only to fields
    // whose control is a QLineEdit.
    static_cast<QLineEdit*>(w)->setText(t);
}
QString read_text(QWidget* w) {
    return static_cast<QLineEdit*>(w)->text().trimmed();
}

// The kind boxes: `mno1` an amount table, `mno2` a quantity table (a table of neither kind reads
// as an amount table; check_band_table refuses it first).
const screen_description<band_table_record>& band_table_fields() {
    using R = band_table_record;
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid for the screens that use it.
    static const auto d =
        screen_description<R>(QStringLiteral("sale_porsant_matrix"), {})
            .number(QStringLiteral("mserial"), QStringLiteral("كد جدول"), &R::serial, {.length = 9, .shown_only = true})
            .custom(
                QStringLiteral("mname"), QStringLiteral("نام جدول"), control_kind::line,
                [](QWidget* w, const R& t) { show_text(w, t.name); }, [](QWidget* w, R& t) { t.name = read_text(w); },
                {.length = 30})
            .custom(
                QStringLiteral("mno1"), QStringLiteral(" جدول مبلغ"), control_kind::flag,
                [](QWidget* w, const R& t) {
                    // This only ticks and never unticks. Clearing the other box is left to
                    // set_kind(), which the screen connects to the toggled signal. A number other
                    // than 1 or 2 changes neither box.
                    if (t.no == 1) fields::put_flag(w, true);
                },
                [](QWidget*, R&) {})
            .custom(
                QStringLiteral("mno2"), QStringLiteral("جدول تعداد"), control_kind::flag,
                [](QWidget* w, const R& t) {
                    // The kind is read back from this box alone, ticked giving 2 and unticked
                    // giving 1, which is why the reader of mno1 does nothing.
                    if (t.no == 2) fields::put_flag(w, true);
                },
                [](QWidget* w, R& t) { t.no = fields::take_flag(w) ? 2 : 1; })
            .custom(
                QStringLiteral("MATTACH"), QStringLiteral("ملاحظات"), control_kind::line,
                [](QWidget* w, const R& t) { show_text(w, t.attach); },
                [](QWidget* w, R& t) { t.attach = read_text(w); }, {.length = 1000});
    return d;
}

// A band: from and to (rials or units) rounded to whole numbers and the percentage to two
// decimals, as the columns store them; a cell that holds no number is refused on the grid.
const line_description<commission_band>& band_lines() {
    using L = commission_band;
    // Makes the show and read functions for one bound, so that money1 and money2 follow the same
    // rules. The member pointer is captured by value because the functions live on in the
    // description after this helper is gone.
    const auto amount = [](qint64 L::*m) {
        return std::pair{std::function<QString(const L&)>([m](const L& b) { return amount_text(b.*m); }),
                         std::function<void(L&, const QString&)>([m](L& b, const QString& t) {
                             // A fraction is rounded to the whole number the column keeps.
                             qint64 v = 0;
                             // Halves go to the even neighbour: 2.5 is kept as 2 and 3.5 as 4. The
                             // band is assigned only after a successful parse, so a refused cell
                             // leaves its old value in place.
                             if (!core::detail::parse_fixed(t.trimmed(), 0, core::rounding::half_even, v, true))
                                 throw refusal(invalid_text, QStringLiteral("SSDBGrid2"));
                             b.*m = v;
                         })};
    };
    // The lambda is called on the spot, and only once, to fill the static description.
    static const auto d = [&] {
        line_description<L> l(QStringLiteral("sale_porsant_matrix"), {});
        const auto [show1, read1] = amount(&L::money1);
        const auto [show2, read2] = amount(&L::money2);
        l.custom(QStringLiteral("money1"), QStringLiteral("از مبلغ"), show1, read1,
                 {.width = 140, .format = QStringLiteral("###,###,###"), .figure = true});
        l.custom(QStringLiteral("money2"), QStringLiteral("تا مبلغ"), show2, read2,
                 {.width = 140, .format = QStringLiteral("###,###,###"), .figure = true});
        l.custom(
            QStringLiteral("darsad"), QStringLiteral("درصد"), [](const L& b) { return percent_text(b.darsad); },
            [](L& b, const QString& t) {
                // Parsed at the finer scale of a rate, then rounded to hundredths, halves to even:
                // 12.345 is 123450 units, divided by 100 gives 1234.5, and 1234 is stored, shown
                // again as 12.34.
                const auto p = core::rate::parse(t.trimmed());
                if (!p) throw refusal(invalid_text, QStringLiteral("SSDBGrid2"));
                qint64 h = 0;
                core::detail::divide_rounded(__int128(p->units()), 100, core::rounding::half_even, h);
                b.darsad = h;
            },
            {.width = 80, .format = QStringLiteral("##.##"), .figure = true});
        return l;
    }();
    return d;
}

// Ties the frame's record operations to the band table queries. The lambdas hold the session by
// reference, so it must outlive the screen that owns this source.
record_source<band_table_record> band_table_source(session_state& s) {
    record_source<band_table_record> src;
    use_numbered_navigation<band_table_record>(
        src, [&s] { return first_band_table(*s.conn, s.company); }, [&s] { return last_band_table(*s.conn, s.company); });
    // The code travels as text. Text that is not a number turns into 0 here.
    src.load = [&s](const QString& code) { return load_band_table(*s.conn, s.company, code.toLongLong()); };
    src.code = [](const band_table_record& t) { return QString::number(t.serial); };
    // t carries what was entered, shown the record it was entered over. The serial and the loaded
    // state are taken from shown, not from t; a new table is sent with serial 0. A result of 0 is
    // passed on as no code, and any other result becomes the code of the saved record.
    src.save = [&s](const band_table_record& t, const band_table_record& shown, bool adding) {
        band_table_record w = t;
        w.serial = adding ? 0 : shown.serial;
        w.loaded = shown.loaded;
        const qint64 saved = save_band_table(*s.conn, s.company, w, {s.user_serial, s.user_name}, rights_guard::of(s));
        return saved == 0 ? std::nullopt : std::optional<QString>(QString::number(saved));
    };
    src.remove = [&s](const band_table_record& shown) {
        delete_band_table(*s.conn, s.company, shown.loaded, {s.user_serial, s.user_name}, rights_guard::of(s));
    };
    // A rule number of 0 means that no rule uses the table. Otherwise the number goes into the
    // text that tells the user which rule does.
    src.in_use = [&s](const band_table_record& shown) -> std::optional<QString> {
        const qint64 rule = rule_using_band_table(*s.conn, s.company, shown.serial);
        if (rule == 0) return std::nullopt;
        return band_table_in_use_text(rule);
    };
    // Rebuilds the rows with trimmed names and with the serial as text, the same form that
    // src.code gives and src.load takes. The column names must match those of the list grid and
    // the key column given to use_list_tab().
    src.list = [&s] {
        db::row_set rows = band_table_list(*s.conn, s.company);
        std::vector<QVector<QVariant>> out;
        for (int i = 0; i < rows.record_count(); ++i)
            out.push_back({rows.value_at(i, QStringLiteral("name")).toString().trimmed(),
                           QString::number(rows.value_at(i, QStringLiteral("serial")).toLongLong())});
        return db::row_set({QStringLiteral("name"), QStringLiteral("serial")}, std::move(out));
    };
    return src;
}

}  // namespace

// Lays out an entry tab and a list tab, then connects the signals, and loads a record only at the
// very end.
band_table_screen::band_table_screen(session_state& s, QWidget* parent)
    : band_table_frame(s, QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"),
                       band_table_fields(), band_table_source(s), QStringLiteral("mname"), parent) {
    setObjectName(QStringLiteral("sale_porsant_matrix"));
    // Delete follows the delete right alone, in every state; with no stored table it does nothing.
    set_delete_button_rule(this, delete_button_rule::always);
    show_exit_button(true);
    setWindowTitle(QStringLiteral("جدول محاسبه پورسانت & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    record_screen_texts texts;
    texts.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    set_texts(texts);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    // Creates the described controls. It has to come before the lookups below, which find them by
    // name and would otherwise get null.
    band_table_fields().make(entry);
    const auto field = [entry](const char* name) { return entry->findChild<QWidget*>(QString::fromLatin1(name)); };
    entry->findChild<QLineEdit*>(QStringLiteral("mserial"))->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("كد جدول"), entry), 0, 0);
    g->addWidget(field("mserial"), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("نام جدول"), entry), 0, 2);
    g->addWidget(field("mname"), 0, 3);
    g->addWidget(field("mno1"), 1, 1);
    g->addWidget(field("mno2"), 1, 3);
    v->addLayout(g);
    bands_ = new widgets::data_grid(entry);
    bands_->setObjectName(QStringLiteral("SSDBGrid2"));
    // From here on the grid edits the bands member of the record through the descriptions in
    // band_lines().
    bind_lines(bands_, band_lines(), &band_table_record::bands);
    bands_->set_allow_add_new(true);
    bands_->set_allow_delete(true);
    // The bands take any typed text; the save refuses a cell that holds no number.
    v->addWidget(bands_, 1);
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("ملاحظات"), entry));
    remark->addWidget(field("MATTACH"), 1);
    v->addLayout(remark);
    v->addWidget(record_buttons());
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    auto* list = new widgets::data_grid(list_page);
    list->setObjectName(QStringLiteral("SSDBGrid1"));
    list->set_columns({documents::document_column(QStringLiteral("name"), QStringLiteral("نام جدول"), {}, 240),
                       documents::document_column(QStringLiteral("serial"), QStringLiteral("كد جدول"), {}, 80)});
    lv->addWidget(list);
    tabs->addTab(list_page, QStringLiteral("ليست اطلاعات"));
    outer->addWidget(tabs);
    use_list_tab(tabs, entry, list, QStringLiteral("serial"));
    // A new table is entered on the entry tab: the list tab does not open meanwhile.
    keep_entry_tab_while_adding(true);
    // This screen's give-up button says "انصراف".
    set_record_button_word("m_cancel", QStringLiteral("انصراف"));

    // Ticking one kind unticks the other and renames the bound columns.
    connect(static_cast<QCheckBox*>(field("mno1")), &QCheckBox::toggled, this, [this](bool on) {
        // Only ticking is handled. Unticking a box by hand leaves both boxes empty and the
        // captions as they were, a state that chk_sanad() passes on to check_band_table().
        if (on) set_kind(1);
    });
    connect(static_cast<QCheckBox*>(field("mno2")), &QCheckBox::toggled, this, [this](bool on) {
        if (on) set_kind(2);
    });
    watch_fields();
    watch(bands_);
    // Edits in the grid cells have to be reported as changes to the record, and so does an entry
    // held on Escape.
    connect(bands_, &widgets::data_grid::after_column_update, this, [this] { mark_dirty(); });
    connect(bands_, &widgets::data_grid::entry_held_on_escape, this, [this] { mark_dirty(); });
    // The load waits until the connections exist, so that ticking the kind of the loaded table can
    // reach set_kind() and set the captions.
    guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
}

// Brings both boxes and both captions to one kind; any number but 1 counts as quantity. The
// columns keep the names money1 and money2 for either kind, so a switch changes what the bounds
// are called and leaves the figures typed in them alone.
void band_table_screen::set_kind(int no) {
    const bool amount = no == 1;
    {
        auto* amount_kind = findChild<QCheckBox*>(QStringLiteral("mno1"));
        auto* quantity_kind = findChild<QCheckBox*>(QStringLiteral("mno2"));
        // Setting the boxes would send toggled again and lead back into the handlers that call
        // this method. The blockers last to the end of the inner block.
        const QSignalBlocker a(amount_kind), q(quantity_kind);
        amount_kind->setChecked(amount);
        quantity_kind->setChecked(!amount);
    }
    bands_->set_caption(QStringLiteral("money1"), amount ? QStringLiteral("از مبلغ") : QStringLiteral("از تعداد"));
    bands_->set_caption(QStringLiteral("money2"), amount ? QStringLiteral("تا مبلغ") : QStringLiteral("تا تعداد"));
}

// Returns true or throws a refusal, never false. The refusal names the box at fault when the name
// or the kind is wrong.
bool band_table_screen::chk_sanad() {
    const band_table_record t = on_screen();
    // The boxes are read directly because the record cannot tell that neither is ticked: its
    // number would then be 1, like an amount table.
    const auto fault = check_band_table(t.name, findChild<QCheckBox*>(QStringLiteral("mno1"))->isChecked(),
                                        findChild<QCheckBox*>(QStringLiteral("mno2"))->isChecked(), t.bands);
    if (!fault) return true;
    using f = band_table_fault::focus;
    throw refusal(fault->message, fault->where == f::name   ? QStringLiteral("mname")
                                  : fault->where == f::kind ? QStringLiteral("mno1")
                                                            : QString());
}

// Both states are saved before the base class clears the fields and are put back after it,
// whatever they were. With signals blocked, set_kind() does not run in between, and the captions
// still fit the kind that is restored.
void band_table_screen::empty_file() {
    // A cleared table keeps the kind last chosen.
    auto* amount_kind = findChild<QCheckBox*>(QStringLiteral("mno1"));
    auto* quantity_kind = findChild<QCheckBox*>(QStringLiteral("mno2"));
    const bool amount = amount_kind->isChecked(), quantity = quantity_kind->isChecked();
    {
        const QSignalBlocker a(amount_kind), q(quantity_kind);
        band_table_frame::empty_file();
        amount_kind->setChecked(amount);
        quantity_kind->setChecked(quantity);
    }
    // A table not stored yet shows 0, the serial that the save also sends for a new one.
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(QStringLiteral("0"));
}

// The base class goes first so that the states set here are the final ones. The three boxes are
// disabled only while the screen holds no record, and a box that is not found is passed over.
void band_table_screen::mode_changed() {
    band_table_frame::mode_changed();
    for (const char* name : {"mserial", "mname", "MATTACH"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(mode() != screen_mode::empty);
}

// Two names open the same rule screen, the second one with rule_method::second. The session is
// fetched inside each factory, so a screen gets the one current when it is opened, not the one at
// registration.
void register_commission_screens() {
    register_screen(QStringLiteral("sale_porsant"),
                    [](QWidget* p) { return new commission_rule_screen(current_session(), p); });
    register_screen(QStringLiteral("sale_porsant_two"), [](QWidget* p) {
        return new commission_rule_screen(current_session(), p, rule_method::second);
    });
    register_screen(QStringLiteral("sale_porsant_calc"),
                    [](QWidget* p) { return new commission_run_screen(current_session(), p); });
    register_screen(QStringLiteral("sale_porsant_matrix"),
                    [](QWidget* p) { return new band_table_screen(current_session(), p); });
}

}  // namespace salesmgmt
