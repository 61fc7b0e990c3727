// Printing the listed pro-formas (`SSCommand16`): every pro-forma of the search's list is loaded
// into the screen in turn and, when it has lines, printed directly in the layouts of the
// company's pro-forma form number (sale_proforma_serial_print.h).

#include <QLineEdit>

#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_proforma_serial_print.h"
#include "sales/sale_sanad_pish.h"

using namespace Qt::StringLiterals;

namespace sales {

void sale_sanad_pish::print_listed_proformas() {
    if (results_->row_count() == 0) {
        active_prompts().message(this, u" اطلاعاتي براي چاپ وجود ندارد "_s);
        return;
    }
    if (!active_prompts().yes_no(this, u" آيا شما مطمئن هستيد ..... ادامه "_s)) return;
    if (!may_drop_edits()) return;
    const serial_proforma_printer& printer = serial_proforma_print();
    const int form = box("form_factor")->text().trimmed().toInt();
    QStringList missing, messages;
    for (const qint64 serial : listed_serials()) {
        // A pro-forma that no longer exists, or has no lines, is passed over.
        show_serial(serial);
        if (mode() != screen_mode::shown || shown_serial() != serial || lines_->row_count() == 0) continue;
        if (!printer.print) {
            missing << QString();
            break;
        }
        const direct_print_outcome out = printer.print(
            *this, form, [this](const QString& warning) { return active_prompts().yes_no(this, warning); });
        for (const QString& m : out.missing)
            if (!missing.contains(m)) missing << m;
        for (const QString& m : out.messages)
            if (!messages.contains(m)) messages << m;
        if (!out.error.isEmpty()) {
            active_prompts().message(this, out.error);
            break;
        }
    }
    if (results_->row_count() > 0) results_->set_current(0, u"serial"_s);
    for (const QString& m : messages) active_prompts().notice(this, m);
    missing.removeAll(QString());
    if (!missing.isEmpty() || !printer.print)
        active_prompts().notice(this, u" فرم چاپي اين صفحه هنوز آماده نشده است "_s + missing.join(u"، "_s));
}

}  // namespace sales
