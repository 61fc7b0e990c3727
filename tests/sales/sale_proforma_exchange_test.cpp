// The pro-formas' exchange files on SQLite and PostgreSQL: exported and imported back equal
// (after the company's last pro-forma, remark prefixed, never final, links kept or cleared), and
// what is refused with nothing imported: a malformed file, a foreign file, a header without lines,
// an unknown item, and an import whose last statement fails.

#include "sales/sale_proforma_exchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "platform/io/xml_rowset.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The texts below are compared whole, so their leading, trailing and doubled spaces count, and so
// does the mix of Arabic and Persian letter forms (كالا, امکان). Tidying one of them breaks the
// match.
const QString before_transfer = QStringLiteral(" شماره سريال قبل از انتقال ");
const QString unreadable = QStringLiteral(" فايل sale_pish.xml قابل خواندن نيست و اطلاعاتي منتقل نگرديد ");
// The 2 is the serial of the header whose lines are taken out of the file in the refused cases
// below.
const QString lines_missing = QStringLiteral(" رديفهاي سند شماره 2 وجود ندارد ، انتقال امکان پذير نيست ");
const QString unknown_item = QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد Q");
const QString foreign = QStringLiteral(" فايل sale_pish.xml فايل اطلاعات پيش فاکتور نيست و اطلاعاتي منتقل نگرديد ");
const QString no_radif_file = QStringLiteral(" در مسير مشخص شده  فايل sale_pish_radif.xml  وجود ندارد ");

// Every test starts from three stored pro-formas, serials 1 to 3, and a temporary folder of its
// own. Pro-formas 2 and 3 are exported there, the files are spoiled or left as they are, and then
// read and imported into the same company, so a successful first import numbers its copies 4 and
// 5.
class sale_proforma_exchange_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        proforma_test::prepare_company(conn());
        ASSERT_TRUE(folder.isValid());
        // The serials must equal the seeds, because the tests address pro-formas 2 and 3 by
        // number.
        for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(seed)), seed);
        // Here 3 is the kind of document, not a serial: all three pro-formas become final and get
        // the links that the imports later keep or clear.
        conn().exec(QStringLiteral("UPDATE sale_book SET final = 1, factor = '9', request_stock = 4 WHERE no_sanad = 3"));
    }
    // Each call builds a new exchange, so nothing passes from a select to a write, or from a read
    // to an import, except the set itself.
    sales::sale_proforma_exchange exchange() {
        return sales::sale_proforma_exchange(sale_test::context(conn(), nullptr));
    }
    // Exports pro-formas 2 and 3 into the folder.
    void export_two() {
        sales::proforma_export_filter f;
        f.serial_from = QStringLiteral("2");
        f.serial_to = QStringLiteral("3");
        // An empty date mask on both ends must set no bound; the count of 2 below depends on it.
        f.date_from = f.date_to = QStringLiteral("    /  /  ");
        const auto set = exchange().select(f);
        ASSERT_EQ(set.headers().record_count(), 2);
        exchange().write(set, folder.path());
    }
    QString file(const char* name) { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    // Writes an exported file again with its columns and rows changed by `change`.
    void rewrite(const char* name, const std::function<void(QStringList&, std::vector<QVector<QVariant>>&)>& change) {
        auto rows = io::read_xml_rowset(file(name));
        ASSERT_TRUE(rows);
        QStringList cols = rows->columns();
        std::vector<QVector<QVariant>> values;
        for (int r = 0; r < rows->record_count(); ++r) values.push_back(rows->row_at(r));
        // `change` edits both in place and has to keep them aligned: a column added or removed
        // needs the same done to every row.
        change(cols, values);
        // With the old file gone, whatever is read afterwards can only be what is written here.
        QFile::remove(file(name));
        ASSERT_TRUE(io::write_xml_rowset(file(name), db::row_set(cols, std::move(values))));
    }
    // Compares with the three pro-formas of the set-up, so it holds only in a test where no import
    // has succeeded.
    void expect_nothing_imported() {
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 3);
        EXPECT_EQ(count(conn(), QStringLiteral("sale_pish_add")), 3);
    }
    // The refusal the read or the import of the folder ends with ('' when none).
    QString refusal_of_import() {
        // Reading and importing share one try because either may be the step that refuses. An
        // exception of another type is not caught and fails the test.
        try {
            const auto set = exchange().read(folder.path());
            exchange().import_set(set, folder.path(), false, [](const QString&) { return true; });
        } catch (const refusal& r) {
            return r.message();
        }
        // A spoiled file that is imported after all ends here, and the empty text then differs
        // from the expected message.
        return {};
    }
    QTemporaryDir folder;
};

