// The purchase invoice screen's commands: the screens its small buttons open, the find boxes,
// copying from another invoice or a request, and printing.

#include "purchase/kharid_sanad.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include "documents/document_kind.h"
#include "documents/linked_documents.h"
#include "library/list_refresh.h"
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "purchase/kharid_final_book.h"
#include "purchase/kharid_invoice_rules.h"
#include "reports/cardex_query.h"
#include "reports/report_lists.h"
#include "reports/report_rights_store.h"
#include "purchase/kharid_sanad_print.h"
#include "printing/invoice_print_queries.h"
#include "sales/sale_screen_cells.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad_view.h"
#include "purchase/kharid_sanad_pish.h"
#include "masterdata/lists/list_queries.h"
#include "sales/sale_return_side.h"
#include "stock/warehouse_referral_reply.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rules.h"
#include "documents/line_lookups.h"
#include "sales/sale_shared_screens.h"
#include "sales/sale_sanad_widgets.h"
#include "schema/table_declaration.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace purchase {

namespace {

using documents::document_column;

using namespace sales::screen_cells;

const QString no_form_right =
    QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");

}  // namespace

// The items recorded as similar to the current line's item, with their stock and prices (shown only).
QWidget* kharid_sanad::similar_items(QWidget* parent) {
    widgets::lookup_combo* list = documents::installed_line_lookups().make_similar_items_list(this, lines_, session(), true);
    list->setParent(parent);
    if (look_.proforma || look_.returns) {
        list->setToolTip(QStringLiteral("ليست كالاهاي مشابه"));
        return list;
    }
    // The invoice's list names itself in its box until a row is picked, lists the code first
    // and shows the picked item's code.
    list->setToolTip(QString());
    if (list->lineEdit()) list->lineEdit()->setPlaceholderText(QStringLiteral("ليست كالاهاي مشابه"));
    list->set_columns({document_column(n("number"), QStringLiteral("كد كالا"), {}, 90),
                       document_column(n("name"), QStringLiteral("نام كالا"), {}, 200),
                       document_column(n("quantity"), QStringLiteral("موجودي رزرو"), QStringLiteral("###,###.##"), 90),
                       document_column(n("f_quantity"), QStringLiteral("موجودي قطعي"), QStringLiteral("###,###.##"), 90),
                       document_column(n("last_kharid"), QStringLiteral("آخرين خريد"), QStringLiteral("###,###"), 90),
                       document_column(n("max_kharid"), QStringLiteral("بالاترين خريد"), QStringLiteral("###,###"), 90),
                       document_column(n("last_sale"), QStringLiteral("آخرين فروش"), QStringLiteral("###,###"), 90),
                       document_column(n("max_sale"), QStringLiteral("بالاترين فروش"), QStringLiteral("###,###"), 90)});
    list->set_display_column(n("number"));
    return list;
}

