#include "purchase/kharid_request_ok.h"

#include <utility>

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
#include "stock/request_cells.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

QLineEdit* locked_box(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(n(name));
    b->setReadOnly(true);
    return b;
}

widgets::grid_column column(const char* name, const QString& caption, int width, const QString& format = {}) {
    widgets::grid_column c;
    c.name = n(name);
    c.caption = caption;
    c.width = width;
    c.format = format;
    return c;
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
        items->set_columns({column("name", QStringLiteral("نام كالا"), 220), column("number", QStringLiteral("كد كالا"), 100)});
        items->set_display_column(n("name"));
        items->set_value_column(n("number"));
        items->set_rows(kharid_item_list(c, session_.company));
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
    mserial_ = locked_box(entry, "mserial");
    mdate_ = locked_box(entry, "MDATE");
    mname_person_ = locked_box(entry, "person_list");
    mvahead_ = locked_box(entry, "mvahead");
    // A double-click on the number opens the box that finds a request by its number.
    mfind_sanad_ = new QLineEdit(entry);
    mfind_sanad_->setObjectName(n("mfind_sanad"));
    attach_go_to_box(
        mserial_, mfind_sanad_, [this] { return loaded_.has_value(); },
        [this](qint64 serial) {
            if (!store().load(serial)) return false;
            show_serial(serial);
            return true;
        },
        QStringLiteral(" اين شماره درخواست وجود ندارد "));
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
    auto* marks = new QHBoxLayout;
    mtayid_ = new QCheckBox(QStringLiteral("تاييد شد"), entry);
    mtayid_->setObjectName(n("mtayid"));
    mbatel_ = new QCheckBox(QStringLiteral("باطل شده"), entry);
    mbatel_->setObjectName(n("mbatel"));
    mbatel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mbatel_->setFocusPolicy(Qt::NoFocus);
    mname_person_ok_ = locked_box(entry, "mname_person_ok");
    mtayid_date_ = locked_box(entry, "mtayid_date");
    marks->addWidget(mtayid_);
    marks->addWidget(new QLabel(QStringLiteral("تاييد کننده"), entry));
    marks->addWidget(mname_person_ok_);
    marks->addWidget(new QLabel(QStringLiteral("تاريخ تاييد"), entry));
    marks->addWidget(mtayid_date_);
    marks->addWidget(mbatel_);
    marks->addStretch(1);
    page->addLayout(marks);

    lines_ = new widgets::data_grid(entry);
    lines_->setObjectName(n("SSDBGRID1"));
    lines_->set_columns({column("part", QStringLiteral("كد كالا"), 100),
                         column("part_name", QStringLiteral("نام كالا"), 240),
                         column("quantity", QStringLiteral("تعداد درخواست"), 100, QStringLiteral("###,###.##")),
                         column("quantity_ok", QStringLiteral("تعداد تاييد شده"), 100, QStringLiteral("###,###.##")),
                         column("center", QStringLiteral("مرکز"), 70), column("projeh", QStringLiteral("پروژه"), 70),
                         column("gharar", QStringLiteral("قرارداد"), 90),
                         column("description", QStringLiteral("توضيحات"), 200), column("radif", QString(), 40),
                         column("dish", QString(), 90), column("dish_serial", QString(), 90)});
    lines_->set_column_visible(n("radif"), false);
    for (const char* c : {"part", "part_name", "quantity", "center", "projeh", "gharar", "description", "dish",
                          "dish_serial"})
        lines_->set_column_locked(n(c), true);
    lines_->set_key_filter(n("quantity_ok"), [](QChar ch) { return keypress_number_chars(ch.unicode()); });
    connect(lines_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& col) {
        if (col != n("quantity_ok")) return;
        const auto q = stock::read_request_cell(lines_->text(row, col));
        if (!q) {
            lines_->set_text(row, col, QString());
            active_prompts().message(this, not_in_list_text());
        } else {
            lines_->set_text(row, col, stock::request_cell(kharid_request_quantity(*q)));
        }
        show_totals();
    });
    page->addWidget(lines_, 3);
    auto* totals = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("كپي ستون درخواست شده بر روي ستون تاييد شده"), entry);
    copy->setObjectName(n("SSCommand1"));
    connect(copy, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < lines_->row_count(); ++r) {
            const auto ok = stock::read_request_cell(lines_->text(r, n("quantity_ok")));
            if (!ok || ok->is_zero()) lines_->set_text(r, n("quantity_ok"), lines_->text(r, n("quantity")));
        }
        show_totals();
    });
    sum_quantity_ = new QLabel(QStringLiteral("0"), entry);
    sum_quantity_->setObjectName(n("sum_quantity"));
    sum_quantity_ok_ = new QLabel(entry);
    sum_quantity_ok_->setObjectName(n("sum_quantity_ok"));
    totals->addWidget(copy);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("جمع"), entry));
    totals->addWidget(sum_quantity_);
    totals->addWidget(sum_quantity_ok_);
    page->addLayout(totals);

    auto* inner = new QTabWidget(entry);
    inner->setObjectName(n("SSTab2"));
    mattach_ = new QPlainTextEdit(inner);
    mattach_->setObjectName(n("mattach"));
    mattach_->setReadOnly(true);
    inner->addTab(mattach_, QStringLiteral("درخواست كننده"));
    mattach_ok_ = new QPlainTextEdit(inner);
    mattach_ok_->setObjectName(n("mattach_ok"));
    inner->addTab(mattach_ok_, QStringLiteral("تاييد كننده"));
    history_ = new widgets::data_grid(inner);
    history_->setObjectName(n("history"));
    history_->set_columns({column("carbar", QStringLiteral("نام کاربر"), 160),
                           column("amal", QStringLiteral("نوع عمل"), 100),
                           column("datetime", QStringLiteral("تاريخ / زمان"), 180)});
    history_->set_read_only(true);
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    referrals_ = new widgets::data_grid(inner);
    referrals_->setObjectName(n("SSDBGrid_auto"));
    referrals_->set_columns({column("faras", QStringLiteral("فرستنده"), 120),
                             column("date", QStringLiteral("تاريخ ارسال"), 130),
                             column("arja", QStringLiteral("گيرنده"), 120),
                             column("pasokh", QStringLiteral("پاسخ گيرنده"), 200),
                             column("return_date", QStringLiteral("تاريخ پاسخ"), 130),
                             column("sound", QStringLiteral("نام پاسخ دهنده"), 120),
                             column("ok", QStringLiteral("تاييد"), 50), column("not_ok", QStringLiteral("عدم تاييد"), 60)});
    referrals_->set_read_only(true);
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    page->addWidget(inner, 2);

    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"m_first", "اولين"}, std::pair{"m_pre", "قبلي"},
                                        std::pair{"m_next", "بعدي"}, std::pair{"m_last", "آخرين"}}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), entry);
        b->setObjectName(n(name));
        const QString button = n(name);
        connect(b, &QPushButton::clicked, this, [this, button] { guarded(this, button, [&] { move(button); }); });
        buttons->addWidget(b);
    }
    auto* update = new QPushButton(QStringLiteral("ذخيره"), entry);
    update->setObjectName(n("m_update"));
    connect(update, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(update);
    buttons->addStretch(1);
    page->addLayout(buttons);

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
    results_->set_columns({column("name_person_ok", QStringLiteral("شخص تاييد كننده"), 160),
                           column("name_person", QStringLiteral("شخص درخواست كننده"), 160),
                           column("vahead", QStringLiteral("واحد درخواست كننده"), 160),
                           column("date", QStringLiteral("تاريخ"), 90), column("serial", QStringLiteral("سريال"), 70)});
    results_->set_read_only(true);
    tabs->addTab(results_, QStringLiteral("ليست اطلاعات"));

    // The approval's picture, read when the tab is opened for another request. Saving with nothing
    // shown removes the stored one.
    const services::picture_tab pictures = services::make_picture_tab(this, session_, n("ImgEdit1"), QString());
    picture_page_ = pictures.page;
    picture_ = pictures.view;
    picture_save_ = pictures.save;
    picture_delete_ = pictures.remove;
    connect(pictures.save, &QPushButton::clicked, this, [this] {
        guarded(this, n("picture_save"), [this] {
            if (!loaded_) return;
            store().save_approval_picture(*loaded_, picture_->is_displayed() ? picture_->encoded("PNG") : QByteArray());
            picture_serial_ = loaded_->request.serial;
            active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        });
    });
    connect(pictures.remove, &QPushButton::clicked, this, [this] {
        guarded(this, n("picture_delete"), [this] {
            if (!loaded_ || !picture_->is_displayed()) return;
            if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
                return;
            store().save_approval_picture(*loaded_, QByteArray());
            picture_->clear();
            active_prompts().notice(this, QStringLiteral(" حذف شد "));
        });
    });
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
    for (const kharid_request_line& l : r.lines)
        lines_->add_row({l.part, l.part_name, stock::request_cell(l.quantity), stock::request_cell(l.quantity_ok), l.center, l.projeh, l.gharar,
                         l.description, QString::number(l.radif), l.dish, l.dish_serial});
    for (const kharid_request_store::action& h : store().history(r.serial, true))
        history_->add_row({h.carbar, h.amal, h.datetime});
    for (const stock::warehouse_referral& x : store().referrals(r.serial))
        referrals_->add_row({x.faras, x.date, x.arja, x.pasokh, x.return_date, x.sound,
                             x.ok ? QStringLiteral("*") : QString(), x.not_ok ? QStringLiteral("*") : QString()});
    show_totals();
}

