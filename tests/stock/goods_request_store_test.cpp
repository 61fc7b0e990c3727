// Goods requests on both back-ends: numbering from the company's first request number, the
// checks before a save in their order, a save that another user's delete overtook, the delete
// with renumbering of every row that carries a later serial, and the approval with its checks.

#include <QSet>
#include <algorithm>
#include <thread>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "stock/goods_request_store.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using stock::goods_request;
using stock::goods_request_line;

namespace {

// Each test starts with newly created tables, two items, one contract and a context of company 1
// whose user may change and delete stock documents. The tests build their stores from this
// context, or from a copy with other rights, another user name or another connection, so two
// stores in one test still work on the same rows. Most checks go two ways: through the outcome the
// store returns, and through a row count in the tables behind it. Requests are numbered from 1
// unless a test first writes a stock_setup row with another first number.
class goods_request_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this return the code
        // below would go on to use the connection of a skipped back-end.
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"), QStringLiteral("stock_part"),
                QStringLiteral("stock_setup"), QStringLiteral("gharar_sanad"), QStringLiteral("stock_sanad_save"),
                QStringLiteral("stock_carbar_control"), QStringLiteral("pictures"), QStringLiteral("sale_book"),
                QStringLiteral("stock_book_radif"), QStringLiteral("stock_control_request")});
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("پيچ"));
        masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("مهره"));
        // One contract exists, so the case with contract G-9 is refused because that number is
        // unknown, not because the table is empty.
        c.exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company) VALUES (1, 'G-1', 1)"));
        ctx.conn = &c;
        ctx.company = 1;
        ctx.user_serial = 3;
        ctx.user_name = QStringLiteral("انباردار");
        // Later than the 1403/04/10 that request() sets, so a test can tell a date taken from the
        // context from one taken out of a request. An approval gets this one.
        ctx.today = QStringLiteral("1403/05/01");
        ctx.rights = rights_guard({QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE")});
    }

    // The quantity text has to be one that parse accepts, since the result is dereferenced
    // unchecked. The radif is the row number on the grid and may leave gaps.
    static goods_request_line line(qint64 radif, const char* part, const char* quantity) {
        goods_request_line l;
        l.radif = radif;
        l.part = QString::fromUtf8(part);
        l.quantity = *core::quantity::parse(QString::fromLatin1(quantity));
        return l;
    }
    // The unit and the person are the ones the request control further down looks for, so a
    // request built here falls under that control unless its unit is changed.
    static goods_request request(std::vector<goods_request_line> lines) {
        goods_request r;
        r.date = QStringLiteral("1403/04/10");
        r.vahead = QStringLiteral("توليد");
        r.name_person = QStringLiteral("رضايي");
        r.lines = std::move(lines);
        return r;
    }
    // Saves as a new request: the flag is true, the identity is empty and no question can be
    // asked. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value, so after a failure the test goes on with whatever serial the outcome holds.
    qint64 save_new(const goods_request& r) {
        stock::goods_request_store store(ctx);
        const auto out = store.save({r, true, {}}, nullptr);
        EXPECT_TRUE(out.done()) << (out.refused ? out.refused->message().toStdString() : std::string());
        return out.serial;
    }
    qint64 count(const char* table, const QString& where = {}) {
        return masterdata_test::count(conn(), QString::fromLatin1(table), where);
    }

    stock::goods_request_context ctx;
};

