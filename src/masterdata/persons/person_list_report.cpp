/*
 * Names the printed person lists, checks that their designs are compiled in, and renders one of
 * them over a result set. The name list built by family_layouts drives both the start check and
 * the lookup of a built-in design, so a layout added there is covered by both. Printing loads the
 * design, prepares a run and hangs hooks on it; the hooks fill the header, the records and the
 * page number while the run renders.
 */
#include "masterdata/persons/person_list_report.h"

#include <QImage>
#include <stdexcept>

#include "library/print_fill.h"
#include "library/report_layout_setup.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_run.h"

namespace masterdata::persons {

namespace {

QString prefix(person_kind k) {
    return k == person_kind::natural ? QStringLiteral("file_real") : QStringLiteral("file_unreal");
}

}  // namespace

QStringList family_layouts() {
    QStringList names;
    for (person_kind kind : {person_kind::natural, person_kind::legal}) {
        // Natural persons get 16 numbered names plus 4 others, legal ones 15 plus 3, so the list
        // holds 38 names.
        for (int n = 1; n <= 16; ++n)
            if (!(kind == person_kind::legal && n == 11))
                names << prefix(kind) + QString::number(n) + QStringLiteral("_REP");
        names << prefix(kind) + QStringLiteral("_tel_REP") << prefix(kind) + QStringLiteral("_desc_REP")
              << prefix(kind) + QStringLiteral("_label_REP");
        if (kind == person_kind::natural) names << prefix(kind) + QStringLiteral("_address_REP");
    }
    return names;
}

report::layout person_list_layout(const QString& name) {
    // Case is ignored in the match, but the list's own spelling is passed on: "FILE_REAL1_rep"
    // asks for "file_real1_REP".
    for (const QString& n : family_layouts())
        if (n.compare(name, Qt::CaseInsensitive) == 0) return report::builtin_layout(n);
    throw std::invalid_argument("no such person list layout");
}

void register_person_layouts() {
    // The designs are the layout files of the printed layouts, read by the engine by name; a
    // missing one is a build fault, caught here at start rather than at the first print.
    for (const QString& n : family_layouts())
        if (!report::has_builtin_layout(n)) throw std::logic_error("person list layout file missing");
}

printed_person_list print_person_list(const QString& layout, const db::row_set& rows, const session_state& s,
                                      const QString& comment) {
    report::loaded_layout loaded = load_print_layout(layout, s);
    report::report_run run(std::move(loaded.design));
    start_print_run(run, rows, s);
    // The hooks hold the session and the comment by reference, which is sound because render()
    // runs before this function returns.
    run.hooks.start = [&s, &comment](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(QStringLiteral("Text1")).text = comment;
    };
    const bool phones = layout.endsWith(QStringLiteral("_tel_REP"), Qt::CaseInsensitive);
    run.hooks.fetch = [&s, phones](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
        const db::row_set* rec = r.record();
        if (!phones || !rec) return;
        // A column the result lacks reads as empty text, so a narrower row set can still be
        // printed.
        const auto column = [rec](const char* name) {
            return rec->has_column(QString::fromLatin1(name)) ? rec->text(QString::fromLatin1(name)) : QString();
        };
        // The phone list writes each person's fax numbers and phones out in full.
        if (r.has_control(QStringLiteral("fax")))
            r.ctl(QStringLiteral("fax")).text =
                column("fax1") + QStringLiteral(" - ") + column("fax2") + QStringLiteral(" , ") + column("fax3");
        // This queries once per printed record; without a connection the control is left
        // untouched.
        if (r.has_control(QStringLiteral("tel")) && s.conn) {
            QString text;
            const db::row_set tels =
                s.conn->query(db::named(*s.conn,
                                        u"SELECT {mahal}, {tel} FROM {file_person_tel} WHERE {company} = ? AND "
                                        "{serial} = ? ORDER BY {radif}"),
                              {s.company, column("serial")});
            for (int i = 0; i < tels.record_count(); ++i)
                text += tels.value_at(i, 0).toString() + QLatin1Char('=') + tels.value_at(i, 1).toString();
            r.ctl(QStringLiteral("tel")).text = text;
        }
    };
    run.hooks.format = fill_page_number;
    // Only the design was moved out of loaded, so its message can still be handed back here.
    return {layout, run.render(), loaded.message};
}

}  // namespace masterdata::persons
