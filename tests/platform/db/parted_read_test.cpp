// A read of a table's rows in parts, handed on row by row: the parts together give exactly the
// rows of the whole read, values read alike on both back-ends, the reads beside whole, and inside
// a transaction every part sees its uncommitted rows.

#include "platform/db/parted_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

// A row as the test compares it: serial, whether the name is NULL, its text, the amount in
// millionths (as a text), the count as a whole number.
using seen = std::tuple<qint64, bool, std::string, std::string, qint64>;

seen seen_of(const db::read_row& r) {
    std::string held;
    const std::string_view name = r.utf8(1, held);
    const __int128 u = r.units(2);
    return {r.whole(0), r.null(1), std::string(name), std::to_string(qint64(u / 1000)) + "/" +
                                                          std::to_string(qint64(u % 1000)),
            r.whole(3)};
}

class parted_read_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        c.exec(QStringLiteral("CREATE TABLE h (serial INTEGER, kind INTEGER, name VARCHAR(20), amount NUMERIC(15,3), "
                              "n INTEGER)"));
        c.exec(QStringLiteral("CREATE TABLE p (code VARCHAR(10), label VARCHAR(20))"));
        db::transaction tr(c);
        // Serials stored out of order, with gaps and a negative one; names NULL, blank or with
        // letters of their own.
        for (int i = 0; i < 900; ++i) {
            const int serial = i == 0 ? -5 : (i * 37) % 1811 + 3;
            c.exec(QStringLiteral("INSERT INTO h (serial, kind, name, amount, n) VALUES (?, ?, ?, ?, ?)"),
                   {serial, i % 4 == 0 ? 2 : 1,
                    i % 9 == 0 ? QVariant() : QVariant(i % 5 == 0 ? QStringLiteral(" ") : QStringLiteral("نام %1").arg(i)),
                    QStringLiteral("%1.%2").arg(i * 3 - 100).arg(i % 1000, 3, 10, QLatin1Char('0')), i % 11});
        }
        for (int i = 0; i < 50; ++i)
            c.exec(QStringLiteral("INSERT INTO p (code, label) VALUES (?, ?)"),
                   {QStringLiteral("C%1").arg(i), QStringLiteral("L%1").arg(i)});
        tr.commit();
    }
    db::parted_read read_of(int parts, int readers = 0) const {
        db::parted_read r;
        r.sql = QStringLiteral("SELECT h.serial, h.name, h.amount, h.n FROM h WHERE h.kind = ?");
        r.values = {1};
        r.columns = 4;
        r.table = QStringLiteral("h");
        r.alias = QStringLiteral("h");
        r.key = QStringLiteral("serial");
        r.key_span = {QStringLiteral("SELECT MIN(h.serial), MAX(h.serial) FROM h"), {}};
        r.parts = parts;
        r.readers = readers;
        return r;
    }
    std::multiset<seen> whole() {
        std::multiset<seen> out;
        const db::parted_read r = read_of(1);
        db::each_read_row(conn(), r.sql, r.values, r.columns, [&](const db::read_row& row) { out.insert(seen_of(row)); });
        return out;
    }
    // Every row read in `parts` parts on at most `readers` connections, and how many parts got
    // rows; the labels read beside.
    std::multiset<seen> parted(int parts, int& used, std::vector<std::string>* labels = nullptr, int readers = 0) {
        std::vector<std::vector<seen>> got(size_t(std::max(parts, 1)));
        std::vector<db::read_beside_parts> beside;
        if (labels)
            beside.push_back({QStringLiteral("SELECT p.code, p.label FROM p WHERE p.code <> ?"), {QStringLiteral("C7")}, 2,
                              [labels](const db::read_row& r) {
                                  std::string a, b;
                                  labels->push_back(std::string(r.utf8(0, a)) + "=" + std::string(r.utf8(1, b)));
                              }});
        db::each_row_in_parts(
            conn(), read_of(parts, readers), [&](int part, const db::read_row& r) { got.at(size_t(part)).push_back(seen_of(r)); },
            beside);
        std::multiset<seen> out;
        used = 0;
        for (const auto& p : got) {
            used += p.empty() ? 0 : 1;
            out.insert(p.begin(), p.end());
        }
        return out;
    }
};

