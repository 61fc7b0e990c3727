/*
 * Connects the treasury voucher build to the generator window and opens the treasury document
 * behind a line. Registration stores a factory; when the screen is created, it lists the source
 * rows once and hands the window a set of callbacks over them. Build turns those rows into draft
 * lines and leaves their source keys in a list shared with the marked and post callbacks, so a
 * build has to run before either has keys to work with.
 */
#include "treasury/statements/treasury_voucher_screen.h"

#include <memory>
#include <utility>

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "treasury/cash/cash_record.h"
#include "treasury/cheque_record.h"
#include "treasury/statements/treasury_voucher.h"

namespace treasury {

namespace {

// The cash or cheque screen of the kind, shown on the document, for a user who may open it.
void open_document(qint64 serial, int kind) {
    const QString name = treasury_document_screen(kind, current_session());
    if (name.isEmpty()) return;
    // A screen already open shows its own document; it is brought to the front.
    if (QWidget* open = find_open_screen(name)) {
        show_form(open);
    } else if (QWidget* w = screen_registry::create_on(name, serial, nullptr)) {
        // Reached only when no screen of that name is open; if creation gives null, nothing is
        // shown.
        show_form(w);
    }
}

}  // namespace

QString treasury_document_screen(int kind, const session_state& s) {
    struct document_screen {
        const char* right;
        const char* screen;
    };
    // Position is the kind less one, so the order of entries matters: kind 3 reads index 2, the
    // cheque receipt screen.
    static const document_screen screens[] = {{"MENU_NAGAD_SANAD_RES_NAGAD", "nagad_sanad_res_nagad"},
                                              {"MENU_NAGAD_SANAD_PAY_NAGAD", "nagad_sanad_pay_nagad"},
                                              {"MENU_NAGAD_SANAD_RES_CHECK", "nagad_sanad_res_check"},
                                              {"MENU_NAGAD_SANAD_PAY_CHECK", "nagad_sanad_pay_check"}};
    // Keeps the index within 0 to 3; the empty name makes the opener return without doing
    // anything.
    if (kind < 1 || kind > 4) return {};
    const document_screen& d = screens[kind - 1];
    return s.has_right(QString::fromLatin1(d.right)) ? QString::fromLatin1(d.screen) : QString();
}

accounting::generator_source voucher_generator_source(std::function<std::vector<voucher_source_row>()> rows) {
    accounting::generator_source src;
    // The source rows the last build's post marks.
    auto keys = std::make_shared<std::vector<source_key>>();
    src.own.read_layout = read_pattern;
    src.own.store_layout = store_pattern;
    src.own.guide = posting_guide;
    // Captures the key list by shared pointer, so it outlives this function and each build
    // replaces the keys of the one before.
    src.own.build = [rows, keys](db::connection& c, int company, const QString& layout, int col_width) {
        const std::vector<voucher_source_row> listed = rows ? rows() : std::vector<voucher_source_row>{};
        treasury_draft t =
            build_treasury_draft(listed, read_voucher_lookups(c, company, listed), pattern_number(layout), col_width);
        *keys = std::move(t.keys);
        // The move avoids a copy, since a member of a local is not moved implicitly on return.
        return std::move(t.rows);
    };
    src.own.marked = [keys] {
        std::vector<QStringList> out;
        // Each key gives six columns; cash kinds 1 and 2 leave state, row number and mark blank so
        // the cheque number stays in the sixth.
        for (const source_key& k : *keys)
            out.push_back({QString::number(k.nagad), QString::number(k.no_nagad),
                           k.no_nagad >= 3 ? QString::number(k.situation) : QString(),
                           k.no_nagad >= 3 ? QString::number(k.radif) : QString(),
                           k.no_nagad >= 3 ? QString::number(k.hasab) : QString(), k.check});
        return out;
    };
    src.own.summarise = summarise_treasury;
    src.own.check = check_treasury_draft;
    src.own.post = [keys](const accounting::generator_context& g, const QString& layout, const QString& date,
                          const std::vector<accounting::draft_row>& lines) {
        treasury_post_context t;
        t.company = g.company;
        t.user_name = g.user_name;
        t.user_serial = g.user_serial;
        t.col_width = g.setup.col_width;
        t.first_sanad = g.setup.first_sanad;
        t.rights = g.rights;
        // The keys come from the last build, not from the lines passed in, so editing or merging
        // lines does not change which source rows are marked.
        return treasury_post(t, layout, date, lines, *keys);
    };
    src.open_treasury_document = open_document;
    return src;
}

void register_treasury_voucher_screen(generator_window make) {
    screen_registry::add(QStringLiteral("nagad_sanad_generate"), [make](QWidget* p) -> QWidget* {
        if (!make) return nullptr;
        // The rows are listed once, when the screen opens, and built from at every build.
        auto rows = std::make_shared<std::vector<voucher_source_row>>();
        // The session needs a connection by now, as it is dereferenced for the listing; the empty
        // filter sets no date limits.
        session_state& s = current_session();
        *rows = list_voucher_sources(*s.conn, s.company, {});
        accounting::generator_source src = voucher_generator_source([rows] { return *rows; });
        src.period = [rows] {
            QString from = QStringLiteral("    /  /  "), to = from;
            for (const voucher_source_row& r : *rows) {
                // Text comparison follows date order for year-first, zero-padded dates: 1402/03/05
                // then 1402/01/20 gives from 1402/01/20 and to 1402/03/05. With no rows both ends
                // stay blank.
                if (from == QStringLiteral("    /  /  ") || r.date < from) from = r.date;
                if (to == QStringLiteral("    /  /  ") || r.date > to) to = r.date;
            }
            return std::pair<QString, QString>(from, to);
        };
        return make(std::move(src), p);
    });
}

}  // namespace treasury
