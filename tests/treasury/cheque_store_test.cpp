// The cheque documents on SQLite and PostgreSQL: the moves of a cheque between its states as a
// table of allowed and refused cases, a move that fails part-way leaving nothing, the history the
// saves keep, the settlement links, payments with their leaf numbers, the delete with renumbering
// and the batch finalisation.

#include <QMap>
#include <QSet>
#include <functional>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "test_db.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_states.h"
#include "treasury_fixture.h"

using masterdata_test::count;
using namespace treasury;

namespace {

const QString refusal_tail = QStringLiteral("\r\r") + QStringLiteral(" ثبت امكان پذير نيست ");
const QString no_state = QStringLiteral(" وضعيت چک مشخص نشده است ") + refusal_tail;
const QString no_endorsee7 = QStringLiteral(" براي وضعيت چک واگذار شده بايد شخص واگذار شده مشخص گردد ") + refusal_tail;
const QString no_endorsee8 =
    QStringLiteral(" براي وضعيت چک برگشتي واگذار شده بايد شخص واگذار شده مشخص گردد ") + refusal_tail;
const QString no_account = QStringLiteral(" حساب مشخص نشده است ") + refusal_tail;
const QString before_due =
    QStringLiteral(" تاريخ وصول و برگشتي و دايره حقوقي نبايد از تاريخ سررسيد کوچکتر باشد ") + refusal_tail;
QString needs_cash_box(const char* state) {
    return QStringLiteral(" اسناد ") + QString::fromUtf8(state) +
           QStringLiteral(" بايد با صندوق ثبت گردد مورد انتخاب شده ماهيت بانك دارد ") + "\n\n" +
           QStringLiteral(" ثبت امكان پذير نيست ");
}
QString needs_bank(const char* state) {
    return QStringLiteral(" اسناد ") + QString::fromUtf8(state) +
           QStringLiteral(" بايد با بانک ثبت گردد مورد انتخاب شده ماهيت صندوق دارد ") + "\n\n" +
           QStringLiteral(" ثبت امكان پذير نيست ");
}
const QString moved = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است ");

class cheque_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());  // the persons, lists and descriptions the documents name
    }
    cheque_store store() { return cheque_store(treasury_test::context(conn(), &vouchers)); }
    qint64 save(const cheque_document& d) { return store().save(d).serial; }
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        return {};
    }
    std::vector<int> history_codes(qint64 serial, const QString& cheque) {
        std::vector<int> out;
        for (const auto& h : store().history(serial, cheque)) out.push_back(int(h.code));
        return out;
    }
    accounting::voucher_store vouchers;
};

// Each case starts from a received cheque in the cash box (state 1, due 1403/06/10).
struct move_case {
    const char* what;
    int to;
    qint64 account;
    const char* date;
    const char* endorsee;
    QString refused;  // empty: allowed
};

TEST_P(cheque_store_test, moves_of_a_received_cheque_are_allowed_or_refused_by_their_rules) {
    using treasury_test::bank_account;
    using treasury_test::cash_box;
    const move_case cases[] = {
        {"sent for collection at a bank", 2, bank_account, "1403/06/01", "", {}},
        {"collected on its due date", 3, bank_account, "1403/06/10", "", {}},
        {"returned after its due date", 4, bank_account, "1403/06/11", "", {}},
        {"legal department without an account", 5, 0, "1403/06/10", "", {}},
        {"given back from the cash box", 6, cash_box, "1403/05/01", "", {}},
        {"passed on to a named person", 7, cash_box, "1403/05/01", "3003", {}},
        {"returned by the endorsee", 8, cash_box, "1403/05/01", "3003", {}},
        {"no such state", 9, cash_box, "1403/06/10", "", no_state},
        {"collected a day before its due date", 3, bank_account, "1403/06/09", "", before_due},
        {"legal department before its due date", 5, bank_account, "1403/06/09", "", before_due},
        {"passed on to nobody", 7, cash_box, "1403/06/10", "", no_endorsee7},
        {"returned by nobody", 8, cash_box, "1403/06/10", "", no_endorsee8},
        {"sent for collection without an account", 2, 0, "1403/06/10", "", no_account},
        {"sent for collection to a cash box", 2, cash_box, "1403/06/10", "", needs_bank("در جريان وصول")},
        {"given back at a bank", 6, bank_account, "1403/06/10", "", needs_cash_box("استرداد")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad"));
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad_situation"));
        cheque_document d = treasury_test::sample_receipt(1);
        d.cheques.resize(1);
        const save_outcome saved = store().save(d);
        state_change ch;
        ch.loaded = saved.identity;
        ch.check_hasab = QStringLiteral("A1");
        ch.to = k.to;
        ch.bank = k.account;
        ch.date = QString::fromLatin1(k.date);
        ch.person_trans = QString::fromLatin1(k.endorsee);
        ch.babat_trans = QStringLiteral("واگذاري");
        const QString why = refusal_of([&] { store().change_state(ch); });
        EXPECT_EQ(why, k.refused);
        const auto now = store().load(cheque_receipt_kind, saved.serial);
        ASSERT_TRUE(now);
        if (k.refused.isEmpty()) {
            EXPECT_EQ(now->document.cheques[0].situation, k.to);
            EXPECT_EQ(now->document.cheques[0].person_trans, k.to >= 7 ? QStringLiteral("3003") : QString());
            EXPECT_EQ(history_codes(saved.serial, QStringLiteral("A1")), (std::vector<int>{1, k.to}));
        } else {
            EXPECT_EQ(now->identity, saved.identity);  // nothing written
            EXPECT_EQ(history_codes(saved.serial, QStringLiteral("A1")), std::vector<int>{1});
        }
    }
}

TEST_P(cheque_store_test, the_setting_lifts_the_rule_tying_a_state_to_the_nature_of_its_account) {
    conn().exec(QStringLiteral("UPDATE nagad_setup SET adam_situation = 1 WHERE company = 1"));
    cheque_document d = treasury_test::sample_receipt(1);
    d.cheques[0].bank = treasury_test::bank_account;  // "in the cash box", on a bank account
    EXPECT_EQ(save(d), 1);
}

TEST_P(cheque_store_test, a_move_with_its_voucher_is_one_transaction) {
    const save_outcome saved = store().save(treasury_test::sample_receipt(1));
    state_change ch;
    ch.loaded = saved.identity;
    ch.check_hasab = QStringLiteral("B1");
    ch.to = 3;
    ch.bank = treasury_test::bank_account;
    ch.date = QStringLiteral("1403/06/12");
    documents::voucher_line_request debit, credit;
    debit.moein = QStringLiteral("101");
    debit.debit = core::money::from_rials(2001);
    credit.moein = QStringLiteral("102");
    credit.credit = core::money::from_rials(2001);
    ch.voucher_lines = {debit, credit};

    // The history row, the last statement of the move, is refused: neither the voucher nor the
    // cheque's new state remains.
    const QString columns = QStringLiteral(
        "serial, check_hasab, radif, situation_code, situation_name, \"date\", bank, sorat_bank, person_trans, "
        "babat_trans, hasab, active, company");
    conn().exec(QStringLiteral("ALTER TABLE nagad_sanad_situation RENAME TO situation_kept"));
    conn().exec(
        QStringLiteral("CREATE TABLE nagad_sanad_situation (serial bigint, check_hasab varchar(20), radif bigint, "
                       "situation_code int CHECK (situation_code <> 3), situation_name varchar(20), "
                       "\"date\" char(10), bank int, sorat_bank varchar(20), person_trans varchar(20), "
                       "babat_trans varchar(100), hasab bigint, active int, company int)"));
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_situation (%1) SELECT %1 FROM situation_kept").arg(columns));
    const int vouchers_before = count(conn(), QStringLiteral("hasab_sanad"));
    EXPECT_ANY_THROW(store().change_state(ch));
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), vouchers_before);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif")), 0);
    EXPECT_EQ(store().identity(cheque_receipt_kind, 1), saved.identity);
    conn().exec(QStringLiteral("DROP TABLE nagad_sanad_situation"));
    conn().exec(QStringLiteral("ALTER TABLE situation_kept RENAME TO nagad_sanad_situation"));

    // Once it can be written, the move keeps the voucher's tracking number on the row and on
    // the history row.
    const state_change_outcome out = store().change_state(ch);
    EXPECT_TRUE(out.changed);
    EXPECT_NE(out.paygir, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("nagad = 1 AND no_nagad = 3")), 2);
    const auto now = store().load(cheque_receipt_kind, 1);
    EXPECT_EQ(now->document.cheques[1].hasab, out.paygir);
    EXPECT_EQ(now->document.cheques[1].vosol_date, QStringLiteral("1403/06/12"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("vosol = 1")), 1);
    const auto h = store().history(1, QStringLiteral("B1"));
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].radif, 2);
    EXPECT_EQ(h[1].name, QStringLiteral("وصول شده"));
    EXPECT_EQ(h[1].hasab, out.paygir);

    // The same state again records nothing; a stale identity is refused.
    ch.loaded = out.identity;
    EXPECT_FALSE(store().change_state(ch).changed);
    ch.loaded = saved.identity;
    ch.to = 4;
    EXPECT_EQ(refusal_of([&] { store().change_state(ch); }), moved);
}

