// The person search: each family of criteria, the computed columns and the result order.

#include <algorithm>

#include "../masterdata_fixture.h"
#include "masterdata/persons/person_group_store.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_recipients.h"
#include "masterdata/persons/person_store.h"
#include "persons_fixture.h"
#include "test_db.h"

using namespace masterdata::persons;

namespace {

// Runs the person list against a small fixed stock on each backend: natural persons 00001 and
// 00002 and legal person 00003, all of company 1. SetUp saves them through person_store, so the
// list reads rows in the form the store writes, and the tests add what else they need. Results are
// compared as lists of codes, so each comparison checks the order as well as the hits.
class person_search_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp does not leave this function, so without the return the
        // lines below would use the connection of a skipped run.
        if (IsSkipped()) return;
        persons_test::create_person_tables(conn());
        person_store n(persons_test::context(conn()), person_kind::natural);
        person_store l(persons_test::context(conn()), person_kind::legal);

        // 00001 carries a value for nearly every criterion and 00002 mostly the opposite one: fax
        // against mobile, active against inactive, indicator 100 against 30.
        person_record a = persons_test::person("1", "محمدعلي", "رضايي");
        a.city = "تهران";
        a.fax1 = "021";
        a.fax2 = "555";
        a.e_mail = "a@x.ir";
        a.address = "خيابان آزادي 50%";
        a.attach = "VIP مشتري";
        // The row numbers have gaps on purpose. The tel column expected further down holds 111 and
        // 333 but not 666.
        a.phones = {{"111", "دفتر", 0}, {"333", "کارخانه", 2}, {"666", "", 5}};
        a.indicators = {{"امتياز", "100"}, {"رنگ", "آبي"}};
        a.items = {{"P1", "", 10, ""}};
        n.save(a, std::nullopt);

        person_record b = persons_test::person("2", "علي", "کريمي");
        b.city = "شيراز";
        b.mobile = "0912";
        b.active = 0;
        b.indicators = {{"امتياز", "30"}};
        n.save(b, std::nullopt);
        // Saving dates a new person today whatever the record says, so the older date has to be
        // written past the store. It puts 00002 before the bound 1403/01/01 and 00001 after it.
        conn().exec("UPDATE \"file_person\" SET \"date\" = '1402/01/10' WHERE \"serial\" = '00002'");

        // Shares its city with 00001, so a city search among natural persons also shows that the
        // kind keeps this row out.
        person_record c = persons_test::person("3", "", "شرکت البرز", person_kind::legal);
        c.members = {{"", "", "ناصر", "نوري", "", "", "", 0}};
        c.sabat = "998";
        c.city = "تهران";
        c.address = "Tehran, Azadi";
        l.save(c, std::nullopt);
    }
    QStringList find(const person_filter& f, person_kind kind = person_kind::natural) {
        return codes_of_rows(file_person_list(conn(), kind, 1, f));
    }
};

