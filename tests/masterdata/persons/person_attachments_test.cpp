// Attached files of persons and the support tools of the legal-person screen.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "platform/io/xml_rowset.h"
#include "../masterdata_fixture.h"
#include "library/rights_guard.h"
#include "masterdata/master_refusal.h"
#include "masterdata/persons/legal_person_support.h"
#include "masterdata/persons/person_attachments_store.h"
#include "masterdata/persons/person_pictures_store.h"
#include "masterdata/persons/person_store.h"
#include "persons_fixture.h"
#include "platform/db/transaction.h"
#include "test_db.h"

using namespace masterdata::persons;
using masterdata_test::count;

namespace {

class person_attachments_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        persons_test::create_person_tables(conn());
    }
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(database().folder()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

TEST_P(person_attachments_test, files_round_trip_through_the_database) {
    person_attachments_store natural(persons_test::context(conn()), person_kind::natural);
    person_attachments_store legal(persons_test::context(conn()), person_kind::legal);
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i) bytes.append(char(i % 256));
    const QString pdf = write_file("قرارداد.pdf", bytes);

    EXPECT_EQ(natural.save("00012", 0, "", "")->message(), QStringLiteral(" مسير مشخص نشده است ....  "));
    EXPECT_EQ(natural.save("00012", 0, pdf + "x", "")->message(),
              QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  "));
    // A folder holding files asks for one of them only when its path ends in a separator; any
    // other folder path, and an empty folder's, is a wrong path.
    EXPECT_EQ(natural.save("00012", 0, database().folder() + "/", "")->message(),
              QStringLiteral("  لطفا فايلي را مشخص نماييد ....  "));
    EXPECT_EQ(natural.save("00012", 0, database().folder(), "")->message(),
              QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  "));
    QTemporaryDir empty;
    EXPECT_EQ(natural.save("00012", 0, empty.path(), "")->message(),
              QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  "));
    EXPECT_EQ(natural.save("00012", 0, empty.path() + "/", "")->message(),
              QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  "));

    // A file found that cannot be read is no wrong path: it fails for the standard error handling.
    const QString locked = write_file("locked.pdf", "x");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (QFile probe(locked); !probe.open(QIODevice::ReadOnly)) {
        EXPECT_THROW(natural.save("00012", 0, locked, ""), std::runtime_error);
        EXPECT_EQ(count(conn(), "data_public"), 0);
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_FALSE(natural.save("00012", 0, " " + pdf + " ", " قرارداد "));
    EXPECT_FALSE(natural.save("00012", 1, pdf, "دوم"));
    EXPECT_FALSE(legal.save("00012", 0, pdf, "حقوقي"));
    EXPECT_EQ(count(conn(), "data_public", "\"no_sanad\" = 13 AND \"sanad\" = 12"), 2);
    EXPECT_EQ(count(conn(), "data_public", "\"no_sanad\" = 12 AND \"sanad\" = 12"), 1);
    EXPECT_EQ(*natural.data("00012", 0), bytes);

    const QString out = QDir(database().folder()).filePath("out");
    QDir().mkpath(out);
    // The copy takes the extension of the path its row shows.
    const std::optional<QString> copy = natural.copy_out("00012", 1, out, pdf);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->endsWith(".pdf"));
    const std::optional<QString> renamed = natural.copy_out("00012", 1, out, " C:/docs/notes.txt ");
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(renamed->endsWith(".txt")) << renamed->toStdString();
    EXPECT_EQ(QFileInfo(*copy).absolutePath(), QFileInfo(out).absoluteFilePath());
    QFile back(*copy);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    EXPECT_FALSE(natural.copy_out("00012", 7, out, pdf));
    // A stored file that cannot be read is a failed copy, told as one.
    {
        db::transaction t(conn());
        conn().exec("ALTER TABLE \"data_public\" RENAME TO \"data_public_away\"");
        try {
            natural.copy_out("00012", 1, out, pdf);
            ADD_FAILURE() << "the copy went on";
        } catch (const refusal& e) {
            EXPECT_EQ(e.message(), QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد "));
        }
        t.rollback();
    }

    natural.remove("00012", 0);
    const std::vector<attachment_row> rows = natural.list("00012");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].radif, 0);
    EXPECT_EQ(rows[0].attach, "دوم");
}

TEST_P(person_attachments_test, listing_renumbers_gaps) {
    person_attachments_store natural(persons_test::context(conn()), person_kind::natural);
    natural.save_bytes("5", 2, "/a/b.txt", "b", "2");
    natural.save_bytes("5", 7, "/a/c.txt", "c", "7");
    const std::vector<attachment_row> rows = natural.list("00005");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].radif, 1);
    EXPECT_EQ(*natural.data("5", 1), QByteArray("7"));
}

TEST_P(person_attachments_test, pictures_are_numbered_from_one_without_gaps) {
    person_pictures_store natural(persons_test::context(conn()), person_kind::natural);
    person_pictures_store legal(persons_test::context(conn()), person_kind::legal);
    EXPECT_EQ(natural.add("00004", "a"), 1);
    EXPECT_EQ(natural.add("00004", "b"), 2);
    EXPECT_EQ(natural.add("00004", "c"), 3);
    EXPECT_EQ(legal.add("00004", "x"), 1);
    natural.remove("00004", 2);
    EXPECT_EQ(natural.count("00004"), 2);
    EXPECT_EQ(*natural.picture("00004", 2), QByteArray("c"));
    EXPECT_EQ(natural.store_over("00004", 1, "z"), 1);
    EXPECT_EQ(*natural.picture("00004", 1), QByteArray("z"));
    EXPECT_EQ(count(conn(), "pictures", "\"no_sanad\" = 70"), 2);
    // Stored over a picture another user deleted meanwhile: the gallery's others stay, this one
    // comes after them; over none in an empty gallery it is picture 1.
    EXPECT_EQ(natural.store_over("00004", 5, "n"), 3);
    EXPECT_EQ(*natural.picture("00004", 1), QByteArray("z"));
    EXPECT_EQ(*natural.picture("00004", 2), QByteArray("c"));
    EXPECT_EQ(*natural.picture("00004", 3), QByteArray("n"));
    EXPECT_EQ(natural.store_over("00006", 0, "e"), 1);
    EXPECT_EQ(*natural.picture("00006", 1), QByteArray("e"));
    natural.remove("00004", 3);
    natural.remove("00006", 1);
    EXPECT_EQ(count(conn(), "pictures", "\"no_sanad\" = 71"), 1);
}

TEST_P(person_attachments_test, pictures_and_files_change_only_with_the_right_to_change_persons) {
    person_pictures_store pictures(persons_test::context(conn()), person_kind::legal);
    person_attachments_store files(persons_test::context(conn()), person_kind::legal);
    pictures.add("00004", "a");
    files.save_bytes("00004", 0, "/a/b.txt", "b", "1");
    masterdata::master_context viewer = persons_test::context(conn());
    viewer.rights = rights_guard({QStringLiteral("MENU_FILE_DELETEABLE")});
    person_pictures_store seen(viewer, person_kind::legal);
    person_attachments_store seen_files(viewer, person_kind::legal);
    const QString file = write_file("x.txt", "x");
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"add picture", [&] { seen.add("00004", "b"); }},
        {"store over picture", [&] { (void)seen.store_over("00004", 1, "b"); }},
        {"delete picture", [&] { seen.remove("00004", 1); }},
        {"store file", [&] { (void)seen_files.save("00004", 1, file, "x"); }},
        {"store bytes", [&] { seen_files.save_bytes("00004", 1, "/a/c.txt", "c", "2"); }},
        {"delete file", [&] { seen_files.remove("00004", 0); }},
    };
    for (const auto& [what, write] : refused) {
        try {
            write();
            ADD_FAILURE() << what;
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد")) << what;
        }
    }
    EXPECT_EQ(*pictures.picture("00004", 1), QByteArray("a"));
    EXPECT_EQ(pictures.count("00004"), 1);
    ASSERT_EQ(files.list("00004").size(), 1u);
    EXPECT_EQ(*files.data("00004", 0), QByteArray("1"));
    // The viewer still sees them.
    EXPECT_EQ(*seen.picture("00004", 1), QByteArray("a"));
    EXPECT_EQ(seen_files.list("00004").size(), 1u);
}

