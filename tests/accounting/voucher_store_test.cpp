/*
 * Writes vouchers through the store into freshly created tables and reads the rows back with plain
 * SQL, so that numbering, splitting of account codes, logging and removal are checked on what the
 * database holds. The helpers build a small balanced request, a test alters the one field it is
 * about, and the fixture's write() puts it through the store in a transaction of its own. Numbers
 * follow from the vouchers already present, so the order of writes and removals within a test
 * decides the values expected. The last test leaves the fixture's write() aside and lets several
 * connections number at once.
 */
#include "accounting/voucher_store.h"

#include <thread>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class voucher_store_test : public test_db::backend_test {
protected:
    // A skip in the base SetUp only returns from that function, so it has to be asked about here
    // before conn() is used. The settings table is created without rows by this code; tests that
    // need a stored code width insert one themselves.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"),
                                                QStringLiteral("hasab_setup"), QStringLiteral("hasab_sanad_save"),
                                                QStringLiteral("hasab_carbar_control")});
    }

    // Commits one voucher at a time, since the store refuses to write outside a transaction. If
    // the store throws, commit() is not reached and the exception goes on to the test.
    documents::voucher_number write(const documents::voucher_request& r) {
        db::transaction tx(conn());
        const documents::voucher_number n = store.write(conn(), r);
        tx.commit();
        return n;
    }

    accounting::voucher_store store;
};

// The explanation is 120 characters on purpose: the first test expects 100 of them to be stored.
// An empty taf stands for a line without a detail account, whose full number then has no slash
// part.
documents::voucher_line_request line(const char* moein, const char* taf, qint64 debit, qint64 credit) {
    documents::voucher_line_request l;
    l.moein = QString::fromUtf8(moein);
    l.taf = QString::fromUtf8(taf);
    l.debit = core::money::from_rials(debit);
    l.credit = core::money::from_rials(credit);
    l.sale = 41;
    l.explain = QString(120, QChar(u'ب'));
    return l;
}

// Without a date the store picks one: the latest already in use, or the blank date when there is
// no voucher yet. The two lines balance at 1500, and the spaces around the attach text are there
// to show that it is stored trimmed.
documents::voucher_request request(std::optional<QString> date = std::nullopt) {
    documents::voucher_request r;
    r.company = 1;
    r.date = std::move(date);
    r.attach = QStringLiteral(" شرح ");
    r.station = QStringLiteral("سند فروش");
    r.person_save = QStringLiteral("آزمون");
    r.user_serial = 7;
    r.lines = {line("101-23", "5001", 1500, 0), line("401", "", 0, 1500)};
    return r;
}

}  // namespace

