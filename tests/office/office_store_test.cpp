// The office automation's store and sends on SQLite and PostgreSQL, with two users: a document
// and a report referred from one to the other, the lists of each cartable, the seen mark, the
// withdrawal of an unanswered item, the inbox alarm's check and the requests and messages with
// their rows, refusals and a send that fails half-way.

#include <QDir>
#include <QFile>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "office/goods_request.h"
#include "office/office_kinds.h"
#include "office/office_send.h"
#include "office/office_store.h"
#include "office/request_rules.h"
#include "office_fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using masterdata_test::count;
using namespace office;
using office_test::receiver;
using office_test::sender;

namespace {

// Decodes a UTF-8 literal. QString comparison is by code unit with no folding of look-alike
// letters, and the literals mix both forms of kaf (كالا in some refusals, کالا in a subject), so
// an expected text has to be kept letter for letter, spaces and carriage returns included.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Base of the TEST_P cases, so one body runs once per back-end parameter and its SQL has to be
// valid on both. The helpers open no connection of their own: they all go through conn() of the
// base class.
class office_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so
        // control comes back here. Without this check prepare() would go on to use a connection
        // that may not have been set up.
        if (IsSkipped() || HasFatalFailure()) return;
        office_test::prepare(conn());
    }
    // Builds the context a user works under. The last argument is 1 for the sender and 2 for any
    // other name, so a third user would share the receiver's number.
    office_context as(const QString& user) { return office_test::context(conn(), user, user == sender ? 1 : 2); }
    // Runs f and turns a refusal into its message, so a check can be compared with its exact
    // wording. Other exceptions, db_error among them, pass through and fail the test.
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        // Null string for "not refused". It equals QString() and is empty, so tests can expect
        // either form.
        return {};
    }
    QVariant value(const QString& sql, const db::binds& v = {}) { return conn().scalar(sql, v); }
};

