#include "masterdata/stock_stock.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/screen_description.h"
#include "library/user_prompts.h"
#include "masterdata/stock_stock_rules.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "schema/table_declaration.h"

namespace masterdata {

namespace {

// The warehouse's fields in screen order, with the list's columns.
const screen_description<stock_stock_record>& warehouse_screen() {
    using R = stock_stock_record;
    static const auto d =
        screen_description<R>(QStringLiteral("stock_stock"), schema::declared_text_length)
            // A code is three digits (Persian digits become ASCII ones when the box is left).
            .line(QStringLiteral("Mserial"), QStringLiteral("كد انبار"), &R::serial,
                  {.column = QStringLiteral("serial"),
                   .length = 3,
                   .pattern = QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669 ]*"),
                   .listed = QStringLiteral("كد")})
            .line(QStringLiteral("Mname"), QStringLiteral("نام انبار"), &R::name,
                  {.column = QStringLiteral("name"), .listed = QStringLiteral("نام انبار")})
            .hidden(QStringLiteral("OLD_NAME"), &R::name)
            .choice(QStringLiteral("mcalculate"), QStringLiteral("روش محاسبه بهاي صادره ( واقعي )"), &R::calculate,
                    costing_methods(), {.column = QStringLiteral("calculate"), .listed = QStringLiteral("روش واقعي")})
            .choice(QStringLiteral("mcalculate_sec"), QStringLiteral("روش محاسبه بهاي صادره ( برآوردي )"),
                    &R::calculate_sec, second_costing_methods(),
                    {.column = QStringLiteral("calculate_sec"), .listed = QStringLiteral("روش برآوردي")})
            .lookup(QStringLiteral("moein_list"), QStringLiteral("حساب معين"), &R::moein)
            .label(QStringLiteral("moein_name"))
            .lookup(QStringLiteral("taf_list"), QStringLiteral("تفصيلي"), &R::taf)
            .label(QStringLiteral("taf_name"))
            .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &R::attach, {.column = QStringLiteral("attach")});
    return d;
}

}  // namespace

stock_stock::stock_stock(session_state& s, QWidget* parent)
    : master_data_screen(s, QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"), parent),
      store_(master_context::from(s)) {
    setObjectName(QStringLiteral("stock_stock"));
    setWindowTitle(QStringLiteral("فرم تعريف انبار & انبارداري "));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    warehouse_screen().build(entry, form);
    serial_ = entry->findChild<QLineEdit*>(QStringLiteral("Mserial"));
    name_ = entry->findChild<QLineEdit*>(QStringLiteral("Mname"));
    old_name_ = entry->findChild<QLineEdit*>(QStringLiteral("OLD_NAME"));
    moein_ = entry->findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"));
    taf_ = entry->findChild<widgets::lookup_combo*>(QStringLiteral("taf_list"));
    moein_name_ = entry->findChild<QLabel*>(QStringLiteral("moein_name"));
    taf_name_ = entry->findChild<QLabel*>(QStringLiteral("taf_name"));
    // The account lists are look-up kinds of their own, read again when the chart's stamp moves.
    lookup_catalogue& kinds = lookup_catalogue::shared();
    if (!kinds.find(QStringLiteral("stock_stock_moein")))
        kinds.add({QStringLiteral("stock_stock_moein"), QStringLiteral("hasab_moein"), QStringLiteral("hasab_hasab"),
                   warehouse_ledger_accounts,
                   {{QStringLiteral("number"), QStringLiteral("معين"), 100},
                    {QStringLiteral("name"), QStringLiteral("نام حساب"), 200},
                    {QStringLiteral("taf_ok"), QStringLiteral("تفصيلي پذير"), 80}},
                   QStringLiteral("number"),
                   QStringLiteral("number")});
    if (!kinds.find(QStringLiteral("stock_stock_taf")))
        kinds.add({QStringLiteral("stock_stock_taf"), QStringLiteral("hasab_taf"), QStringLiteral("hasab_hasab"),
                   warehouse_detail_accounts,
                   {{QStringLiteral("number"), QStringLiteral("تفصيلي"), 100},
                    {QStringLiteral("name"), QStringLiteral("نام حساب"), 200}},
                   QStringLiteral("number"),
                   QStringLiteral("number")});
    form->addRow(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid1"));
    list_->set_read_only(true);
    list_->set_columns(warehouse_screen().list_columns());
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات"));
    for (const QString& name : warehouse_screen().inputs()) watch(entry->findChild<QWidget*>(name));

    connect(serial_, &QLineEdit::editingFinished, this, [this] {
        if (!serial_->text().isEmpty()) serial_->setText(pad_warehouse_code(serial_->text()));
    });
    // An account must be one of its list, and its name shows in the label beside it.
    require_in_list(moein_, this);
    require_in_list(taf_, this);
    for (auto [box, label, level] : {std::tuple{moein_, moein_name_, 4}, std::tuple{taf_, taf_name_, 5}}) {
        auto show_name = [this, box, label, level] {
            guarded(box->objectName(), [&] { label->setText(store_.account_name(box->currentText(), level)); });
        };
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, show_name);
        connect(box, &widgets::lookup_combo::chosen, this, show_name);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1) {
                refresh_list();
            } else if (list_->current_row() >= 0) {
                show_or_empty(list_->text(list_->current_row(), QStringLiteral("serial")));
            }
        });
    });
    use_saved_layout(list_, QStringLiteral("stock_stock.grd"));
    guarded(QStringLiteral("load"), [this] {
        bind_lookup(moein_, lookups_, session(), QStringLiteral("stock_stock_moein"));
        bind_lookup(taf_, lookups_, session(), QStringLiteral("stock_stock_taf"));
        show_or_empty(store_.last_code());
    });
}

