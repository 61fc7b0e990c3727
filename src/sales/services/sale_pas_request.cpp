#include "sales/services/sale_pas_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/document_referral.h"
#include "library/input_checks.h"
#include "library/key_filter_rules.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/services/service_book_queries.h"
#include "sales/services/service_filter_boxes.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_picture_store.h"
#include "documents/document_picture_tab.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

sale_pas_request::sale_pas_request(session_state& s, QWidget* parent)
    : service_screen(s, "sale_pas_request", QStringLiteral("درخواست خدمات & فروش "), parent) {
    number_closed_when_empty_ = true;  // the empty request screen takes no number either
    // A step onto a listed request that is gone meanwhile leaves the screen empty.
    set_gone_listed(gone_listed::all_clear);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_);

    auto* header = new QWidget(entry_);
    auto* g = new QGridLayout(header);
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, header), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    place(0, 0, QStringLiteral("سريال"), serial_box(header));
    date_ = date_box(header);
    place(0, 1, QStringLiteral("تاريخ"), date_);
    place(1, 0, QStringLiteral("درخواست كننده"), person_box(header, "person_list", QStringLiteral("نام شخص")));
    place(1, 1, QStringLiteral("شماره قرارداد"), contract_box(header));
    auto* marks = new QHBoxLayout;
    marks->addWidget(widgets::check_box(header, "mbatel", QStringLiteral("باطل شده")));
    QCheckBox* approved = widgets::check_box(header, "mtayid", QStringLiteral("تاييد شده"));
    approved->setEnabled(false);
    approved->hide();
    marks->addWidget(approved);
    marks->addStretch(1);
    g->addLayout(marks, 2, 0, 1, 4);
    g->setColumnStretch(4, 1);
    v->addWidget(header);

    lines_ = make_grid(entry_, n("SSDBGrid1"),
                       {documents::document_column(n("number"), QStringLiteral("كد كالاي خدماتي"), {}, 110),
                        documents::document_column(n("name"), QStringLiteral("نام كالاي خدماتي"), {}, 220),
                        documents::document_column(n("serial_number"), QStringLiteral("شماره سريال"), {}, 130),
                        documents::document_column(n("khadamat"), QStringLiteral("نوع خدمات"), {}, 130),
                        documents::document_column(n("garanti"), QStringLiteral("گارانتي"), {}, 80),
                        documents::document_column(n("garanti_number"), QStringLiteral("شماره گارانتي"), {}, 130)});
    item_lists_ = attach_items(lines_, "SSDBDropDown1", "SSDBDropDown2", {n("tabag"), n("band"), n("unit")});
    lines_->set_key_filter(n("serial_number"), [](QChar ch) { return number_key_allowed(ch.unicode()); });
    guarded(n("SSDBGrid1"), [this] {
        attach_texts(lines_, n("khadamat"), coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company));
    });
    attach_texts(lines_, n("garanti"), {texts::has_guarantee, texts::no_guarantee});
    use_saved_layout(lines_, n("sale_pas_request.grd"));
    v->addWidget(lines_, 3);
    v->addLayout(line_buttons(entry_, lines_, "insert_row", "del_row"));

    auto* inner = new QTabWidget(entry_);
    inner->setObjectName(n("SSTab2"));
    auto* remark = widgets::text_box(entry_, "Mattach", 1000);
    inner->addTab(remark, QStringLiteral("توضيحات"));
    inner->addTab(history_grid(entry_), QStringLiteral("اطلاعات ثبت"));
    automation_kind_ = request_automation_code;
    list_unlisted_ = unlisted_shown::last_when_below;
    inner->addTab(referral_grid(entry_), QStringLiteral("اتوماسيون"));
    auto* tools = new QWidget(entry_);
    auto* tools_row = new QHBoxLayout(tools);
    add_referral_button(this, tools_row, session(), n("MENU_SALE_SEND2AUTO"), request_automation_code);
    tools_row->addStretch(1);
    inner->addTab(tools, QStringLiteral("ابزار"));
    v->addWidget(inner, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    buttons->addStretch(1);
    v->addLayout(buttons);

    tabs->addTab(entry_, QStringLiteral("ورود اطلاعات"));
    build_search(tabs);
    const documents::picture_tab pictures = documents::make_picture_tab(this, session(), n("ImgEdit1"), QString());
    picture_page_ = pictures.page;
    picture_ = pictures.view;
    tabs->addTab(picture_page_, QStringLiteral(" تصوير "));
    connect(pictures.save, &QPushButton::clicked, this, [this] {
        guarded(n("picture_save"), [this] {
            if (mode() != screen_mode::shown) return;
            service_picture_store(*session().conn, session().company, rights_guard::of(session()))
                .replace(request_picture_code, identity_,
                         picture_->stored_bytes());
            picture_serial_ = identity_.serial;
            active_prompts().notice(this, texts::saved);
        });
    });
    connect(pictures.remove, &QPushButton::clicked, this, [this] {
        guarded(n("picture_delete"), [this] {
            if (mode() != screen_mode::shown || !picture_->is_displayed()) return;
            if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
                return;
            service_picture_store(*session().conn, session().company, rights_guard::of(session())).remove_all(request_picture_code, identity_);
            picture_->clear();
            active_prompts().notice(this, texts::deleted);
        });
    });
    use_document_tabs(tabs, entry_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : header->findChildren<QLineEdit*>()) watch(b);
    for (QComboBox* c : header->findChildren<QComboBox*>()) watch(c);
    watch(findChild<QCheckBox*>(n("mbatel")));
    watch(remark);
    fit_to_work_area(QSize(1000, 680));
    std::optional<qint64> last;
    guarded(objectName(), [&] { last = last_serial(); });
    show_serial(last);
}

