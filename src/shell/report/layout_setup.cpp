#include "shell/report/layout_setup.h"

#include "library/session_state.h"
#include "platform/report/layout_store.h"
#include "shell/report/layout_setup_access.h"
#include "shell/report/printer_driver_store.h"

prepared_layout prepare_layout(const QString& name, session_state& s) {
    prepared_layout out;
    report::loaded_layout loaded = report::load_layout(name, s.layout_print_folder);
    out.design = std::move(loaded.design);
    out.message = loaded.message;
    layout_setup_access access(out.design);
    report_fonts fonts = installed_report_fonts(s.program_folder);
    restyle_report_layout(name, access, fonts);
    // The layout's own row, else the general row "main", else the defaults; names compare
    // without regard to case.
    if (s.conn) {
        auto row = printer_driver_store::read_row(*s.conn, s.company, name);
        if (!row) row = printer_driver_store::read_row(*s.conn, s.company, QStringLiteral("main"));
        if (row) out.settings = *row;
    }
    apply_print_settings(s, out.settings);
    apply_page_settings(out.design, out.settings);
    return out;
}