// Refers one sales document to three grid rows, with the sender as one of the recipients, then
// follows it through both tables, the usage log and the two users' lists.
TEST_P(office_store_test, a_referred_invoice_reaches_each_recipient_with_linked_rows) {
    // The document behind the referral. Its serial, 512, comes back as sanad in the inbox rows and
    // lets document_exists() find it under kind 24.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company) VALUES (512, 1, 1)"));
    // A row holds urgency, recipient and action in that order. The first and third rows leave both
    // choices blank to bring out the defaults; the middle one sets both.
    const std::vector<referral_row> rows{{{}, receiver, {}}, {u("فوري"), sender, u("جهت اقدام")}, {{}, receiver, {}}};
    const auto inbox = refer_document(as(sender), 24, 512, u(" بررسي فاکتور "), rows);
    // The company's first inbox rows are numbered from 1, in grid order.
    EXPECT_EQ(inbox, (std::vector<qint64>{1, 2, 3}));
    // Joining on a.inbox = i.serial shows that the referral rows carry the serials of their inbox
    // items. Ordering by serial makes record n of the result grid row n.
    const db::row_set r = conn().query(QStringLiteral(
        "SELECT i.serial, i.radif, i.girandeh, i.olaviat, i.aghdam, i.mozoh, i.\"no\", i.sanad, a.radif, a.\"no\", "
        "a.status, a.faras, a.return_date FROM dabir_inbox i JOIN dabir_auto_arja a ON a.inbox = i.serial ORDER BY "
        "i.serial"));
    // Fatal on purpose: the reads below address records 0 to 2 and make no sense with fewer.
    ASSERT_EQ(r.record_count(), 3);
    // The blank urgency of grid row 0 is stored as the ordinary one, and its blank action as "for
    // information", instead of staying empty.
    EXPECT_EQ(r.value_at(0, 3).toString(), u("عادي"));
    EXPECT_EQ(r.value_at(0, 4).toString(), u("ارسال جهت اطلاع"));
    EXPECT_EQ(r.value_at(1, 4).toString(), u("جهت اقدام"));
    EXPECT_EQ(r.value_at(1, 3).toString(), u("فوري"));
    // The subject was passed with a space at both ends and is stored trimmed.
    EXPECT_EQ(r.value_at(0, 5).toString(), u("بررسي فاکتور"));
    // radif is the grid position counted from 0, so the third row holds 2, and the inbox and
    // referral tables agree on it.
    EXPECT_EQ(r.value_at(2, 1).toInt(), 2);
    EXPECT_EQ(r.value_at(2, 8).toInt(), 2);
    // The kind code is kept twice: as the text "24" in the inbox and as the number 24 in the
    // referral row.
    EXPECT_EQ(r.value_at(0, 6).toString(), QStringLiteral("24"));
    EXPECT_EQ(r.value_at(0, 9).toInt(), 24);
    EXPECT_EQ(r.value_at(0, 7).toLongLong(), 512);
    EXPECT_EQ(r.value_at(0, 10).toString(), u("ارجاع شده"));
    // An open return date is stored as the blank date mask, not as NULL or an empty string, so SQL
    // that looks for unreturned items has to compare with the mask.
    EXPECT_EQ(r.value_at(0, 12).toString(), QStringLiteral("    /  /  "));
    // One usage row is written per recipient. Two of the three name the receiver; the row for the
    // sender has another name at its end and is not counted. The text begins with a space that
    // belongs to it.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ? AND \"attach\" = ?"),
                    {u("ارجاع"), u(" فاکتور فروش به شماره سريال 512 ارجاع به ") + receiver}),
              2);

    // Without the send right of its area the referral is refused, whatever the button did.
    office_context no_right = as(sender);
    // Clears the rights of a copy, so the later calls of as(sender) keep theirs.
    no_right.rights.clear();
    EXPECT_EQ(refusal_of([&] { refer_document(no_right, 24, 512, u("x"), rows); }),
              u(" امکان ارسال سند به اتوماسيون وجود ندارد \r\rبراي انجام اين عمل دسترسي لازم را نداريد"));
    // Still the three items of the first send: the refusal came before any inbox row was written.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), 3);

    // The recipient's cartable lists the items; the sender's sent list holds them all.
    office_store theirs(as(receiver));
    // Two of the three items, since the middle one was addressed to the sender himself.
    const auto received = theirs.received(receiver);
    ASSERT_EQ(received.size(), 2u);
    // The same serial, 512, is looked up under two kinds. It exists as kind 24 and not as kind 25,
    // so a sanad means nothing without its kind.
    EXPECT_TRUE(theirs.document_exists(*kind_of(24), received[0].sanad));
    EXPECT_FALSE(theirs.document_exists(*kind_of(25), received[0].sanad));
    // The filter holds from-date, to-date, the other party and the kind. A blank party and kind -1
    // leave those two open, so the item the sender sent to himself counts as well.
    EXPECT_EQ(office_store(as(sender)).sent({QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"), {}, -1}).size(), 3u);
    // The receiver did get items, but of kind 24, so asking for kind 25 leaves none.
    EXPECT_EQ(office_store(as(sender)).sent({QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"), receiver, 25}).size(),
              0u);
}

// A user without units of his own is offered every unit of the list, sorted by name.
TEST_P(office_store_test, an_unrestricted_user_is_offered_every_unit_by_name) {
    // Inserted as finance, administration, sales with radif 1 to 3. Ordering by radif would put
    // finance first; by name it comes last.
    conn().exec(QStringLiteral("INSERT INTO list_group (code, radif, number, explain, company) VALUES"
                               " (27, 1, '1', 'مالي', 1), (27, 2, '2', 'اداري', 1), (27, 3, '3', 'فروش', 1)"));
    EXPECT_EQ(office_store(as(receiver)).units(), (QStringList{u("اداري"), u("فروش"), u("مالي")}));
}

// Each of the first three calls also breaks the later rules, so the message tells which check runs
// first: date, then subject, then recipients.
TEST_P(office_store_test, the_checks_before_a_referral_refuse_in_order) {
    // Shared ending of two refusals. The date refusal lacks the trailing space, which is why it is
    // written out in full.
    const QString tail = u("  ثبت امكان پذير نيست ");
    EXPECT_EQ(refusal_of([] { check_referral(QStringLiteral("    /  /  "), u("s"), {}); }),
              u(" تاريخ وارد نشده است \r\r  ثبت امكان پذير نيست"));
    EXPECT_EQ(refusal_of([] { check_referral(QStringLiteral("1403/05/20"), u(" "), {}); }),
              u(" موضوع وارد نشده است \r\r") + tail);
    EXPECT_EQ(refusal_of([] { check_referral(QStringLiteral("1403/05/20"), u("s"), {}); }),
              u(" گيرنده مشخص نشده است \r\r") + tail);
    // The list is not empty, but its second recipient is a space. That counts as missing and gives
    // the shorter message without the ending.
    EXPECT_EQ(refusal_of([] { check_referral(QStringLiteral("1403/05/20"), u("s"), {{{}, u("a"), {}}, {{}, u(" "), {}}}); }),
              u(" گيرنده مشخص نشده است "));
    // A report needs a body as well, and one made of a space counts as blank. Date, subject and
    // recipient are valid here, so the body alone causes the refusal.
    EXPECT_EQ(refusal_of([] { check_report_referral(QStringLiteral("1403/05/20"), u("s"), u(" "), {{{}, u("a"), {}}}); }),
              u(" متن درخواست وارد نشده است ....  ثبت امكان پذير نيست "));
    // Without recipients the report check has its own wording, different from that of
    // check_referral for the same gap.
    EXPECT_EQ(refusal_of([] { check_report_referral(QStringLiteral("1403/05/20"), u("s"), u("t"), {}); }),
              u(" رديفهاي ارجاع وارد نشده است ....  ثبت امكان پذير نيست "));
}

TEST_P(office_store_test, a_referred_report_is_a_work_item_with_its_pages) {
    const QString pages = database().folder() + QStringLiteral("/pages");
    QDir().mkpath(pages);
    // Written as b, then a, so that the order expected below can come from the file names and not
    // from the order of creation.
    for (const char* name : {"b.Tiff", "a.Tiff"}) {
        QFile f(pages + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each page starts with its own name, 6 bytes, followed by 3000 zero bytes: 3006 in all.
        // The name identifies the page, and the zeros show that the data is not cut at the first
        // zero byte.
        f.write(QByteArray(name) + QByteArray(3000, '\0'));
    }
    // Occupies serial 40, so the report's inbox item has to become 41, the one after the highest.
    // The work item has a numbering of its own and starts at 1.
    office_test::add_inbox(conn(), 40, QStringLiteral("1403/01/01"), sender, receiver, QStringLiteral("0"));
    const sent_item s = refer_report(as(sender), u("گزارش ماهانه"), u("لطفا بررسي شود"), {{{}, receiver, {}}},
                                     u("دفتر فروش"), pages);
    EXPECT_EQ(s.item, 1);
    EXPECT_EQ(s.inbox, (std::vector<qint64>{41}));
    // A referred report enters the inbox under kind code 5.
    EXPECT_EQ(value(QStringLiteral("SELECT \"no\" FROM dabir_inbox WHERE serial = 41")).toString(), QStringLiteral("5"));
    // The body of the report goes to the work item's row, under the serial returned as s.item.
    EXPECT_EQ(value(QStringLiteral("SELECT \"attach\" FROM dabir_auto_car WHERE serial = 1")).toString(), u("لطفا بررسي شود"));
    const auto files = office_store(as(receiver)).work_item_files(1);
    ASSERT_EQ(files.size(), 2u);
    // A title is the given name, the word for page, two spaces and a number from 1. The first page
    // is a.Tiff, so the files were taken in name order.
    EXPECT_EQ(files[0].title, u("دفتر فروش صفحه  1"));
    EXPECT_EQ(files[1].title, u("دفتر فروش صفحه  2"));
    EXPECT_TRUE(files[0].data.startsWith("a.Tiff"));
    EXPECT_EQ(files[1].data.size(), 3006);
    // The closing usage row follows the referral's.
    const db::row_set log = conn().query(QStringLiteral("SELECT amal, \"attach\" FROM dabir_carbar_control"));
    ASSERT_EQ(log.record_count(), 2);
    EXPECT_EQ(log.value_at(1, 1).toString(), u(" مديريت گردش كار به شماره سند 1"));
}

TEST_P(office_store_test, lists_order_by_date_then_serial_and_the_substitute_sees_the_principal) {
    using office_test::add_inbox;
    add_inbox(conn(), 7, QStringLiteral("1403/02/01"), receiver, sender, QStringLiteral("0"));
    add_inbox(conn(), 9, QStringLiteral("1403/01/15"), receiver, sender, QStringLiteral("11"));
    // Same date as item 9 but a lower serial and inserted later, so it comes first only if the
    // serial breaks the tie.
    add_inbox(conn(), 4, QStringLiteral("1403/01/15"), receiver, sender, QStringLiteral("24"), {}, 5);
    // Carries an answer, which takes it out of the received list despite having the earliest date.
    // It is the one item the answered list can return.
    add_inbox(conn(), 5, QStringLiteral("1403/01/10"), receiver, sender, QStringLiteral("0"), u("پاسخ"));
    office_store store(as(receiver));
    std::vector<qint64> order;
    for (const auto& r : store.received(receiver)) order.push_back(r.serial);
    EXPECT_EQ(order, (std::vector<qint64>{4, 9, 7}));
    // Item 9 has kind 11 and drops out, leaving 4 and 7.
    EXPECT_EQ(store.received(receiver, true).size(), 2u);  // no payslip
    // The answered list: every answered item up to the to-date, the empty mask sorting first.
    EXPECT_EQ(store.answered({QStringLiteral("    /  /  "), QStringLiteral("1403/01/31"), {}, -1}).size(), 1u);
    // Item 5 is dated 1403/01/10, one day before this from-date.
    EXPECT_EQ(store.answered({QStringLiteral("1403/01/11"), QStringLiteral("1403/01/31"), {}, -1}).size(), 0u);
    // The sender stands in for the receiver.
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {sender, receiver});
    // person_add in the receiver's profile names the sender, so the sender's principal is the
    // receiver. The relation runs one way: the receiver himself gets a null string.
    EXPECT_EQ(office_store(as(sender)).principal(), receiver);
    EXPECT_EQ(office_store(as(receiver)).principal(), QString());
    const inbox_counts n = store.counts(receiver);
    // The total takes in the answered item 5; the unanswered count leaves it out but keeps the
    // payslip.
    EXPECT_EQ(n.total, 4);
    EXPECT_EQ(n.unanswered, 3);
}

// The kind filters read the stored code as a number: " 11", "011" and "11" are one kind, "110"
// and "1" are others, and an empty code is kind 0.
TEST_P(office_store_test, kind_filters_read_the_stored_code_as_a_number) {
    using office_test::add_inbox;
    // Code n of this list, counted from 0, gets serials 2n+1 and 2n+2. So "110", with n = 3, owns
    // 7 and 8.
    const QString codes[] = {QStringLiteral("11"), QStringLiteral(" 11"), QStringLiteral("011"),
                             QStringLiteral("110"), QStringLiteral("1"), QString(), QStringLiteral("0")};
    qint64 serial = 0;
    for (const QString& code : codes) {
        // The odd serial gets an answer, the even one below none. The null QString is replaced by
        // "" so that an empty text is stored and not a NULL.
        add_inbox(conn(), ++serial, QStringLiteral("1403/01/15"), receiver, sender, code.isNull() ? QStringLiteral("") : code,
                  u("پاسخ"));
        add_inbox(conn(), ++serial, QStringLiteral("1403/01/15"), receiver, sender, code.isNull() ? QStringLiteral("") : code);
    }
    // Base filter, open on party and kind; the loop changes the kind in a copy.
    const list_filter all{QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"), {}, -1};
    const auto serials = [](const std::vector<inbox_row>& rows) {
        std::vector<qint64> out;
        for (const auto& r : rows) out.push_back(r.serial);
        return out;
    };
    struct kind_case {
        int kind;
        std::vector<qint64> answered;  // the odd serials carry an answer
    };
    for (const kind_case& c : {kind_case{11, {1, 3, 5}}, kind_case{110, {7}}, kind_case{1, {9}}, kind_case{0, {11, 13}}}) {
        list_filter f = all;
        f.kind = c.kind;
        EXPECT_EQ(serials(office_store(as(receiver)).answered(f)), c.answered) << c.kind;
        std::vector<qint64> sent;
        // The sent list shows answered and unanswered items alike, so each expected odd serial
        // brings its even neighbour. Kind 11 grows from 1, 3, 5 to 1 through 6, in serial order
        // because all dates are equal.
        for (qint64 s : c.answered) sent.insert(sent.end(), {s, s + 1});
        EXPECT_EQ(serials(office_store(as(sender)).sent(f)), sent) << c.kind;
    }
    // The received list without payslips leaves out every spelling of kind 11.
    EXPECT_EQ(serials(office_store(as(receiver)).received(receiver, true)), (std::vector<qint64>{8, 10, 12, 14}));
}

TEST_P(office_store_test, an_item_is_marked_seen_once_and_an_answered_item_cannot_be_withdrawn) {
    using office_test::add_inbox;
    // Two items to the same receiver: one will be seen and then kept, the other stays unseen and
    // can be withdrawn.
    const auto inbox = refer_document(as(sender), 24, 3, u("s"), {{{}, receiver, {}}, {{}, receiver, {}}});
    office_store theirs(as(receiver));
    // Only the addressee, or the addressee's substitute, marks it.
    EXPECT_FALSE(office_store(as(sender)).mark_seen(inbox[0], QStringLiteral("1403/05/20  10:00:00")));
    // The refused mark wrote nothing, not even a partial answer.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("pasokh <> ''")), 0);
    EXPECT_TRUE(theirs.mark_seen(inbox[0], QStringLiteral("1403/05/20  11:00:00")));
    // The second mark reports false and changes nothing: the time read back below is 11:00:00, not
    // 11:05:00.
    EXPECT_FALSE(theirs.mark_seen(inbox[0], QStringLiteral("1403/05/20  11:05:00")));
    const db::row_set r = conn().query(
        QStringLiteral("SELECT pasokh, return_date, person_pasokh, zaman_pasokh FROM dabir_inbox WHERE serial = ?"),
        {inbox[0]});
    EXPECT_EQ(r.value_at(0, 0).toString(), u("رويت شد"));
    // The date part of the stamp becomes the return date, while zaman_pasokh keeps the stamp
    // whole, with its two spaces.
    EXPECT_EQ(r.value_at(0, 1).toString(), QStringLiteral("1403/05/20"));
    EXPECT_EQ(r.value_at(0, 2).toString(), receiver);
    EXPECT_EQ(r.value_at(0, 3).toString(), QStringLiteral("1403/05/20  11:00:00"));

    office_store mine(as(sender));
    // The seen item is kept; the unseen one goes with its referral row.
    EXPECT_FALSE(mine.withdraw(inbox[0], QStringLiteral("24")));
    EXPECT_TRUE(mine.withdraw(inbox[1], QStringLiteral("24")));
    // One item is left in each table, so the withdrawal removed the inbox row and its referral row
    // together.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja")), 1);
    // Another user cannot withdraw what the sender sent; a message (kind 0) is never withdrawn.
    add_inbox(conn(), 50, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("0"));
    EXPECT_FALSE(mine.withdraw(50, QStringLiteral("0")));
    add_inbox(conn(), 51, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("1"));
    // For kind 1 the referral row lives in dabir_arja, not in dabir_auto_arja, so withdraw() has
    // to pick the table by kind.
    conn().exec(QStringLiteral("INSERT INTO dabir_arja (daftar_num, mahal, company, radif, faras, inbox) VALUES (1, ?, 1, 0, ?, 51)"),
                {receiver, sender});
    EXPECT_FALSE(office_store(as(receiver)).withdraw(51, QStringLiteral("1")));
    EXPECT_TRUE(mine.withdraw(51, QStringLiteral("1")));
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_arja")), 0);
    // The substitute marks the items of the user whose profile names it.
    add_inbox(conn(), 52, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("0"));
    // At this point the receiver's profile names nobody, so the sender is refused; the same call
    // succeeds after the update.
    EXPECT_FALSE(mine.mark_seen(52, QStringLiteral("1403/05/20  12:00:00")));
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {sender, receiver});
    EXPECT_TRUE(mine.mark_seen(52, QStringLiteral("1403/05/20  12:00:00")));
    // The row records who made the mark, the substitute, and not the addressee.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_pasokh FROM dabir_inbox WHERE serial = 52")).toString(), sender);
}

TEST_P(office_store_test, the_alarm_checks_unanswered_items_of_one_active_profile) {
    using office_test::add_inbox;
    office_store store(as(receiver));
    EXPECT_FALSE(store.alarm_due());
    // The last argument is the urgency. An ordinary item raises the alarm as long as the profile
    // does not restrict it to urgent ones.
    add_inbox(conn(), 1, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("0"), {}, 0, u("عادي"));
    EXPECT_TRUE(store.alarm_due());
    conn().exec(QStringLiteral("UPDATE dabir_adari SET alarm_fori = 1 WHERE name = ?"), {receiver});
    EXPECT_FALSE(store.alarm_due());  // only urgent items count now
    add_inbox(conn(), 2, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("5"), {}, 0, u("فوري"));
    EXPECT_TRUE(store.alarm_due());
    // Any non-empty answer silences an item, not just the seen mark.
    conn().exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = 'x' WHERE serial = 2"));
    EXPECT_FALSE(store.alarm_due());
    // Puts the urgent item back, so that the last check can fail for one reason alone, the second
    // profile.
    conn().exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = '' WHERE serial = 2"));
    // Two active profiles of one name: no alarm.
    conn().exec(QStringLiteral("INSERT INTO dabir_adari (company, serial, name, active, alarm_time) VALUES (1, 3, ?, 0, 1)"),
                {receiver});
    // The added profile has active = 0, and in this table 0 is the active state. With the urgent
    // item open again, the doubled name is what stops the alarm.
    EXPECT_FALSE(store.alarm_due());
}

TEST_P(office_store_test, requests_write_their_row_work_item_referrals_and_files_in_one_go) {
    const QString path = database().folder() + QStringLiteral("/note.txt");
    {
        // The inner block closes the file when it ends, so its contents are on disk before
        // read_attachment() reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("leave note");
    }
    // One panel serves all four requests of this test. Fields of an earlier kind stay filled in,
    // so a later send also shows that they do no harm.
    request_panel p;
    p.kind = request_kind::leave;
    p.person = QStringLiteral("P1");
    p.person_name = office_store(as(sender)).employee_name(QStringLiteral("P1"));
    EXPECT_EQ(p.person_name, u("علي رضايي"));
    p.type = u("استحقاقي");
    p.days = QStringLiteral("1");
    p.hours = QStringLiteral("4");
    p.date1 = p.date2 = QStringLiteral("1403/05/21");
    // The middle row is entirely blank. The send skips it, unlike check_referral, which refuses a
    // blank recipient.
    const std::vector<referral_row> rows{{{}, receiver, {}}, {{}, {}, {}}, {{}, sender, {}}};
    const sent_request s = send_request(as(sender), p, u("مرخصي"), rows, {read_attachment(path, u("مرخصي"))},
                                        QStringLiteral("P1"));
    EXPECT_EQ(s.serial, 1);
    EXPECT_EQ(s.item.item, 1);
    // Two items for three grid rows, numbered without a gap; the gap shows in radif instead.
    EXPECT_EQ(s.item.inbox, (std::vector<qint64>{1, 2}));
    // The request row points at its work item, which ties the request to its referrals.
    EXPECT_EQ(value(QStringLiteral("SELECT auto_arja FROM person_mor_request WHERE serial = 1")).toLongLong(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT clock FROM person_mor_request")).toLongLong(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT minute FROM person_mor_request")).toLongLong(), 0);
    // The blank grid row keeps its position.
    EXPECT_EQ(value(QStringLiteral("SELECT radif FROM dabir_inbox WHERE serial = 2")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT \"attach\" FROM person_carbar_control")).toString(),
              u(" فرم ثبت درخواست مرخصي كد پرسنلي P1 شماره سريال  1"));
    EXPECT_EQ(value(QStringLiteral("SELECT data FROM data_public WHERE sanad = 1 AND radif = 0")).toByteArray(),
              QByteArray("leave note"));
    // One usage row per recipient and one to close, here 2 + 1. The report with a single recipient
    // gave 1 + 1.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control")), 3);

    // Loans and money requests number their own tables.
    p.kind = request_kind::loan;
    p.type = u("ضروري");
    // Typed with thousands separators, which are removed before the amount is stored as 5000000.
    p.amount = QStringLiteral("5,000,000");
    p.instalments = QStringLiteral("12");
    // The work items are numbered across all kinds of request: leave took 1, so the loan gets 2
    // and the money request 3.
    EXPECT_EQ(send_request(as(sender), p, u("وام"), {{{}, receiver, {}}}, {}, QStringLiteral("P1")).item.item, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT money FROM person_vam_request")).toLongLong(), 5000000);
    EXPECT_EQ(value(QStringLiteral("SELECT agsat FROM person_vam_request")).toInt(), 12);
    // A money request with a fraction stores the nearest rial; its text shows the box as typed.
    p.kind = request_kind::money;
    p.amount = QStringLiteral("12.6");
    EXPECT_EQ(send_request(as(sender), p, u("وجه"), {{{}, receiver, {}}}, {}, QStringLiteral("P1")).item.item, 3);
    EXPECT_EQ(value(QStringLiteral("SELECT money FROM person_money_request")).toLongLong(), 13);
    EXPECT_TRUE(value(QStringLiteral("SELECT \"attach\" FROM dabir_auto_car WHERE serial = 3")).toString().contains(u(" درخواست مبلغ 12.6 ")));

    // A send that fails half-way leaves nothing: no request row, item, referral or file.
    const int inbox_before = count(conn(), QStringLiteral("dabir_inbox"));
    // The leave request logged its form in this table. With it gone the send ends in a db_error,
    // and the counts below show whether its other writes were undone.
    conn().exec(QStringLiteral("DROP TABLE person_carbar_control"));
    p.kind = request_kind::advance;
    p.amount = QStringLiteral("1000");
    EXPECT_THROW(send_request(as(sender), p, u("مساعده"), {{{}, receiver, {}}}, {read_attachment(path, {})},
                              QStringLiteral("P1")),
                 db::db_error);
    EXPECT_EQ(count(conn(), QStringLiteral("person_mos_request")), 0);
    // The three work items of the earlier sends, with none added.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_car")), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), inbox_before);
    // Still the leave request's file alone, though the failed send had an attachment too.
    EXPECT_EQ(count(conn(), QStringLiteral("data_public")), 1);
}

TEST_P(office_store_test, an_unreadable_attachment_is_refused_before_anything_is_written) {
    EXPECT_FALSE(refusal_of([&] { read_attachment(database().folder() + QStringLiteral("/none.txt"), {}); }).isEmpty());
    // A folder exists but cannot be read as a file, so testing for existence would not be enough.
    EXPECT_FALSE(refusal_of([&] { read_attachment(database().folder(), {}); }).isEmpty());
}

// The cartable gives a company without its stock or purchase settings row one holding only its
// code; a row already there keeps its flags.
TEST_P(office_store_test, the_cartable_gives_a_company_its_request_settings_rows) {
    conn().exec(QStringLiteral("DELETE FROM stock_setup"));
    // Sets a flag in a row that is already there, to show later that ensure_request_settings()
    // does not reset it.
    conn().exec(QStringLiteral("UPDATE kharid_setup SET alzam_center_request = 1 WHERE company = 1"));
    office_store(as(sender)).ensure_request_settings();
    // The second call finds both rows present and must add none, hence the counts of exactly 1.
    office_store(as(sender)).ensure_request_settings();
    // The flags are compared with 0, which a NULL would not match, so the new row has to hold real
    // zeros.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1 AND alzam_center_request = 0 AND "
                                                                          "alzam_projeh_request = 0 AND alzam_gharar_request = 0")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_setup"), QStringLiteral("company = 1")), 1);
    // The second argument picks the side: true reads the purchase settings with the flag set
    // above, false the fresh stock row.
    EXPECT_TRUE(required_fields(as(sender), true).centre);
    EXPECT_FALSE(required_fields(as(sender), false).centre);
}

TEST_P(office_store_test, goods_and_purchase_requests_become_documents_referred_for_review) {
    const office_context me = as(sender);
    goods_request r;
    r.unit = u("انبار");
    r.person = u("انباردار");
    // A valid line, a blank line and a line with an unknown part. The blank one is there to show
    // that later messages and rows keep the grid's numbering.
    r.lines = {{QStringLiteral("100"), QStringLiteral("2.5"), {}, {}, {}, u("فوري")}, {}, {QStringLiteral("999"), QStringLiteral("1")}};
    r.description = u("براي توليد");
    const std::vector<referral_row> rows{{{}, receiver, {}}};
    EXPECT_EQ(refusal_of([&] { check_goods_request(me, r, u("کالا"), rows); }),
              u("خطا در خط 3\r كالا بطور صحيح وارد نشده است . "));
    // A line's refusal, like the one of a request without lines, leaves the focus where it is.
    for (const goods_request& refused : {r, goods_request{false, r.unit, r.person, {}, {}, {}}}) {
        try {
            // Runs once with a bad line and once without lines. A missing throw would reach
            // ADD_FAILURE, so the loop cannot pass in silence.
            check_goods_request(me, refused, u("کالا"), rows);
            ADD_FAILURE() << "not refused";
        } catch (const refusal& e) {
            EXPECT_EQ(e.focus(), QString()) << e.message().toStdString();
        }
    }
    r.lines[2].part = QStringLiteral("100");
    // A quantity of zero is treated as not entered.
    r.lines[2].quantity = QStringLiteral("0");
    EXPECT_EQ(refusal_of([&] { check_goods_request(me, r, u("کالا"), rows); }),
              u("خطا در خط 3\r تعداد درخواست وارد نشده است . "));
    r.lines[2].quantity = QStringLiteral("1,000");
    // The part and quantity are valid by now, so the unregistered contract number is what gets
    // refused.
    r.lines[2].gharar = QStringLiteral("G9");
    EXPECT_EQ(refusal_of([&] { check_goods_request(me, r, u("کالا"), rows); }),
              u("خطا در خط 3\r شماره قرارداد ثبت نشده ميباشد . "));
    r.lines[2].gharar.clear();
    EXPECT_EQ(refusal_of([&] { check_goods_request(me, r, u("کالا"), rows); }), QString());
    // A unit longer than its column holds fails the write, on both back-ends, instead of being cut.
    goods_request long_unit = r;
    // 21 letters against a limit of 20. SQLite does not enforce a declared text length by itself,
    // so the column type alone would not give the same failure on both back-ends.
    long_unit.unit = QString(21, QChar(0x0648));
    EXPECT_THROW(send_goods_request(me, long_unit, u("کالا"), rows), db::db_error);
    // Neither the request nor its lines remain after the failed write.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request_radif")), 0);
    // Exactly at the limit. This letter takes two bytes in UTF-8, so 20 of them make 40 bytes and
    // still fit: the limit counts characters.
    long_unit.unit = QString(20, QChar(0x0648));
    const qint64 serial = send_goods_request(me, long_unit, u("کالا"), rows);
    EXPECT_EQ(value(QStringLiteral("SELECT vahead FROM stock_request")).toString(), long_unit.unit);
    // The failed attempt used up no number.
    EXPECT_EQ(serial, 1);
    const db::row_set lines =
        conn().query(QStringLiteral("SELECT radif, quantity FROM stock_request_radif WHERE serial = 1 ORDER BY radif"));
    ASSERT_EQ(lines.record_count(), 2);
    EXPECT_EQ(lines.value_at(0, 0).toInt(), 1);
    EXPECT_EQ(lines.value_at(1, 0).toInt(), 3);
    EXPECT_DOUBLE_EQ(lines.value_at(0, 1).toDouble(), 2.5);
    // "1,000" was read with its separator as one thousand.
    EXPECT_DOUBLE_EQ(lines.value_at(1, 1).toDouble(), 1000);
    EXPECT_EQ(value(QStringLiteral("SELECT name_person FROM stock_request")).toString(), u("انباردار"));
    // Goods requests travel under kind 20 and purchase requests under 23.
    EXPECT_EQ(value(QStringLiteral("SELECT \"no\" FROM dabir_inbox WHERE sanad = 1")).toString(), QStringLiteral("20"));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_sanad_save"), QStringLiteral("no_sanad = 9 AND sanad = 1")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT \"attach\" FROM stock_carbar_control")).toString(),
              u(" فرم ثبت درخواست کالا انباردار شماره سريال 1 از کاتابل ايجاد گرديد "));
    EXPECT_TRUE(office_store(as(receiver)).document_exists(*kind_of(20), 1));

    // The purchase side: a centre the settings require, and its own wording without a line.
    conn().exec(QStringLiteral("UPDATE kharid_setup SET alzam_center_request = 1"));
    r.purchase = true;
    // The requirements travel inside the request, so they are read after the settings change; read
    // earlier they would hold the old flags.
    r.required = required_fields(me, true);
    r.person = u("کارپرداز");
    // Both lines lack a centre, and the first one is reported.
    EXPECT_EQ(refusal_of([&] { check_goods_request(me, r, u("خريد"), rows); }),
              u("خطا در خط 1\r\r مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد "));
    goods_request empty = r;
    empty.lines.clear();
    EXPECT_EQ(refusal_of([&] { check_goods_request(me, empty, u("خريد"), rows); }),
              u(" كالايي وارد نشده است \r\r ثبت امكان پذير نيست  "));
    // The third value is the centre, which now satisfies the requirement.
    r.lines = {{QStringLiteral("100"), QStringLiteral("2.125"), QStringLiteral("01")}};
    // Serial 1 again, though a goods request already has it: the two sides are numbered
    // separately.
    EXPECT_EQ(send_goods_request(me, r, u("خريد"), rows), 1);
    // The quantity to two decimals, a half to the even neighbour.
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_request_radif"), QStringLiteral("serial = 1 AND quantity = 2.12")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT \"no\" FROM dabir_auto_arja WHERE daftar_num = 1 AND \"no\" = 23")).toInt(), 23);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_sanad_save"), QStringLiteral("no_sanad = 17")), 1);

    // A user with an active control row requests only for its unit and person.
    EXPECT_EQ(requesters(me, false).persons, QStringList{u("انباردار")});
    // As with the profiles, active = 0 marks the row as in force.
    conn().exec(QStringLiteral("INSERT INTO stock_control_request (carbar, vahead, person, company, active) VALUES (?, ?, ?, 1, 0)"),
                {sender, u("توليد"), u("سرپرست")});
    const requester_lists fixed = requesters(me, false);
    // The control row replaces the general list, so the unit it names is the single choice.
    EXPECT_TRUE(fixed.fixed);
    EXPECT_EQ(fixed.units, QStringList{u("توليد")});
}

