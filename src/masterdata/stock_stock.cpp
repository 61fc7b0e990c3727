#include "masterdata/stock_stock.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/screen_description.h"
#include "library/user_prompts.h"
#include "masterdata/stock_stock_rules.h"
#include "platform/db/connection.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "schema/table_declaration.h"

namespace masterdata {

namespace {

// The account a look-up last took from its list (or the warehouse shown had).
const char* const last_choice = "last choice";

// The warehouse's fields in screen order, with the list's columns.
const screen_description<stock_stock_record>& warehouse_screen() {
    using R = stock_stock_record;
    static const auto d =
        screen_description<R>(QStringLiteral("stock_stock"), schema::declared_text_length)
            // A code is three digits (Persian digits become ASCII ones when the box is left); the
            // box takes the keys of a number box (digits, "," and ".").
            .line(QStringLiteral("Mserial"), QStringLiteral("كد انبار"), &R::serial,
                  {.column = QStringLiteral("serial"),
                   .length = 3,
                   .pattern = QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669,.]*"),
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
            .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &R::attach,
                    {.column = QStringLiteral("attach"), .length = 500});
    return d;
}

// The warehouses of the store, walked in code order. The store pads the code, moves the row of
// a changed code and writes the audit row and the `stock` stamp with each write.
record_source<stock_stock_record> warehouse_source(const std::shared_ptr<stock_stock_store>& store) {
    using R = stock_stock_record;
    record_source<R> src = walked_source<R>(store);
    src.code = [](const R& r) { return r.serial; };
    src.save = [store](const R& r, const R& shown, bool adding) -> std::optional<QString> {
        return store->save(r, adding, shown.serial, shown.name).serial;
    };
    src.remove = [store](const R& shown) { store->remove(shown.serial, shown.name); };
    return src;
}

}  // namespace

stock_stock::stock_stock(session_state& s, QWidget* parent)
    : stock_stock(s, std::make_shared<stock_stock_store>(master_context::from(s)), parent) {}

stock_stock::stock_stock(session_state& s, std::shared_ptr<stock_stock_store> store, QWidget* parent)
    : warehouse_frame(s, QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"),
                           warehouse_screen(), warehouse_source(store), QStringLiteral("Mserial"), parent),
      store_(std::move(store)) {
    setObjectName(QStringLiteral("stock_stock"));
    setWindowTitle(QStringLiteral("فرم تعريف انبار & انبارداري "));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    warehouse_screen().build(entry, form);
    auto* serial = entry->findChild<QLineEdit*>(QStringLiteral("Mserial"));
    auto* moein = entry->findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"));
    auto* taf = entry->findChild<widgets::lookup_combo*>(QStringLiteral("taf_list"));
    moein_name_ = entry->findChild<QLabel*>(QStringLiteral("moein_name"));
    taf_name_ = entry->findChild<QLabel*>(QStringLiteral("taf_name"));
    form->addRow(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid1"));
    list_->set_read_only(true);
    list_->set_columns(warehouse_screen().list_columns());
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات"));
    watch_fields();
    // The record buttons are pictures alone, their words the tips.
    set_record_button_look(record_button_look::pictures);
    set_locked_when_empty(true);
    // A delete ends without a notice; Back shows the warehouse as it was last read.
    record_screen_texts texts;
    texts.deleted.clear();
    set_texts(texts);
    set_cancel_shows_loaded(true);
    set_rules([this](const stock_stock_record& r, bool is_new) { check_warehouse(*store_, r, record(), is_new); });
    // A warehouse with documents keeps its code and name; its other particulars may be saved.
    set_confirm([this](stock_stock_record& r, const stock_stock_record& loaded) {
        if (adding() || !chk_exist()) return true;
        if (!active_prompts().yes_no(this, stock_stock_msg::in_use_question)) return false;
        r.serial = loaded.serial;
        r.name = loaded.name;
        // The fields show them again, also when the save is refused afterwards.
        if (auto* b = findChild<QLineEdit*>(QStringLiteral("Mserial"))) widgets::show_whole(b, loaded.serial);
        if (auto* b = findChild<QLineEdit*>(QStringLiteral("Mname"))) widgets::show_whole(b, loaded.name);
        return true;
    });

    // Left empty, the box reads "000" (refused at the save like an empty code).
    widgets::on_every_leave(serial, [serial] {
        const QString padded = pad_warehouse_code(serial->text());
        if (padded != serial->text()) serial->setText(padded);
    });
    // An account must be chosen from its list (a number typed and not chosen is refused), and its
    // name shows in the label beside it.
    for (widgets::lookup_combo* box : {moein, taf}) {
        connect(box, &widgets::lookup_combo::chosen, box, [box] { box->setProperty(last_choice, box->currentText()); });
        require_last_choice(box, this, [box] { return box->property(last_choice).toString(); }, {}, {});
    }
    // Choosing an account shows its name beside the box.
    for (auto [box, label] : {std::pair{moein, moein_name_}, std::pair{taf, taf_name_}})
        connect(box, &widgets::lookup_combo::chosen, this, [box, label] {
            label->setText(db::value_text(box->value(QStringLiteral("name"))).trimmed());
        });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1) {
                fill_list();
                return;
            }
            show_chosen_row(list_, QStringLiteral("serial"));
        });
    });
    use_saved_layout(list_, QStringLiteral("stock_stock.grd"));
    guarded(QStringLiteral("load"), [this, moein, taf] {
        // The chart's shared lists, read again at an opening after their stamps moved.
        lookup_view ledger;
        ledger.columns = {widgets::make_column("number", QStringLiteral("معين"), 100),
                          widgets::make_column("name", QStringLiteral("نام حساب"), 200),
                          widgets::make_column("taf_ok", QStringLiteral("تفصيلي پذير"), 80)};
        ledger.yes_no = {QStringLiteral("taf_ok")};
        bind_lookup(moein, lookups_, session(), QStringLiteral("list_hasab_moein"), ledger);
        lookup_view detail;
        detail.columns = {widgets::make_column("number", QStringLiteral("تفصيلي"), 100),
                          widgets::make_column("name", QStringLiteral("نام حساب"), 200)};
        bind_lookup(taf, lookups_, session(), QStringLiteral("list_hasab_taf"), detail);
        show_or_empty(last_code());
    });
}

