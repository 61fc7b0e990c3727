// The customer request store on SQLite and PostgreSQL beyond the document contract (which covers
// numbering under concurrent saves, a failing save and renumbering): the rows a save writes and the
// first serial, the checks in their order, the delete moving every row that points at a request,
// the picture and marks written at once, the batch finalisation, issuing pro-formas (and a failing
// issue leaving nothing), the search's strict number reading, and the lines' arithmetic.

#include "sales/sale_request_store.h"

#include <functional>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_request_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "platform/db/value_text.h"
#include "reports/described/request_book/sale_book_request_query.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_request_rules.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The texts of the messages, as the user sees them.
const QString approved_no_save = QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  ");
// These texts are compared whole, so the leading and trailing blanks, the dots and the spelling of
// each letter count. A change in the store's wording has to be made here too.
const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست  ");
const QString controlled_no_save = QStringLiteral(" سند تاييد كنترل شده است .... ثبت تغييرات امكان پذير نيست ");
const QString no_person = QStringLiteral(
    " نام درخواست كننده و يا واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست  ");
const QString no_date = QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست  ");
const QString no_center = QStringLiteral(" نام مرکز فروش مشخص نشده است ..... ثبت امكان پذير نيست ");
// The line number and the bare carriage return are part of the text. The case that expects this
// message spoils lines[1], the second line.
const QString bad_item_line_2 = QStringLiteral("خطا در خط 2\r كالا بطور صحيح وارد نشده است . ");
const QString no_quantity_line_1 = QStringLiteral("خطا در خط 1\r تعداد درخواست وارد نشده است . ");
const QString no_item = QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست  ");
const QString negative = QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است ....  ثبت امكان پذير نيست ");
// The serial closes the message, so this constant and the next one fit only a test that has
// request 3 cancelled and request 2 not final.
const QString cancelled_3 = QStringLiteral(
    " درخواست خريد باطل شده ميباشد 000 صدور پيش فاكتور فروش امكان پذير نميباشد شماره سريال 3");
const QString unfinal_2 = QStringLiteral(
    " درخواست خريد غير قطعي ميباشد 000 صدور پيش فاكتور فروش امكان پذير نميباشد شماره سريال 2");

TEST(sale_request_rules, line_arithmetic_as_the_cases_give) {
    using core::money;
    using core::quantity;
    // Dereferences without a check: only readable numbers may be passed.
    auto q = [](const char* t) { return *quantity::parse(QString::fromLatin1(t)); };
    EXPECT_EQ(sales::request_line_amount(q("2.5"), q("1001"), true)->rials(), 2502);  // 2502.5 to the even
    EXPECT_EQ(sales::request_line_amount(q("3.5"), q("1001"), true)->rials(), 3504);  // 3503.5 to the even
    // The last argument decides what a product of 0 becomes: nothing when true, an amount of 0
    // when false, as the next check shows.
    EXPECT_FALSE(sales::request_line_amount(q("0"), q("1000"), true)) << "rule A leaves a 0 amount empty";
    EXPECT_EQ(sales::request_line_amount(q("0"), q("1000"), false)->rials(), 0);
    // A million times a million is 10^12 rials. The flag is false here, so the missing result can
    // only come from the limit and not from the rule about 0.
    EXPECT_FALSE(sales::request_line_amount(q("1000000"), q("1000000"), false)) << "above the limit";
    EXPECT_EQ(sales::request_line_fee(money::from_rials(1000), q("3"))->format(2, false), QStringLiteral("333.33"));
    // A fee is amount over quantity, so a quantity of 0 yields no fee instead of a division by
    // zero.
    EXPECT_FALSE(sales::request_line_fee(money::from_rials(1000), q("0")));
    struct discount_case {
        const char* typed;
        qint64 amount;
        // No value means the text could not be read. That differs from 0, which is what an empty
        // text gives.
        std::optional<qint64> rials;
    };
    // A percent sign on either side makes the number a share of the amount: 10% of 12345 is
    // 1234.5, rounded to the even 1234, and 12.5% of 1000 is 125. Without the sign the number is
    // the discount itself, so 1,500 does not depend on the 99999 beside it.
    for (const discount_case& c : std::vector<discount_case>{{"%10", 12345, 1234},
                                                             {"12.5%", 1000, 125},
                                                             {"1,500", 99999, 1500},
                                                             {"", 1000, 0},
                                                             {"abc", 1000, std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        const auto d = sales::request_discount(QString::fromLatin1(c.typed), money::from_rials(c.amount));
        // Has to be an ASSERT: if only the result were empty, going on would compare nothing, and
        // if only the expectation were empty, *c.rials would be read without a value.
        ASSERT_EQ(d.has_value(), c.rials.has_value());
        if (d) {
            EXPECT_EQ(d->rials(), *c.rials);
        }
    }
    EXPECT_EQ(sales::round_places(q("2.346"), 2), q("2.35"));
    // Exactly half goes to the even digit: 2.345 becomes 2.34, while 2.346 above is past the half
    // and becomes 2.35.
    EXPECT_EQ(sales::round_places(q("2.345"), 2), q("2.34"));
}

// Fixture for the tests that run against each backend. SetUp prepares the tables and the company.
// The helpers then save requests through the store and read the raw rows back with SQL, so a test
// checks what was written and not only what the store reports.
class sale_request_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or a fatal failure in the base only leaves the base's own SetUp, so without this
        // line the code below would go on to use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // The line table as a live database has it: SQLite keeps quantity and fee as decimal text.
        masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_request_radif"));
        request_test::prepare_company(conn());
    }
    // Builds a new store on the shared connection at each call. An empty scope puts no seller
    // restriction on it.
    sales::sale_request_store store(documents::document_restrictions scope = {}) {
        return sales::sale_request_store(sale_test::context(conn(), nullptr), scope);
    }
    qint64 save_new(int seed) { return request_test::save_new(conn(), request_test::sample(seed)); }
    // Reads one value as trimmed text, so padded columns compare equal. NULL comes back as an
    // empty string and cannot be told from one here. The SQL is read as UTF-8 because some
    // statements contain Persian words.
    QString text(const char* sql, const db::binds& b = {}) {
        return conn().scalar(QString::fromUtf8(sql), b).toString().trimmed();
    }
    // Runs the checks alone, without saving, and returns the refusal's message, or an empty string
    // when the request passes. The final total is a separate argument, so a negative total can be
    // tried on lines that are sound. Exceptions of other types are not caught and fail the test.
    QString refusal_of(const sales::sale_request& r, bool new_request = true, qint64 sum_final = 0,
                       documents::document_restrictions scope = {}) {
        try {
            store(scope).check(r, new_request, core::money::from_rials(sum_final));
        } catch (const refusal& x) {
            return x.message();
        }
        return {};
    }
};

