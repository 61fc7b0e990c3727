#include "sales/services/sale_pas_doreh.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/screen_description.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/services/service_book_queries.h"
#include "sales/services/service_filter_boxes.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

sale_pas_doreh::sale_pas_doreh(session_state& s, QWidget* parent)
    : service_screen(s, "sale_pas_doreh", QStringLiteral("خدمات دوره اي & فروش "), parent) {
    list_unlisted_ = unlisted_shown::last_when_below;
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
    place(0, 0, QStringLiteral("شماره سريال"), serial_box(header));
    place(1, 0, QStringLiteral("درخواست كننده"), person_box(header, "person_list", QStringLiteral("نام شخص")));
    g->addWidget(person_record_button(header), 1, 4);
    place(1, 1, QStringLiteral("كالاي خدماتي"), item_box(header, "part_list", "mpart_code", "mpart"));
    place(2, 0, QStringLiteral("نوع خدمات"), coded_box(header, "mkhadamat", 80));
    place(2, 1, QStringLiteral("نحوه ارائه خدمات"), coded_box(header, "mdoreh", 81));
    place(3, 0, QStringLiteral("شماره قرارداد"), contract_box(header));
    g->setColumnStretch(5, 1);
    v->addWidget(header);

    auto* body = new QHBoxLayout;
    dates_ = make_grid(entry_, n("SSDBGrid1"),
                       {documents::document_column(n("date"), QStringLiteral("تاريخ خدمات"), n("####/##/##"), 120)});
    // The date cells are typed into the date mask; a wrong date is refused when its cell is left.
    use_saved_layout(dates_, n("sale_pas_doreh.grd"));
    dates_->setMaximumWidth(220);
    body->addWidget(dates_);
    auto* inner = new QTabWidget(entry_);
    inner->setObjectName(n("SSTab2"));
    // The remark: several lines, up to 500 characters, beside a picture button with no action.
    auto* remarks = new QWidget(entry_);
    auto* rl = new QHBoxLayout(remarks);
    remark_ = new QPlainTextEdit(remarks);
    remark_->setObjectName(n("Mattach"));
    fields::limit_length(remark_, 500);
    rl->addWidget(remark_);
    QPushButton* picture = widgets::push_button(remarks, "image_nameh", QString());
    widgets::show_picture(picture, widgets::picture::remark);
    rl->addWidget(picture);
    inner->addTab(remarks, QStringLiteral("توضيحات"));
    inner->addTab(history_grid(entry_), QStringLiteral("اطلاعات ثبت"));
    body->addWidget(inner, 1);
    v->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    buttons->addStretch(1);
    v->addLayout(buttons);

    tabs->addTab(entry_, QStringLiteral("ورود اطلاعات"));
    build_search(tabs);
    use_document_tabs(tabs, entry_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : header->findChildren<QLineEdit*>()) watch(b);
    for (QComboBox* c : header->findChildren<QComboBox*>()) watch(c);
    watch(remark_);
    fit_to_work_area(QSize(900, 600));
    std::optional<qint64> last;
    guarded(objectName(), [&] { last = last_serial(); });
    show_serial(last);
}

void sale_pas_doreh::build_search(QTabWidget* tabs) {
    filter_boxes* f = add_search_tabs(
        tabs, n("SSDBGrid5"),
        {documents::document_column(n("person_name"), QStringLiteral("درخواست كننده"), {}, 220),
         documents::document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
         documents::document_column(n("serial"), QStringLiteral("سريال"), {}, 70)},
        n("sale_pas_doreh4.grd"));
    f->range(QStringLiteral("از سريال"), n("mserial1"), n("mserial2"), 0, 0, true, n("SSCommand11"), 5);
    f->dates(QStringLiteral("از تاريخ"), n("mdate1"), n("mdate2"), 1, 0, n("SSCommand10"));
    f->person(n("person_list1"), 2, 0);
    f->item(n("part_list1"), 3, 0, QStringLiteral("كالاي خدماتي"), false, QStringLiteral("كد كالاي خدماتي"),
            QStringLiteral("نام كالاي خدماتي"));
    QStringList kinds, modes;
    guarded(n("mkhadamat1"), [&] {
        kinds = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company);
        modes = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_modes, session().company);
    });
    f->choice(n("mkhadamat1"), 0, 2, QStringLiteral("نوع خدمات"), kinds);
    // The delivery mode may be typed as well as chosen.
    f->choice(n("mdoreh1"), 1, 2, QStringLiteral("نحوه ارائه خدمات"), modes, true);
    f->line(n("mattach1"), 2, 2, QStringLiteral("ملاحظات"), 255);
    f->contract(n("gharar_list1"), 3, 2, QStringLiteral("شماره قرارداد"));
}

