#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <tuple>
#include <vector>

#include "catalogue_reader.h"
#include "documents/document_numbering.h"
#include "documents/goods_request_kind.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "schema/table_declaration.h"
#include "schema/schema_sequence.h"
#include "schema/upgrade_declaration.h"
#include "test_db.h"

namespace {

using namespace Qt::StringLiterals;
using schema::step;

const std::vector<step> create_steps{step::create_tables_part1, step::create_tables_part2, step::create_tables_part3,
                                     step::create_tables_part4};
const std::vector<step> upgrade_steps{step::upgrade_schema_part1, step::upgrade_schema_part2,
                                      step::upgrade_schema_part3, step::upgrade_schema_always};

class schema_upgrade : public test_db::backend_test {};

QString describe(const schema_test::catalogue& c, const QString& table) {
    QStringList out;
    for (const auto& col : c.tables.value(table))
        out << QStringLiteral("%1 %2%3 %4%5")
                   .arg(col.name, col.type, col.not_null ? QStringLiteral(" NN") : QString(), col.value,
                        col.collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + col.collation);
    return out.join(QStringLiteral("; "));
}

// On PostgreSQL, an index's count of key columns and of all its columns.
db::row_set index_shape(db::connection& c, const QString& index) {
    return c.query(QStringLiteral("SELECT i.indnkeyatts, i.indnatts FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid "
                                  "WHERE x.relname = ?"),
                   {index});
}

// Gives columns of a table made by the create steps the type that an older database had them in:
// PostgreSQL changes them in place; SQLite builds the table again from its definition, where each
// column's type written `sqlite_from` (a pattern) is written `sqlite_to`.
void give_older_type(db::connection& c, const QString& table, const QStringList& columns, const QString& pg_type,
                     const QString& sqlite_from, const QString& sqlite_to) {
    if (c.kind() == db::backend::postgres) {
        QStringList alters;
        for (const QString& col : columns) alters << QStringLiteral("ALTER COLUMN \"%1\" TYPE %2").arg(col, pg_type);
        c.exec(QStringLiteral("ALTER TABLE %1 %2").arg(table, alters.join(QStringLiteral(", "))));
        return;
    }
    QString ddl = c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
    const QRegularExpression re(QStringLiteral("(\"(?:%1)\")\\s+%2").arg(columns.join(QLatin1Char('|')), sqlite_from),
                                QRegularExpression::CaseInsensitiveOption);
    const qsizetype found = ddl.count(re);
    ASSERT_EQ(found, columns.size()) << ddl.toStdString();
    ddl.replace(re, QStringLiteral("\\1 ") + sqlite_to);
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_old").arg(table));
    c.exec(ddl);
    c.exec(QStringLiteral("DROP TABLE %1_old").arg(table));
}

// A new database gets its tables in their final layout at once; the same database built by the
// create steps and then upgraded group by group must come out identical.
TEST_P(schema_upgrade, full_sequence_equals_step_by_step_upgrade) {
    schema::run_sequence(conn(), schema::caller::rebuild);
    test_db::scratch_database other(kind());
    auto c2 = other.open();
    schema::run_steps(*c2, create_steps);
    schema::run_steps(*c2, upgrade_steps);

    const schema_test::catalogue a = schema_test::read_catalogue(conn());
    const schema_test::catalogue b = schema_test::read_catalogue(*c2);
    EXPECT_EQ(a.tables.keys(), b.tables.keys());
    for (const QString& t : a.tables.keys()) EXPECT_EQ(describe(a, t), describe(b, t)) << t.toStdString();
    EXPECT_EQ(a.indexes, b.indexes);

    // Every column that an upgrade adds is there, unless a later operation renames or drops it.
    QSet<QString> gone;
    for (int s = 5; s <= 8; ++s)
        for (const auto& g : schema::upgrade_groups(s))
            for (const auto& op : g.ops)
                if (op.k == schema::upgrade_op::kind::rename || op.k == schema::upgrade_op::kind::drop)
                    gone.insert(op.table + QLatin1Char('.') + op.name);
    int checked = 0;
    for (int s = 5; s <= 8; ++s)
        for (const auto& g : schema::upgrade_groups(s))
            for (const auto& op : g.ops) {
                if (op.k != schema::upgrade_op::kind::add ||
                    gone.contains(op.table + QLatin1Char('.') + op.column.name))
                    continue;
                bool found = false;
                for (const auto& col : a.tables.value(op.table)) found = found || col.name == op.column.name;
                EXPECT_TRUE(found) << op.table.toStdString() << "." << op.column.name.toStdString();
                ++checked;
            }
    EXPECT_GT(checked, 600);

    // A second pass changes nothing.
    EXPECT_FALSE(schema::run_sequence(conn(), schema::caller::rebuild, {}, 1).changed());
}

// Tables missing from an otherwise built database are created by a full pass with the same
// columns as on a new database, whether their upgrades fold into the CREATE or run afterwards (a
// column that a group adds to such a table together with an existing one comes last).
TEST_P(schema_upgrade, missing_tables_come_back_in_their_final_layout) {
    schema::run_sequence(conn(), schema::caller::rebuild);
    const schema_test::catalogue whole = schema_test::read_catalogue(conn());
    for (const char* t :
         {"telephone", "person_hogog", "person_hogog_payman", "sale_setup", "dabir_adari", "main_setup"})
        conn().exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    schema::run_sequence(conn(), schema::caller::company_change);
    const schema_test::catalogue again = schema_test::read_catalogue(conn());
    auto sorted = [](const schema_test::catalogue& c, const QString& t) {
        QStringList cols = describe(c, t).split(QStringLiteral("; "));
        cols.sort();
        return cols.join(QLatin1Char('\n')).toStdString();
    };
    for (const QString& t : whole.tables.keys()) EXPECT_EQ(sorted(again, t), sorted(whole, t)) << t.toStdString();
    EXPECT_EQ(again.indexes, whole.indexes);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM main_setup")).toInt(), 1);
}

// A database made by an older release (the create steps alone), with rows in it, is upgraded
// with its rows kept and the new columns filled.
TEST_P(schema_upgrade, older_database_keeps_its_rows) {
    schema::run_steps(conn(), create_steps);
    db::connection& c = conn();
    for (const char* meter : {"12.5", " -3.25 m", "abc", "", "1e5"})
        c.exec(QStringLiteral("INSERT INTO tolid_cloth_boresh_cloth (meter, company) VALUES (?, 1)"),
               {QString::fromUtf8(meter)});
    c.exec(QStringLiteral("INSERT INTO stock_part (number, company) VALUES ('p1', 1)"));
    c.exec(QStringLiteral("INSERT INTO hasab_setup (company, title_red, title_green) VALUES (1, '', '')"));

    const schema::report r = schema::run_steps(c, upgrade_steps, {}, 1);
    EXPECT_TRUE(r.changed());
    QSqlQuery q = c.exec(
        QStringLiteral("SELECT CAST(meter AS VARCHAR(30)), meter10 FROM tolid_cloth_boresh_cloth ORDER BY meter10"));
    QStringList got;
    while (q.next()) got << QString::number(q.value(0).toDouble()) + QLatin1Char('|') + q.value(1).toString().trimmed();
    EXPECT_EQ(got, (QStringList{QStringLiteral("0|"), QStringLiteral("-3.25|-3.25 m"), QStringLiteral("12.5|12.5"),
                                QStringLiteral("1|1e5"), QStringLiteral("0|abc")}));
    EXPECT_FALSE(c.column_exists(QStringLiteral("stock_part"), QStringLiteral("photo")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM stock_part")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT title_red FROM hasab_setup")).toString(), QStringLiteral("کوروند"));
    EXPECT_TRUE(c.table_exists(QStringLiteral("person_hogog_payman")));
    EXPECT_TRUE(c.column_exists(QStringLiteral("person_hogog_payman"), QStringLiteral("sum_caspian")));
    EXPECT_FALSE(schema::run_steps(c, upgrade_steps, {}, 1).changed());
}