// One long story about request 70: created, edited, given another item, then refused. Each part
// works on the rows and on the q left by the part before, so the steps cannot be reordered or run
// alone.
TEST_P(sale_request_store_test, saves_rows_from_the_first_number_and_writes_an_edit_in_place) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET request_number = 70 WHERE company = 1"));
    sales::sale_request r = request_test::sample(1);
    // Three decimals on purpose: saving rounds to two, and the loaded line is expected to show
    // 2.35.
    r.lines[0].quantity = *core::quantity::parse(QStringLiteral("2.346"));
    r.lines.insert(r.lines.begin() + 1, sales::sale_request_line{});  // an empty grid row
    ASSERT_EQ(request_test::save_new(conn(), r), 70) << "the first request takes the setting";
    ASSERT_EQ(save_new(2), 71) << "later ones follow the highest";
    // The empty grid row is not stored but still uses up its number, so the two rows are numbered
    // 1 and 3.
    EXPECT_EQ(text("SELECT COUNT(*) FROM sale_request_radif WHERE serial = 70"), QStringLiteral("2"));
    EXPECT_EQ(text("SELECT MAX(radif) FROM sale_request_radif WHERE serial = 70"), QStringLiteral("3"));
    const auto loaded = store().load(70);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->request.lines[0].quantity.format(-1, false), QStringLiteral("2.35"));
    EXPECT_EQ(loaded->request.lines[0].part_name, QStringLiteral("كالا"));
    EXPECT_EQ(loaded->request.person_name, QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(loaded->request.tasvihe2, QStringLiteral("1 روز"));
    EXPECT_EQ(text("SELECT sum_mandeh FROM sale_request_radif WHERE serial = 71 AND radif = 2").toDouble(), 2990.0);
    // The log text ends with the serial, which is how the entry of request 70 is picked out from
    // that of 71.
    EXPECT_EQ(text("SELECT amal FROM sale_carbar_control WHERE attach LIKE '%70'"), QStringLiteral("درج"));

    // An edit is written in place as "ثبت" in the action log: what the approvers and other programs
    // wrote on the request stays. The grid as the screen lays it out: the row without an item kept.
    masterdata_test::add_item(conn(), QStringLiteral("Q"), QStringLiteral("كالاي دوم"));
    // Stands in for other programs: it fills columns that the edit below must leave as they are.
    conn().exec(QStringLiteral("UPDATE sale_request SET tayid_date = '1403/02/03', attach_ok = 'تاييد شد', "
                               "name_person_ok = 'مدير فروش', person_ok1 = '7', vahead = 'بازرگاني' WHERE serial = 70"));
    // Gives row 1 the value 1.5 and row 3 the value 3.5. As they differ, an approval that moved to
    // the wrong row would be noticed.
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET quantity_ok = radif + 0.5 WHERE serial = 70"));
    sales::request_save_request q;
    q.request = loaded->request;
    q.request.lines.insert(q.request.lines.begin() + 1, sales::sale_request_line{});
    q.request.lines[2].quantity = *core::quantity::from_whole(9);  // line 3: the same item, a new quantity
    sales::sale_request_line added = q.request.lines[0];
    added.part = QStringLiteral("Q");
    q.request.lines.push_back(added);  // line 4, new
    q.loaded = store().identity(70);
    q.request.attach = QStringLiteral("ويرايش");
    q.new_request = false;
    auto out = store().save(q, nullptr);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.serial, 70);
    EXPECT_EQ(text("SELECT attach FROM sale_request WHERE serial = 70"), QStringLiteral("ويرايش"));
    // Five columns joined into one text. In SQL a NULL in any part makes the whole result NULL, so
    // a single lost value fails the comparison.
    EXPECT_EQ(text("SELECT tayid_date || attach_ok || name_person_ok || person_ok1 || vahead FROM sale_request "
                   "WHERE serial = 70"),
              QStringLiteral("1403/02/03تاييد شدمدير فروش7بازرگاني"));
    EXPECT_EQ(text("SELECT COUNT(*) FROM sale_request WHERE serial = 70"), QStringLiteral("1"));
    // A NULL approval reads as 0.0 here, the same as an approval of 0.
    auto approved = [&](int radif) {
        return text("SELECT quantity_ok FROM sale_request_radif WHERE serial = 70 AND radif = ?", {radif}).toDouble();
    };
    EXPECT_EQ(approved(1), 1.5);
    EXPECT_EQ(approved(3), 3.5) << "a new quantity keeps the line's approved quantity";
    EXPECT_EQ(approved(4), 0.0);
    EXPECT_EQ(text("SELECT quantity FROM sale_request_radif WHERE serial = 70 AND radif = 3").toDouble(), 9.0);
    // Counted over the whole table: the two requests created above are logged under another word,
    // so only the edit counts.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 22 AND amal = 'ثبت'")),
              1);

    // A line given another item is another line: its approval does not carry over; a line taken off
    // the grid goes with its row.
    q.request.lines[0].part = QStringLiteral("Q");
    q.request.lines.pop_back();
    q.loaded = store().identity(70);
    out = store().save(q, nullptr);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(approved(1), 0.0);
    EXPECT_EQ(approved(3), 3.5);
    EXPECT_EQ(text("SELECT COUNT(*) FROM sale_request_radif WHERE serial = 70"), QStringLiteral("2"));

    // Approved or made final by another program after it was shown: refused, nothing written.
    for (const char* mark : {"tayid", "final"}) {
        SCOPED_TRACE(mark);
        // A column name cannot be bound as a parameter, so it is put into the text. It comes from
        // the fixed list above.
        conn().exec(QStringLiteral("UPDATE sale_request SET %1 = 1 WHERE serial = 70").arg(QLatin1String(mark)));
        // Read after the mark is set, so that the refusal is due to the mark and not to an
        // outdated identity.
        q.loaded = store().identity(70);
        q.request.attach = QStringLiteral("دوباره");
        out = store().save(q, nullptr);
        ASSERT_TRUE(out.refused);
        EXPECT_EQ(out.refused->message(), QString::fromLatin1(mark) == QLatin1String("tayid") ? approved_no_save
                                                                                              : final_no_save);
        // The text of the earlier edit is still there, so the refused save did not reach the row.
        EXPECT_EQ(text("SELECT attach FROM sale_request WHERE serial = 70"), QStringLiteral("ويرايش"));
        // Cleared so that the next round meets only its own mark.
        conn().exec(QStringLiteral("UPDATE sale_request SET %1 = 0 WHERE serial = 70").arg(QLatin1String(mark)));
    }
}

