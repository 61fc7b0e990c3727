// The checks before a cheque document is saved: their order and messages as tables of cases over
// a received and an issued document (the look-ups answered by the case), then the store's
// look-ups on SQLite and PostgreSQL: stored cheque numbers, cheque books, invoices of a person,
// the final lock and automatic finalisation.

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "test_db.h"
#include "treasury/cheque_checks.h"
#include "treasury_fixture.h"

using namespace treasury;

namespace {

// The tables mix Arabic and Persian forms of kaf and yeh: بانك and چک end in different code
// points. The comparison is exact, so a literal has to keep its letters, spaces and dots when it
// is moved or retyped.
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// Adds two carriage returns and the closing sentence that only part of the refusals carry. A case
// that uses plain u() instead expects its message without that ending, so the choice between the
// two is itself part of what is tested.
QString with_line(const char* s) {
    return u(s) + QStringLiteral("\r\r") + u(" ثبت امكان پذير نيست ");
}

// A refusal of one cheque, named by its line in the grid and the column to mend.
QString in_row(int row, const char* column, const char* s) {
    // The row is counted from 1, so a fault in cheques[1] is expected as row 2. The text has two
    // double breaks: one after the column name and one, from with_line, before the closing
    // sentence.
    return u("خطا در رديف ") + QString::number(row) + u(" ، ستون ") + u(column) + QStringLiteral("\r\r") + with_line(s);
}

const QString compulsory_links_text =
    u("يکي از پارامترهاي مرکز و پروِژه و يا قرارداد وارد نشده است .... ذخيره امكان پذير نيست ") + QStringLiteral("\r\r") +
    u("در فرم تنظيمات نقدينگي الزام ثبت مرکز و پروِژه و قرارداد تاييد شده است");

// What one run of the checks left behind. An empty message stands for a document that passed;
// date_message is filled only by a cheque_refusal.
struct outcome {
    QString message, focus, date_message;
};

// Turns a refusal into plain values, so that cases can be compared without each test catching
// exceptions. Handlers are tried in order, and cheque_refusal comes first because it alone hands
// over a date_message. An exception of another type is not caught here and fails the test that
// raised it.
outcome outcome_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const cheque_refusal& r) {
        return {r.message(), r.focus(), r.date_message()};
    } catch (const refusal& r) {
        return {r.message(), r.focus(), {}};
    }
    // Reached only when f threw nothing: three empty strings, which the tests read as passed.
    return {};
}

// A received document every check passes: two cheques, an invoice settled by the first.
cheque_document receipt() {
    cheque_document d;
    d.kind = cheque_receipt_kind;
    d.serial = 7;
    d.date = QStringLiteral("1403/05/02");
    d.person = QStringLiteral("1001");
    d.babat = QStringLiteral("بابت");
    // A receiving place has to be chosen; the case that sets 0 here is refused.
    d.pos = 1;
    cheque_row a;
    a.check_hasab = QStringLiteral("A1");
    a.bank_hasab = QStringLiteral("ملت");
    a.resead_date = QStringLiteral("1403/06/10");
    a.amount = core::money::from_rials(1000);
    a.situation = 1;
    a.situation_date = QStringLiteral("1403/05/02");
    a.bank = 1;
    // The second cheque starts as a copy, so both share bank, due date, amount, state date and
    // account. Cases rely on this: the stored-cheque case answers for bank ملت and number B1,
    // which matches only because the bank was copied.
    cheque_row b = a;
    b.check_hasab = QStringLiteral("B1");
    // State 7 is the cheque passed on to somebody else, and person_trans names that person. Links
    // with vagozar set belong on this cheque, B1, and not on A1, which is in state 1.
    b.situation = 7;
    b.person_trans = QStringLiteral("3003");
    d.cheques = {a, b};
    settlement_link invoice;
    invoice.zavlin = QStringLiteral("F1");
    invoice.amount = core::money::from_rials(500);
    // Ties the invoice to a cheque of the same document by its number. If A1 is renamed, this has
    // to follow, or the check refuses the link as naming no cheque of the list.
    invoice.number_check = QStringLiteral("A1");
    d.links = {invoice};
    return d;
}

// An issued document every check passes: one cheque of 3000 on account 3, a purchase of 300.
cheque_document payment() {
    cheque_document d;
    d.kind = cheque_payment_kind;
    d.serial = 4;
    d.date = QStringLiteral("1403/05/02");
    d.person = QStringLiteral("2002");
    cheque_row a;
    a.check_hasab = QStringLiteral("1010");
    a.resead_date = QStringLiteral("1403/07/01");
    a.amount = core::money::from_rials(3000);
    // State 0 needs no vosol_date, while the cases that set 3 or 4 are refused until one is given.
    a.situation = 0;
    a.bank = 3;
    d.cheques = {a};
    settlement_link purchase;
    purchase.kharid = QStringLiteral("5");
    // Kept well under the cheque's 3000, since the links together may reach the amount of the
    // cheque but not pass it.
    purchase.amount = core::money::from_rials(300);
    d.links = {purchase};
    return d;
}

