// The contract every document kind keeps, run over each kind on SQLite and PostgreSQL: a saved
// document reads back as it was saved; concurrent savers get serials without gaps or duplicates;
// a save that fails at its last statement leaves nothing behind, neither its rows nor what it
// posted; and a delete in the middle moves every later document and every row that carries a
// serial down by one.

#include "document_contract.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <thread>

#include "../masterdata/masterdata_fixture.h"
#include "documents/document_identity.h"
#include "documents/document_numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_cluster.h"
#include "test_db.h"

using document_contract::contract_kind;
using masterdata_test::count;

namespace {

class document_contract_test : public testing::TestWithParam<std::tuple<int, db::backend>> {
protected:
    void SetUp() override {
        if (backend() == db::backend::postgres && !test_db::postgres_available()) {
            if (test_cluster::required()) GTEST_FAIL() << "the PostgreSQL test cluster is not reachable";
            GTEST_SKIP() << "no PostgreSQL cluster";
        }
        database_ = std::make_unique<test_db::scratch_database>(backend());
        conn_ = database_->open();
        kind().prepare(*conn_);
    }
    db::backend backend() const { return std::get<1>(GetParam()); }
    const contract_kind& kind() const {
        static const std::vector<contract_kind> kinds = document_contract::contract_kinds();
        return kinds.at(std::get<0>(GetParam()));
    }
    const documents::document_kind& declared() const { return kind().kind(); }
    db::connection& conn() { return *conn_; }

    // The serials of the company's documents of the kind, in order (a kind may keep several header
    // rows per document, as the treasury keeps one row per cheque).
    std::vector<qint64> serials() {
        const auto& k = declared();
        const auto& d = conn().sql();
        db::binds b;
        // A kind with a table of its own has no kind column.
        const QString kinds = k.kind_column.isEmpty() ? QStringLiteral("1 = 1")
                                                      : db::equals_any(d, d.quote(k.kind_column), k.kind_value, b);
        const db::row_set r =
            conn().query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = 1 AND %4 ORDER BY %1")
                             .arg(d.quote(k.serial_column), d.quote(k.header_table), d.quote(k.company_column), kinds),
                         b);
        std::vector<qint64> out;
        for (int i = 0; i < r.record_count(); ++i) out.push_back(r.value_at(i, 0).toLongLong());
        return out;
    }

    std::unique_ptr<test_db::scratch_database> database_;
    std::unique_ptr<db::connection> conn_;
};