// The order shows in the cases with several faults. The first is approved, has no customer and a
// total of -5, and must report the approval; the second has the last two faults and must report
// the total.
TEST_P(sale_request_store_test, checks_refuse_in_their_order) {
    // One row of the table: change spoils a sound sample, sum_final is the total handed to the
    // check, and message is the refusal expected, empty when the request should pass.
    struct check_case {
        const char* what;
        std::function<void(sales::sale_request&)> change;
        qint64 sum_final;
        QString message;
        documents::document_restrictions scope = {};
    };
    // On for the whole table. Only the case with a red mark is affected by it; the sound request
    // still passes.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    const std::vector<check_case> cases = {
        {"approved before all", [](auto& r) { r.tayid = true; r.person_name.clear(); }, -5, approved_no_save},
        {"negative total", [](auto& r) { r.person_name.clear(); }, -5, negative},
        {"marked under the setting", [](auto& r) { r.control_red = true; }, 0, controlled_no_save},
        {"no customer", [](auto& r) { r.person_name = QStringLiteral("  "); }, 0, no_person},
        {"no date", [](auto& r) { r.date = sales::empty_date(); }, 0, no_date},
        {"seller control without a centre", [](auto& r) { r.center_name.clear(); }, 0, no_center, {QStringLiteral("01"), {}}},
        {"seller control, another centre",
         [](auto& r) {
             // Code and name are changed together, so a centre name is present and the refusal can
             // only come from the code not being 01. The case after this one gives the restriction
             // as 01 with blanks around it and passes, so blanks do not count in the comparison.
             r.center_sale = QStringLiteral("02");
             r.center_name = QStringLiteral("مرکز دو");
         },
         0, no_center, {QStringLiteral("01"), {}}},
        {"seller control, his own centre", [](auto&) {}, 0, QString(), {QStringLiteral(" 01 "), {}}},
        {"no quantity", [](auto& r) { r.lines[0].quantity = {}; }, 0, no_quantity_line_1},
        {"unknown item", [](auto& r) { r.lines[1].part = QStringLiteral("ZZ"); }, 0, bad_item_line_2},
        {"no item", [](auto& r) { for (auto& l : r.lines) l.part.clear(); }, 0, no_item},
        {"a sound request", [](auto&) {}, 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each case, so one case's faults do not reach the next.
        sales::sale_request r = request_test::sample(1);
        c.change(r);
        EXPECT_EQ(refusal_of(r, true, c.sum_final, c.scope), c.message);
    }
    // A stored final request is refused on an edit.
    ASSERT_EQ(save_new(1), 1);
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1"));
    sales::sale_request r = request_test::sample(1);
    // The request in memory is not marked final, only the stored row is. The serial is what leads
    // the check to that row.
    r.serial = 1;
    EXPECT_EQ(refusal_of(r, false), final_no_save);
    // The same request passed as a new one is accepted: the stored row's final mark counts only
    // for an edit.
    EXPECT_EQ(refusal_of(r, true), QString());
}