// Look-ups that find everything, recording the invoices asked for.
struct answers {
    // Read through this each time a look-up runs, not when the context is built. The lambdas point
    // back at this object, so it has to outlive each context taken from it.
    bool found = true;
    QStringList invoices;  // "no_sanad:name:person"
    cheque_check_context context() {
        cheque_check_context x;
        x.statement_open = [this](qint64) { return found; };
        x.petty_cash = [this](qint64) { return found; };
        x.designation = [this](const QString&) { return found; };
        x.contract = [this](const QString&) { return found; };
        x.invoice = [this](int no_sanad, const QString& name, const QString& person) {
            // The number is filled in first, then name and person in one step, so a percent sign
            // inside the name is not taken for the place of the person. Kind 1, F1 and 1001 give
            // "1:F1:1001".
            invoices << QStringLiteral("%1:%2:%3").arg(no_sanad).arg(name, person);
            return found;
        };
        // For these two look-ups a hit means refusal, so the passing answer is false, unlike the
        // ones above that return found.
        x.received_cheque_used = [](const QString&, const QString&) { return false; };
        x.issued_cheque_used = [](qint64, const QString&) { return false; };
        // One cheque book with both ends included. The number 1010 of payment() lies inside it, so
        // switching the book setting on does not by itself refuse that document.
        x.in_cheque_book = [](qint64, qint64 number) { return number >= 1001 && number <= 1050; };
        return x;
    }
};

// One row of a table. change edits a fresh copy of the sound document and its context before the
// checks run, so a case states just what differs. An omitted focus means that the refusal is
// expected to point at no field.
struct check_case {
    const char* what;
    std::function<void(cheque_document&, cheque_check_context&)> change;
    QString message;  // empty: the document passes
    const char* focus = "";
};

// Runs each case from the same starting point: answers, document and context are made anew inside
// the loop, so no change leaks into the next case. The focus is compared only for refusals.
void run_cases(const cheque_document& base, const std::vector<check_case>& cases) {
    for (const check_case& k : cases) {
        SCOPED_TRACE(k.what);
        answers a;
        cheque_document d = base;
        cheque_check_context x = a.context();
        k.change(d, x);
        const outcome o = outcome_of([&] { check_before_save(d, x); });
        EXPECT_EQ(o.message, k.message);
        if (!k.message.isEmpty()) {
            EXPECT_EQ(o.focus, QString::fromLatin1(k.focus));
        }
    }
}

