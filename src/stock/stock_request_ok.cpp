#include "stock/stock_request_ok.h"

#include "stock/approval_search_panel.h"
#include "stock/request_approval_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/go_to_box.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/picture_panel.h"
#include "stock/goods_request_queries.h"
#include "stock/warehouse_document_queries.h"
#include "stock/request_cells.h"

namespace stock {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString empty_date = QStringLiteral("    /  /  ");
const char* const delivery_names[8] = {"mnum_distribute", "mnum_gomrok", "mdate_distribute", "mcar_driver",
                                       "mnum_barnameh",   "mname_driver", "mno_car",         "mname_barnameh"};
const char* const delivery_captions[8] = {"شماره پخش",     "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                          "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};

}  // namespace

stock_request_ok::stock_request_ok(session_state& session, qint64 serial, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(n("stock_request_ok"));
    setWindowTitle(QStringLiteral("تاييد درخواست كالا & انبارداري"));
    setLayoutDirection(Qt::RightToLeft);
    build();
    if (!session_.layout_report_folder.isEmpty()) {
        const QString path = QDir(session_.layout_report_folder).filePath(objectName() + QStringLiteral(".grd"));
        // A saved layout that no longer loads is replaced by the designed one.
        if (!QFileInfo::exists(path) || !lines_->load_layout(path).ok) lines_->save_layout(path);
    }
    if (!session_.conn) return;
    guarded(this, objectName(), [&] {
        const warehouse_view_settings s = read_warehouse_view_settings(*session_.conn, session_.company);
        for (int i = 0; i < 8; ++i)
            if (s.takmil[i])
                if (auto* l = findChild<QLabel*>(QStringLiteral("mtakmil%1").arg(i + 1))) l->setText(*s.takmil[i]);
        lines_->set_caption(n("dish"), s.dish_name);
        lines_->set_caption(n("dish_serial"), s.dish_name2);
        lines_->set_column_visible(n("dish"), s.dish);
        lines_->set_column_visible(n("dish_serial"), s.dish);
    });
    std::optional<qint64> first;
    guarded(this, objectName(), [&] {
        first = serial != 0 && store().load(serial) ? std::optional<qint64>(serial) : store().last_serial(std::nullopt);
    });
    show_serial(first);
}