// Deleting request 2 of three closes the gap: request 3 becomes 2, and the rows that name it by
// number must follow. The test plants such rows in three tables first.
TEST_P(sale_request_store_test, delete_moves_every_row_of_the_later_requests) {
    // Serial and seed must be equal, because the rows planted below and the texts expected later
    // rely on it.
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    for (int s = 1; s <= 3; ++s) {
        conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (75, ?, 1, 1)"), {s});
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, company) VALUES (26, ?, 1)"), {s});
        // Pro-formas 11, 12 and 13 point at requests 1, 2 and 3. Their own serials differ from the
        // request numbers, so the two cannot be confused below.
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, request, company) VALUES (?, 3, ?, 1)"),
                    {10 + s, s});
    }
    auto s = store();
    sales::request_delete_request q;
    q.loaded = s.identity(2);
    bool asked = false;
    // The flag is set only if the question has exactly this wording. Returning true is the user's
    // yes, which lets the delete go ahead.
    const auto out = s.remove(q, [&](const QString& text) {
        asked = text == QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
        return true;
    });
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_TRUE(asked);
    EXPECT_EQ(out.show_serial, 2) << "the request that followed";
    // The sample text carries its seed, so this shows that the row now numbered 2 is the former
    // request 3.
    EXPECT_EQ(text("SELECT attach FROM sale_request WHERE serial = 2"), QStringLiteral("درخواست 3"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request_radif"), QStringLiteral("serial = 3")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 75")), 2);
    // With two pictures left and 2 as the highest number, the deleted request's picture is gone
    // and that of request 3 has moved down.
    EXPECT_EQ(text("SELECT MAX(sanad) FROM pictures WHERE no_sanad = 75"), QStringLiteral("2"));
    EXPECT_EQ(text("SELECT MAX(daftar_num) FROM dabir_auto_arja WHERE no = 26"), QStringLiteral("2"));
    // The action log is renumbered as well: no entry under 22 still names request 3.
    EXPECT_EQ(text("SELECT MAX(sanad) FROM zavlin_sanad_save WHERE no_sanad = 22"), QStringLiteral("2"));
    EXPECT_EQ(text("SELECT attach FROM sale_carbar_control WHERE amal = 'حذف'"),
              QStringLiteral("درخواست خريد مشتري به  شماره  2"));
    // The pro-formas keep their rows; the one of the deleted request no longer names a request.
    EXPECT_EQ(text("SELECT request FROM sale_book WHERE no_sanad = 3 AND serial = 12"), QStringLiteral("0"));
    // This one named request 3 and follows it to its new number.
    EXPECT_EQ(text("SELECT request FROM sale_book WHERE no_sanad = 3 AND serial = 13"), QStringLiteral("2"));
    EXPECT_EQ(text("SELECT request FROM sale_book WHERE no_sanad = 3 AND serial = 11"), QStringLiteral("1"));

    // Guards, each writing nothing.
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1 WHERE serial = 1"));
    q.loaded = s.identity(1);
    auto refused = s.remove(q, [](const QString&) { return true; });
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست  "));
    q.loaded = s.identity(2);
    // The stored request 2 is not approved. The mark comes from the caller alone, and that is
    // enough to refuse the delete.
    q.tayid = true;
    refused = s.remove(q, [](const QString&) { return true; });
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), QStringLiteral(" سند تاييد شده ميباشد .... حذف امكان پذير نيست  "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request")), 2);
}

