#include "purchase/kharid_request_ok.h"

#include <utility>

#include "masterdata/stock_part_queries.h"
#include "purchase/kharid_invoice_queries.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/go_to_box.h"
#include "library/input_checks.h"
#include "library/print_layouts.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_request_print.h"
#include "reports/report_lists.h"
#include "sales/services/service_picture_tab.h"
#include "stock/approval_search_panel.h"
#include "stock/request_approval_parts.h"
#include "stock/request_cells.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

kharid_request_ok::kharid_request_ok(session_state& session, qint64 serial, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(n("kharid_request_ok"));
    setWindowTitle(QStringLiteral("تاييد درخواست خريد & خريد "));
    setLayoutDirection(Qt::RightToLeft);
    build();
    use_saved_layouts();
    if (!session_.conn) return;
    guarded(this, objectName(), [&] {
        db::connection& c = *session_.conn;
        const QVariant a = c.scalar(QStringLiteral("SELECT \"dish_name\" FROM \"stock_setup\" WHERE \"company\" = ?"),
                                    {session_.company});
        const QVariant b = c.scalar(QStringLiteral("SELECT \"dish_name2\" FROM \"stock_setup\" WHERE \"company\" = ?"),
                                    {session_.company});
        lines_->set_caption(n("dish"), a.toString().trimmed());
        lines_->set_caption(n("dish_serial"), b.toString().trimmed());
        search_page_->set_lists(store().requesters(), reports::coded_list(c, session_.company, 22));
        // The items open to purchase, picked by name; F9 narrows them to the words typed.
        widgets::lookup_combo* items = search_page_->items();
        items->set_columns({stock::approval_column("name", QStringLiteral("نام كالا"), 220), stock::approval_column("number", QStringLiteral("كد كالا"), 100)});
        items->set_display_column(n("name"));
        items->set_value_column(n("number"));
        items->set_rows(masterdata::kharid_item_list(c, session_.company));
        items->setCurrentIndex(-1);
        filter_by_words_on_f9(items, n("name"));
        require_in_list(items, this);
    });
    std::optional<qint64> first;
    guarded(this, objectName(), [&] {
        first = serial != 0 && store().load(serial) ? std::optional<qint64>(serial) : store().last_serial(std::nullopt);
    });
    show_serial(first);
}

void kharid_request_ok::build() {
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs_ = tabs;
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* entry = new QWidget(tabs);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    auto* page = new QVBoxLayout(entry);

    auto* head = new QGridLayout;
    page->addLayout(head);
    mserial_ = stock::approval_box(entry, "mserial");
    mdate_ = stock::approval_box(entry, "MDATE");
    mname_person_ = stock::approval_box(entry, "person_list");
    mvahead_ = stock::approval_box(entry, "mvahead");
    // A double-click on the number opens the box that finds a request by its number.
    mfind_sanad_ = new QLineEdit(entry);
    stock::attach_approval_go_to(mserial_, mfind_sanad_, [this] { return loaded_.has_value(); },
                          [this](qint64 serial) {
                              if (!store().load(serial)) return false;
                              show_serial(serial);
                              return true;
                          });
    head->addWidget(new QLabel(QStringLiteral("سريال"), entry), 0, 0);
    head->addWidget(mserial_, 0, 1);
    head->addWidget(mfind_sanad_, 0, 4);
    head->addWidget(new QLabel(QStringLiteral("تاريخ"), entry), 0, 2);
    head->addWidget(mdate_, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("پرسنل درخواست كننده"), entry), 1, 0);
    head->addWidget(mname_person_, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("واحد درخواست كننده"), entry), 1, 2);
    head->addWidget(mvahead_, 1, 3);
    head->setColumnStretch(5, 1);
    const stock::approval_marks marks = stock::make_approval_marks(entry);
    mtayid_ = marks.tayid;
    mbatel_ = marks.batel;
    mname_person_ok_ = marks.approver;
    mtayid_date_ = marks.date;
    page->addLayout(marks.row);

    lines_ = stock::make_approval_lines(entry, n("SSDBGRID1"), stock::approval_widths{240, 100, 70, 200},
                                        [this] { show_totals(); });
    page->addWidget(lines_, 3);
    totals_ = stock::make_approval_totals(entry, lines_, [this] { show_totals(); });
    page->addLayout(totals_.row);

    const stock::approval_tabs inner = stock::make_approval_tabs(entry, 160, 180);
    mattach_ = inner.attach;
    mattach_ok_ = inner.attach_ok;
    history_ = inner.history;
    referrals_ = inner.referrals;
    page->addWidget(inner.tabs, 2);

    page->addLayout(stock::make_approval_buttons(
        entry, [this](const QString& b) { guarded(this, b, [&] { move(b); }); }, [this] { save(); }));

    search_page_ = new stock::approval_search_panel(stock::request_book::purchase, tabs);
    connect(search_page_->calc(), &QPushButton::clicked, this,
            [this] { guarded(this, n("m_calc"), [this] { run_search(); }); });
    connect(search_page_->undo(), &QPushButton::clicked, this, [this] {
        results_->clear_rows();
        search_page_->clear();
        if (!results_path_.isEmpty()) results_->load_layout(results_path_);
    });
    tabs->addTab(search_page_, QStringLiteral("جستجو"));
    results_ = new widgets::data_grid(tabs);
    results_->setObjectName(n("SSDBGrid2"));
    results_->set_columns({stock::approval_column("name_person_ok", QStringLiteral("شخص تاييد كننده"), 160),
                           stock::approval_column("name_person", QStringLiteral("شخص درخواست كننده"), 160),
                           stock::approval_column("vahead", QStringLiteral("واحد درخواست كننده"), 160),
                           stock::approval_column("date", QStringLiteral("تاريخ"), 90), stock::approval_column("serial", QStringLiteral("سريال"), 70)});
    results_->set_read_only(true);
    tabs->addTab(results_, QStringLiteral("ليست اطلاعات"));

    // The approval's picture, read when the tab is opened for another request. Saving with nothing
    // shown removes the stored one.
    const services::picture_tab pictures = services::make_picture_tab(this, session_, n("ImgEdit1"), QString());
    picture_page_ = pictures.page;
    picture_ = pictures.view;
    picture_save_ = pictures.save;
    picture_delete_ = pictures.remove;
    stock::connect_approval_picture(
        this, picture_, pictures.save, pictures.remove,
        [this]() -> const stock::loaded_request* { return loaded_ ? &*loaded_ : nullptr; },
        [this] { return stock::request_store(store()); }, [this](qint64 serial) { picture_serial_ = serial; });
    tabs->addTab(picture_page_, QStringLiteral("تصوير تاييد درخواست"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int) { guarded(this, n("SSTab1"), [this] { tab_shown(); }); });
    resize(1150, 700);
}

