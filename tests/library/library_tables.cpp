/*
 * Keeps the column layout of each table as one line of text and turns it into the SQL that builds
 * the table on the connection's backend. create looks a name up in the layout map, adapts the
 * types for PostgreSQL, quotes the column names and runs one CREATE TABLE per name. insert does
 * not consult the layouts: it builds its statement from the names it is handed, so the table has
 * to exist by then. Identifiers go into the SQL text through the connection's quoting, while row
 * values travel separately as binds.
 */
#include "library_tables.h"

#include <QHash>

namespace library_tables {

namespace {

// Built by the lambda on the first call and then shared unchanged. The texts follow a small format
// that create depends on: definitions are parted by a comma and a blank, and each starts with the
// column name, one blank, then the type. A comma inside a type must have no blank after it:
// numeric(15,2) stays whole, whereas "numeric(15, 2)" would be cut into two columns.
const QHash<QString, QString>& layouts() {
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // Adjacent literals are joined with nothing between them, so a piece that ends inside a
        // definition or after a comma has to carry its own trailing blank.
        const QString log_layout = QStringLiteral(
            "sanad bigint default 0, no_sanad int default 0, carbar varchar(50) default '', datetime varchar(50) "
            "default '', "
            "amal varchar(20) default '', company tinyint");
        for (const char* n :
             {"amval_sanad_save", "gharar_sanad_save", "pas_sanad_save", "nagad_sanad_save", "hasab_sanad_save",
              "stock_sanad_save", "anbar_sanad_save", "kharid_sanad_save", "zavlin_sanad_save", "file_sanad_save"})
            h.insert(QLatin1String(n), log_layout);
        h.insert(QStringLiteral("hasab_sanad"),
                 QStringLiteral("serial bigint, date char(10), final char(1) default '0', company tinyint default 0"));
        h.insert(QStringLiteral("stock_book"),
                 QStringLiteral("serial bigint, date char(10), no_sanad numeric(1) default 0 not null, final_final int "
                                "default 0 not null, "
                                "final_acc numeric(1) default 0 not null, company tinyint default 0 not null"));
        // Neither a key nor a default is declared here, so the table itself does not hold its
        // writers to one row per table and company.
        h.insert(QStringLiteral("tables_status"),
                 QStringLiteral("table_name varchar(50), company tinyint, date_time datetime"));
        h.insert(
            QStringLiteral("tittle_report"),
            QStringLiteral("company tinyint default 0, name1 varchar(50) default '', name2 varchar(50) default '', "
                           "name3 varchar(50) default '', category varchar(50) default '', radif int default 0"));
        h.insert(QStringLiteral("printer_driver"),
                 QStringLiteral(
                     "printer_no_form int, printer_no_paper int, printer_topmargin int, printer_bottommargin int, "
                     "printer_leftmargin int, printer_rightmargin int, printer_height int, printer_width int, "
                     "report_name varchar(50) default '' not null, carbar_name varchar(50) default '' not null, "
                     "print_date_time int, company tinyint"));
        h.insert(QStringLiteral("help_system"),
                 QStringLiteral(
                     "name varchar(50) default '', caption varchar(50) default '', attach varchar(8000) default '', "
                     "radif int default 0, no int default 0"));
        h.insert(
            QStringLiteral("sale_price"),
            QStringLiteral(
                "part varchar(20), onvan varchar(20), fee numeric(15,2), fee1 numeric(15,2), company tinyint, "
                "quantity1 numeric(15,2), quantity2 numeric(15,2), person varchar(20), date1 char(10), date2 char(10), "
                "serial bigint, date char(10), person_sale varchar(20), batel int default 0"));
        h.insert(
            QStringLiteral("sale_takhfif"),
            QStringLiteral("part varchar(20), fee numeric(15,2), company tinyint, quantity1 numeric(15,2), quantity2 "
                           "numeric(15,2), "
                           "person varchar(20), darsad numeric(15,2), date1 char(10), date2 char(10), serial bigint, "
                           "date char(10), "
                           "person_sale varchar(20), batel int default 0, money1 numeric(12), money2 numeric(12)"));
        h.insert(QStringLiteral("stock_part"),
                 QStringLiteral("name varchar(100) default '' not null, number varchar(20), price bigint default 0 not "
                                "null, company tinyint"));
        // The default of atabar_date is a date with its digits blank: 4 + 1 + 2 + 1 + 2 = 10
        // characters, filling char(10) exactly. Its inner blanks do not disturb create, which cuts
        // only at a comma followed by a blank.
        h.insert(
            QStringLiteral("file_person"),
            QStringLiteral(
                "serial varchar(10), name varchar(20) default '' not null, family varchar(40) default '' not null, "
                "laghab varchar(20) default '' not null, no_person int, atabar bigint default 0, atabar2 bigint "
                "default 0, "
                "atabar_date char(10) default '    /  /  ', company tinyint, char_name char(1)"));
        h.insert(
            QStringLiteral("sale_book"),
            QStringLiteral(
                "serial bigint, factor varchar(20), date char(10), no_sanad numeric(1), person varchar(10) default '' "
                "not null, "
                "person_sale varchar(10) default '' not null, batel int default 0, by_pass int default 0, company "
                "tinyint, "
                "by_pass_amount_f numeric(15,2) default 0 not null, sum_amount_f numeric(15,2) default 0 not null, "
                "money_ok int default 0, tayid bigint default 0 not null, person_atabar varchar(10) default '' not "
                "null, "
                "person_sale_atabar varchar(10) default '' not null"));
        h.insert(
            QStringLiteral("nagad_sanad"),
            QStringLiteral("serial bigint, date char(10), check_hasab varchar(20) default '', batel int default 0, "
                           "no_sanad int default 0, situation int default 0, company int"));
        h.insert(
            QStringLiteral("nagad_sanad_factor"),
            QStringLiteral(
                "serial bigint, no_sanad bigint default 0, zavlin varchar(20) default '' not null, "
                "number_check varchar(50) default '' not null, amount bigint default 0 not null, "
                "year int default 0 not null, no_kharid_zavlin int default 0 not null, vagozar int default 0 not null, "
                "company int default 0"));
        h.insert(QStringLiteral("dabir_adari"),
                 QStringLiteral("company tinyint default 0, serial tinyint default 0, name varchar(50) default '', "
                                "active tinyint default 0 not null"));
        return h;
    }();
    return t;
}

}  // namespace