// Marks and pictures are written at once, without a save, so each call must make sure that the
// identity it is given still names the same request. The last part renumbers the requests to test
// this.
TEST_P(sale_request_store_test, picture_and_marks_write_only_the_request_loaded) {
    ASSERT_EQ(save_new(1), 1);
    ASSERT_EQ(save_new(2), 2);
    auto s = store();
    auto loaded = s.identity(2);
    s.write_mark(loaded, sales::control_mark::red, true);
    EXPECT_EQ(text("SELECT control_red FROM sale_request WHERE serial = 2"), QStringLiteral("1"));
    // Read again because the row has just been changed by the mark.
    loaded = s.identity(2);
    s.save_picture(loaded, QByteArray("one"));
    s.save_picture(loaded, QByteArray("two"));
    // The second picture replaces the first: there is one row, and it holds the later bytes.
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 75 AND sanad = 2")), 1);
    EXPECT_EQ(s.picture(2).value_or(QByteArray()), QByteArray("two"));
    // A clerk without the right to change sales documents stores and removes nothing.
    sales::sale_invoice_context clerk = sale_test::context(conn(), nullptr);
    // The guard is given one menu right only, so the right to change sales documents is absent.
    clerk.rights = rights_guard({QStringLiteral("MENU_SALE_REQUEST")});
    sales::sale_request_store viewer(clerk);
    EXPECT_THROW(viewer.save_picture(loaded, QByteArray("three")), refusal);
    EXPECT_THROW(viewer.delete_picture(loaded), refusal);
    EXPECT_EQ(s.picture(2).value_or(QByteArray()), QByteArray("two"));

    // Under the setting, a marked request keeps its picture.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    // The red mark was set near the start, and pictures were still accepted then. It blocks the
    // removal only now that the setting is on. A try block is used in place of EXPECT_THROW
    // because the message is checked as well.
    try {
        s.delete_picture(loaded);
        ADD_FAILURE() << "a marked request's picture was deleted";
    } catch (const refusal& x) {
        EXPECT_EQ(x.message(), controlled_no_save);
    }
    EXPECT_TRUE(s.picture(2));

    // Request 1 deleted by another user: the screen still holding request 2 writes nothing.
    sales::request_delete_request q;
    q.loaded = s.identity(1);
    ASSERT_TRUE(s.remove(q, [](const QString&) { return true; }).deleted);
    // With request 1 gone, request 2 has become number 1, so the identity still held is out of
    // date and both writes must throw.
    EXPECT_THROW(s.write_mark(loaded, sales::control_mark::green, true), refusal);
    EXPECT_THROW(s.save_picture(loaded, QByteArray()), refusal);
    // The refused mark has not landed on the request under its new number either.
    EXPECT_EQ(text("SELECT control_green FROM sale_request WHERE serial = 1"), QStringLiteral("0"));
    // The picture saved under number 2 is now found under 1, so it moved with its request.
    EXPECT_TRUE(s.picture(1));
}

TEST_P(sale_request_store_test, finalises_a_date_range) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    conn().exec(QStringLiteral("UPDATE sale_request SET date = '1403/02/01' WHERE serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_request SET date = '1403/03/01' WHERE serial = 2"));
    conn().exec(QStringLiteral("UPDATE sale_request SET date = '1403/04/01' WHERE serial = 3"));
    auto s = store();
    const auto range = s.final_range();
    // With no final request yet, the last final date is the empty date, and the range offered runs
    // from the earliest request to the latest.
    EXPECT_EQ(range.last_final, sales::empty_date());
    EXPECT_EQ(range.from, QStringLiteral("1403/02/01"));
    EXPECT_EQ(range.to, QStringLiteral("1403/04/01"));
    // A range whose start lies after its end is refused, not swapped.
    EXPECT_THROW(s.finalise(QStringLiteral("1403/04/01"), QStringLiteral("1403/02/01")), refusal);
    // Both ends are dates of requests, and both requests become final, so the range includes its
    // ends. Request 3 lies after it.
    s.finalise(QStringLiteral("1403/02/01"), QStringLiteral("1403/03/01"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request"), QStringLiteral("final = 1")), 2);
    // The action log gets a row for each request made final, whereas the entry checked next
    // describes the run by its dates.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 22 AND amal = 'قطعي'")),
              2);
    EXPECT_EQ(text("SELECT attach FROM sale_carbar_control WHERE amal = 'قطعي نمودن'"),
              QStringLiteral("درخواست خريد مشتري از تاريخ 1403/02/01 تا تاريخ 1403/03/01"));
    const auto after = s.final_range();
    // The new range starts on the last final date itself, not on the day after and not on the date
    // of the remaining request.
    EXPECT_EQ(after.from, QStringLiteral("1403/03/01"));
    EXPECT_EQ(after.to, QStringLiteral("1403/04/01"));
    // A request whose mark is empty is not final: its date ends the range offered.
    conn().exec(QStringLiteral("UPDATE sale_request SET final = NULL, date = '1403/05/01' WHERE serial = 3"));
    // In SQL neither final = 0 nor final <> 1 is true for NULL, so the query has to allow for an
    // empty mark explicitly or request 3 would drop out.
    EXPECT_EQ(s.final_range().to, QStringLiteral("1403/05/01"));
}