TEST_P(voucher_store_test, numbers_and_writes_header_lines_and_logs) {
    db::connection& c = conn();
    documents::voucher_request r = request();
    // The text is built from the numbers the store has just given out, which the caller cannot
    // know beforehand. For the first voucher both placeholders become 1.
    r.usage_text = [](const documents::voucher_number& n) {
        return QStringLiteral("سند %1 پيگيري %2").arg(n.serial).arg(n.paygir);
    };
    const documents::voucher_number first = write(r);
    // The company's first voucher: serial, tracking and running numbers 1, the empty date.
    EXPECT_EQ(first.serial, 1);
    EXPECT_EQ(first.paygir, 1);
    EXPECT_EQ(first.radif_date, 1);
    EXPECT_EQ(first.date, QStringLiteral("    /  /  "));

    db::row_set h = c.query(QStringLiteral("SELECT * FROM hasab_sanad WHERE company = 1"));
    ASSERT_EQ(h.record_count(), 1);
    h.move_first();
    EXPECT_EQ(h.text("attach"), QStringLiteral("شرح"));
    EXPECT_EQ(h.text("station"), QStringLiteral("سند فروش"));
    EXPECT_EQ(h.text("final").trimmed(), QStringLiteral("0"));
    EXPECT_EQ(h.integer("no_sanad"), 1);
    EXPECT_EQ(h.integer("copy"), 1);
    EXPECT_EQ(h.text("date_ataf"), QStringLiteral("    /  /  "));

    db::row_set l = c.query(QStringLiteral("SELECT * FROM hasab_sanad_radif WHERE serial = 1 ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 2);
    l.move_first();
    // Width 3 (no accounting settings): "101-23" splits into 1, 10, 101 and 23.
    EXPECT_EQ(l.integer("radif"), 1);
    EXPECT_EQ(l.text("number1").trimmed(), QStringLiteral("1"));
    EXPECT_EQ(l.text("number2").trimmed(), QStringLiteral("10"));
    EXPECT_EQ(l.text("number3"), QStringLiteral("101"));
    EXPECT_EQ(l.text("number4"), QStringLiteral("23"));
    EXPECT_EQ(l.text("number5"), QStringLiteral("5001"));
    EXPECT_EQ(l.text("number"), QStringLiteral("101-23/5001"));
    EXPECT_EQ(l.integer("debit"), 1500);
    EXPECT_EQ(l.integer("credit"), 0);
    EXPECT_EQ(l.integer("sale"), 41);
    EXPECT_EQ(l.text("explain").size(), 100);
    l.move_next();
    EXPECT_EQ(l.integer("radif"), 2);
    EXPECT_EQ(l.text("number"), QStringLiteral("401"));
    EXPECT_EQ(l.integer("credit"), 1500);

    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad_save"), QStringLiteral("sanad = 1 AND no_sanad = 1")), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM hasab_carbar_control WHERE amal = ?"),
                       {QStringLiteral("دريافت")})
                  .toString(),
              QStringLiteral("سند 1 پيگيري 1"));

    // A dated voucher, then one that takes the latest date: the running number counts per date.
    const documents::voucher_number second = write(request(QStringLiteral("1403/02/01")));
    EXPECT_EQ(second.serial, 2);
    EXPECT_EQ(second.paygir, 2);
    EXPECT_EQ(second.radif_date, 1);
    const documents::voucher_number third = write(request());
    EXPECT_EQ(third.serial, 3);
    EXPECT_EQ(third.date, QStringLiteral("1403/02/01"));
    EXPECT_EQ(third.radif_date, 2);
    // A request without lines writes nothing; no usage row without a text.
    EXPECT_EQ(write(documents::voucher_request{}).serial, 0);
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad")), 3);
    EXPECT_EQ(count(c, QStringLiteral("hasab_carbar_control")), 1);
}

// number3 takes the first characters up to the width, one character is then skipped as the
// separator, and number4 is the rest. With width 2, "101-23" gives "10", skips "1" and leaves
// "-23".
TEST_P(voucher_store_test, code_width_comes_from_the_accounting_settings) {
    conn().exec(QStringLiteral("INSERT INTO hasab_setup (col_width, company) VALUES (2, 1)"));
    write(request());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT number4 FROM hasab_sanad_radif WHERE radif = 1")).toString(),
              QStringLiteral("-23"));
    // The setting inserted above belongs to company 1, so company 2 still gets the default of 3.
    EXPECT_EQ(accounting::account_code_width(conn(), 2), 3);
}