TEST(person_attachment_names, stored_paths_never_lead_out_of_the_folder) {
    struct {
        const char* stored;
        const char* ext;
        bool executable;
    } cases[] = {
        {"C:\\docs\\a.pdf", ".pdf", false},  {"/home/u/b.docx", ".docx", false},
        {"x/../../../etc/passwd", "", true}, {"evil.exe", ".exe", true},
        {"run.desktop", "", true},           {"a./../x", ".x", false},
        {"script.sh", ".sh", true},          {"noext", "", true},
        {"photo.JPG", ".JPG", false},
    };
    for (const auto& c : cases) {
        const QString ext = attachment_extension(QString::fromUtf8(c.stored));
        EXPECT_EQ(ext, QString::fromUtf8(c.ext)) << c.stored;
        EXPECT_FALSE(ext.contains('/') || ext.contains('\\')) << c.stored;
        EXPECT_EQ(is_executable_type(ext), c.executable) << c.stored;
    }
}

TEST_P(person_attachments_test, deleting_a_number_from_every_person_needs_the_delete_right) {
    person_store l(persons_test::context(conn()), person_kind::legal);
    person_record a = persons_test::person("1", "", "الف", person_kind::legal);
    a.phones = {{"021-1", "", 0}, {"021-2", "", 1}};
    l.save(a, std::nullopt);
    person_record b = persons_test::person("2", "", "ب", person_kind::legal);
    b.phones = {{"021-1", "", 0}};
    l.save(b, std::nullopt);

    legal_person_support tools(persons_test::context(conn()), database().folder());
    EXPECT_FALSE(tools.tools_visible());
    write_file("korvand.txt", "");
    EXPECT_TRUE(tools.tools_visible());
    EXPECT_THROW(tools.delete_number_everywhere("021-1", {}), refusal);
    EXPECT_EQ(count(conn(), "file_person_tel"), 3);
    const int audited = count(conn(), "carbar_control");
    EXPECT_EQ(tools.delete_number_everywhere(" 021-1 ", {file_delete_right}), 2);
    EXPECT_EQ(count(conn(), "file_person_tel"), 1);
    EXPECT_EQ(count(conn(), "carbar_control"), audited);  // the tool writes no audit row

    // The fax program's list leaves out numbers that two phone rows share, and repeats.
    conn().exec(
        "INSERT INTO \"file_person_tel\" (\"serial\", \"tel\", \"mahal\", \"company\", \"radif\") VALUES ('00009', "
        "'021-2', '', 1, 0)");
    // The outside fax program is a Windows one: its files are in the Arabic code page (windows-1256)
    // with CR LF line ends, and a tab parts a number from its place in `tel.txt`.
    const std::vector<number_row> kept =
        tools.export_for_fax_program({{"021-2", "a"}, {"555", QStringLiteral("دفتر")}, {" 555 ", QStringLiteral("دفتر")}});
    ASSERT_EQ(kept.size(), 1u);
    QFile f(QDir(database().folder()).filePath("input_fax.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xcf\xdd\xca\xd1,555\r\n"));
    EXPECT_THROW(tools.read_numbers(), refusal);
    write_file("tel.txt", QByteArray("111\r\n222\t\xcf\xdd\xca\xd1\r\n333"));
    const std::vector<number_row> read = tools.read_numbers();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].number, QStringLiteral("111"));
    EXPECT_EQ(read[1].number, QStringLiteral("222"));
    EXPECT_EQ(read[1].place, QStringLiteral("دفتر"));
    EXPECT_EQ(read[2].number, QStringLiteral("333"));
    EXPECT_TRUE(read[0].place.isEmpty());

    // The XML list of the distinct numbers is named fax_file, the server date, "_", the hour, "_",
    // the minute.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString notice = tools.export_numbers_xml(read, out.path());
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^fax_file1[34][0-9]{6}_([0-9]|1[0-9]|2[0-3])_([0-9]|[1-5][0-9])\\.xml$"))
                    .match(written[0])
                    .hasMatch())
        << written[0].toStdString();
    EXPECT_TRUE(notice.contains(written[0].toUpper())) << notice.toStdString();
    // Its three columns are texts of 200 characters, whatever the values.
    std::vector<io::xml_column> types;
    ASSERT_TRUE(io::read_xml_rowset(QDir(out.path()).filePath(written[0]), nullptr, &types).has_value());
    ASSERT_EQ(types.size(), 3u);
    for (const io::xml_column& c : types) EXPECT_EQ(c.max_length, 200) << c.name.toStdString();
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(person_attachments_test);