TEST_P(sale_request_store_test, issues_proformas_linked_both_ways_or_nothing) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    // An existing pro-forma 40, so the next numbers are 41 and 42, which cannot be mistaken for
    // request serials.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company) VALUES (40, 3, 1)"));
    auto s = store();
    // Answers yes to the question, so a refusal comes from the checks. An empty result means that
    // nothing was thrown.
    auto refused_with = [&](const std::vector<qint64>& serials) {
        try {
            s.issue_proformas(serials, [](const QString&) { return true; });
        } catch (const refusal& x) {
            return x.message();
        }
        return QString();
    };
    EXPECT_EQ(refused_with({}), QStringLiteral(" اطلاعاتي وجود ندارد "));
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1 WHERE serial IN (1, 3)"));
    // One unsuitable request refuses the whole list, and the message names it: 1 and 3 are final,
    // 2 is not.
    EXPECT_EQ(refused_with({1, 2, 3}), unfinal_2);
    conn().exec(QStringLiteral("UPDATE sale_request SET batel = 1 WHERE serial = 3"));
    // Request 2 is left out here. Otherwise its missing final mark could be reported in place of
    // the cancelled request 3.
    EXPECT_EQ(refused_with({1, 3}), cancelled_3);
    EXPECT_TRUE(s.issue_proformas({1}, [](const QString&) { return false; }).empty()) << "a no writes nothing";
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 1);

    // A failing statement part-way leaves nothing of the run.
    conn().exec(QStringLiteral("UPDATE sale_request SET batel = 0"));
    // The table is rebuilt with a CHECK that rejects a log text ending in 3. The entry for request
    // 1 is accepted and the one for request 3 fails, so the error comes when part of the run is
    // already written.
    conn().exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    conn().exec(QStringLiteral(
        "CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
        "attach varchar(500), amal varchar(20), serial int, CHECK (attach NOT LIKE '% 3'))"));
    // Passing no question function means going ahead without asking. The error comes from the
    // database, so its type is left open.
    EXPECT_ANY_THROW(s.issue_proformas({1, 3}, nullptr));
    // Only the planted pro-forma 40 is left. The next two checks show that the added details and
    // the links on the requests were undone too.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_pish_add")), 0);
    EXPECT_EQ(text("SELECT MAX(factor) FROM sale_request"), QStringLiteral("0"));

    conn().exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    // Puts the ordinary table back, without the CHECK, so that the same call can now succeed.
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_carbar_control")});
    const auto issued = s.issue_proformas({1, 3}, nullptr);
    // Numbers follow 40 in the order of the serials given. The failed run used none up.
    EXPECT_EQ(issued, (std::vector<qint64>{41, 42}));
    // One direction of the link: request 3 names pro-forma 42. The next line checks the other,
    // pro-forma 41 naming request 1.
    EXPECT_EQ(text("SELECT factor FROM sale_request WHERE serial = 3"), QStringLiteral("42"));
    EXPECT_EQ(text("SELECT request FROM sale_book WHERE no_sanad = 3 AND serial = 41"), QStringLiteral("1"));
    // The request was final, but the pro-forma made from it starts out not final.
    EXPECT_EQ(text("SELECT final FROM sale_book WHERE no_sanad = 3 AND serial = 41"), QStringLiteral("0"));
    EXPECT_EQ(text("SELECT place_pish FROM sale_pish_add WHERE serial = 42"), QStringLiteral("انبار 3"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 3 AND serial = 42")), 2);
    EXPECT_EQ(text("SELECT quantity FROM sale_book_radif WHERE no_sanad = 3 AND serial = 42 AND radif = 2").toDouble(),
              4.0);
    // The action log keeps pro-formas under 23, while sale_book keeps them under 3.
    EXPECT_EQ(text("SELECT amal FROM zavlin_sanad_save WHERE no_sanad = 23 AND sanad = 41"), QStringLiteral("انتقال"));
    // The log text ends with the request's serial, so this pattern picks the entry for request 1
    // and not the one for request 3.
    EXPECT_EQ(text("SELECT attach FROM sale_carbar_control WHERE amal = 'صدور' AND attach LIKE '% 1'"),
              QStringLiteral("صدور پيش فاکتور به سريال  41 از درخواست خريد مشتري به سريال  1"));
}

// The lines found carry every column of the request and of its line beside the names and the
// customer's kind, so a saved layout of the list may show any of them.
TEST_P(sale_request_store_test, the_found_lines_carry_every_column_of_request_and_line) {
    ASSERT_EQ(save_new(1), 1);
    // The kind is set on the customer's own record, so the 4 found below must have been read from
    // there.
    conn().exec(QStringLiteral("UPDATE file_person SET no_person = 4 WHERE company = 1 AND serial = '1001'"));
    const db::row_set lines = sales::search_request_lines(conn(), 1, sales::request_search_filters{});
    ASSERT_GT(lines.record_count(), 0);
    EXPECT_EQ(lines.value_at(0, 0).toLongLong(), 1) << "the serial leads";
    for (const char* column : {"radif", "batel", "final", "attach", "center_sale", "description", "no_person",
                               "person_name", "part_name", "lot_number"})
        EXPECT_GE(lines.column_index(QString::fromLatin1(column)), 0) << column;
    EXPECT_EQ(db::value_text(lines.value_at(0, lines.column_index(QStringLiteral("no_person")))).trimmed(),
              QStringLiteral("4"));
    // Without a customer record the lines must still be found, with an empty kind. A join that
    // demands a matching customer would lose them.
    conn().exec(QStringLiteral("DELETE FROM file_person WHERE company = 1 AND serial = '1001'"));
    const db::row_set unknown = sales::search_request_lines(conn(), 1, sales::request_search_filters{});
    ASSERT_GT(unknown.record_count(), 0);
    EXPECT_EQ(db::value_text(unknown.value_at(0, unknown.column_index(QStringLiteral("no_person")))), QString());
}

TEST_P(sale_request_store_test, search_reads_numbers_strictly) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    sales::request_search_filters f;
    f.serial_from = QStringLiteral("2");
    EXPECT_EQ(sales::search_requests(conn(), 1, f).record_count(), 2);
    // Requests 2 and 3 have two lines each.
    EXPECT_EQ(sales::search_request_lines(conn(), 1, f).record_count(), 4);
    // The serial limit stays in force for the rest of the f searches. Reading only up to the comma
    // would give 1 and find lines, so a count of 0 shows that the separator is understood.
    f.quantity_from = QStringLiteral("1,000");
    EXPECT_EQ(sales::search_request_lines(conn(), 1, f).record_count(), 0) << "1,000 is a thousand";
    f.quantity_from = QStringLiteral("4");
    // Only the second line of request 3 has a quantity of 4, so the lower limit includes its own
    // value.
    EXPECT_EQ(sales::search_request_lines(conn(), 1, f).record_count(), 1);
    f.quantity_from = QStringLiteral("4x");
    // A number with something left over is refused. It is neither read as 4 nor ignored, as either
    // would return a list the user did not ask for.
    EXPECT_THROW(sales::search_request_lines(conn(), 1, f), refusal);
    // A fresh set of filters, free of the limits in f. No request has been made final, so the
    // search finds nothing.
    sales::request_search_filters g;
    g.final = true;
    EXPECT_EQ(sales::search_requests(conn(), 1, g).record_count(), 0);
}

