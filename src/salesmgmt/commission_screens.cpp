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
#include "library/input_checks.h"
#include "library/help_system.h"
#include "library/notices.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/work_progress.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/core/money.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

const QString invalid_text = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

QString amount_text(qint64 v) {
    return v == 0 ? QString() : core::money::from_rials(v).format();
}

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
    from_ = date_box(this, "text3");
    to_ = date_box(this, "text4");
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("mno"));
    method_->addItems({QStringLiteral("نوع اول"), QStringLiteral("نوع دوم")});
    method_->setEditable(false);
    only_uncomputed_ = check_box(this, "monly_factor_ok", QStringLiteral("فقط براي مواردي که محاسبه انجام نشده"));
    last_factor_ = line_box(this, "Text1", true);
    last_date_ = line_box(this, "Text2", true);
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
        auto* note = new QLabel(text, this);
        note->setObjectName(QString::fromLatin1(name));
        note->setWordWrap(true);
        v->addWidget(note);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = push(this, "ok", QStringLiteral("تاييد"));
    auto* cancel = push(this, "ansaraf", QStringLiteral("انصراف"));
    auto* help = push(this, "help", QStringLiteral("راهنماي نرم افزار"));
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
    guarded(this, objectName(), [this] {
        const commission_run_defaults d = read_commission_run_defaults(*s_.conn, s_.company);
        last_factor_->setText(d.last_factor);
        last_date_->setText(d.last_date);
        to_->set_date_text(d.last_date);
        from_->set_date_text(d.from_date);
    });
}

bool commission_run_screen::run() {
    bool done = false, stopped = false;
    guarded(this, QStringLiteral("ok"), [&] {
        const QString from = from_->date_text(), to = to_->date_text();
        if (const auto fault = check_commission_run(from, to, last_date_->text())) {
            active_prompts().message(this, *fault);
            return;
        }
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ") + QStringLiteral("\n\n") +
                                               QStringLiteral(" مقادير جديد جايگزين مقادير قبلي ميگردد ")))
            return;
        begin_busy();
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
        library::work_progress progress(this, QStringLiteral(" محاسبه پورسانت "));
        try {
            run_commission(*s_.conn, s_.company, rights_guard::of(s_), r, {s_.user_serial, s_.user_name},
                           progress.report());
        } catch (const library::work_cancelled&) {
            stopped = true;
            return;
        }
        done = true;
    });
    if (stopped) active_prompts().notice(this, QStringLiteral(" محاسبه پورسانت متوقف گرديد و هيچ تغييري ذخيره نشد "));
    if (!done) return false;
    active_prompts().notice(this, QStringLiteral(" محاسبه پورسانت انجام گرديد "));
    accept();
    return true;
}

// --- the band tables

band_table_screen::band_table_screen(session_state& s, QWidget* parent)
    : record_screen(s, QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"), parent) {
    setObjectName(QStringLiteral("sale_porsant_matrix"));
    setWindowTitle(QStringLiteral("جدول محاسبه پورسانت & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    serial_ = line_box(entry, "mserial", true, 9);
    name_ = line_box(entry, "mname", false, 30);
    amount_kind_ = check_box(entry, "mno1", QStringLiteral(" جدول مبلغ"));
    quantity_kind_ = check_box(entry, "mno2", QStringLiteral("جدول تعداد"));
    attach_ = line_box(entry, "MATTACH", false, 1000);
    g->addWidget(new QLabel(QStringLiteral("كد جدول"), entry), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("نام جدول"), entry), 0, 2);
    g->addWidget(name_, 0, 3);
    g->addWidget(amount_kind_, 1, 1);
    g->addWidget(quantity_kind_, 1, 3);
    v->addLayout(g);
    bands_ = new widgets::data_grid(entry);
    bands_->setObjectName(QStringLiteral("SSDBGrid2"));
    bands_->set_columns({documents::document_column(QStringLiteral("money1"), QStringLiteral("از مبلغ"),
                                                    QStringLiteral("###,###,###"), 140),
                         documents::document_column(QStringLiteral("money2"), QStringLiteral("تا مبلغ"),
                                                    QStringLiteral("###,###,###"), 140),
                         documents::document_column(QStringLiteral("darsad"), QStringLiteral("درصد"),
                                                    QStringLiteral("##.##"), 80)});
    bands_->set_allow_add_new(true);
    bands_->set_allow_delete(true);
    for (const char* c : {"money1", "money2", "darsad"}) bands_->set_key_filter(QString::fromLatin1(c), number_key);
    v->addWidget(bands_, 1);
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("ملاحظات"), entry));
    remark->addWidget(attach_, 1);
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

    // Ticking one kind unticks the other and renames the bound columns.
    connect(amount_kind_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) set_kind(1);
    });
    connect(quantity_kind_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) set_kind(2);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{name_, amount_kind_, quantity_kind_, attach_, bands_}) watch(w);
    connect(bands_, &widgets::data_grid::after_column_update, this, [this] { mark_dirty(); });
    guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
}

void band_table_screen::set_kind(int no) {
    const bool amount = no == 1;
    {
        const QSignalBlocker a(amount_kind_), q(quantity_kind_);
        amount_kind_->setChecked(amount);
        quantity_kind_->setChecked(!amount);
    }
    bands_->set_caption(QStringLiteral("money1"), amount ? QStringLiteral("از مبلغ") : QStringLiteral("از تعداد"));
    bands_->set_caption(QStringLiteral("money2"), amount ? QStringLiteral("تا مبلغ") : QStringLiteral("تا تعداد"));
}