TEST_P(goods_request_store_test, new_requests_are_numbered_from_the_first_request_number) {
    // The setup row has to be there before the first save, which takes 500 from it. The second
    // save counts on from the stored request and gets 501.
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, first_request) VALUES (1, 500)"));
    EXPECT_EQ(save_new(request({line(1, "P1", "2"), line(3, "P2", "1.255")})), 500);
    EXPECT_EQ(save_new(request({line(1, "P1", "1")})), 501);

    stock::goods_request_store store(ctx);
    const auto loaded = store.load(500);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->request.lines.size(), 2u);
    EXPECT_EQ(loaded->request.lines[1].radif, 3);  // a blank grid row leaves its gap
    EXPECT_EQ(loaded->request.lines[1].part_name, QStringLiteral("مهره"));
    // 1.255 is a half that rounds up. A binary double holds it as slightly less than 1.255 and
    // would give 1.25, so this value also shows that the quantity stays decimal.
    EXPECT_EQ(loaded->request.lines[1].quantity, *core::quantity::parse(u"1.26"));  // two decimals
    // A request without an approval carries the blank date mask here, not an empty string. The
    // save check in the next test treats the same mask in the request date as no date.
    EXPECT_EQ(loaded->request.tayid_date, QStringLiteral("    /  /  "));
    // Entry-side history rows have no_sanad 9 and approval rows have 10. The action is 'درج' for a
    // new request and 'ثبت' for one saved again, so a count by action tells the two apart.
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 9 AND sanad = 500 AND amal = 'درج'")), 1);
    EXPECT_EQ(count("stock_carbar_control", QStringLiteral("amal = 'درج' AND attach = ' درخواست كالا شماره 501'")), 1);
    EXPECT_EQ(store.first_serial(std::nullopt), 500);
    EXPECT_EQ(store.serial_after(500, std::nullopt), 501);
    // After the last request the result is empty instead of staying on 501 or starting again at
    // 500.
    EXPECT_FALSE(store.serial_after(501, std::nullopt));
    // The proposed date comes from the requests already stored; the context's today would have
    // been 1403/05/01.
    EXPECT_EQ(store.new_request_date(), QStringLiteral("1403/04/10"));
}

