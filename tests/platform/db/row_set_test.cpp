#include "platform/db/row_set.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <cstring>
#include <limits>

namespace {

using op = db::condition::op;

// code, name, amount, city
db::row_set people() {
    std::vector<QVector<QVariant>> rows = {
        {1, QStringLiteral("پرویز"), 300, QStringLiteral("تهران")},
        {2, QStringLiteral("بهرام"), 50, QStringLiteral("شیراز")},
        {3, QStringLiteral("یاسر"), 1200, QVariant()},
        {4, QStringLiteral("گلاب"), 50, QStringLiteral("تهران")},
        {5, QStringLiteral("کاوه"), 900, QStringLiteral("تبریز")},
        {6, QStringLiteral("آرش"), 9, QStringLiteral("تهران")},
    };
    return db::row_set(
        {QStringLiteral("code"), QStringLiteral("Name"), QStringLiteral("amount"), QStringLiteral("city")},
        std::move(rows));
}

QList<int> codes(const db::row_set& rs) {
    QList<int> out;
    for (int p = 0; p < rs.record_count(); ++p) out << rs.value_at(p, QStringLiteral("code")).toInt();
    return out;
}

}  // namespace

TEST(row_set_test, cursor_walks_between_bof_and_eof) {
    db::row_set rs = people();
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.integer(QStringLiteral("CODE")), 1);  // names are case-insensitive
    rs.move_previous();
    EXPECT_TRUE(rs.bof());
    EXPECT_THROW(rs.value(QStringLiteral("code")), db::db_error);
    rs.move_next();
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 1);
    rs.move_last();
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 6);
    rs.move_next();
    EXPECT_TRUE(rs.eof());
    rs.move_next();  // stays at EOF
    rs.move_previous();
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 6);
    EXPECT_FALSE(rs.move_to(6));
    EXPECT_TRUE(rs.move_to(2));
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("یاسر"));
    EXPECT_THROW(rs.value(QStringLiteral("missing")), db::db_error);

    db::row_set none({QStringLiteral("a")}, {});
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    none.move_first();
    EXPECT_TRUE(none.eof());
    EXPECT_THROW(none.value(0), db::db_error);
}

TEST(row_set_test, a_repeated_column_name_means_the_first) {
    db::row_set rs({QStringLiteral("code"), QStringLiteral("CODE")}, {{1, 2}});
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 1);
}

struct filter_case {
    const char* what;
    db::filter f;
    QList<int> expected;
};