TEST_P(office_store_test, the_request_lists_offer_only_the_company_s_centres_and_projects) {
    // P2 is inserted before P1 to show that the lists are sorted, and X1 belongs to company 2 to
    // show that they are filtered.
    for (const auto& [code, name, company] : {std::tuple{"P2", "برق", 1}, std::tuple{"P1", "آب", 1}, std::tuple{"X1", "جاده", 2}}) {
        conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(code), u(name), company});
        conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(code), u(name), company});
    }
    using pairs = std::vector<std::pair<QString, QString>>;
    office_store mine(as(sender));
    EXPECT_EQ(mine.projects(), (pairs{{QStringLiteral("P1"), u("آب")}, {QStringLiteral("P2"), u("برق")}}));
    EXPECT_EQ(mine.centres(), (pairs{{QStringLiteral("P1"), u("آب")}, {QStringLiteral("P2"), u("برق")}}));
    // Same user, other company: the lists follow the company of the context, not the user.
    office_context other = as(sender);
    other.company = 2;
    EXPECT_EQ(office_store(other).projects(), (pairs{{QStringLiteral("X1"), u("جاده")}}));
}

// A TEST_P suite runs nothing until it is instantiated; without this line the cases above would
// compile but not run on either database.
ZAVLIN_BOTH_BACKENDS(office_store_test);

}  // namespace
