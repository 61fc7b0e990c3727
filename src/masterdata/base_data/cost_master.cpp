#include "masterdata/base_data/cost_master.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/wait_cursor.h"
#include "masterdata/base_data/account_field.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/cost_code_tools.h"
#include "masterdata/base_data/cost_usage.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/screen_prompts.h"
#include "masterdata/stock_part_controls.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"
#include "schema/table_declaration.h"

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
           QStringLiteral(
               "\r\rتغييرات فقط در سال مالي جاري و شرکت جاري در سطح کليه نرم افزارها صورت ميگيرد و يکپارچکي "
               "بطور کامل حفظ ميگردد") +
           QStringLiteral(
               "\r\rدر صورتي که مايليد در کليه شرکتها و سالهاي مالي اين تغيير صورت گيرد بايد براي هر شرکت "
               "و سال مالي جداگانه اين تغيير را انجام دهيد") +
           QStringLiteral("\rتغييرات غير قابل برگشت است ، دقت کنيد");
}

// The account pairs of a centre: each a ledger and a detail account the screen makes itself.
screen_description<cost_record>& account(screen_description<cost_record>& d, const char* name,
                                         QString cost_record::*m) {
    return d.custom(
        QString::fromLatin1(name), QString(), control_kind::own,
        [m](QWidget* w, const cost_record& r) { show_account(static_cast<widgets::lookup_combo*>(w), r.*m); },
        [m](QWidget* w, cost_record& r) { r.*m = account_text(static_cast<widgets::lookup_combo*>(w)); });
}

// A class or group box the screen makes itself (its list is read again at each drop-down).
screen_description<cost_record>& listed(screen_description<cost_record>& d, const QString& name,
                                        QString cost_record::*m) {
    return d.custom(
        name, QString(), control_kind::own,
        [m](QWidget* w, const cost_record& r) {
            auto* box = static_cast<QComboBox*>(w);
            box->setEditText(r.*m);
            set_last_choice(box, r.*m);
        },
        [m](QWidget* w, cost_record& r) { r.*m = static_cast<QComboBox*>(w)->currentText(); });
}

// The fields of a side, named after it ("Mcenter_code" / "Mprojeh_code" ...).
screen_description<cost_record> make_cost_fields(const cost_side& side) {
    using R = cost_record;
    const QString p = side.table;
    screen_description<R> d(side.table, schema::declared_text_length);
    d.line(QStringLiteral("M%1_code").arg(p), side.code_words, &R::code, {.pattern = QStringLiteral("[0-9]*")});
    d.line(QStringLiteral("M%1_name").arg(p), QStringLiteral("نام %1").arg(side.word), &R::name,
           {.column = side.name_column});
    listed(d, QStringLiteral("m%1_tabag").arg(p), &R::tabag);
    listed(d, QStringLiteral("m%1_group").arg(p), &R::group);
    d.remark(QStringLiteral("m%1_attach").arg(p.toUpper()), QStringLiteral("ملاحظات"), &R::attach,
             {.column = p + QStringLiteral("_attach")});
    d.custom(
        QStringLiteral("mactive"), QStringLiteral("فعال"), control_kind::flag,
        [](QWidget* w, const R& r) { fields::put_flag(w, r.active == 1); },
        [](QWidget* w, R& r) { r.active = fields::take_flag(w) ? 1 : 0; });
    if (side.kind == cost_kind::center) {
        account(d, "moein_list1", &R::moein1);
        account(d, "taf_list1", &R::taf1);
        account(d, "moein_list2", &R::moein2);
        account(d, "taf_list2", &R::taf2);
    }
    return d;
}

const screen_description<cost_record>& cost_fields(const cost_side& side) {
    static const screen_description<cost_record> center = make_cost_fields(center_side());
    static const screen_description<cost_record> projeh = make_cost_fields(projeh_side());
    return side.kind == cost_kind::center ? center : projeh;
}

}  // namespace