TEST(row_set_test, structured_filter_selects_rows) {
    const filter_case cases[] = {
        {"equal number", {{{QStringLiteral("amount"), op::eq, 50}}}, {2, 4}},
        {"number given as text", {{{QStringLiteral("amount"), op::gt, QStringLiteral("300")}}}, {3, 5}},
        {"numbers compare as numbers", {{{QStringLiteral("amount"), op::lt, 10}}}, {6}},
        {"and",
         {{{QStringLiteral("city"), op::eq, QStringLiteral("تهران")}, {QStringLiteral("amount"), op::ge, 50}}},
         {1, 4}},
        {"or", {{{QStringLiteral("code"), op::eq, 2}, {QStringLiteral("code"), op::eq, 5}}, true}, {2, 5}},
        {"null never equals", {{{QStringLiteral("city"), op::ne, QStringLiteral("تهران")}}}, {2, 5}},
        {"is null", {{{QStringLiteral("city"), op::is_null, {}}}}, {3}},
        {"not null", {{{QStringLiteral("city"), op::not_null, {}}}}, {1, 2, 4, 5, 6}},
        {"like", {{{QStringLiteral("city"), op::like, QStringLiteral("ت%ن")}}}, {1, 4, 6}},
        {"like one letter", {{{QStringLiteral("name"), op::like, QStringLiteral("_اوه")}}}, {5}},
        {"like takes other symbols literally", {{{QStringLiteral("name"), op::like, QStringLiteral(".*")}}}, {}},
        {"not like keeps null", {{{QStringLiteral("city"), op::not_like, QStringLiteral("ت%")}}}, {2, 3}},
        {"like brackets: one of the letters", {{{QStringLiteral("city"), op::like, QStringLiteral("ت[هب]%")}}}, {1, 4, 5, 6}},
        {"like brackets: a range", {{{QStringLiteral("amount"), op::like, QStringLiteral("[1-5]%")}}}, {1, 2, 3, 4}},
        {"like brackets: none of the letters", {{{QStringLiteral("amount"), op::like, QStringLiteral("[^3]%")}}}, {2, 3, 4, 5, 6}},
        {"like brackets and a wildcard", {{{QStringLiteral("name"), op::like, QStringLiteral("%[شهر]")}}}, {3, 5, 6}},
        {"persian order for text", {{{QStringLiteral("name"), op::lt, QStringLiteral("پ")}}}, {2, 6}},
        {"no conditions", {}, {1, 2, 3, 4, 5, 6}},
    };
    for (const filter_case& c : cases) {
        db::row_set rs = people();
        rs.apply_filter(c.f);
        EXPECT_EQ(codes(rs), c.expected) << c.what;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(rs.position(), 0) << c.what;
        }
    }
    // A bracket that is not closed, or closes on nothing, stands for itself; so do the other
    // characters of a regular expression inside brackets.
    const filter_case literal[] = {
        {"unclosed bracket", {{{QStringLiteral("Name"), op::like, QStringLiteral("a[b%")}}}, {1}},
        {"empty brackets", {{{QStringLiteral("Name"), op::like, QStringLiteral("%[]")}}}, {2}},
        {"symbols inside brackets", {{{QStringLiteral("Name"), op::like, QStringLiteral("x[.\\]y")}}}, {3, 4}},
    };
    for (const filter_case& c : literal) {
        db::row_set marks({QStringLiteral("code"), QStringLiteral("Name")},
                          {{1, QStringLiteral("a[bc")}, {2, QStringLiteral("ab[]")}, {3, QStringLiteral("x.y")},
                           {4, QStringLiteral("x\\y")}, {5, QStringLiteral("xzy")}});
        marks.apply_filter(c.f);
        EXPECT_EQ(codes(marks), c.expected) << c.what;
    }
    db::row_set rs = people();
    EXPECT_THROW(rs.apply_filter(db::filter{{{QStringLiteral("nope"), op::eq, 1}}}), db::db_error);
    EXPECT_EQ(rs.record_count(), 6);
}

TEST(row_set_test, sort_orders_persian_text_numbers_and_nulls) {
    db::row_set rs = people();
    rs.sort(QStringLiteral("name"));
    EXPECT_EQ(codes(rs), (QList<int>{6, 2, 1, 5, 4, 3}));  // آرش بهرام پرویز کاوه گلاب یاسر
    rs.sort({QStringLiteral("amount"), QStringLiteral("code")}, {false, false});
    EXPECT_EQ(codes(rs), (QList<int>{3, 5, 1, 4, 2, 6}));
    rs.sort(QStringLiteral("city"));
    EXPECT_EQ(codes(rs).first(), 3);                        // null first
    EXPECT_EQ(codes(rs).mid(1, 1), QList<int>{5});          // تبریز before تهران
    EXPECT_EQ(codes(rs).mid(2, 3), (QList<int>{1, 4, 6}));  // equal keys keep their order

    db::row_set dates({QStringLiteral("d")}, {{QDate(2024, 1, 10)}, {QDate(2023, 12, 31)}});
    dates.sort(QStringLiteral("d"));
    EXPECT_EQ(dates.value_at(0, 0).toDate(), QDate(2023, 12, 31));
}

TEST(row_set_test, sort_keeps_the_current_row_and_filter_keeps_the_sort) {
    db::row_set rs = people();
    rs.move_to(4);  // code 5
    rs.sort(QStringLiteral("amount"));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 5);
    rs.apply_filter(db::filter{{{QStringLiteral("city"), op::eq, QStringLiteral("تهران")}}});
    EXPECT_EQ(codes(rs), (QList<int>{6, 4, 1}));
    rs.clear_filter();
    EXPECT_EQ(codes(rs), (QList<int>{6, 2, 4, 1, 5, 3}));
    rs.apply_filter([](const db::row_set& r, int row) { return r.row_at(0).size() == 4 && row % 2 == 0; });
    EXPECT_EQ(codes(rs), (QList<int>{1, 5, 3}));  // still by amount
}

