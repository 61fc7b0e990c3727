#include "masterdata/stock_stock.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/user_prompts.h"
#include "masterdata/stock_stock_rules.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"

namespace masterdata {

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
    serial_ = new QLineEdit(entry);
    serial_->setObjectName(QStringLiteral("Mserial"));
    serial_->setMaxLength(3);
    // A code is digits only (Persian digits become ASCII ones when the box is left).
    serial_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669 ]*")), serial_));
    name_ = new QLineEdit(entry);
    name_->setObjectName(QStringLiteral("Mname"));
    name_->setMaxLength(30);
    old_name_ = new QLineEdit(entry);
    old_name_->setObjectName(QStringLiteral("OLD_NAME"));
    old_name_->hide();
    calculate_ = new QComboBox(entry);
    calculate_->setObjectName(QStringLiteral("mcalculate"));
    calculate_->addItems(costing_methods());
    calculate_sec_ = new QComboBox(entry);
    calculate_sec_->setObjectName(QStringLiteral("mcalculate_sec"));
    calculate_sec_->addItems(second_costing_methods());
    moein_ = new widgets::lookup_combo(entry);
    moein_->setObjectName(QStringLiteral("moein_list"));
    moein_->setEditable(true);
    taf_ = new widgets::lookup_combo(entry);
    taf_->setObjectName(QStringLiteral("taf_list"));
    taf_->setEditable(true);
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
    moein_name_ = new QLabel(entry);
    moein_name_->setObjectName(QStringLiteral("moein_name"));
    taf_name_ = new QLabel(entry);
    taf_name_->setObjectName(QStringLiteral("taf_name"));
    attach_ = new QPlainTextEdit(entry);
    attach_->setObjectName(QStringLiteral("mattach"));
    form->addRow(QStringLiteral("كد انبار"), serial_);
    form->addRow(QStringLiteral("نام انبار"), name_);
    form->addRow(QStringLiteral("روش محاسبه بهاي صادره ( واقعي )"), calculate_);
    form->addRow(QStringLiteral("روش محاسبه بهاي صادره ( برآوردي )"), calculate_sec_);
    form->addRow(QStringLiteral("حساب معين"), moein_);
    form->addRow(QString(), moein_name_);
    form->addRow(QStringLiteral("تفصيلي"), taf_);
    form->addRow(QString(), taf_name_);
    form->addRow(QStringLiteral("ملاحظات"), attach_);
    form->addRow(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid1"));
    list_->set_read_only(true);
    list_->set_columns({grid_col(QStringLiteral("serial"), QStringLiteral("كد")),
                        grid_col(QStringLiteral("name"), QStringLiteral("نام انبار")),
                        grid_col(QStringLiteral("calculate"), QStringLiteral("روش واقعي")),
                        grid_col(QStringLiteral("calculate_sec"), QStringLiteral("روش برآوردي"))});
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{serial_, name_, calculate_, calculate_sec_, moein_, taf_, attach_})
        watch(w);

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
        list_->add_row({r.serial, r.name, r.calculate, r.calculate_sec});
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
    serial_->setText(shown_.serial);
    name_->setText(shown_.name);
    old_name_->setText(shown_.name);
    attach_->setPlainText(shown_.attach);
    calculate_->setCurrentIndex(calculate_->findText(shown_.calculate));
    calculate_sec_->setCurrentIndex(calculate_sec_->findText(shown_.calculate_sec));
    moein_->setEditText(shown_.moein);
    taf_->setEditText(shown_.taf);
    moein_name_->setText(store_.account_name(shown_.moein, 4));
    taf_name_->setText(store_.account_name(shown_.taf, 5));
    set_stored_code(shown_.serial);
}

void stock_stock::empty_file() {
    shown_ = {};
    for (QLineEdit* e : {serial_, name_, old_name_}) e->clear();
    attach_->clear();
    for (QComboBox* c : {calculate_, calculate_sec_}) c->setCurrentIndex(-1);
    moein_->setEditText(QString());
    taf_->setEditText(QString());
    moein_name_->clear();
    taf_name_->clear();
    set_stored_code(QString());
    set_fields_enabled(false);
}

void stock_stock::begin_new() {
    empty_file();
    set_fields_enabled(true);
    tabs_->setCurrentIndex(0);
    serial_->setFocus();
}

stock_stock_record stock_stock::read_fields() const {
    stock_stock_record r;
    r.serial = serial_->text();
    r.name = name_->text();
    r.calculate = calculate_->currentText();
    r.calculate_sec = calculate_sec_->currentText();
    r.attach = attach_->toPlainText();
    r.moein = moein_->currentText();
    r.taf = taf_->currentText();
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