std::vector<qint64> one_to(qint64 n) {
    std::vector<qint64> v;
    for (qint64 i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST_P(document_contract_test, saved_documents_read_back_as_saved) {
    EXPECT_EQ(kind().save(conn(), 1), 1);
    EXPECT_EQ(kind().save(conn(), 2), 2);
    EXPECT_EQ(kind().stored(conn(), 1), kind().expected(1));
    EXPECT_EQ(kind().stored(conn(), 2), kind().expected(2));
    EXPECT_EQ(kind().stored(conn(), 3), QString());
}

TEST_P(document_contract_test, concurrent_savers_number_without_gap_or_duplicate) {
    constexpr int clients = 8, each = 5;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&, t] {
            try {
                auto c = database_->open();
                for (int i = 0; i < each; ++i)
                    if (kind().save(*c, 1 + t) == 0) ++failures;
            } catch (...) {
                ++failures;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(serials(), one_to(clients * each));
    for (qint64 s = 1; s <= clients * each; ++s) {
        const QString text = kind().stored(conn(), s);
        bool from_a_seed = false;
        for (int t = 0; t < clients; ++t) from_a_seed = from_a_seed || text == kind().expected(1 + t);
        EXPECT_TRUE(from_a_seed) << s << ": " << text.toStdString();
    }
}

TEST_P(document_contract_test, a_save_failing_at_its_last_statement_leaves_nothing) {
    ASSERT_EQ(kind().save(conn(), 1), 1);
    std::vector<int> before;
    for (const QString& t : kind().posted_tables) before.push_back(count(conn(), t));
    EXPECT_ANY_THROW(kind().save_failing_last(conn(), 2));
    EXPECT_EQ(serials(), one_to(1));
    for (int i = 0; i < kind().posted_tables.size(); ++i)
        EXPECT_EQ(count(conn(), kind().posted_tables[i]), before[i]) << kind().posted_tables[i].toStdString();
    const auto& k = declared();
    EXPECT_EQ(count(conn(), k.lines_table.isEmpty() ? k.header_table : k.lines_table, QStringLiteral("serial = 2")), 0);
}

TEST_P(document_contract_test, a_delete_in_the_middle_moves_the_later_documents_down) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(kind().save(conn(), seed), seed);
    kind().remove(conn(), 2);
    EXPECT_EQ(serials(), one_to(2));
    EXPECT_EQ(kind().stored(conn(), 1), kind().expected(1));
    EXPECT_EQ(kind().stored(conn(), 2), kind().expected(3));
    EXPECT_EQ(kind().stored(conn(), 3), QString());
}

// A save not yet committed when a delete in the middle comes: the document it saved moves down
// with the later documents, whether the save commits while the delete waits for it or only after
// the delete's wait ran out (and the delete started over).
TEST_P(document_contract_test, a_document_saved_while_a_delete_runs_moves_down_with_the_others) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(kind().save(conn(), seed), seed);
    using std::chrono::milliseconds;
    struct hold_case {
        const char* name;
        int seed;           // saved while the delete runs, under serial 4
        milliseconds hold;  // how long the save stays open once the delete waits
        std::vector<int> after;  // the seeds of serials 1, 2, ... once serial 2 is deleted
    };
    const std::vector<hold_case> cases = {
        {"committed at once", 4, milliseconds(0), {1, 3, 4}},
        {"committed after the delete stopped waiting", 5, milliseconds(1500), {1, 4, 5}},
    };
    for (const hold_case& h : cases) {
        SCOPED_TRACE(h.name);
        auto saver = database_->open();
        db::transaction tx(*saver);
        ASSERT_EQ(kind().save(*saver, h.seed), 4);
        std::atomic<bool> done{false};
        std::thread deleter([&] {
            try {
                auto c = database_->open();
                kind().remove(*c, 2);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            done = true;
        });
        // Until the delete waits for a lock (SQLite's waiting writer polls the file's lock unseen).
        if (backend() == db::backend::postgres) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!done && std::chrono::steady_clock::now() < until &&
                   saver->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")).toInt() == 0)
                std::this_thread::sleep_for(milliseconds(10));
        } else {
            std::this_thread::sleep_for(milliseconds(300));
        }
        EXPECT_FALSE(done) << "the delete did not wait for the save";
        std::this_thread::sleep_for(h.hold);
        tx.commit();
        deleter.join();
        EXPECT_EQ(serials(), one_to(qint64(h.after.size())));
        for (size_t i = 0; i < h.after.size(); ++i)
            EXPECT_EQ(kind().stored(conn(), qint64(i + 1)).toStdString(), kind().expected(h.after[i]).toStdString())
                << "serial " << i + 1;
    }
}

// A screen's identity of a document holds while the document stays as loaded under its serial,
// and fails once another user's delete moved a different document into that serial.
TEST_P(document_contract_test, a_loaded_identity_fails_once_the_document_moved) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(kind().save(conn(), seed), seed);
    const auto& k = declared();
    const documents::document_identity second = documents::read_document_identity(conn(), k, 1, 2);
    const documents::document_identity third = documents::read_document_identity(conn(), k, 1, 3);
    // Checked both ways: as a write checks it, and keeping the header rows it read (which reads
    // the header and the lines apart); both must agree.
    auto holds = [&](const documents::document_identity& id) {
        db::transaction tx(conn());
        db::row_set rows;
        const bool kept = documents::identity_holds(conn(), k, 1, id, &rows);
        EXPECT_EQ(documents::identity_holds(conn(), k, 1, id), kept) << id.serial;
        return kept;
    };
    EXPECT_TRUE(holds(second));
    EXPECT_TRUE(holds(third));
    EXPECT_FALSE(holds(documents::document_identity{}));
    if (!k.lines_table.isEmpty() && !k.line_order_column.isEmpty()) {
        // Any change of a line changes the document's identity.
        const auto& d = conn().sql();
        db::binds b;
        const QString kinds = k.kind_column.isEmpty() ? QStringLiteral("1 = 1")
                                                      : db::equals_any(d, d.quote(k.kind_column), k.kind_value, b);
        conn().exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 1000 WHERE %3 = 1 AND %4 = 3 AND %5")
                        .arg(d.quote(k.lines_table), d.quote(k.line_order_column), d.quote(k.company_column),
                             d.quote(k.serial_column), kinds),
                    b);
        EXPECT_FALSE(holds(third));
        EXPECT_TRUE(holds(second));
    }
    kind().remove(conn(), 1);
    EXPECT_FALSE(holds(second));  // serial 2 now holds the third document
    EXPECT_FALSE(holds(third));   // nothing is stored under 3
}

