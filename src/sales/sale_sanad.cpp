#include "sales/sale_sanad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "documents/document_identity.h"
#include "library/lookup_stamp_queries.h"
#include "library/mapped_record_screen.h"
#include "library/screen_guard.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_header_writes.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_pos.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_tayid.h"

namespace sales {

namespace {

const QString update_right = QStringLiteral("MENU_SALE_UPDATEABLE");
const QString delete_right = QStringLiteral("MENU_SALE_DELETEABLE");

}  // namespace

sale_sanad::sale_sanad(session_state& s, qint64 open_serial, QWidget* parent) : sale_sanad(s, open_serial, false, parent) {}

sale_sanad::sale_sanad(session_state& s, qint64 open_serial, review_of_one, QWidget* parent)
    : sale_sanad(s, open_serial, true, parent) {}

sale_sanad::sale_sanad(session_state& s, qint64 open_serial, bool review, QWidget* parent)
    : documents::document_screen(s, update_right, delete_right, parent), review_(review) {
    settings_ = load_sale_settings(*s.conn, s.company);
    // The additions grid takes the activation row heights too.
    set_activation_row_grids({QStringLiteral("history"), QStringLiteral("SSDBGrid_auto"), QStringLiteral("SSDBGrid3")});
    build();
    build_pick_lists();
    build_grid_lists();
    build_search_lists();
    connect_side_controls();
    connect_picture_buttons();
    apply_settings();
    for (const char* n : {"min_out", "min_out1", "minp", "minty", "Mins", "mtasviyeh"})
        if (QComboBox* c = combo(n)) new typed_keys_discarded(c);
    // The delete goes through the store, which asks its own question after its refusals.
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_invoice(); });
    // The frame's cancel runs first; the invoice it shows again cannot be cancelled once more.
    connect(button("m_cancel"), &QPushButton::clicked, this, [this] {
        cancel_spent_ = true;
        apply_rights();
    });
    connect(box("MHASAB"), &QLineEdit::editingFinished, this, [this] { write_link(true); });
    connect(box("msanad_stock"), &QLineEdit::editingFinished, this, [this] { write_link(false); });

    if (review_) set_apart_what_a_review_lacks();

    // The invoice shown first: the one asked for, else the last within the restrictions.
    guarded(QStringLiteral("sale_sanad"), [this, open_serial] {
        if (review_) {
            // A review shows the one invoice or nothing.
            const bool stored = open_serial != 0 && load_serial(open_serial);
            if (!stored)
                active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(open_serial) +
                                                   QStringLiteral(" وجود ندارد "));
            show_serial(stored ? std::optional<qint64>(open_serial) : std::nullopt);
        } else if (open_serial != 0 && !invoice_visible(*session().conn, session().company, restrictions(), open_serial)) {
            active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(open_serial) +
                                               QStringLiteral(" وجود ندارد "));
            show_serial(last_serial());
        } else {
            show_serial(open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial());
        }
    });
    tabs_->setCurrentIndex(0);
    inner_->setCurrentIndex(0);
    fit_to_work_area(QSize(1280, 800));
}

sale_sanad::~sale_sanad() = default;

void sale_sanad::set_apart_what_a_review_lacks() {
    set_apart({tabs_->widget(1), tabs_->widget(2), tab_page(inner_, QStringLiteral("ابزار")), button("SSCommand1"),
               button("m_auto")});
}

sale_invoice_store sale_sanad::store() {
    return sale_invoice_store(sale_invoice_context::from(session()));
}

std::optional<qint64> sale_sanad::first_serial() {
    return first_invoice_serial(*session().conn, session().company, restrictions());
}
std::optional<qint64> sale_sanad::last_serial() {
    return last_invoice_serial(*session().conn, session().company, restrictions());
}
std::optional<qint64> sale_sanad::serial_before(qint64 serial) {
    return invoice_serial_before(*session().conn, session().company, restrictions(), serial);
}
std::optional<qint64> sale_sanad::serial_after(qint64 serial) {
    return invoice_serial_after(*session().conn, session().company, restrictions(), serial);
}