void kharid_request_ok::show_totals() {
    // "###,##0.0#": grouped, at least one and at most two decimals.
    sum_quantity_->setText(lines_->column_sum(n("quantity")).format(1, 2));
    sum_quantity_ok_->setText(lines_->column_sum(n("quantity_ok")).format(1, 2));
}

void kharid_request_ok::move(const QString& b) {
    // With a search result the buttons walk the requests found.
    if (results_->row_count() > 0) {
        const std::optional<qint64> chosen = stock::walk_result_rows(results_, shown_serial(), b);
        show_serial(chosen && *chosen > 0 ? chosen : std::nullopt);
        return;
    }
    kharid_request_store s = store();
    const qint64 shown = shown_serial();
    std::optional<qint64> target;
    if (b == u"m_first")
        target = s.first_serial(std::nullopt);
    else if (b == u"m_last")
        target = s.last_serial(std::nullopt);
    else if (b == u"m_next")
        target = s.serial_after(shown, std::nullopt).value_or(s.last_serial(std::nullopt).value_or(0));
    else
        target = s.serial_before(shown, std::nullopt).value_or(s.first_serial(std::nullopt).value_or(0));
    show_serial(target && *target > 0 ? target : std::nullopt);
}

kharid_request kharid_request_ok::shown_request() const {
    kharid_request r = loaded_ ? loaded_->request : kharid_request{};
    r.tayid = mtayid_->isChecked();
    r.attach_ok = mattach_ok_->toPlainText().trimmed();
    r.lines.clear();
    for (int row = 0; row < lines_->row_count(); ++row) {
        kharid_request_line l;
        l.radif = lines_->text(row, n("radif")).toLongLong();
        l.part = lines_->text(row, n("part")).trimmed();
        if (l.part.isEmpty()) continue;
        const auto q = stock::read_request_cell(lines_->text(row, n("quantity")));
        const auto ok = stock::read_request_cell(lines_->text(row, n("quantity_ok")));
        if (!q || !ok)
            throw refusal(QStringLiteral("خطا در خط ") + QString::number(row + 1) + QStringLiteral("\r") +
                              not_in_list_text(),
                          n("SSDBGRID1"));
        l.quantity = *q;
        l.quantity_ok = *ok;
        r.lines.push_back(l);
    }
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
