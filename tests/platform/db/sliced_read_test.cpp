// A read in parts at once (SQLite): every row exactly once over several parts with the values
// bound, the whole read on the connection itself inside a transaction (which alone sees its
// uncommitted rows), and a failing statement thrown.

#include "platform/db/sliced_read.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <vector>

#include "platform/db/streamed_row.h"
#include "platform/db/transaction.h"

namespace {

// Checks that a SQLite read split by ranges of a row key gives the same rows as one plain read.
// Google Test builds a new fixture for each test, so SetUp fills a fresh database of 1000
// documents in h with three lines each in l, and no test sees another's changes. The tests collect
// amounts per part through read_parts, or through a local lambda where further statements run
// beside the parts, then join and sort them and compare with whole, which runs the same join in
// one pass on conn. Amounts encode their document's serial, so a test can tell from an amount
// alone which document it came from.
class sliced_read_test : public ::testing::Test {
protected:
    void SetUp() override {
        db::connection_params p;
        p.kind = db::backend::sqlite;
        p.folder = dir.path();
        p.database = QStringLiteral("sliced.sqlite");
        p.create_if_missing = true;
        conn = db::connection::open(p);
        db::connection& c = *conn;
        c.exec(QStringLiteral("CREATE TABLE h (serial INTEGER, kind INTEGER)"));
        c.exec(QStringLiteral("CREATE TABLE l (serial INTEGER, radif INTEGER, amount INTEGER)"));
        // One transaction spans the 4000 inserts, so SQLite does not commit each one separately.
        // It has to be committed before any test reads: an open transaction would keep the rows to
        // this connection and make the sliced read run in part 0 alone.
        db::transaction tr(c);
        for (int s = 1; s <= 1000; ++s) {
            // Multiples of 3 get kind 2: 333 documents, leaving 667 of kind 1.
            c.exec(QStringLiteral("INSERT INTO h (serial, kind) VALUES (?, ?)"), {s, s % 3 == 0 ? 2 : 1});
            // The amount is serial * 10 + radif, so document 7 has 71, 72 and 73. Amounts stay
            // unique, and dividing by 10 gives the serial back, as long as a document has fewer
            // than ten lines.
            for (int r = 1; r <= 3; ++r)
                c.exec(QStringLiteral("INSERT INTO l (serial, radif, amount) VALUES (?, ?, ?)"), {s, r, s * 10 + r});
        }
        tr.commit();
    }
    // The lines of the kind-1 documents, read in `slices` parts: each part's amounts.
    std::vector<std::vector<qint64>> read_parts(int slices = db::read_slices) {
        // Sized before the read and never resized during it, so each part appends to a vector of
        // its own. At least one entry exists even for 0 slices, because that read still reports
        // its rows as part 0.
        std::vector<std::vector<qint64>> parts(size_t(std::max(slices, 1)));
        db::each_row_in_slices(*conn,
                               QStringLiteral("SELECT l.amount FROM h CROSS JOIN l WHERE l.serial = h.serial AND "
                                              "h.kind = ?"),
                               {1}, QStringLiteral("h"), QStringLiteral("h.rowid"),
                               [&](int part, const db::streamed_row& r) {
                                   __int128 v = 0;
                                   r.units(0, v);
                                   parts[size_t(part)].push_back(qint64(v / 1000000));  // whole amounts
                               },
                               slices);
        return parts;
    }
    std::vector<qint64> whole() {
        std::vector<qint64> out;
        conn->each_row(QStringLiteral("SELECT l.amount FROM h CROSS JOIN l WHERE l.serial = h.serial AND h.kind = ?"),
                       {1}, [&](const db::streamed_row& r) {
                           __int128 v = 0;
                           r.units(0, v);
                           out.push_back(qint64(v / 1000000));
                       });
        // The statement has no ORDER BY, so both sides of a comparison are sorted first.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Declared before conn, so it is destroyed after it: the database is closed before its folder
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<db::connection> conn;
};

// However many parts are asked for: one part (or none) reads alone on the connection.
TEST_F(sliced_read_test, every_row_once_over_several_parts) {
    struct row {
        int slices, used;
    };
    for (const row r : {row{db::read_slices, db::read_slices}, row{3, 3}, row{8, 8}, row{13, 13}, row{1, 1}, row{0, 1}}) {
        SCOPED_TRACE(r.slices);
        const std::vector<std::vector<qint64>> parts = read_parts(r.slices);
        std::vector<qint64> all;
        int used = 0;
        for (const auto& p : parts) {
            // Counts the parts that received rows, which tells a read that was really spread from
            // one that ended up in a single part.
            used += p.empty() ? 0 : 1;
            all.insert(all.end(), p.begin(), p.end());
        }
        EXPECT_EQ(used, r.used);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, whole());
        // 667 documents of three lines make 2001 rows. The fixed number also catches the case
        // where both reads miss the same rows.
        EXPECT_EQ(all.size(), size_t(667 * 3));
        // Each part holds whole documents: no document's lines are split between two parts.
        std::set<qint64> seen;
        for (const auto& p : parts) {
            std::set<qint64> mine;
            // The set folds a document's lines into one serial (71, 72 and 73 become 7), so a
            // failed insert into seen means another part held the same document.
            for (qint64 a : p) mine.insert(a / 10);
            for (qint64 s : mine) EXPECT_TRUE(seen.insert(s).second) << s;
        }
    }
}

TEST_F(sliced_read_test, inside_a_transaction_the_connection_reads_alone_and_sees_its_own_rows) {
    db::transaction tr(*conn);
    conn->exec(QStringLiteral("INSERT INTO h (serial, kind) VALUES (1001, 1)"));
    conn->exec(QStringLiteral("INSERT INTO l (serial, radif, amount) VALUES (1001, 1, 10011)"));
    const std::vector<std::vector<qint64>> parts = read_parts();
    for (size_t k = 1; k < parts.size(); ++k) EXPECT_TRUE(parts[k].empty());
    std::vector<qint64> first = parts[0];
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, whole());
    // 10011 is the line just inserted, above 10003, the largest committed amount, so finding it
    // last proves the uncommitted row was read.
    EXPECT_EQ(first.back(), 10011);
}

