// The service books, a request turned into a sheet, and the stored pictures of the service
// documents, on SQLite and PostgreSQL: the sheets listed by the book's filters with their two item
// summaries, the request lines and the periodic service dates due in a period, the default
// periods, the length limit of the condition, and picture pages kept without gaps.

#include <gtest/gtest.h>

#include "library/rights_guard.h"
#include "../../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/db/db_error.h"
#include "sales/services/periodic_service_store.h"
#include "sales/services/service_book_queries.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_picture_store.h"
#include "sales/services/service_request_store.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_sheet_store.h"
#include "test_db.h"

namespace {

using namespace services;

QString s(const char* text) {
    return QString::fromUtf8(text);
}

class service_book_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {s("sale_pas_request"), s("sale_pas_request_radif"), s("sale_pas_barg"), s("sale_pas_barg_radif1"),
                     s("sale_pas_barg_radif2"), s("sale_pas_doreh"), s("pas_sanad_save"), s("pictures"),
                     s("dabir_auto_arja"), s("dabir_inbox"), s("sale_carbar_control"), s("stock_part"),
                     s("file_person"), s("sale_setup")});
        for (const char* p : {"P1", "P2", "P3"}) masterdata_test::add_item(conn(), s(p), s("كالا ") + s(p));
        masterdata_test::add_item(conn(), s("P1"), s("كالاي ديگر"), 2);
        add_person(s("15"), s("علي"), s("رضايي"));
        add_person(s("16"), s("مريم"), s("احمدي"));
    }
    void add_person(const QString& code, const QString& name, const QString& family) {
        const auto& d = conn().sql();
        conn().exec(s("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, '', 1, 1)")
                        .arg(d.quote(s("file_person")), d.quote(s("serial")), d.quote(s("name")), d.quote(s("family")),
                             d.quote(s("laghab")), d.quote(s("no_person")), d.quote(s("company"))),
                    {code, name, family});
    }
    int count(const QString& table, const QString& where = {}, const db::binds& v = {}) {
        return masterdata_test::count(conn(), table, where, v);
    }
    documents::document_actor who() const { return {1, 7, s("مدير")}; }
    rights_guard rights() const {
        return rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")});
    }

    static service_item_line line(const QString& part, const QString& serial_number = {}) {
        service_item_line l;
        l.part = part;
        l.name = s("نام");
        l.serial_number = serial_number;
        l.khadamat = s("تعمير");
        return l;
    }
    static service_part_line used(const QString& part, const QString& quantity) {
        service_part_line p;
        p.part = part;
        p.name = s("نام");
        p.quantity = quantity;
        return p;
    }
    service_sheet sheet(const QString& date, std::vector<service_item_line> items = {},
                        std::vector<service_part_line> parts = {}) {
        service_sheet x;
        x.date = date;
        x.person = s("15");
        x.khadamat = s("تعمير");
        x.service = s("رضا");
        x.items = std::move(items);
        x.parts = std::move(parts);
        return x;
    }
    qint64 save(const service_sheet& x) {
        return service_sheet_store(conn(), who(), rights()).save(x, true, {}, no).serial;
    }
    static QStringList column(const db::row_set& r, const QString& name) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, name).toString().trimmed();
        return out;
    }
    const ask_user no = [](const QString&) { return false; };
};