// Runs the statements in the order of the list, one per table. There is no IF NOT EXISTS, so a
// name may appear once in the list and must not be in the database yet.
void create(db::connection& c, const QStringList& tables) {
    for (const QString& t : tables) {
        // value() returns a copy, so the replacements below leave the shared layouts as they are.
        // The lookup is case-sensitive, and an unknown name gives an empty text, which the
        // assertion catches in builds that have assertions on.
        QString cols = layouts().value(t);
        Q_ASSERT(!cols.isEmpty());
        if (c.kind() == db::backend::postgres) {
            // PostgreSQL has no tinyint; smallint is its smallest integer type.
            cols.replace(QStringLiteral("tinyint"), QStringLiteral("smallint"));
            // The column name is part of the pattern because the log layouts have a column that is
            // itself called datetime. Replacing the bare word would rename that column to
            // timestamp.
            cols.replace(QStringLiteral("date_time datetime"), QStringLiteral("date_time timestamp"));
        }
        // Quote the column names (date, no, year and the others are reserved words somewhere).
        QStringList quoted;
        for (const QString& def : cols.split(QStringLiteral(", "))) {
            // The first blank ends the name, and mid() keeps that blank as the separator. For
            // "no_sanad int default 0" blank is 8, giving the quoted no_sanad followed by " int
            // default 0".
            const int blank = int(def.indexOf(QLatin1Char(' ')));
            quoted << c.sql().quote(def.left(blank)) + def.mid(blank);
        }
        // The two-argument arg() fills both places in one pass, so a percent sign inside a name or
        // a column text would not be taken for a placeholder.
        c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(c.sql().quote(t), quoted.join(QStringLiteral(", "))));
    }
}

// The values are matched to the columns by position, so both lists need the same length and order;
// this is not checked here. Columns left out take the default of their layout, or null where it
// has none.
void insert(db::connection& c, const QString& table, const QStringList& columns, const db::binds& values) {
    QStringList marks;
    // One mark per column: three columns give "?, ?, ?".
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(c.sql().quote(table), c.sql().quote_list(columns), marks.join(QStringLiteral(", "))),
           values);
}

}  // namespace library_tables
