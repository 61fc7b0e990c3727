#include "library/table_map.h"

#include <limits>

#include "schema_table.h"
#include "test_db.h"
#include "ui_test_support.h"

namespace {

TEST(field_types, decimal_text_is_read_strictly_and_exactly) {
    struct row {
        const char* text;
        int decimals;
        bool round;
        std::optional<qint64> units;
    };
    const row cases[] = {
        {"", 0, false, 0},
        {"  1,234,567 ", 0, false, 1234567},
        {"\u06F1\u06F2\u06F3", 0, false, 123},  // Persian digits
        {"-12.5", 6, false, -12500000},
        {"+0.000001", 6, false, 1},
        {"12.500", 0, false, std::nullopt},  // a fraction where none is held
        {"12.000", 0, false, 12},
        {"12.5", 0, true, 12},  // half to even
        {"13.5", 0, true, 14},
        {"13.50001", 0, true, 14},
        {"-2.5", 0, true, -2},
        {"9223372036854775807", 0, false, std::numeric_limits<qint64>::max()},
        {"9223372036854775808", 0, false, std::nullopt},
        {"9223372036854.775808", 6, false, std::nullopt},
        {"12a", 0, false, std::nullopt},
        {"1.2.3", 6, false, std::nullopt},
        {"1.234,5", 6, false, std::nullopt},
        {".", 0, false, std::nullopt},
        {"-", 0, false, std::nullopt},
        {"1e5", 0, false, std::nullopt},
    };
    for (const row& c : cases)
        EXPECT_EQ(fields::parse_units(QString::fromUtf8(c.text), c.decimals, c.round), c.units) << c.text;

    EXPECT_EQ(fields::units_text(-1234500000, 6), QStringLiteral("-1234.5"));
    EXPECT_EQ(fields::units_text(1, 6), QStringLiteral("0.000001"));
    EXPECT_EQ(fields::units_text(0, 6), QStringLiteral("0"));
    EXPECT_EQ(fields::units_text(std::numeric_limits<qint64>::min(), 0), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(fields::decimal_text(record_quantity::from_units(2000000)), QStringLiteral("2"));
    EXPECT_EQ(fields::decimal_text(record_rate::from_units(90000)), QStringLiteral("9"));
}

struct sample {
    QString code;
    QString name;
    record_money amount;  // money column: decimal text on SQLite
    record_money total;   // bigint, kept by others on the screen's map
    record_quantity qty;  // numeric(20,6): more digits than a double holds
    record_rate fee;      // numeric(15,2)
    QString date;
    bool active = false;
    qint64 count = 0;
};

const QString declaration = QStringLiteral(
    "table map_sample\n"
    "    code    varchar(20)    null\n"
    "    name    varchar(50)    null default ''\n"
    "    amount  money          null default 0\n"
    "    total   bigint         null default 0\n"
    "    qty     numeric(20,6)  not null default 0\n"
    "    fee     numeric(15,2)  not null default 0\n"
    "    date    char(10)       null\n"
    "    active  tinyint        null default 0\n"
    "    count   int            null default 0\n"
    "    company tinyint        null default 0\n");

table_map<sample> map_of(field_owner total_owner) {
    return table_map<sample>(QStringLiteral("map_sample"))
        .scope(QStringLiteral("company"))
        .key(QStringLiteral("code"), &sample::code)
        .text(QStringLiteral("name"), &sample::name)
        .money(QStringLiteral("amount"), &sample::amount)
        .money(QStringLiteral("total"), &sample::total, total_owner)
        .quantity(QStringLiteral("qty"), &sample::qty)
        .rate(QStringLiteral("fee"), &sample::fee)
        .date(QStringLiteral("date"), &sample::date)
        .flag(QStringLiteral("active"), &sample::active)
        .integer(QStringLiteral("count"), &sample::count);
}

sample wide_sample() {
    sample s;
    s.code = QStringLiteral("A1");
    s.name = QStringLiteral("انبار مركزي");
    s.amount = *fields::parse_decimal<record_money>(QStringLiteral("123456789012345"));
    s.total = record_money::from_rials(9007199254740993);  // 2^53 + 1: no double holds it
    s.qty = *fields::parse_decimal<record_quantity>(QStringLiteral("1234567890123.123457"));
    s.fee = *fields::parse_decimal<record_rate>(QStringLiteral("1234567890123.45"));
    s.date = QStringLiteral("    /  /  ");
    s.active = true;
    s.count = 2000000000;
    return s;
}

class table_map_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        schema_table::create_declared(conn(), declaration);
    }
};

TEST_P(table_map_test, every_column_reads_back_exactly_as_written) {
    const auto full = map_of(owned);
    const sample s = wide_sample();
    full.insert(conn(), s, {1});
    const auto back = full.find(conn(), {1, QStringLiteral("A1")});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, s.name);
    EXPECT_EQ(back->amount, s.amount);
    EXPECT_EQ(back->total, s.total);
    EXPECT_EQ(fields::decimal_text(back->qty), QStringLiteral("1234567890123.123457"));
    EXPECT_EQ(back->fee, s.fee);
    EXPECT_EQ(back->date, QStringLiteral("    /  /  "));
    EXPECT_TRUE(back->active);
    EXPECT_EQ(back->count, 2000000000);
    EXPECT_FALSE(full.find(conn(), {2, QStringLiteral("A1")}));
}