// The login step fills empty sign-off titles and mends short attendance dates at every pass, also
// in rows stored after an earlier pass; blanks alone count as empty, and a row with one title set
// keeps both.
TEST_P(schema_upgrade, the_login_step_fills_titles_and_mends_attendance_dates_at_every_pass) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    c.exec(QStringLiteral("DELETE FROM hasab_setup"));
    c.exec(QStringLiteral("INSERT INTO hasab_setup (company, title_red, title_green) VALUES (1, '  ', ''), "
                          "(2, '', 'مدير'), (3, 'x', '')"));
    c.exec(QStringLiteral("INSERT INTO sale_setup (company, title_red, title_green) VALUES (1, '', ' ')"));
    c.exec(QStringLiteral("INSERT INTO person_work_carcard (serial, date_begin, date_end) VALUES "
                          "(1, '/  /', '/  /  '), (2, '1403/01/01', '/  /'), (3, ' /  /', '1403/01/02')"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        schema::run_steps(c, {step::upgrade_schema_always}, {}, 1);
        auto rows = [&](const char* sql) {
            QStringList out;
            QSqlQuery q = c.exec(QString::fromUtf8(sql));
            while (q.next()) out << q.value(0).toString() + QLatin1Char(',') + q.value(1).toString();
            return out.join(QLatin1Char('|'));
        };
        EXPECT_EQ(rows("SELECT title_red, title_green FROM hasab_setup ORDER BY company"),
                  QStringLiteral("کوروند,مدير مالي|,مدير|x,"));
        EXPECT_EQ(rows("SELECT title_red, title_green FROM sale_setup WHERE company = 1"),
                  QStringLiteral("کوروند,مدير مالي"));
        EXPECT_EQ(rows("SELECT date_begin, date_end FROM person_work_carcard ORDER BY serial"),
                  QStringLiteral("    /  /  ,    /  /  |1403/01/01,    /  /  | /  /,1403/01/02"));
        // Emptied again: the next pass fills them again.
        c.exec(QStringLiteral("UPDATE sale_setup SET title_red = '', title_green = '' WHERE company = 1"));
        c.exec(QStringLiteral("UPDATE person_work_carcard SET date_end = '/  /' WHERE serial = 2"));
    }
}

// An older release's trade lines kept cartons as numeric(5,1): they are widened to
// numeric(15,3) with their rows, a missing carton becoming 0.
TEST_P(schema_upgrade, an_older_trade_line_takes_cartons_of_three_decimals) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    c.exec(QStringLiteral("ALTER TABLE sale_book_radif RENAME COLUMN carton TO carton_before"));
    c.exec(QStringLiteral("ALTER TABLE sale_book_radif ADD COLUMN carton NUMERIC(5,1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, company, carton) VALUES "
                          "(1, 1, 1, 1, 2.5), (1, 1, 2, 1, NULL)"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    const schema_test::catalogue after = schema_test::read_catalogue(c);
    bool widened = false;
    for (const auto& col : after.tables.value(QStringLiteral("sale_book_radif")))
        if (col.name == QLatin1String("carton")) widened = col.type == QLatin1String("NUMERIC(15,3)") && col.not_null;
    EXPECT_TRUE(widened) << describe(after, QStringLiteral("sale_book_radif")).toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT carton FROM sale_book_radif WHERE radif = 1")).toDouble(), 2.5);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT carton FROM sale_book_radif WHERE radif = 2")).toDouble(), 0);
    c.exec(QStringLiteral("UPDATE sale_book_radif SET carton = 12345.678 WHERE radif = 1"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CAST(carton * 1000 AS BIGINT) FROM sale_book_radif WHERE radif = 1"))
                  .toLongLong(),
              12345678);
    // A new database declares the same column at once.
    EXPECT_EQ(schema::declared_number_digits(QStringLiteral("sale_book_radif"), QStringLiteral("carton")),
              (std::pair<int, int>{15, 3}));
}

// An older release added the users' mail password as 100 characters, too few for a sealed
// one: the login's step widens it and keeps what it holds.
TEST_P(schema_upgrade, the_login_widens_an_older_mail_password_column_for_sealed_passwords) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    c.exec(QStringLiteral("ALTER TABLE carbar RENAME COLUMN mail_pass_word TO mail_pass_word_before"));
    c.exec(QStringLiteral("ALTER TABLE carbar ADD COLUMN mail_pass_word VARCHAR(100) NOT NULL DEFAULT ''"));
    c.exec(QStringLiteral("INSERT INTO carbar (serial, company, attach, mail_pass_word) VALUES (1, 1, '', 'zsec2$ab$cd')"));
    schema::run_steps(c, {step::upgrade_schema_always}, {}, 1);
    const schema_test::catalogue after = schema_test::read_catalogue(c);
    QString type;
    for (const auto& col : after.tables.value(QStringLiteral("carbar")))
        if (col.name == QLatin1String("mail_pass_word")) type = col.type;
    EXPECT_EQ(type, QStringLiteral("VARCHAR(200)")) << describe(after, QStringLiteral("carbar")).toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT mail_pass_word FROM carbar")).toString(), QStringLiteral("zsec2$ab$cd"));
    const QString sealed = QStringLiteral("zsec2$") + QString(150, u'A');
    c.exec(QStringLiteral("UPDATE carbar SET mail_pass_word = ?"), {sealed});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT mail_pass_word FROM carbar")).toString(), sealed);
}