void check_cost(const cost_side& side, const cost_record& r) {
    const bool center = side.kind == cost_kind::center;
    const QString code = r.code.trimmed();
    // A code of zeros alone, at any width, is a box left empty and padded.
    if (code.isEmpty() || code.count(QLatin1Char('0')) == code.size())
        throw refusal(
            center ? QStringLiteral(" كد مركز وارد نشده است . ") : QStringLiteral(" كد پروژه وارد نشده است . "),
            QStringLiteral("M%1_code").arg(side.table));
    if (r.name.trimmed().isEmpty())
        throw refusal(
            center ? QStringLiteral(" نام مركز وارد نشده است . ") : QStringLiteral(" نام پروژه وارد نشده است . "),
            QStringLiteral("M%1_name").arg(side.table));
}

record_source<cost_record> cost_master::source() {
    record_source<cost_record> src;
    src.first = [this] { return one(code_match::all, {}, list_end::first); };
    src.last = [this] { return one(code_match::all, {}, list_end::last); };
    src.next = [this](const QString& after) { return one(code_match::greater, after, list_end::first); };
    src.previous = [this](const QString& before) { return one(code_match::less, before, list_end::last); };
    src.load = [this](const QString& code) { return store_.load(code); };
    src.code = [](const cost_record& r) { return r.code; };
    src.in_use = [this](const cost_record& shown) -> std::optional<QString> {
        const auto hit = find_cost_use(ctx_.c(), side_, shown.code, ctx_.company);
        if (!hit) return std::nullopt;
        return hit->message;
    };
    // A record another user deleted meanwhile is stored again by the store.
    src.save = [this](const cost_record& r, const cost_record& shown, bool adding) -> std::optional<QString> {
        return store_.save(r, adding, shown.code, shown.name);
    };
    src.remove = [this](const cost_record& shown) { store_.remove(shown.code); };
    return src;
}

