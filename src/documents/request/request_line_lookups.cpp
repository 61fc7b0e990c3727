/*
 * Gives a request's line grid its three drop-down lists and the check on codes typed into them.
 * Centres and projects come from a query when the user's restrictions name any, otherwise from the
 * shared lists; contracts are always queried here. The lists are first filled, attached and given
 * their membership check, and only then is that check wrapped to let "0" through.
 */
#include "documents/request/request_line_lookups.h"

#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

request_line_lookups attach_request_line_lookups(QWidget* owner, widgets::data_grid* lines, session_state& session,
                                                 lookup_lists& lookups, const request_restrictions& limits) {
    db::connection& c = *session.conn;
    const int company = session.company;
    // The owner widget is the parent and deletes the list, so the pointers handed back must not
    // outlive it.
    auto list = [owner](const char* name) {
        auto* d = new widgets::grid_drop_down(owner);
        d->setObjectName(n(name));
        return d;
    };
    request_line_lookups out;
    // Both lists show the code first, the allowed rows or the shared list alike.
    const std::vector<widgets::grid_column> centre_columns = {
        widgets::make_column("center_code", QStringLiteral("كد"), 70),
        widgets::make_column("center_name", QStringLiteral("نام مركز"), 200)};
    const std::vector<widgets::grid_column> project_columns = {
        widgets::make_column("projeh_code", QStringLiteral("كد"), 70),
        widgets::make_column("projeh_name", QStringLiteral("نام پروژه"), 200)};
    out.centres = list("center_DropDown");
    // An empty restriction means no limit, not that nothing is allowed, and it is judged for each
    // list alone. With centres 10 and 20 named but no project, the centre list holds at most those
    // two codes while the project list is the shared one.
    if (!limits.centres.isEmpty()) {
        out.centres->set_columns(centre_columns);
        out.centres->set_rows(request_centres(c, company, limits.centres));
    } else {
        bind_lookup(out.centres, lookups, session, n("list_center"), lookup_view{.columns = centre_columns, .trimmed = {n("center_name")}});
    }
    // The value column and the column given to require_in_list below must stay the same, so that a
    // picked code is one the check accepts.
    out.centres->set_value_column(n("center_code"));
    lines->attach_drop_down(n("center"), out.centres);
    require_in_list(out.centres, n("center_code"), owner);
    out.projects = list("projeh_DropDown");
    if (!limits.projects.isEmpty()) {
        out.projects->set_columns(project_columns);
        out.projects->set_rows(request_projects(c, company, limits.projects));
    } else {
        bind_lookup(out.projects, lookups, session, n("list_projeh"), lookup_view{.columns = project_columns, .trimmed = {n("projeh_name")}});
    }
    out.projects->set_value_column(n("projeh_code"));
    lines->attach_drop_down(n("projeh"), out.projects);
    // Typing moves the centre and project lists to the first code that holds the typed text.
    for (widgets::grid_drop_down* d : {out.centres, out.projects})
        d->set_search_mode(widgets::lookup_combo::search_mode::contains);
    require_in_list(out.projects, n("projeh_code"), owner);
    out.contracts = list("gharar_DropDown");
    out.contracts->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع قرارداد"), 160),
                                widgets::make_column("person_name", QStringLiteral("طرف قرارداد"), 160),
                                widgets::make_column("date", QStringLiteral("تاريخ"), 80),
                                widgets::make_column("number", QStringLiteral("شماره"), 80)});
    // An empty restriction has to become nullopt here: request_contracts takes an empty list as
    // one that matches nothing, and an unrestricted user would be left without contracts.
    out.contracts->set_rows(request_contracts(
        c, company, limits.contracts.isEmpty() ? std::nullopt : std::optional<QStringList>(limits.contracts)));
    out.contracts->set_value_column(n("number"));
    lines->attach_drop_down(n("gharar"), out.contracts);
    require_in_list(out.contracts, n("number"), owner);
    // "0" in a centre, project or contract cell stands for none and passes as an empty cell does;
    // only the contract list, while it holds no row, refuses it as any other text.
    for (widgets::grid_drop_down* d : {out.centres, out.projects, out.contracts})
        d->set_validate([d, check = d->validation(), contracts = d == out.contracts](const QString& typed) {
            // `check` is a copy of the validation found when this loop runs, so the
            // require_in_list calls must come before it. The rows are looked at on each check, not
            // when the lists are attached, so a contract list filled later accepts "0" from then
            // on.
            if (typed.trimmed() == u"0" && !(contracts && d->rows().empty())) return true;
            return check(typed);
        });
    return out;
}

}  // namespace documents