// Repayments are linked to their loans company by company, as each company is first upgraded:
// the update of all databases, which knows no company, links none, and a linked one stays.
TEST_P(schema_upgrade, repayments_of_the_active_company_are_linked_to_their_loans_as_the_column_comes) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    // A database of an older release, without the column.
    c.exec(QStringLiteral("ALTER TABLE person_vam_par DROP COLUMN serial_vam"));
    c.exec(QStringLiteral("INSERT INTO person_vam (serial, person, vam, company) VALUES "
                          "(4, 'P1', 'V1', 1), (9, 'P1', 'V1', 2), (3, 'P1', 'V1', 2)"));
    c.exec(QStringLiteral("INSERT INTO person_vam_par (serial, person, vam, company) VALUES "
                          "(1, 'P1', 'V1', 1), (2, 'P1', 'V1', 2), (3, 'P2', 'V1', 2)"));
    const auto links = [&c] {
        QStringList out;
        QSqlQuery q = c.exec(QStringLiteral("SELECT serial, serial_vam FROM person_vam_par ORDER BY serial"));
        while (q.next()) out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return out;
    };
    // Company 2 is active at the run that adds the column: its repayments take their loan's serial
    // (0 without a loan); company 1's keep 0, also when company 1 is active at a later run.
    schema::run_steps(c, upgrade_steps, {}, 2);
    EXPECT_EQ(links(), QStringLiteral("1:0 2:3 3:0").split(u' '));
    schema::run_steps(c, upgrade_steps, {}, 1);
    EXPECT_EQ(links(), QStringLiteral("1:0 2:3 3:0").split(u' '));
}

// On PostgreSQL the text columns of a new database compare byte by byte ("C"), those that the
// upgrades add or retype included. A database that an older release made with the server's
// collation keeps that collation for every table and column it gets, so that no comparison
// between two of its columns mixes the two.
TEST_P(schema_upgrade, text_columns_take_the_collation_of_their_database) {
    const auto collations = [](db::connection& c) {
        QMap<QString, int> out;
        if (c.kind() != db::backend::postgres) return out;
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT k.collname, COUNT(*) FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = r.relnamespace JOIN pg_collation k ON k.oid = a.attcollation "
            "WHERE n.nspname = current_schema() AND r.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped "
            "GROUP BY k.collname"));
        while (q.next()) out.insert(q.value(0).toString(), q.value(1).toInt());
        return out;
    };
    const bool postgres = kind() == db::backend::postgres;
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    const QMap<QString, int> fresh = collations(c);
    EXPECT_EQ(fresh.keys(), postgres ? QStringList{QStringLiteral("C")} : QStringList{});
    EXPECT_GT(fresh.value(QStringLiteral("C")), postgres ? 2000 : -1);

    test_db::scratch_database older(kind());
    const auto o = older.open();
    o->exec(QStringLiteral(
        "CREATE TABLE list_group (radif VARCHAR(5), explain VARCHAR(100), code INTEGER, company SMALLINT)"));
    o->exec(QStringLiteral("INSERT INTO list_group VALUES ('1', 'x', 3, 1)"));
    schema::run_steps(*o, create_steps);
    schema::run_steps(*o, upgrade_steps, {}, 1);
    const QMap<QString, int> kept = collations(*o);
    EXPECT_EQ(kept.keys(), postgres ? QStringList{QStringLiteral("default")} : QStringList{});
    EXPECT_GT(kept.value(QStringLiteral("default")), postgres ? 2000 : -1);
    EXPECT_EQ(o->scalar(QStringLiteral("SELECT explain FROM list_group WHERE code = 3")).toString(), QStringLiteral("x"));
}

// The data corrections: made once, only for the active company where they concern it, and never
// again at a later pass.
TEST_P(schema_upgrade, data_corrections_run_once_and_only_for_the_active_company) {
    schema::run_steps(conn(), create_steps);
    db::connection& c = conn();
    struct line {
        int company, serial, radif;
    };
    // Voucher 1: 0,0,0 → 1,2,3; voucher 2: 0,2 (sum equals count) → 1,2; voucher 3: 1,2,3 kept;
    // voucher 4 of another company kept.
    for (const line& l : {line{1, 1, 0}, line{1, 1, 0}, line{1, 1, 0}, line{1, 2, 0}, line{1, 2, 2}, line{1, 3, 1},
                          line{1, 3, 2}, line{1, 3, 3}, line{2, 4, 0}, line{2, 4, 0}})
        c.exec(QStringLiteral("INSERT INTO hasab_sanad_radif (company, serial, radif) VALUES (?, ?, ?)"),
               {l.company, l.serial, l.radif});
    // A sales invoice with lines 0, 1, 2 → 1, 2, 3; one without a line 0 kept; another company's kept.
    for (const line& l :
         {line{1, 10, 0}, line{1, 10, 1}, line{1, 10, 2}, line{1, 11, 1}, line{1, 11, 2}, line{2, 10, 0}})
        c.exec(
            QStringLiteral(
                "INSERT INTO sale_book_radif (company, serial, radif, no_sanad, expire_date) VALUES (?, ?, ?, 1, ?)"),
            {l.company, l.serial, l.radif, l.radif == 0 ? QStringLiteral("0000/00/00") : QStringLiteral("1403/01/01")});

    schema::run_steps(c, upgrade_steps, {}, 1);
    auto numbers = [&](const char* table, int company, int serial) {
        QStringList out;
        QSqlQuery q = c.exec(QStringLiteral("SELECT radif FROM %1 WHERE company = ? AND serial = ? ORDER BY radif")
                                 .arg(QLatin1String(table)),
                             {company, serial});
        while (q.next()) out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(numbers("hasab_sanad_radif", 1, 1), QStringLiteral("1,2,3"));
    EXPECT_EQ(numbers("hasab_sanad_radif", 1, 2), QStringLiteral("1,2"));
    EXPECT_EQ(numbers("hasab_sanad_radif", 1, 3), QStringLiteral("1,2,3"));
    EXPECT_EQ(numbers("hasab_sanad_radif", 2, 4), QStringLiteral("0,0"));
    EXPECT_EQ(numbers("sale_book_radif", 1, 10), QStringLiteral("1,2,3"));
    EXPECT_EQ(numbers("sale_book_radif", 1, 11), QStringLiteral("1,2"));
    EXPECT_EQ(numbers("sale_book_radif", 2, 10), QStringLiteral("0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book_radif WHERE expire_date = '0000/00/00'")).toInt(),
              0);

    // The corrections that mend only the rows they find wrong run at every pass, for rows stored
    // wrong since (a text with trailing blanks too); the voucher renumbering, which moves lines,
    // is made once per company, and the other company's turn comes with its login.
    c.exec(QStringLiteral("UPDATE sale_book_radif SET expire_date = '0000/00/00' WHERE serial = 11 AND radif = 1"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET expire_date = '/  /   ' WHERE serial = 11 AND radif = 2"));
    for (const line& l : {line{1, 5, 0}, line{1, 5, 0}})
        c.exec(QStringLiteral("INSERT INTO hasab_sanad_radif (company, serial, radif) VALUES (?, ?, ?)"),
               {l.company, l.serial, l.radif});
    c.exec(QStringLiteral("UPDATE sale_book_radif SET radif = radif - 1 WHERE company = 1 AND serial = 10"));
    c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, company, date, zaman_arja) VALUES (1, 1, '1403/02/03', '   '), "
                          "(2, 1, '1403/02/04', '10:15')"));
    c.exec(QStringLiteral("INSERT INTO nagad_sanad (serial, no_sanad, no) VALUES (1, 3, 'x'), (2, 4, 'چک  '), "
                          "(3, 1, 'x')"));
    c.exec(QStringLiteral("INSERT INTO nagad_sanad_situation (serial, situation_code, situation_name) VALUES "
                          "(1, 1, 'نزد صندوق'), (2, 2, 'x')"));
    // A sales line stored with value-added sums but without their line copies, and one that has its own.
    c.exec(QStringLiteral("UPDATE sale_book_radif SET sum_arzesh = 70, sum_arzesh1 = 40, sum_arzesh2 = 30, "
                          "sum_arzesh_row = 0, sum_arzesh_row1 = 0, sum_arzesh_row2 = 0 WHERE serial = 11 AND radif = 1"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET sum_arzesh = 9, sum_arzesh1 = 5, sum_arzesh2 = 4, "
                          "sum_arzesh_row = 3, sum_arzesh_row1 = 2, sum_arzesh_row2 = 1 WHERE serial = 11 AND radif = 2"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book_radif WHERE expire_date <> '1403/01/01' AND "
                                      "expire_date <> '    /  /  '"))
                  .toInt(),
              0);
    EXPECT_EQ(numbers("sale_book_radif", 1, 10), QStringLiteral("1,2,3"));
    EXPECT_EQ(numbers("hasab_sanad_radif", 1, 5), QStringLiteral("0,0"));
    EXPECT_EQ(numbers("hasab_sanad_radif", 2, 4), QStringLiteral("0,0"));
    auto texts = [&](const char* sql) {
        QStringList out;
        QSqlQuery q = c.exec(QString::fromUtf8(sql));
        while (q.next()) out << q.value(0).toString();
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(texts("SELECT zaman_arja FROM dabir_inbox ORDER BY serial"), QStringLiteral("1403/02/03|10:15"));
    // A word equal but for trailing blanks is left as it is, as the comparison finds it equal.
    EXPECT_EQ(texts("SELECT no FROM nagad_sanad ORDER BY serial"), QStringLiteral("چک|چک  |x"));
    EXPECT_EQ(texts("SELECT situation_name FROM nagad_sanad_situation ORDER BY serial"),
              QStringLiteral("چک نزد صندوق|x"));
    EXPECT_EQ(texts("SELECT sum_arzesh_row || ',' || sum_arzesh_row1 || ',' || sum_arzesh_row2 FROM sale_book_radif "
                    "WHERE company = 1 AND serial = 11 ORDER BY radif"),
              QStringLiteral("70,40,30|3,2,1"));
    schema::run_steps(c, upgrade_steps, {}, 2);
    EXPECT_EQ(numbers("hasab_sanad_radif", 2, 4), QStringLiteral("1,2"));
    EXPECT_EQ(numbers("sale_book_radif", 2, 10), QStringLiteral("1"));
}

