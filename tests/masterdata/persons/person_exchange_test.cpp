// Person exchange files: export then import, refusals and the two import modes.

#include "masterdata/persons/person_exchange.h"

#include <QDir>
#include <QFile>

#include "../masterdata_fixture.h"
#include "library/refusal.h"
#include "masterdata/persons/person_store.h"
#include "persons_fixture.h"
#include "test_db.h"

using namespace masterdata::persons;
using masterdata_test::count;

namespace {

class person_exchange_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        persons_test::create_person_tables(conn());
        masterdata_test::add_item(conn(), "P1", "کالا");
        person_store n(persons_test::context(conn()), person_kind::natural);
        person_store l(persons_test::context(conn()), person_kind::legal);
        person_record a = persons_test::person("1", "علي", "رضايي");
        a.city = "تهران";
        a.tabag = "طلايي";
        a.atabar = 5000000000LL;
        a.phones = {{"111", "دفتر", 0}, {"222", "", 3}};
        a.indicators = {{"امتياز", "9"}};
        a.items = {{"P1", "ويژه", 12, ""}};
        n.save(a, std::nullopt);
        person_record f = persons_test::person("2", "", "شرکت البرز", person_kind::legal);
        f.members = {{"آقاي", "", "ناصر", "نوري", "مدير", "12", "0912", 0}};
        f.sabat = "77";
        l.save(f, std::nullopt);
        folder = database().folder() + "/set";
    }
    person_exchange exchange(int company = 1) { return person_exchange(persons_test::context(conn(), company)); }
    QString folder;
};

TEST_P(person_exchange_test, export_then_import_gives_back_the_same_persons) {
    person_exchange ex = exchange();
    EXPECT_EQ(ex.default_range(), std::make_pair(QString("00001"), QString("00002")));
    conn().exec("UPDATE \"file_person\" SET \"photo1\" = ? WHERE \"serial\" = '00001'", {QByteArray("picture")});
    ex.write(ex.select("", ""), folder);
    for (const exchange_file& f : exchange_files()) EXPECT_TRUE(QFile::exists(QDir(folder).filePath(f.file))) << f.file;

    // Into company 2, which lacks the lookup texts: they are added as list entries.
    masterdata_test::add_item(conn(), "P1", "کالا", 2);
    person_exchange two = exchange(2);
    const exchange_set preview = two.read(folder);
    EXPECT_EQ(preview.persons().record_count(), 2);
    const import_report r = two.import_set(preview, folder, import_mode::new_only);
    EXPECT_EQ(r.persons, 2);
    EXPECT_EQ(r.phones, 2);
    EXPECT_EQ(r.members, 1);
    EXPECT_EQ(r.list_entries, 2);  // the class and the city
    EXPECT_TRUE(r.ignored_columns.isEmpty());

    person_store n2(persons_test::context(conn(), 2), person_kind::natural);
    person_store n1(persons_test::context(conn(), 1), person_kind::natural);
    person_record a1 = *n1.load("00001"), a2 = *n2.load("00001");
    EXPECT_EQ(a2.family, a1.family);
    EXPECT_EQ(a2.atabar, 5000000000LL);
    EXPECT_EQ(a2.phones.size(), 2u);
    EXPECT_EQ(a2.phones[1].radif, 3);
    EXPECT_EQ(a2.items[0].fee, 12);
    EXPECT_EQ(a2.indicators[0].description, "9");
    person_store l2(persons_test::context(conn(), 2), person_kind::legal);
    EXPECT_EQ(l2.load("00002")->members[0].family, "نوري");
    EXPECT_EQ(l2.load("00002")->sabat, "77");
    EXPECT_EQ(count(conn(), "list_group", "\"company\" = 2 AND \"code\" = 6 AND \"radif\" = '0'"), 1);
    EXPECT_EQ(count(conn(), "carbar_control", "\"company\" = 2 AND \"amal\" = ?", {QStringLiteral("انتقال")}), 1);
    // Pictures are not taken over: the imported persons hold empty ones.
    EXPECT_EQ(count(conn(), "file_person",
                    "\"company\" = 2 AND \"photo1\" IS NOT NULL AND LENGTH(\"photo1\") = 0 AND "
                    "\"photo2\" IS NOT NULL AND LENGTH(\"photo2\") = 0"),
              2);

    // Only new persons: everything exists, nothing is added.
    const import_report again = two.import_set(two.read(folder), folder, import_mode::new_only);
    EXPECT_EQ(again.persons + again.phones + again.members + again.items + again.indicators, 0);
    EXPECT_EQ(count(conn(), "file_person", "\"company\" = 2"), 2);
}

TEST_P(person_exchange_test, replace_all_deletes_the_company_persons_first) {
    person_exchange ex = exchange();
    ex.write(ex.select("00001", "00001"), folder);
    person_store n(persons_test::context(conn()), person_kind::natural);
    n.save(persons_test::person("3", "حسن", "کريمي"), std::nullopt);
    const import_report r = ex.import_set(ex.read(folder), folder, import_mode::replace_all);
    EXPECT_EQ(r.persons, 1);
    EXPECT_EQ(count(conn(), "file_person", "\"company\" = 1"), 1);
    EXPECT_EQ(count(conn(), "file_person_member", "\"company\" = 1"), 0);  // the legal person went too
}