TEST_P(goods_request_store_test, the_checks_refuse_in_their_order_and_save_nothing) {
    // A quantity that was not entered is marked by the flag, not by the value 0, and the flag is
    // what this case sets.
    auto blank_quantity = line(2, "P2", "0");
    blank_quantity.quantity_given = false;
    auto needs_centre = line(1, "P1", "1");
    auto bad_contract = line(1, "P1", "1");
    bad_contract.gharar = QStringLiteral("G-9");
    goods_request approved = request({line(1, "P1", "1")});
    approved.tayid = true;
    goods_request no_unit = request({line(1, "P1", "1")});
    no_unit.vahead = QStringLiteral("  ");
    goods_request long_unit = request({line(1, "P1", "1")});
    // 21 letters, one more than the 20 the refusal names. They are Arabic-script letters, so the
    // limit is tested in characters; in UTF-8 the same text would take 42 bytes.
    long_unit.vahead = QString(21, QChar(0x0628));
    goods_request no_date = request({line(1, "P1", "1")});
    no_date.date = QStringLiteral("    /  /  ");
    const QString cr = QStringLiteral("\r");
    struct {
        goods_request r;
        bool centres_required;
        QString message;
    } cases[] = {
        {approved, false, QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست ")},
        {no_unit, false, QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست ")},
        {long_unit, false, QStringLiteral(" نام واحد درخواست كننده بيش از 20 حرف است .... ثبت امكان پذير نيست ")},
        {no_date, false, QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست ")},
        {request({line(1, "P1", "1"), line(4, "X9", "1")}), false,
         QStringLiteral("خطا در خط 4") + cr + QStringLiteral(" كالا بطور صحيح وارد نشده است . ")},
        {request({needs_centre}), true,
         QStringLiteral("خطا در خط 1") + cr + cr + QStringLiteral(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد ")},
        {request({bad_contract}), false,
         QStringLiteral("خطا در خط 1") + cr + QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ")},
        {request({line(1, "P1", "1"), blank_quantity}), false,
         QStringLiteral("خطا در خط 2") + cr + QStringLiteral(" تعداد درخواست وارد نشده است . ")},
        {request({line(1, "", "1")}), false, QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست ")},
    };
    for (const auto& k : cases) {
        // The setup row is replaced for each case, so that the demand for a centre holds only in
        // the case that asks for it and does not hide the later refusals.
        conn().exec(QStringLiteral("DELETE FROM stock_setup"));
        conn().exec(QStringLiteral("INSERT INTO stock_setup (company, alzam_center_request) VALUES (1, ?)"),
                    {k.centres_required ? 1 : 0});
        stock::goods_request_store store(ctx);
        const auto out = store.save({k.r, true, {}}, nullptr);
        ASSERT_TRUE(out.refused) << k.message.toStdString();
        EXPECT_EQ(out.refused->message(), k.message);
    }
    // Counted after all the cases, so one refused save that had left a request or a log entry
    // behind would show here.
    EXPECT_EQ(count("stock_request"), 0);
    EXPECT_EQ(count("stock_carbar_control"), 0);
}

TEST_P(goods_request_store_test, a_resave_warns_of_an_earlier_request_and_one_moved_by_a_delete_is_saved_in_place) {
    auto with_dish = [](const char* dish) {
        auto l = line(1, "P1", "1");
        l.dish = QString::fromUtf8(dish);
        return l;
    };
    save_new(request({with_dish("بشکه")}));
    const qint64 second = save_new(request({with_dish("بشکه")}));  // no warning while new
    stock::goods_request_store store(ctx);
    auto loaded = store.load(second);
    ASSERT_TRUE(loaded);
    // The flag false marks a save of an existing request, and the identity from the load is what
    // ties the screen's copy to its stored row.
    auto out = store.save({loaded->request, false, loaded->identity}, nullptr);
    ASSERT_TRUE(out.done());
    ASSERT_EQ(out.warnings.size(), 1);
    const QString sentence = QStringLiteral(" قبلا براي اين مشخصه بشکه کالاي P1 درخواست شده است  درخواست شماره 1");
    EXPECT_EQ(out.warnings[0], QStringLiteral("خطا در خط 1\r\r") + sentence);
    // The warning does not stop the save, and its sentence becomes part of the stored remark. The
    // remark was empty, so only the sentence is left, without its outer spaces.
    EXPECT_EQ(store.load(second)->request.attach, sentence.trimmed());
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("amal = 'ثبت'")), 1);
    EXPECT_EQ(count("stock_carbar_control", QStringLiteral("amal = 'بروزآوري'")), 1);

    // Another user deletes request 1: request 2 now holds serial 1, where its save writes it
    // without a question. Once it is deleted itself the save asks: declined, nothing is written;
    // accepted, it is saved as a new request.
    loaded = store.load(second);
    // Both requests are loaded before the delete. The copy of request 2 is therefore out of date
    // on purpose: it still says 2 when the row it came from already holds serial 1.
    auto first = store.load(1);
    ASSERT_TRUE(store.remove(*first, std::nullopt, nullptr).deleted);
    QStringList asked;
    // Records the question and declines it. The list is shared by the two saves that follow, so it
    // must be empty after the first and hold exactly one question after the second.
    auto no = [&](const QString& q) {
        asked << q;
        return false;
    };
    loaded->request.attach = QStringLiteral("جابجا شده");
    out = store.save({loaded->request, false, loaded->identity}, no);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(count("stock_request"), 1);
    EXPECT_TRUE(store.load(1)->request.attach.startsWith(QStringLiteral("جابجا شده")));

    loaded = store.load(1);
    ASSERT_TRUE(store.remove(*loaded, std::nullopt, nullptr).deleted);
    out = store.save({loaded->request, false, loaded->identity}, no);
    EXPECT_FALSE(out.done());
    EXPECT_EQ(asked, QStringList{QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي "
                                                "صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ")});
    EXPECT_EQ(count("stock_request"), 0);
    // The same outdated copy is used again, this time with the question accepted. The table is
    // empty by now, so the new request gets serial 1.
    out = store.save({loaded->request, false, loaded->identity}, [](const QString&) { return true; });
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(count("stock_request"), 1);
}

TEST_P(goods_request_store_test, a_delete_renumbers_every_row_that_carries_a_later_serial) {
    // Two lines per request make a mix-up visible: after the delete, serial 4 must have exactly
    // the two lines of the former request 5. More would mean that two requests had been merged
    // under one number.
    for (int i = 0; i < 5; ++i) save_new(request({line(1, "P1", "1"), line(2, "P2", "1")}));
    db::connection& c = conn();
    for (int s = 1; s <= 5; ++s) {
        // Pictures are stored under 10 and 11 for each request, so the delete has to drop and
        // renumber both kinds. Of five rows per kind four remain, and the highest serial is 4.
        c.exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (10, ?, 1, 1), "
                              "(11, ?, 1, 1)"),
               {s, s});
        c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, request_stock, company) VALUES (?, 3, ?, 1)"),
               {s, s});
    }
    // This row also has 4 in request_stock but another no_sanad. An update that looked at
    // request_stock alone would turn it into 3.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, request_stock, company) VALUES (9, 1, 4, 1)"));
    stock::goods_request_store store(ctx);
    QStringList asked;
    const auto out = store.remove(*store.load(3), std::nullopt, [&](const QString& q) {
        asked << q;
        return true;
    });
    ASSERT_TRUE(out.deleted);
    EXPECT_EQ(asked, QStringList{QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ")});
    // The number to show is the deleted one, which after the renumbering belongs to the former
    // request 4.
    EXPECT_EQ(out.show_serial, 3);
    EXPECT_EQ(count("stock_request"), 4);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 4")), 2);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 5")), 0);
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 9 AND sanad = 5")), 0);
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 9")), 4);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 11 AND sanad = 5")), 0);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 10")), 4);
    // The pro-forma of the deleted request loses its link; later ones follow; an invoice's
    // column of the same name is no pro-forma's and stays.
    EXPECT_EQ(count("sale_book", QStringLiteral("no_sanad = 3 AND serial = 3 AND request_stock = 0")), 1);
    EXPECT_EQ(count("sale_book", QStringLiteral("no_sanad = 3 AND serial = 5 AND request_stock = 4")), 1);
    EXPECT_EQ(count("sale_book", QStringLiteral("no_sanad = 1 AND request_stock = 4")), 1);
    EXPECT_EQ(count("stock_carbar_control", QStringLiteral("amal = 'حذف' AND attach = ' درخواست كالا شماره 3'")), 1);

    // An approved request is not deleted.
    auto loaded = store.load(1);
    auto shown = loaded->request;
    shown.tayid = true;
    ASSERT_TRUE(store.approve(*loaded, shown).done());
    // The request is loaded again because the copy above was taken before the approval and still
    // shows it as open.
    const auto refused = store.remove(*store.load(1), std::nullopt, nullptr);
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), QStringLiteral(" سند تاييد شده ميباشد .... حذف امكان پذير نيست "));
}