// Shipping dates of pro-formas that an earlier save kept in `hamel_pish` alone reach `haml_pish`
// with the upgrade; a date already in `haml_pish` stays, and so do empty dates.
TEST_P(schema_upgrade, proforma_shipping_dates_move_into_the_column_readers_take_them_from) {
    schema::run_steps(conn(), create_steps);
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO sale_pish_add (serial, hamel_pish, company) VALUES (1, '1403/02/10', 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_pish_add (serial, company) VALUES (2, 1)"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    // A database upgraded before the move, then written to by an earlier save.
    c.exec(QStringLiteral("DELETE FROM schema_history WHERE name = 'proforma_shipping_dates'"));
    c.exec(QStringLiteral("INSERT INTO sale_pish_add (serial, hamel_pish, haml_pish, company) VALUES "
                          "(3, '1403/03/01', '1403/04/01', 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_pish_add (serial, hamel_pish, company) VALUES (4, '1403/05/05', 1)"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    QStringList got;
    QSqlQuery q = c.exec(QStringLiteral("SELECT serial, haml_pish FROM sale_pish_add ORDER BY serial"));
    while (q.next()) got << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    EXPECT_EQ(got, (QStringList{QStringLiteral("1|1403/02/10"), QStringLiteral("2|    /  /  "),
                                QStringLiteral("3|1403/04/01"), QStringLiteral("4|1403/05/05")}));
}

// A column whose type an upgrade changes keeps its default, as the old server kept a column's
// default constraint through a type change: rows written without the widened warehouse
// quantities and invoice amounts still take 0.
TEST_P(schema_upgrade, a_retyped_column_keeps_its_default) {
    schema::run_steps(conn(), create_steps);
    db::connection& c = conn();
    schema::run_steps(c, upgrade_steps, {}, 1);
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, company, part) VALUES (1, 1, 'p1')"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT i_quantity + o_quantity + o_fee_sec + o_fee_center + fifo + lifo_sec "
                                      "+ o_amount_sec FROM stock_book_radif"))
                  .toInt(),
              0);
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, company, no_sanad) VALUES (1, 1, 1)"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT sum_amount + sum_amount_f FROM sale_book")).toInt(), 0);
}