// Since receipt() passes as it stands, a refusal comes from what the case changed. Where a case
// breaks two rules at once, the expected message also fixes which of them is checked first.
TEST(cheque_checks, a_received_document_is_refused_at_the_first_failing_check) {
    const QString own_invoice = u(" شماره فاكتور فروش براي اين شخص ثبت نشده ميباشد ");
    // Leaves document and context alone. This case has to pass for the others to mean anything, as
    // a fault in receipt() itself would hide the one a case puts in.
    auto none = [](cheque_document&, cheque_check_context&) {};
    // Builds a text of exactly n characters, used to test the limit from both sides: 100 passes
    // and 101 is refused.
    auto text_of = [](int n) { return QString(n, QLatin1Char('x')); };
    const std::vector<check_case> cases = {
        {"a sound document", none, {}},
        {"a final document without the right",
         [](cheque_document&, cheque_check_context& x) { x.stored_final = true; }, with_line(" سند قطعي شده ميباشد ")},
        {"a final document with the right",
         [](cheque_document&, cheque_check_context& x) { x.stored_final = x.may_change_final = true; }, {}},
        {"marks under the approval lock",
         [](cheque_document& d, cheque_check_context& x) { d.control_red = 1, x.lock_marked = true; },
         with_line(" سند تاييد كنترل شده است ")},
        {"marks without the lock", [](cheque_document& d, cheque_check_context&) { d.control_green = d.control_red = 1; },
         {}},
        {"a confined user names no centre",
         [](cheque_document&, cheque_check_context& x) { x.user_center = QStringLiteral("02"); },
         with_line(" مرکز مشخص نشده است "), "center_list"},
        {"a confined user left the centre box empty",
         [](cheque_document& d, cheque_check_context& x) { x.user_center = QStringLiteral("02"), d.center = QStringLiteral("0"); },
         with_line(" مرکز مشخص نشده است "), "center_list"},
        {"no person", [](cheque_document& d, cheque_check_context&) { d.person.clear(); },
         with_line(" شخص مشخص نشده است "), "person_list"},
        {"the person box left empty", [](cheque_document& d, cheque_check_context&) { d.person = QStringLiteral("0"); },
         with_line(" شخص مشخص نشده است "), "person_list"},
        {"a cancelled statement",
         [](cheque_document& d, cheque_check_context& x) {
             // With statement_kind set, zavlin holds the serial of a statement instead of an
             // invoice number. The text "9" reaches the look-up as the number 9, the only serial
             // it denies.
             settlement_link s;
             s.statement_kind = true;
             s.zavlin = QStringLiteral("9");
             s.amount = core::money::from_rials(1);
             d.links.push_back(s);
             x.statement_open = [](qint64 serial) { return serial != 9; };
         },
         with_line(" سريال صورت وضعيت ثبت نشده و يا باطل ميباشد "), "SSDBGrid9"},
        {"a description of 100 characters", [&](cheque_document& d, cheque_check_context&) { d.babat = text_of(100); },
         {}},
        {"a description of 101 characters", [&](cheque_document& d, cheque_check_context&) { d.babat = text_of(101); },
         with_line(" شرح بابت نبايد بيش از 100 کارکتر باشد "), "mbabat"},
        {"no date", [](cheque_document& d, cheque_check_context&) { d.date = empty_date; },
         with_line(" تاريخ وارد نشده است "), "mdate"},
        {"no receiving place", [](cheque_document& d, cheque_check_context&) { d.pos = 0; },
         with_line(" محل تحويل مشخص نشده است "), "pos_list"},
        {"a due date that is no date",
         [](cheque_document& d, cheque_check_context&) { d.cheques[1].resead_date = QStringLiteral("1403/13/01"); },
         QStringLiteral("*") + in_row(2, "سررسيد", " تاريخ سر رسيد صحيح وارد نشده است "), "SSDBGrid1"},
        {"a state date that is no date",
         [](cheque_document& d, cheque_check_context&) { d.cheques[0].situation_date = QStringLiteral("1403/05/32"); },
         QStringLiteral("*") + in_row(1, "تاريخ", " تاريخ واگذاري صحيح وارد نشده است "), "SSDBGrid1"},
        {"the legal department holds a cheque without an account",
         [](cheque_document& d, cheque_check_context&) {
             // State 5 without an account gets the general message about bank and cash box, with
             // no row or column, whereas the same gap in state 1 is reported by row. The state
             // date is moved to the cheque's due date, 1403/06/10.
             d.cheques[0].situation = 5, d.cheques[0].bank = 0;
             d.cheques[0].situation_date = QStringLiteral("1403/06/10");
         },
         u(" لطفا نام بانك و صندوق را صحيح انتخاب نماييد .... ثبت امكان پذير نيست "), "SSDBGrid1"},
        {"the cash box holds a cheque without an account",
         [](cheque_document& d, cheque_check_context&) { d.cheques[0].bank = 0; },
         in_row(1, "نام حساب", " حساب مشخص نشده است "), "SSDBGrid1"},
        {"two cheques of one number at two banks",
         [](cheque_document& d, cheque_check_context&) {
             // The leading space and the other bank are both deliberate: " A1" still counts as A1,
             // and within one document a repeated number is refused whatever the banks are.
             d.cheques[1].check_hasab = QStringLiteral(" A1"), d.cheques[1].bank_hasab = QStringLiteral("ملي");
         },
         with_line(" شماره چک دوبار وارد شده است ")},
        {"a stored cheque of the bank under the setting",
         [](cheque_document&, cheque_check_context& x) {
             // The look-up answers yes for one pair only, so the refusal has to name row 2. The
             // check must therefore hand over bank and number of the same row, in that order.
             x.unique_received = true;
             x.received_cheque_used = [](const QString& bank, const QString& number) {
                 return bank == u("ملت") && number == QStringLiteral("B1");
             };
         },
         in_row(2, "شماره", " اين شماره چک دراين بانک قبلا ثبت شده است "), "SSDBGrid1"},
        {"a stored cheque of the bank without the setting",
         [](cheque_document&, cheque_check_context& x) {
             // Here each cheque is reported as stored, yet the document passes because
             // unique_received is left off: the setting decides, not the look-up.
             x.received_cheque_used = [](const QString&, const QString&) { return true; };
         },
         {}},
        {"a rate without a currency amount",
         [](cheque_document& d, cheque_check_context&) { d.dollar_change = *core::quantity::parse(QStringLiteral("5")); },
         with_line(" مبلغ ارز وارد نشده است ولي نرخ تبديل مشخص شده است "), "mdollar_change"},
        {"a kind and a rate without a currency amount",
         [](cheque_document& d, cheque_check_context&) {
             // The rate alone gives the message about the rate. With the kind also set the message
             // is about the kind, so the kind is checked before the rate.
             d.no_dollar = u("يورو"), d.dollar_change = *core::quantity::parse(QStringLiteral("5"));
         },
         with_line(" مبلغ ارز وارد نشده است ولي نوع ارز مشخص شده است "), "mno_dollar"},
        {"amount, kind and rate of the currency",
         [](cheque_document& d, cheque_check_context&) {
             d.no_dollar = u("يورو"), d.dollar_change = *core::quantity::parse(QStringLiteral("5"));
             d.dollar = *core::quantity::parse(QStringLiteral("2.5"));
         },
         {}},
        {"an unknown account designation",
         [](cheque_document& d, cheque_check_context& x) {
             // The designation is looked up once one is entered, and the refusal comes without the
             // closing sentence of with_line. The contract case below behaves the same way.
             d.hasab_finding = QStringLiteral("999"), x.designation = [](const QString&) { return false; };
         },
         u(" کد حساب در تشخيص حساب ثبت نشده ميباشد "), "moein_list"},
        {"an unknown contract",
         [](cheque_document& d, cheque_check_context& x) {
             d.gharar = QStringLiteral("Q9"), x.contract = [](const QString&) { return false; };
         },
         u(" شماره قرارداد ثبت نشده ميباشد "), "mgharar"},
        {"an invoice not of the person",
         [](cheque_document&, cheque_check_context& x) { x.invoice = [](int, const QString&, const QString&) { return false; }; },
         own_invoice, "SSDBGrid4"},
        {"an invoice not on record, looked up for any person",
         [](cheque_document&, cheque_check_context& x) {
             // The setting does not skip the look-up, it changes the wording: the message no
             // longer says that the invoice is missing for this person.
             x.any_person_invoice = true;
             x.invoice = [](int, const QString&, const QString&) { return false; };
         },
         u(" شماره فاكتور فروش ثبت نشده ميباشد "), "SSDBGrid4"},
        {"an invoice of an earlier year is not looked up",
         [](cheque_document& d, cheque_check_context& x) {
             // The look-up would refuse whatever it is asked, so passing shows that a link with
             // year -1 never reaches it.
             d.links[0].year = -1;
             x.invoice = [](int, const QString&, const QString&) { return false; };
         },
         {}},
        {"a purchase return not on record",
         [](cheque_document& d, cheque_check_context& x) {
             // A purchase with no_kharid_zavlin at -1 is asked for as kind 8. The look-up denies
             // kind 8 alone, so the sound invoice F1, asked for as kind 1, cannot be the cause of
             // the refusal.
             settlement_link p;
             p.kharid = QStringLiteral("12");
             p.no_kharid_zavlin = -1;
             p.number_check = QStringLiteral("A1");
             d.links.push_back(p);
             x.invoice = [](int no_sanad, const QString&, const QString&) { return no_sanad != 8; };
         },
         u(" شماره سريال خريد مرجوعي براي اين شخص ثبت نشده ميباشد "), "SSDBGrid5"},
        {"an invoice row without its cheque",
         [](cheque_document& d, cheque_check_context&) { d.links[0].number_check.clear(); },
         u(" شماره چک در ليست فاکتورهاي فروش وارد نشده است "), "SSDBGrid4"},
        {"an invoice row naming another cheque",
         [](cheque_document& d, cheque_check_context&) { d.links[0].number_check = QStringLiteral("Z9"); },
         u(" شماره چک در ليست فاکتورهاي فروش متناسب با شماره چکهاي اصلي وارد نشده است "), "SSDBGrid4"},
        {"the endorsee's invoice row on a cheque not passed on",
         [](cheque_document& d, cheque_check_context&) {
             // The copy keeps the cheque number A1, whose state is 1. With vagozar set the link
             // needs a cheque that was passed on, so the state is refused although the invoice
             // itself is found.
             settlement_link l = d.links[0];
             l.vagozar = 1;  // on A1, in the cash box
             d.links.push_back(l);
         },
         u(" وضعيت چک در اطلاعات چک بايد واگذار شده باشد ") + QStringLiteral("\r\r") +
             u(" ليست فاکتورهاي فروش تصحيح گردد "),
         "SSDBGrid7"},
        {"the endorsee's purchase not his",
         [](cheque_document& d, cheque_check_context& x) {
             // The link sits on B1, whose endorsee is 3003. The look-up denies kind 2 for that
             // person only, so a check that asked for the document's own person, 1001, would let
             // this pass and fail the test.
             settlement_link l;
             l.kharid = QStringLiteral("6");
             l.vagozar = 1;
             l.number_check = QStringLiteral("B1");
             d.links.push_back(l);
             x.invoice = [](int no_sanad, const QString&, const QString& person) {
                 return no_sanad != 2 || person != QStringLiteral("3003");
             };
         },
         u(" شماره سريال خريد براي شخص واگذار شده ثبت نشده ميباشد "), "SSDBGrid8"},
        {"the compulsory links under the setting",
         [](cheque_document& d, cheque_check_context& x) {
             // Contract and centre are given and the project is not: two out of three are not
             // enough once the setting is on.
             x.compulsory_links = true, d.gharar = QStringLiteral("Q1"), d.center = QStringLiteral("01");
         },
         compulsory_links_text},
        {"the compulsory links with the project box left empty",
         [](cheque_document& d, cheque_check_context& x) {
             x.compulsory_links = true, d.gharar = QStringLiteral("Q1"), d.center = QStringLiteral("01");
             // The text "0" is what an empty box leaves behind, and it counts as no project, just
             // as "0" does for the centre and the person.
             d.projeh = QStringLiteral("0");
         },
         compulsory_links_text},
        {"an account typed that is none of the company's",
         [](cheque_document& d, cheque_check_context&) { d.cheques[1].bank = 0, d.cheques[1].account_unknown = true; },
         u(" لطفا نام بانك و صندوق را صحيح انتخاب نماييد .... ثبت امكان پذير نيست "), "SSDBGrid1"},
    };
    // A message starting with "*" follows the date checker's own message, shown before it alone.
    for (const check_case& k : cases) {
        SCOPED_TRACE(k.what);
        // Same steps as run_cases, repeated here because this table also looks at date_message,
        // which run_cases ignores.
        answers a;
        cheque_document d = receipt();
        cheque_check_context x = a.context();
        k.change(d, x);
        const outcome o = outcome_of([&] { check_before_save(d, x); });
        if (k.message.startsWith(QLatin1Char('*'))) {
            // The star is only a mark in the table and is cut off before comparing. The date
            // checker's own text has to be present, but its wording is not fixed here.
            EXPECT_EQ(o.message, k.message.mid(1));
            EXPECT_FALSE(o.date_message.isEmpty());
        } else {
            EXPECT_EQ(o.message, k.message);
            EXPECT_TRUE(o.date_message.isEmpty()) << o.date_message.toStdString();
        }
        if (!k.message.isEmpty()) {
            EXPECT_EQ(o.focus, QString::fromLatin1(k.focus));
        }
    }

    // The invoices are asked for by kind, number and the document's person; a return by kind 7.
    answers a;
    // Adds a second link as a return and compares the whole list of look-ups. Equality covers
    // order and count, so each link has to be asked for exactly once, in the order of the
    // document: F1 as kind 1, then R4 as kind 7.
    cheque_document d = receipt();
    settlement_link r = d.links[0];
    r.zavlin = QStringLiteral("R4");
    r.no_kharid_zavlin = -1;
    d.links.push_back(r);
    check_before_save(d, a.context());
    EXPECT_EQ(a.invoices, (QStringList{QStringLiteral("1:F1:1001"), QStringLiteral("7:R4:1001")}));
}