TEST_P(cheque_store_test, saves_number_the_cheques_and_append_history_only_on_a_change) {
    cheque_document d = treasury_test::sample_receipt(1);
    d.cheques.push_back(d.cheques[0]);
    d.cheques[2].check_hasab = QStringLiteral("C1");
    save_outcome s = store().save(d);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("serial = 1 AND no_sanad = 3")), 3);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT radif FROM nagad_sanad ORDER BY radif")).record_count(), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("radif = 2 AND check_hasab = 'C1'")), 1);

    auto resave = [&](int state, qint64 account) {
        auto l = store().load(cheque_receipt_kind, 1);
        l->document.cheques[0].situation = state;
        l->document.cheques[0].bank = account;
        s = store().save(l->document, l->identity);
    };
    resave(2, treasury_test::bank_account);
    resave(1, treasury_test::cash_box);
    resave(1, treasury_test::cash_box);
    const auto h = store().history(1, QStringLiteral("A1"));
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].radif, 1);
    EXPECT_EQ(h[1].radif, 2);
    EXPECT_EQ(h[2].radif, 3);
    EXPECT_EQ(history_codes(1, QStringLiteral("B1")), std::vector<int>{2});
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save"), QStringLiteral("sanad = 1 AND no_sanad = 4")), 4);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("attach = ?"),
                    {QStringLiteral(" سند دريافت چک به شماره 1")}),
              4);
}

// A cheque's row number is its place in the grid, a row without a number above it included; the
// cheques of a new document start their history, so they carry no voucher number.
TEST_P(cheque_store_test, a_new_documents_cheques_keep_their_grid_places_and_no_voucher) {
    cheque_document d = treasury_test::sample_receipt(1);
    cheque_row unnumbered = d.cheques[0];
    unnumbered.check_hasab.clear();
    d.cheques.insert(d.cheques.begin() + 1, unnumbered);
    for (cheque_row& r : d.cheques) r.hasab = 9;
    store().save(d);
    const db::row_set rows =
        conn().query(QStringLiteral("SELECT check_hasab, radif, hasab FROM nagad_sanad ORDER BY radif"));
    ASSERT_EQ(rows.record_count(), 2);
    EXPECT_EQ(rows.value_at(0, 0).toString(), QStringLiteral("A1"));
    EXPECT_EQ(rows.value_at(0, 1).toInt(), 0);
    EXPECT_EQ(rows.value_at(1, 0).toString(), QStringLiteral("B1"));
    EXPECT_EQ(rows.value_at(1, 1).toInt(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(rows.value_at(i, 2).toLongLong(), 0) << i;
}

// A cheque whose number is corrected keeps its history under the new number, and a move made in
// the same save continues it.
TEST_P(cheque_store_test, a_corrected_cheque_number_takes_the_cheques_history_with_it) {
    save(treasury_test::sample_receipt(1));
    auto l = store().load(cheque_receipt_kind, 1);
    l->document.cheques[0].situation = 2;
    l->document.cheques[0].bank = treasury_test::bank_account;
    store().save(l->document, l->identity);
    l = store().load(cheque_receipt_kind, 1);
    l->document.cheques[0].check_hasab = QStringLiteral("A9");
    store().save(l->document, l->identity);
    EXPECT_EQ(history_codes(1, QStringLiteral("A9")), (std::vector<int>{1, 2}));
    EXPECT_TRUE(history_codes(1, QStringLiteral("A1")).empty());

    l = store().load(cheque_receipt_kind, 1);
    l->document.cheques[0].check_hasab = QStringLiteral("A7");
    l->document.cheques[0].situation = 1;
    l->document.cheques[0].bank = treasury_test::cash_box;
    store().save(l->document, l->identity);
    EXPECT_EQ(history_codes(1, QStringLiteral("A7")), (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(history_codes(1, QStringLiteral("A9")).empty());
    EXPECT_EQ(history_codes(1, QStringLiteral("B1")).size(), 1u);  // the other cheque keeps its own

    // A cheque taken out of the grid keeps its history; one whose row was emptied loses it.
    l = store().load(cheque_receipt_kind, 1);
    ASSERT_EQ(l->document.cheques.size(), 2u);
    l->document.cheques.pop_back();
    store().save(l->document, l->identity);
    EXPECT_EQ(history_codes(1, QStringLiteral("B1")).size(), 1u);
    l = store().load(cheque_receipt_kind, 1);
    ASSERT_EQ(l->document.cheques.size(), 1u);
    l->document.cheques.push_back(treasury_test::sample_receipt(1).cheques[1]);
    l->document.emptied_cheques = {QStringLiteral("A7")};
    l->document.cheques.erase(l->document.cheques.begin());
    store().save(l->document, l->identity);
    EXPECT_TRUE(history_codes(1, QStringLiteral("A7")).empty());
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_situation"), QStringLiteral("check_hasab = 'A7'")), 0);
}

TEST_P(cheque_store_test, settlement_links_keep_only_filled_lines_and_follow_each_save) {
    cheque_document d = treasury_test::sample_receipt(1);
    settlement_link previous_return;
    previous_return.zavlin = QStringLiteral("R9");
    previous_return.amount = core::money::from_rials(90);
    previous_return.year = -1;
    previous_return.no_kharid_zavlin = -1;
    previous_return.number_check = QStringLiteral("A1");
    settlement_link empty_reference;
    empty_reference.amount = core::money::from_rials(5);
    d.links.push_back(previous_return);
    d.links.push_back(empty_reference);
    const save_outcome s = store().save(d);
    auto l = store().load(cheque_receipt_kind, 1);
    ASSERT_EQ(l->document.links.size(), 3u);
    EXPECT_EQ(l->document.links[0], d.links[0]);
    EXPECT_EQ(l->document.links[1], previous_return);
    EXPECT_EQ(l->document.links[2], d.links[1]);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("no_sanad = 7 AND zavlin = '1'")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("zavlin = 'F1'")), 2);  // first invoice

    // A save replaces the links of both kinds; a payment's links stay apart.
    save(treasury_test::sample_payment(1));
    l->document.links = {previous_return};
    store().save(l->document, s.identity);
    EXPECT_EQ(store().links(cheque_receipt_kind, 1), std::vector<settlement_link>{previous_return});
    EXPECT_EQ(store().links(cheque_payment_kind, 1).size(), 1u);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3 AND zavlin = 'R9'")), 2);
}

TEST_P(cheque_store_test, a_payment_takes_its_leaf_number_from_its_account_and_moves_between_its_marks) {
    const save_outcome first = store().save(treasury_test::sample_payment(1));
    const save_outcome second = store().save(treasury_test::sample_payment(2));
    EXPECT_EQ(first.barg, 500);
    EXPECT_EQ(second.barg, 501);
    const auto l = store().load(cheque_payment_kind, 2);
    ASSERT_EQ(l->document.cheques.size(), 1u);
    EXPECT_EQ(l->document.cheques[0].amount.rials(), 6000);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("money_pay = 6000 AND number_check = 'P2'")),
              1);

    state_change ch;
    ch.kind = cheque_payment_kind;
    ch.loaded = second.identity;
    ch.to = 5;
    EXPECT_EQ(refusal_of([&] { store().change_state(ch); }), no_state);
    ch.to = 3;
    ch.date = QStringLiteral("1403/07/02");
    ch.sorat_bank = QStringLiteral("77");
    state_change_outcome out = store().change_state(ch);
    EXPECT_EQ(
        count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("serial = 2 AND vosol = 1 AND situation = 3")), 1);
    ch.loaded = out.identity;
    ch.to = 4;
    out = store().change_state(ch);
    EXPECT_EQ(
        count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("serial = 2 AND vosol = 0 AND situation = 4")), 1);
    store().set_delivered(out.identity, true);
    EXPECT_TRUE(store().load(cheque_payment_kind, 2)->document.tahvil);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_situation")), 0);  // issued cheques keep no history
}