TEST_P(parted_read_test, the_parts_together_read_the_rows_of_the_whole_read) {
    const std::multiset<seen> all = whole();
    ASSERT_EQ(all.size(), size_t(675));
    // Parts and the connections that read them in turn (0: a connection for each part).
    for (const auto& [parts, readers] : {std::pair{4, 0}, {3, 0}, {7, 0}, {1, 0}, {7, 3}, {16, 4}, {5, 9}}) {
        SCOPED_TRACE(parts * 100 + readers);
        int used = 0;
        std::vector<std::string> labels;
        EXPECT_EQ(parted(parts, used, &labels, readers), all);
        EXPECT_EQ(used, parts);  // each part read rows of its own
        std::sort(labels.begin(), labels.end());
        ASSERT_EQ(labels.size(), size_t(49));
        EXPECT_EQ(labels.front(), "C0=L0");
    }
}

TEST_P(parted_read_test, values_read_as_they_are_stored) {
    // Serial 3 + 37 = 40 is the row i = 1; serial -5 (i = 0, kind 2) is not read.
    const std::multiset<seen> all = whole();
    int found = 0;
    for (const seen& s : all) {
        if (std::get<0>(s) == 40) {
            ++found;
            EXPECT_FALSE(std::get<1>(s));
            EXPECT_EQ(std::get<2>(s), "نام 1");
            EXPECT_EQ(std::get<3>(s), std::to_string(-97001) + "/0");  // -97.001 in millionths / 1000
            EXPECT_EQ(std::get<4>(s), 1);
        }
        if (std::get<0>(s) == (9 * 37) % 1811 + 3) {  // i = 9: a NULL name
            ++found;
            EXPECT_TRUE(std::get<1>(s));
            EXPECT_EQ(std::get<2>(s), "");
        }
    }
    EXPECT_EQ(found, 2);
}

// A subquery's column that equals the key, put within each part's bounds at the mark, with a
// value bound after the mark: the parts read the rows of the whole read, and each value as
// query() reads it, of its type.
TEST_P(parted_read_test, a_subquery_within_the_parts_bounds_reads_the_rows_of_the_whole_read) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE e (serial INTEGER, x INTEGER)"));
    for (int s = -5; s < 1820; s += 3) c.exec(QStringLiteral("INSERT INTO e (serial, x) VALUES (?, ?)"), {s, s % 2});
    db::parted_read r = read_of(4);
    r.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM e WHERE e.serial = h.serial{part} AND e.x = ?)");
    r.values.push_back(1);
    r.key_within = QStringLiteral("e.serial");
    const db::row_set all =
        c.query(QString(r.sql).remove(QStringLiteral("{part}")) + QStringLiteral(" ORDER BY h.serial"), r.values);
    ASSERT_GT(all.record_count(), 50);
    std::vector<db::column_texts> texts(4);
    std::vector<std::pair<qint64, QVector<QVariant>>> got;
    std::mutex m;
    db::each_row_in_parts(c, r, [&](int, const db::read_row& row) {
        const std::lock_guard<std::mutex> lock(m);
        QVector<QVariant> v;
        for (int k = 0; k < 4; ++k) v << row.value(k, texts[size_t(k)]);
        got.push_back({row.whole(0), v});
    });
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(int(got.size()), all.record_count());
    for (int i = 0; i < all.record_count(); ++i)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << i << " column " << k);
            EXPECT_EQ(got[size_t(i)].second[k], all.value_at(i, k));
            EXPECT_EQ(got[size_t(i)].second[k].typeId(), all.value_at(i, k).typeId());
        }
}

TEST_P(parted_read_test, inside_a_transaction_every_part_sees_its_uncommitted_rows) {
    db::connection& c = conn();
    db::transaction tr(c);
    c.exec(QStringLiteral("INSERT INTO h (serial, kind, name, amount, n) VALUES (?, ?, ?, ?, ?)"),
           {5000, 1, QStringLiteral("new"), QStringLiteral("1.5"), 2});
    const std::multiset<seen> all = whole();
    ASSERT_EQ(all.size(), size_t(676));
    int used = 0;
    std::vector<std::string> labels;
    EXPECT_EQ(parted(4, used, &labels), all);
    EXPECT_EQ(labels.size(), size_t(49));
    tr.rollback();
}