TEST_P(person_search_test, each_criterion_family_narrows_the_list) {
    const auto eq = [](const char* col, const char* v) {
        person_filter f;
        f.equals.insert(QString::fromLatin1(col), QString::fromUtf8(v));
        return f;
    };
    const auto has = [](const char* col, const char* v) {
        person_filter f;
        f.contains.insert(QString::fromLatin1(col), QString::fromUtf8(v));
        return f;
    };
    person_filter active, inactive, fax, no_fax, mobile, tel, part, from, range, ind_range, ind_exact, ind_upper;
    active.active = 1;
    inactive.active = 0;
    fax.has_fax = 1;
    no_fax.has_fax = 0;
    mobile.has_mobile = 1;
    // The blanks around the number must not count; 333 is the second phone of 00001.
    tel.tel = " 333 ";
    part.part = "P1";
    from.date_from = "1403/01/01";
    range.date_from = "1402/01/01";
    // An unfilled date mask means no upper bound. Taken as a text it would sort before every date
    // and the range would be empty.
    range.date_to = "    /  /  ";
    // The "30" of 00002 sorts after "20" and stays out. Compared as numbers, neither 100 nor 30
    // would lie in the range.
    ind_range.indicator1 = {"امتياز", "10", "20"};  // text order: "100" lies between "10" and "20"
    // Equal bounds ask for exactly that value; this case also covers the second indicator slot.
    ind_exact.indicator2 = {"امتياز", "30", "30"};
    // An empty lower bound is open. As text "100" comes before "2" and "30" after it, so 00001
    // alone is found.
    ind_upper.indicator1 = {"امتياز", "", "2"};
    // Typed wildcards follow two rules here. In address and attach they are plain letters, so
    // "V_P" must not find "VIP"; in the name "_" stands for one letter and "%" for any run of
    // letters.
    struct {
        const char* label;
        person_filter f;
        QStringList expect;
    } cases[] = {
        {"nothing", person_filter{}, {"00001", "00002"}},
        {"equals", eq("city", " تهران "), {"00001"}},
        {"contains in the middle", has("name", "علي"), {"00001", "00002"}},
        {"percent is a letter", has("address", "50%"), {"00001"}},
        {"percent alone", has("address", "%"), {"00001"}},
        {"latin letters without regard to case", has("attach", "vip"), {"00001"}},
        {"underscore is a letter", has("attach", "V_P"), {}},
        {"a name keeps its wildcards", has("name", "م_مد"), {"00001"}},
        {"a name's percent", has("name", "م%لي"), {"00001"}},
        {"active", active, {"00001"}},
        {"inactive", inactive, {"00002"}},
        {"has fax", fax, {"00001"}},
        {"no fax", no_fax, {"00002"}},
        {"has mobile", mobile, {"00002"}},
        {"phone", tel, {"00001"}},
        {"item", part, {"00001"}},
        {"created from", from, {"00001"}},
        {"open range", range, {"00001", "00002"}},
        {"indicator range", ind_range, {"00001"}},
        {"indicator exact", ind_exact, {"00002"}},
        {"indicator upper bound", ind_upper, {"00001"}},
    };
    for (const auto& c : cases) EXPECT_EQ(find(c.f), c.expect) << c.label;

    // The quotes belong to the value. Were they read as SQL, the condition would be true for every
    // row and the list would not be empty.
    person_filter injected = eq("city", "x' OR '1'='1");
    EXPECT_TRUE(find(injected).isEmpty());
    person_filter bad;
    // A column name cannot be bound like a value, so a name that is no known column has to be
    // refused before any SQL is run with it.
    bad.equals.insert("serial = serial OR 1", "1");
    EXPECT_THROW(find(bad), std::invalid_argument);
}

TEST_P(person_search_test, legal_criteria_and_groups) {
    person_filter staff;
    // Part of the surname of the contact person of 00003; the firm's own name does not contain it.
    staff.member_name = "نور";
    EXPECT_EQ(find(staff, person_kind::legal), QStringList{"00003"});
    person_filter sabat;
    sabat.equals.insert("sabat", "998");
    EXPECT_EQ(find(sabat, person_kind::legal), QStringList{"00003"});

    // Here a typed "%" or "_" is a wildcard, Latin letters in either case.
    const auto legal = [this](const char* column, const char* value) {
        person_filter f;
        // "member" is no column: it marks the rows of the table below that fill the filter's
        // separate member_name.
        if (QByteArray(column) == "member")
            f.member_name = QString::fromUtf8(value);
        else
            f.contains.insert(QString::fromLatin1(column), QString::fromUtf8(value));
        return find(f, person_kind::legal);
    };
    // Unlike for natural persons, address takes wildcards too: in "TEHRAN_ AZ" the underscore
    // stands for the comma of "Tehran, Azadi". A trailing "_" needs one more letter, so it finds
    // nothing after the end of the name. A lone backslash must be an ordinary letter and not spoil
    // the pattern.
    const struct {
        const char* column;
        const char* value;
        QStringList expect;
    } wild[] = {
        {"family", "شرکت%برز", {"00003"}},
        {"family", "شرکت_البرز", {"00003"}},
        {"family", "%", {"00003"}},
        {"family", "البرز_", {}},
        {"address", "TEHRAN_ AZ", {"00003"}},
        {"address", "t%azadi", {"00003"}},
        {"attach", "\\", {}},
        {"member", "ن_ر", {"00003"}},
        {"member", "ناصر%نوري", {}},  // first name and surname are looked at one by one
    };
    for (const auto& w : wild) EXPECT_EQ(legal(w.column, w.value), w.expect) << w.column << ' ' << w.value;

    // Storing the list as a group needs no right of its own: a user who may only search does it.
    masterdata::master_context searcher = persons_test::context(conn());
    searcher.rights = rights_guard(QSet<QString>{});
    person_group_store groups(searcher);
    const int g = groups.store_list_as_group({"00002"}, person_kind::natural);
    person_filter in_group;
    // The filter takes the group's number as text.
    in_group.group = QString::number(g);
    EXPECT_EQ(find(in_group), QStringList{"00002"});
}