TEST_P(service_book_test, a_request_becomes_a_sheet_that_is_finalised_and_listed) {
    service_request_store requests(conn(), who(), rights());
    service_request r;
    r.date = s("1403/02/01");
    r.person = s("16");
    r.gharar = s("G-7");
    r.lines = {line(s("P1"), s("SN-1")), line(QString()), line(s("P2"), s("SN-2"))};
    r.lines[2].garanti = s("دارد");
    const qint64 number = requests.save(r, true, {}, no).serial;
    ASSERT_EQ(number, 1);

    // A sheet for the request: its requester, contract, number and written lines.
    service_sheet x;
    const service_request stored = requests.load(number)->doc;
    x.person = stored.person;
    x.gharar = stored.gharar;
    x.darkhast = QString::number(number);
    for (const service_item_line& l : stored.lines)
        if (!l.part.trimmed().isEmpty()) x.items.push_back(l);
    ASSERT_EQ(x.items.size(), 2u);
    EXPECT_EQ(x.items[1].serial_number, s("SN-2"));
    EXPECT_EQ(x.items[1].garanti, s("دارد"));
    x.date = s("1403/02/03");
    x.khadamat = s("تعمير");
    const qint64 sheet_number = save(x);
    const auto loaded = service_sheet_store(conn(), who(), rights()).load(sheet_number);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.darkhast, s("1"));
    EXPECT_EQ(loaded->doc.items.size(), 2u);

    // Finalised, it is in the book's default period and listed by its request number.
    EXPECT_EQ(service_book_period(conn(), 1, service_book_kind::sheets, reports::read_date_report(conn(), 1, reports::report_side::sale)).from, s("    /  /  "));
    EXPECT_EQ(service_sheet_store(conn(), who(), rights()).finalise(s("1403/01/01"), s("1403/12/29")), 1);
    const auto period = service_book_period(conn(), 1, service_book_kind::sheets, reports::read_date_report(conn(), 1, reports::report_side::sale));
    EXPECT_EQ(period.to, s("1403/02/03"));
    service_book_filters f;
    f.darkhast_from = s("1");
    f.darkhast_to = s("1");
    EXPECT_EQ(column(service_book_rows(conn(), 1, f).sheets, s("serial")), QStringList{s("1")});
}