// The leaf number in the box, typed or loaded, is stored as it stands; an empty one (or 0) takes the
// account's highest leaf + 1, or the account's start while no leaf above 0 is stored.
TEST_P(cheque_store_test, a_leaf_number_in_the_box_is_kept_and_an_empty_one_counts_on_from_the_account) {
    auto leaf_of = [&](qint64 serial) {
        return conn()
            .scalar(QStringLiteral("SELECT barg FROM nagad_sanad WHERE company = 1 AND no_sanad = 4 AND serial = ?"),
                    {serial})
            .toLongLong();
    };
    cheque_document typed = treasury_test::sample_payment(1);
    typed.barg = 900;
    EXPECT_EQ(store().save(typed).barg, 900);
    EXPECT_EQ(store().save(treasury_test::sample_payment(2)).barg, 901);
    EXPECT_EQ(leaf_of(1), 900);

    // An edit keeps the leaf it loaded, or the one typed over it.
    auto second = store().load(cheque_payment_kind, 2);
    ASSERT_TRUE(second);
    const save_outcome kept = store().save(second->document, second->identity);
    EXPECT_EQ(kept.barg, 901);
    second->document.barg = 77;
    EXPECT_EQ(store().save(second->document, kept.identity).barg, 77);
    EXPECT_EQ(leaf_of(2), 77);

    // Leaves stored as 0 count as none: the next starts at the account's start number.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET barg = 0 WHERE company = 1 AND no_sanad = 4"));
    EXPECT_EQ(store().save(treasury_test::sample_payment(3)).barg, 500);
    EXPECT_EQ(store().save(treasury_test::sample_payment(4)).barg, 501);
}

// An issued cheque is drawn on the company's account: the drawee bank, branch and account number
// come from that account, whatever the screen sent. Its collection or return carries a date,
// statement and voucher only while it is marked; a save that clears the mark clears them too.
TEST_P(cheque_store_test, an_issued_cheque_takes_its_drawee_from_its_account_and_drops_cleared_marks) {
    cheque_document d = treasury_test::sample_payment(1);
    d.cheques[0].bank_hasab = QStringLiteral("سپه");
    d.cheques[0].situation = 3;
    d.cheques[0].vosol_date = QStringLiteral("1403/07/02");
    d.cheques[0].sorat_bank = QStringLiteral("77");
    d.cheques[0].vosol_hasab = 12;
    const save_outcome first = store().save(d);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"),
                    QStringLiteral("no_sanad = 4 AND bank_hasab = ? AND shoab_hasab = ? AND number_hasab = ? AND "
                                   "situation = 3 AND vosol = 1 AND sorat_bank = '77' AND vosol_hasab = 12"),
                    {QStringLiteral("ملي"), QStringLiteral("بازار"), QStringLiteral("200")}),
              1);
    d.cheques[0].situation = 0;  // neither collected nor returned any more
    store().save(d, first.identity);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"),
                    QStringLiteral("no_sanad = 4 AND situation = 0 AND vosol = 0 AND sorat_bank = '' AND "
                                   "vosol_hasab = 0 AND vosol_date = ? AND shoab_hasab = ?"),
                    {QStringLiteral("    /  /  "), QStringLiteral("بازار")}),
              1);
}

// The usage log names the save of a final document by a user who may change final documents.
TEST_P(cheque_store_test, the_usage_log_names_the_update_of_a_final_document) {
    struct case_ {
        bool final_stored;
        bool may_change_final;
        const char* word;
    } const cases[] = {{true, true, "بروزآوري قطعي"}, {false, true, "بروزآوري"}, {false, false, "بروزآوري"}};
    qint64 seed = 0;
    for (const case_& k : cases) {
        cheque_document d = treasury_test::sample_payment(int(++seed));
        const save_outcome first = store().save(d);
        documents::document_identity loaded = first.identity;
        if (k.final_stored) {
            conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '1' WHERE no_sanad = 4 AND serial = ?"),
                        {first.serial});
            loaded = documents::read_document_identity(conn(), cheque_document_kind(cheque_payment_kind), 1,
                                                       first.serial);
            d.final = 1;
        }
        conn().exec(QStringLiteral("DELETE FROM nagad_carbar_control"));
        cheque_save_options o;
        o.may_change_final = k.may_change_final;
        store().save(d, loaded, o);
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ?"),
                        {QString::fromUtf8(k.word)}),
                  1)
            << k.word << " " << k.final_stored;
    }
}