TEST(row_set_test, find_searches_forward_and_backward_from_the_current_row) {
    db::row_set rs = people();
    const db::condition tehran{QStringLiteral("city"), op::eq, QStringLiteral("تهران")};
    rs.move_previous();  // BOF: a forward search starts at the first row
    ASSERT_TRUE(rs.find(tehran));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 1);
    ASSERT_TRUE(rs.find(tehran));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 4);
    ASSERT_TRUE(rs.find(tehran));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 6);
    EXPECT_FALSE(rs.find(tehran));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 6);  // unchanged when nothing is found
    ASSERT_TRUE(rs.find(tehran, false));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 4);
    rs.move_last();
    rs.move_next();  // EOF: a backward search starts at the last row
    ASSERT_TRUE(rs.find({QStringLiteral("amount"), op::ge, 900}, false));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 5);
    rs.move_first();
    ASSERT_TRUE(rs.find(tehran, true, true));  // the current row is tested first
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 1);
    rs.sort(QStringLiteral("name"));
    rs.move_first();
    ASSERT_TRUE(rs.find({QStringLiteral("name"), op::like, QStringLiteral("%ا%")}));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 2);  // in the sorted order: آرش, then بهرام
}

TEST(row_set_test, bookmarks_survive_filter_sort_and_deletes) {
    db::row_set rs = people();
    rs.move_to(4);
    const auto kaveh = rs.current_bookmark();  // code 5
    rs.move_to(1);
    rs.delete_current();  // code 2 goes
    EXPECT_EQ(rs.record_count(), 5);
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 3);
    ASSERT_TRUE(rs.go_to(kaveh));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 5);
    rs.sort(QStringLiteral("name"), false);
    rs.apply_filter(db::filter{{{QStringLiteral("amount"), op::gt, 100}}});
    ASSERT_TRUE(rs.go_to(kaveh));
    EXPECT_EQ(rs.integer(QStringLiteral("code")), 5);
    rs.apply_filter(db::filter{{{QStringLiteral("amount"), op::lt, 100}}});
    EXPECT_FALSE(rs.go_to(kaveh));  // filtered out
    rs.clear_filter();
    EXPECT_EQ(rs.record_count(), 5);  // the deleted row stays deleted
    EXPECT_FALSE(codes(rs).contains(2));
    rs.move_last();
    rs.delete_current();
    EXPECT_EQ(rs.position(), rs.record_count() - 1);
}

TEST(row_set_test, clone_has_its_own_cursor_and_rows) {
    db::row_set rs = people();
    rs.move_to(2);
    db::row_set copy = rs.clone();
    copy.move_first();
    copy.set_value(QStringLiteral("name"), QStringLiteral("تغییر"));
    copy.add_row({7, QStringLiteral("نو"), 1, QStringLiteral("قم")});
    EXPECT_EQ(copy.integer(QStringLiteral("code")), 7);  // the added row is current
    EXPECT_EQ(rs.position(), 2);
    EXPECT_EQ(rs.record_count(), 6);
    EXPECT_EQ(rs.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("پرویز"));
}

// A row added to other sets (a list's lines read and the grids that show them) is its own in each:
// a change in one holder stays there; a short row is filled with nulls.
TEST(row_set_test, a_row_added_to_other_sets_is_held_by_each) {
    const db::row_set read = people();
    db::row_set listed(read.columns(), {}), shown(read.columns(), {});
    for (int p = 0; p < read.record_count(); ++p) {
        listed.add_row(read.row_at(p));
        shown.add_row(read.row_at(p));
    }
    for (int p = 0; p < read.record_count(); ++p) {
        EXPECT_EQ(listed.row_at(p), read.row_at(p)) << p;
        EXPECT_EQ(shown.row_at(p), read.row_at(p)) << p;
    }
    shown.move_first();
    shown.set_value(QStringLiteral("name"), QStringLiteral("تغییر"));
    EXPECT_EQ(shown.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("تغییر"));
    EXPECT_EQ(listed.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("پرویز"));
    EXPECT_EQ(read.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("پرویز"));
    listed.add_row({7, QStringLiteral("نو")});
    ASSERT_EQ(listed.row_at(6).size(), 4);
    EXPECT_EQ(listed.value_at(6, QStringLiteral("name")).toString(), QStringLiteral("نو"));
    EXPECT_TRUE(listed.value_at(6, QStringLiteral("city")).isNull());
}

