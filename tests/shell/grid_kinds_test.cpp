#include <gtest/gtest.h>

#include "../library/schema_table.h"
#include "fake_grid.h"
#include "platform/db/row_set.h"
#include "shell/grid_tools.h"
#include "test_db.h"

// The grid tools on rows read from a table the schema's builder made: whether a column counts as
// numeric goes by the type the column was declared with, the same on both back-ends, not by the
// type the driver hands its values as.
class grid_kinds_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        schema_table::create_declared(conn(), QStringLiteral("table grid_kinds\n"
                                                             "    serial      int            not null default 0\n"
                                                             "    code        tinyint        not null default 0\n"
                                                             "    amount      numeric(15,2)  not null default 0\n"
                                                             "    rate        numeric(20,6)  not null default 0\n"
                                                             "    price       money          not null default 0\n"
                                                             "    big         bigint         not null default 0\n"
                                                             "    name        varchar(50)    not null default ''\n"
                                                             "    date_sanad  varchar(10)    not null default ''\n"
                                                             "    stamp       datetime       null\n"
                                                             "    extra       int            null\n"));
        // The schema declares no real column; one written by hand is searched as text too.
        conn().exec(
            QStringLiteral("ALTER TABLE grid_kinds ADD COLUMN ratio %1")
                .arg(kind() == db::backend::postgres ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL")));
        const QString insert = QStringLiteral(
            "INSERT INTO grid_kinds (serial, code, amount, rate, price, big, name, date_sanad, stamp, extra, ratio) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        conn().exec(insert,
                    {12, 12, 12.5, 1.5, 1000, qlonglong(7), QStringLiteral("احمد 12"), QStringLiteral("1402/01/12"),
                     QDateTime(QDate(2024, 3, 1), QTime(10, 5)), QVariant(), 0.5});
        conn().exec(insert, {1, 1, 1, 12, 12, qlonglong(12), QStringLiteral("x1"), QStringLiteral("1401/12/01"),
                             QVariant(), 5, 12.0});
    }

    db::row_set read() {
        return conn().query(
            QStringLiteral("SELECT serial, code, amount, rate, price, big, name, date_sanad, stamp, extra, ratio, "
                           "serial + 0 AS plus FROM grid_kinds ORDER BY big"));
    }
};

TEST_P(grid_kinds_test, numeric_by_the_declared_column_type_on_both_back_ends) {
    using k = db::column_kind;
    struct expected {
        const char* column;
        k kind;
        bool numeric;  // in the first row
    };
    const expected cases[] = {
        {"serial", k::integer, true},
        {"code", k::small_integer, false},
        {"amount", k::decimal, true},
        {"rate", k::decimal, true},
        {"price", k::money, false},
        {"big", k::big_integer, true},
        {"name", k::text, false},
        {"date_sanad", k::text, false},
        {"stamp", k::date_time, false},
        {"extra", k::integer, false},  // an empty value is searched as text
        {"ratio", k::real, false},
        // An expression has no declared type: its value's type decides.
        {"plus", k::unknown, true},
    };
    db::row_set rs = read();
    ASSERT_EQ(rs.record_count(), 2);
    rs.move_first();
    for (const expected& e : cases) {
        const QString column = QString::fromLatin1(e.column);
        EXPECT_EQ(rs.kind(column), e.kind) << e.column;
        EXPECT_EQ(grid_tools::is_numeric_value(rs.value(column), rs.kind(column)), e.numeric) << e.column;
    }
    // A value of a known int column is numeric once it is there.
    rs.move_next();
    EXPECT_TRUE(grid_tools::is_numeric_value(rs.value(QStringLiteral("extra")), rs.kind(QStringLiteral("extra"))));

    // The kinds stay with the rows through copies, filters, sorts, a re-read and a shortened page.
    const std::vector<k> kinds = rs.kinds();
    db::row_set copy = rs.clone();
    copy.apply_filter(db::filter{{{QStringLiteral("name"), db::condition::op::like, QStringLiteral("%1%")}}});
    copy.sort(QStringLiteral("serial"));
    EXPECT_EQ(copy.kinds(), kinds);
    copy.requery();
    EXPECT_EQ(copy.kinds(), kinds);
    copy.keep_first(1);
    EXPECT_EQ(copy.kinds(), kinds);
}

TEST_P(grid_kinds_test, small_integer_searched_as_text_int_by_equality) {
    using outcome = grid_tools::outcome;
    search_answers answers;
    answers.text = grid_tools::prepare_text(QStringLiteral("1"));
    answers.option = 2;  // from the first row
    struct search_case {
        const char* column;
        int found_row;  // the first row holds 12, the second 1
    };
    for (const search_case& c : {search_case{"code", 0}, search_case{"serial", 1}, search_case{"amount", 1}}) {
        fake_grid g(QStringLiteral("SSDBGrid1"), read());
        g.select(int(g.rs().column_index(QString::fromLatin1(c.column))));
        EXPECT_EQ(grid_tools::search(g, g.rs().column_index(QString::fromLatin1(c.column)), answers), outcome::done)
            << c.column;
        EXPECT_EQ(g.rs().position(), c.found_row) << c.column;
    }

    // The filter alike: "1" keeps 12 and 1 of the tinyint column, only 1 of the int column.
    struct filter_case {
        const char* column;
        int kept;
    };
    for (const filter_case& c : {filter_case{"code", 2}, filter_case{"serial", 1}, filter_case{"big", 0}}) {
        fake_grid g(QStringLiteral("SSDBGrid1"), read());
        const int col = g.rs().column_index(QString::fromLatin1(c.column));
        EXPECT_EQ(grid_tools::filter(g, col, answers), outcome::done) << c.column;
        EXPECT_EQ(g.rs().record_count(), c.kept) << c.column;
    }
}

ZAVLIN_BOTH_BACKENDS(grid_kinds_test);