// The screens a document's small buttons open: the linked warehouse document (`SSCommand2`) or
// voucher (`SSCommand4`), the person file of the vendor (`SSCommand5`) or of the agent
// (`SSCommand7`), and the item file on the current line's item (`SSCommand3`).
void kharid_sanad::open_linked(const QString& button) {
    if (button == u"SSCommand2" || button == u"SSCommand4") {
        const bool voucher = button == u"SSCommand4";
        const qint64 number =
            box(voucher ? "MHASAB" : "msanad_stock")->text().remove(u',').trimmed().toLongLong();
        db::connection& c = *session().conn;
        // An invoice's warehouse document is a receipt, a return's an issue.
        const bool exists = number != 0 && (look_.returns ? sales::linked_document_exists(c, session().company, voucher, number)
                                          : sales::return_linked_document_exists(c, session().company, voucher, number));
        // No linked document: the return does nothing; the invoice says so, whatever the rights.
        if (number == 0 && look_.returns) return;
        const QString no_view_right = QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
        // Without the viewing right the invoice says so before anything else.
        if (number == 0 && !session().has_right(n("MENU_AMKAN_ROYAT"))) throw refusal(no_view_right);
        if (number == 0)
            throw refusal(documents::not_yet_issued(voucher ? documents::linked_document::voucher
                                                    : look_.returns ? documents::linked_document::issue
                                                                    : documents::linked_document::receipt));
        if (!exists) throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
        if (!session().has_right(n("MENU_AMKAN_ROYAT"))) throw refusal(no_view_right);
        if (voucher) {
            open_named_screen_on(this, n("hasab_sanad_view"), QStringLiteral("سند حسابداري"), number);
        } else if (look_.returns) {
            open_named_screen_on(this, n("stock_haval_view"), QStringLiteral("حواله انبار"), number);
        } else {
            open_named_screen_on(this, n("stock_resid_view"), QStringLiteral("رسيد انبار"), number);
        }
    } else if (button == u"SSCommand5" || button == u"SSCommand7") {
        const bool vendor = button == u"SSCommand5";
        const bool natural = box(vendor ? "mno_person" : "mno_person_sale")->text().trimmed() == u"1";
        open_person_screen(this, session(), natural, box(vendor ? "mperson_code" : "mperson_code_sale")->text().trimmed());
    } else if (button == u"m_cardex" || button == u"SSCommand1") {
        const bool cardex = button == u"m_cardex";
        if (!reports::holds_exact_report_right(*session().conn, session().company, session().user_serial,
                                               reports::report_side::kharid,
                                               cardex ? QStringLiteral("كاردكس خريد كالا") : QStringLiteral("حسابداري اشخاص"))) {
            // The invoice tells it as a notice; the return refuses.
            if (look_.returns) throw refusal(no_form_right);
            active_prompts().notice(this, no_form_right);
            return;
        }
        if (cardex) {
            const int row = lines_->current_row();
            if (lines_->row_count() == 0) return;
            open_named_screen_on(this, n("kharid_cardex_part"), QStringLiteral("كاردكس خريد كالا"),
                                 lines_->text(std::max(0, row), n("part")).trimmed());
        } else {
            const QString handed_code = box("mperson_code")->text().trimmed();
            open_named_screen_on(this, n("kharid_hasab_person"), QStringLiteral("حسابداري اشخاص"), handed_code);
        }
    } else if (button == u"SSCommand17") {
        // The collector the setting named when the screen opened appends its lines to this
        // screen's lines grid (it finds the grid through its parent); other values do nothing.
        const qint64 kind = stock_settings_ ? stock_settings_->no_barcode : 0;
        if (kind < 1 || kind > 4) return;
        if (QWidget* w = screen_registry::create(QStringLiteral("stock_barcode%1").arg(kind), this)) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            show_form(w);
        }
    } else if (button == u"SSCommand3") {
        // Without the right the return and the pro-forma do nothing; the invoice says why.
        if (!session().has_right(n("menu_stock_base"))) {
            if (look_.returns || look_.proforma) return;
            active_prompts().notice(this, no_form_right);
            return;
        }
        // The pro-forma opens the item file only on a line.
        if (look_.proforma && lines_->row_count() == 0) return;
        const int row = lines_->current_row();
        const QString part = row >= 0 && row < lines_->row_count() ? lines_->text(row, n("part")).trimmed() : QString();
        open_named_screen_on(this, n("stock_part"), QStringLiteral("تعريف كالا"), part);
    }
}

// The document a find box names: by serial, or by the supplier's number; a number that names
// none says so and changes nothing shown.
void kharid_sanad::find_by(const QString& name) {
    QLineEdit* f = findChild<QLineEdit*>(name);
    f->hide();
    lines_->setEnabled(true);
    const QString typed = f->text().trimmed();
    guarded(name, [&] {
        const bool by_serial = name == u"mfind_serial";
        const bool by_taxid = name == u"mfind_taxid";
        if (typed.isEmpty() ||
            typed == box(by_serial ? "mserial" : by_taxid ? "mtaxid" : "mfactor")->text().trimmed())
            return;
        std::optional<qint64> serial;
        if (by_taxid) {
            serial = store().serial_of_taxid(typed);
            if (!serial) {
                active_prompts().notice(this, QStringLiteral(" اين شماره مالياتي وجود ندارد "));
                return;
            }
        } else if (by_serial) {
            bool ok = false;
            const qint64 typed_serial = QString(typed).remove(u',').toLongLong(&ok);
            if (ok && typed_serial > 0 && read_document(typed_serial)) serial = typed_serial;
        } else {
            serial = serial_of_factor(typed);
        }
        if (!serial) {
            active_prompts().notice(this, by_serial ? QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ")
                                                    : QStringLiteral(" اين شماره فاكتور وجود ندارد "));
            return;
        }
        show_serial(*serial);
    });
}

void kharid_sanad::copy_invoice() {
    QLineEdit* copy_box = box("copy_sanad");
    const qint64 serial = fields::take_units(copy_box, 0);
    copy_box->hide();
    // The invoice on the screen is not copied onto itself.
    if (serial <= 0 || serial == box("mserial")->text().trimmed().toLongLong()) return;
    const auto other = store().load(serial);
    if (!other) {
        active_prompts().notice(this, QStringLiteral(" اين شماره فاكتور وجود ندارد "));
        return;
    }
    // Appended after the lines already in the grid, without their unit serials and line
    // discounts.
    core::quantity quantity;
    core::money amount;
    quietly([&] {
        for (kharid_line l : other->invoice.lines) {
            l.serials = {};
            l.takhfif = core::money();
            quantity = quantity + l.quantity;
            amount += l.amount;
            add_line_row(l);
        }
    });
    mark_dirty();
    // The totals show the copied lines alone until the next recomputation.
    set_total(n("sum_quantity"), kharid_quantity_total(quantity));
    set_total(n("sum_amount"), amount.rials() == 0 ? QString() : amount.format(true));
}