namespace {

// The same value: type, null-ness and value (a null text apart from an empty one, a real by its bits).
bool same_value(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull()) return false;
    if (a.isNull()) return true;
    switch (a.typeId()) {
        case QMetaType::QString:
            return a.toString().isNull() == b.toString().isNull() && a.toString() == b.toString();
        case QMetaType::QByteArray:
            return a.toByteArray().isNull() == b.toByteArray().isNull() && a.toByteArray() == b.toByteArray();
        case QMetaType::Double: {
            const double x = a.toDouble(), y = b.toDouble();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case QMetaType::QDateTime:
            return a.toDateTime() == b.toDateTime() && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
        default:
            return a == b;
    }
}

// Every kind of value the reads give, in columns of one kind each and of mixed kinds, some of few
// values and some of many, over rows enough for several blocks of rows.
struct all_kinds {
    QStringList columns{QStringLiteral("id"),    QStringLiteral("nothing"), QStringLiteral("count"),
                        QStringLiteral("big"),   QStringLiteral("unsigned"), QStringLiteral("real"),
                        QStringLiteral("flag"),  QStringLiteral("code"),    QStringLiteral("name"),
                        QStringLiteral("bytes"), QStringLiteral("day"),     QStringLiteral("moment"),
                        QStringLiteral("mixed"), QStringLiteral("one"),     QStringLiteral("signed")};
    std::vector<QVector<QVariant>> rows;

    explicit all_kinds(int n) {
        const QVariant null_text(QMetaType::fromType<QString>()), null_int(QMetaType::fromType<int>());
        const QVariant texts[] = {null_text, QVariant(QString()), QVariant(QStringLiteral("")),
                                  QVariant(QStringLiteral("تهران")), QVariant(QStringLiteral(" a "))};
        const QVariant byte_arrays[] = {QVariant(QMetaType::fromType<QByteArray>()), QVariant(QByteArray()),
                                        QVariant(QByteArray("")), QVariant(QByteArray("\x01\x00", 2))};
        const QVariant reals[] = {0.0, -0.0, 0.1 + 0.2, 1e300, -1.5, QVariant(QMetaType::fromType<double>())};
        const QVariant days[] = {QDate(2024, 3, 20), QDate(), QVariant(QMetaType::fromType<QDate>()),
                                 QDate(1999, 12, 31)};
        const QVariant mixed[] = {QVariant(), 7, QStringLiteral("7"), qlonglong(7), 7.0, null_int};
        for (int i = 0; i < n; ++i) {
            QVector<QVariant> r;
            r << i << null_text << (i % 7 == 0 ? null_int : QVariant(i % 300 - 150))
              << QVariant(qlonglong(i) * 1'000'000'007LL - (i % 2 ? std::numeric_limits<qint64>::max() / 2 : 0))
              << QVariant(qulonglong(i) * 3 + 18'000'000'000'000'000'000ull) << reals[i % 6] << QVariant(i % 3 == 0)
              << texts[i % 5] << QVariant(QStringLiteral("نام %1").arg(i)) << byte_arrays[i % 4] << days[i % 4]
              << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i))
              << mixed[i % 6] << QVariant(QStringLiteral("یک"))
              << (i % 2 ? QVariant(qlonglong(-i)) : QVariant(qulonglong(i)));
            rows.push_back(std::move(r));
        }
    }
};

void expect_rows(const db::row_set& got, const std::vector<QVector<QVariant>>& want, const char* what) {
    ASSERT_EQ(got.record_count(), int(want.size())) << what;
    for (int p = 0; p < got.record_count(); ++p) {
        const db::row_values row = got.row_at(p);
        ASSERT_EQ(row.size(), want[size_t(p)].size()) << what;
        for (int c = 0; c < row.size(); ++c) {
            ASSERT_TRUE(same_value(got.value_at(p, c), want[size_t(p)][c])) << what << " row " << p << " column " << c;
            ASSERT_TRUE(same_value(row[c], want[size_t(p)][c])) << what << " row " << p << " column " << c;
        }
    }
}

}  // namespace