void sale_pas_request::build_search(QTabWidget* tabs) {
    filter_boxes* f = add_search_tabs(
        tabs, n("SSDBGrid5"),
        {documents::document_column(n("person_name"), QStringLiteral("درخواست كننده"), {}, 220),
         documents::document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
         documents::document_column(n("serial"), QStringLiteral("سريال"), {}, 70)},
        n("sale_pas_request4.grd"));
    f->range(QStringLiteral("از سريال"), n("mserial1"), n("mserial2"), 0, 0, true, n("SSCommand11"));
    f->dates(QStringLiteral("از تاريخ"), n("mdate1"), n("mdate2"), 1, 0, n("SSCommand10"));
    f->person(n("person_list1"), 2, 0);
    f->contract(n("gharar_list1"), 3, 0, QStringLiteral("قرارداد"));
    f->range(QStringLiteral("شماره سريال"), n("mserial_number1"), n("mserial_number2"), 4, 0, false, n("SSCommand12"));
    f->range(QStringLiteral("شماره گارانتي"), n("mgaranti_number1"), n("mgaranti_number2"), 5, 0, false,
             n("SSCommand3"));
    f->item(n("part_list1"), 0, 2, QStringLiteral("كالاي خدماتي"));
    // The search's item box stands on the lines' by-name list.
    f->share_items_with(lines_, item_lists_);
    f->choice(n("mgaranti1"), 1, 2, QStringLiteral("گارانتي"), {texts::has_guarantee, texts::no_guarantee});
    QStringList kinds;
    guarded(n("mkhadamat1"), [&] { kinds = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company); });
    f->choice(n("mkhadamat1"), 2, 2, QStringLiteral("نوع خدمات"), kinds);
    f->line(n("mattach1"), 3, 2, QStringLiteral("ملاحظات"));
    f->tick(n("ok_auto"), QStringLiteral("تاييد Auto"), 4, 2);
    f->tick(n("not_ok_auto"), QStringLiteral("عدم تاييد Auto"), 5, 2);
    f->exclusive(n("ok_auto"), n("not_ok_auto"));
    // The cancelled and approved marks stand on the panel; the search reads neither, and clearing
    // the search leaves them as they are.
    f->tick(n("mbatel1"), QStringLiteral("باطل شده"), 7, 0, true);
    f->tick(n("mbatel2"), QStringLiteral("باطل نشده"), 7, 1, true);
    f->exclusive(n("mbatel1"), n("mbatel2"));
    f->tick(n("Check1"), QStringLiteral("تاييد شده"), 8, 0, true);
    f->tick(n("Check2"), QStringLiteral("تاييد نشده"), 8, 1, true);
    // The recipient of a referral: one of the company's active automation users.
    QStringList users;
    guarded(n("list_carbar_auto"), [&] { users = sales::request_automation_users(*session().conn, session().company); });
    f->choice(n("list_carbar_auto"), 6, 2, QStringLiteral("نام گيرنده"), users);
}

db::row_set sale_pas_request::search_rows() {
    request_search_filters f;
    f.serial_from = search_->text_of(n("mserial1"));
    f.serial_to = search_->text_of(n("mserial2"));
    f.date_from = search_->text_of(n("mdate1"));
    f.date_to = search_->text_of(n("mdate2"));
    f.person = search_->code_of(n("person_list1"));
    f.gharar = search_->code_of(n("gharar_list1"));
    f.part = search_->code_of(n("part_list1"));
    f.serial_number_from = search_->text_of(n("mserial_number1"));
    f.serial_number_to = search_->text_of(n("mserial_number2"));
    f.garanti_number_from = search_->text_of(n("mgaranti_number1"));
    f.garanti_number_to = search_->text_of(n("mgaranti_number2"));
    f.garanti = search_->text_of(n("mgaranti1"));
    f.khadamat = search_->text_of(n("mkhadamat1"));
    f.attach = search_->text_of(n("mattach1"));
    f.ok_auto = search_->ticked(n("ok_auto"));
    f.not_ok_auto = search_->ticked(n("not_ok_auto"));
    f.recipient = search_->text_of(n("list_carbar_auto"));
    return request_search(*session().conn, session().company, f);
}