TEST_P(service_book_test, service_book_lists_sheets_and_summarises_items) {
    // Sheet 1: three service lines of P1, parts P3 5 + 2; sheet 2: P2 serviced, one P3;
    // sheet 3 cancelled, with an item no longer in the item master.
    save(sheet(s("1403/03/01"), {line(s("P1")), line(s("P1")), line(s("P1"))}, {used(s("P3"), s("5")), used(s("P3"), s("2"))}));
    service_sheet two = sheet(s("1403/03/02"), {line(s("P2"))}, {used(s("P3"), s("1"))});
    two.sale = s("9");
    two.attach = s("تعويض قطعه 50%");
    save(two);
    service_sheet three = sheet(s("1403/03/03"), {line(s("P2"))}, {});
    three.batel = true;
    three.sale = s("10");
    save(three);
    conn().exec(s("INSERT INTO sale_pas_barg_radif1 (serial, company, radif, part) VALUES (3, 1, 2, 'GONE')"));
    // Lines of another company under the same numbers never count.
    conn().exec(s("INSERT INTO sale_pas_barg_radif1 (serial, company, radif, part) VALUES (1, 2, 1, 'P1')"));

    const service_book_result all = service_book_rows(conn(), 1, {});
    EXPECT_EQ(column(all.sheets, s("serial")), (QStringList{s("1"), s("2"), s("3")}));
    EXPECT_EQ(column(all.service_items, s("part")), (QStringList{s("P1"), s("P2")}));
    EXPECT_EQ(column(all.service_items, s("quantity")), (QStringList{s("3"), s("2")}));
    EXPECT_EQ(column(all.service_items, s("part_name")), (QStringList{s("كالا P1"), s("كالا P2")}));
    EXPECT_EQ(column(all.used_items, s("quantity")), QStringList{s("8")});

    struct filter_case {
        const char* what;
        service_book_filters f;
        QStringList sheets;
        QStringList serviced;  // the service-items counts
    };
    auto with = [](auto set) {
        service_book_filters f;
        set(f);
        return f;
    };
    const filter_case cases[] = {
        {"serial 2 to 3", with([](auto& f) { f.serial_from = s("2"), f.serial_to = s("3 "); }), {s("2"), s("3")}, {s("2")}},
        {"sales invoice 9 to 10 compares as text", with([](auto& f) { f.sale_from = s("9"), f.sale_to = s("10"); }), {}, {}},
        {"cancelled", with([](auto& f) { f.batel = true; }), {s("3")}, {s("1")}},
        {"not cancelled", with([](auto& f) { f.un_batel = true; }), {s("1"), s("2")}, {s("3"), s("1")}},
        {"both cancelled boxes", with([](auto& f) { f.batel = f.un_batel = true; }), {}, {}},
        {"service item P2", with([](auto& f) { f.service_part = s("P2"); }), {s("2"), s("3")}, {s("2")}},
        {"used item P3", with([](auto& f) { f.used_part = s("P3"); }), {s("1"), s("2")}, {s("3"), s("1")}},
        {"remark with a wildcard taken literally", with([](auto& f) { f.attach = s("50%"); }), {s("2")}, {s("1")}},
        {"date range", with([](auto& f) { f.date_from = s("1403/03/02"), f.date_to = s("    /  /  "); }), {s("2"), s("3")}, {s("2")}},
        {"technician", with([](auto& f) { f.service = s("كسي ديگر"); }), {}, {}},
    };
    for (const filter_case& c : cases) {
        const service_book_result r = service_book_rows(conn(), 1, c.f);
        EXPECT_EQ(column(r.sheets, s("serial")), c.sheets) << c.what;
        EXPECT_EQ(column(r.service_items, s("quantity")), c.serviced) << c.what;
    }

    // A condition that would be longer than 1000 characters is refused before any query.
    service_book_filters longer;
    longer.attach = QString(980, QLatin1Char('x'));
    try {
        service_book_rows(conn(), 1, longer);
        ADD_FAILURE() << "long condition accepted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), s(" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "));
    }
    longer.attach = QString(900, QLatin1Char('x'));
    EXPECT_NO_THROW(service_book_rows(conn(), 1, longer));
    // A range bound is read whole: "2,000" is 2000, a fraction or letters are refused, never cut to
    // their leading digits.
    service_book_filters grouped;
    grouped.serial_from = s("2,000");
    EXPECT_EQ(service_book_rows(conn(), 1, grouped).sheets.record_count(), 0);
    for (const char* bad : {"2.5", "2x"}) {
        service_book_filters f;
        f.serial_from = s(bad);
        try {
            service_book_rows(conn(), 1, f);
            ADD_FAILURE() << bad << " accepted";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), s(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")) << bad;
        }
    }
    // A value that looks like SQL is only a value.
    service_book_filters hostile;
    hostile.person = s("15' OR '1'='1");
    EXPECT_EQ(service_book_rows(conn(), 1, hostile).sheets.record_count(), 0);
}

// The item summaries join the item master per code: a code the company lists twice under two
// names gives a row for each name with every line of the code, a code listed twice under one name
// one row counting each line twice, as the lines joined to the items one by one give them.
TEST_P(service_book_test, item_summaries_of_a_code_listed_twice) {
    masterdata_test::add_item(conn(), s("P2"), s("كالا P2 دوم"));
    masterdata_test::add_item(conn(), s("P3"), s("كالا P3"));
    save(sheet(s("1403/03/01"), {line(s("P2")), line(s("P2")), line(s("P1"))}, {used(s("P3"), s("5"))}));
    save(sheet(s("1403/03/02"), {line(s("P2"))}, {used(s("P3"), s("2")), used(s("P1"), s("4"))}));
    const service_book_result all = service_book_rows(conn(), 1, {});
    EXPECT_EQ(column(all.service_items, s("part")), (QStringList{s("P1"), s("P2"), s("P2")}));
    EXPECT_EQ(column(all.service_items, s("part_name")), (QStringList{s("كالا P1"), s("كالا P2"), s("كالا P2 دوم")}));
    EXPECT_EQ(column(all.service_items, s("quantity")), (QStringList{s("1"), s("3"), s("3")}));
    EXPECT_EQ(column(all.used_items, s("part")), (QStringList{s("P1"), s("P3")}));
    EXPECT_EQ(column(all.used_items, s("quantity")), (QStringList{s("4"), s("14")}));
}