TEST_P(sale_proforma_exchange_test, exported_and_imported_back_equal) {
    export_two();
    for (const char* f : {"sale_pish.xml", "sale_pish_radif.xml", "sale_pish_serial.xml", "sale_pish_add.xml"})
        EXPECT_TRUE(QFile::exists(file(f))) << f;
    const auto set = exchange().read(folder.path());
    ASSERT_EQ(set.headers().record_count(), 2);
    const auto out = exchange().import_set(set, folder.path(), false, [](const QString&) { return true; });
    // Serials 1 to 3 are taken, so the two copies become 4 and 5.
    EXPECT_EQ(out.first, 4);
    EXPECT_EQ(out.last, 5);

    sales::sale_proforma_store store(sale_test::context(conn(), nullptr));
    // The order of the file is kept: 2 is compared with 4, and 3 with 5.
    for (int k = 0; k < 2; ++k) {
        auto original = store.load(2 + k);
        auto copy = store.load(4 + k);
        ASSERT_TRUE(original && copy);
        sales::sale_invoice& a = original->proforma.document;
        sales::sale_invoice& b = copy->proforma.document;
        // The copy's remark is the prefix, the old serial, two spaces and the old remark. The trim
        // takes off the prefix's leading space, and the trailing spaces if the old remark is
        // empty.
        EXPECT_EQ(b.attach, (before_transfer + QString::number(2 + k) + "  " + a.attach).trimmed());
        // The originals were made final in the set-up, so a 0 here shows that the import resets
        // the mark.
        EXPECT_EQ(b.final, 0);
        EXPECT_EQ(b.factor, QStringLiteral("9"));  // links kept
        EXPECT_EQ(copy->proforma.request_stock, 4);
        EXPECT_EQ(copy->proforma.terms, original->proforma.terms);
        EXPECT_EQ(b.sum_amount, a.sum_amount);
        EXPECT_EQ(b.sum_amount_f, a.sum_amount_f);
        // Fatal, because the loop below indexes both line lists by the same position.
        ASSERT_EQ(b.lines.size(), a.lines.size());
        for (size_t i = 0; i < a.lines.size(); ++i) {
            EXPECT_EQ(b.lines[i].part, a.lines[i].part);
            EXPECT_EQ(b.lines[i].quantity, a.lines[i].quantity);
            EXPECT_EQ(b.lines[i].amount, a.lines[i].amount);
        }
        ASSERT_EQ(b.additions.size(), a.additions.size());
        EXPECT_EQ(b.additions[0].amount, a.additions[0].amount);
    }
    // One audit row covers the whole import and names its range, rather than one row for each
    // pro-forma.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("انتقال"), QStringLiteral(" انتقال اسناد پيش فاکتور فروش از شماره 4 تا شماره 5")}),
              1);

    // Imported again with the links cleared: two more copies, without links.
    const auto again = exchange().import_set(set, folder.path(), true, [](const QString&) { return true; });
    // The same set can be imported twice; numbering goes on after 5.
    EXPECT_EQ(again.first, 6);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT factor FROM sale_book WHERE no_sanad = 3 AND serial = 6"))
                  .toString()
                  .trimmed(),
              QString());
    // Serials 1 to 5 still hold request 4, so only the new 6 and 7 are counted.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3 AND request_stock = 0")), 2);
}