bool sale_sanad::load_serial(qint64 serial) {
    if (!review_ && !invoice_visible(*session().conn, session().company, restrictions(), serial)) return false;
    auto l = store().load(serial);
    if (!l) return false;
    loaded_ = l->invoice;
    identity_ = l->identity;
    show_invoice(*l);
    return true;
}

void sale_sanad::copy_to_mem() {
    // The invoice is shown as it is loaded (load_serial); nothing is kept apart from it.
}

bool sale_sanad::chk_exist() {
    return false;  // the store's delete names its own refusals
}

bool sale_sanad::chk_sanad() {
    return true;  // the checks run on the invoice read back from the screen (save_record)
}

std::optional<QString> sale_sanad::save_record() {
    end_grid_edit();
    compute_totals();
    // A line with a quantity or an amount needs its item: the lines stored are those with one,
    // and the totals count every line.
    {
        sale_invoice rows;
        read_lines(rows, line_rows::every);
        if (const std::optional<qint64> radif = line_without_item(rows)) {
            active_prompts().message(this, line_without_item_text(*radif));
            lines_->set_current(int(*radif) - 1, QStringLiteral("part"));
            lines_->setFocus();
            return std::nullopt;
        }
    }
    save_request req;
    req.invoice = read_invoice();
    // The totals the screen shows are what the header stores (the payable amount is corrected
    // by the tax of the lines when the invoice is written).
    req.invoice.sum_amount = totals_.sum_amount;
    req.invoice.sum_takhfif = totals_.sum_takhfif;
    req.invoice.sum_amount_f = totals_.sum_final;
    req.new_invoice = adding();
    req.loaded = identity_;
    req.loaded_factor = loaded_.factor;
    req.loaded_taxid = loaded_.taxid;
    // The checks before saving run where the save command runs them; a refused line is kept to
    // put the cursor on it.
    check_context cc;
    cc.new_invoice = adding();
    cc.marketer_restriction = restrictions().marketer;
    cc.sum_final = totals_.sum_final;
    int refused_line = -1;
    QString refused_column;
    req.checks = [&](sale_invoice& inv) {
        try {
            sales::chk_sanad(*session().conn, session().company, inv, settings_, cc);
        } catch (const sale_check_refusal& r) {
            refused_line = r.line();
            refused_column = r.focus();
            throw;
        }
    };
    const save_outcome out = store().save(req, [this](const QString& q) { return active_prompts().yes_no(this, q); });
    for (const QString& n : out.notices) active_prompts().message(this, n);
    if (out.refused) {
        active_prompts().message(this, out.refused->message());
        if (refused_line >= 0)
            focus_line(refused_line, refused_column);
        else if (!out.refused->focus().isEmpty())
            focus_field(out.refused->focus());
        return std::nullopt;
    }
    if (!out.saved()) return std::nullopt;
    cancel_spent_ = true;  // the saved invoice it shows has nothing left to cancel
    search_again();  // the found invoices show as stored
    return QString::number(out.serial);
}

void sale_sanad::delete_record() {
    // Reached only through the frame's flow, which this screen replaces (delete_invoice).
}

void sale_sanad::delete_invoice() {
    if (!can_delete() || mode() != screen_mode::shown) return;
    guarded(QStringLiteral("m_delete"), [this] {
        delete_request req;
        req.loaded = identity_;
        req.loaded_factor = loaded_.factor;
        req.new_invoice = adding();
        req.centre_restriction = restrictions().centre;
        req.marketer_restriction = restrictions().marketer;
        const delete_outcome out =
            store().remove(req, [this](const QString& q) { return active_prompts().yes_no(this, q); });
        if (out.refused) {
            active_prompts().message(this, out.refused->message());
            if (!out.refused->focus().isEmpty()) focus_field(out.refused->focus());
            return;
        }
        if (!out.deleted) return;
        search_again();  // the later invoices were renumbered
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : last_serial());
        active_prompts().notice(this, deleted_text());
    });
}

QString sale_sanad::cannot_delete_text() const {
    return {};
}
QString sale_sanad::delete_question_text() const {
    return {};
}