TEST_P(goods_request_store_test, the_approver_alone_changes_or_withdraws_an_approval) {
    const qint64 serial = save_new(request({line(1, "P1", "5"), line(2, "P2", "2")}));
    // An approver code left by an earlier program: the approval empties it.
    conn().exec(QStringLiteral("UPDATE stock_request SET person_ok = '7' WHERE serial = ?"), {serial});
    stock::goods_request_store store(ctx);
    auto loaded = store.load(serial);
    goods_request shown = loaded->request;
    shown.tayid = true;
    shown.attach_ok = QStringLiteral("موافقت شد");
    // 6 against a requested 5 is refused. 4.5 is accepted further down, so an approval may grant
    // less than was asked but not more.
    shown.lines[0].quantity_ok = *core::quantity::parse(u"6");
    auto out = store.approve(*loaded, shown);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(),
              QStringLiteral("خطا در خط 1\r تعداد تاييد شده بيش از تعداد درخواست ميباشد . "));

    shown.lines[0].quantity_ok = *core::quantity::parse(u"4.5");
    // Without the right to change stock documents the approval is refused, whatever the screen shows.
    stock::goods_request_context clerk = ctx;
    // The right named for approving requests is not enough by itself. The fixture's user does not
    // hold it and can approve, because what is asked for is the right to change stock documents.
    clerk.rights = rights_guard({QStringLiteral("MENU_STOCK_REQUEST_OK")});
    EXPECT_EQ(stock::goods_request_store(clerk).approve(*loaded, shown).refused->message(),
              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_FALSE(store.load(serial)->request.tayid);
    // The copy loaded before the two refusals is still good here, since neither of them wrote
    // anything.
    ASSERT_TRUE(store.approve(*loaded, shown).done());
    loaded = store.load(serial);
    EXPECT_TRUE(loaded->request.tayid);
    EXPECT_EQ(loaded->request.tayid_date, QStringLiteral("1403/05/01"));
    EXPECT_EQ(loaded->request.name_person_ok, QStringLiteral("انباردار"));
    EXPECT_EQ(loaded->request.lines[0].quantity_ok, *core::quantity::parse(u"4.5"));
    EXPECT_EQ(loaded->request.vahead, QStringLiteral("توليد"));  // the request itself is untouched
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = %1 AND person_ok = ''").arg(serial)), 1);
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 10 AND amal = 'ثبت'")), 1);

    // An approved request is not saved again on the entry side.
    EXPECT_TRUE(store.save({loaded->request, false, loaded->identity}, nullptr).refused);

    // Another user may neither withdraw it nor approve it again.
    stock::goods_request_context other = ctx;
    // Only the name differs and the user serial stays 3, so the refusals below depend on the name
    // stored with the approval.
    other.user_name = QStringLiteral("ديگري");
    stock::goods_request_store theirs(other);
    goods_request withdrawn = loaded->request;
    withdrawn.tayid = false;
    // Withdrawing another user's approval and approving the request again are refused with
    // different sentences, so each has its own comparison.
    EXPECT_EQ(theirs.approve(*loaded, withdrawn).refused->message(),
              QStringLiteral(" درخواست توسط شخص ديگري قبلا تاييد شده است \r\r ثبت امكان پذير نيست "));
    EXPECT_EQ(theirs.approve(*loaded, loaded->request).refused->message(),
              QStringLiteral(" درخواست توسط کاربر ديگري قبلا تاييد شده ميباشد \r\r ثبت امكان پذير نيست "));

    // A warehouse issue serving the request keeps its approval; without it the approver
    // withdraws, and the approved quantities go back to 0.
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, company, request_number) VALUES "
                               "(41, 2, 1, ?)"),
                {serial});
    EXPECT_EQ(store.approve(*loaded, withdrawn).refused->message(),
              QStringLiteral(" كد درخواست كالا در اسناد حواله انبار داراي گردش ميباشد ... شماره سند 41"));
    // With the issue gone the same withdrawal that was just refused goes through, which shows that
    // the issue alone stood in its way.
    conn().exec(QStringLiteral("DELETE FROM stock_book_radif"));
    ASSERT_TRUE(store.approve(*loaded, withdrawn).done());
    loaded = store.load(serial);
    EXPECT_FALSE(loaded->request.tayid);
    EXPECT_EQ(loaded->request.name_person_ok, QString());
    EXPECT_TRUE(loaded->request.lines[0].quantity_ok.is_zero());
    EXPECT_EQ(count("stock_carbar_control", QStringLiteral("attach = 'عدم تاييد درخواست كالا شماره 1'")), 1);

    // A cancelled request is not approved.
    conn().exec(QStringLiteral("UPDATE stock_request SET batel = 1"));
    // The cancellation was written past the store, so the request has to be loaded again for the
    // copy to carry it.
    loaded = store.load(serial);
    shown = loaded->request;
    shown.tayid = true;
    EXPECT_EQ(store.approve(*loaded, shown).refused->message(),
              QStringLiteral(" سند باطل شده ميباشد \r\r ثبت امكان پذير نيست "));
}