TEST_P(cheque_store_test, a_delete_renumbers_later_documents_their_history_and_leaf_numbers) {
    for (int seed = 1; seed <= 3; ++seed) save(treasury_test::sample_receipt(seed));
    save(treasury_test::sample_payment(1));
    store().remove(cheque_receipt_kind, store().identity(cheque_receipt_kind, 2));
    EXPECT_EQ(store().last_serial(cheque_receipt_kind), 2);
    const auto moved_doc = store().load(cheque_receipt_kind, 2);
    ASSERT_TRUE(moved_doc);
    EXPECT_EQ(moved_doc->document.cheques[0].check_hasab, QStringLiteral("A3"));
    EXPECT_EQ(moved_doc->document.barg, 2);
    EXPECT_EQ(history_codes(2, QStringLiteral("A3")), std::vector<int>{1});
    EXPECT_EQ(store().links(cheque_receipt_kind, 2).front().zavlin, QStringLiteral("F3"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_situation"), QStringLiteral("check_hasab LIKE '%2'")), 0);
    EXPECT_EQ(store().links(cheque_payment_kind, 1).size(), 1u);  // the payment is untouched
    // The document on another screen was deleted under it: its identity no longer holds.
    EXPECT_EQ(refusal_of([&] { store().remove(cheque_receipt_kind, moved_doc->identity); }), QString());
    EXPECT_EQ(refusal_of([&] { store().remove(cheque_receipt_kind, moved_doc->identity); }), moved);
}

// A final document needs the right over final documents to be deleted; a marked one stays under
// the approval lock; an issued cheque with a voucher stays for a clerk barred from changing
// documents tied to vouchers. Each refusal leaves the document.
TEST_P(cheque_store_test, a_final_marked_or_posted_document_is_refused_its_delete) {
    const QString tail = QStringLiteral(" .... حذف امكان پذير نيست ");
    const QString final_text = QStringLiteral(" سند قطعي شده ميباشد") + tail;
    const QString marked_text = QStringLiteral(" سند تاييد كنترل شده است") + tail;
    const QString posted_text = QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است") + tail +
                                QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    struct delete_case {
        const char* what;
        int kind;
        const char* change;  // made to the stored document
        bool final_right, lock, no_linked_changes;
        QString refused;
    } const cases[] = {
        {"final, without the right", cheque_receipt_kind, "\"final\" = '1'", false, false, false, final_text},
        {"final, with the right", cheque_receipt_kind, "\"final\" = '1'", true, false, false, {}},
        {"final payment, without the right", cheque_payment_kind, "\"final\" = '1'", false, false, false, final_text},
        {"marked under the lock", cheque_receipt_kind, "control_green = 1", true, true, false, marked_text},
        {"marked, no lock", cheque_receipt_kind, "control_red = 1", true, false, false, {}},
        {"posted payment, barred", cheque_payment_kind, "hasab = 55", true, false, true, posted_text},
        {"collection posted, barred", cheque_payment_kind, "vosol_hasab = 56", true, false, true, posted_text},
        {"posted receipt, barred", cheque_receipt_kind, "hasab = 55", true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad"));
        save(c.kind == cheque_receipt_kind ? treasury_test::sample_receipt(1) : treasury_test::sample_payment(1));
        conn().exec(QStringLiteral("UPDATE nagad_sanad SET %1").arg(QLatin1String(c.change)));
        conn().exec(QStringLiteral("UPDATE nagad_setup SET control_green = ? WHERE company = 1"), {c.lock ? 1 : 0});
        treasury_context x = treasury_test::context(conn(), &vouchers);
        QSet<QString> rights{QStringLiteral("MENU_NAGAD_DELETEABLE")};
        if (c.final_right) rights << QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL");
        x.rights = rights_guard(rights);
        cheque_store s(x);
        s.set_no_linked_changes(c.no_linked_changes);
        EXPECT_EQ(s.delete_refusal(c.kind, 1), c.refused);
        EXPECT_EQ(refusal_of([&] { s.remove(c.kind, s.identity(c.kind, 1)); }), c.refused);
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")) > 0, !c.refused.isEmpty());
    }
}

// A save after another user's delete: the document moved down by the delete of an earlier one is
// saved where it stands now; one deleted itself is stored as new only when the clerk says yes.
TEST_P(cheque_store_test, a_save_after_another_users_delete_follows_the_document_or_asks_to_store_it_anew) {
    const QString question = QStringLiteral(
        " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... "
        "ادامه ");
    for (int seed = 1; seed <= 3; ++seed) save(treasury_test::sample_payment(seed));
    auto third = store().load(cheque_payment_kind, 3);
    ASSERT_TRUE(third);
    store().remove(cheque_payment_kind, store().identity(cheque_payment_kind, 1));
    const qint64 leaf_now = store().load(cheque_payment_kind, 2)->document.barg;
    EXPECT_EQ(leaf_now, third->document.barg - 1);  // later leaf numbers of the account moved down
    third->document.babat = QStringLiteral("پس از حذف");
    std::vector<QString> asked;
    const auto answer = [&](bool yes) {
        return [&asked, yes](const QString& q) {
            asked.push_back(q);
            return yes;
        };
    };
    const save_outcome moved = store().save(third->document, third->identity, {}, answer(false));
    EXPECT_EQ(moved.serial, 2);
    EXPECT_EQ(moved.barg, leaf_now);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4")), 2);

    // The clerk's copy of document 2 after another user deleted it.
    store().remove(cheque_payment_kind, moved.identity);
    EXPECT_EQ(store().save(third->document, moved.identity, {}, answer(false)).serial, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4")), 1);
    EXPECT_EQ(store().save(third->document, moved.identity).serial, 0);  // nobody to ask
    const save_outcome anew = store().save(third->document, moved.identity, {}, answer(true));
    EXPECT_EQ(anew.serial, 2);
    EXPECT_EQ(asked, std::vector<QString>(2, question));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4 AND babat = ?"),
                    {QStringLiteral("پس از حذف")}),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("درج")}),
              4);
}