void sale_sanad::mode_changed() {
    documents::document_screen::mode_changed();
    const bool empty = mode() == screen_mode::empty;
    // A final invoice takes no edits: its fields and lines are locked and the finalise button
    // says why, instead of a refusal only when it is saved. The review's read-only mode locks
    // every field of every invoice alike.
    const bool final = mode() == screen_mode::shown && loaded_.final != 0;
    set_fields_enabled(!empty && (review_ || !final));
    lines_->set_read_only(final);
    additions_->set_read_only(final);
    button("final")->setToolTip(final ? QStringLiteral(" سند قطعي شده ميباشد ") : QStringLiteral("قطعي نمودن"));
    widgets::show_picture(button("final"), final ? widgets::picture::final_document : widgets::picture::open_document);
    // The cancellation mark opens on a stored invoice and closes on a new one; an empty screen
    // leaves it as it was.
    if (!empty) check("mbatel")->setEnabled(mode() == screen_mode::shown && !final);
    // When the system gives the invoice number, a new invoice's number is the one proposed and
    // cannot be typed over: a typed number would be replaced at the save.
    const bool given_number = adding() && settings_.sale.factor_tolid == 1;
    box("mfactor")->setReadOnly(given_number);
    box("mfactor")->setToolTip(given_number ? QStringLiteral("شماره فاكتور سريال صادر گردد") : QString());
    apply_rights();
}

