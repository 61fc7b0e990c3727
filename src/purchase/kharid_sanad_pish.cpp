#include "purchase/kharid_sanad_pish.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_sanad_widgets.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// A tab of labelled term boxes.
QWidget* terms_tab(QWidget* parent, const std::vector<std::pair<const char*, QString>>& boxes) {
    auto* page = new QWidget(parent);
    auto* g = new QGridLayout(page);
    int row = 0;
    for (const auto& [name, caption] : boxes) {
        g->addWidget(widgets::caption_label(page, nullptr, caption), row, 0);
        g->addWidget(widgets::text_box(page, name, 50), row, 1);
        ++row;
    }
    g->setColumnStretch(2, 1);
    g->setRowStretch(row, 1);
    return page;
}

}  // namespace

kharid_sanad_pish::kharid_sanad_pish(session_state& session, QWidget* parent)
    : kharid_sanad(session,
                   shape{n("kharid_sanad_pish"), QStringLiteral("پيش فاكتورهاي دريافتي & خريد "),
                         {QStringLiteral(" تصوير پيش فاکتور"), QStringLiteral("تصوير درخواست ")}, false, true},
                   parent) {
    // Esc leaves the offer open.
    set_closes_on_escape(this, false);
    // The record buttons are pictures alone, their words in the tips; the exit button's word is
    // its tip too.
    set_record_button_look(record_button_look::pictures);
    button("m_exit")->setToolTip(QStringLiteral("خروج"));
    // The posting fields of an invoice have no place on a quotation.
    for (const char* name : {"stock_list", "MIN_OUT", "moein_list", "msanad_stock", "MHASAB", "mrasmi"}) {
        // A box with its small button stands in a holder, captioned under the holder's name.
        for (const QString& shown : {n(name), n(name) + QStringLiteral("_holder")}) {
            if (QWidget* w = findChild<QWidget*>(shown)) w->hide();
            if (QWidget* l = findChild<QWidget*>(QStringLiteral("label_") + shown)) l->hide();
        }
    }
    if (QWidget* l = findChild<QWidget*>(n("Label36"))) l->hide();
    // The lower tabs: remarks, additions, the terms of the offer and the tools.
    auto* inner = findChild<QTabWidget*>(n("SSTab2"));
    for (int i = inner->count() - 1; i >= 0; --i) {
        const QString caption = inner->tabText(i).trimmed();
        if (caption == QStringLiteral("ملاحظات") || caption == QStringLiteral("عوارض")) continue;
        QWidget* page = inner->widget(i);
        inner->removeTab(i);
        // The action log, the referrals and the transport fields stay loaded but unseen; the
        // invoice's tools go.
        if (caption == QStringLiteral("ابزار")) page->deleteLater();
    }
    inner->addTab(terms_tab(inner, {{"mno_pish", QStringLiteral("نحوه پرداخت")},
                                    {"mdate_pish", QStringLiteral("زمان تحويل")},
                                    {"mplace_pish", QStringLiteral("محل تحويل")}}),
                  QStringLiteral("تكميلي 1"));
    QWidget* second = terms_tab(inner, {{"matabar_pish", QStringLiteral("تاريخ اعتبار")},
                                        {"mmoney_pish", QStringLiteral("قيمت پايه مفتول")}});
    // The base price is loaded and saved with the quotation but neither shown nor typed.
    for (QWidget* w : second->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (w->objectName() == u"mmoney_pish" || (label && label->text() == QStringLiteral("قيمت پايه مفتول"))) w->hide();
    }
    inner->addTab(second, QStringLiteral("تكميلي 2"));
    auto* tools = new QWidget(inner);
    auto* h = new QHBoxLayout(tools);
    auto* item = widgets::picture_button(tools, "SSCommand3", widgets::picture::item, QString(),
                                         QStringLiteral("تعريف كالا"));
    connect(item, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand3"), [this] { open_linked(n("SSCommand3")); }); });
    // A quotation is never referred to the office automation: the button has no action.
    h->addWidget(item);
    h->addWidget(widgets::push_button(tools, "m_auto", QStringLiteral("ارسال سند به اتوماسيون")));
    h->addWidget(similar_items(tools));
    h->addStretch(1);
    inner->addTab(tools, QStringLiteral("ابزار"));
    for (int i = 0; i < inner->count(); ++i)
        if (inner->tabText(i).trimmed() == QStringLiteral("ملاحظات")) inner->setTabText(i, QStringLiteral("ملاحظات"));
    // The quotation's own captions: its main tabs, the amount of a line; its additions show no
    // applied mark.
    if (auto* tabs = findChild<QTabWidget*>(n("SSTab1")); tabs && tabs->count() >= 3) {
        tabs->setTabText(0, QStringLiteral("ورود اطلاعات"));
        tabs->setTabText(1, QStringLiteral("  جستجو  "));
        tabs->setTabText(2, QStringLiteral("ليست اطلاعات"));
    }
    if (auto* lines = findChild<widgets::data_grid*>(n("SSDBGrid1"))) lines->set_caption(n("amount"), QStringLiteral("مبلغ"));
    if (auto* additions = findChild<widgets::data_grid*>(n("SSDBGrid3"))) additions->set_column_visible(n("tik"), false);
    for (const char* name : {"mno_pish", "mdate_pish", "mplace_pish", "matabar_pish", "mmoney_pish"}) watch(box(name));
    filter_number_keys(box("mmoney_pish"));
    check("mcontrol_red")->setStyleSheet(QStringLiteral("background-color: #f5c8c8"));
    check("mcontrol_green")->setStyleSheet(QStringLiteral("background-color: #c8f0c8"));
    // The supplier's number and the request are typed at the left and read at the right.
    for (const char* name : {"mfactor", "mstation"}) widgets::align_left_while_focused(box(name));
    place_quotation_controls();
    set_quotation_widths();
    // Esc does not close a quotation being worked on.
    set_closes_on_escape(this, false);
    open_at(0);
    fit_to_work_area(QSize(786, 506));
}

namespace {

// The box layout among `in` and its nested layouts that holds `w`, or none.
QBoxLayout* layout_holding(QLayout* in, QWidget* w) {
    if (!in) return nullptr;
    if (in->indexOf(w) >= 0) return qobject_cast<QBoxLayout*>(in);
    for (int i = 0; i < in->count(); ++i)
        if (QBoxLayout* found = layout_holding(in->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

}  // namespace

void kharid_sanad_pish::place_quotation_controls() {
    auto* page = qobject_cast<QVBoxLayout*>(entry_page_->layout());
    if (!page) return;
    // The record buttons stand in the entry page's top row: the navigation from the right, then
    // delete, back, save and new, and exit leftmost.
    QWidget* row = record_buttons();
    if (QBoxLayout* held = layout_holding(page, row)) held->removeWidget(row);
    if (auto* r = qobject_cast<QHBoxLayout*>(row->layout())) {
        auto own = [row](const char* name) {
            return row->findChild<QPushButton*>(n(name), Qt::FindDirectChildrenOnly);
        };
        while (QLayoutItem* item = r->takeAt(0)) delete item;
        for (const char* name : {"m_first", "m_pre", "m_next", "m_last"}) r->addWidget(own(name));
        r->addSpacing(12);
        for (const char* name : {"m_delete", "m_cancel", "m_update", "m_append", "m_undo", "m_exit"})
            if (QPushButton* b = own(name)) r->addWidget(b);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(row);
    top->addStretch(1);
    page->insertLayout(0, top);
    // The line buttons stand below the lines, in the middle.
    auto* insert = entry_page_->findChild<QPushButton*>(n("insert_row"));
    auto* remove = entry_page_->findChild<QPushButton*>(n("del_row"));
    QBoxLayout* beside = insert && remove ? layout_holding(page, insert) : nullptr;
    QBoxLayout* grid_row = layout_holding(page, lines_);
    if (!beside || !grid_row) return;
    beside->removeWidget(insert);
    beside->removeWidget(remove);
    auto* below = new QHBoxLayout;
    below->addStretch(1);
    below->addWidget(insert);
    below->addWidget(remove);
    below->addStretch(1);
    for (int i = 0; i < page->count(); ++i)
        if (page->itemAt(i)->layout() == grid_row) {
            page->insertLayout(i + 1, below);
            break;
        }
}

// The lines and additions take the widths of the quotation's layout (twips at 15 a pixel) at
// opening; a width the user draws afterwards stays.
void kharid_sanad_pish::set_quotation_widths() {
    const std::pair<const char*, int> lines[] = {
        {"part", 2910},       {"part_name", 5424},  {"quantity", 2302},   {"carton", 1032},  {"fee", 2117},
        {"amount", 2566},     {"request", 1455},    {"center", 1244},     {"projeh", 1244},  {"expire_date", 1200},
        {"tolid_date", 2117}, {"lot_number", 2117}, {"dollar", 1200},     {"no_dollar", 1200},
        {"dollar_convert", 1200}, {"gharar", 2117}, {"dabir", 2117},      {"no_dabir", 2117}, {"dish", 2117},
        {"dish_serial", 2117}, {"description", 7064}, {"dish_serial_first", 3200}, {"serial_in", 3200},
        {"serial_out", 3200}, {"date1", 3200},      {"date2", 3200},      {"attach", 3200},  {"quantity_serial", 3200},
        {"amtiyaz", 3200},    {"sample1", 3200},    {"sample2", 3200}};
    for (const auto& [column, twips] : lines)
        if (lines_->column_index(n(column)) >= 0) lines_->set_column_width(n(column), twips / 15);
    for (const auto& [column, twips] : {std::pair{"amount", 2937}, std::pair{"name", 5477}})
        if (additions_->column_index(n(column)) >= 0) additions_->set_column_width(n(column), twips / 15);
}

kharid_pish_store kharid_sanad_pish::pish_store() {
    return kharid_pish_store(kharid_invoice_context::from(session()));
}

std::optional<loaded_kharid> kharid_sanad_pish::read_document(qint64 serial) {
    auto l = pish_store().load(serial);
    if (!l) return std::nullopt;
    loaded_terms_ = l->terms;
    return std::move(l->doc);
}

kharid_picture_store kharid_sanad_pish::picture_store() {
    return kharid_picture_store(*session().conn, session().company, rights_guard::of(session()), kharid_pish_document_kind());
}

documents::document_identity kharid_sanad_pish::write_mark(bool red, bool on) {
    return pish_store().write_mark(loaded_.identity, red, on);
}

bool kharid_sanad_pish::load_serial(qint64 serial) {
    if (!kharid_sanad::load_serial(serial)) return false;
    quietly([this] {
        box("mno_pish")->setText(loaded_terms_.no_pish);
        box("mdate_pish")->setText(loaded_terms_.date_pish);
        box("mplace_pish")->setText(loaded_terms_.place_pish);
        box("matabar_pish")->setText(loaded_terms_.atabar_pish);
        box("mmoney_pish")->setText(loaded_terms_.money_pish == 0 ? QString() : QString::number(loaded_terms_.money_pish));
    });
    return true;
}

std::optional<QString> kharid_sanad_pish::save_record() {
    // Leaving the grids for the save button brings the totals and the shares up to date.
    calc_totals();
    kharid_pish_save_request q;
    q.doc = read_invoice();
    point_at_line_without_item(q.doc);
    q.doc.header.sum_amount = totals_.sum_amount;
    q.doc.header.sum_amount_f = totals_.sum_amount_f;
    q.terms = {box("mno_pish")->text(), box("mdate_pish")->text(), box("mplace_pish")->text(),
               box("matabar_pish")->text(), box("mmoney_pish")->text().remove(u',').trimmed().toLongLong()};
    q.new_pish = adding();
    q.loaded = loaded_.identity;
    q.red_locked = !check("mcontrol_red")->isEnabled();
    q.green_locked = !check("mcontrol_green")->isEnabled();
    const kharid_save_outcome out =
        pish_store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    // A refused line: the grid stays on it.
    if (out.refused && out.refused_line > 0 && out.refused_line <= lines_->row_count())
        lines_->set_current(int(out.refused_line) - 1,
                            lines_->current_column().isEmpty() ? n("part") : lines_->current_column());
    if (out.refused) throw *out.refused;
    if (!out.saved()) return std::nullopt;
    saved_.emplace(out, q);
    search_again(out.serial);
    return QString::number(out.serial);
}

// The saved quotation stays on the screen as it was entered (the additions' unrounded shares
// included), now under its saved serial; only what identifies the stored quotation follows the save.
bool kharid_sanad_pish::keep_typed_after_save(const QString& code) {
    if (!saved_ || QString::number(saved_->first.serial) != code) return false;
    quietly([&] { box("mserial")->setText(code); });
    loaded_.identity = saved_->first.identity;
    loaded_.invoice = saved_->second.doc;
    loaded_.invoice.header.serial = saved_->first.serial;
    loaded_terms_ = saved_->second.terms;
    set_stored_code(code);
    saved_.reset();
    return true;
}

// A new quotation keeps the supplier and the agent of the one shown and takes the latest
// quotation's date.
void kharid_sanad_pish::begin_new() {
    begin_new_keeping(true, false, pish_store().latest_date());
}

// With nothing shown the serial, the supplier's number, both persons, the remarks and the lines
// still take typing; the request, the date and the terms do not.
void kharid_sanad_pish::mode_changed() {
    kharid_sanad::mode_changed();
    if (mode() != screen_mode::empty) return;
    for (const char* name : {"mserial", "mfactor", "person_list", "person_sale_list", "Mattach", "SSDBGrid1"})
        if (QWidget* w = findChild<QWidget*>(n(name))) w->setEnabled(true);
}

// Coming back to the window gives delete to a user with the right whatever is shown; with no
// stored quotation shown a delete does nothing.
void kharid_sanad_pish::changeEvent(QEvent* e) {
    kharid_sanad::changeEvent(e);
    if (!screen_activated(this, e)) return;
    button("m_delete")->setEnabled(can_delete());
}

void kharid_sanad_pish::delete_invoice() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        kharid_delete_request q;
        q.loaded = loaded_.identity;
        q.control_green = check("mcontrol_green")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        const kharid_delete_outcome out =
            pish_store().remove(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        search_again();
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

void register_kharid_pish_screen() {
    screen_registry::add(n("kharid_sanad_pish"), [](QWidget* p) { return new kharid_sanad_pish(current_session(), p); });
}

}  // namespace purchase