TEST_P(voucher_store_test, a_three_or_four_cut_takes_three_characters_only_under_width_three) {
    struct cut_case {
        const char* setup;  // the settings row, none when empty
        const char* number3;
        const char* number4;
    };
    // Only a stored 3 cuts "1101-01" after three characters, giving "110", a skipped "1" and
    // "-01". A missing row, NULL, 0, 2 and 4 all cut after four: "1101", the skipped dash and
    // "01".
    const cut_case cases[] = {
        {"", "1101", "01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (3, 1)", "110", "-01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (4, 1)", "1101", "01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (2, 1)", "1101", "01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (0, 1)", "1101", "01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (NULL, 1)", "1101", "01"},
    };
    for (const cut_case& k : cases) {
        SCOPED_TRACE(k.setup);
        // Each voucher has a line with radif 1, so the rows of the previous case must go or the
        // query below would find more than one. The settings row goes too, so that the empty case
        // really runs without one.
        conn().exec(QStringLiteral("DELETE FROM hasab_setup"));
        conn().exec(QStringLiteral("DELETE FROM hasab_sanad_radif"));
        conn().exec(QStringLiteral("DELETE FROM hasab_sanad"));
        if (*k.setup) conn().exec(QString::fromLatin1(k.setup));
        documents::voucher_request r = request();
        r.cut = documents::voucher_request::code_cut::three_else_four;
        r.lines = {line("1101-01", "5001", 1500, 0), line("401", "", 0, 1500)};
        write(r);
        const db::row_set l =
            conn().query(QStringLiteral("SELECT number3, number4 FROM hasab_sanad_radif WHERE radif = 1"));
        ASSERT_EQ(l.record_count(), 1);
        EXPECT_EQ(l.value_at(0, 0).toString(), QString::fromLatin1(k.number3));
        EXPECT_EQ(l.value_at(0, 1).toString(), QString::fromLatin1(k.number4));
    }
}

// The cut by the stored width differs from the plain one only without a settings row: there it
// cuts nothing, where the plain one takes three characters.
TEST_P(voucher_store_test, the_stored_width_without_a_settings_row_cuts_nothing_or_three) {
    using cut = documents::voucher_request::code_cut;
    struct cut_case {
        const char* setup;  // the settings row, none when empty
        cut how;
        const char* number3;
        const char* number4;
    };
    // One character is skipped after the cut even when the cut is empty: width 0 leaves number3
    // blank, drops the first "1" of "1101-01" and puts "101-01" into number4. Width 2 gives "11",
    // drops "0" and leaves "1-01".
    const cut_case cases[] = {
        {"", cut::stored_width_else_none, "", "101-01"},
        {"", cut::stored_width, "110", "-01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (2, 1)", cut::stored_width_else_none, "11", "1-01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (4, 1)", cut::stored_width_else_none, "1101", "01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (4, 1)", cut::stored_width, "1101", "01"},
    };
    for (const cut_case& k : cases) {
        // The same settings row appears with different cuts, so the trace needs both to tell the
        // cases apart.
        SCOPED_TRACE(std::string(k.setup) + " / " + std::to_string(int(k.how)));
        conn().exec(QStringLiteral("DELETE FROM hasab_setup"));
        conn().exec(QStringLiteral("DELETE FROM hasab_sanad_radif"));
        conn().exec(QStringLiteral("DELETE FROM hasab_sanad"));
        if (*k.setup) conn().exec(QString::fromLatin1(k.setup));
        documents::voucher_request r = request();
        r.cut = k.how;
        r.lines = {line("1101-01", "5001", 1500, 0), line("401", "", 0, 1500)};
        write(r);
        const db::row_set l = conn().query(
            QStringLiteral("SELECT number1, number2, number3, number4 FROM hasab_sanad_radif WHERE radif = 1"));
        ASSERT_EQ(l.record_count(), 1);
        // number1 and number2 are the first one and two characters of the code whatever the width,
        // even where number3 is empty.
        EXPECT_EQ(l.value_at(0, 0).toString(), QStringLiteral("1"));
        EXPECT_EQ(l.value_at(0, 1).toString(), QStringLiteral("11"));
        EXPECT_EQ(l.value_at(0, 2).toString(), QString::fromLatin1(k.number3));
        EXPECT_EQ(l.value_at(0, 3).toString(), QString::fromLatin1(k.number4));
    }
}