cost_master::cost_master(session_state& s, const cost_side& side, QWidget* parent)
    : cost_frame(s, QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_UPDATEABLE"), cost_fields(side),
                 source(), QStringLiteral("M%1_code").arg(side.table), parent),
      side_(side),
      ctx_(master_context::from(s)),
      store_(ctx_, side) {
    const bool center = side.kind == cost_kind::center;
    const QString p = center ? QStringLiteral("center") : QStringLiteral("projeh");
    setObjectName(side.table);
    set_placement(this, {.top_twips = 250});
    setWindowTitle(center ? QStringLiteral("تعريف مراكز & امكانات") : QStringLiteral("تعريف پروژه ها & امكانات"));
    record_screen_texts texts;
    texts.delete_question = QStringLiteral("اطلاعات بطور كامل حذف ميگردد ..... ادامه");
    texts.deleted = QString();  // a delete ends without a notice
    set_texts(texts);
    set_locked_when_empty(true);
    // Cancel shows the record shown before New again as it was loaded.
    set_cancel_shows_loaded(true);
    // The account pairs are checked first, then the code and the name.
    set_rules([this](const cost_record& r, bool) {
        if (const std::optional<refusal> pairs = store_.check_pairs(r)) throw *pairs;
        check_cost(side_, r);
    });
    // A record in use keeps its code and name; only its other fields are saved.
    set_confirm([this](cost_record& r, const cost_record& shown) {
        if (adding()) return true;
        const auto hit = find_cost_use(ctx_.c(), side_, shown.code, ctx_.company);
        if (!hit) return true;
        prompts().message(this, hit->message);
        const QString question =
            side_.kind == cost_kind::center
                ? QStringLiteral(" كد مركز داراي سابقه  ثبت ميباشد امكان تغيير نام مركز وجود ندارد ") +
                      QStringLiteral("\r\r")
                : QStringLiteral(" كد پروژه داراي سابقه  ثبت ميباشد امكان تغيير نام و كد پروژه وجود ندارد. ") +
                      QStringLiteral("\r");
        if (!prompts().yes_no(
                this, question + QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ")))
            return false;
        r.name = shown.name;
        r.code = shown.code;
        // The boxes show the code and name kept, also when the save then fails.
        if (auto* code = findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table))) code->setText(shown.code);
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("M%1_name").arg(side_.table))) name->setText(shown.name);
        return true;
    });

    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    cost_fields(side).make(entry);
    const auto field = [entry](const QString& name) { return entry->findChild<QWidget*>(name); };
    QWidget* code = field(QStringLiteral("M%1_code").arg(p));
    QWidget* name = field(QStringLiteral("M%1_name").arg(p));
    QWidget* attach = field(QStringLiteral("m%1_attach").arg(p.toUpper()));
    QWidget* active = field(QStringLiteral("mactive"));
    // The class and group lists are read again each time they drop down: the list editors
    // stamp nothing, so another user's new entry shows at the next opening of the list.
    auto* tabag = new stock_part_controls::list_picker(entry);
    auto* group = new stock_part_controls::list_picker(entry);
    tabag->setObjectName(QStringLiteral("m%1_tabag").arg(p));
    group->setObjectName(QStringLiteral("m%1_group").arg(p));
    for (QComboBox* b : {static_cast<QComboBox*>(tabag), static_cast<QComboBox*>(group)}) {
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
    }
    auto* tabag_list = new QPushButton(QStringLiteral("..."), entry);
    tabag_list->setObjectName(QStringLiteral("SSCommand1"));
    auto* group_list = new QPushButton(QStringLiteral("..."), entry);
    group_list->setObjectName(QStringLiteral("SSCommand2"));
    widen_ =
        new QPushButton(center ? QStringLiteral("کد مرکز 5 رقمي گردد") : QStringLiteral("کد پروژه 5 رقمي گردد"), entry);
    widen_->setObjectName(QStringLiteral("SSCommand3"));

    // The centre screen's two labels end in a blank, the project screen's do not.
    const QString blank = side.kind == cost_kind::center ? QStringLiteral(" ") : QString();
    form->addRow(side.code_words + blank, code);
    form->addRow(QStringLiteral("نام %1").arg(side.word) + blank, name);
    auto row = [&](QComboBox* box, QPushButton* b) {
        auto* w = new QWidget(entry);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box, 1);
        h->addWidget(b);
        return w;
    };
    form->addRow(QStringLiteral("طبقه بندي"), row(tabag, tabag_list));
    form->addRow(QStringLiteral("گروه بندي"), row(group, group_list));
    QList<QWidget*> accounts;
    if (center) {
        // The sales and sales-returns accounts, each a ledger and a detail account taken from the
        // company's lists, with the names of the chosen accounts beside them.
        auto pair = [&](const QString& title, const char* moein, const char* taf, int n) {
            auto* frame = new QGroupBox(title, entry);
            auto* rows = new QVBoxLayout(frame);
            auto account_row = [&](const char* box_name, const QString& companion, const QString& label_name,
                                   account_level level) {
                auto* h = new QHBoxLayout;
                auto* label = new QLabel(frame);
                label->setObjectName(label_name);
                auto* box = make_account_field(frame, QString::fromLatin1(box_name), companion, level, label);
                box->setMinimumWidth(140);
                h->addWidget(box);
                h->addWidget(label, 1);
                rows->addLayout(h);
                accounts << box;
            };
            account_row(moein, QStringLiteral("mmoein%1").arg(n), QStringLiteral("moein_name%1").arg(n),
                        account_level::ledger);
            account_row(taf, QStringLiteral("mtaf%1").arg(n), QStringLiteral("taf_name%1").arg(n),
                        account_level::detail);
            form->addRow(frame);
        };
        pair(QStringLiteral(" حساب فروش مركز"), "moein_list1", "taf_list1", 1);
        pair(QStringLiteral(" حساب مرجوعي از فروش مركز"), "moein_list2", "taf_list2", 2);
    }
    form->addRow(QStringLiteral("ملاحظات"), attach);
    form->addRow(QString(), active);
    form->addRow(record_buttons());
    form->addRow(widen_);
    // Tab and Enter run as the fields stand on the form, the list buttons after them.
    QList<QWidget*> order{code, name, tabag, group, attach, active, tabag_list, group_list, widen_};
    order << accounts;
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order.at(i - 1), order.at(i));
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات "));

    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid1"));
    list_->set_read_only(true);
    list_->set_columns({widgets::make_column(QStringLiteral("tabag"), QStringLiteral("طبقه بندي"), 100),
                        widgets::make_column(QStringLiteral("group"), QStringLiteral("گروه بندي"), 100),
                        widgets::make_column(QStringLiteral("name"), QStringLiteral("نام %1").arg(side.word), 200),
                        widgets::make_column(QStringLiteral("code"), QStringLiteral("كد"), 100)});
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات "));
    use_saved_layout(list_, side.table + QStringLiteral(".grd"));

    watch_fields();
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        // A grid standing on the centre of the code box leaves both tabs as they are.
        const int at = list_->current_row();
        const auto* code_box = findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table));
        if (at >= 0 && at < list_->row_count() && code_box &&
            list_->text(at, QStringLiteral("code")).trimmed() == code_box->text().trimmed())
            return;
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1)
                refresh_list();
            else
                show_chosen_row(list_, QStringLiteral("code"));
        });
    });
    const int tabag_kind = center ? 1 : 3;
    const int group_kind = center ? 2 : 4;
    tabag->before_popup = [this, tabag, tabag_kind] {
        guarded(QStringLiteral("m_tabag"), [this, tabag, tabag_kind] { fill_list_box(tabag, tabag_kind); });
    };
    group->before_popup = [this, group, group_kind] {
        guarded(QStringLiteral("m_group"), [this, group, group_kind] { fill_list_box(group, group_kind); });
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
    // A class or group is taken from its list only: the text must be the entry last chosen.
    for (QComboBox* b : {static_cast<QComboBox*>(tabag), static_cast<QComboBox*>(group)}) require_last_choice(b, this);
    widen_->setEnabled(session().has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE")));
    for (QWidget* a : accounts) accounts_ << static_cast<widgets::lookup_combo*>(a);
    guarded(QStringLiteral("load"), [this, tabag, group, tabag_kind, group_kind] {
        refresh_accounts(true);
        fill_list_box(tabag, tabag_kind);
        fill_list_box(group, group_kind);
        show_or_empty(last_code());
        // The code box holds as many characters as the company's codes are wide.
        widgets::set_typing_length(findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table)),
                                   store_.code_width());
    });
    // Leaving the code box pads a shorter code (an empty one too) with zeros to the width; blanks go.
    auto* code_box = findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table));
    widgets::on_every_leave(code_box, [this, code_box] {
        if (code_box->isReadOnly()) return;
        guarded(QStringLiteral("M%1_code").arg(side_.table), [this, code_box] {
            const QString padded = store_.padded_code(code_box->text());
            if (padded != code_box->text()) code_box->setText(padded);
        });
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

void cost_master::refresh_list() {
    // The grid takes its saved layout again: another screen of this list may have changed it.
    take_saved_grid_layout(session().layout_report_folder, list_, side_.table + QStringLiteral(".grd"));
    list_->clear_rows();
    // The grid stands on the code in the code box, even one typed over the shown record's.
    const QString boxed = findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table))->text().trimmed();
    int current = -1;
    for (const cost_record& r : store_.list()) {
        if (r.code.trimmed() == boxed) current = list_->row_count();
        list_->add_row({r.tabag, r.group, r.name, r.code});
    }
    if (current >= 0) list_->set_current(current, QStringLiteral("code"));
}