TEST_P(person_search_test, tests_of_the_row_combine_with_the_kind_the_company_and_the_look_ups) {
    // Persons like 00001 that the kind or the company keeps out, and 00009 of the name alone.
    person_store other_company(persons_test::context(conn(), 2), person_kind::natural);
    // Same code, name, city and phone number as 00001 but in company 2. A phone look-up that
    // matched the code without the company would mix the two up.
    person_record twin = persons_test::person("1", "محمدعلي", "رضايي");
    twin.city = "تهران";
    twin.phones = {{"333", "", 0}};
    other_company.save(twin, std::nullopt);
    other_company.save(persons_test::person("4", "", "رضايي نو"), std::nullopt);
    person_store legal(persons_test::context(conn()), person_kind::legal);
    person_record firm = persons_test::person("5", "", "رضايي و شرکا", person_kind::legal);
    firm.phones = {{"333", "", 0}};
    legal.save(firm, std::nullopt);
    // Plain inserts can leave the company (00007) or the kind (00008) NULL. A comparison with NULL
    // is never true in SQL, so neither may appear in a list; 00009 has both and does appear.
    for (const char* values : {"'00007', 'رضايي', 1, NULL", "'00008', 'رضايي', NULL, 1", "'00009', 'رضايي', 1, 1"})
        conn().exec(QStringLiteral("INSERT INTO \"file_person\" (\"serial\", \"family\", \"no_person\", \"company\") "
                                   "VALUES (%1)")
                        .arg(QString::fromUtf8(values)));

    const auto named = [](const char* family) {
        person_filter f;
        f.contains.insert("family", QString::fromUtf8(family));
        return f;
    };
    person_filter with_phone = named("رضايي"), with_city = named("رضايي"), with_code = named("رضايي"),
                  code_elsewhere = named("رضايي");
    with_phone.tel = "333";
    with_city.equals.insert("city", "تهران");
    with_code.code = "00001";
    // 00002 bears another family name, so the two conditions together must find nobody: criteria
    // are joined by "and".
    code_elsewhere.code = "00002";
    struct {
        const char* label;
        person_filter f;
        person_kind kind;
        int company;
        QStringList expect;
    } cases[] = {
        {"a name", named("رضايي"), person_kind::natural, 1, {"00001", "00009"}},
        {"a name and a phone", with_phone, person_kind::natural, 1, {"00001"}},
        {"a name and a city", with_city, person_kind::natural, 1, {"00001"}},
        {"a name and its code", with_code, person_kind::natural, 1, {"00001"}},
        {"a name and another code", code_elsewhere, person_kind::natural, 1, {}},
        {"a name nobody bears", named("زارع"), person_kind::natural, 1, {}},
        {"a name among legal persons", with_phone, person_kind::legal, 1, {"00005"}},
        {"a name in the other company", named("رضايي"), person_kind::natural, 2, {"00001", "00004"}},
        {"a name and a phone there", with_phone, person_kind::natural, 2, {"00001"}},
        {"nothing", person_filter{}, person_kind::natural, 1, {"00001", "00002", "00009"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes_of_rows(file_person_list(conn(), c.kind, c.company, c.f)), c.expect) << c.label;

    // Every column of the person and the fax text come as without a condition on the row.
    const db::row_set all = file_person_list(conn(), person_kind::natural, 1, {});
    // Narrowing by name and code may change which rows come, not what they hold. The unfiltered
    // list starts with 00001, so its first row must equal this one in full.
    const db::row_set one = file_person_list(conn(), person_kind::natural, 1, with_code);
    ASSERT_EQ(one.record_count(), 1);
    EXPECT_EQ(one.columns(), all.columns());
    EXPECT_EQ(one.row_at(0), all.row_at(0));
}

TEST_P(person_search_test, result_rows_carry_fax_phones_and_indicator_columns) {
    // The indicator columns follow the order asked for, not the stored one: the colour is stored
    // second but comes as shakhes1.
    db::row_set r = file_person_list(conn(), person_kind::natural, 1, {}, {"رنگ", "امتياز"});
    ASSERT_EQ(r.record_count(), 2);
    r.move_first();
    // Each fax number is followed by a dash, the last one too.
    EXPECT_EQ(r.text("fax"), "021-555-");
    EXPECT_EQ(r.text("tel"), QStringLiteral(" 111 دفتر \r\r 333 کارخانه \r\r"));
    EXPECT_EQ(r.text("shakhes1"), "آبي");
    EXPECT_EQ(r.text("shakhes2"), "100");
    r.move_next();
    // A person without phones still gets the line breaks of two empty entries, whereas a missing
    // indicator is NULL and not an empty text.
    EXPECT_EQ(r.text("tel"), "\r\r\r\r");
    EXPECT_TRUE(r.value("shakhes1").isNull());
}

TEST_P(person_search_test, recipients_are_the_listed_persons_with_an_address) {
    const db::row_set r = file_person_list(conn(), person_kind::natural, 1, {});
    const std::vector<recipient> fax = recipients_of(r, channel::fax);
    ASSERT_EQ(fax.size(), 1u);
    // The two fax fields 021 and 555 run together into one number closed by a comma.
    EXPECT_EQ(fax[0].address, "021555,");
    EXPECT_EQ(fax[0].name, QStringLiteral(" محمدعلي رضايي"));
    const std::vector<recipient> sms = recipients_of(r, channel::sms);
    ASSERT_EQ(sms.size(), 1u);
    EXPECT_EQ(sms[0].serial, "00002");
    // The handover is one shared object with a list per channel. Taking the list empties it, so a
    // second take gets nothing and later tests find none left over.
    recipient_handover::instance().put(channel::sms, sms);
    EXPECT_TRUE(recipient_handover::instance().waiting(channel::sms));
    EXPECT_EQ(recipient_handover::instance().take(channel::sms).size(), 1u);
    EXPECT_TRUE(recipient_handover::instance().take(channel::sms).empty());
}

// A person's name in the agent and person lists: family name, first name and title, each trimmed,
// joined by one blank each and trimmed as a whole; an empty part between two others leaves two
// blanks, and blanks inside a part stay.
TEST_P(person_search_test, listed_names_join_the_trimmed_parts_by_one_blank_each) {
    masterdata_test::create_tables(conn(), {"sale_visitor"});
    person_store n(persons_test::context(conn()), person_kind::natural);
    // In the second row the blank joined for the empty title is cut off at the end, while the two
    // blanks inside the family name stay.
    const struct {
        const char *code, *name, *family, *laghab, *listed;
    } cases[] = {{"7", "", "رضايي", "دكتر", "رضايي  دكتر"},
                 {"8", "علي", "نوري  زاده", "", "نوري  زاده علي"},
                 {"9", " حسن ", " كريمي ", " مهندس ", "كريمي حسن مهندس"}};
    for (const auto& c : cases) {
        person_record r = persons_test::person(c.code, c.name, c.family);
        r.laghab = c.laghab;
        const QString code = n.save(r, std::nullopt);
        // The row in sale_visitor makes the person a sales agent; without it the person would be
        // missing from the first of the two lists.
        conn().exec("INSERT INTO \"sale_visitor\" (\"person\", \"company\", \"no_sanad\") VALUES (?, 1, 1)", {code});
    }
    const std::vector<person_pick> agents = sales_agents(conn(), 1);
    const std::vector<person_pick> persons = list_file_person(conn(), 1, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QStringLiteral("0000") + QString::fromLatin1(c.code);
        for (const std::vector<person_pick>* list : {&agents, &persons}) {
            // Looked up by code, because the persons of SetUp may stand in the lists too and the
            // order is not the matter here.
            const auto at = std::find_if(list->begin(), list->end(), [&](const person_pick& p) { return p.serial == code; });
            ASSERT_NE(at, list->end());
            EXPECT_EQ(at->name, QString::fromUtf8(c.listed));
        }
    }
}

}  // namespace

// Parameterised tests run only when their suite is instantiated; this does it for both backends.
ZAVLIN_BOTH_BACKENDS(person_search_test);