// Every value comes back as it was handed: its type, null-ness and value, kept, copied, changed,
// added, sorted, filtered and taken back.
TEST(row_set_test, every_kind_of_value_comes_back_as_it_was_handed) {
    for (const int n : {1, 3, 2048, 5000}) {
        SCOPED_TRACE(n);
        const all_kinds k(n);
        const db::row_set kept(k.columns, k.rows);
        expect_rows(kept, k.rows, "kept");
        db::row_set copy = kept.clone();
        expect_rows(copy, k.rows, "copy");

        // A value of another kind set into a copy stays in the copy.
        std::vector<QVector<QVariant>> changed = k.rows;
        const QVariant changes[] = {QVariant(QStringLiteral("متن")), QVariant(), QVariant(qulonglong(5)),
                                    QVariant(QMetaType::fromType<QString>()), QVariant(QString())};
        for (int c = 0; c < k.columns.size(); ++c) {
            const int at = (c * 37) % n;
            copy.move_to(at);
            copy.set_value(k.columns[c], changes[c % 5]);
            changed[size_t(at)][c] = changes[c % 5];
        }
        expect_rows(copy, changed, "changed copy");
        expect_rows(kept, k.rows, "kept beside the changed copy");

        // Rows added one by one, a short one filled with no values.
        db::row_set added(k.columns, {});
        for (const QVector<QVariant>& r : k.rows) added.add_row(r);
        added.add_row({QVariant(-1)});
        std::vector<QVector<QVariant>> with_short = k.rows;
        with_short.push_back(QVector<QVariant>(k.columns.size()));
        with_short.back()[0] = -1;
        expect_rows(added, with_short, "added");

        // Sorted by the id downwards, filtered to every third id.
        db::row_set sorted = kept.clone();
        sorted.sort(QStringLiteral("id"), false);
        expect_rows(sorted, std::vector<QVector<QVariant>>(k.rows.rbegin(), k.rows.rend()), "sorted");
        db::row_set filtered = kept.clone();
        filtered.apply_filter([](const db::row_set& r, int row) { return row % 3 == 0; });
        std::vector<QVector<QVariant>> thirds;
        for (size_t i = 0; i < k.rows.size(); i += 3) thirds.push_back(k.rows[i]);
        expect_rows(filtered, thirds, "filtered");

        // Taken back whole, and joined after another set.
        db::row_set taken = kept.clone();
        const std::vector<QVector<QVariant>> back = taken.take_rows();
        ASSERT_EQ(back.size(), k.rows.size());
        expect_rows(db::row_set(k.columns, back), k.rows, "taken back");
        db::row_set joined = kept.clone();
        joined.append(kept.clone());
        std::vector<QVector<QVariant>> twice = k.rows;
        twice.insert(twice.end(), k.rows.begin(), k.rows.end());
        expect_rows(joined, twice, "joined");
    }
}

// Copies of a set share its rows; a change in one (a value set, a row added or deleted) stays in
// that one, the others keep sharing what it did not change.
TEST(row_set_test, copies_share_their_rows_until_one_changes) {
    const all_kinds k(5000);
    const db::row_set kept(k.columns, k.rows);
    db::row_set copy = kept.clone();
    EXPECT_TRUE(copy.shares_rows_with(kept));
    db::row_set grid = kept.with_rows({});
    EXPECT_FALSE(grid.shares_rows_with(kept));
    copy.move_to(4000);
    copy.set_value(QStringLiteral("name"), QStringLiteral("دیگر"));
    EXPECT_EQ(kept.value_at(4000, QStringLiteral("name")).toString(), QStringLiteral("نام 4000"));
    EXPECT_EQ(copy.value_at(4000, QStringLiteral("name")).toString(), QStringLiteral("دیگر"));
    EXPECT_TRUE(copy.shares_rows_with(kept));  // the first blocks are still shared
    db::row_set more = kept.clone();
    more.add_row({QVariant(-1)});
    more.move_first();
    more.delete_current();
    EXPECT_EQ(kept.record_count(), 5000);
    EXPECT_EQ(kept.value_at(0, 0), QVariant(0));
    EXPECT_EQ(more.record_count(), 5000);
    EXPECT_EQ(more.value_at(4999, 0), QVariant(-1));
    EXPECT_TRUE(more.shares_rows_with(kept));
}

