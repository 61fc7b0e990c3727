#include "platform/db/numbering.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/db/numbering_steps.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class numbering_test : public test_db::backend_test {
protected:
    void make_book(db::connection& c) {
        const auto& d = c.sql();
        c.exec(QStringLiteral(
                   "CREATE TABLE %1 (%2 INTEGER NOT NULL, %3 INTEGER NOT NULL, %4 INTEGER NOT NULL, %5 VARCHAR(20))")
                   .arg(d.quote(QStringLiteral("sale_book")), d.quote(QStringLiteral("company")),
                        d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("serial")),
                        d.quote(QStringLiteral("user"))));
    }

    static db::serial_key invoice_key(int kind = 1) {
        return db::serial_key{QStringLiteral("sale_book"), 1, QStringLiteral("no_sanad"), kind};
    }

    // Takes the next serial and saves the document under it, in one transaction.
    static qint64 save_document(db::connection& c, int kind = 1) {
        db::transaction tx(c);
        const qint64 n = db::next_serial(c, invoice_key(kind));
        c.exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1) VALUES (?, ?, ?, ?)")
                   .arg(c.sql().quote(QStringLiteral("user"))),
               {1, kind, n, QStringLiteral("کاربر")});
        tx.commit();
        return n;
    }
};

TEST_P(numbering_test, eight_clients_get_every_serial_once) {
    make_book(conn());
    save_document(conn(), 2);  // another kind numbers on its own
    constexpr int clients = 8, each = 500;
    std::atomic<int> failures{0};
    std::vector<QString> errors(clients);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            try {
                auto c = database().open();  // a connection of this client's own
                for (int i = 0; i < each; ++i) save_document(*c);
            } catch (const db::db_error& e) {
                errors[size_t(t)] = e.message() + QStringLiteral(" | ") + e.native();
                ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    ASSERT_EQ(failures, 0);

    db::row_set rs =
        conn().query(QStringLiteral("SELECT serial FROM sale_book WHERE company = ? AND no_sanad = ?"), {1, 1});
    ASSERT_EQ(rs.record_count(), clients * each);
    QSet<qint64> seen;
    for (int p = 0; p < rs.record_count(); ++p) seen.insert(rs.value_at(p, 0).toLongLong());
    EXPECT_EQ(seen.size(), clients * each) << "duplicate serials";
    for (qint64 n = 1; n <= clients * each; ++n)
        if (!seen.contains(n)) FAIL() << "serial " << n << " missing";
    EXPECT_EQ(save_document(conn(), 2), 2);
}

TEST_P(numbering_test, a_failed_save_gives_its_number_back) {
    make_book(conn());
    db::connection& c = conn();
    EXPECT_EQ(save_document(c), 1);
    EXPECT_THROW(
        {
            db::transaction tx(c);
            const qint64 n = db::next_serial(c, invoice_key());
            EXPECT_EQ(n, 2);
            c.exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial) VALUES (?, ?, ?)"), {1, 1, n});
            c.exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial) VALUES (?, ?, ?)"),
                   {1, 1, QVariant()});
            tx.commit();
        },
        db::db_error);
    EXPECT_EQ(save_document(c), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book")).toInt(), 2);
    // Outside a transaction the number would not be protected by any lock.
    EXPECT_THROW(db::next_serial(c, invoice_key()), db::db_error);
}