void kharid_request_ok::show_picture() {
    if (tabs_->currentWidget() != picture_page_ || !session_.conn) return;
    const qint64 serial = loaded_ ? loaded_->request.serial : 0;
    if (serial == picture_serial_) return;
    guarded(this, n("ImgEdit1"), [&] {
        picture_serial_ = serial;
        picture_->clear();
        const auto bytes = serial > 0 ? store().picture(serial, true) : std::nullopt;
        if (bytes) {
            picture_->set_fit(false);
            picture_->set_bytes(*bytes);
        }
    });
}

kharid_request_store kharid_request_ok::store() const {
    return kharid_request_store(kharid_request_context::from(session_));
}

void kharid_request_ok::show_serial(std::optional<qint64> serial) {
    loaded_.reset();
    if (serial && session_.conn) loaded_ = store().load(*serial);
    swap();
}

void kharid_request_ok::swap() {
    lines_->clear_rows();
    history_->clear_rows();
    referrals_->clear_rows();
    const bool shown = loaded_.has_value();
    for (QWidget* w : std::initializer_list<QWidget*>{mtayid_, mattach_ok_, lines_}) w->setEnabled(shown);
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last"}) findChild<QPushButton*>(n(b))->setEnabled(shown);
    findChild<QPushButton*>(n("m_update"))->setEnabled(shown && session_.has_right(n("MENU_KHARID_UPDATEABLE")));
    picture_save_->setEnabled(shown && session_.has_right(n("MENU_KHARID_UPDATEABLE")));
    picture_delete_->setEnabled(picture_save_->isEnabled());
    mserial_->setEnabled(shown);
    // The search, list and picture tabs serve a shown request only.
    if (!shown) tabs_->setCurrentIndex(0);
    for (int i = 1; i < tabs_->count(); ++i) tabs_->setTabEnabled(i, shown);
    show_picture();
    if (!shown) {
        mserial_->setText(QStringLiteral("0"));
        mdate_->setText(QStringLiteral("    /  /  "));
        for (QLineEdit* b : {mname_person_, mvahead_, mname_person_ok_, mtayid_date_}) b->clear();
        mattach_->clear();
        mattach_ok_->clear();
        mtayid_->setChecked(false);
        mbatel_->setChecked(false);
        show_totals();
        return;
    }
    const kharid_request& r = loaded_->request;
    mserial_->setText(QString::number(r.serial));
    mdate_->setText(r.date);
    mname_person_->setText(r.name_person);
    mvahead_->setText(r.vahead);
    mtayid_->setChecked(r.tayid);
    mbatel_->setChecked(r.batel);
    mname_person_ok_->setText(r.name_person_ok);
    mtayid_date_->setText(r.tayid_date);
    mattach_->setPlainText(r.attach);
    mattach_ok_->setPlainText(r.attach_ok);
    stock::show_approval_lines(lines_, r);
    for (const kharid_request_store::action& h : store().history(r.serial, true))
        history_->add_row({h.carbar, h.amal, h.datetime});
    stock::show_referrals(referrals_, store().referrals(r.serial));
    show_totals();
}