std::vector<commission_band> band_table_screen::typed_bands() const {
    std::vector<commission_band> out;
    for (int r = 0; r < bands_->row_count(); ++r) {
        const QString m1 = bands_->text(r, QStringLiteral("money1")).trimmed();
        const QString m2 = bands_->text(r, QStringLiteral("money2")).trimmed();
        const QString d = bands_->text(r, QStringLiteral("darsad")).trimmed();
        if (m1.isEmpty() && m2.isEmpty() && d.isEmpty()) continue;  // an empty row left at the end
        const auto a = core::money::parse(m1), b = core::money::parse(m2);
        const auto p = core::rate::parse(d);
        if (!a) throw refusal(invalid_text, QStringLiteral("SSDBGrid2"));
        if (!b) throw refusal(invalid_text, QStringLiteral("SSDBGrid2"));
        if (!p) throw refusal(invalid_text, QStringLiteral("SSDBGrid2"));
        // Two decimals are kept, as the column stores them.
        qint64 h = 0;
        core::detail::divide_rounded(__int128(p->units()), 100, core::rounding::half_even, h);
        out.push_back({a->rials(), b->rials(), h});
    }
    return out;
}

band_table_record band_table_screen::on_screen() const {
    band_table_record t;
    t.serial = loaded_.serial;
    t.name = name_->text().trimmed();
    t.no = quantity_kind_->isChecked() ? 2 : 1;
    t.attach = attach_->text().trimmed();
    t.bands = typed_bands();
    return t;
}

bool band_table_screen::chk_sanad() {
    const std::vector<commission_band> bands = typed_bands();
    const auto fault = check_band_table(name_->text(), amount_kind_->isChecked(), quantity_kind_->isChecked(), bands);
    if (!fault) return true;
    using f = band_table_fault::focus;
    if (fault->row >= 0) bands_->set_current(fault->row, QStringLiteral("money1"));
    throw refusal(fault->message, fault->where == f::name   ? QStringLiteral("mname")
                                  : fault->where == f::kind ? QStringLiteral("mno1")
                                                            : QStringLiteral("SSDBGrid2"));
}

void band_table_screen::empty_file() {
    loaded_ = band_table_record{};
    set_stored_code(QString());
    serial_->setText(QStringLiteral("0"));
    name_->clear();
    attach_->clear();
    bands_->clear_rows();
}

void band_table_screen::copy_to_mem() {
    serial_->setText(QString::number(loaded_.serial));
    name_->setText(loaded_.name);
    attach_->setText(loaded_.attach);
    if (loaded_.no == 1 || loaded_.no == 2) set_kind(loaded_.no);
    bands_->clear_rows();
    for (const commission_band& b : loaded_.bands)
        bands_->add_row({amount_text(b.money1), amount_text(b.money2), percent_text(b.darsad)});
}

bool band_table_screen::load_record(const QString& code) {
    const auto t = load_band_table(*session().conn, session().company, code.toLongLong());
    if (!t) return false;
    loaded_ = *t;
    set_stored_code(code);
    copy_to_mem();
    return true;
}

void band_table_screen::begin_new() {
    empty_file();
    name_->setFocus();
}

std::optional<QString> band_table_screen::save_record() {
    session_state& s = session();
    const activity_user user{s.user_serial, s.user_name};
    band_table_record t = on_screen();
    t.serial = adding() ? 0 : stored_code().toLongLong();
    qint64 code = save_band_table(*s.conn, s.company, t, user);
    if (code == 0) {
        if (!active_prompts().yes_no(this, QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي"
                                                          " صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ")))
            return std::nullopt;
        t.serial = 0;
        code = save_band_table(*s.conn, s.company, t, user);
    }
    serial_->setText(QString::number(code));
    return QString::number(code);
}

bool band_table_screen::chk_exist() {
    const qint64 rule = rule_using_band_table(*session().conn, session().company, stored_code().toLongLong());
    use_text_ = QStringLiteral(" كد جدول در اطلاعات پورسانت داراي گردش ميباشد ... پورسانت شماره ") + QString::number(rule);
    return rule != 0;
}

void band_table_screen::delete_record() {
    delete_band_table(*session().conn, session().company, stored_code().toLongLong(),
                      {session().user_serial, session().user_name});
}

std::optional<QString> band_table_screen::code_after_delete(const QString& deleted) {
    // The later tables moved down: the deleted code now names the next table.
    const qint64 last = last_band_table(*session().conn, session().company);
    if (last == 0) return std::nullopt;
    return QString::number(std::min(deleted.toLongLong(), last));
}

std::optional<QString> band_table_screen::first_code() {
    const qint64 c = first_band_table(*session().conn, session().company);
    return c == 0 ? std::nullopt : std::optional<QString>(QString::number(c));
}

std::optional<QString> band_table_screen::last_code() {
    const qint64 c = last_band_table(*session().conn, session().company);
    return c == 0 ? std::nullopt : std::optional<QString>(QString::number(c));
}

std::optional<QString> band_table_screen::next_code(const QString& after) {
    const qint64 last = last_band_table(*session().conn, session().company);
    if (last == 0) return std::nullopt;
    return QString::number(std::min(after.toLongLong() + 1, last));
}

std::optional<QString> band_table_screen::previous_code(const QString& before) {
    const qint64 first = first_band_table(*session().conn, session().company);
    if (first == 0) return std::nullopt;
    return QString::number(std::max(before.toLongLong() - 1, first));
}

db::row_set band_table_screen::list_rows() {
    db::row_set rows = band_table_list(*session().conn, session().company);
    std::vector<QVector<QVariant>> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.value_at(i, QStringLiteral("name")).toString().trimmed(),
                       QString::number(rows.value_at(i, QStringLiteral("serial")).toLongLong())});
    return db::row_set({QStringLiteral("name"), QStringLiteral("serial")}, std::move(out));
}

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
