#include "session/server_rights.h"

namespace session::server_rights {

namespace {

QStringList with(QStringList a, const QStringList& b) {
    for (const QString& x : b)
        if (!a.contains(x)) a << x;
    return a;
}

}  // namespace

QStringList administration_rights() {
    return {QStringLiteral("MENU_AMKAN_CARBAR"), QStringLiteral("MENU_AMKAN_UPDATEABLE")};
}

QStringList action_log_tables() {
    return {
        QStringLiteral("hasab_sanad_save"), QStringLiteral("nagad_sanad_save"),  QStringLiteral("stock_sanad_save"),
        QStringLiteral("anbar_sanad_save"), QStringLiteral("kharid_sanad_save"), QStringLiteral("zavlin_sanad_save"),
        QStringLiteral("amval_sanad_save"), QStringLiteral("pas_sanad_save"),    QStringLiteral("file_sanad_save")};
}

const std::vector<table_rule>& rules() {
    // The areas whose documents write into each other's tables: an invoice issues a stock slip
    // and posts a voucher, a cash document posts, production draws on the warehouse, and every
    // one of them names persons, centres and projects.
    static const QStringList trade = {"MENU_SALE*",  "MENU_KHARID*", "MENU_STOCK*", "MENU_ANBAR*",
                                      "MENU_NAGAD*", "MENU_HASAB*",  "MENU_BOJEH*", "MENU_TOLID*",
                                      "MENU_AMVAL*", "MENU_FILE*",   "MENU_AMKAN*"};
    static const QStringList office = {"MENU_DABIR*", "MENU_MONSHI*", "MENU_GHARAR*", "MENU_FILE*", "MENU_AMKAN*"};
    static const QStringList personnel = {"MENU_PERSON*", "MENU_HASAB*", "MENU_AMKAN*"};
    static const QStringList administrator = administration_rights();
    static const QStringList users = {QString::fromLatin1(users_right)};

    // Sales and purchase invoices, returns and pro-formas share one book; un-finalising,
    // renumbering and the changes of a final document take the rights of either area.
    final_guard book;
    book.unfinal = {"MENU_SALE_UNFINAL", "MENU_KHARID_UNFINAL"};
    book.renumber = {"MENU_SALE_DELETEABLE", "MENU_KHARID_DELETEABLE"};
    book.final_write = {"MENU_SALE_UPDATEABLE_FINAL", "MENU_KHARID_UPDATEABLE_FINAL"};
    book.numbering = {"serial", "factor"};
    book.unfinal_columns = {"final", "person_ok"};
    // A final invoice's later life: the voucher and slip it was posted to, its return's voucher,
    // the second final mark, the review and control marks, the taxpayer system's fields, the
    // points and the approvals of price and credit.
    book.later = {"hasab",   "sanad_stock",   "hasab_return", "final_final", "control_red",  "control_green",
                  "pos",     "tayid",         "money_ok",     "person_ok",   "nasab",        "porsant1",
                  "porsant2", "porsant3",     "porsant4",     "pish_par",    "by_pass",      "by_pass_amount",
                  "by_pass_amount_f", "by_pass_date", "by_pass_takhfif", "old_pass", "tasviyeh", "num_distribute",
                  "date_distribute", "num_barnameh", "station", "name_driver", "car_driver", "num_gomrok"};
    final_guard lines = book;
    lines.numbering = {"serial"};
    // A return against a final invoice writes the quantities returned on its lines.
    lines.later = {"return_q", "return_date", "sum_mandeh", "old_pass"};
    lines.unfinal_columns = {};
    lines.lines_of = QStringLiteral("sale_book");
    lines.line_keys = {"company", "no_sanad", "serial"};

    static const std::vector<table_rule> all = {
        // Kept by the server's own functions.
        {"carbar_login_fail", table_use::sign_in, {}, {}},
        {"server_login", table_use::sign_in, {}, {}},
        {"server_renumbering", table_use::sign_in, {}, {}},
        // The corrections made once per company are run by the first user who signs in to it.
        {"schema_history", table_use::log, {}, {}},
        // The users, their rights and reports.
        {"carbar", table_use::users, {}, {}},
        {"carbar_report", table_use::users, {}, {}},
        {"carbar_report_select", table_use::own_rows, {}, {}},
        // Audit and action logs.
        {"carbar_control", table_use::log, {}, {}},
        {"*_carbar_control", table_use::log, {}, {}},
        {"*_sanad_save", table_use::document_log, {"*_DELETEABLE", "*_UPDATEABLE"}, {}},
        // What restricts a user, set for him by the administration of users.
        {"sale_control_center", table_use::work, users, {}},
        {"sale_control_bazar", table_use::work, users, {}},
        // An automation user's own profile (his alarms and who stands in for him).
        {"dabir_adari", table_use::own_named_rows, users, {}},
        // The company's own rows and shared accounts.
        {"company", table_use::work, with(administrator, {"MENU_AMKAN_COMPANYS"}), {}},
        {"company_collection", table_use::work, with(administrator, {"MENU_AMKAN_COMPANY_COLLECTION"}), {}},
        // The first weekday is set by every user of the system-information screen, the hour of
        // the backup screen by whoever may make a backup.
        {"main_setup", table_use::work, administrator, {}, {"first_day_year"},
         {{{"MENU_AMKAN_BACKUP"}, {"clock_backup"}}}},
        {"mail_setup", table_use::work, administrator, {}},
        {"sms_setup", table_use::work, administrator, {}},
        {"fax_setup", table_use::work, administrator, {}},
        {"help_system", table_use::work, administrator, {}},
        {"tittle_report", table_use::work, with(administrator, {"MENU_AMKAN_TITTLE_REPORT"}), {}},
        // The stamps of the cached lists move with every save.
        {"tables_status", table_use::work, {"*"}, {}},
        // The book of invoices and its lines.
        {"sale_book", table_use::work, trade, book},
        {"sale_book_radif", table_use::work, trade, lines},
        // The areas.
        {"sale_*", table_use::work, trade, {}},
        {"kharid_*", table_use::work, trade, {}},
        {"stock_*", table_use::work, trade, {}},
        {"anbar_*", table_use::work, trade, {}},
        {"nagad_*", table_use::work, trade, {}},
        {"bojeh_*", table_use::work, trade, {}},
        {"tolid_*", table_use::work, trade, {}},
        {"amval_*", table_use::work, trade, {}},
        {"hasab_*", table_use::work, with(trade, personnel), {}},
        {"file_*", table_use::work, with(trade, with(office, personnel)), {}},
        {"person_*", table_use::work, personnel, {}},
        {"dabir_*", table_use::work, office, {}},
        {"monshi_*", table_use::work, office, {}},
        {"gharar_*", table_use::work, office, {}},
        {"telephone", table_use::work, office, {}},
        // The rest (centres, projects, lists, pictures, printers, rates ...): any user of the
        // company who holds a right.
        {"*", table_use::work, {"*"}, {}},
    };
    return all;
}

bool matches(const QString& pattern, const QString& table) {
    if (pattern == QLatin1String("*")) return true;
    if (pattern.startsWith(u'*')) return table.endsWith(pattern.mid(1), Qt::CaseInsensitive);
    if (pattern.endsWith(u'*')) return table.startsWith(pattern.chopped(1), Qt::CaseInsensitive);
    return table.compare(pattern, Qt::CaseInsensitive) == 0;
}

const table_rule& rule_for(const QString& table) {
    for (const table_rule& r : rules())
        if (matches(r.pattern, table)) return r;
    return rules().back();
}

}  // namespace session::server_rights