TEST_P(person_exchange_test, a_stopped_import_leaves_the_company_as_it_was) {
    person_exchange ex = exchange();
    ex.write(ex.select("00001", "00001"), folder);
    person_store n(persons_test::context(conn()), person_kind::natural);
    n.save(persons_test::person("3", "حسن", "کريمي"), std::nullopt);
    const int lists_before = count(conn(), "list_group");
    const int audit_before = count(conn(), "carbar_control");
    // Stopped at its last report, after every row is written: the persons deleted by the
    // replacement, the rows written and the audit row are all undone.
    struct stopped {};
    std::vector<std::pair<qint64, qint64>> reports;
    EXPECT_THROW(ex.import_set(ex.read(folder), folder, import_mode::replace_all,
                               [&](qint64 done, qint64 total) {
                                   reports.emplace_back(done, total);
                                   if (done == total && reports.size() > 1) throw stopped{};
                               }),
                 stopped);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.front().first, 0);
    EXPECT_GT(reports.back().second, 0);
    EXPECT_EQ(count(conn(), "file_person", "\"company\" = 1"), 3);
    EXPECT_EQ(count(conn(), "file_person_member", "\"company\" = 1"), 1);
    EXPECT_EQ(count(conn(), "list_group"), lists_before);
    EXPECT_EQ(count(conn(), "carbar_control"), audit_before);
}

TEST_P(person_exchange_test, refusals_leave_the_database_unchanged) {
    person_exchange ex = exchange();
    const auto message_of = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(message_of([&] { ex.write(ex.select("9", "1"), folder); }),
              QStringLiteral(" اطلاعاتي مشخص نشده است ... "));
    EXPECT_TRUE(message_of([&] { ex.read(folder); }).contains("file_person_shakhes.xml"));

    ex.write(ex.select("", ""), folder);
    const exchange_set good = ex.read(folder);
    // The item check covers every item row of the set.
    person_exchange two = exchange(2);
    EXPECT_EQ(message_of([&] { two.import_set(good, folder, import_mode::replace_all); }),
              QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد P1"));
    // Without the persons settings right nothing is imported, not even a replacing one.
    masterdata::master_context plain = persons_test::context(conn());
    plain.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE")});
    const int persons_now = count(conn(), "file_person");
    EXPECT_EQ(message_of([&] { person_exchange(plain).import_set(good, folder, import_mode::replace_all); }),
              rights_guard::no_right_message());
    EXPECT_EQ(count(conn(), "file_person"), persons_now);

    // A malformed phones file, and a file of another layout: refused at the preview and,
    // when it breaks after the preview, at the import with nothing written.
    const QString tel = QDir(folder).filePath("file_person_tel.xml");
    QFile::remove(tel);
    QFile bad(tel);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<xml><s:Schema><broken");
    bad.close();
    EXPECT_TRUE(message_of([&] { ex.read(folder); }).contains("file_person_tel.xml"));
    const int persons_before = count(conn(), "file_person");
    const int lists_before = count(conn(), "list_group");
    EXPECT_FALSE(message_of([&] { ex.import_set(good, folder, import_mode::replace_all); }).isEmpty());
    EXPECT_EQ(count(conn(), "file_person"), persons_before);
    EXPECT_EQ(count(conn(), "list_group"), lists_before);

    QFile::remove(tel);
    QFile::copy(QDir(folder).filePath("file_person_part.xml"), tel);  // valid row set without... a phone layout
    QFile::remove(QDir(folder).filePath("file_person_shakhes.xml"));
    QFile::copy(QDir(folder).filePath("file_person_part.xml"), QDir(folder).filePath("file_person_shakhes.xml"));
    EXPECT_TRUE(message_of([&] { ex.read(folder); }).contains("file_person_shakhes.xml"));
    // The folder changed after a good preview: the import checks the files it reads as the preview
    // did, and the company's persons are not replaced.
    const int persons_then = count(conn(), "file_person");
    EXPECT_TRUE(message_of([&] { ex.import_set(good, folder, import_mode::replace_all); })
                    .contains("file_person_shakhes.xml"));
    EXPECT_EQ(count(conn(), "file_person"), persons_then);
}

TEST_P(person_exchange_test, columns_are_matched_by_name) {
    person_exchange ex = exchange();
    exchange_set sel = ex.select("", "");
    // A set written by an installation with an extra column and without `city`.
    db::row_set& persons = sel.rows[0];
    QStringList cols = persons.columns();
    const int city = persons.column_index("city");
    cols.removeAt(city);
    cols.prepend("zz_extra");
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < persons.record_count(); ++i) {
        QVector<QVariant> v = persons.row_at(i);
        v.removeAt(city);
        v.prepend(QStringLiteral("x"));
        rows.push_back(v);
    }
    sel.rows[0] = db::row_set(cols, rows);
    ex.write(sel, folder);
    masterdata_test::add_item(conn(), "P1", "کالا", 3);
    person_exchange three = exchange(3);
    const import_report r = three.import_set(three.read(folder), folder, import_mode::new_only);
    EXPECT_EQ(r.persons, 2);
    EXPECT_TRUE(r.ignored_columns.contains("file_person.xml.zz_extra"));
    EXPECT_TRUE(r.missing_columns.contains("file_person.city"));
    EXPECT_EQ(count(conn(), "file_person", "\"company\" = 3 AND \"family\" = ?", {QStringLiteral("رضايي")}), 1);
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(person_exchange_test);