// A request is saved only by a user who may change stock documents and deleted only by one who
// may delete them, whatever the screen's buttons allowed.
TEST_P(goods_request_store_test, saves_and_deletes_need_their_rights) {
    const qint64 serial = save_new(request({line(1, "P1", "2")}));
    struct right_case {
        const char* held;
        bool saves, deletes;
    };
    // Starting from one request, the first case changes nothing. The second adds one, making two.
    // The third is refused the save but deletes one, and the fixture's user then adds a
    // replacement, so two are left at the end.
    for (const right_case& c : {right_case{"MENU_STOCK_REQUEST", false, false},
                                right_case{"MENU_STOCK_UPDATEABLE", true, false},
                                right_case{"MENU_STOCK_DELETEABLE", false, true}}) {
        SCOPED_TRACE(c.held);
        stock::goods_request_context clerk = ctx;
        clerk.rights = rights_guard({QString::fromLatin1(c.held)});
        stock::goods_request_store store(clerk);
        const qint64 before = count("stock_request");
        EXPECT_EQ(store.save({request({line(1, "P1", "3")}), true, {}}, nullptr).done(), c.saves);
        EXPECT_EQ(count("stock_request"), before + (c.saves ? 1 : 0));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        const auto out = store.remove(*loaded, std::nullopt, nullptr);
        EXPECT_EQ(out.deleted, c.deletes);
        if (c.deletes) {
            save_new(request({line(1, "P1", "2")}));  // the next case finds a request again
        } else {
            ASSERT_TRUE(out.refused);
            EXPECT_EQ(count("stock_request"), before + (c.saves ? 1 : 0));
        }
    }
}