TEST_P(service_book_test, request_and_periodic_books_list_lines_and_due_dates) {
    service_request_store requests(conn(), who(), rights());
    service_request r;
    r.date = s("1403/04/01");
    r.person = s("15");
    r.lines = {line(s("P1"), s("A-1")), line(s("P2"), s("B-1"))};
    requests.save(r, true, {}, no);
    r.date = s("1403/04/05");
    r.person = s("16");
    r.batel = true;
    r.lines = {line(s("P2"), s("B-2"))};
    requests.save(r, true, {}, no);

    const db::row_set lines = request_book_rows(conn(), 1, {});
    EXPECT_EQ(column(lines, s("serial")), (QStringList{s("1"), s("1"), s("2")}));
    EXPECT_EQ(column(lines, s("person_name")), (QStringList{s("علي رضايي"), s("علي رضايي"), s("مريم احمدي")}));
    EXPECT_EQ(column(lines, s("part_name")), (QStringList{s("كالا P1"), s("كالا P2"), s("كالا P2")}));
    request_book_filters rf;
    rf.part = s("P2");
    rf.un_batel = true;
    EXPECT_EQ(column(request_book_rows(conn(), 1, rf), s("serial_number")), QStringList{s("B-1")});
    rf = {};
    rf.serial_number_from = s("B");
    EXPECT_EQ(column(request_book_rows(conn(), 1, rf), s("serial_number")), (QStringList{s("B-1"), s("B-2")}));
    const auto request_period = service_book_period(conn(), 1, service_book_kind::requests, reports::read_date_report(conn(), 1, reports::report_side::sale));
    EXPECT_EQ(request_period.to, s("1403/04/05"));

    // Two plans; the book lists the dates that fall in the period, so a one-day period lists the
    // services due that day.
    periodic_service_store plans(conn(), who(), rights());
    periodic_plan p;
    p.person = s("15");
    p.part = s("P1");
    p.khadamat = s("سرويس");
    p.doreh = s("ماهانه");
    p.dates = {s("1403/05/01"), s("    /  /  "), s("1403/06/01"), s("1403/07/01")};
    plans.save(p, true, {}, no);
    p.person = s("16");
    p.part = s("P2");
    p.doreh = s("فصلي");
    p.dates = {s("1403/06/01"), s("1403/09/01")};
    plans.save(p, true, {}, no);

    periodic_book_filters due;
    due.date_from = due.date_to = s("1403/06/01");
    const db::row_set today = periodic_book_rows(conn(), 1, due);
    EXPECT_EQ(column(today, s("serial")), (QStringList{s("1"), s("2")}));
    EXPECT_EQ(column(today, s("person_name")), (QStringList{s("علي رضايي"), s("مريم احمدي")}));
    EXPECT_EQ(column(today, s("radif")), (QStringList{s("3"), s("1")}));
    periodic_book_filters quarter;
    quarter.date_from = s("1403/06/01");
    quarter.doreh = s("فصلي");
    EXPECT_EQ(column(periodic_book_rows(conn(), 1, quarter), s("date")), (QStringList{s("1403/06/01"), s("1403/09/01")}));
    const auto plan_period = service_book_period(conn(), 1, service_book_kind::periodic, reports::read_date_report(conn(), 1, reports::report_side::sale));
    EXPECT_EQ(plan_period.from, s("1403/05/01"));  // date_report missing counts as 1
    EXPECT_EQ(plan_period.to, s("1403/09/01"));
}