// Once a voucher of a date is gone, the date's highest running number and its count of vouchers
// part: each request gets the one it asks for.
TEST_P(voucher_store_test, the_running_number_of_a_date_is_its_highest_or_its_count_as_asked) {
    const QString date = QStringLiteral("1403/03/05");
    // The three vouchers get running numbers 1, 2 and 3; removing the second leaves 1 and 3.
    for (int i = 0; i < 3; ++i) write(request(date));
    {
        db::transaction tx(conn());
        ASSERT_TRUE(store.remove(conn(), 1, 2));
        tx.commit();
    }
    documents::voucher_request highest = request(date);
    // The highest number is 3, so the next is 4. This request leaves radif_date at its default,
    // which is therefore the highest plus one.
    EXPECT_EQ(write(highest).radif_date, 4);
    documents::voucher_request counted = request(date);
    counted.radif_date = documents::voucher_request::day_number::count_plus_one;
    // Here the count gives 4 as well, because 1, 3 and 4 are present. A number taken by count can
    // thus repeat one already in use on the date.
    EXPECT_EQ(write(counted).radif_date, 4);  // three vouchers stand on the date
    {
        db::transaction tx(conn());
        ASSERT_TRUE(store.remove(conn(), 1, 1));
        tx.commit();
    }
    // With voucher 1 gone the date holds 3, 4 and 4, so the count gives 4 once more. The next
    // write then sees 4 as the highest and gets 5, which is where the two rules part.
    EXPECT_EQ(write(counted).radif_date, 4);  // three again, their highest 4
    EXPECT_EQ(write(highest).radif_date, 5);
    counted.date = QStringLiteral("1403/03/06");
    EXPECT_EQ(write(counted).radif_date, 1);
    // This is the eighth write of the test. The two removals did not free their serials for reuse,
    // as higher ones remained.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT radif_date FROM hasab_sanad WHERE serial = 8")).toLongLong(), 1);
}

TEST_P(voucher_store_test, remove_takes_one_voucher_and_needs_a_transaction) {
    db::connection& c = conn();
    write(request());
    write(request());
    // Both calls are made outside a transaction and must throw without changing anything; the
    // removal below still finds voucher 1.
    EXPECT_THROW(store.remove(c, 1, 1), db::db_error);
    EXPECT_THROW(store.write(c, request()), db::db_error);
    {
        db::transaction tx(c);
        EXPECT_TRUE(store.remove(c, 1, 1));
        // A voucher that does not exist is reported by false, not by an exception, and the
        // transaction can still be committed.
        EXPECT_FALSE(store.remove(c, 1, 9));
        tx.commit();
    }
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad")), 1);
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad_radif"), QStringLiteral("serial = 1")), 0);
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad_radif"), QStringLiteral("serial = 2")), 2);
}

TEST_P(voucher_store_test, concurrent_writers_number_without_gaps_or_duplicates) {
    constexpr int clients = 4, each = 15;
    // Each thread writes only its own slot, so no lock is needed, and the main thread reads them
    // after the joins.
    std::vector<QString> errors(clients);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            try {
                // Every thread has its own connection and its own store, so only the database can
                // keep the numbering of the writers apart. One transaction per voucher lets them
                // interleave between writes.
                auto c = database().open();
                accounting::voucher_store w;
                for (int i = 0; i < each; ++i) {
                    db::transaction tx(*c);
                    w.write(*c, request());
                    tx.commit();
                }
            } catch (const db::db_error& e) {
                errors[size_t(t)] = e.message() + QStringLiteral(" | ") + e.native();
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    // Serial, tracking number and number within the (one) date all run 1, 2, 3 ...
    db::row_set rs = conn().query(QStringLiteral("SELECT serial, paygir, radif_date FROM hasab_sanad ORDER BY serial"));
    ASSERT_EQ(rs.record_count(), clients * each);
    // No request names a date and the table starts empty, so all 60 vouchers share the blank date
    // and the three numbers rise together. Sorted by serial, row i must hold i + 1 in each column;
    // a gap or a duplicate shifts or repeats a value and fails.
    for (int i = 0; i < rs.record_count(); ++i)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(rs.value_at(i, col).toLongLong(), i + 1) << "row " << i << " column " << col;
}

ZAVLIN_BOTH_BACKENDS(voucher_store_test);