void stock_request_ok::build() {
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* entry = new QWidget(tabs);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    auto* page = new QVBoxLayout(entry);

    auto* head = new QGridLayout;
    page->addLayout(head);
    mserial_ = approval_box(entry, "mserial");
    mfind_sanad_ = new QLineEdit(entry);
    attach_approval_go_to(mserial_, mfind_sanad_, [this] { return loaded_.has_value(); },
                          [this](qint64 serial) {
                              if (!store().load(serial)) return false;
                              show_serial(serial);
                              return true;
                          });
    mdate_ = approval_box(entry, "MDATE");
    mperson_ = approval_box(entry, "Mperson");
    mname_person_ = approval_box(entry, "mname_person");
    mvahead_ = approval_box(entry, "Mvahead");
    mserial_pish_ = approval_box(entry, "mserial_pish");
    head->addWidget(new QLabel(QStringLiteral("شماره"), entry), 0, 0);
    head->addWidget(mserial_, 0, 1);
    head->addWidget(mfind_sanad_, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("تاريخ"), entry), 0, 3);
    head->addWidget(mdate_, 0, 4);
    head->addWidget(mserial_pish_, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("شخص درخواست كننده"), entry), 1, 0);
    head->addWidget(mname_person_, 1, 1);
    head->addWidget(mperson_, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("واحد درخواست كننده"), entry), 1, 3);
    head->addWidget(mvahead_, 1, 4, 1, 2);
    const approval_marks marks = make_approval_marks(entry);
    mtayid_ = marks.tayid;
    mbatel_ = marks.batel;
    mname_person_ok_ = marks.approver;
    mtayid_date_ = marks.date;
    page->addLayout(marks.row);

    lines_ = make_approval_lines(entry, n("SSDBGrid1"), approval_widths{}, [this] { show_totals(); });
    page->addWidget(lines_, 3);
    totals_ = make_approval_totals(entry, lines_, [this] { show_totals(); });
    page->addLayout(totals_.row);

    const approval_tabs below = make_approval_tabs(entry, 140, 160);
    QTabWidget* inner = below.tabs;
    mattach_ = below.attach;
    mattach_ok_ = below.attach_ok;
    history_ = below.history;
    referrals_ = below.referrals;
    for (int p = 0; p < 2; ++p) {
        auto* panel = new QWidget(inner);
        panel->setObjectName(p == 0 ? n("SSPanel2") : n("SSPanel3"));
        auto* g = new QGridLayout(panel);
        for (int i = 0; i < 4; ++i) {
            const int f = p * 4 + i;
            auto* label = new QLabel(QString::fromUtf8(delivery_captions[f]), panel);
            label->setObjectName(QStringLiteral("mtakmil%1").arg(f + 1));
            delivery_[f] = approval_box(panel, delivery_names[f]);
            g->addWidget(label, i, 0);
            g->addWidget(delivery_[f], i, 1);
        }
        g->setRowStretch(4, 1);
        inner->addTab(panel, p == 0 ? QStringLiteral("تکميلي 1") : QStringLiteral("تکميلي 2"));
    }
    page->addWidget(inner, 2);

    page->addLayout(make_approval_buttons(
        entry, [this](const QString& b) { guarded(this, b, [&] { move(b); }); }, [this] { save(); }));
    findChild<QPushButton*>(n("m_update"))->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));

    search_page_ = new approval_search_panel(request_book::goods, tabs);
    connect(search_page_->calc(), &QPushButton::clicked, this,
            [this] { guarded(this, n("m_calc"), [this] { run_search(); }); });
    connect(search_page_->undo(), &QPushButton::clicked, this, [this] {
        results_->clear_rows();
        search_page_->clear();
    });
    if (session_.conn)
        guarded(this, n("SSPanel1"), [&] {
            QStringList units;
            db::row_set u = request_coded_list(*session_.conn, 22, session_.company, false);
            for (u.move_first(); !u.eof(); u.move_next()) units << u.text(n("explain"));
            search_page_->set_lists(request_persons(*session_.conn, session_.company), units);
        });
    tabs->addTab(search_page_, QStringLiteral("جستجو"));
    results_ = new widgets::data_grid(tabs);
    results_->setObjectName(n("SSDBGrid2"));
    results_->set_columns({approval_column("serial", QStringLiteral("سريال"), 70), approval_column("date", QStringLiteral("تاريخ"), 90),
                           approval_column("name_person", QStringLiteral("شخص درخواست كننده"), 160),
                           approval_column("vahead", QStringLiteral("واحد درخواست كننده"), 160),
                           approval_column("name_person_ok", QStringLiteral("شخص تاييد كننده"), 160)});
    results_->set_read_only(true);
    tabs->addTab(results_, QStringLiteral("ليست اطلاعات"));

    // The approval's picture, read when the page is first opened for the request.
    picture_page_ = new QWidget(tabs);
    auto* pv = new QVBoxLayout(picture_page_);
    picture_ = new widgets::picture_panel(picture_page_);
    picture_->setObjectName(n("ImgEdit1"));
    pv->addWidget(picture_, 1);
    auto* pb = new QHBoxLayout;
    const std::pair<const char*, const char*> picture_buttons[] = {
        {"mfind", "انتخاب"}, {"mzoom", "بزرگ نمايي"},         {"mscanner", "اسكنر"},          {"mclear", "پاك كن"},
        {"mprint", "چاپ"},   {"picture_save", "ذخيره تصوير"}, {"picture_delete", "حذف تصوير"}};
    for (const auto& [name, caption] : picture_buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), picture_page_);
        b->setObjectName(n(name));
        pb->addWidget(b);
    }
    pb->addStretch(1);
    pv->addLayout(pb);
    auto pic = [this](const char* name) { return picture_page_->findChild<QPushButton*>(n(name)); };
    for (const char* b : {"picture_save", "picture_delete"})
        pic(b)->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));
    connect(pic("mzoom"), &QPushButton::clicked, this, [this] {
        if (picture_->is_displayed()) picture_->set_fit(true);
    });
    connect(pic("mclear"), &QPushButton::clicked, this, [this] { picture_->clear(); });
    connect(pic("mprint"), &QPushButton::clicked, this, [this] { print_shown_picture(this, picture_); });
    connect(pic("mscanner"), &QPushButton::clicked, this,
            [this] { active_prompts().notice(this, QStringLiteral(" اسكنر قابل دسترس نميباشد ")); });
    connect(pic("mfind"), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("لطفا فايل مورد نظرتان را انتخاب نماييد"), QString(), picture_file_filter());
        if (!path.isEmpty() && picture_->load_file(path)) picture_->set_fit(false);
    });
    connect_approval_picture(
        this, picture_, pic("picture_save"), pic("picture_delete"),
        [this]() -> const loaded_request* { return loaded_ ? &*loaded_ : nullptr; }, [this] { return request_store(store()); },
        [this](qint64 serial) { picture_serial_ = serial; });
    tabs->addTab(picture_page_, QStringLiteral("تصوير"));
    // Back on the request page, the request chosen in the result list is shown.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, entry](int) {
        if (tabs->currentWidget() != entry || results_->row_count() == 0 || results_->current_row() < 0) return;
        const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
        if (chosen > 0 && chosen != shown_serial()) guarded(this, n("SSTab1"), [&] { show_serial(chosen); });
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int) {
        if (tabs->currentWidget() != picture_page_ || !session_.conn || shown_serial() == picture_serial_) return;
        guarded(this, n("ImgEdit1"), [this] {
            const auto bytes = store().picture(shown_serial(), true);
            picture_serial_ = shown_serial();
            picture_->clear();
            if (!bytes) return;
            picture_->set_fit(false);
            picture_->set_bytes(*bytes);
        });
    });
    resize(1100, 700);
}