db::row_set sale_pas_doreh::search_rows() {
    plan_search_filters f;
    f.serial_from = search_->text_of(n("mserial1"));
    f.serial_to = search_->text_of(n("mserial2"));
    f.date_from = search_->text_of(n("mdate1"));
    f.date_to = search_->text_of(n("mdate2"));
    f.person = search_->code_of(n("person_list1"));
    f.part = search_->code_of(n("part_list1"));
    f.khadamat = search_->text_of(n("mkhadamat1"));
    f.doreh = search_->text_of(n("mdoreh1"));
    f.attach = search_->text_of(n("mattach1"));
    f.gharar = search_->code_of(n("gharar_list1"));
    return plan_search(*session().conn, session().company, f);
}

std::unique_ptr<service_store_base> sale_pas_doreh::base_store() {
    return std::make_unique<periodic_service_store>(*session().conn, who(), rights_guard::of(session()));
}

periodic_service_store sale_pas_doreh::store() {
    return periodic_service_store(*session().conn, who(), rights_guard::of(session()));
}

void sale_pas_doreh::show_item(const QString& number) {
    const auto name = find_item(*session().conn, session().company, number);
    pick("part_list")->setCurrentText(name.value_or(QString()));
    box("mpart")->setText(name.value_or(QString()));
    box("mpart_code")->setText(name ? number.trimmed() : QString());
}

void sale_pas_doreh::empty_file() {
    quietly([this] {
        box("mserial")->clear();
        remark_->clear();
        show_person(QString());
        show_item(QString());
        show_contract(QString());
        for (const char* c : {"mkhadamat", "mdoreh"}) combo(c)->setCurrentIndex(-1);
        dates_->clear_rows();
        show_history({});
    });
    identity_ = {};
}

bool sale_pas_doreh::load_serial(qint64 serial) {
    const auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    identity_ = l->identity;
    const periodic_plan& p = l->doc;
    quietly([&] {
        box("mserial")->setText(QString::number(p.serial));
        show_person(p.person);
        show_item(p.part);
        show_contract(p.gharar);
        for (const auto& [name, text] : {std::pair{"mkhadamat", p.khadamat}, std::pair{"mdoreh", p.doreh}}) {
            QComboBox* c = combo(name);
            if (c->findText(text) < 0 && !text.isEmpty()) c->addItem(text);
            c->setCurrentIndex(c->findText(text));
        }
        remark_->setPlainText(p.attach);
        for (const QString& d : p.dates) dates_->add_row({d.trimmed()});
        show_history(l->history);
    });
    return true;
}

void sale_pas_doreh::begin_new() {
    empty_file();
    quietly([this] { box("mserial")->clear(); });
    pick("person_list")->setFocus();
}

periodic_plan sale_pas_doreh::read_plan() const {
    periodic_plan p;
    p.person = person_code();
    p.part = pick("part_list")->currentText().trimmed().isEmpty() ? QString() : box("mpart_code")->text().trimmed();
    p.khadamat = combo("mkhadamat")->currentText();
    p.doreh = combo("mdoreh")->currentText();
    p.gharar = contract_number();
    p.attach = remark_->toPlainText();
    for (int row = 0; row < dates_->row_count(); ++row) p.dates.push_back(dates_->text(row, n("date")));
    return p;
}

std::optional<QString> sale_pas_doreh::save_record() {
    try {
        const save_outcome out = store().save(read_plan(), adding(), identity_, ask());
        if (!out.saved()) return std::nullopt;
        search_again();
        return QString::number(out.serial);
    } catch (const row_refusal& x) {
        dates_->set_current(x.row(), n("date"));
        throw;
    }
}

}  // namespace services