// The only cheque payment deleted by another user and saved again as new takes serial 1: the
// first serial of the settings starts a document begun as new, not one saved anew.
TEST_P(cheque_store_test, the_only_document_saved_anew_after_its_delete_takes_serial_one) {
    conn().exec(QStringLiteral("UPDATE nagad_setup SET pay_check = 500 WHERE company = 1"));
    EXPECT_EQ(save(treasury_test::sample_payment(1)), 500);
    auto shown = store().load(cheque_payment_kind, 500);
    ASSERT_TRUE(shown);
    store().remove(cheque_payment_kind, shown->identity);
    const save_outcome anew = store().save(shown->document, shown->identity, {}, [](const QString&) { return true; });
    EXPECT_EQ(anew.serial, 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4 AND serial = 1")), 1);
}

TEST_P(cheque_store_test, batch_finalisation_marks_the_documents_of_a_period_in_one_unit_of_work) {
    for (int seed = 1; seed <= 3; ++seed) save(treasury_test::sample_receipt(seed));  // dated 05/02 .. 05/04
    save(treasury_test::sample_payment(1));
    EXPECT_EQ(store().finalise_range(cheque_receipt_kind),
              std::make_pair(QStringLiteral("1403/05/02"), QStringLiteral("1403/05/04")));
    EXPECT_EQ(refusal_of([&] {
                  store().finalise(cheque_receipt_kind, QStringLiteral("1403/05/04"), QStringLiteral("1403/05/03"));
              }),
              QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + "\n\n" +
                  QStringLiteral(" لطفا تصحيح نماييد "));
    const int log_before = count(conn(), QStringLiteral("nagad_sanad_save"));
    EXPECT_EQ(store().finalise(cheque_receipt_kind, QStringLiteral("1403/05/02"), QStringLiteral("1403/05/03")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save")), log_before + 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ?"),
                    {QStringLiteral("قطعي نمودن")}),
              1);
    EXPECT_EQ(store().load(cheque_receipt_kind, 2)->document.final, 1);
    EXPECT_EQ(store().load(cheque_receipt_kind, 3)->document.final, 0);
    EXPECT_EQ(store().load(cheque_payment_kind, 1)->document.final, 0);
    EXPECT_EQ(store().finalise_range(cheque_receipt_kind).first, QStringLiteral("1403/05/03"));

    // A failure at its last statement leaves no document final and no action-log row.
    treasury_test::refuse_usage_log(conn());
    EXPECT_ANY_THROW(store().finalise(cheque_receipt_kind, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31")));
    EXPECT_EQ(store().load(cheque_receipt_kind, 3)->document.final, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save")), log_before + 2);
}

// Issued cheques are logged once a cheque row not yet final: a document holding two such rows
// (as a peer may store them) gets two action-log rows; received cheques once a document.
TEST_P(cheque_store_test, batch_finalisation_logs_each_issued_cheque_row) {
    save(treasury_test::sample_payment(1));
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET radif = 0 WHERE no_sanad = 4"));
    cheque_document second = treasury_test::sample_payment(2);
    save(second);
    // The second document's row joins the first as its second cheque.
    conn().exec(
        QStringLiteral("UPDATE nagad_sanad SET serial = 1, radif = 1, \"date\" = '1403/05/02' "
                       "WHERE no_sanad = 4 AND serial = 2"));
    save(treasury_test::sample_receipt(1));  // two cheque rows, one document
    const auto logged = [&](int code) {
        return count(conn(), QStringLiteral("nagad_sanad_save"), QStringLiteral("no_sanad = ? AND amal = ?"),
                     {code, QStringLiteral("قطعي")});
    };
    EXPECT_EQ(store().finalise(cheque_payment_kind, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31")), 1);
    EXPECT_EQ(logged(5), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4 AND \"final\" = '1'")), 2);
    EXPECT_EQ(store().finalise(cheque_receipt_kind, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31")), 1);
    EXPECT_EQ(logged(4), 1);
}

TEST_P(cheque_store_test, pictures_are_kept_replaced_and_removed_without_gaps) {
    const save_outcome s = store().save(treasury_test::sample_payment(1));
    const QByteArray a("AAA"), b("BBB"), c2("CCC");
    EXPECT_EQ(store().keep_picture(cheque_payment_kind, s.identity, 0, a, false), 1);
    EXPECT_EQ(store().keep_picture(cheque_payment_kind, s.identity, 0, b, false), 2);
    EXPECT_EQ(store().keep_picture(cheque_payment_kind, s.identity, 0, c2, false), 3);
    EXPECT_EQ(store().keep_picture(cheque_payment_kind, s.identity, 2, QByteArray("B2"), false), 2);
    store().remove_picture(cheque_payment_kind, s.identity, 1, false);
    EXPECT_EQ(store().pictures(cheque_payment_kind, 1), (std::vector<QByteArray>{QByteArray("B2"), c2}));
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 5 AND radif = 2")), 1);
    // The rows name no user: their `person` keeps its default.
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 5 AND person = ''")), 2);
    EXPECT_TRUE(store().pictures(cheque_receipt_kind, 1).empty());

    // A final document keeps its pictures unless the user may change final documents.
    store().finalise(cheque_payment_kind, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"));
    const auto final_identity = store().identity(cheque_payment_kind, 1);
    EXPECT_EQ(refusal_of([&] { store().remove_picture(cheque_payment_kind, final_identity, 1, false); }),
              QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    store().remove_picture(cheque_payment_kind, final_identity, 1, true);
    EXPECT_EQ(store().pictures(cheque_payment_kind, 1), std::vector<QByteArray>{c2});
}

TEST_P(cheque_store_test, due_list_gives_the_received_cheques_of_a_period_by_due_date) {
    cheque_document d = treasury_test::sample_receipt(1);
    d.cheques[1].resead_date = QStringLiteral("1403/07/01");
    save(d);
    save(treasury_test::sample_payment(1));
    const auto list = store().due_list(QStringLiteral("1403/06/01"), QStringLiteral("1403/06/31"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].check_hasab, QStringLiteral("A1"));
    EXPECT_EQ(list[0].amount.rials(), 1000);
}

// A cheque with three history rows: the voucher numbers are written with one usage-log row; the
// middle row is removed and the later one closes the gap; the newest row is refused; and a
// removal whose usage-log row fails leaves every history row as it was.
TEST_P(cheque_store_test, history_rows_take_voucher_numbers_and_lose_a_middle_row_in_one_unit) {
    cheque_document d = treasury_test::sample_receipt(1);
    d.cheques.resize(1);
    d.links.clear();
    const qint64 serial = save(d);
    auto loaded = store().load(cheque_receipt_kind, serial);
    ASSERT_TRUE(loaded);
    d.cheques[0].situation = 2;
    d.cheques[0].bank = treasury_test::bank_account;
    loaded = store().load(cheque_receipt_kind, store().save(d, loaded->identity).serial);
    d.cheques[0].situation = 3;
    d.cheques[0].situation_date = QStringLiteral("1403/06/10");
    loaded = store().load(cheque_receipt_kind, store().save(d, loaded->identity).serial);
    ASSERT_EQ(history_codes(serial, QStringLiteral("A1")), (std::vector<int>{1, 2, 3}));

    const int audits = count(conn(), QStringLiteral("nagad_carbar_control"));
    store().set_history_vouchers(loaded->identity, QStringLiteral("A1"), {{1, 11}, {2, 0}, {3, 33}});
    const auto rows = store().history(serial, QStringLiteral("A1"));
    EXPECT_EQ(rows[0].hasab, 11);
    EXPECT_EQ(rows[1].hasab, 0);
    EXPECT_EQ(rows[2].hasab, 33);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control")), audits + 1);

    EXPECT_EQ(refusal_of([&] { store().remove_history_row(loaded->identity, QStringLiteral("A1"), 3); }),
              QStringLiteral(" حذف آخرين وضعيت امکان پذير نيست "));
    EXPECT_EQ(history_codes(serial, QStringLiteral("A1")), (std::vector<int>{1, 2, 3}));

    {
        treasury_test::refuse_usage_log(conn());
        EXPECT_ANY_THROW(store().remove_history_row(loaded->identity, QStringLiteral("A1"), 2));
        EXPECT_EQ(history_codes(serial, QStringLiteral("A1")), (std::vector<int>{1, 2, 3}));
        conn().exec(QStringLiteral("DROP TABLE nagad_carbar_control"));
        conn().exec(
            QStringLiteral("CREATE TABLE nagad_carbar_control (datetime varchar(30), serial int, name varchar(50), "
                           "amal varchar(20), attach varchar(500), company int)"));
    }
    store().remove_history_row(loaded->identity, QStringLiteral("A1"), 2);
    const auto after = store().history(serial, QStringLiteral("A1"));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].code, 1);
    EXPECT_EQ(after[1].code, 3);
    EXPECT_EQ(after[1].radif, 2);
    EXPECT_EQ(after[1].hasab, 33);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = 'حذف'")), 1);

    // A document deleted and renumbered by another user is not touched by a stale screen.
    documents::document_identity stale = loaded->identity;
    stale.serial = serial + 1;
    EXPECT_EQ(refusal_of([&] { store().set_history_vouchers(stale, QStringLiteral("A1"), {{1, 5}}); }), moved);
}

// The delivery mark and the history tools write only for a user who holds their right, whatever
// the screen enabled; a refused write changes nothing.
TEST_P(cheque_store_test, the_marks_and_history_tools_are_written_only_under_their_rights) {
    cheque_document receipt = treasury_test::sample_receipt(1);
    receipt.cheques.resize(1);
    receipt.links.clear();
    const qint64 received = save(receipt);
    auto loaded = store().load(cheque_receipt_kind, received);
    receipt.cheques[0].situation = 2;
    receipt.cheques[0].bank = treasury_test::bank_account;
    loaded = store().load(cheque_receipt_kind, store().save(receipt, loaded->identity).serial);
    cheque_document payment = treasury_test::sample_payment(1);
    payment.links.clear();
    const auto issued = store().load(cheque_payment_kind, save(payment));
    ASSERT_TRUE(loaded && issued);
    struct case_ {
        const char* what;
        const char* right;  // the right the write needs, taken from an otherwise full set
        std::function<void(cheque_store&)> write;
    };
    const case_ cases[] = {
        {"delivery", "MENU_NAGAD_UPDATEABLE", [&](cheque_store& s) { s.set_delivered(issued->identity, true); }},
        {"history vouchers", "MENU_NAGAD_ARTABAT_UPDATEABLE",
         [&](cheque_store& s) { s.set_history_vouchers(loaded->identity, QStringLiteral("A1"), {{1, 11}}); }},
        {"history row", "MENU_NAGAD_UPDATEABLE",
         [&](cheque_store& s) { s.remove_history_row(loaded->identity, QStringLiteral("A1"), 1); }},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        treasury::treasury_context ctx = treasury_test::context(conn(), &vouchers);
        QSet<QString> rights;
        for (const char* r : {"MENU_NAGAD_UPDATEABLE", "MENU_NAGAD_DELETEABLE", "MENU_NAGAD_ARTABAT_UPDATEABLE",
                              "MENU_NAGAD_UPDATEABLE_FINAL"})
            if (QLatin1String(r) != QLatin1String(c.right)) rights.insert(QLatin1String(r));
        ctx.rights = rights_guard(rights);
        cheque_store without(ctx);
        EXPECT_FALSE(refusal_of([&] { c.write(without); }).isEmpty());
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("tahvil = 1")), 0);
        EXPECT_EQ(history_codes(received, QStringLiteral("A1")), (std::vector<int>{1, 2}));
        EXPECT_EQ(store().history(received, QStringLiteral("A1"))[0].hasab, 0);
    }
}

// The currency amount, kind and rate of a cheque document are kept exactly.
TEST_P(cheque_store_test, a_cheque_document_keeps_its_currency_amount_and_rate_exactly) {
    for (const int kind : {cheque_receipt_kind, cheque_payment_kind}) {
        cheque_document d =
            kind == cheque_receipt_kind ? treasury_test::sample_receipt(2) : treasury_test::sample_payment(2);
        d.no_dollar = QStringLiteral("يورو");
        d.dollar = *core::quantity::parse(QStringLiteral("1234.25"));
        d.dollar_change = *core::quantity::parse(QStringLiteral("415000"));
        const qint64 serial = save(d);
        const auto l = store().load(kind, serial);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->document.dollar.format(2, false), QStringLiteral("1234.25")) << kind;
        EXPECT_EQ(l->document.dollar_change.format(0, false), QStringLiteral("415000")) << kind;
        EXPECT_EQ(l->document.no_dollar.trimmed(), QStringLiteral("يورو")) << kind;
    }
}

// The treasury list finds cheque documents (one row per cheque) by the cheque filters, with the
// state's name and the amount total.
TEST_P(cheque_store_test, the_search_list_finds_cheques_by_their_own_filters) {
    save(treasury_test::sample_receipt(1));  // A1 in the cash box, B1 sent for collection
    cheque_document endorsed = treasury_test::sample_receipt(2);
    endorsed.cheques[1].situation = 7;
    endorsed.cheques[1].person_trans = QStringLiteral("1001");
    endorsed.cheques[1].bank = treasury_test::cash_box;
    endorsed.cheques[1].bank_hasab = QStringLiteral("سپه");
    endorsed.cheques[1].out_of_city = true;
    save(endorsed);
    save(treasury_test::sample_payment(1));
    cheque_document delivered = treasury_test::sample_payment(2);
    delivered.tahvil = true;
    delivered.hamel = true;
    save(delivered);
    cash_store lists(treasury_test::context(conn()));
    struct search_case {
        const char* what;
        int kind;
        std::function<void(cash_search&)> set;
        QStringList cheques;
    };
    const search_case cases[] = {
        {"every received cheque", cheque_receipt_kind, [](cash_search&) {}, {"A1", "B1", "A2", "B2"}},
        {"by state", cheque_receipt_kind, [](cash_search& f) { f.situation = 2; }, {"B1"}},
        {"by part of the number",
         cheque_receipt_kind,
         [](cash_search& f) { f.check_hasab = QStringLiteral("2"); },
         {"A2", "B2"}},
        {"by drawee bank", cheque_receipt_kind, [](cash_search& f) { f.bank_hasab = QStringLiteral("سپه"); }, {"B2"}},
        {"out of city", cheque_receipt_kind, [](cash_search& f) { f.out_of_city = true; }, {"B2"}},
        {"by endorsee", cheque_receipt_kind, [](cash_search& f) { f.person_trans = QStringLiteral("1001"); }, {"B2"}},
        {"by due range",
         cheque_receipt_kind,
         [](cash_search& f) {
             f.due_from = QStringLiteral("1403/06/10");
             f.due_to = QStringLiteral("1403/06/10");
         },
         {"A1", "B1", "A2", "B2"}},
        {"a number typed as a pattern matches literally",
         cheque_receipt_kind,
         [](cash_search& f) { f.check_hasab = QStringLiteral("%"); },
         {}},
        {"issued by number range",
         cheque_payment_kind,
         [](cash_search& f) {
             f.check_from = QStringLiteral("P2");
             f.check_to = QStringLiteral("P9");
         },
         {"P2"}},
        {"delivered", cheque_payment_kind, [](cash_search& f) { f.tahvil = cash_search::state::yes; }, {"P2"}},
        {"not delivered", cheque_payment_kind, [](cash_search& f) { f.tahvil = cash_search::state::no; }, {"P1"}},
        {"bearer only", cheque_payment_kind, [](cash_search& f) { f.hamel = true; }, {"P2"}},
    };
    for (const search_case& c : cases) {
        cash_search f;
        c.set(f);
        const cash_search_result found = lists.search(c.kind, f);
        QStringList cheques;
        core::money sum;
        for (int i = 0; i < found.rows.record_count(); ++i) {
            cheques << found.rows.value_at(i, QStringLiteral("check_hasab")).toString().trimmed();
            sum += core::money::from_rials(found.rows.value_at(i, QStringLiteral("money")).toLongLong());
        }
        EXPECT_EQ(cheques, c.cheques) << c.what;
        EXPECT_EQ(found.total, sum) << c.what;
    }
    const cash_search_result states = lists.search(cheque_receipt_kind, {});
    EXPECT_EQ(states.rows.value_at(1, QStringLiteral("situation_name")).toString(), QStringLiteral("در جريان وصول"));
    EXPECT_EQ(states.rows.value_at(3, QStringLiteral("situation_name")).toString(), QStringLiteral("واگذارشده"));
    EXPECT_EQ(states.rows.value_at(0, QStringLiteral("bank_name")).toString(), QStringLiteral("1,صندوق"));
    // The screens' account list keeps an empty branch in its place.
    bool listed = false;
    for (const account_choice& a : store().accounts()) listed = listed || a.text == QStringLiteral("1,,صندوق");
    EXPECT_TRUE(listed);
}

TEST_P(cheque_store_test, accounts_that_differ_only_by_an_empty_part_read_and_resolve_apart) {
    // The cash box is number "1", no branch, name "صندوق"; a bank account numbered "1" on a branch
    // named "صندوق" without a name of its own, and a second account with the bank account's parts.
    const QString bank = QStringLiteral(
        "INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, company) VALUES (?, ?, ?, ?, ?, 1)");
    conn().exec(bank, {qint64(7), QString(), QStringLiteral(" صندوق "), QStringLiteral("1"), 1});
    conn().exec(bank, {qint64(8), QStringLiteral("ملت"), QStringLiteral("مرکزي"), QStringLiteral("100"), 1});
    const std::vector<account_choice> accounts = store().accounts();
    QMap<qint64, QString> texts;
    for (const account_choice& a : accounts) texts[a.serial] = a.text;
    EXPECT_EQ(texts.value(treasury_test::cash_box), QStringLiteral("1,,صندوق"));
    EXPECT_EQ(texts.value(7), QStringLiteral("1,صندوق,"));
    const struct {
        const char* text;
        qint64 serial;  // 0 none given, -1 no single account
    } cases[] = {
        {"1,,صندوق", treasury_test::cash_box},
        {" 1,,صندوق ", treasury_test::cash_box},
        {"1,صندوق,", 7},
        {"1,صندوق", -1},           // the shorter text names neither
        {"100,مرکزي,ملت", -1},     // two accounts read alike: neither is taken
        {"200,بازار,ملي", treasury_test::paying_account},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(account_serial_of(accounts, QString::fromUtf8(c.text)), c.serial) << c.text;

    // A cheque saved on the look-alike account loads on that account.
    cheque_document d = treasury_test::sample_receipt(1);
    d.cheques.resize(1);
    d.cheques[0].situation = 2;
    d.cheques[0].bank = account_serial_of(accounts, texts.value(7));
    const qint64 serial = save(d);
    const auto loaded = store().load(cheque_receipt_kind, serial);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->document.cheques[0].bank, 7);
}

TEST_P(cheque_store_test, a_passed_on_cheque_loads_with_its_endorsees_name) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES "
                               "('3003', ' رضايي ', 'علي', '', 1)"));
    const struct {
        const char* endorsee;
        const char* name;
    } cases[] = {{"3003", "رضايي علي"}, {"1001", "نمونه"}, {"9999", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endorsee);
        cheque_document d = treasury_test::sample_receipt(1);
        d.cheques.resize(1);
        d.cheques[0].check_hasab = QStringLiteral("E") + QString::fromLatin1(c.endorsee);
        d.cheques[0].situation = 7;
        d.cheques[0].person_trans = QString::fromLatin1(c.endorsee);
        d.cheques[0].babat_trans = QStringLiteral("واگذاري");
        const qint64 serial = save(d);
        const auto loaded = store().load(cheque_receipt_kind, serial);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->document.cheques[0].person_trans, QString::fromLatin1(c.endorsee));
        EXPECT_EQ(loaded->document.cheques[0].person_name, QString::fromUtf8(c.name));
    }
}