// Some type changes take the column's default away for good: the payroll base pay, the request
// lines' amounts, the item's unit factors (on a database that still has them as whole numbers) and
// the asset's sale and instalment amounts (on one that still has them as int) have none
// afterwards, so a row must give them; the invoice totals keep theirs.
TEST_P(schema_upgrade, some_retyped_columns_lose_their_default) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    // The item table of an old database, whose unit factors were whole numbers with default 0, and
    // the asset table of one whose sale and instalment amounts were int with default 0.
    give_older_type(c, QStringLiteral("stock_part"), {QStringLiteral("zarib1"), QStringLiteral("zarib2")},
                    QStringLiteral("BIGINT"), QStringLiteral("NUMERIC\\(10,\\s*2\\)"), QStringLiteral("BIGINT"));
    give_older_type(c, QStringLiteral("amval_sanad"),
                    {QStringLiteral("sale_price"), QStringLiteral("sale_money"), QStringLiteral("asghat_money")},
                    QStringLiteral("INTEGER"), QStringLiteral("BIGINT"), QStringLiteral("INTEGER"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    const schema_test::catalogue cat = schema_test::read_catalogue(c);
    auto column = [&](const char* table, const char* name) {
        for (const auto& col : cat.tables.value(QLatin1String(table)))
            if (col.name == QLatin1String(name)) return col;
        ADD_FAILURE() << table << "." << name << " missing";
        return schema_test::column_info{};
    };
    const struct {
        const char* table;
        const char* column;
        const char* type;
        bool keeps_default;
    } cases[] = {
        {"person_person", "payeh", "BIGINT", false},        {"person_hogog", "payeh", "BIGINT", false},
        {"sale_request_radif", "amount", "BIGINT", false},  {"sale_request_radif", "takhfif", "BIGINT", false},
        {"sale_request_radif", "takhfif_s", "BIGINT", false}, {"stock_part", "zarib1", "NUMERIC(10,2)", false},
        {"stock_part", "zarib2", "NUMERIC(10,2)", false},   {"sale_book", "sum_amount", "BIGINT", true},
        {"sale_book", "sum_amount_f", "BIGINT", true},      {"sale_request_radif", "quantity", nullptr, true},
        {"amval_sanad", "sale_price", "BIGINT", false},     {"amval_sanad", "sale_money", "BIGINT", false},
        {"amval_sanad", "asghat_money", "BIGINT", false},
    };
    for (const auto& k : cases) {
        const schema_test::column_info col = column(k.table, k.column);
        if (k.type) {
            EXPECT_EQ(col.type, QLatin1String(k.type)) << k.table << "." << k.column;
        }
        EXPECT_TRUE(col.not_null) << k.table << "." << k.column;
        EXPECT_EQ(!col.value.isEmpty(), k.keeps_default) << k.table << "." << k.column << " " << col.value.toStdString();
    }
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO sale_request_radif (serial, radif, company) VALUES (1, 1, 1)")),
                 db::db_error);
    c.exec(QStringLiteral("INSERT INTO sale_request_radif (serial, radif, company, amount, takhfif, takhfif_s) "
                          "VALUES (1, 1, 1, 5, 0, 0)"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT amount FROM sale_request_radif")).toInt(), 5);
}

// Where the payroll's other-payment lines are missing at login, the table is made with all its
// columns in their own order; where the narrower table of the creation steps is there, it is
// widened and keeps its rows.
// A database made when the accounts' password columns held clear text (100 and 50 characters)
// gets the wide columns their sealed form needs, with what they hold kept.
TEST_P(schema_upgrade, the_accounts_password_columns_are_widened_for_their_sealed_form) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    c.exec(QStringLiteral("DROP TABLE mail_setup"));
    c.exec(QStringLiteral("CREATE TABLE mail_setup (company int, pass_word varchar(100) NOT NULL DEFAULT '')"));
    c.exec(QStringLiteral("DROP TABLE sms_setup"));
    c.exec(QStringLiteral("CREATE TABLE sms_setup (company int, password1 varchar(50) NOT NULL DEFAULT '', password2 "
                          "varchar(50) NOT NULL DEFAULT '', password3 varchar(50) NOT NULL DEFAULT '', password4 "
                          "varchar(50) NOT NULL DEFAULT '')"));
    const QString kept(90, u'k');
    c.exec(QStringLiteral("INSERT INTO mail_setup (company, pass_word) VALUES (1, ?)"), {kept});
    schema::run_steps(c, upgrade_steps, {}, 1);
    const schema_test::catalogue cat = schema_test::read_catalogue(c);
    const std::pair<const char*, const char*> wide[] = {{"mail_setup", "pass_word"}, {"sms_setup", "password1"},
                                                        {"sms_setup", "password4"}};
    for (const auto& [table, column] : wide) {
        bool found = false;
        for (const auto& col : cat.tables.value(QString::fromLatin1(table)))
            if (col.name == QLatin1String(column)) {
                found = true;
                EXPECT_EQ(col.type, QStringLiteral("VARCHAR(200)")) << table << "." << column;
            }
        EXPECT_TRUE(found) << table << "." << column;
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT pass_word FROM mail_setup")).toString(), kept);
    // The sealed form of a long password now fits.
    c.exec(QStringLiteral("UPDATE mail_setup SET pass_word = ?"), {QString(180, u's')});
}

TEST_P(schema_upgrade, the_other_payment_lines_take_their_full_shape_or_are_widened) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    c.exec(QStringLiteral("INSERT INTO person_list_sayer (person_name, money, serial, company) VALUES ('رضا', 700, 3, 1)"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    const QStringList widened{u"person_name"_s, u"radif"_s, u"money"_s, u"hasab"_s, u"name"_s, u"serial"_s,
                              u"company"_s,     u"person"_s, u"attach"_s, u"babat"_s, u"mah"_s};
    auto names = [&] {
        QStringList out;
        for (const auto& col : schema_test::read_catalogue(c).tables.value(u"person_list_sayer"_s)) out << col.name;
        return out;
    };
    EXPECT_EQ(names(), widened);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT money FROM person_list_sayer WHERE serial = 3 AND person_name = 'رضا'"))
                  .toInt(),
              700);

    test_db::scratch_database other(kind());
    auto old = other.open();
    schema::run_steps(*old, create_steps);
    old->exec(QStringLiteral("DROP TABLE person_list_sayer"));
    schema::run_steps(*old, upgrade_steps, {}, 1);
    QStringList made;
    bool any_not_null = false;
    for (const auto& col : schema_test::read_catalogue(*old).tables.value(u"person_list_sayer"_s)) {
        made << col.name;
        any_not_null = any_not_null || col.not_null;
    }
    EXPECT_EQ(made, (QStringList{u"person_name"_s, u"person"_s, u"radif"_s, u"money"_s, u"hasab"_s, u"name"_s,
                                 u"attach"_s, u"babat"_s, u"mah"_s, u"serial"_s, u"company"_s}));
    EXPECT_FALSE(any_not_null);
}

// A database made when the warehouse lines had their indexes on the slip's serial alone and on
// the item alone loses them at login; the wider indexes that lead with the same columns stay.
TEST_P(schema_upgrade, the_warehouse_lines_lose_their_one_column_indexes) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    for (const char* column : {"serial", "part"})
        c.exec(QStringLiteral("CREATE INDEX \"stock_book_radif__%1\" ON \"stock_book_radif\" (\"%1\")")
                   .arg(QLatin1String(column)));
    schema::run_steps(c, upgrade_steps, {}, 1);
    const QSet<QString> indexes = c.sql().indexes(c);
    for (const char* gone : {"stock_book_radif__serial", "stock_book_radif__part"})
        EXPECT_FALSE(indexes.contains(QLatin1String(gone))) << gone;
    for (const char* kept : {"stock_book_radif__serial_part", "stock_book_radif__part_company",
                             "stock_book_radif__center", "stock_book_radif__projeh"})
        EXPECT_TRUE(indexes.contains(QLatin1String(kept))) << kept;
}

// The index by item and company of the warehouse lines keeps the item and company as its first
// keys, so every search by them still finds the lines through it; SQLite holds the line's
// document and quantities as further keys (what the stock in a warehouse sums), PostgreSQL
// carries them beside its two keys. A line written after the login is found by its item.
TEST_P(schema_upgrade, the_warehouse_lines_index_by_item_holds_what_the_stock_sums) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    QStringList keys;
    if (c.kind() == db::backend::sqlite) {
        const db::row_set r = c.query(QStringLiteral("SELECT name FROM pragma_index_info('stock_book_radif__part_company') "
                                                     "ORDER BY seqno"));
        for (int i = 0; i < r.record_count(); ++i) keys << r.value_at(i, 0).toString();
        EXPECT_EQ(keys.join(u','), QStringLiteral("part,company,serial,no_sanad,i_quantity,o_quantity"));
    } else {
        const db::row_set r = index_shape(c, QStringLiteral("stock_book_radif__part_company"));
        ASSERT_EQ(r.record_count(), 1);
        EXPECT_EQ(r.value_at(0, 0).toInt(), 2);
        EXPECT_EQ(r.value_at(0, 1).toInt(), 6);
    }
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, company) "
                          "VALUES (4, 2, 'B', 0, 3, 1)"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT serial FROM stock_book_radif WHERE part = 'B' AND company = 1")).toInt(),
              4);
}