TEST_F(sliced_read_test, a_failing_statement_throws) {
    EXPECT_THROW(db::each_row_in_slices(*conn, QStringLiteral("SELECT missing FROM h WHERE h.kind = 1"), {},
                                        QStringLiteral("h"), QStringLiteral("h.rowid"),
                                        [](int, const db::streamed_row&) {}),
                 db::db_error);
    // A value that does not fit the statement's places.
    EXPECT_THROW(db::each_row_in_slices(*conn, QStringLiteral("SELECT serial FROM h WHERE h.kind = ?"), {1, 2},
                                        QStringLiteral("h"), QStringLiteral("h.rowid"),
                                        [](int, const db::streamed_row&) {}),
                 db::db_error);
    // The connection is still sound.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM h")).toInt(), 1000);
}

// Reads beside the slices: each read whole, once, with its own values, besides every row of the
// slices; on the connection itself inside a transaction, where they see its uncommitted rows; a
// failing one thrown.
TEST_F(sliced_read_test, reads_beside_the_slices_are_read_whole_once) {
    auto read = [&](std::vector<std::vector<qint64>>& parts, std::vector<qint64>& kinds, std::vector<qint64>& lines) {
        // The outputs are reset on entry because the lambda is called twice with the same vectors.
        parts.assign(db::read_slices, {});
        kinds.clear();
        lines.clear();
        auto whole_number = [](const db::streamed_row& r) {
            qint64 v = 0;
            r.whole_number(0, v);
            return v;
        };
        // The three statements bind different values, so a mix-up shows: the kind query bound with
        // 1 would give 667 serials instead of 333, and with 3 none.
        db::each_row_in_slices(
            *conn, QStringLiteral("SELECT l.amount FROM h CROSS JOIN l WHERE l.serial = h.serial AND h.kind = ?"), {1},
            QStringLiteral("h"), QStringLiteral("h.rowid"),
            [&](int part, const db::streamed_row& r) { parts[size_t(part)].push_back(whole_number(r)); },
            db::read_slices,
            {{QStringLiteral("SELECT serial FROM h WHERE kind = ?"), {2},
              [&](const db::streamed_row& r) { kinds.push_back(whole_number(r)); }},
             {QStringLiteral("SELECT COUNT(*) FROM l WHERE radif = ?"), {3},
              [&](const db::streamed_row& r) { lines.push_back(whole_number(r)); }}});
        std::sort(kinds.begin(), kinds.end());
    };
    std::vector<std::vector<qint64>> parts;
    std::vector<qint64> kinds, lines;
    read(parts, kinds, lines);
    std::vector<qint64> all;
    for (const auto& p : parts) {
        EXPECT_FALSE(p.empty());
        all.insert(all.end(), p.begin(), p.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, whole());
    ASSERT_EQ(kinds.size(), 333u);
    EXPECT_EQ(kinds.front(), 3);
    EXPECT_EQ(kinds.back(), 999);
    // Exactly one element is expected; a count run once per slice would leave several.
    EXPECT_EQ(lines, std::vector<qint64>{1000});

    {
        // The block ends this transaction without a commit before the checks below, and the final
        // count of 1000 relies on document 1002 being gone by then.
        db::transaction tr(*conn);
        conn->exec(QStringLiteral("INSERT INTO h (serial, kind) VALUES (1002, 2)"));
        conn->exec(QStringLiteral("INSERT INTO l (serial, radif, amount) VALUES (1002, 3, 10023)"));
        read(parts, kinds, lines);
        for (size_t k = 1; k < parts.size(); ++k) EXPECT_TRUE(parts[k].empty());
        EXPECT_EQ(kinds.size(), 334u);
        // 1002 has kind 2, so it shows up in the read beside the slices and leaves the kind-1
        // amounts as they were.
        EXPECT_EQ(kinds.back(), 1002);
        EXPECT_EQ(lines, std::vector<qint64>{1001});
    }

    // The sliced statement is valid here; only the one beside it names a missing column, so the
    // error has to come from that read.
    EXPECT_THROW(db::each_row_in_slices(*conn, QStringLiteral("SELECT serial FROM h WHERE h.kind = 1"), {},
                                        QStringLiteral("h"), QStringLiteral("h.rowid"),
                                        [](int, const db::streamed_row&) {}, db::read_slices,
                                        {{QStringLiteral("SELECT missing FROM l"), {}, [](const db::streamed_row&) {}}}),
                 db::db_error);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM h")).toInt(), 1000);
}

}  // namespace
