#include "treasury/statements/treasury_voucher_screen.h"

#include <memory>

#include "accounting/sale_sanad_generate.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "treasury/cash/cash_record.h"
#include "treasury/cheque_record.h"

namespace treasury {

namespace {

// The cash or cheque screen of the kind, shown on the document.
void open_document(qint64 serial, int kind) {
    const QString name = kind == 1   ? QStringLiteral("nagad_sanad_res_nagad")
                         : kind == 2 ? QStringLiteral("nagad_sanad_pay_nagad")
                         : kind == 3 ? QStringLiteral("nagad_sanad_res_check")
                                     : QStringLiteral("nagad_sanad_pay_check");
    // A screen already open shows its own document; it is brought to the front.
    if (QWidget* open = find_open_screen(name)) {
        show_form(open);
    } else if (QWidget* w = screen_registry::create_on(name, serial, nullptr)) {
        show_form(w);
    }
}

}  // namespace

void register_treasury_voucher_screen() {
    screen_registry::add(QStringLiteral("nagad_sanad_generate"), [](QWidget* p) {
        // The rows are listed once, when the screen opens, and built from at every build.
        auto rows = std::make_shared<std::vector<voucher_source_row>>();
        session_state& s = current_session();
        *rows = list_voucher_sources(*s.conn, s.company, {});
        accounting::generator_source src;
        src.treasury_rows = [rows] { return *rows; };
        src.period = [rows] {
            QString from = QStringLiteral("    /  /  "), to = from;
            for (const voucher_source_row& r : *rows) {
                if (from == QStringLiteral("    /  /  ") || r.date < from) from = r.date;
                if (to == QStringLiteral("    /  /  ") || r.date > to) to = r.date;
            }
            return std::pair<QString, QString>(from, to);
        };
        src.open_treasury_document = open_document;
        return new accounting::sale_sanad_generate(s, accounting::generator_kind::treasury, src, p);
    });
}

}  // namespace treasury