// The request book: the lines of the final requests in the period, their totals (the fee total a
// plain sum of the fees), and per item of the item master, a line of an unknown item left out.
TEST_P(sale_request_store_test, the_book_lists_final_requests_and_their_items) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1 WHERE serial IN (1, 2)"));
    conn().exec(QStringLiteral("UPDATE sale_request SET factor = 9 WHERE serial = 2"));
    // ZZ is not in the item master. The line stays in the book's lines and totals but is missing
    // from the summary per item.
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET part = 'ZZ' WHERE serial = 1 AND radif = 2"));
    // The whole year; an empty to-date lists nothing, an empty from-date all before the to-date.
    const auto year = [] {
        reports::request_book_filters all;
        all.date_to = QStringLiteral("1403/12/29");
        return all;
    };
    reports::request_book_filters f;
    EXPECT_EQ(reports::run_request_book(conn(), 1, f).lines.record_count(), 0) << "an empty to-date";
    f = year();
    reports::request_book_result r = reports::run_request_book(conn(), 1, f);
    ASSERT_EQ(r.lines.record_count(), 4) << "request 3 is not final";
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(r.quantity, QStringLiteral("8"));
    EXPECT_EQ(r.amount, QStringLiteral("8000"));
    // Four lines with a fee of 1000 each, added up without weighting by quantity.
    EXPECT_EQ(r.fee, QStringLiteral("4000"));
    // 40 below the amount of 8000, over four lines.
    EXPECT_EQ(r.mandeh, QStringLiteral("7960"));
    ASSERT_EQ(r.items.record_count(), 1);
    // The quantity of 8 less the 2 on the line now under ZZ.
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("quantity")).toString(), QStringLiteral("6"));
    // Here the fee is amount over quantity, 6000 / 6. A plain sum as in the totals would give 3000
    // for these three lines.
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("fee")).toString(), QStringLiteral("1000"));
    f.with_proforma = true;
    // Only request 2 has a pro-forma number, the 9 set above, and it has two lines.
    EXPECT_EQ(reports::run_request_book(conn(), 1, f).lines.record_count(), 2);
    // Starts again from the plain year, since f still asks for requests with a pro-forma.
    f = year();
    f.part = QStringLiteral("Z%");
    // Taken as an SQL wildcard, the percent sign would match ZZ and find one line, so the search
    // must escape it.
    EXPECT_EQ(reports::run_request_book(conn(), 1, f).lines.record_count(), 0) << "% is a letter of the code";
    f.part = QStringLiteral("Z");
    EXPECT_EQ(reports::run_request_book(conn(), 1, f).lines.record_count(), 1);
    // Only the quantity is cleared. The item must still be listed, but with an empty fee instead
    // of a division by zero.
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET quantity = 0 WHERE part = 'P'"));
    f = year();
    r = reports::run_request_book(conn(), 1, f);
    ASSERT_EQ(r.items.record_count(), 1);
    EXPECT_TRUE(r.items.value_at(0, QStringLiteral("fee")).isNull()) << "no fee over a zero quantity";
    EXPECT_EQ(reports::request_dates(conn(), 1).first, QStringLiteral("1403/05/20"));
}