goods_request_store stock_request_ok::store() const {
    return goods_request_store(goods_request_context::from(session_));
}

void stock_request_ok::show_serial(std::optional<qint64> serial) {
    loaded_.reset();
    if (serial && session_.conn) loaded_ = store().load(*serial);
    swap();
}

void stock_request_ok::swap() {
    lines_->clear_rows();
    history_->clear_rows();
    referrals_->clear_rows();
    if (!loaded_) {
        empty_file();
        show_totals();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{mdate_, mserial_, mtayid_, mtayid_date_, mattach_, mattach_ok_})
        w->setEnabled(true);
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last"})
        findChild<QPushButton*>(n(b))->setEnabled(true);
    findChild<QPushButton*>(n("m_update"))->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));
    const goods_request& r = loaded_->request;
    mserial_->setText(QString::number(r.serial));
    mdate_->setText(r.date);
    mperson_->setText(r.person);
    mname_person_->setText(r.name_person);
    mvahead_->setText(r.vahead);
    mserial_pish_->setText(QString::number(r.serial_pish));
    mtayid_->setChecked(r.tayid);
    mbatel_->setChecked(r.batel);
    mname_person_ok_->setText(r.name_person_ok);
    mtayid_date_->setText(r.tayid_date);
    mattach_->setPlainText(r.attach);
    mattach_ok_->setPlainText(r.attach_ok);
    const QString delivery[8] = {r.num_distribute, r.num_gomrok, r.date_distribute, r.car_driver,
                                 r.num_barnameh,   r.name_driver, r.no_car,         r.name_barnameh};
    for (int i = 0; i < 8; ++i) delivery_[i]->setText(delivery[i]);
    show_approval_lines(lines_, r);
    for (const warehouse_action& h : goods_request_history(*session_.conn, session_.company, r.serial, 10))
        history_->add_row({h.carbar, h.amal, h.zaman});
    show_referrals(referrals_, store().referrals(r.serial));
    show_totals();
}

void stock_request_ok::empty_file() {
    mdate_->setText(empty_date);
    mserial_->setText(QStringLiteral("0"));
    mattach_->clear();
    mperson_->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mdate_, mserial_, mtayid_, mtayid_date_, mattach_, mattach_ok_})
        w->setEnabled(false);
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last", "m_update"})
        findChild<QPushButton*>(n(b))->setEnabled(false);
}

void stock_request_ok::show_totals() {
    totals_.show(lines_);
}

void stock_request_ok::move(const QString& button) {
    goods_request_store s = store();
    show_serial(approval_target(s, results_, shown_serial(), button));
}

void stock_request_ok::run_search() {
    results_->clear_rows();
    results_->fill(search_goods_requests(*session_.conn, session_.company, search_page_->filter()));
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

goods_request stock_request_ok::shown_request() const {
    goods_request r = loaded_ ? loaded_->request : goods_request{};
    r.tayid = mtayid_->isChecked();
    r.attach_ok = mattach_ok_->toPlainText().trimmed();
    r.lines = read_approval_lines(lines_);
    return r;
}

bool stock_request_ok::save() {
    if (!loaded_ || !session_.conn) return false;
    goods_request_outcome out;
    const bool ran = guarded(this, n("m_update"), [&] {
        // The right is checked here too, not only by the button's state.
        if (!session_.has_right(n("MENU_STOCK_UPDATEABLE")))
            throw refusal(QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        out = store().approve(*loaded_, shown_request());
        if (out.refused) throw *out.refused;
    });
    if (!ran || !out.done()) return false;
    show_serial(out.serial);
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return true;
}

}  // namespace stock