// The screen's copies of the account lists, read at opening and again whenever another user's
// change of the accounts moved their stamp, so that a new account shows its name.
void cost_master::refresh_accounts(bool opening) {
    if (accounts_.isEmpty()) return;
    db::connection& c = ctx_.c();
    const bool stamped = c.table_exists(QStringLiteral("tables_status"));
    const auto moved = [&](const QString& table, QString& kept) {
        if (!stamped) return opening;
        return lookup_stamp_moved(c, table, ctx_.company, kept) || opening;
    };
    const bool ledgers = moved(QStringLiteral("hasab_moein"), ledger_stamp_);
    const bool details = moved(QStringLiteral("hasab_taf"), detail_stamp_);
    if (ledgers) {
        const db::row_set rows = ledger_account_list(c, ctx_.company);
        for (int i = 0; i < accounts_.size(); i += 2) set_account_rows(accounts_.at(i), rows);
    }
    if (details) {
        const db::row_set rows = detail_account_list(c, ctx_.company);
        for (int i = 1; i < accounts_.size(); i += 2) set_account_rows(accounts_.at(i), rows);
    }
}

void cost_master::copy_to_mem() {
    refresh_accounts(false);
    cost_frame::copy_to_mem();
}

bool cost_master::navigate_own(const QString& button) {
    if (cost_frame::navigate_own(button)) return true;
    const bool next = button == QStringLiteral("m_next");
    if (!next && button != QStringLiteral("m_pre")) return false;
    // A step goes from the code in the code box, the one shown or one typed over it.
    const QString typed = findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table))->text().trimmed();
    std::optional<QString> code = next ? next_code(typed) : previous_code(typed);
    if (!code) code = next ? last_code() : first_code();
    show_or_empty(code);
    return true;
}