// The index by serial of the trade lines keeps the serial as its first key, and holds the line's
// kind and company too (further keys on SQLite, carried beside the key on PostgreSQL): whether a
// document has lines is then read from the index alone. A line written after the login is found
// by its serial.
TEST_P(schema_upgrade, the_trade_lines_index_by_serial_holds_the_kind_and_company) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    if (c.kind() == db::backend::sqlite) {
        const db::row_set r =
            c.query(QStringLiteral("SELECT name FROM pragma_index_info('sale_book_radif__serial') ORDER BY seqno"));
        QStringList keys;
        for (int i = 0; i < r.record_count(); ++i) keys << r.value_at(i, 0).toString();
        EXPECT_EQ(keys.join(u','), QStringLiteral("serial,no_sanad,company"));
    } else {
        const db::row_set r = index_shape(c, QStringLiteral("sale_book_radif__serial"));
        ASSERT_EQ(r.record_count(), 1);
        EXPECT_EQ(r.value_at(0, 0).toInt(), 1);
        EXPECT_EQ(r.value_at(0, 1).toInt(), 3);
    }
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, fee, amount, company) "
                          "VALUES (7, 1, 'B', 1, 5, 5, 1)"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT amount FROM sale_book_radif WHERE serial = 7 AND no_sanad = 1 AND company = 1"))
                  .toInt(),
              5);
}