// The request's pictures are stored and removed only by a user who may change stock documents.
TEST_P(goods_request_store_test, pictures_need_the_right_to_change_stock_documents) {
    const qint64 serial = save_new(request({line(1, "P1", "2")}));
    stock::goods_request_context clerk = ctx;
    clerk.rights = rights_guard({QStringLiteral("MENU_STOCK_REQUEST")});
    const auto loaded = stock::goods_request_store(clerk).load(serial);
    ASSERT_TRUE(loaded);
    // Picture calls report a missing right by throwing, unlike save, remove and approve, which
    // hand the refusal back in their outcome. A caller has to handle both.
    EXPECT_THROW(stock::goods_request_store(clerk).save_picture(*loaded, QByteArray("scan")), refusal);
    EXPECT_THROW(stock::goods_request_store(clerk).save_approval_picture(*loaded, QByteArray("scan")), refusal);
    EXPECT_EQ(count("pictures"), 0);
    stock::goods_request_store(ctx).save_picture(*loaded, QByteArray("scan"));
    EXPECT_EQ(stock::goods_request_store(ctx).picture(serial).value_or(QByteArray()), QByteArray("scan"));
    const auto again = stock::goods_request_store(ctx).load(serial);
    // Tried only once a picture is stored, so the count after it proves that the refused delete
    // left the picture in place.
    EXPECT_THROW(stock::goods_request_store(clerk).delete_picture(*again), refusal);
    EXPECT_EQ(count("pictures"), 1);
}

// Users saving new requests at the same moment, each on a connection of his own: every request
// takes a serial of its own, with none left out.
TEST_P(goods_request_store_test, users_saving_at_once_get_a_serial_each) {
    constexpr int users = 4, each = 10;
    // One slot per thread, sized before the threads start, so each thread writes only its own
    // element and no lock is needed. The slots are read after the joins.
    std::vector<QString> errors(users);
    std::vector<std::thread> threads;
    for (int u = 0; u < users; ++u)
        threads.emplace_back([&, u] {
            // An exception that left the thread's function would end the whole test program, so it
            // is turned into text for the main thread to report.
            try {
                auto c = database().open();
                stock::goods_request_context mine = ctx;
                mine.conn = c.get();
                stock::goods_request_store store(mine);
                for (int i = 0; i < each; ++i) {
                    const auto out = store.save({request({line(1, "P1", "1")}), true, {}}, nullptr);
                    if (!out.done()) errors[size_t(u)] = out.refused ? out.refused->message() : QStringLiteral("not saved");
                }
            } catch (const std::exception& e) {
                errors[size_t(u)] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : threads) t.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    const db::row_set rows = conn().query(QStringLiteral("SELECT serial FROM stock_request WHERE company = 1"));
    ASSERT_EQ(rows.record_count(), users * each);
    QSet<qint64> seen;
    for (int r = 0; r < rows.record_count(); ++r) seen.insert(rows.value_at(r, 0).toLongLong());
    EXPECT_EQ(seen.size(), users * each) << "two requests share a serial";
    // 40 requests with 40 different serials and a highest serial of 40 leave no room for a gap
    // when the numbering starts at 1.
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), users * each);
}

ZAVLIN_BOTH_BACKENDS(goods_request_store_test);

}  // namespace