std::unique_ptr<service_store_base> sale_pas_request::base_store() {
    return std::make_unique<service_request_store>(*session().conn, who(), rights_guard::of(session()));
}

service_request_store sale_pas_request::store() {
    return service_request_store(*session().conn, who(), rights_guard::of(session()));
}

void sale_pas_request::empty_file() {
    quietly([this] {
        box("mserial")->setText(n("0"));
        date_->clear_date();
        box("Mattach")->clear();
        show_person(QString());
        box("mperson_code")->setText(n("0"));
        show_contract(QString());
        lines_->clear_rows();
        show_history({});
        show_referrals(0);
    });
    identity_ = {};
    picture_serial_ = 0;
    if (picture_) picture_->clear();
}

bool sale_pas_request::load_serial(qint64 serial) {
    const auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    identity_ = l->identity;
    const service_request& r = l->doc;
    quietly([&] {
        box("mserial")->setText(QString::number(r.serial));
        date_->set_date_text(r.date);
        box("Mattach")->setText(r.attach);
        show_contract(r.gharar);
        findChild<QCheckBox*>(n("mbatel"))->setChecked(r.batel);
        auto* approved = findChild<QCheckBox*>(n("mtayid"));
        approved->setChecked(r.tayid);
        approved->setVisible(r.tayid);
        show_person(r.person);
        for (const service_item_line& line : r.lines)
            lines_->add_row({line.part, line.name, line.serial_number, line.khadamat, line.garanti,
                             line.garanti_number});
        show_history(l->history);
        show_referrals(r.serial);
    });
    return true;
}

void sale_pas_request::begin_new() {
    // The requester of the request shown before stays; the date is the latest one used.
    const QString person = box("mperson_code")->text();
    empty_file();
    quietly([&] {
        box("mserial")->clear();
        date_->set_date_text(latest_date());
        show_person(person);
        auto* approved = findChild<QCheckBox*>(n("mtayid"));
        approved->setChecked(false);
        approved->hide();
        findChild<QCheckBox*>(n("mbatel"))->setChecked(false);
    });
    date_->setFocus();
}

service_request sale_pas_request::read_request() const {
    service_request r;
    r.date = date_->date_text();
    r.person = person_code();
    r.gharar = contract_number();
    r.attach = box("Mattach")->text();
    r.batel = findChild<QCheckBox*>(n("mbatel"))->isChecked();
    r.tayid = findChild<QCheckBox*>(n("mtayid"))->isChecked();
    for (int row = 0; row < lines_->row_count(); ++row) {
        service_item_line l;
        l.part = grid_text(lines_, row, "number");
        l.name = grid_text(lines_, row, "name");
        l.serial_number = grid_text(lines_, row, "serial_number");
        l.khadamat = grid_text(lines_, row, "khadamat");
        l.garanti = grid_text(lines_, row, "garanti");
        l.garanti_number = grid_text(lines_, row, "garanti_number");
        r.lines.push_back(l);
    }
    return r;
}

std::optional<QString> sale_pas_request::save_record() {
    const service_request r = read_request();
    try {
        const save_outcome out = store().save(r, adding(), identity_, ask());
        if (!out.saved()) return std::nullopt;
        search_again();
        return QString::number(out.serial);
    } catch (const row_refusal& x) {
        lines_->set_current(x.row(), n("number"));
        throw;
    }
}

void sale_pas_request::mode_changed() {
    service_screen::mode_changed();
    apply_rights();
}

void sale_pas_request::apply_rights() {
    for (const char* b : {"picture_save"})
        if (auto* p = findChild<QPushButton*>(n(b))) p->setEnabled(can_update());
}

void sale_pas_request::tab_shown(int index) {
    service_screen::tab_shown(index);
    if (document_tabs()->widget(index) == picture_page_) guarded(n("SSTab1"), [this] { show_picture(); });
}

void sale_pas_request::show_picture() {
    const qint64 serial = shown_serial();
    if (serial == picture_serial_) return;
    const QByteArray bytes = service_picture_store(*session().conn, session().company, rights_guard::of(session())).load(request_picture_code, serial);
    // A request without a picture is looked up again at the next visit.
    picture_serial_ = bytes.isEmpty() ? 0 : serial;
    if (bytes.isEmpty() || !picture_->set_bytes(bytes)) {
        picture_->clear();
        return;
    }
    picture_->set_fit(false);
}

}  // namespace services