// A database made when the trade documents had an index on the final mark alone loses it at login;
// PostgreSQL also loses the one by final mark, company, kind and date, which the summary index
// leads with, and SQLite keeps it. The wider indexes stay.
TEST_P(schema_upgrade, the_trade_documents_lose_the_indexes_that_wider_ones_lead_with) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    c.exec(QStringLiteral("CREATE INDEX \"sale_book__final\" ON \"sale_book\" (\"final\")"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    const QSet<QString> indexes = c.sql().indexes(c);
    EXPECT_FALSE(indexes.contains(QStringLiteral("sale_book__final")));
    EXPECT_EQ(indexes.contains(QStringLiteral("sale_book__final_company_kind_date")),
              c.kind() == db::backend::sqlite);
    for (const char* kept : {"sale_book__summary", "sale_book__final_company_kind", "sale_book__serial",
                             "sale_book__date", "sale_book__factor"})
        EXPECT_TRUE(indexes.contains(QLatin1String(kept))) << kept;
}

// On PostgreSQL the summary index is keyed by the final mark, company, kind, date and serial and
// carries the other columns, and the lines lose the index on their date; SQLite keeps both as
// they were. A summary read still comes from the index alone, in the order of its keys.
TEST_P(schema_upgrade, postgres_keys_the_summary_index_by_five_columns_and_drops_the_line_date_index) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    const QSet<QString> indexes = c.sql().indexes(c);
    const bool postgres = c.kind() == db::backend::postgres;
    EXPECT_TRUE(indexes.contains(QStringLiteral("sale_book__summary")));
    EXPECT_EQ(indexes.contains(QStringLiteral("sale_book_radif__date")), !postgres);
    for (const char* kept : {"sale_book_radif__serial", "sale_book_radif__part"})
        EXPECT_TRUE(indexes.contains(QLatin1String(kept))) << kept;
    if (!postgres) return;
    const db::row_set shape = index_shape(c, QStringLiteral("sale_book__summary"));
    ASSERT_EQ(shape.record_count(), 1);
    EXPECT_EQ(shape.value_at(0, 0).toInt(), 5);
    EXPECT_EQ(shape.value_at(0, 1).toInt(), 24);
    const db::row_set keys =
        c.query(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid "
                               "CROSS JOIN generate_series(0, 4) AS k(n) "
                               "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k.n] "
                               "WHERE x.relname = 'sale_book__summary' ORDER BY k.n"));
    QStringList names;
    for (int i = 0; i < keys.record_count(); ++i) names << keys.value_at(i, 0).toString();
    EXPECT_EQ(names.join(u','), QStringLiteral("final,company,no_sanad,date,serial"));

    // Two documents of one date in the reverse order of their serials, and one of another kind:
    // the summary's read by period comes from the index alone, by date and then serial.
    for (const auto& [serial, date] :
         std::vector<std::pair<int, const char*>>{{2, "1403/01/05"}, {1, "1403/01/05"}, {3, "1403/01/04"}})
        c.exec(QStringLiteral("INSERT INTO sale_book (serial, company, no_sanad, final, \"date\", factor, person) "
                              "VALUES (?, 1, 1, 1, ?, ?, 'p')"),
               {serial, QString::fromLatin1(date), QString::number(serial * 10)});
    c.exec(QStringLiteral(
        "INSERT INTO sale_book (serial, company, no_sanad, final, \"date\") VALUES (1, 1, 3, 1, '1403/01/05')"));
    c.exec(QStringLiteral("VACUUM ANALYZE sale_book"));
    c.exec(QStringLiteral("SET enable_seqscan = off"));
    c.exec(QStringLiteral("SET enable_bitmapscan = off"));
    const QString read = QStringLiteral(
        "SELECT serial, factor FROM sale_book WHERE final = 1 AND company = 1 AND no_sanad = 1 "
        "AND \"date\" BETWEEN '1403/01/01' AND '1403/01/31' ORDER BY \"date\", serial");
    const db::row_set plan = c.query(QStringLiteral("EXPLAIN ") + read);
    QString text;
    for (int i = 0; i < plan.record_count(); ++i) text += plan.value_at(i, 0).toString() + u'\n';
    EXPECT_TRUE(text.contains(QStringLiteral("Index Only Scan using sale_book__summary"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Sort"))) << qPrintable(text);
    const db::row_set rows = c.query(read);
    QStringList got;
    for (int i = 0; i < rows.record_count(); ++i)
        got << rows.value_at(i, 0).toString() + u':' + rows.value_at(i, 1).toString().trimmed();
    EXPECT_EQ(got.join(u','), QStringLiteral("3:30,1:10,2:20"));
    c.exec(QStringLiteral("RESET enable_seqscan"));
    c.exec(QStringLiteral("RESET enable_bitmapscan"));
}

// A line's fixed-width item code finds its item through an index on either back-end: on
// PostgreSQL the comparison casts the item's varying-width code, which the item-code index
// alone cannot serve. The planner is kept off whole-table reads, which a few rows would favour.
TEST_P(schema_upgrade, a_line_finds_its_item_through_an_index) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    c.exec(QStringLiteral("INSERT INTO stock_part (number, name, company) VALUES ('0042', 'x', 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                          "VALUES (5, 1, 1, '0042', 1, 1, 1, 1)"));
    const QString join = QStringLiteral(
        "SELECT t.name FROM sale_book_radif sr JOIN stock_part t ON t.number = sr.part AND t.company = sr.company "
        "WHERE sr.serial = 5");
    EXPECT_EQ(c.scalar(join).toString(), QStringLiteral("x"));
    QString plan;
    if (c.kind() == db::backend::postgres) {
        c.exec(QStringLiteral("SET enable_seqscan = off"));
        const db::row_set r = c.query(QStringLiteral("EXPLAIN ") + join);
        for (int i = 0; i < r.record_count(); ++i) plan += r.value_at(i, 0).toString() + u'\n';
        c.exec(QStringLiteral("RESET enable_seqscan"));
    } else {
        const db::row_set r = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + join);
        for (int i = 0; i < r.record_count(); ++i) plan += r.value_at(i, 3).toString() + u'\n';
    }
    // SQLite looks the item up by its code; PostgreSQL by the cast code's index.
    EXPECT_TRUE(plan.contains(c.kind() == db::backend::postgres ? QStringLiteral("stock_part__number_fixed")
                                                                 : QStringLiteral("SEARCH t")))
        << qPrintable(plan);
}

// On PostgreSQL the index by item code carries what one buyer's book shows of each line's item
// (its name, unit, barcode and national code) and what the book filters it by (company, service
// or goods), so the book's lines find their items in the index alone, once the table is vacuumed;
// the code stays its only key. SQLite keeps the index as it was. Items of two companies share a
// code, and the service among them is not listed.
TEST_P(schema_upgrade, a_line_reads_what_the_book_shows_of_its_item_from_the_item_code_index) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    EXPECT_TRUE(c.sql().indexes(c).contains(QStringLiteral("stock_part__number")));
    for (const auto& [company, name, service] :
         std::vector<std::tuple<int, const char*, int>>{{1, "goods", 0}, {2, "other", 0}, {3, "service", 1}})
        c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, barcode, iran_code, khadamat, company) "
                              "VALUES ('0042', ?, 'u', 'b', 'i', ?, ?)"),
               {QString::fromLatin1(name), service, company});
    for (int company : {1, 3})
        c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, "
                              "company) VALUES (5, 1, ?, '0042', 1, 1, 1, ?)"),
               {company, company});
    const QString join = QStringLiteral(
        "SELECT t.name, t.unit, t.barcode, t.iran_code FROM sale_book_radif sr JOIN stock_part t ON t.number = %1 "
        "AND t.company = sr.company WHERE sr.serial = 5 AND t.khadamat = 0")
                             .arg(c.kind() == db::backend::postgres ? QStringLiteral("CAST(sr.part AS varchar)")
                                                                    : QStringLiteral("sr.part"));
    const db::row_set items = c.query(join);
    ASSERT_EQ(items.record_count(), 1);
    QStringList item;
    for (int k = 0; k < 4; ++k) item << items.value_at(0, k).toString().trimmed();
    EXPECT_EQ(item.join(u','), QStringLiteral("goods,u,b,i"));
    if (c.kind() != db::backend::postgres) return;
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT i.indnkeyatts FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid "
                                      "WHERE x.relname = 'stock_part__number'"))
                  .toInt(),
              1);
    // A few hundred more items of the company, so that their code, not their company, picks the item.
    c.exec(QStringLiteral("INSERT INTO stock_part (number, name, company) SELECT LPAD(CAST(g AS varchar), 6, '0'), "
                          "'n', 1 FROM generate_series(1000, 1400) g"));
    c.exec(QStringLiteral("VACUUM ANALYZE stock_part"));
    c.exec(QStringLiteral("SET enable_seqscan = off"));
    c.exec(QStringLiteral("SET enable_bitmapscan = off"));
    const db::row_set r = c.query(QStringLiteral("EXPLAIN ") + join);
    c.exec(QStringLiteral("RESET enable_seqscan"));
    c.exec(QStringLiteral("RESET enable_bitmapscan"));
    QString plan;
    for (int i = 0; i < r.record_count(); ++i) plan += r.value_at(i, 0).toString() + u'\n';
    EXPECT_TRUE(plan.contains(QStringLiteral("Index Only Scan using stock_part__number on"))) << qPrintable(plan);
}

// PostgreSQL keeps statistics of the month of a line's date, which the monthly reports group by;
// the embedded store, which has no such statistics, runs the same steps without them.
TEST_P(schema_upgrade, the_server_keeps_statistics_of_the_month_of_a_line) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    schema::run_steps(c, upgrade_steps, {}, 1);
    if (c.kind() == db::backend::sqlite) {
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM schema_history WHERE name = 'line_month_statistics'")).toInt(), 0);
        return;
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_statistic_ext WHERE stxname = 'sale_book_radif__month'"))
                  .toInt(),
              1);
    // Made once: a second pass finds it recorded.
    schema::run_steps(c, upgrade_steps, {}, 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM schema_history WHERE name = 'line_month_statistics'")).toInt(), 1);
}