void kharid_sanad::copy_request() {
    QLineEdit* request_box = box("copy_sanad1");
    const qint64 serial = fields::take_units(request_box, 0);
    request_box->hide();
    if (serial <= 0) return;
    const db::row_set lines = approved_kharid_request_lines(*session().conn, session().company, serial);
    if (lines.empty()) {
        active_prompts().notice(this, QStringLiteral(" اين شماره درخواست خريد وجود ندارد و يا تاييد نشده است "));
        return;
    }
    // Appended after the lines already in the grid: the item and the approved quantity, the
    // request's number; fee and amount are left to be typed.
    core::quantity quantity;
    quietly([&] {
        for (int i = 0; i < lines.record_count(); ++i) {
            kharid_line l;
            l.part = lines.value_at(i, 0).toString().trimmed();
            l.part_name = lines.value_at(i, 1).toString().trimmed();
            l.quantity = core::quantity::from_db(lines.value_at(i, 2)).value_or(core::quantity());
            l.request_number = serial;
            quantity = quantity + l.quantity;
            add_line_row(l);
        }
    });
    mark_dirty();
    // The quantity total shows the copied quantities alone until the next recomputation.
    set_total(n("sum_quantity"), kharid_quantity_total(quantity));
}

std::optional<rendered_kharid> kharid_sanad::render_shown(int form) {
    // The header boxes as the screen shows them; the lines, their totals and the additions as the
    // invoice was last loaded or saved (none while it is new), so that the footer always sums the
    // lines printed above it: typed lines and additions not yet saved are not printed.
    kharid_print_data data;
    data.invoice = read_invoice();
    kharid_invoice stored = loaded_.invoice;
    data.totals = totals_of(stored);
    data.invoice.lines = std::move(stored.lines);
    data.invoice.header.additions = std::move(stored.header.additions);
    // The shipping details print as their boxes hold them: a box of blanks is not empty.
    sales::sale_invoice& h = data.invoice.header;
    for (auto [member, name] : {std::pair{&sales::sale_invoice::num_barnameh, "mnum_barnameh"},
                                std::pair{&sales::sale_invoice::num_distribute, "mnum_distribute"},
                                std::pair{&sales::sale_invoice::name_driver, "mname_driver"},
                                std::pair{&sales::sale_invoice::num_gomrok, "mnum_gomrok"},
                                std::pair{&sales::sale_invoice::car_driver, "mcar_driver"}})
        if (QLineEdit* b = box(name)) h.*member = b->text();
    std::erase_if(data.invoice.lines, [](const kharid_line& l) { return l.part.trimmed().isEmpty(); });
    data.vendor = read_kharid_print_vendor(*session().conn, session().company, data.invoice.header.person);
    if (form == 3 && data.vendor.found)
        data.balance = hasab_taraz_az(*session().conn, session().company, data.vendor.hasab);
    if (form == 4) {
        printing::invoice_print_queries q(*session().conn, session().company);
        for (const kharid_line& l : data.invoice.lines)
            if (const auto score = q.item_attribute(l.part, QStringLiteral("امتياز")))
                data.scores.insert(l.part.trimmed(), *score);
    }
    return render_kharid_print(form, data, session());
}

void kharid_sanad::print_invoice(int form) {
    guarded(n("print"), [this, form] {
        std::optional<rendered_kharid> out = render_shown(form);
        if (!out) return;
        if (!out->message.isEmpty()) active_prompts().notice(this, out->message);
        auto* preview = new report::report_preview(std::move(out->document));
        preview->setObjectName(kharid_print_layout(form));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void kharid_sanad::print_found() {
    if (!results_ || results_->row_count() == 0) {
        active_prompts().message(this, QStringLiteral(" اطلاعاتي براي چاپ وجود ندارد "));
        return;
    }
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    // The run shows every listed invoice in turn: what was typed on the screen is dropped only
    // when the user agrees.
    if (!may_drop_edits()) return;
    const int form = box("form_factor")->text().trimmed().toInt();
    QStringList serials;
    for (int row = 0; row < results_->row_count(); ++row) serials << results_->text(row, n("serial")).trimmed();
    for (const QString& text : serials) {
        const qint64 serial = text.toLongLong();
        show_serial(serial);
        if (shown_serial() != serial) {
            active_prompts().notice(this, QStringLiteral(" شماره سند ") + text + QStringLiteral(" وجود ندارد "));
            continue;
        }
        if (form < 1 || form > 4) continue;
        std::optional<rendered_kharid> out = render_shown(form);
        if (!out || out->document.pages.empty()) continue;
        QString error;
        // A printer that refuses stops the run: the rest would fail the same way.
        if (!report::print_document(out->document, QString(), &error)) throw refusal(error);
    }
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

}  // namespace purchase
