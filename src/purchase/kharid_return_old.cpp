#include "purchase/kharid_return_old.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/print_fill.h"
#include "library/record_screen_rules.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "purchase/kharid_return_print.h"
#include "purchase/kharid_return_texts.h"
#include "library/print_layouts.h"
#include "platform/report/report_preview.h"
#include "sales/sale_shared_screens.h"
#include "sales/sale_sanad_widgets.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

refusal without_right(const QString& text) {
    return refusal(text + QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
}

}  // namespace

kharid_return_old::kharid_return_old(session_state& session, qint64 open_serial, QWidget* parent)
    : kharid_return_old(session, false, parent) {
    open_at(open_serial);
}

kharid_return_old::kharid_return_old(session_state& session, review_of_one, QWidget* parent)
    : kharid_return_old(session, true, parent) {}

kharid_return_old::kharid_return_old(session_state& session, bool review, QWidget* parent)
    : kharid_sanad(session,
                   shape{review ? n("kharid_return_view") : n("kharid_return_old"),
                         QStringLiteral(" مرجوع فاكتور خريد & خريد "),
                         {review ? QStringLiteral("تصوير فاكتور") : QStringLiteral("تصوير فاكتور خريد ")}, true,
                         false, review},
                   parent) {
    // The return's tools take the place of the invoice's.
    auto* inner = findChild<QTabWidget*>(n("SSTab2"));
    for (int i = 0; inner && i < inner->count(); ++i) {
        if (inner->tabText(i).trimmed() != QStringLiteral("ابزار")) continue;
        QWidget* old = inner->widget(i);
        inner->removeTab(i);
        delete old;  // at once: its buttons must not be found by name beside the return's
        inner->insertTab(i, build_return_tools(inner), QStringLiteral("ابزار"));
        break;
    }
    // The voucher of the listed returns stands on the search tab beside their stock issue.
    if (QPushButton* voucher = findChild<QPushButton*>(n("m_hasab1")))
        connect(voucher, &QPushButton::clicked, this,
                [this] { guarded(n("m_hasab1"), [this] { side_button(n("m_hasab1")); }); });
    watch(check("old_year"));
    // The additions grid's rows take the activation height as well.
    set_activation_row_grids({QStringLiteral("history"), QStringLiteral("SSDBGrid_auto"), QStringLiteral("SSDBGrid3")});
    // A step through the search results that finds its return gone empties the screen.
    set_gone_listed(gone_listed::all_clear);
    // Delete follows the right alone, whatever the screen shows.
    set_delete_button_rule(this, delete_button_rule::always);
    findChild<QLabel*>(n("Label36"))->setText(QStringLiteral("حواله انبار"));
    // A return stores no quorum mark: its box is not offered.
    if (QCheckBox* quorum = check("mnasab")) quorum->hide();
    // The return's own captions.
    for (int i = 0; inner && i < inner->count(); ++i)
        if (inner->tabText(i) == QStringLiteral("تكميلي")) inner->setTabText(i, QStringLiteral("تكميلي "));
    if (auto* date = findChild<QLabel*>(n("label_MDATE"))) date->setText(QStringLiteral("تاريخ فاكتور"));
    const std::pair<const char*, QString> states[] = {{"only_unfinal", QStringLiteral("غير قطعي")},
                                                      {"batel", QStringLiteral("باطل شده")},
                                                      {"un_batel", QStringLiteral("باطل نشده")}};
    for (const auto& [name, caption] : states)
        if (QCheckBox* c = check(name)) c->setText(caption);
}

QWidget* kharid_return_old::build_return_tools(QWidget* page) {
    auto* tools = new QWidget(page);
    auto* h = new QHBoxLayout(tools);
    auto* serials = widgets::push_button(tools, "serial_number", QStringLiteral("شماره سريال"));
    connect(serials, &QPushButton::clicked, this,
            [this] { guarded(n("serial_number"), [this] { edit_line_serials(); }); });
    h->addWidget(serials);
    add_number_button(h, "m_copy", QStringLiteral("کپي از فاکتور خريد"), "copy_sanad1", [this] { copy_invoice(); });
    const std::pair<const char*, QString> buttons[] = {{"m_auto", QStringLiteral("ارسال سند به اتوماسيون")},
                                                       {"mm_pos", QStringLiteral("اسناد دريافت نقدي و چك")},
                                                       {"SSCommand3", QStringLiteral("تعريف كالا")}};
    for (const auto& [name, caption] : buttons) {
        auto* b = widgets::push_button(tools, name, caption);
        const QString key = n(name);
        connect(b, &QPushButton::clicked, this, [this, key] { guarded(key, [this, key] { side_button(key); }); });
        h->addWidget(b);
    }
    h->addStretch(1);
    // The finalising button stands with the document buttons, not among the tools.
    auto* final = widgets::push_button(record_buttons(), "final", QStringLiteral("قطعي نمودن"));
    connect(final, &QPushButton::clicked, this, [this] { guarded(n("final"), [this] { side_button(n("final")); }); });
    if (auto* row = qobject_cast<QHBoxLayout*>(record_buttons()->layout())) row->addWidget(final);
    return tools;
}