// A customer request is saved only with the right to change sales documents and deleted only
// with the right to delete them.
// Without the right to change links a save keeps the stored pro-forma link, whatever the screen
// holds, and a new request gets none.
TEST_P(sale_request_store_test, the_proforma_link_is_written_only_with_the_links_right) {
    const qint64 serial = save_new(1);
    conn().exec(QStringLiteral("UPDATE sale_request SET factor = 7 WHERE serial = ?"), {serial});
    auto ctx = sale_test::context(conn(), nullptr);
    // This right allows changing sales documents but not their links, so the save goes through and
    // only the link is held back.
    ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    sales::sale_request_store clerk(ctx, {});
    const auto loaded = store().load(serial);
    ASSERT_TRUE(loaded);
    sales::request_save_request q;
    q.request = loaded->request;
    // The three possible sources differ: 7 is stored, 42 is on the screen, and 0 stands for no
    // link.
    q.request.factor = 42;
    // The total is worked out from the lines by the caller, since the checks judge the value they
    // are handed.
    q.sum_final = sales::calc_request_totals(q.request).sum_final;
    q.loaded = store().identity(serial);
    q.new_request = false;
    const auto edited = clerk.save(q, nullptr);
    ASSERT_FALSE(edited.refused) << edited.refused->message().toStdString();
    EXPECT_EQ(text("SELECT factor FROM sale_request WHERE serial = ?", {serial}), QStringLiteral("7"));
    // An empty identity together with new_request turns the same content into a new request. It
    // still carries 42, which must not be stored.
    q.loaded = {};
    q.new_request = true;
    const auto added = clerk.save(q, nullptr);
    ASSERT_FALSE(added.refused) << added.refused->message().toStdString();
    EXPECT_EQ(text("SELECT factor FROM sale_request WHERE serial = ?", {added.serial}), QStringLiteral("0"));
}

// Each action is tried with the right that belongs to the other, so the test also shows that
// neither right stands in for the other.
TEST_P(sale_request_store_test, saves_and_deletes_need_their_rights) {
    const qint64 serial = save_new(1);
    ASSERT_GT(serial, 0);
    // Builds a store whose user holds this one right and no other.
    auto with = [&](const char* right) {
        auto ctx = sale_test::context(conn(), nullptr);
        ctx.rights = rights_guard({QString::fromLatin1(right)});
        return sales::sale_request_store(ctx, {});
    };
    sales::request_save_request q;
    q.request = request_test::sample(2);
    q.sum_final = sales::calc_request_totals(q.request).sum_final;
    const auto saved = with("MENU_SALE_DELETEABLE").save(q, [](const QString&) { return true; });
    // save and remove hand a refusal back in their result, while finalise and issue_proformas
    // below throw it.
    ASSERT_TRUE(saved.refused);
    EXPECT_EQ(saved.refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    sales::request_delete_request del;
    del.loaded = store().identity(serial);
    const auto deleted = with("MENU_SALE_UPDATEABLE").remove(del, [](const QString&) { return true; });
    ASSERT_TRUE(deleted.refused);
    EXPECT_EQ(deleted.refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_EQ(text("SELECT COUNT(*) FROM sale_request"), QStringLiteral("1"));
    // Finalising requests and issuing pro-formas from them change sales documents too.
    auto clerk = with("MENU_SALE_DELETEABLE");
    const std::vector<std::function<void()>> runs = {
        [&] { clerk.finalise(QStringLiteral("1300/01/01"), QStringLiteral("1499/12/29")); },
        [&] { clerk.issue_proformas({serial}, [](const QString&) { return true; }); },
    };
    // Makes the request ready for a pro-forma, so the missing right is what stops the run and not
    // the rule that a request must be final.
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1"));
    for (const auto& run : runs) {
        // Stays empty if nothing is thrown, so an action that is wrongly allowed fails the
        // comparison.
        QString message;
        try {
            run();
        } catch (const refusal& r) {
            message = r.message();
        }
        EXPECT_EQ(message, QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    }
    // Beyond the message, these counts show that neither run left a pro-forma or a log entry
    // behind.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'قطعي نمودن'")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("amal = 'قطعي'")), 0);
}

// Supplies the backends as parameters. Without an instantiation the TEST_P bodies above have
// nothing to run with.
ZAVLIN_BOTH_BACKENDS(sale_request_store_test);

}  // namespace