void stock_stock::refresh_list() {
    list_->clear_rows();
    int current = -1;
    for (const stock_stock_record& r : store_.list()) {
        if (r.serial == stored_code()) current = list_->row_count();
        list_->add_row(warehouse_screen().list_row(r));
    }
    if (current >= 0) list_->set_current(current, QStringLiteral("serial"));
}

bool stock_stock::load_record(const QString& code) {
    auto r = store_.load(code);
    if (!r) return false;
    shown_ = *r;
    copy_to_mem();
    set_fields_enabled(true);
    return true;
}

void stock_stock::copy_to_mem() {
    warehouse_screen().binding().load(this, shown_);
    moein_name_->setText(store_.account_name(shown_.moein, 4));
    taf_name_->setText(store_.account_name(shown_.taf, 5));
    set_stored_code(shown_.serial);
}

void stock_stock::empty_file() {
    shown_ = {};
    warehouse_screen().clear(this);
    set_stored_code(QString());
    set_fields_enabled(false);
}

void stock_stock::begin_new() {
    empty_file();
    set_fields_enabled(true);
    tabs_->setCurrentIndex(0);
    serial_->setFocus();
}

stock_stock_record stock_stock::read_fields() {
    stock_stock_record r;
    warehouse_screen().binding().read(this, r);
    return r;
}

bool stock_stock::chk_sanad() {
    const stock_stock_record r = read_fields();
    std::optional<check_failure> f = check_warehouse_fields(r);
    if (!f && (adding() || r.name.trimmed() != old_name_->text().trimmed()) && store_.name_exists(r.name))
        f = check_failure{stock_stock_msg::name_taken, QStringLiteral("Mname")};
    if (!f) f = store_.check_accounts(r);
    if (!f) return true;
    active_prompts().message(this, f->message);
    focus_field(f->focus);
    return false;
}

bool stock_stock::chk_exist() {
    const auto hit = store_.chk_exist(stored_code());
    if (!hit) return false;
    if (!hit->message.isEmpty()) active_prompts().message(this, hit->message);
    return true;
}

std::optional<QString> stock_stock::save_record() {
    if (!adding() && chk_exist()) {
        if (!active_prompts().yes_no(this, stock_stock_msg::in_use_question)) return std::nullopt;
        name_->setText(old_name_->text());
        serial_->setText(stored_code());
    }
    // The code check comes after the history question, which may have put the loaded code back.
    const QString code = pad_warehouse_code(serial_->text().trimmed());
    if ((adding() || code != stored_code().trimmed()) && store_.code_exists(code)) {
        active_prompts().message(this, stock_stock_msg::code_taken);
        focus_field(QStringLiteral("Mserial"));
        return std::nullopt;
    }
    const stock_stock_record saved = store_.save(read_fields(), adding(), stored_code(), old_name_->text());
    return saved.serial;
}

void stock_stock::delete_record() {
    store_.remove(stored_code(), old_name_->text());
}
QString stock_stock::cannot_delete_text() const {
    return stock_stock_msg::cannot_delete;
}
QString stock_stock::delete_question_text() const {
    return stock_stock_msg::delete_question;
}

}  // namespace masterdata