TEST_P(service_book_test, pictures_kept_per_document_and_pages_without_gaps) {
    service_sheet_store sheets(conn(), who(), rights());
    save(sheet(s("1403/03/01"), {line(s("P1"))}));
    auto loaded = sheets.load(1);
    service_picture_store pictures(conn(), 1, rights_guard({s("MENU_SALE_UPDATEABLE")}));
    const QByteArray a("page-a"), b("page-b"), c("page-c");
    // A clerk who may not change sales documents stores no picture and no page.
    service_picture_store viewer(conn(), 1, rights_guard({s("MENU_SALE_PAS")}));
    EXPECT_THROW(viewer.add_page(loaded->identity, a), refusal);
    EXPECT_THROW(viewer.replace(sheet_picture_code, loaded->identity, a), refusal);
    EXPECT_EQ(count(s("pictures")), 0);
    EXPECT_EQ(pictures.add_page(loaded->identity, a), 1);
    EXPECT_EQ(pictures.add_page(loaded->identity, b), 2);
    EXPECT_EQ(pictures.add_page(loaded->identity, c), 3);
    pictures.replace_page(loaded->identity, 2, QByteArray("page-b2"));
    EXPECT_EQ(pictures.load(sheet_request_picture_code, 1, 2), QByteArray("page-b2"));
    // Removing page 1 moves pages 2 and 3 up and shows the page that took its place.
    EXPECT_EQ(pictures.remove_page(loaded->identity, 1), 1);
    EXPECT_EQ(pictures.load(sheet_request_picture_code, 1, 1), QByteArray("page-b2"));
    EXPECT_EQ(pictures.last_page(1), 2);
    EXPECT_EQ(pictures.remove_page(loaded->identity, 2), 1);

    // The sheet's own picture: replaced, removed by an empty picture.
    pictures.replace(sheet_picture_code, loaded->identity, a);
    pictures.replace(sheet_picture_code, loaded->identity, b);
    EXPECT_EQ(count(s("pictures"), s("no_sanad = 79")), 1);
    EXPECT_EQ(pictures.load(sheet_picture_code, 1), b);

    // A final sheet keeps its pictures; a failing write leaves the stored picture as it was.
    sheets.finalise(s("1403/01/01"), s("1403/12/29"));
    EXPECT_THROW(pictures.replace(sheet_picture_code, loaded->identity, c), refusal);
    EXPECT_THROW(pictures.remove_all(sheet_request_picture_code, loaded->identity), refusal);
    EXPECT_EQ(pictures.load(sheet_picture_code, 1), b);
    conn().exec(s("UPDATE sale_pas_barg SET final = 0"));
    loaded = sheets.load(1);
    // The insert after the delete fails: the stored picture stays.
    if (conn().sql().kind() == db::backend::sqlite)
        conn().exec(s("CREATE TRIGGER no_picture BEFORE INSERT ON pictures BEGIN SELECT RAISE(ABORT, 'no'); END"));
    else
        conn().exec(s("ALTER TABLE pictures ADD CONSTRAINT no_picture CHECK (radif <> 1) NOT VALID"));
    EXPECT_THROW(pictures.replace(sheet_picture_code, loaded->identity, c), db::db_error);
    EXPECT_EQ(pictures.load(sheet_picture_code, 1), b);
    conn().exec(conn().sql().kind() == db::backend::sqlite ? s("DROP TRIGGER no_picture")
                                                            : s("ALTER TABLE pictures DROP CONSTRAINT no_picture"));

    // A request's picture; after another user deleted the request shown, nothing is written.
    service_request_store requests(conn(), who(), rights());
    service_request r;
    r.date = s("1403/02/01");
    r.person = s("15");
    r.lines = {line(s("P1"))};
    requests.save(r, true, {}, no);
    requests.save(r, true, {}, no);
    const auto second = requests.load(2);
    requests.remove(requests.load(1)->identity);
    EXPECT_THROW(pictures.replace(request_picture_code, second->identity, a), refusal);
    EXPECT_EQ(count(s("pictures"), s("no_sanad = 78")), 0);
}

