#include "masterdata/stock_part.h"

#include <algorithm>

#include <QTimer>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QScrollArea>
#include <string_view>

#include "library/field_binding.h"
#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "library/record_screen_rules.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "library/refusal.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/record_pictures_store.h"
#include "library/user_prompts.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_part_rules.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/text_format.h"
#include "shell/screen_registry.h"
#include "masterdata/stock_part_controls.h"

namespace masterdata {

using namespace stock_part_controls;

// The item's fields on the data-entry tab, by object name, with their display forms.
const field_binding<stock_part_record>& stock_part_fields() {
    using R = stock_part_record;
    static const auto b = field_binding<R>()
                              .text(QStringLiteral("mnumber"), &R::number)
                              .text(QStringLiteral("mname"), &R::name)
                              .text(QStringLiteral("miran_code"), &R::iran_code)
                              .text(QStringLiteral("mnagash"), &R::nagash)
                              .text(QStringLiteral("mtabag"), &R::tabag)
                              .text(QStringLiteral("mband"), &R::band)
                              .text(QStringLiteral("mband1"), &R::band1)
                              .text(QStringLiteral("mband2"), &R::band2)
                              .text(QStringLiteral("mcountry"), &R::country)
                              .text(QStringLiteral("munit"), &R::unit)
                              .text(QStringLiteral("munit1"), &R::unit1)
                              .text(QStringLiteral("munit2"), &R::unit2)
                              .quantity(QStringLiteral("mzarib1"), &R::zarib1, QString())
                              .quantity(QStringLiteral("mzarib2"), &R::zarib2, QString())
                              .quantity(QStringLiteral("mstandard"), &R::standard, QStringLiteral("###,##0.0#"))
                              .money(QStringLiteral("mprice"), &R::price, QStringLiteral("###,###"))
                              .rate(QStringLiteral("marzesh_number"), &R::arzesh_number, QString())
                              .integer(QStringLiteral("mgardesh"), &R::gardesh)
                              .integer(QStringLiteral("mmin_inv"), &R::min_inv, QStringLiteral("###,###"))
                              .integer(QStringLiteral("mmax_inv"), &R::max_inv, QStringLiteral("###,###"))
                              .integer(QStringLiteral("mlimit_inv"), &R::limit_inv, QStringLiteral("###,###"))
                              .integer(QStringLiteral("morder_inv"), &R::order_inv, QStringLiteral("###,###"))
                              .quantity(QStringLiteral("mquantity"), &R::quantity, QStringLiteral("###,###.##"))
                              .quantity(QStringLiteral("mf_quantity"), &R::f_quantity, QStringLiteral("###,###.##"))
                              .money(QStringLiteral("mmax_kharid"), &R::max_kharid)
                              .money(QStringLiteral("mlast_kharid"), &R::last_kharid)
                              .money(QStringLiteral("mmax_sale"), &R::max_sale)
                              .money(QStringLiteral("mlast_sale"), &R::last_sale)
                              .date(QStringLiteral("mdate"), &R::date)
                              .flag(QStringLiteral("mactive"), &R::active)
                              .flag(QStringLiteral("mkhadamat"), &R::khadamat)
                              .flag(QStringLiteral("marzesh"), &R::arzesh)
                              .flag(QStringLiteral("mactive_PRODUCT"), &R::active_product)
                              .flag(QStringLiteral("mACTIVE_STOCK"), &R::active_stock)
                              .flag(QStringLiteral("mACTIVE_AMVAL"), &R::active_amval)
                              .flag(QStringLiteral("mACTIVE_KHARID"), &R::active_kharid)
                              .flag(QStringLiteral("mACTIVE_SALE"), &R::active_sale)
                              .flag(QStringLiteral("mACTIVE_MAVAD"), &R::active_mavad)
                              .text(QStringLiteral("mfanni"), &R::fanni)
                              .text(QStringLiteral("mbarcode"), &R::barcode)
                              .text(QStringLiteral("mattach"), &R::attach)
                              .text(QStringLiteral("mname_latin"), &R::name_latin)
                              .text(QStringLiteral("mnumber_latin"), &R::number_latin);
    return b;
}


namespace {

// The items of the store, walked in code order; the store writes an item with its satellites,
// its audit row and the stamp, and moves the item of a changed code.
record_source<stock_part_record> item_source(const std::shared_ptr<stock_part_store>& store) {
    using R = stock_part_record;
    record_source<R> src = walked_source<R>(store);
    src.code = [](const R& r) { return r.number; };
    src.save = [store](const R& r, const R& shown, bool adding) -> std::optional<QString> {
        // A new item starts from the one shown before: only an edited item has a stored code.
        store->save(r, adding, adding ? QString() : shown.number, adding ? QString() : shown.name);
        return r.number.trimmed();
    };
    src.remove = [store](const R& shown) { store->remove(shown.number); };
    return src;
}

}  // namespace

stock_part::stock_part(session_state& s, const QString& open_part_number, QWidget* parent)
    : stock_part(s, open_part_number, std::make_shared<stock_part_store>(master_context::from(s)), parent) {}

stock_part::stock_part(session_state& s, const QString& open_part_number, std::shared_ptr<stock_part_store> store,
                       QWidget* parent)
    : item_frame(s, QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"),
                 stock_part_fields(), item_source(store), QStringLiteral("mnumber"), parent),
      store_(std::move(store)) {
    setObjectName(QStringLiteral("stock_part"));
    // The delete button follows the user's delete right alone, in every mode.
    set_delete_button_rule(this, delete_button_rule::always);
    setWindowTitle(QStringLiteral("فرم تعريف كالا & انبارداري "));
    numbers_ = new widgets::number_fields(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The tabs scroll when the work area (at a large zoom step) is smaller than they need.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    scroll->setWidget(tabs_);
    outer->addWidget(scroll);
    auto* entry = new QWidget;
    auto* find = new QWidget;
    auto* list = new QWidget;
    auto* picture = new QWidget;
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    tabs_->addTab(find, QStringLiteral("جستجو"));
    tabs_->addTab(list, QStringLiteral("ليست اطلاعات"));
    tabs_->addTab(picture, QStringLiteral("تصوير"));
    build_entry_tab(entry);
    build_search_tab(find);
    results_ = new widgets::data_grid(list);
    results_->setObjectName(QStringLiteral("SSDBGrid3"));
    results_->set_read_only(true);
    {
        std::vector<widgets::grid_column> cols;
        const std::pair<const char*, QString> captions[] = {
            {"iran_code", QStringLiteral("شناسه کالا")},  {"number", QStringLiteral("كد كالا")},
            {"name", QStringLiteral("نام كالا")},         {"unit", QStringLiteral("واحد كالا")},
            {"tabag", QStringLiteral("طبقه كالا")},       {"band", QStringLiteral("گروه كالا")},
            {"country", QStringLiteral("كشور سازنده")},   {"barcode", QStringLiteral("باركد")},
            {"name_latin", QStringLiteral("نام لاتين")},  {"fanni", QStringLiteral("مشخصات فني")},
            {"standard", QStringLiteral("قيمت استاندارد")}, {"price", QStringLiteral("قيمت فروش")},
            {"min_inv", QStringLiteral("حداقل موجودي")},  {"max_inv", QStringLiteral("حداكثر موجودي")},
            {"limit_inv", QStringLiteral("نقطه سفارش")},  {"order_inv", QStringLiteral("ميزان سفارش")}};
        // The figures are shown as stored, so that a zero shows as 0.
        for (const auto& [name, caption] : captions)
            cols.push_back(widgets::make_column(name, caption, std::string_view(name) == "name" ? 200 : 100));
        results_->set_columns(cols);
        // Each move of its current row, focused or not, goes to the main window's record boxes.
        results_->set_shows_position(true);
    }
    (new QVBoxLayout(list))->addWidget(results_);
    build_picture_tab(picture);
    for (QLineEdit* e :
         {mprice_, mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_, mprice1_, mprice2_, mstandard1_, mstandard2_,
          mmin_inv1_, mmin_inv2_, mmax_inv1_, mmax_inv2_, mlimit_inv1_, mlimit_inv2_, morder_inv1_, morder_inv2_})
        numbers_->add(e, widgets::number_fields::whole());
    numbers_->add(mstandard_, widgets::number_fields::standard());
    numbers_->add(mzarib1_, widgets::number_fields::factor());
    numbers_->add(mzarib2_, widgets::number_fields::factor());
    numbers_->add(marzesh_number_, widgets::number_fields::percent());
    numbers_->add(mgardesh_, {QString(), 2, QString(), 2, 0});
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { on_tab_changed(i); });

    bind_lines([this](const stock_part_record& r) { show_satellites(r); },
               [this](stock_part_record& r) { read_satellites(r); },
               [this] {
                   for (widgets::data_grid* g : {places_, similar_, shakhes_}) g->clear_rows();
               });
    // The record buttons are pictures alone, their words the tips.
    set_record_button_look(record_button_look::pictures);
    set_locked_when_empty(true);
    // Cancel shows again the item shown before New as it was loaded.
    set_cancel_shows_loaded(true);
    record_screen_texts texts;
    texts.cannot_delete = stock_part_msg::cannot_delete;
    texts.delete_question = stock_part_msg::delete_question;
    set_texts(texts);
    set_rules([this](const stock_part_record& r, bool is_new) { check_item(*store_, r, record(), is_new); });
    // An item with documents keeps its code and name; its other particulars may be saved.
    set_confirm([this](stock_part_record& r, const stock_part_record& loaded) {
        if (adding() || !chk_exist()) return true;
        if (!active_prompts().yes_no(this, stock_part_msg::in_use_question)) return false;
        r.number = loaded.number;
        r.name = loaded.name;
        // The fields show them again, also when the save is refused afterwards.
        if (auto* b = findChild<QLineEdit*>(QStringLiteral("mnumber"))) b->setText(loaded.number);
        if (auto* b = findChild<QLineEdit*>(QStringLiteral("mname"))) b->setText(loaded.name);
        return true;
    });

    build_drop_downs();
    use_saved_layout(places_, QStringLiteral("stock_part.grd"));
    use_saved_layout(similar_, QStringLiteral("stock_part1.grd"));
    use_saved_layout(results_, QStringLiteral("stock_part2.grd"));
    // While the search found items, navigation steps through them.
    use_search_results(results_, QStringLiteral("number"));
    // The result is in the text order of the item codes; a listed item deleted meanwhile leaves
    // the screen empty.
    set_result_codes_as_text(true);
    set_gone_listed(gone_listed::all_clear);
    mattach_->installEventFilter(this);
    fit_to_work_area(this, tabs_->sizeHint() + QSize(24, 24), s.zoom);
    guarded(QStringLiteral("load"), [&] {
        code_settings_ = store_->code_settings();
        fill_pickers();
        const QString wanted = open_part_number.trimmed();
        std::optional<QString> code;
        if (!wanted.isEmpty() && store_->code_exists(wanted)) code = wanted;
        if (!code) code = last_code();
        show_or_empty(code);
        // The search's code field takes "%" when an item is shown.
        if (mode() == screen_mode::shown) mnumber1_->setText(QStringLiteral("%"));
    });
}

void stock_part::changeEvent(QEvent* e) {
    item_frame::changeEvent(e);
    if (barcode_font_grown_ || !screen_activated(this, e)) return;
    barcode_font_grown_ = true;
    const int grow = session().zoom == 25 ? 1 : session().zoom == 50 ? 2 : 0;
    if (grow == 0) return;
    QFont f = mbarcode_view_->font();
    f.setPointSizeF(f.pointSizeF() + grow);
    mbarcode_view_->setFont(f);
}

void stock_part::find_by_key(const QString& column, const QString& typed) {
    guarded(QStringLiteral("find"), [&] {
        if (auto code = store_->find_code_by(column, typed)) {
            show_or_empty(*code);
            return;
        }
        QString notice = QStringLiteral(" اين شماره وجود ندارد ");
        if (column == QLatin1String("number")) notice = QStringLiteral(" اين شماره كالا وجود ندارد ");
        if (column == QLatin1String("barcode")) notice = QStringLiteral(" اين شماره بارکد كالا وجود ندارد ");
        active_prompts().notice(this, notice);
    });
}

bool stock_part::eventFilter(QObject* watched, QEvent* event) {
    static const QHash<QString, QString> keys{{QStringLiteral("mnumber"), QStringLiteral("number")},
                                              {QStringLiteral("mnumber_latin"), QStringLiteral("number_latin")},
                                              {QStringLiteral("miran_code"), QStringLiteral("iran_code")},
                                              {QStringLiteral("mbarcode"), QStringLiteral("barcode")}};
    if (event->type() == QEvent::MouseButtonDblClick && !adding()) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && keys.contains(field->objectName())) {
            // The find box lies over the field, with the field's text.
            static const QHash<QString, QString> boxes{
                {QStringLiteral("mnumber"), QStringLiteral("mfind_sanad")},
                {QStringLiteral("mnumber_latin"), QStringLiteral("mfind_number")},
                {QStringLiteral("miran_code"), QStringLiteral("mfind_iran_code")},
                {QStringLiteral("mbarcode"), QStringLiteral("mfind_barcode")}};
            find_box_->setObjectName(boxes.value(field->objectName()));
            find_box_->setProperty("key", keys.value(field->objectName()));
            find_box_->setProperty("field", field->objectName());
            // The field may sit in an inner tab: its place is taken in the find box's own page.
            find_box_->setGeometry(
                QRect(field->mapTo(find_box_->parentWidget(), QPoint(0, 0)), field->size()));
            find_box_->setText(field->text());
            find_box_->show();
            find_box_->raise();
            find_box_->setFocus();
            return true;
        }
    }
    if (watched == mnumber_ && adding() && !kept_code_.isEmpty() && mnumber_->text() == kept_code_) {
        // The first click into the kept code selects it whole, as does the focus coming back;
        // after the click or key has done its own work. A later click places the cursor.
        const bool click = event->type() == QEvent::MouseButtonRelease;
        if (click || event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, mnumber_, [this, click] {
                if (!adding() || mnumber_->text() != kept_code_) return;
                mnumber_->selectAll();
                if (click) kept_code_.clear();
            });
        }
    }
    if (watched == mattach_) {
        // The remark holds no typed line breaks, and its text passes the text check on leaving.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        if (event->type() == QEvent::FocusOut && !is_safe_text_rule(mattach_->toPlainText())) {
            active_prompts().notice(this, unsafe_text_message());
            mattach_->setFocus();
        }
    }
    if (watched == mbarcode1_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        mbarcode1_->setAlignment((event->type() == QEvent::FocusIn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (watched == find_box_ && event->type() == QEvent::FocusOut) {
        find_box_->hide();
        const QString typed = find_box_->text().trimmed();
        auto* field = findChild<QLineEdit*>(find_box_->property("field").toString());
        if (!typed.isEmpty() && field && typed != field->text())
            find_by_key(find_box_->property("key").toString(), typed);
    }
    return item_frame::eventFilter(watched, event);
}

void stock_part::copy_to_mem() {
    const stock_part_record& r = record();
    item_frame::copy_to_mem();
    for (QComboBox* box : {mtabag_, mband_, mband1_, mband2_, mcountry_, munit_, munit1_, munit2_})
        box->setProperty("mirror", box->currentText());  // the value loaded with the item is accepted as it is
    const QString d = r.date.trimmed();
    mdate_->set_date_text(d.isEmpty() || d == QStringLiteral("/  /") ? widgets::jalali_date_edit::empty_date : r.date);
}

void stock_part::show_satellites(const stock_part_record& r) {
    places_->clear_rows();
    for (const stock_part_place_row& p : r.places) {
        auto shown = [](const QString& v) { return v.trimmed() == QStringLiteral("0") ? QString() : v; };
        places_->add_row({p.stock_name, shown(p.vorood), shown(p.room), shown(p.ghafas), shown(p.radif), p.stock});
    }
    similar_->clear_rows();
    for (const QString& s : r.similar) similar_->add_row({s, store_->item_name(s)});
    shakhes_->clear_rows();
    for (const stock_part_shakhes_row& s : r.indicators) shakhes_->add_row({s.shakhes, s.description});
}

void stock_part::empty_file() {
    // Every field that an item fills is emptied, so that an empty screen shows nothing of the
    // item shown before (its units, factors, tax and stock figures included).
    item_frame::empty_file();
    mbarcode_view_->clear();
    for (QComboBox* p : {mtabag_, mband_, mband1_, mband2_, mcountry_, munit_, munit1_, munit2_})
        p->setProperty("mirror", QString());
    // The satellite grids, the sub-groups, the sub-units with their factors, the tax percent, the
    // turnover period and the service and tax flags stay open.
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) g->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{mband1_, mband2_, munit1_, munit2_, mzarib1_, mzarib2_,
                                                      marzesh_number_, mgardesh_, mkhadamat_, marzesh_})
        w->setEnabled(true);
}