void kharid_request_ok::show_totals() {
    totals_.show(lines_);
}

void kharid_request_ok::move(const QString& button) {
    stock::request_store s = store();
    show_serial(stock::approval_target(s, results_, shown_serial(), button));
}

kharid_request kharid_request_ok::shown_request() const {
    kharid_request r = loaded_ ? loaded_->request : kharid_request{};
    r.tayid = mtayid_->isChecked();
    r.attach_ok = mattach_ok_->toPlainText().trimmed();
    r.lines = stock::read_approval_lines(lines_);
    return r;
}

bool kharid_request_ok::save() {
    if (!loaded_ || !session_.conn) return false;
    kharid_request_outcome out;
    const bool ran = guarded(this, n("m_update"), [&] {
        // The right is checked here too, not only by the button's state.
        if (!session_.has_right(n("MENU_KHARID_UPDATEABLE")))
            throw refusal(QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        out = store().approve(*loaded_, shown_request());
        if (out.refused) throw *out.refused;
    });
    if (!ran || !out.done()) return false;
    show_serial(out.serial);
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return true;
}

// The saved column layouts of the line grid and of the result list; a saved line layout
// without the attribute column `dish` is of an older form and is replaced by the designed one.
void kharid_request_ok::use_saved_layouts() {
    if (session_.layout_report_folder.isEmpty()) return;
    const QDir folder(session_.layout_report_folder);
    const QString lines_path = folder.filePath(n("kharid_request_ok.grd"));
    widgets::grid_layout saved;
    const bool usable = QFileInfo::exists(lines_path) && widgets::grid_layout_file::read(lines_path, saved).ok &&
                        std::any_of(saved.columns.begin(), saved.columns.end(),
                                    [](const widgets::grid_layout::column& c) { return c.name == u"dish"; });
    if (!usable || !lines_->load_layout(lines_path).ok) {
        QFile::remove(lines_path);
        lines_->save_layout(lines_path);
    }
    results_path_ = folder.filePath(n("kharid_request_ok1.grd"));
    if (QFileInfo::exists(results_path_))
        results_->load_layout(results_path_);
    else
        results_->save_layout(results_path_);
}

void kharid_request_ok::run_search() {
    const stock::goods_request_filter f = search_page_->filter();
    results_->clear_rows();
    results_->fill(stock::search_goods_requests(*session_.conn, session_.company, f, stock::request_book::purchase));
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

void kharid_request_ok::tab_shown() {
    QWidget* page = tabs_->currentWidget();
    if (page != tabs_->widget(0) && shown_serial() == 0) {
        // The other tabs need a request on screen.
        tabs_->setCurrentIndex(0);
        return;
    }
    const int rows = results_->row_count();
    if (page == tabs_->widget(0) && rows > 0 && results_->current_row() >= 0) {
        // Back on the request, the one chosen in the result list is shown.
        const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
        if (chosen > 0 && chosen != shown_serial()) show_serial(chosen);
    } else if (page == results_ && rows > 0) {
        // The list's current row follows the request on screen.
        for (int r = 0; r < rows; ++r)
            if (results_->text(r, n("serial")).trimmed().toLongLong() == shown_serial()) {
                results_->set_current(r, n("serial"));
                break;
            }
    }
    show_picture();
}

kharid_request_print_data kharid_request_ok::print_data() const {
    kharid_request_print_data d;
    d.serial = mserial_->text();
    d.date = mdate_->text();
    d.person = mname_person_->text();
    d.vahead = mvahead_->text();
    d.person_ok = mname_person_ok_->text();
    d.tayid_date = mtayid_date_->text();
    d.attach = mattach_->toPlainText();
    d.attach_ok = mattach_ok_->toPlainText();
    // The lines as last loaded or saved; quantities typed and not saved are not printed.
    if (loaded_) d.lines = loaded_->request.lines;
    return d;
}

void register_kharid_request_ok_screen() {
    print_layouts::add({kharid_request_ok_layout,
                        [](QWidget* screen) {
                            if (auto* r = qobject_cast<kharid_request_ok*>(screen))
                                show_kharid_request_print(screen, kharid_request_ok_layout, r->print_data());
                        },
                        n("kharid_request_ok"), n("SSDBGRID1")});
    screen_registry::add_keyed(n("kharid_request_ok"), [](QWidget* p, const QVariant& serial) {
        // A report that named a request opens the approval on it.
        return new kharid_request_ok(current_session(), serial.toLongLong(), p);
    });
}

}  // namespace purchase