TEST_P(service_book_test, search_tabs_find_documents_once_by_any_of_their_lines) {
    // A request with item P1 under guarantee and item P2 not: found by P1 together with "ندارد",
    // and listed once although it has two lines.
    service_request_store requests(conn(), who(), rights());
    service_request r;
    r.date = s("1403/02/01");
    r.person = s("15");
    r.lines = {line(s("P1"), s("A-1")), line(s("P2"), s("B-1"))};
    r.lines[0].garanti = s("دارد");
    r.lines[1].garanti = s("ندارد");
    requests.save(r, true, {}, no);
    r.lines = {line(s("P2"))};
    r.person = s("16");
    requests.save(r, true, {}, no);
    request_search_filters rf;
    EXPECT_EQ(column(request_search(conn(), 1, rf), s("serial")), (QStringList{s("1"), s("2")}));
    rf.part = s("P1");
    rf.garanti = s("ندارد");
    EXPECT_EQ(column(request_search(conn(), 1, rf), s("person_name")), QStringList{s("رضايي علي")});
    // Referrals of the automation: approved or refused, each a filter of its own.
    conn().exec(s("INSERT INTO dabir_auto_arja (daftar_num, company, no, ok, mahal) VALUES (2, 1, 28, 1, 'x')"));
    conn().exec(s("INSERT INTO dabir_auto_arja (daftar_num, company, no, ok, mahal) VALUES (1, 1, 29, 1, 'x')"));
    rf = {};
    rf.ok_auto = true;
    EXPECT_EQ(column(request_search(conn(), 1, rf), s("serial")), QStringList{s("2")});
    rf.ok_auto = false;
    rf.not_ok_auto = true;
    EXPECT_TRUE(column(request_search(conn(), 1, rf), s("serial")).isEmpty());

    // Sheets: open or final, and the sheet referral (kind 29).
    save(sheet(s("1403/03/01"), {line(s("P1"))}));
    save(sheet(s("1403/03/05"), {line(s("P2"))}));
    service_sheet_store(conn(), who(), rights()).finalise(s("1403/03/01"), s("1403/03/01"));
    sheet_search_filters sf;
    sf.only_final = true;
    EXPECT_EQ(column(sheet_search(conn(), 1, sf), s("serial")), QStringList{s("1")});
    sf = {};
    sf.only_open = true;
    sf.service_part = s("P2");
    EXPECT_EQ(column(sheet_search(conn(), 1, sf), s("serial")), QStringList{s("2")});
    sf = {};
    sf.ok_auto = true;
    EXPECT_EQ(column(sheet_search(conn(), 1, sf), s("serial")), QStringList{s("1")});

    // Plans: one row per date of each plan whose customer is in the person file.
    periodic_service_store plans(conn(), who(), rights());
    periodic_plan p;
    p.person = s("15");
    p.part = s("P1");
    p.dates = {s("1403/05/01"), s("1403/06/01")};
    p.gharar = s("G7");
    plans.save(p, true, {}, no);
    p.gharar.clear();
    p.person = s("99");
    plans.save(p, true, {}, no);
    EXPECT_EQ(column(plan_search(conn(), 1, {}), s("date")), (QStringList{s("1403/05/01"), s("1403/06/01")}));
    plan_search_filters pf;
    pf.date_from = s("1403/06/01");
    EXPECT_EQ(column(plan_search(conn(), 1, pf), s("serial")), QStringList{s("1")});
    // The contract is a filter too.
    for (const auto& [contract, found] : {std::pair{s("G7"), QStringList{s("1"), s("1")}}, std::pair{s("G8"), QStringList{}}}) {
        plan_search_filters by_contract;
        by_contract.gharar = contract;
        EXPECT_EQ(column(plan_search(conn(), 1, by_contract), s("serial")), found) << contract.toStdString();
    }
}

ZAVLIN_BOTH_BACKENDS(service_book_test);

}  // namespace