void stock_part::mode_changed() {
    item_frame::mode_changed();
    // The emptied screen offers New alone; the window's next activation gives the delete button
    // back to a user with the delete right.
    if (mode() == screen_mode::empty)
        if (auto* b = findChild<QPushButton*>(QStringLiteral("m_delete"))) b->setEnabled(false);
}

void stock_part::begin_new() {
    keep_shown_before_new();
    // The code, name, class, groups, units and factors of the item shown stay as a starting point
    // (the quantities kept by the documents are never written by this screen).
    mactive_->setChecked(true);
    mkhadamat_->setChecked(false);
    marzesh_->setChecked(false);
    marzesh_number_->setText(QStringLiteral("0"));
    for (QLineEdit* e : {mbarcode_view_, miran_code_, mnagash_, mname_latin_, mnumber_latin_, mfanni_, mbarcode_})
        e->clear();
    mcountry_->setEditText(QString());
    for (QLineEdit* e : {mstandard_, mprice_, mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_, mgardesh_}) e->clear();
    for (QLineEdit* e : {mquantity_, mf_quantity_}) e->clear();
    mdate_->clear_date();
    mattach_->clear();
    for (QCheckBox* c : {f_product_, f_stock_, f_amval_, f_kharid_, f_sale_, f_mavad_}) c->setChecked(true);
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) g->clear_rows();
    tabs_->setCurrentIndex(0);
    // The code kept as a starting point is selected: what the clerk types replaces it instead of
    // being added to its end, also after a first click into it or when the focus comes back.
    kept_code_ = mnumber_->text();
    mnumber_->setFocus();
    mnumber_->selectAll();
}