// Under the user's request control a delete goes on to the first controlled request above the
// deleted number after the renumbering (the one that took the number is passed over), else the
// last controlled one; without the control, to the request that now holds the number.
TEST_P(goods_request_store_test, a_delete_under_the_control_goes_on_above_the_deleted_number) {
    // Units of requests 1..5: the control sees 1, 2, 4 and 5 (3 is another unit's).
    const char* units[] = {"توليد", "توليد", "اداري", "توليد", "توليد"};
    for (const char* u : units) {
        goods_request r = request({line(1, "P1", "1")});
        r.vahead = QString::fromUtf8(u);
        save_new(r);
    }
    const documents::request_control control{QStringLiteral("توليد"), QStringLiteral("رضايي")};
    stock::goods_request_store store(ctx);
    // The cases run one after another on the same rows, so each deleted number refers to what the
    // case before it left. Reordering or adding a case changes the expected numbers of those after
    // it.
    struct {
        qint64 deleted;
        std::optional<documents::request_control> control;
        qint64 shown;
    } cases[] = {
        {1, control, 3},       // left 1 2(other) 3 4: 1 took the number and is passed over
        {3, control, 3},       // left 1 2(other) 3: nothing controlled above 3, the last controlled
        {1, std::nullopt, 1},  // left 1(other) 2: the one that now holds the number
        {1, control, 1},       // left 1: the last controlled
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.deleted);
        const auto out = store.remove(*store.load(x.deleted), x.control, [](const QString&) { return true; });
        ASSERT_TRUE(out.deleted);
        EXPECT_EQ(out.show_serial, x.shown);
    }
}

// The approval writes back the lines that name an item; a stored line without one goes.
TEST_P(goods_request_store_test, the_approval_drops_a_stored_line_without_an_item) {
    const qint64 serial = save_new(request({line(1, "P1", "5"), line(2, "P2", "2")}));
    // Written directly into the table, with an item of two blanks, to get a stored line that names
    // no item beside the two saved ones.
    conn().exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) "
                               "VALUES (?, 3, '  ', 1, 0, 1)"),
                {serial});
    stock::goods_request_store store(ctx);
    const auto loaded = store.load(serial);
    ASSERT_TRUE(loaded);
    // The loaded copy keeps all three lines while the shown one loses the blank line. The approval
    // has to write the shown lines, so the stored third line disappears.
    goods_request shown = loaded->request;
    shown.tayid = true;
    shown.lines.erase(std::remove_if(shown.lines.begin(), shown.lines.end(),
                                     [](const goods_request_line& l) { return l.part.trimmed().isEmpty(); }),
                      shown.lines.end());
    ASSERT_TRUE(store.approve(*loaded, shown).done());
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = %1").arg(serial)), 2);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("TRIM(part) = ''")), 0);
}

// A warning's sentence is in the remark the outcome hands back also when a later line refuses
// the save, so that the screen's remark box holds it; nothing is written.
TEST_P(goods_request_store_test, a_warning_before_a_refusal_leaves_its_sentence_in_the_remark) {
    auto with_dish = [](qint64 radif, const char* part, const char* quantity) {
        auto l = line(radif, part, quantity);
        l.dish = QStringLiteral("بشکه");
        return l;
    };
    save_new(request({with_dish(1, "P1", "1")}));
    const qint64 second = save_new(request({with_dish(1, "P1", "1")}));
    stock::goods_request_store store(ctx);
    auto loaded = store.load(second);
    ASSERT_TRUE(loaded);
    goods_request shown = loaded->request;
    shown.attach = QStringLiteral("فوري");
    auto blank = line(2, "P2", "0");
    blank.quantity_given = false;
    shown.lines.push_back(blank);
    const auto out = store.save({shown, false, loaded->identity}, nullptr);
    ASSERT_TRUE(out.refused);
    ASSERT_EQ(out.warnings.size(), 1);
    // The sentence is appended to the remark the user typed, and its own leading space separates
    // the two. The stored remark stays empty, as the next check shows.
    EXPECT_EQ(out.attach,
              QStringLiteral("فوري قبلا براي اين مشخصه بشکه کالاي P1 درخواست شده است  درخواست شماره 1"));
    EXPECT_EQ(store.load(second)->request.attach, QString());
}