TEST(cheque_checks, a_short_date_typed_in_a_cell_is_written_out_in_full) {
    // Month and day are padded to two digits, eight digits in a row are split 4-2-2, and spaces
    // around a date are dropped. Text that is not a complete date with a four-digit year comes
    // back untouched: "1405/13", "05/1/1" and the blank mask keep even their spaces.
    const struct {
        const char* typed;
        const char* full;
    } cases[] = {
        {"1405/1/5", "1405/01/05"},  {"1405/12/30", "1405/12/30"}, {"14050105", "1405/01/05"},
        {" 1405/3/21 ", "1405/03/21"}, {"1405/13", "1405/13"},      {"05/1/1", "05/1/1"},
        {"    /  /  ", "    /  /  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(treasury::full_date_text(QString::fromLatin1(c.typed)), QString::fromLatin1(c.full)) << c.typed;
}

// The issued kind has its own order and wording. Its second case breaks two rules, the compulsory
// links and the final lock, and expects the message of the links, which shows that they are
// checked first.
TEST(cheque_checks, an_issued_document_is_refused_at_the_first_failing_check) {
    // The return type is written out because a lambda would otherwise return a copy, and the
    // changes made through it would never reach the document under test.
    auto cheque = [](cheque_document& d) -> cheque_row& { return d.cheques.front(); };
    const std::vector<check_case> cases = {
        {"a sound document", [](cheque_document&, cheque_check_context&) {}, {}},
        {"the compulsory links come first",
         [](cheque_document&, cheque_check_context& x) { x.compulsory_links = true, x.stored_final = true; },
         compulsory_links_text},
        {"no due date passes the date order and is refused after it",
         [&](cheque_document& d, cheque_check_context&) {
             // The collected state has its date, so only the due date is missing. An empty due
             // date must not be compared with 1403/05/01; the refusal comes from the later check
             // for a missing due date.
             cheque(d).resead_date = empty_date, cheque(d).situation = 3;
             cheque(d).vosol_date = QStringLiteral("1403/05/01");
         },
         with_line(" تاريخ سر رسيد وارد نشده است "), "mresead_date"},
        {"collected and returned without a date",
         [&](cheque_document& d, cheque_check_context&) { cheque(d).situation = 3; },
         with_line(" تاريخ وصول وارد نشده است "), "mvosol_date"},
        {"returned without a date", [&](cheque_document& d, cheque_check_context&) { cheque(d).situation = 4; },
         with_line(" تاريخ برگشتي وارد نشده است "), "mvosol_date"},
        {"collected on its due date",
         [&](cheque_document& d, cheque_check_context&) {
             // Collection on the due date itself is the earliest day allowed.
             cheque(d).situation = 3, cheque(d).vosol_date = QStringLiteral("1403/07/01");
         },
         {}},
        {"collected a day before its due date",
         [&](cheque_document& d, cheque_check_context&) {
             // The sixth month of this calendar has 31 days, so 1403/06/31 is a real date and the
             // day just before the due date 1403/07/01. The refusal is about the order and not
             // about an invalid date.
             cheque(d).situation = 3, cheque(d).vosol_date = QStringLiteral("1403/06/31");
         },
         with_line(" تاريخ وصول و برگشتي نبايد از تاريخ سررسيد کوچکتر باشد "), "mvosol_date"},
        {"no amount", [&](cheque_document& d, cheque_check_context&) { cheque(d).amount = {}; },
         with_line(" مبلغ وارد نشده است "), "mmoney_pay"},
        {"no number", [&](cheque_document& d, cheque_check_context&) { cheque(d).check_hasab.clear(); },
         with_line(" شماره چک وارد نشده است "), "mnumber_check"},
        {"a number the account issued before",
         [](cheque_document&, cheque_check_context& x) {
             // Answers yes only for the account and number that payment() holds, so the check has
             // to pass the cheque's own bank and number for this refusal to appear.
             x.issued_cheque_used = [](qint64 account, const QString& number) {
                 return account == 3 && number == QStringLiteral("1010");
             };
         },
         with_line(" شماره چک براي اين حساب قبلا ثبت شده ميباشد "), "mnumber_check"},
        {"the first leaf of a book", [&](cheque_document& d, cheque_check_context& x) {
             // Numbers are held against the books only with cheque_books on. 1001 and 1050, the
             // two ends of the book, are both accepted, and 1051 is the first number refused.
             x.cheque_books = true, cheque(d).check_hasab = QStringLiteral("1001");
         },
         {}},
        {"the last leaf of a book", [&](cheque_document& d, cheque_check_context& x) {
             x.cheque_books = true, cheque(d).check_hasab = QStringLiteral("1050");
         },
         {}},
        {"a number past the book", [&](cheque_document& d, cheque_check_context& x) {
             x.cheque_books = true, cheque(d).check_hasab = QStringLiteral("1051");
         },
         with_line(" براي اين شماره چک و بانك دسته چک ثبت نشده است "), "mnumber_check"},
        {"an unknown contract",
         [](cheque_document& d, cheque_check_context& x) {
             // The expected text ends in a dot, unlike the contract message of a received
             // document, so the two cannot share one constant.
             d.gharar = QStringLiteral("Q9"), x.contract = [](const QString&) { return false; };
         },
         u(" شماره قرارداد ثبت نشده ميباشد . "), "mgharar"},
        {"a purchase not of the payee",
         [](cheque_document&, cheque_check_context& x) { x.invoice = [](int, const QString&, const QString&) { return false; }; },
         u(" شماره سريال خريد براي اين شخص ثبت نشده ميباشد "), "SSDBGrid5"},
        {"the lists add up to the cheque",
         [](cheque_document& d, cheque_check_context&) { d.links[0].amount = core::money::from_rials(3000); }, {}},
        {"the lists add up to a rial more",
         [](cheque_document& d, cheque_check_context&) { d.links[0].amount = core::money::from_rials(3001); },
         u(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد ")},
    };
    run_cases(payment(), cases);
}

// Runs the same checks through cheque_store, with the look-ups answered by rows in a database
// instead of lambdas. Tests switch a setting or a record with SQL and check the same document
// again, so the order of the steps within a test matters.
class cheque_checks_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // Returning from the base SetUp does not end this one, even if it skipped the test or
        // failed. Without this line the preparation would go on to use a connection that may not
        // be there.
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
    }
    // Builds a new store for each call, so nothing kept inside an earlier one can hide a setting
    // that was changed by SQL in between.
    cheque_store store() { return cheque_store(treasury_test::context(conn())); }
    // Gives the message alone, empty when the document passes. Nothing is saved, so a test can
    // repeat the call after each change.
    QString check(const cheque_document& d, const cheque_save_options& o = {}) {
        return outcome_of([&] { store().check(d, o); }).message;
    }
    // A received document the store's checks pass: one cheque A<seed> of bank ملت, invoice F1.
    static cheque_document stored_receipt(int seed) {
        cheque_document d = treasury_test::sample_receipt(seed);
        // Cuts the sample down to its first cheque and first link, so that a refusal can only
        // concern row 1.
        d.cheques.resize(1);
        d.links.resize(1);
        d.links[0].zavlin = QStringLiteral("F1");
        return d;
    }
};

TEST_P(cheque_checks_test, a_cheque_at_the_legal_department_needs_one_of_the_accounts) {
    cheque_document d = stored_receipt(1);
    d.cheques[0].situation = 5;
    d.cheques[0].situation_date = QStringLiteral("1403/06/10");
    d.cheques[0].bank = 0;
    EXPECT_EQ(check(d), QStringLiteral(" لطفا نام بانك و صندوق را صحيح انتخاب نماييد .... ثبت امكان پذير نيست "));
    // Only the account changes between the two checks, so the first refusal was due to the missing
    // account and not to the state or its date.
    d.cheques[0].bank = treasury_test::bank_account;
    EXPECT_EQ(check(d), QString());
}

// One document goes through a chain of settings, and each step builds on the rows and settings
// left by the one before.
TEST_P(cheque_checks_test, stored_cheque_numbers_count_by_their_settings) {
    const QString twice = in_row(1, "شماره", " اين شماره چک دراين بانک قبلا ثبت شده است ");
    const save_outcome first = store().save(stored_receipt(1));
    cheque_document again = stored_receipt(2);
    again.cheques[0].check_hasab = QStringLiteral("A1");
    // The link is renamed with the cheque. Otherwise it would name a number that is not in the
    // document and be refused for that instead.
    again.links[0].number_check = QStringLiteral("A1");
    EXPECT_EQ(check(again), QString());  // the setting is off
    conn().exec(QStringLiteral("UPDATE nagad_setup SET control_check_in = 1 WHERE company = 1"));
    EXPECT_EQ(check(again), twice);
    again.cheques[0].bank_hasab = QStringLiteral("ملي");
    EXPECT_EQ(check(again), QString());  // another bank
    // The stored document itself, saved again, meets only its own cheques; a cancelled one counts.
    cheque_document own = store().load(cheque_receipt_kind, first.serial)->document;
    EXPECT_EQ(check(own), QString());
    // Cancels every document of the company, which at this point is only the received one. The
    // issued document is saved further down and so stays valid; moving this line below that save
    // would cancel it too.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET batel = 1 WHERE company = 1"));
    EXPECT_EQ(check(stored_receipt(1)), twice);

    // An issued number once per account, cancelled documents aside; with the books setting the
    // number must lie in a book of the account.
    const QString issued = with_line(" شماره چک براي اين حساب قبلا ثبت شده ميباشد ");
    cheque_document pay = treasury_test::sample_payment(1);
    pay.cheques[0].check_hasab = QStringLiteral("1010");
    // Without links there is no purchase to look up and no total to compare, which leaves the
    // cheque number as the subject of the checks that follow.
    pay.links.clear();
    const save_outcome paid = store().save(pay);
    EXPECT_EQ(check(pay), issued);
    EXPECT_EQ(check(store().load(cheque_payment_kind, paid.serial)->document), QString());
    // Kind 4 is the issued document. Cancelling it frees the number 1010 for the account, the
    // opposite of a received cheque, which still counts after its document is cancelled.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET batel = 1 WHERE no_sanad = 4"));
    EXPECT_EQ(check(pay), QString());
    // control_check is the setting for the books of issued cheques, not to be confused with
    // control_check_in above, which concerns received ones. From here on a number without a book
    // is refused.
    conn().exec(QStringLiteral("UPDATE nagad_setup SET control_check = 1 WHERE company = 1"));
    const QString no_book = with_line(" براي اين شماره چک و بانك دسته چک ثبت نشده است ");
    EXPECT_EQ(check(pay), no_book);
    // The book is entered for the account that the sample payment draws on. Its range covers 1010,
    // so the same document now passes, while 1051 lies one past its end.
    conn().exec(QStringLiteral("INSERT INTO nagad_check_box (serial, bank, number1, number2, company) VALUES "
                               "(1, ?, '1001', '1050', 1)"),
                {treasury_test::paying_account});
    EXPECT_EQ(check(pay), QString());
    pay.cheques[0].check_hasab = QStringLiteral("1051");
    EXPECT_EQ(check(pay), no_book);
}

TEST_P(cheque_checks_test, invoices_statements_and_the_final_lock_are_read_from_the_records) {
    cheque_document d = stored_receipt(1);
    EXPECT_EQ(check(d), QString());  // F1 of person 1001
    // The invoice stays F1 and only the person changes, so the number is on record but belongs to
    // somebody else.
    d.person = QStringLiteral("2002");
    EXPECT_EQ(check(d), u(" شماره فاكتور فروش براي اين شخص ثبت نشده ميباشد "));
    // Lets an invoice of any person count, so F1 passes for 2002. F2 is still refused, now in the
    // wording without a person, because it is not on record at all. The setting stays on for the
    // rest of the test.
    conn().exec(QStringLiteral("UPDATE nagad_setup SET control_person_factor = 1 WHERE company = 1"));
    EXPECT_EQ(check(d), QString());
    d.links[0].zavlin = QStringLiteral("F2");
    EXPECT_EQ(check(d), u(" شماره فاكتور فروش ثبت نشده ميباشد "));
    d = stored_receipt(1);

    // Statement 3 is on record and open, petty-cash advance 4 on record.
    settlement_link s;
    s.statement_kind = true;
    s.zavlin = QStringLiteral("3");
    s.amount = core::money::from_rials(1);
    d.links.push_back(s);
    // Keeps statement_kind and the amount from the statement. Moving the serial from zavlin to
    // kharid is what turns the row into a petty-cash advance.
    settlement_link t = s;
    t.zavlin.clear();
    t.kharid = QStringLiteral("4");
    d.links.push_back(t);
    EXPECT_EQ(check(d), QString());
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET batel = 1"));
    EXPECT_EQ(check(d), with_line(" سريال صورت وضعيت ثبت نشده و يا باطل ميباشد "));
    // Removes both extra rows again, as the statement is now cancelled and the document is about
    // to be saved.
    d.links.pop_back();
    d.links.pop_back();

    // A final document needs the right; the compulsory links follow the setting of the kind.
    const save_outcome saved = store().save(d);
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = 1 WHERE company = 1"));
    // d is still the copy from before the save. It needs the serial it was stored under, so that
    // the check finds the stored record and its final mark.
    d.serial = saved.serial;
    EXPECT_EQ(check(d), with_line(" سند قطعي شده ميباشد "));
    cheque_save_options may;
    may.may_change_final = true;
    EXPECT_EQ(check(d, may), QString());
    // This setting belongs to issued documents, so the received one still passes. Only
    // alzam_res_check, set next, makes the links compulsory for it.
    conn().exec(QStringLiteral("UPDATE nagad_setup SET alzam_pay_check = 1 WHERE company = 1"));
    EXPECT_EQ(check(d, may), QString());
    conn().exec(QStringLiteral("UPDATE nagad_setup SET alzam_res_check = 1 WHERE company = 1"));
    EXPECT_TRUE(check(d, may).startsWith(u("يکي از پارامترهاي مرکز و پروِژه و يا قرارداد وارد نشده است")));
}

TEST_P(cheque_checks_test, automatic_finalisation_waits_for_every_older_document) {
    conn().exec(QStringLiteral("UPDATE nagad_setup SET auto_final = 1 WHERE company = 1"));
    const save_outcome first = store().save(stored_receipt(1));
    EXPECT_TRUE(first.auto_final_warning.isEmpty());
    EXPECT_EQ(store().load(cheque_receipt_kind, first.serial)->document.final, 1);
    // Takes the final mark off the first document again, so that the second save finds an older
    // one that is still open.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = 0 WHERE company = 1"));
    const save_outcome second = store().save(stored_receipt(2));
    // The warning names the open document, number 1, and comes back with the result instead of as
    // a refusal. The second document is saved all the same and can be loaded, but it stays not
    // final.
    EXPECT_EQ(second.auto_final_warning,
              u(" شماره سند ") + QStringLiteral("1") + u(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست "));
    EXPECT_EQ(store().load(cheque_receipt_kind, second.serial)->document.final, 0);
    // Once the screen turned it off, no warning comes again.
    cheque_save_options off;
    // The setting in the database is still on and the older documents are still open, so it is
    // this option alone that keeps the third save without a warning.
    off.auto_final_off = true;
    EXPECT_TRUE(store().save(stored_receipt(3), {}, off).auto_final_warning.isEmpty());
}

}  // namespace

// Creates the runs of the parameterised tests for both databases. The TEST_P bodies above are only
// patterns and would not run without it; the plain TEST cases do not depend on it.
ZAVLIN_BOTH_BACKENDS(cheque_checks_test);