void kharid_return_old::side_button(const QString& name) {
    const qint64 serial = shown_serial();
    if (name == u"m_auto") {
        if (!session().has_right(n("MENU_KHARID_SEND2AUTO")))
            throw without_right(QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد "));
        if (serial == 0) return;
        cartable_link::pending_document() = {kharid_return_automation_kind, serial};
        open_named_screen_on(this, n("dabir_auto_sanad"), QStringLiteral("انتقال سند به اتوماسيون"));
    } else if (name == u"mm_pos") {
        // The treasury documents settled against the return: links marked -1 for a return, the
        // year marker of its kind.
        sales::treasury_link link;
        link.purchase = true;
        link.no_kharid_zavlin = -1;
        link.year = check("old_year")->isChecked() ? -1 : 0;
        keep_payment_layout(
            sales::installed_shared_screens().open_treasury_list(session(), QString::number(serial), link));
    } else if (name == u"final") {
        open_named_screen_on(this, n("kharid_final_return"), QStringLiteral("قطعي نمودن"));
    } else if (name == u"m_hasab1") {
        // The voucher of the returns the search tab lists.
        if (!session().has_right(n("MENU_KHARID_SODOR_SANAD")))
            throw without_right(QStringLiteral(" امکان صدور سند حسابداري وجود ندارد "));
        if (!results_ || results_->row_count() == 0) throw refusal(QStringLiteral(" سندي براي انتقال وجود ندارد "));
        open_named_screen_on(this, n("kharid_sanad_return_generate"), QStringLiteral("صدور سند حسابداري"));
    } else {
        open_linked(name);
    }
}

// Next and previous without a search list: the serial one up or down; when that return cannot
// be shown, the last return (next) or the first (previous), else the empty screen.
bool kharid_return_old::navigate_own(const QString& button) {
    const bool back = button == u"m_pre";
    if (!back && button != u"m_next") return kharid_sanad::navigate_own(button);
    if (record_screen::navigate_own(button)) return true;
    const qint64 target = stored_code().trimmed().toLongLong() + (back ? -1 : 1);
    bool found = false;
    if (target > 0) {
        show_serial(target);
        found = mode() == screen_mode::shown;
    }
    if (!found) show_serial(back ? first_serial() : last_serial());
    return true;
}

kharid_return_store kharid_return_old::return_store() {
    kharid_return_store s(kharid_invoice_context::from(session()));
    s.keep_settings(settings());
    return s;
}

std::optional<loaded_kharid> kharid_return_old::read_document(qint64 serial) {
    auto r = return_store().load(serial);
    if (!r) return std::nullopt;
    loaded_old_year_ = r->old_year;
    return std::move(r->doc);
}

kharid_picture_store kharid_return_old::picture_store() {
    // A return's pictures are refused only when it is final.
    kharid_picture_store s(*session().conn, session().company, rights_guard::of(session()), kharid_return_document_kind());
    s.ignore_marks();
    return s;
}

documents::document_identity kharid_return_old::write_mark(bool red, bool on) {
    return return_store().write_mark(loaded_.identity, red, on);
}

bool kharid_return_old::load_serial(qint64 serial) {
    if (!kharid_sanad::load_serial(serial)) return false;
    quietly([this] {
        check("old_year")->setChecked(loaded_old_year_);
        findChild<QLabel*>(n("Label36"))->setText(QStringLiteral("حواله انبار"));
    });
    return true;
}

void kharid_return_old::begin_new() {
    // Without `tik_refresh` the vendor, agent, nature and warehouse of the return shown stay.
    const bool keep = settings().tik_refresh == 0;
    begin_new_keeping(keep, keep, return_store().new_return_date(session().today));
    quietly([this] { findChild<QLabel*>(n("Label36"))->setText(QStringLiteral("حواله انبار")); });
}

std::optional<QString> kharid_return_old::save_record() {
    kharid_return_save_request q;
    q.ret.document = read_invoice();
    point_at_line_without_item(q.ret.document);
    q.ret.old_year = check("old_year")->isChecked();
    q.new_return = adding();
    q.loaded = loaded_.identity;
    q.sum_final = totals_.sum_amount_f;
    const kharid_save_outcome out =
        return_store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    // A refused line is made the lines grid's current row; lines that all passed put the grid
    // back on its first row.
    if (out.refused && out.refused_line > 0 && out.refused_line <= lines_->row_count())
        lines_->set_current(int(out.refused_line) - 1, n("part"));
    else if (out.lines_passed && lines_->row_count() > 0)
        lines_->set_current(0, lines_->current_column().isEmpty() ? n("part") : lines_->current_column());
    if (out.refused) throw *out.refused;
    if (!out.saved()) return std::nullopt;
    search_again(out.serial);
    return QString::number(out.serial);
}

void kharid_return_old::delete_invoice() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        kharid_delete_request q;
        q.loaded = loaded_.identity;
        q.loaded_factor = loaded_.invoice.header.factor;
        q.control_green = check("mcontrol_green")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        q.hasab = box("MHASAB")->text().trimmed().toLongLong();
        q.sanad_stock = box("msanad_stock")->text().trimmed().toLongLong();
        const kharid_delete_outcome out = return_store().remove(
            q, check("old_year")->isChecked(), [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        search_again();
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

void kharid_return_old::copy_invoice() {
    QLineEdit* copy_box = box("copy_sanad1");
    const qint64 serial = fields::take_units(copy_box, 0);
    copy_box->hide();
    if (serial <= 0) return;
    copy_from_invoice(serial);
}

void kharid_return_old::copy_from_invoice(qint64 serial) {
    const std::vector<kharid_line> lines = return_store().invoice_lines(serial);
    if (lines.empty()) {
        active_prompts().notice(this, return_texts::no_such_serial);
        return;
    }
    // Appended after the lines already in the grid, without their unit serials.
    core::quantity quantity;
    core::money amount;
    quietly([&] {
        for (kharid_line l : lines) {
            l.serials = {};
            quantity = quantity + core::quantity(l.quantity);
            amount += l.amount;
            add_line_row(l);
        }
    });
    mark_dirty();
    // The totals show the copied lines alone until the next recomputation.
    set_total(n("sum_quantity"), kharid_quantity_total(quantity));
    set_total(n("sum_amount"), amount.rials() == 0 ? QString() : amount.format(true));
}

kharid_return_print_data kharid_return_old::print_data() {
    // The header, the totals and the additions as the screen shows them; the lines as the return
    // was last loaded or saved (none while it is new): typed lines not yet saved are not printed.
    kharid_return_print_data data;
    data.document = read_invoice();
    data.totals = totals_;
    data.document.lines = loaded_.invoice.lines;
    std::erase_if(data.document.header.additions,
                  [](const sales::sale_invoice_addition& a) { return a.name.trimmed().isEmpty() && a.amount.is_zero(); });
    return data;
}

std::optional<rendered_kharid> kharid_return_old::render_shown(int) {
    rendered_kharid_return out = render_kharid_return_print(print_data(), session());
    return rendered_kharid{std::move(out.document), out.message};
}

void kharid_return_old::print_return() {
    guarded(n("print"), [this] {
        // Nothing is printed while the lines grid is empty.
        if (lines_->row_count() == 0) return;
        // A return with more lines or additions than the form's slots is printed only when the
        // user agrees to lose the rest.
        const kharid_return_print_data data = print_data();
        int lines = 0, additions = 0;
        for (const kharid_line& l : data.document.lines)
            if (!l.part.trimmed().isEmpty()) ++lines;
        for (const sales::sale_invoice_addition& a : data.document.header.additions)
            if (!a.name.trimmed().isEmpty()) ++additions;
        const QString warning =
            print_overflow_warning(lines, kharid_return_line_slots, additions, kharid_return_addition_slots);
        if (!warning.isEmpty() && !active_prompts().yes_no(this, warning)) return;
        std::optional<rendered_kharid> out = render_shown(0);
        if (!out) return;
        if (!out->message.isEmpty()) active_prompts().notice(this, out->message);
        auto* preview = new report::report_preview(std::move(out->document));
        preview->setObjectName(kharid_return_print_layout);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void register_kharid_return_screen() {
    print_layouts::add(kharid_return_print_layout, [](QWidget* screen) {
        if (auto* r = qobject_cast<kharid_return_old*>(screen)) r->print_return();
    });
    screen_registry::add_keyed(n("kharid_return_old"), [](QWidget* p, const QVariant& serial) {
        return new kharid_return_old(current_session(), serial.toLongLong(), p);
    });
}

}  // namespace purchase