ZAVLIN_BOTH_BACKENDS(cheque_store_test);

}  // namespace

TEST_P(cheque_store_test, a_confined_cashier_finds_saves_and_deletes_only_the_cheques_of_his_account) {
    // Receipts 1 and 3 received at the cash box, 2 at the bank account; payment 1 on the paying
    // account, payment 2 on the bank account.
    for (int seed = 1; seed <= 3; ++seed) {
        cheque_document d = treasury_test::sample_receipt(seed);
        d.pos = seed == 2 ? treasury_test::bank_account : treasury_test::cash_box;
        save(d);
    }
    save(treasury_test::sample_payment(1));
    cheque_document other_payment = treasury_test::sample_payment(2);
    other_payment.cheques.front().bank = treasury_test::bank_account;
    save(other_payment);

    const QString user = QStringLiteral("صندوقدار");
    const QString pos = QStringLiteral(
        "INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company, active) VALUES (?, ?, ?, 1, 0)");
    cash_store cash(treasury_test::context(conn()));
    // The cheque kinds are written with either kaf; a control of the cash kinds is not theirs.
    conn().exec(pos, {QStringLiteral("دريافت نقدي"), user, treasury_test::bank_account});
    EXPECT_FALSE(cash.scope_of(cheque_receipt_kind, user).any());
    conn().exec(pos, {QStringLiteral(" دريافت چك "), user, treasury_test::cash_box});
    conn().exec(pos, {QStringLiteral("پرداخت چک"), user, treasury_test::paying_account});
    const cash_scope receipts = cash.scope_of(cheque_receipt_kind, user);
    const cash_scope payments = cash.scope_of(cheque_payment_kind, user);
    EXPECT_EQ(receipts.bank, treasury_test::cash_box);
    EXPECT_EQ(payments.bank, treasury_test::paying_account);

    cheque_store confined = store();
    confined.set_scope(receipts);
    EXPECT_EQ(confined.first_serial(cheque_receipt_kind), 1);
    EXPECT_EQ(confined.serial_after(cheque_receipt_kind, 1), 3);
    EXPECT_EQ(confined.serial_before(cheque_receipt_kind, 3), 1);
    EXPECT_EQ(confined.last_serial(cheque_receipt_kind), 3);
    EXPECT_FALSE(confined.load(cheque_receipt_kind, 2));  // the other cashier's: not shown
    EXPECT_EQ(confined.serial_of_barg(cheque_receipt_kind, treasury_test::cash_box, 2), 3);
    EXPECT_FALSE(confined.serial_of_barg(cheque_receipt_kind, treasury_test::bank_account, 1));
    cash.set_scope(receipts);
    EXPECT_EQ(cash.search(cheque_receipt_kind, {}).rows.record_count(), 4);  // two cheques each

    // Another cashier's document is refused, and so is a new one on another account.
    const documents::document_identity theirs = store().identity(cheque_receipt_kind, 2);
    const QString missing = QStringLiteral(" اين شماره سند وجود ندارد ");
    EXPECT_EQ(refusal_of([&] { confined.save(treasury_test::sample_receipt(2), theirs); }), missing);
    EXPECT_EQ(refusal_of([&] { confined.remove(cheque_receipt_kind, theirs); }), missing);
    cheque_document elsewhere = treasury_test::sample_receipt(4);
    elsewhere.pos = treasury_test::bank_account;
    EXPECT_EQ(refusal_of([&] { confined.save(elsewhere); }),
              QStringLiteral(" حساب مشخص نشده است ..... حساب بايد مشخص گردد "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3 AND serial = 2")), 2);
    // His own document is saved and deleted as usual.
    confined.save(treasury_test::sample_receipt(5), store().identity(cheque_receipt_kind, 3));
    confined.remove(cheque_receipt_kind, store().identity(cheque_receipt_kind, 3));
    EXPECT_EQ(store().last_serial(cheque_receipt_kind), 2);

    // The payments are confined by their bank account.
    cheque_store paying = store();
    paying.set_scope(payments);
    EXPECT_TRUE(paying.load(cheque_payment_kind, 1));
    EXPECT_FALSE(paying.load(cheque_payment_kind, 2));
    EXPECT_EQ(paying.last_serial(cheque_payment_kind), 1);

    // The seller control adds the centre.
    conn().exec(QStringLiteral("INSERT INTO nagad_control_center (carbar, center, company, active) VALUES (?, '02', 1, 0)"),
                {user});
    confined.set_scope(cash.scope_of(cheque_receipt_kind, user));
    EXPECT_FALSE(confined.first_serial(cheque_receipt_kind));  // no document of centre 02
    EXPECT_EQ(refusal_of([&] { confined.save(treasury_test::sample_receipt(6)); }),
              QStringLiteral(" مرکز مشخص نشده است ..... مرکز بايد مشخص گردد "));
}

TEST_P(cheque_store_test, the_date_order_setting_keeps_the_dates_of_a_kind_in_order_within_the_users_scope) {
    // Receipts 1 and 3 at the cash box, 2 and 4 at the bank account.
    const char* dates[] = {"1403/05/10", "1403/05/20", "1403/05/25", "1403/05/28"};
    auto receipt = [&](int serial, const QString& date) {
        cheque_document d = treasury_test::sample_receipt(serial);
        d.pos = serial % 2 == 1 ? treasury_test::cash_box : treasury_test::bank_account;
        d.date = date;
        for (cheque_row& r : d.cheques) r.situation_date = date;
        return d;
    };
    for (int serial = 1; serial <= 4; ++serial) save(receipt(serial, QString::fromLatin1(dates[serial - 1])));
    conn().exec(QStringLiteral("UPDATE nagad_setup SET control_date = 1 WHERE company = 1"));

    const QString tail = QStringLiteral(" ... ترتيب تاريخ بايد رعايت گردد.. ");
    const QString before_last = QStringLiteral(" تاريخ سند از تاريخ آخرين سند ثبت شده كوچکتر ميباشد") + tail;
    const QString earlier_later = QStringLiteral(" تاريخ سند قبلي بزرگتر ميباشد") + tail;
    const QString later_earlier = QStringLiteral(" تاريخ سند بعدي كوچکتر ميباشد") + tail;
    struct step {
        bool confined;  // the cashier of the cash box
        int serial;     // 0: a new document at the cash box
        const char* date;
        QString refused;  // empty: saved
    };
    const step steps[] = {
        {false, 0, "1403/05/27", before_last},    // the last document (4) is dated 05/28
        {true, 0, "1403/05/26", {}},              // the last of his scope (3) is dated 05/25: saved as 5
        {false, 2, "1403/05/09", earlier_later},  // document 1 is dated 05/10
        {false, 2, "1403/05/26", later_earlier},  // document 3 is dated 05/25
        {false, 2, "1403/05/15", {}},
        {false, 3, "1403/05/12", earlier_later},  // document 2 is dated 05/15 now
        {true, 3, "1403/05/12", {}},              // within his scope document 1 comes before it
        {true, 1, "1403/05/01", {}},              // the first of his scope has no earlier bound
        {true, 1, "1403/05/13", later_earlier},   // document 3 is dated 05/12
    };
    for (const step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(s.confined).arg(s.serial).arg(QString::fromLatin1(s.date)).toStdString());
        cheque_store st = store();
        if (s.confined) st.set_scope(cash_scope{treasury_test::cash_box, {}});
        const cheque_document d = receipt(s.serial == 0 ? 1 : s.serial, QString::fromLatin1(s.date));
        const documents::document_identity loaded =
            s.serial == 0 ? documents::document_identity{} : store().identity(cheque_receipt_kind, s.serial);
        try {
            st.save(d, loaded);
            EXPECT_TRUE(s.refused.isEmpty());
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), s.refused);
            EXPECT_EQ(r.focus(), QStringLiteral("mdate"));
        }
    }
    EXPECT_EQ(store().last_serial(cheque_receipt_kind), 5);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3 AND serial = 1 AND \"date\" = '1403/05/01'")), 2);

    // The payments keep their own order; without the setting any date is taken.
    save(treasury_test::sample_payment(20));  // dated 05/21
    cheque_document early = treasury_test::sample_payment(9);
    EXPECT_EQ(refusal_of([&] { store().save(early); }), before_last);
    conn().exec(QStringLiteral("UPDATE nagad_setup SET control_date = 0 WHERE company = 1"));
    EXPECT_EQ(store().save(early).serial, 2);
}