void stock_stock::fill_list() {
    list_->clear_rows();
    int current = -1;
    for (const stock_stock_record& r : store_->list()) {
        if (r.serial == stored_code()) current = list_->row_count();
        list_->add_row(warehouse_screen().list_row(r));
    }
    if (current >= 0) list_->set_current(current, QStringLiteral("serial"));
}

void stock_stock::copy_to_mem() {
    warehouse_frame::copy_to_mem();
    moein_name_->setText(store_->account_name(record().moein, 4));
    taf_name_->setText(store_->account_name(record().taf, 5));
    // The accounts of the warehouse shown count as chosen.
    findChild<QWidget*>(QStringLiteral("moein_list"))->setProperty(last_choice, record().moein);
    findChild<QWidget*>(QStringLiteral("taf_list"))->setProperty(last_choice, record().taf);
}

void stock_stock::begin_new() {
    tabs_->setCurrentIndex(0);
    warehouse_frame::begin_new();
    for (const char* name : {"moein_list", "taf_list"})
        findChild<QWidget*>(QString::fromLatin1(name))->setProperty(last_choice, QString());
}

bool stock_stock::chk_exist() {
    const auto hit = store_->chk_exist(stored_code());
    if (!hit) return false;
    if (!hit->message.isEmpty()) active_prompts().message(this, hit->message);
    return true;
}

bool stock_stock::navigate_own(const QString& button) {
    if (warehouse_frame::navigate_own(button)) return true;
    const bool next = button == QStringLiteral("m_next");
    if (!next && button != QStringLiteral("m_pre")) return false;
    // A step goes from the code in the code box, the one shown or one typed over it; at either
    // end the last or first warehouse stays.
    const QString typed = findChild<QLineEdit*>(QStringLiteral("Mserial"))->text().trimmed();
    std::optional<QString> code = next ? next_code(typed) : previous_code(typed);
    if (!code) code = next ? last_code() : first_code();
    show_or_empty(code);
    return true;
}

bool stock_stock::code_box_empty() const {
    const auto* code = findChild<QLineEdit*>(QStringLiteral("Mserial"));
    return code && code->text().trimmed().toLongLong() == 0;
}

}  // namespace masterdata