// A group that fails leaves nothing of itself behind, and the next pass runs it again.
TEST_P(schema_upgrade, failed_group_is_rolled_back_whole) {
    schema::run_steps(conn(), create_steps);
    db::connection& c = conn();
    // The meter conversion renames `meter` to `meter10`: a column of that name makes it fail.
    c.exec(QStringLiteral("ALTER TABLE tolid_cloth_boresh_cloth ADD COLUMN meter10 VARCHAR(5)"));
    c.exec(QStringLiteral("INSERT INTO tolid_cloth_boresh_cloth (meter, company) VALUES ('7', 1)"));
    EXPECT_THROW(schema::run_steps(c, upgrade_steps, {}, 1), db::db_error);
    EXPECT_FALSE(c.column_exists(QStringLiteral("tolid_cloth_boresh_cloth"), QStringLiteral("meter20")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT meter FROM tolid_cloth_boresh_cloth")).toString(), QStringLiteral("7"));

    c.exec(QStringLiteral("ALTER TABLE tolid_cloth_boresh_cloth DROP COLUMN meter10"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT meter FROM tolid_cloth_boresh_cloth")).toDouble(), 7.0);
}

// A text column that a group narrows never loses a stored text: a value longer than the new width
// stops the group with an error and stays whole in the column as it was; once it fits, the group runs.
TEST_P(schema_upgrade, a_narrowed_text_column_refuses_a_longer_stored_text) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    // A petty-cash table of an older database, whose description was wider than 100.
    give_older_type(c, QStringLiteral("nagad_tankhah"), {QStringLiteral("explain")}, QStringLiteral("VARCHAR(300)"),
                    QStringLiteral("VARCHAR\\(100\\)"), QStringLiteral("VARCHAR(300)"));
    const QString long_text = QString(150, QChar(0x0628));
    c.exec(QStringLiteral("INSERT INTO nagad_tankhah (company, \"explain\") VALUES (1, ?)"), {long_text});
    EXPECT_THROW(schema::run_steps(c, upgrade_steps, {}, 1), db::db_error);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"explain\" FROM nagad_tankhah")).toString(), long_text);

    c.exec(QStringLiteral("UPDATE nagad_tankhah SET \"explain\" = ?"), {long_text.left(90)});
    schema::run_steps(c, upgrade_steps, {}, 1);
    const schema_test::catalogue cat = schema_test::read_catalogue(c);
    for (const auto& col : cat.tables.value(QStringLiteral("nagad_tankhah")))
        if (col.name == QLatin1String("explain")) {
            EXPECT_EQ(col.type, QStringLiteral("VARCHAR(100)"));
        }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"explain\" FROM nagad_tankhah")).toString(), long_text.left(90));
}

// The warehouse lines' amounts of an older database, numbers of 19 digits, become numeric(18,2)
// with their values kept.
TEST_P(schema_upgrade, warehouse_line_amounts_of_nineteen_digits_become_eighteen) {
    db::connection& c = conn();
    schema::run_steps(c, create_steps);
    give_older_type(c, QStringLiteral("stock_book_radif"),
                    {QStringLiteral("amount"), QStringLiteral("o_amount"), QStringLiteral("o_amount_sec")},
                    QStringLiteral("NUMERIC(19,2)"), QStringLiteral("DECIMAL_TEXT\\(18,\\s*2\\)"),
                    QStringLiteral("DECIMAL_TEXT(19,2)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, company, part, amount, o_amount, o_amount_sec) "
                          "VALUES (1, 1, 'p1', 12.25, 3.5, 7)"));
    schema::run_steps(c, upgrade_steps, {}, 1);
    const schema_test::catalogue cat = schema_test::read_catalogue(c);
    int seen = 0;
    for (const auto& col : cat.tables.value(QStringLiteral("stock_book_radif")))
        if (col.name == QLatin1String("amount") || col.name == QLatin1String("o_amount") ||
            col.name == QLatin1String("o_amount_sec")) {
            ++seen;
            EXPECT_TRUE(col.type.endsWith(QLatin1String("(18,2)"))) << col.name.toStdString() << " " << col.type.toStdString();
            EXPECT_TRUE(col.not_null) << col.name.toStdString();
        }
    EXPECT_EQ(seen, 3);
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT CAST(amount AS NUMERIC(18,2)) * 10000 + CAST(o_amount AS "
                                             "NUMERIC(18,2)) * 100 + CAST(o_amount_sec AS NUMERIC(18,2)) FROM stock_book_radif"))
                         .toDouble(),
                     122850.0 + 7.0);
}

// Two goods requests of a company never share a serial: a second row is refused, while a delete
// still closes the gap by moving every later request down in one statement (the rows are stored
// from the highest serial down, so a check row by row would meet a serial still taken).
TEST_P(schema_upgrade, goods_request_serials_are_unique_and_a_delete_still_renumbers) {
    db::connection& c = conn();
    schema::run_sequence(c, schema::caller::rebuild, {}, 1);
    auto add = [&c](int company, int serial) {
        c.exec(QStringLiteral("INSERT INTO stock_request (company, serial, \"date\") VALUES (?, ?, '1403/01/01')"),
               {company, serial});
    };
    for (int serial = 6; serial >= 1; --serial) add(1, serial);
    add(2, 3);  // another company's request 3
    EXPECT_THROW(add(1, 4), db::db_error);

    {
        db::transaction tx(c);
        documents::delete_with_renumbering(c, documents::goods_request_document_kind(1), 1, 2);
        tx.commit();
    }
    QList<qint64> serials;
    QSqlQuery q = c.exec(QStringLiteral("SELECT serial FROM stock_request WHERE company = 1 ORDER BY serial"));
    while (q.next()) serials << q.value(0).toLongLong();
    EXPECT_EQ(serials, (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_THROW(add(1, 5), db::db_error);
    add(1, 6);
}

// A database that already holds two requests with one serial still opens: the rule waits, the
// pass says why, and once the rows differ the next pass makes it.
TEST_P(schema_upgrade, a_database_with_a_serial_taken_twice_opens_and_gets_the_rule_later) {
    db::connection& c = conn();
    schema::run_sequence(c, schema::caller::rebuild, {}, 1);
    if (kind() == db::backend::postgres)
        c.exec(QStringLiteral("ALTER TABLE stock_request DROP CONSTRAINT stock_request__serial_unique"));
    else
        c.exec(QStringLiteral("DROP TRIGGER stock_request__serial_unique"));
    for (int row = 0; row < 2; ++row)
        c.exec(QStringLiteral("INSERT INTO stock_request (company, serial, attach) VALUES (1, 7, ?)"),
               {QString::number(row)});

    schema::report r;
    ASSERT_NO_THROW(r = schema::run_login_steps(c, {}, 1));
    EXPECT_EQ(r.held_back, QStringList{QStringLiteral("stock_request.serial_unique")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM stock_request WHERE serial = 7")).toInt(), 2);

    c.exec(QStringLiteral("UPDATE stock_request SET serial = 8 WHERE attach = '1'"));
    r = schema::run_login_steps(c, {}, 1);
    EXPECT_TRUE(r.held_back.isEmpty());
    EXPECT_TRUE(r.created_indexes.contains(QStringLiteral("stock_request.serial_unique")));
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO stock_request (company, serial) VALUES (1, 8)")), db::db_error);
    // Made once: the pass after changes nothing.
    EXPECT_FALSE(schema::run_login_steps(c, {}, 1).changed());
}

ZAVLIN_BOTH_BACKENDS(schema_upgrade);

}  // namespace