void cost_master::empty_file() {
    auto* active = findChild<QCheckBox*>(QStringLiteral("mactive"));
    const bool was_active = active->isChecked();
    cost_frame::empty_file();
    for (const char* name : {"mcenter_tabag", "mcenter_group", "mprojeh_tabag", "mprojeh_group"})
        if (auto* b = findChild<QComboBox*>(QString::fromLatin1(name))) set_last_choice(b, QString());
    for (const char* name : {"moein_list1", "taf_list1", "moein_list2", "taf_list2"})
        if (auto* b = findChild<widgets::lookup_combo*>(QString::fromLatin1(name))) show_account(b, QString());
    // A cleared centre screen leaves its active box as it was and usable; a cleared project
    // screen shows it ticked, disabled like the other fields.
    if (side_.kind == cost_kind::center) {
        active->setChecked(was_active);
        active->setEnabled(true);
    } else {
        active->setChecked(true);
    }
}

void cost_master::begin_new() {
    cost_frame::begin_new();
    findChild<QCheckBox*>(QStringLiteral("mactive"))->setChecked(true);
    int width = 3;
    guarded(QStringLiteral("m_append"), [&] { width = store_.code_width(); });
    auto* code = findChild<QLineEdit*>(QStringLiteral("M%1_code").arg(side_.table));
    code->setMaxLength(width);
    tabs_->setCurrentIndex(0);
    code->setFocus();
}

void cost_master::widen() {
    if (!session().has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"))) return;
    if (!prompts().yes_no_big(this, widening_text(side_))) return;
    if (!prompts().yes_no(this, QStringLiteral("آيا شما مطمئن هستيد ..... ادامه"))) return;
    const bool done = guarded(QStringLiteral("SSCommand3"), [this] {
        const wait_cursor busy;
        widen_codes(ctx_, side_);
    });
    if (!done) return;
    prompts().notice(this, side_.kind == cost_kind::center
                               ? QStringLiteral("تبديل سه رقم کد مرکز به پنج رقم انجام شد")
                               : QStringLiteral("تبديل سه رقم کد پروژه به پنج رقم انجام شد"));
    close();
}

}  // namespace masterdata::base_data
