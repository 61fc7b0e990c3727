#include "documents/referral_check.h"

#include <chrono>
#include <thread>

#include "library/refusal.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class referral_check_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        conn().exec(QStringLiteral("CREATE TABLE dabir_inbox (company INTEGER, serial INTEGER, sanad INTEGER, "
                                   "no VARCHAR(10), girandeh VARCHAR(50), pasokh VARCHAR(500))"));
        conn().exec(QStringLiteral("CREATE TABLE dabir_adari (company INTEGER, name VARCHAR(50), person_add VARCHAR(50))"));
        // Item 40 refers goods request 12 to the storekeeper.
        conn().exec(QStringLiteral("INSERT INTO dabir_inbox (company, serial, sanad, no, girandeh, pasokh) "
                                   "VALUES (1, 40, 12, '20', 'انباردار', '')"));
    }

    // Checks item 40 for the storekeeper and writes the answer, inside one transaction.
    static void answer(db::connection& c, const QString& text) {
        documents::require_open_referral(c, 1, 40, 12, 20, QStringLiteral("انباردار"));
        c.exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = ? WHERE company = 1 AND serial = 40"), {text});
    }
};

// Two clients answer one item at the same moment: the second waits for the first's answer and
// is then refused, leaving the first answer in place.
TEST_P(referral_check_test, a_second_answer_given_at_the_same_moment_is_refused) {
    auto first = database().open();
    db::transaction tx(*first);
    answer(*first, QStringLiteral("تحويل شود"));

    QString outcome;
    std::thread second([&] {
        try {
            auto c = database().open();
            db::transaction t(*c);
            answer(*c, QStringLiteral("تحويل نشود"));
            t.commit();
            outcome = QStringLiteral("answered");
        } catch (const refusal&) {
            outcome = QStringLiteral("refused");
        } catch (const db::db_error& e) {
            outcome = e.message() + QStringLiteral(" | ") + e.native();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the second client is now at the check
    tx.commit();
    second.join();

    EXPECT_EQ(outcome.toStdString(), "refused");
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 40")).toString().toStdString(),
              "تحويل شود");
}

ZAVLIN_BOTH_BACKENDS(referral_check_test);

}  // namespace