// A read in ranges of its first key's values gives the rows of the single statement in its
// order, row for row and value for value, however many parts and readers: each part is ordered by
// the database, so that texts whose bytes order them otherwise than the column's collation (on
// PostgreSQL, where the cluster has one: case and punctuation weigh less than the letters) come
// as the statement gives them, NULL names where it puts them.
TEST_P(parted_read_test, a_read_in_ranges_of_its_order_gives_the_statements_rows_in_order) {
    db::connection& c = conn();
    const bool collated =
        c.kind() == db::backend::postgres &&
        c.scalar(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'und-x-icu'")).isValid();
    c.exec(QStringLiteral("CREATE TABLE o (day VARCHAR(10), name VARCHAR(20)%1, serial INTEGER, amount NUMERIC(15,3))")
               .arg(collated ? QStringLiteral(" COLLATE \"und-x-icu\"") : QString()));
    const QStringList names{QStringLiteral("a1"), QStringLiteral("B1"), QStringLiteral("b2"), QStringLiteral("A2"),
                            QStringLiteral("_x"), QStringLiteral("1"),  QStringLiteral("a-2"), QStringLiteral("a 1"),
                            QStringLiteral("É1"), QStringLiteral("e2"), QStringLiteral("ی۲")};
    {
        db::transaction tr(c);
        for (int i = 0; i < 400; ++i)
            c.exec(QStringLiteral("INSERT INTO o (day, name, serial, amount) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("1402/%1/%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 3, 2, 10, QLatin1Char('0')),
                    i % 17 == 0 ? QVariant() : QVariant(names[i % names.size()]), 1000 - i,
                    QStringLiteral("%1.25").arg(i)});
        tr.commit();
    }
    if (collated) {
        // The collation orders these otherwise than their bytes, or the case would show nothing.
        const db::row_set by_bytes = c.query(QStringLiteral("SELECT name FROM o WHERE name IS NOT NULL GROUP BY name ORDER BY name COLLATE \"C\""));
        const db::row_set collation = c.query(QStringLiteral("SELECT name FROM o WHERE name IS NOT NULL GROUP BY name ORDER BY name"));
        ASSERT_NE(test_db::row_texts(by_bytes), test_db::row_texts(collation));
    }
    db::ordered_read r;
    r.sql = QStringLiteral("SELECT o.day, o.name, o.serial, o.amount FROM o WHERE o.serial > ?");
    r.values = {601};
    r.columns = 4;
    r.key = QStringLiteral("o.day");
    r.order = QStringLiteral("o.day, o.name, o.serial");
    const db::row_set all = c.query(r.sql + QStringLiteral(" ORDER BY ") + r.order, r.values);
    ASSERT_EQ(all.record_count(), 399);
    auto months = [](int from, int to) {
        db::binds b;
        for (int m = from; m <= to; ++m) b.push_back(QStringLiteral("1402/%1").arg(m, 2, 10, QLatin1Char('0')));
        return b;
    };
    struct read_case {
        db::binds bounds;
        int readers;
        int expected_readers;
    };
    const read_case cases[] = {{{}, 0, 1}, {months(2, 12), 4, 4}, {months(2, 12), 0, 12}, {months(4, 9), 5, 4},
                               {months(3, 3), 0, 2}};
    for (const bool in_transaction : {false, true}) {
        for (const read_case& rc : cases) {
            SCOPED_TRACE(testing::Message() << rc.bounds.size() << " bounds, " << rc.readers << " readers"
                                            << (in_transaction ? ", in a transaction" : ""));
            r.bounds = rc.bounds;
            r.readers = rc.readers;
            ASSERT_EQ(db::ordered_readers(r), rc.expected_readers);
            std::vector<std::vector<QVector<QVariant>>> got(size_t(rc.expected_readers));
            std::vector<std::vector<db::column_texts>> texts(got.size(), std::vector<db::column_texts>(4));
            std::vector<int> beside_rows;
            std::vector<db::column_texts> beside_texts(1);
            std::optional<db::transaction> tr;
            if (in_transaction) tr.emplace(c);
            db::each_row_in_order(
                c, r,
                [&](int reader, const db::read_row& row) {
                    QVector<QVariant> v;
                    for (int k = 0; k < 4; ++k) v << row.value(k, texts.at(size_t(reader))[size_t(k)]);
                    got.at(size_t(reader)).push_back(v);
                },
                {{QStringLiteral("SELECT o.serial FROM o WHERE o.serial <= ?"), {601}, 1,
                  [&](const db::read_row& row) { beside_rows.push_back(int(row.whole(0))); }}});
            if (tr) tr->rollback();
            EXPECT_EQ(beside_rows.size(), size_t(1));
            std::vector<QVector<QVariant>> rows;
            for (const auto& g : got) {
                EXPECT_FALSE(g.empty());  // every reader read rows of its own
                rows.insert(rows.end(), g.begin(), g.end());
            }
            ASSERT_EQ(int(rows.size()), all.record_count());
            for (int i = 0; i < all.record_count(); ++i)
                for (int k = 0; k < 4; ++k) {
                    SCOPED_TRACE(testing::Message() << "row " << i << " column " << k);
                    EXPECT_EQ(rows[size_t(i)][k], all.value_at(i, k));
                    EXPECT_EQ(rows[size_t(i)][k].typeId(), all.value_at(i, k).typeId());
                }
        }
    }
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(parted_read_test);
