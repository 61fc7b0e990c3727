// Printing the found invoices (`SSCommand16`): every invoice of the search's list is loaded into
// the screen in turn and printed directly in the layouts of the company's form number, with the
// stock-slip sheet where that form has one (sale_invoice_serial_print.h).

#include <QDialog>
#include <QLineEdit>

#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_invoice_serial_print.h"
#include "sales/sale_sanad.h"
#include "shell/print_rules.h"
#include "shell/shell_state.h"

using namespace Qt::StringLiterals;

namespace sales {

void sale_sanad::print_found_invoices() {
    if (results_->row_count() == 0) {
        active_prompts().message(this, u" اطلاعاتي براي چاپ وجود ندارد "_s);
        return;
    }
    if (!active_prompts().yes_no(this, u" آيا شما مطمئن هستيد ..... ادامه "_s)) return;
    if (!may_drop_edits()) return;
    const serial_invoice_printer& printer = serial_invoice_print();
    const int form = box("form_factor")->text().trimmed().toInt();
    // A form number with a variant chooser asks once; the answer holds for the whole run.
    int variant = 0;
    if (const QString chooser = printer.chooser ? printer.chooser(form) : QString(); !chooser.isEmpty()) {
        shell_session().sanad_print_variant = 0;
        if (QWidget* w = screen_registry::create(chooser, this)) {
            if (qobject_cast<QDialog*>(w)) show_form(w);  // modal, enlarged by the zoom factor
            delete w;
        }
        variant = shell_session().sanad_print_variant;
    }
    QStringList missing, messages;
    bool stopped = false;
    const int rows = results_->row_count();
    for (int r = 0; r < rows && !stopped; ++r) {
        results_->set_current(r, u"serial"_s);
        const qint64 serial = results_->text(r, u"serial"_s).trimmed().toLongLong();
        show_serial(serial);
        if (mode() != screen_mode::shown || shown_serial() != serial) {
            active_prompts().notice(this, u" شماره سند "_s + QString::number(serial) + u" وجود ندارد "_s);
            continue;
        }
        if (!printer.print) {
            missing << QString();
            break;
        }
        const direct_print_outcome out = printer.print(
            *this, form, variant, [this] { return active_prompts().yes_no(this, print_rules::stock_slip_question()); },
            [this](const QString& warning) { return active_prompts().yes_no(this, warning); });
        for (const QString& m : out.missing)
            if (!missing.contains(m)) missing << m;
        for (const QString& m : out.messages)
            if (!messages.contains(m)) messages << m;
        if (!out.error.isEmpty()) {
            active_prompts().message(this, out.error);
            break;
        }
        stopped = out.stopped;
    }
    if (!stopped) results_->set_current(0, u"serial"_s);
    for (const QString& m : messages) active_prompts().notice(this, m);
    missing.removeAll(QString());
    if (!missing.isEmpty() || !printer.print)
        active_prompts().notice(this, u" فرم چاپي اين صفحه هنوز آماده نشده است "_s + missing.join(u"، "_s));
}

}  // namespace sales