// Real numbers read as text in plain decimal, the shortest that reads back as the same number:
// QVariant writes a round one with an exponent ("3e+05"), which a cell, a sum or a search takes
// for 3. Everything else reads as QVariant writes it.
TEST(row_set_test, real_numbers_read_as_plain_decimal_text) {
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {300000.0, "300000"},
        {5000000.0, "5000000"},
        {12.5, "12.5"},
        {0.1, "0.1"},
        {-7000000.0, "-7000000"},
        {1e20, "100000000000000000000"},
        {0.000001, "0.000001"},
        {1234567.0, "1234567"},
        {0.1 + 0.2, "0.30000000000000004"},  // the number as it is, not a rounded look
        {QVariant(300000.0f), "300000"},
        {QVariant(0.1f), "0.1"},  // a single-precision value by its own digits
        {QVariant(qlonglong(300000)), "300000"},
        {QVariant(QStringLiteral("1e5")), "1e5"},  // a text stays as written
        {QVariant(QStringLiteral("کد ۱۲")), "کد ۱۲"},
        {QVariant(QDate(2024, 3, 20)), "2024-03-20"},
        {QVariant(), ""},
    };
    std::vector<QVector<QVariant>> rows;
    for (const auto& c : cases) {
        EXPECT_EQ(db::value_text(c.value), QString::fromUtf8(c.text)) << c.text;
        rows.push_back({c.value});
    }
    db::row_set rs({QStringLiteral("amount")}, std::move(rows));
    for (int p = 0; p < rs.record_count(); ++p) {
        rs.move_to(p);
        EXPECT_EQ(rs.text(QStringLiteral("amount")), QString::fromUtf8(cases[p].text)) << cases[p].text;
        EXPECT_EQ(rs.text(0), QString::fromUtf8(cases[p].text));
        EXPECT_EQ(rs.text_at(p, QStringLiteral("AMOUNT")), QString::fromUtf8(cases[p].text));
    }
    // A pattern search reads the same text.
    rs.apply_filter(db::filter{{{QStringLiteral("amount"), op::like, QStringLiteral("300%")}}, false});
    EXPECT_EQ(rs.record_count(), 3);  // 300000.0, 300000.0f and the whole number 300000
}

// Column kinds from the types SQLite keeps declared, as this release and older ones spell them;
// a row set made by hand, or given kinds of another number than its columns, knows none.
TEST(row_set_test, column_kinds_from_declared_types) {
    using k = db::column_kind;
    const std::pair<const char*, k> cases[] = {
        {"INTEGER", k::integer},
        {"int", k::integer},
        {"BIGINT", k::big_integer},
        {"TINYINT", k::small_integer},
        {"SMALLINT", k::small_integer},
        {"NUMERIC(15,2)", k::decimal},
        {"NUMERIC(18)", k::decimal},
        {"DECIMAL_TEXT(20,6)", k::decimal},
        {"DECIMAL_TEXT(19,4)", k::money},
        {" numeric ( 19 , 4 ) ", k::money},
        {"VARCHAR(50)", k::text},
        {"CHAR(10)", k::text},
        {"TEXT", k::text},
        {"DATETIME", k::date_time},
        {"REAL", k::real},
        {"BLOB", k::bytes},
        {"", k::unknown},
        {"GEOMETRY", k::unknown},
    };
    for (const auto& [declared, kind] : cases) EXPECT_EQ(db::kind_of_declared_type(declared), kind) << declared;

    db::row_set rs = people();
    EXPECT_EQ(rs.kind(0), k::unknown);
    rs.set_kinds({k::integer, k::text});
    EXPECT_TRUE(rs.kinds().empty());
    rs.set_kinds({k::integer, k::text, k::decimal, k::text});
    EXPECT_EQ(rs.kind(QStringLiteral("AMOUNT")), k::decimal);
    EXPECT_EQ(rs.kind(QStringLiteral("missing")), k::unknown);
    // Rows kept or made from a read stand in its columns with their kinds.
    const db::row_set kept = rs.with_rows({{1, QStringLiteral("a"), 2.5, QString()}});
    EXPECT_EQ(kept.columns(), rs.columns());
    EXPECT_EQ(kept.record_count(), 1);
    EXPECT_EQ(kept.kind(QStringLiteral("AMOUNT")), k::decimal);
}
