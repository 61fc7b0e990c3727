#include "masterdata/base_data/cost_master.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "masterdata/base_data/account_field.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/cost_code_tools.h"
#include "masterdata/base_data/cost_usage.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/screen_prompts.h"
#include "masterdata/stock_part_controls.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"

namespace masterdata::base_data {

namespace {

// The widening question, part by part, each separated from the next by an empty line but the
// last, which follows on the next line.
QString widening_text(const cost_side& side) {
    const QStringList parts =
        side.kind == cost_kind::center
            ? QStringList{QStringLiteral("در صورتي که نياز به 5 رقم کد مرکز داريد و سه رقم کد مرکز نيازهاي شما را "
                                         "برآورده نميکند ميتوانيد از اين کليد استفاده نموده و سه رقم کد مرکز را به 5 "
                                         "رقم کد تبديل نماييد"),
                          QStringLiteral("دو رقم 00 به سمت چپ کد مرکز اضافه ميگردد")}
            : QStringList{QStringLiteral("در صورتي که نياز به 5 رقم کد پروژه داريد و سه رقم کد پروژه نيازهاي شما را "
                                         "برآورده نميکند ميتوانيد از اين کليد استفاده نموده و سه رقم کد پروژه را به 5 "
                                         "رقم کد تبديل نماييد"),
                          QStringLiteral("دو رقم 00 به سمت چپ کد پروژه اضافه ميگردد")};
    return parts.join(QStringLiteral("\r\r")) +
           QStringLiteral("\r\rتغييرات فقط در سال مالي جاري و شرکت جاري در سطح کليه نرم افزارها صورت ميگيرد و يکپارچکي "
                          "بطور کامل حفظ ميگردد") +
           QStringLiteral("\r\rدر صورتي که مايليد در کليه شرکتها و سالهاي مالي اين تغيير صورت گيرد بايد براي هر شرکت "
                          "و سال مالي جداگانه اين تغيير را انجام دهيد") +
           QStringLiteral("\rتغييرات غير قابل برگشت است ، دقت کنيد");
}

}  // namespace

cost_master::cost_master(session_state& s, const cost_side& side, QWidget* parent)
    : master_data_screen(s, QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_UPDATEABLE"), parent),
      side_(side),
      ctx_(master_context::from(s)),
      store_(ctx_, side) {
    const bool center = side.kind == cost_kind::center;
    const QString p = center ? QStringLiteral("center") : QStringLiteral("projeh");
    setObjectName(side.table);
    setWindowTitle(center ? QStringLiteral("تعريف مراكز & امكانات") : QStringLiteral("تعريف پروژه ها & امكانات"));

    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    code_ = new QLineEdit(entry);
    code_->setObjectName(QStringLiteral("M%1_code").arg(p));
    code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), code_));
    name_ = new QLineEdit(entry);
    name_->setObjectName(QStringLiteral("M%1_name").arg(p));
    name_->setMaxLength(30);
    // The class and group lists are read again each time they drop down: the list editors
    // stamp nothing, so another user's new entry shows at the next opening of the list.
    auto* tabag = new stock_part_controls::list_picker(entry);
    auto* group = new stock_part_controls::list_picker(entry);
    tabag_ = tabag;
    group_ = group;
    tabag_->setObjectName(QStringLiteral("m%1_tabag").arg(p));
    group_->setObjectName(QStringLiteral("m%1_group").arg(p));
    for (QComboBox* b : {tabag_, group_}) {
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
    }
    attach_ = new QPlainTextEdit(entry);
    attach_->setObjectName(QStringLiteral("m%1_attach").arg(p.toUpper()));
    active_ = new QCheckBox(QStringLiteral("فعال"), entry);
    active_->setObjectName(QStringLiteral("mactive"));
    auto* tabag_list = new QPushButton(QStringLiteral("..."), entry);
    tabag_list->setObjectName(QStringLiteral("SSCommand1"));
    auto* group_list = new QPushButton(QStringLiteral("..."), entry);
    group_list->setObjectName(QStringLiteral("SSCommand2"));
    widen_ =
        new QPushButton(center ? QStringLiteral("کد مرکز 5 رقمي گردد") : QStringLiteral("کد پروژه 5 رقمي گردد"), entry);
    widen_->setObjectName(QStringLiteral("SSCommand3"));

    form->addRow(side.code_words, code_);
    form->addRow(QStringLiteral("نام %1").arg(side.word), name_);
    auto row = [&](QComboBox* box, QPushButton* b) {
        auto* w = new QWidget(entry);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box, 1);
        h->addWidget(b);
        return w;
    };
    form->addRow(QStringLiteral("طبقه"), row(tabag_, tabag_list));
    form->addRow(QStringLiteral("گروه"), row(group_, group_list));
    if (center) {
        // The sales and sales-returns accounts, each a ledger and a detail account taken from the
        // company's lists, with the names of the chosen accounts beside them.
        auto pair = [&](const QString& title, const char* moein, const char* taf, int n) {
            auto* heading = new QLabel(title, entry);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            form->addRow(heading);
            auto account_row = [&](const QString& caption, const char* name, const QString& companion,
                                   const QString& label_name, account_level level) {
                auto* w = new QWidget(entry);
                auto* h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                auto* label = new QLabel(w);
                label->setObjectName(label_name);
                auto* box = make_account_field(w, QString::fromLatin1(name), companion, level, label);
                box->setMinimumWidth(140);
                h->addWidget(box);
                h->addWidget(label, 1);
                watch(box);
                form->addRow(caption, w);
                return box;
            };
            auto* m = account_row(QStringLiteral("معين"), moein, QStringLiteral("mmoein%1").arg(n),
                                  QStringLiteral("moein_name%1").arg(n), account_level::ledger);
            auto* t = account_row(QStringLiteral("تفصيلي"), taf, QStringLiteral("mtaf%1").arg(n),
                                  QStringLiteral("taf_name%1").arg(n), account_level::detail);
            return std::pair{m, t};
        };
        std::tie(moein1_, taf1_) = pair(QStringLiteral(" حساب فروش مركز"), "moein_list1", "taf_list1", 1);
        std::tie(moein2_, taf2_) = pair(QStringLiteral(" حساب مرجوعي از فروش مركز"), "moein_list2", "taf_list2", 2);
    }
    form->addRow(QStringLiteral("ملاحظات"), attach_);
    form->addRow(QString(), active_);
    form->addRow(record_buttons());
    form->addRow(widen_);
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات "));

    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid1"));
    list_->set_read_only(true);
    list_->set_columns({grid_col(QStringLiteral("code"), side.code_words),
                        grid_col(QStringLiteral("name"), QStringLiteral("نام %1").arg(side.word), 200),
                        grid_col(QStringLiteral("tabag"), QStringLiteral("طبقه")),
                        grid_col(QStringLiteral("group"), QStringLiteral("گروه"))});
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات "));
    use_saved_layout(list_, side.table + QStringLiteral(".grd"));

    for (QWidget* w : std::initializer_list<QWidget*>{code_, name_, tabag_, group_, attach_, active_}) watch(w);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1)
                refresh_list();
            else if (list_->current_row() >= 0)
                show_or_empty(list_->text(list_->current_row(), QStringLiteral("code")));
        });
    });
    const int tabag_kind = center ? 1 : 3;
    const int group_kind = center ? 2 : 4;
    tabag->before_popup = [this, tabag_kind] {
        guarded(QStringLiteral("m_tabag"), [this, tabag_kind] { fill_list_box(tabag_, tabag_kind); });
    };
    group->before_popup = [this, group_kind] {
        guarded(QStringLiteral("m_group"), [this, group_kind] { fill_list_box(group_, group_kind); });
    };
    connect(tabag_list, &QPushButton::clicked, this, [center] {
        lists::open_list_editor(center ? QStringLiteral("list_tabag_center") : QStringLiteral("list_tabag_projeh"),
                                QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    });
    connect(group_list, &QPushButton::clicked, this, [center] {
        lists::open_list_editor(center ? QStringLiteral("list_group_center") : QStringLiteral("list_group_projeh"),
                                QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    });
    connect(widen_, &QPushButton::clicked, this, [this] { widen(); });
    // A class or group is taken from its list only.
    for (QComboBox* b : {tabag_, group_}) require_in_list(b, this);
    widen_->setEnabled(session().has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE")));
    guarded(QStringLiteral("load"), [this, tabag_kind, group_kind] {
        if (moein1_) {  // private copies of the account lists, taken once
            const db::row_set ledgers = ledger_account_list(ctx_.c(), ctx_.company);
            const db::row_set details = detail_account_list(ctx_.c(), ctx_.company);
            for (widgets::lookup_combo* b : {moein1_, moein2_}) set_account_rows(b, ledgers);
            for (widgets::lookup_combo* b : {taf1_, taf2_}) set_account_rows(b, details);
        }
        fill_list_box(tabag_, tabag_kind);
        fill_list_box(group_, group_kind);
        show_or_empty(last_code());
    });
}

void cost_master::fill_list_box(QComboBox* box, int kind) {
    const std::vector<coded_list_entry> entries = file_list_group(ctx_.c(), kind, ctx_.company);
    if (entries.empty() && box->count() > 0) return;  // an emptied list leaves the items shown
    const QString typed = box->currentText();
    const bool was = box->blockSignals(true);
    box->clear();
    for (const coded_list_entry& e : entries) box->addItem(e.explain.trimmed());
    box->setCurrentIndex(-1);
    box->setEditText(typed);
    box->blockSignals(was);
}

std::optional<QString> cost_master::one(code_match m, const QString& code, list_end e) {
    const auto rows = store_.list(m, code, e);
    if (rows.empty()) return std::nullopt;
    return rows.front().code;
}
std::optional<QString> cost_master::first_code() {
    return one(code_match::all, {}, list_end::first);
}
std::optional<QString> cost_master::last_code() {
    return one(code_match::all, {}, list_end::last);
}
std::optional<QString> cost_master::next_code(const QString& after) {
    return one(code_match::greater, after, list_end::first);
}
std::optional<QString> cost_master::previous_code(const QString& before) {
    return one(code_match::less, before, list_end::last);
}

void cost_master::refresh_list() {
    list_->clear_rows();
    int current = -1;
    for (const cost_record& r : store_.list()) {
        if (r.code == stored_code()) current = list_->row_count();
        list_->add_row({r.code, r.name, r.tabag, r.group});
    }
    if (current >= 0) list_->set_current(current, QStringLiteral("code"));
}

bool cost_master::load_record(const QString& code) {
    auto r = store_.load(code);
    if (!r) return false;
    shown_ = *r;
    copy_to_mem();
    set_fields_enabled(true);
    return true;
}

void cost_master::copy_to_mem() {
    code_->setText(shown_.code);
    name_->setText(shown_.name);
    shown_name_ = shown_.name;
    tabag_->setEditText(shown_.tabag);
    group_->setEditText(shown_.group);
    attach_->setPlainText(shown_.attach);
    active_->setChecked(shown_.active == 1);
    if (taf1_) {
        show_account(moein1_, shown_.moein1);
        show_account(taf1_, shown_.taf1);
        show_account(moein2_, shown_.moein2);
        show_account(taf2_, shown_.taf2);
    }
    set_stored_code(shown_.code);
}

void cost_master::empty_file() {
    shown_ = {};
    shown_name_.clear();
    code_->clear();
    name_->clear();
    attach_->clear();
    for (QComboBox* b : {tabag_, group_}) b->setEditText(QString());
    for (widgets::lookup_combo* b : {taf1_, moein1_, taf2_, moein2_})
        if (b) show_account(b, QString());
    set_stored_code(QString());
    set_fields_enabled(false);
    // A cleared centre screen leaves its active box as it was and usable; a cleared project
    // screen shows it ticked, disabled like the other fields.
    if (side_.kind == cost_kind::center)
        active_->setEnabled(true);
    else
        active_->setChecked(true);
}

void cost_master::begin_new() {
    empty_file();
    set_fields_enabled(true);
    active_->setChecked(true);
    int width = 3;
    guarded(QStringLiteral("m_append"), [&] { width = store_.code_width(); });
    code_->setMaxLength(width);
    tabs_->setCurrentIndex(0);
    code_->setFocus();
}

cost_record cost_master::read_fields() const {
    cost_record r;
    r.code = code_->text();
    r.name = name_->text();
    r.attach = attach_->toPlainText();
    r.tabag = tabag_->currentText();
    r.group = group_->currentText();
    r.active = active_->isChecked() ? 1 : 0;
    if (taf1_) {
        r.moein1 = account_text(moein1_);
        r.taf1 = account_text(taf1_);
        r.moein2 = account_text(moein2_);
        r.taf2 = account_text(taf2_);
    }
    return r;
}

bool cost_master::chk_sanad() {
    const QString code = code_->text().trimmed();
    if (code.isEmpty() || code == QStringLiteral("000")) {
        prompts().message(this, side_.kind == cost_kind::center ? QStringLiteral(" كد مركز وارد نشده است . ")
                                                                : QStringLiteral(" كد پروژه وارد نشده است . "));
        focus_field(code_->objectName());
        return false;
    }
    if (name_->text().trimmed().isEmpty()) {
        prompts().message(this, side_.kind == cost_kind::center ? QStringLiteral(" نام مركز وارد نشده است . ")
                                                                : QStringLiteral(" نام پروژه وارد نشده است . "));
        focus_field(name_->objectName());
        return false;
    }
    return true;
}

// The frame shows cannot_delete_text() after a use was found, so the check keeps the message of
// the first use for it instead of showing it twice.
bool cost_master::chk_exist() {
    const auto hit = find_cost_use(ctx_.c(), side_, stored_code(), ctx_.company);
    last_use_ = hit ? hit->message : QString();
    return hit.has_value();
}

std::optional<QString> cost_master::save_record() {
    if (!adding() && chk_exist()) {
        prompts().message(this, last_use_);
        // A record in use keeps its code and name; only its other fields are saved.
        const QString question =
            side_.kind == cost_kind::center
                ? QStringLiteral(" كد مركز داراي سابقه  ثبت ميباشد امكان تغيير نام مركز وجود ندارد ") +
                      QStringLiteral("\r\r")
                : QStringLiteral(" كد پروژه داراي سابقه  ثبت ميباشد امكان تغيير نام و كد پروژه وجود ندارد. ") +
                      QStringLiteral("\r");
        if (!prompts().yes_no(this,
                              question + QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ")))
            return std::nullopt;
        name_->setText(shown_name_);
        code_->setText(stored_code());
    }
    const QString saved = store_.save(read_fields(), adding(), stored_code(), shown_name_);
    code_->setText(saved);
    return saved;
}

void cost_master::delete_record() {
    store_.remove(stored_code());
}

QString cost_master::cannot_delete_text() const {
    return last_use_;
}

QString cost_master::delete_question_text() const {
    return QStringLiteral("اطلاعات بطور كامل حذف ميگردد ..... ادامه");
}

void cost_master::widen() {
    if (!session().has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"))) return;
    if (!prompts().yes_no_big(this, widening_text(side_))) return;
    if (!prompts().yes_no(this, QStringLiteral("آيا شما مطمئن هستيد ..... ادامه"))) return;
    const bool done = guarded(QStringLiteral("SSCommand3"), [this] { widen_codes(ctx_, side_); });
    if (!done) return;
    prompts().notice(this, side_.kind == cost_kind::center
                               ? QStringLiteral("تبديل سه رقم کد مرکز به پنج رقم انجام شد")
                               : QStringLiteral("تبديل سه رقم کد پروژه به پنج رقم انجام شد"));
    close();
}

}  // namespace masterdata::base_data