TEST_P(cheque_store_test, a_user_barred_from_linked_changes_may_not_save_an_issued_cheque_with_both_vouchers) {
    const QString barred = QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره امكان پذير نيست ") +
                           QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    struct case_row {
        bool no_linked_changes;
        qint64 hasab, vosol_hasab;
        bool refused;
    };
    const case_row cases[] = {
        {true, 5, 6, true}, {true, 5, 0, false}, {true, 0, 6, false}, {false, 5, 6, false}};
    int saved = 0;
    for (const case_row& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.no_linked_changes).arg(c.hasab).arg(c.vosol_hasab).toStdString());
        cheque_document d = treasury_test::sample_payment(1);
        d.cheques.front().hasab = c.hasab;
        d.cheques.front().vosol_hasab = c.vosol_hasab;
        cheque_store st = store();
        st.set_no_linked_changes(c.no_linked_changes);
        EXPECT_EQ(refusal_of([&] { st.save(d); }), c.refused ? barred : QString());
        if (!c.refused) ++saved;
        // The screen's check before the others gives the same answer.
        EXPECT_EQ(refusal_of([&] { check_linked_vouchers(d, c.no_linked_changes); }), c.refused ? barred : QString());
    }
    EXPECT_EQ(store().last_serial(cheque_payment_kind), saved);
    // A received document has no such pair of vouchers.
    cheque_document r = treasury_test::sample_receipt(1);
    for (cheque_row& row : r.cheques) row.hasab = 5;
    EXPECT_EQ(refusal_of([&] { check_linked_vouchers(r, true); }), QString());
}