// A value the file holds as null is stored as 0, in a text column as the text "0".
TEST_P(sale_proforma_exchange_test, a_null_of_the_file_is_stored_as_zero) {
    export_two();
    rewrite("sale_pish.xml", [](QStringList& cols, auto& rows) {
        const qsizetype text = cols.indexOf(QStringLiteral("num_gomrok")), number = cols.indexOf(QStringLiteral("pos"));
        // indexOf gives -1 for a missing column. The assertion leaves the lambda before that could
        // be used as an index.
        ASSERT_GE(text, 0);
        ASSERT_GE(number, 0);
        for (auto& r : rows) r[text] = r[number] = QVariant();
    });
    const auto set = exchange().read(folder.path());
    exchange().import_set(set, folder.path(), false, [](const QString&) { return true; });
    // Serials above 3 are the imported copies alone.
    const db::row_set stored =
        conn().query(QStringLiteral("SELECT num_gomrok, pos FROM sale_book WHERE no_sanad = 3 AND serial > 3"));
    ASSERT_EQ(stored.record_count(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(stored.value_at(r, 0).toString().trimmed(), QStringLiteral("0"));
        EXPECT_EQ(stored.value_at(r, 1).toLongLong(), 0);
    }
}

// Importing adds pro-formas: a user who may not change sales documents imports nothing.
TEST_P(sale_proforma_exchange_test, an_import_needs_the_right_to_change_sales_documents) {
    export_two();
    sales::sale_invoice_context ctx = sale_test::context(conn(), nullptr);
    // This right belongs to another menu than the sales one. The read below stands outside the
    // try, so it must succeed without the sales right.
    ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
    sales::sale_proforma_exchange x(ctx);
    const auto set = x.read(folder.path());
    bool asked = false;
    try {
        x.import_set(set, folder.path(), false, [&](const QString&) { return asked = true; });
        ADD_FAILURE() << "imported";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    }
    // The right is checked before the user is asked to confirm.
    EXPECT_FALSE(asked);
    expect_nothing_imported();
}

TEST_P(sale_proforma_exchange_test, refused_files_import_nothing) {
    export_two();
    const QString lines = file("sale_pish_radif.xml");
    struct refused_case {
        const char* what;
        // Runs later, in the loop, and changes the folder through the captured fixture.
        std::function<void()> spoil;
        QString message;
    } cases[] = {
        {"malformed",
         [&] {
             // The text stops inside a tag. The file is closed when `f` goes out of scope, so the
             // cut text is on disk before the import reads it.
             QFile f(file("sale_pish.xml"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("<xml><rs:data><z:row serial='1'");
         },
         unreadable},
        {"no lines file", [&] { QFile::remove(lines); }, no_radif_file},
        {"header without lines",
         [&] {
             export_two();
             // The lines of another export: those of pro-forma 3 only.
             sales::proforma_export_filter f;
             f.serial_from = f.serial_to = QStringLiteral("3");
             f.date_from = f.date_to = QStringLiteral("    /  /  ");
             auto set = exchange().select(f);
             QTemporaryDir other;
             exchange().write(set, other.path());
             // QFile::copy does not overwrite an existing file, so the full lines file has to go
             // first. The copy must also happen inside this lambda, as `other` deletes its folder
             // on leaving it. Headers 2 and 3 then meet lines of 3 only, and 2 is refused.
             QFile::remove(lines);
             QFile::copy(QDir(other.path()).filePath(QStringLiteral("sale_pish_radif.xml")), lines);
         },
         lines_missing},
        {"unknown item",
         [&] {
             export_two();
             // Item Q is in the database only while the files are exported. It is put back to P
             // afterwards, so the import meets Q in the file alone.
             conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'Q' WHERE no_sanad = 3 AND serial = 2"));
             export_two();
             conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'P' WHERE no_sanad = 3 AND serial = 2"));
         },
         unknown_item},
        {"a header column this database lacks",
         [&] { rewrite("sale_pish.xml", [](QStringList& cols, auto& rows) {
             cols << QStringLiteral("zz_extra");
             for (auto& r : rows) r << QStringLiteral("x");
         }); },
         QStringLiteral(" فايل sale_pish.xml ستونهايي دارد كه در بانك اطلاعاتي نيستند ، انتقال امکان پذير نيست : zz_extra")},
        {"a terms file without a column of its table",
         [&] { rewrite("sale_pish_serial.xml", [](QStringList& cols, auto& rows) {
             const qsizetype at = cols.indexOf(QStringLiteral("place_pish"));
             ASSERT_GE(at, 0);
             cols.removeAt(at);
             for (auto& r : rows) r.removeAt(at);
         }); },
         QStringLiteral(" فايل sale_pish_serial.xml ستونهايي از بانك اطلاعاتي را ندارد ، انتقال امکان پذير نيست : place_pish")},
        {"invoices, not pro-formas",
         [&] {
             auto rows = io::read_xml_rowset(file("sale_pish.xml"));
             ASSERT_TRUE(rows);
             // Only the kind is changed, from 3 to 1; the file stays well formed, with its columns
             // intact, so the refusal rests on the kind.
             for (rows->move_first(); !rows->eof(); rows->move_next())
                 rows->set_value(QStringLiteral("no_sanad"), 1);
             QFile::remove(file("sale_pish.xml"));
             ASSERT_TRUE(io::write_xml_rowset(file("sale_pish.xml"), *rows));
         },
         foreign},
    };
    for (const auto& c : cases) {
        c.spoil();
        EXPECT_EQ(refusal_of_import(), c.message) << c.what;
        expect_nothing_imported();
        // Fresh files for the next case, which would otherwise meet the damage of this one and be
        // refused for the wrong reason.
        export_two();
    }
}

TEST_P(sale_proforma_exchange_test, a_failing_import_leaves_nothing) {
    export_two();
    // Read while everything is still in order, so that the failure can only come from the import.
    const auto set = exchange().read(folder.path());
    conn().exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    // The new audit table rejects the action word that an import writes, so the audit row fails
    // after the pro-formas have been written, and they must be rolled back with it.
    conn().exec(QStringLiteral("CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
                               "attach varchar(500), amal varchar(20), serial int, CHECK (amal <> 'انتقال'))"));
    EXPECT_ANY_THROW(exchange().import_set(set, folder.path(), false, [](const QString&) { return true; }));
    expect_nothing_imported();
    // Lines are not covered by the check above: three pro-formas of two lines each make 6.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 3")), 6);
}

// TEST_P only defines the tests; without this instantiation none of them would run.
ZAVLIN_BOTH_BACKENDS(sale_proforma_exchange_test);

}  // namespace