void sale_sanad::apply_rights() {
    if (review_) return;  // the read-only mode holds every control
    const bool update = session().has_right(update_right);
    button("m_cancel")->setEnabled(update && (adding() || (mode() == screen_mode::shown && !cancel_spent_)));
    button("SSCommand1")->setEnabled(update);  // the taxpayer fields alone
    const bool linked = session().has_right(QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE"));
    box("msanad_stock")->setReadOnly(!linked);
    box("MHASAB")->setReadOnly(!linked);
    const bool editable = mode() != screen_mode::empty;
    check("mcontrol_red")->setEnabled(editable && session().has_right(QStringLiteral("MENU_SALE_CONTROL_RED")));
    check("mcontrol_green")->setEnabled(editable && session().has_right(QStringLiteral("MENU_SALE_CONTROL_GREEN")));
}

void sale_sanad::showEvent(QShowEvent* e) {
    documents::document_screen::showEvent(e);
    // The main window gives the grids their saved layouts before the screen shows; the settings'
    // columns are laid over them once.
    if (!shown_once_) {
        shown_once_ = true;
        apply_column_settings();
    }
}

void sale_sanad::keyPressEvent(QKeyEvent* e) {
    if (settings_.sale.f2f5 == 1 && save_and_new_keys(e, [this] { end_grid_edit(); })) return;
    documents::document_screen::keyPressEvent(e);
}

void sale_sanad::tab_shown(int index) {
    const qint64 shown = shown_serial();
    if (index == 2 && !review_ && results_->row_count() > 0) {
        for (int r = 0; r < results_->row_count(); ++r)
            if (results_->text(r, QStringLiteral("serial")).trimmed().toLongLong() == shown) {
                results_->set_current(r, QStringLiteral("serial"));
                break;
            }
        results_->setFocus();
    } else if (tabs_->widget(index) == picture_page_ && shown != picture_serial_) {
        // The invoice's first scanned page, read once per invoice that has a picture row (an
        // empty one too); an invoice without a row is asked for again at each visit.
        auto* view = findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
        const auto bytes = invoice_picture(*session().conn, session().company, shown);
        picture_serial_ = bytes ? shown : 0;
        view->clear();
        if (bytes && !bytes->isEmpty()) {
            view->set_fit(true);
            view->set_bytes(*bytes);
        }
    } else if (index == 0 && !review_) {
        show_chosen(results_);
    }
}

void sale_sanad::find_by(const QString& name) {
    QLineEdit* f = findChild<QLineEdit*>(name);
    f->hide();
    lines_->setEnabled(true);
    const QString typed = f->text().trimmed();
    guarded(name, [this, name, typed] {
        db::connection& c = *session().conn;
        if (name == QLatin1String("mfind_serial")) {
            if (typed.isEmpty() || typed == box("mserial")->text().trimmed()) return;
            // A serial is a whole number; grouping commas are taken, anything else finds nothing.
            const QString digits = QString(typed).remove(QLatin1Char(','));
            bool ok = false;
            const qint64 serial = digits.toLongLong(&ok);
            if (!ok || serial <= 0 || !invoice_visible(c, session().company, restrictions(), serial)) {
                active_prompts().notice(this, QStringLiteral(" اين شماره سريال فاكتور وجود ندارد "));
                return;
            }
            if (may_drop_edits()) show_serial(serial);
        } else if (name == QLatin1String("mfind_factor")) {
            if (typed.isEmpty() || typed == box("mfactor")->text().trimmed()) return;
            const auto serial = invoice_by_factor(c, session().company, restrictions(), typed);
            if (!serial) {
                active_prompts().notice(this, QStringLiteral(" اين شماره فاكتور وجود ندارد "));
                return;
            }
            if (may_drop_edits()) show_serial(*serial);
        } else {
            if (typed.isEmpty() || typed == box("mtaxid")->text().trimmed()) return;
            const auto serial = invoice_by_taxid(c, session().company, restrictions(), typed);
            if (!serial) {
                active_prompts().notice(this, QStringLiteral(" اين شماره مالياتي وجود ندارد "));
                return;
            }
            if (may_drop_edits()) show_serial(*serial);
        }
    });
}

bool sale_sanad::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return documents::document_screen::eventFilter(watched, event);
    const QString name = w->objectName();
    if (event->type() == QEvent::MouseButtonDblClick && !adding() && !review_ &&
        (name == QLatin1String("mserial") || name == QLatin1String("mfactor") || name == QLatin1String("mtaxid"))) {
        QLineEdit* f = box(name == QLatin1String("mserial")   ? "mfind_serial"
                           : name == QLatin1String("mfactor") ? "mfind_factor"
                                                              : "mfind_taxid");
        f->clear();
        f->show();
        f->setFocus();
        lines_->setEnabled(true);
        return true;
    }
    // With `factor_edit` the printed number takes no typing at all: every key that would type
    // beeps and is dropped (Tab, Enter and Esc still move on).
    if (name == QLatin1String("mfactor") && event->type() == QEvent::KeyPress && settings_.sale.factor_edit == 1) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        const int code = t.isEmpty() ? 0 : t.at(0).unicode();
        if (code != 0 && code != 9 && code != 13 && code != 27) {
            QApplication::beep();
            return true;
        }
    }
    if (name == QLatin1String("Mattach") && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    if (name == QLatin1String("MPISH_PAR")) {
        auto* cash = static_cast<QLineEdit*>(w);
        if (event->type() == QEvent::FocusIn) {
            cash->setMaxLength(12);
            cash->setText(QString(cash->text()).remove(QLatin1Char(',')));
            cash->setAlignment(Qt::AlignLeft);
        } else if (event->type() == QEvent::FocusOut) {
            cash->setMaxLength(15);
            const QString plain = QString(cash->text()).remove(QLatin1Char(',')).trimmed();
            cash->setText(plain.isEmpty() ? QString() : widgets::format_number(plain, QStringLiteral("###,###")));
            cash->setAlignment(Qt::AlignRight);
        }
    }
    return documents::document_screen::eventFilter(watched, event);
}

void sale_sanad::write_link(bool voucher) {
    // Only a final invoice takes the number at once; otherwise the save writes it.
    if (read_only_mode() || mode() != screen_mode::shown || loaded_.final == 0) return;
    if (!session().has_right(QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE"))) return;
    QLineEdit* b = box(voucher ? "MHASAB" : "msanad_stock");
    guarded(b->objectName(), [this, b, voucher] {
        const qint64 value = fields::take_units(b, 0);
        if (value == (voucher ? loaded_.hasab : loaded_.sanad_stock)) return;
        write_invoice_link(sale_invoice_context::from(session()), identity_, voucher, value);
        (voucher ? loaded_.hasab : loaded_.sanad_stock) = value;
        identity_ = store().identity(loaded_.serial);
    });
}

void register_sale_screens() {
    // Opened from another screen, the invoice is the one chosen there.
    screen_registry::add_keyed(QStringLiteral("sale_sanad"), [](QWidget* p, const QVariant& serial) {
        return new sale_sanad(current_session(), serial.toLongLong(), p);
    });
    screen_registry::add(QStringLiteral("sale_tayid"), [](QWidget* p) { return new sale_tayid(current_session(), p); });
    register_sale_pos_screen();
}

}  // namespace sales