TEST_P(numbering_test, a_waiting_client_numbers_after_what_the_holder_saved) {
    make_book(conn());
    if (kind() == db::backend::postgres)  // a server whose default isolation would hide the holder's row
        conn().exec(QStringLiteral("ALTER DATABASE %1 SET default_transaction_isolation = 'repeatable read'")
                        .arg(database().params().database));
    auto holder = database().open();
    db::transaction tx(*holder);
    const qint64 first = db::next_serial(*holder, invoice_key());
    holder->exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial) VALUES (?, ?, ?)"), {1, 1, first});
    qint64 second = 0;
    QString error;
    std::thread waiter([&] {
        try {
            auto c = database().open();
            second = save_document(*c);
        } catch (const db::db_error& e) {
            error = e.message() + QStringLiteral(" | ") + e.native();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the waiter is now queued on the lock
    tx.commit();
    waiter.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_P(numbering_test, a_client_waiting_too_long_for_the_lock_gets_a_clear_message) {
    make_book(conn());
    db::transaction holder(conn());
    db::next_serial(conn(), invoice_key());
    auto other = database().open();
    other->set_timeout(1);
    try {
        save_document(*other);
        FAIL() << "the second client numbered while the first held the lock";
    } catch (const db::db_error& e) {
        EXPECT_NE(e.message(), QStringLiteral("خطا در اجرای دستور پایگاه داده.")) << e.native().toStdString();
    }
    EXPECT_EQ(other->transaction_depth(), 0);
    holder.rollback();
    EXPECT_EQ(save_document(*other), 1);  // usable again once the lock is free
}

// A save that takes the numbering locks and reads of the writers it runs afterwards (its voucher's,
// its slip's) in its own round trip: it gets its own rows, each writer then gets exactly the rows of
// its own reads, once, and every lock is held to the end of the save. A read that differs in
// anything, or a second call after the writer wrote, reads what is stored.
TEST_P(numbering_test, locks_and_reads_taken_for_later_writers_answer_each_writer_once) {
    make_book(conn());
    db::connection& c = conn();
    for (int i = 0; i < 3; ++i) save_document(c, 1);
    save_document(c, 3);
    const QString count = QStringLiteral("SELECT COUNT(*), ? FROM sale_book WHERE company = ? AND no_sanad = ?");
    const db::locks_and_reads first{{invoice_key(1)}, {db::last_serial_read(c, invoice_key(1)), {count, {QStringLiteral("یک"), 1, 1}}}};
    const db::locks_and_reads second{{invoice_key(3)}, {db::last_serial_read(c, invoice_key(3))}};
    auto other = database().open();
    other->set_timeout(1);
    {
        db::transaction tx(c);
        const std::vector<db::row_set> own =
            db::lock_and_read(c, {invoice_key(2)}, {db::last_serial_read(c, invoice_key(2))}, {first, {}, second});
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(db::next_serial_of(own[0]), 1);
        EXPECT_TRUE(db::holds_serials(c, invoice_key(2)));
        if (kind() == db::backend::postgres) {  // SQLite: the write transaction is the lock
            db::transaction wait(*other);
            for (int k : {1, 3}) {
                EXPECT_TRUE(db::holds_serials(c, invoice_key(k))) << k;
                db::transaction step(*other);
                EXPECT_FALSE(db::lock_serials_within(*other, invoice_key(k), 200)) << k;
                step.rollback();
            }
        }
        // The second writer first: each gets the rows of its own reads.
        const std::vector<db::row_set> slip = db::lock_and_read(c, second.keys, second.reads);
        ASSERT_EQ(slip.size(), 1u);
        EXPECT_EQ(db::next_serial_of(slip[0]), 2);
        // The same lock with a read of other values is read, not answered from what was kept.
        const std::vector<db::row_set> other_values =
            db::lock_and_read(c, first.keys, {{count, {QStringLiteral("دو"), 1, 3}}});
        ASSERT_EQ(other_values.size(), 1u);
        EXPECT_EQ(other_values[0].value_at(0, 0).toInt(), 1);
        EXPECT_EQ(other_values[0].value_at(0, 1).toString(), QStringLiteral("دو"));
        const std::vector<db::row_set> voucher = db::lock_and_read(c, first.keys, first.reads);
        ASSERT_EQ(voucher.size(), 2u);
        EXPECT_EQ(db::next_serial_of(voucher[0]), 4);
        EXPECT_EQ(voucher[1].value_at(0, 0).toInt(), 3);
        EXPECT_EQ(voucher[1].value_at(0, 1).toString(), QStringLiteral("یک"));
        c.exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial) VALUES (?, ?, ?)"), {1, 1, 4});
        // Once: the same call again reads the row just written.
        EXPECT_EQ(db::next_serial_of(db::lock_and_read(c, first.keys, first.reads)[0]), 5);
        tx.commit();
    }
    // Nothing is kept past the save, and its locks are free again.
    db::transaction tx(*other);
    EXPECT_EQ(db::next_serial_of(db::lock_and_read(*other, second.keys, second.reads)[0]), 2);
    EXPECT_EQ(db::next_serial(*other, invoice_key(1)), 5);
    tx.commit();
}

// A write to a stored document takes the renumbering lock and then the numbering lock in one go:
// while it holds them another client gets neither, and both are free once it ends.
TEST_P(numbering_test, both_locks_of_a_write_are_held_to_its_end) {
    make_book(conn());
    auto holder = database().open();
    auto other = database().open();
    other->set_timeout(1);
    {
        db::transaction tx(*holder);
        db::lock_renumbering_and_serials(*holder, invoice_key());
        EXPECT_TRUE(db::holds_serials(*holder, invoice_key()));
        if (kind() == db::backend::postgres) {  // SQLite: the write transaction is the lock
            db::transaction wait(*other);
            {
                db::transaction step(*other);
                EXPECT_FALSE(db::lock_serials_within(*other, invoice_key(), 200));
                step.rollback();
            }
            EXPECT_THROW(db::lock_renumbering(*other, invoice_key()), db::db_error);
        }
        tx.commit();
    }
    db::transaction tx(*other);
    db::lock_renumbering_and_serials(*other, invoice_key());
    EXPECT_TRUE(db::holds_serials(*other, invoice_key()));
    tx.commit();
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(numbering_test);