void stock_part::read_satellites(stock_part_record& r) const {
    r.places.clear();
    r.similar.clear();
    r.indicators.clear();
    // The blank row a grid adds when the cursor is moved down past its last row holds nothing
    // typed: it is not an item's row.
    for (int i = 0; i < places_->held_row_count(); ++i) {
        r.places.push_back({places_->text(i, QStringLiteral("stock_code")), places_->text(i, QStringLiteral("stock")),
                            places_->text(i, QStringLiteral("vorood")), places_->text(i, QStringLiteral("room")),
                            places_->text(i, QStringLiteral("ghafas")), places_->text(i, QStringLiteral("radif"))});
    }
    for (int i = 0; i < similar_->held_row_count(); ++i) r.similar.push_back(similar_->text(i, QStringLiteral("number")));
    for (int i = 0; i < shakhes_->held_row_count(); ++i)
        r.indicators.push_back(
            {shakhes_->text(i, QStringLiteral("shakhes")), shakhes_->text(i, QStringLiteral("description"))});
}

bool stock_part::chk_sanad() {
    // A number box that holds no number is refused before anything is read from it.
    if (QLineEdit* bad = numbers_->first_invalid({mzarib1_, mzarib2_, mstandard_, mprice_, marzesh_number_, mgardesh_,
                                                  mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_})) {
        active_prompts().message(this, widgets::invalid_number_message());
        focus_field(bad->objectName());
        return false;
    }
    // The name and national code are stored cleaned of pasted tabs and returns (the rules and the
    // store clean what they read back); the screen shows them cleaned once the item is saved and
    // shown again, and a refused save leaves them as typed.
    return true;
}