TEST_P(table_map_test, columns_the_screen_does_not_own_are_never_written) {
    const auto screen = map_of(not_owned);
    sample s = wide_sample();
    screen.insert(conn(), s, {1});
    // the insert left the total to its default
    EXPECT_EQ(screen.find(conn(), {1, QStringLiteral("A1")})->total, record_money());

    conn().exec(QStringLiteral("UPDATE map_sample SET total = 777"));
    s.name = QStringLiteral("انبار فرعي");
    s.total = record_money();
    s.active = false;
    s.qty = record_quantity::from_units(-1);
    EXPECT_EQ(screen.update(conn(), s, {1}), 1);
    const sample back = *screen.find(conn(), {1, QStringLiteral("A1")});
    EXPECT_EQ(back.name, QStringLiteral("انبار فرعي"));
    EXPECT_FALSE(back.active);
    EXPECT_EQ(fields::decimal_text(back.qty), QStringLiteral("-0.000001"));
    EXPECT_EQ(back.total, record_money::from_rials(777));
}

TEST_P(table_map_test, scope_and_key_name_one_row_for_update_select_and_delete) {
    const auto m = map_of(owned);
    sample s = wide_sample();
    m.insert(conn(), s, {1});
    m.insert(conn(), s, {2});
    s.code = QStringLiteral("B2");
    m.insert(conn(), s, {1});

    s.code = QStringLiteral("A1");
    s.name = QStringLiteral("x");
    EXPECT_EQ(m.update(conn(), s, {2}), 1);
    EXPECT_EQ(m.find(conn(), {1, QStringLiteral("A1")})->name, QStringLiteral("انبار مركزي"));

    const auto rows = m.select(conn(), {1}, {}, conn().sql().quote(QStringLiteral("code")) + QStringLiteral(" DESC"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, QStringLiteral("B2"));
    const auto only = m.select(conn(), {1, QStringLiteral("A1")}, QStringLiteral("code = ?"));
    ASSERT_EQ(only.size(), 1u);

    EXPECT_EQ(m.remove(conn(), s, {1}), 1);
    EXPECT_FALSE(m.find(conn(), {1, QStringLiteral("A1")}));
    EXPECT_TRUE(m.find(conn(), {2, QStringLiteral("A1")}));
    EXPECT_THROW(m.update(conn(), s, {}), std::invalid_argument);
}

TEST_P(table_map_test, values_stored_by_other_writers_are_read_exactly) {
    // Written as numbers by SQL rather than by the map: a money column with a fraction of a rial
    // (rounded half to even), a narrow rate stored as a number.
    conn().exec(
        QStringLiteral("INSERT INTO map_sample (code, amount, qty, fee, company, active) "
                       "VALUES ('C', 2.5, 0.1, 0.3, 1, NULL)"));
    const sample back = *map_of(owned).find(conn(), {1, QStringLiteral("C")});
    EXPECT_EQ(back.amount, record_money::from_rials(2));
    EXPECT_EQ(back.qty, record_quantity::from_units(100000));
    EXPECT_EQ(fields::decimal_text(back.fee), QStringLiteral("0.3"));
    EXPECT_FALSE(back.active);
    EXPECT_TRUE(back.date.isEmpty());
}

TEST_P(table_map_test, decimal_columns_compare_and_order_as_numbers) {
    const auto m = map_of(owned);
    sample s = wide_sample();
    for (const char* amount : {"10", "9", "100"}) {
        s.code = QString::fromLatin1(amount);
        s.amount = *fields::parse_decimal<record_money>(s.code);
        m.insert(conn(), s, {1});
    }
    const QString amount = m.compare_expression(conn().sql(), QStringLiteral("amount"));
    // Decimal text compared as text would put "9" above "10" and "100".
    const auto above = m.select(conn(), {1, 9}, amount + QStringLiteral(" > ?"), amount);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].code, QStringLiteral("10"));
    EXPECT_EQ(above[1].code, QStringLiteral("100"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(%1) FROM map_sample").arg(amount)).toLongLong(), 119);
}

TEST_P(table_map_test, a_typed_text_column_keeps_its_blanks_and_a_narrowed_map_writes_only_its_columns) {
    const auto trimmed = map_of(owned);
    auto typed = table_map<sample>(QStringLiteral("map_sample"))
                     .scope(QStringLiteral("company"))
                     .key(QStringLiteral("code"), &sample::code)
                     .typed_text(QStringLiteral("name"), &sample::name);
    sample s = wide_sample();
    s.name = QStringLiteral("  12 ب ");
    typed.insert(conn(), s, {1});
    EXPECT_EQ(typed.find(conn(), {1, QStringLiteral("A1")})->name, QStringLiteral("  12 ب "));
    EXPECT_EQ(trimmed.find(conn(), {1, QStringLiteral("A1")})->name, QStringLiteral("12 ب"));
    s.code = QStringLiteral("A2");
    trimmed.insert(conn(), s, {1});
    EXPECT_EQ(typed.find(conn(), {1, QStringLiteral("A2")})->name, QStringLiteral("12 ب"));

    // Only the named columns (and the key) are written; the others keep defaults, then their
    // stored values, and are still read.
    const auto narrow = trimmed.owning_only({QStringLiteral("name"), QStringLiteral("count")});
    s = wide_sample();
    s.code = QStringLiteral("N");
    narrow.insert(conn(), s, {1});
    sample back = *narrow.find(conn(), {1, QStringLiteral("N")});
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.count, s.count);
    EXPECT_EQ(back.amount, record_money());
    EXPECT_FALSE(back.active);
    conn().exec(QStringLiteral("UPDATE map_sample SET amount = 5, active = 1 WHERE code = 'N'"));
    s.name = QStringLiteral("x");
    s.active = false;
    EXPECT_EQ(narrow.update(conn(), s, {1}), 1);
    back = *narrow.find(conn(), {1, QStringLiteral("N")});
    EXPECT_EQ(back.name, QStringLiteral("x"));
    EXPECT_EQ(back.amount, record_money::from_rials(5));
    EXPECT_TRUE(back.active);
}

ZAVLIN_BOTH_BACKENDS(table_map_test);

}  // namespace