// Every table that carries the serial, as the kind declares them: rows of serials 1 to 5 (and
// one of another company), then serial 2 deleted.
TEST_P(document_contract_test, renumbering_moves_every_referring_row) {
    db::connection& c = conn();
    const auto& k = declared();
    const auto& d = c.sql();
    // The rows a delete treats: the reference's conditions and those only a delete adds.
    auto conditions = [](const documents::serial_reference& r) {
        auto all = r.where;
        all.insert(all.end(), r.delete_where.begin(), r.delete_where.end());
        return all;
    };
    auto insert = [&](const documents::serial_reference& r, int company, qint64 serial) {
        QStringList cols{r.company_column, r.column};
        db::binds b{company, r.serial_as_text ? QVariant(QString::number(serial)) : QVariant(serial)};
        for (const auto& [col, v] : conditions(r)) {
            cols << col;
            // Kinds that share a sequence take turns, so the renumbering must move them together.
            const QVariantList kinds = v.toList();
            b.push_back(v.typeId() == QMetaType::QVariantList ? kinds.at(int(serial % kinds.size())) : v);
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(d.quote(r.table), d.quote_list(cols), marks.join(',')),
               b);
    };
    auto values = [&](const documents::serial_reference& r, int company) {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(d.quote(r.column), d.quote(r.table), d.quote(r.company_column));
        db::binds b{company};
        for (const auto& [col, v] : conditions(r)) sql += QStringLiteral(" AND ") + db::equals_any(d, d.quote(col), v, b);
        const db::row_set rows = c.query(sql, b);
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, 0).toString().trimmed();
        out.sort();
        return out.join(',');
    };
    for (const auto& r : k.references) {
        for (qint64 s = 1; s <= 5; ++s) insert(r, 1, s);
        insert(r, 2, 4);
    }
    {
        db::transaction tx(c);
        documents::delete_with_renumbering(c, k, 1, 2);
        tx.commit();
    }
    for (const auto& r : k.references) {
        using on_delete = documents::serial_reference::on_delete;
        const QString cleared = r.serial_as_text ? QString() : QStringLiteral("0");
        const QString want = r.action == on_delete::remove ? QStringLiteral("1,2,3,4")
                                                           : QStringList{cleared, "1", "2", "3", "4"}.join(',');
        EXPECT_EQ(values(r, 1), want) << r.table.toStdString() << "." << r.column.toStdString();
        EXPECT_EQ(values(r, 2), QStringLiteral("4")) << r.table.toStdString() << " of another company";
    }
}

std::string label(const testing::TestParamInfo<std::tuple<int, db::backend>>& info) {
    static const std::vector<contract_kind> kinds = document_contract::contract_kinds();
    return kinds.at(std::get<0>(info.param)).name + "_" + db::backend_name(std::get<1>(info.param)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(kinds, document_contract_test,
                         testing::Combine(testing::Range(0, int(document_contract::contract_kinds().size())),
                                          testing::Values(db::backend::sqlite, db::backend::postgres)),
                         label);

}  // namespace