bool stock_part::chk_exist() {
    const auto hit = store_->chk_exist(stored_code());
    if (!hit) return false;
    active_prompts().message(this, hit->message);
    return true;
}

// The item code of a row of the result list as the list shows it (the toolbar may have sorted or
// filtered it).
QString stock_part::listed_code(int row) const {
    return results_->text(row, QStringLiteral("number")).trimmed();
}

void stock_part::on_tab_changed(int index) {
    if (adding() && index != 0) {
        tabs_->setCurrentIndex(0);
        return;
    }
    guarded(QStringLiteral("SSTab1"), [this, index] {
        const int rows = results_->row_count();
        if (index == 0 && rows > 0 && results_->current_row() >= 0 && results_->current_row() < rows) {
            // The item of the row chosen in the list replaces the one shown, once the clerk agrees
            // to drop what he was typing; it is shown as any other, so nothing counts as edited.
            const QString code = listed_code(results_->current_row());
            if (code == mnumber_->text().trimmed() || !may_drop_edits()) return;
            show_or_empty(code);
            if (mode() != screen_mode::shown) {
                // The row's item is gone: the list's last row is shown instead.
                results_->set_current(rows - 1, QStringLiteral("number"));
                show_or_empty(listed_code(rows - 1));
            }
        } else if (index == 2 && rows > 0) {
            // The list's current row moves onto the item shown.
            const QString shown = stored_code().trimmed();
            int row = results_->current_row() < 0 ? 0 : std::min(results_->current_row(), rows - 1);
            const bool forward = shown > listed_code(row);
            while (listed_code(row) != shown) {
                const int next = forward ? row + 1 : row - 1;
                if (next < 0 || next >= rows) break;
                row = next;
            }
            results_->set_current(row, QStringLiteral("number"));
        } else if (index == 3 && picture_code() != pictures_of_) {
            // An item without a first picture shows none, and no number is current. The code is
            // remembered when its first row exists, also with an empty picture, so that coming
            // back to the tab keeps the picture the user stepped to.
            if (!show_picture(1)) {
                clear_view();
                picture_no_ = 0;
            }
            record_pictures_store pics(store_->context(), item_pictures);
            pictures_of_ = pics.has_row(picture_code(), 1) ? picture_code() : QString();
        }
    });
}

bool stock_part::code_box_empty() const {
    const auto* code = findChild<QLineEdit*>(QStringLiteral("mnumber"));
    return code && code->text().trimmed().isEmpty();
}

}  // namespace masterdata
