#include "tools/base_data_load.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "office/office_store.h"
#include "platform/db/row_set.h"
#include "schema/schema_sequence.h"
#include "schema/table_declaration.h"
#include "tools/sample_workbook.h"
#include "test_db.h"
#include "treasury/cash/cash_store.h"

using tools::load_base_data;
using tools::load_refusal;

namespace {

io::xlsx_sheet sheet(const QString& name, std::initializer_list<QStringList> rows) {
    io::xlsx_sheet s;
    s.name = name;
    int number = 0;
    for (const QStringList& r : rows) s.rows.push_back(io::xlsx_row{++number, r});
    return s;
}

const QString bank = QStringLiteral("nagad_bank");
const QString accounts = QStringLiteral("hasab_hasab");

// What a new company needs for a cash payment and a referral: a cash box, its ledger account
// and a person's detail account, an automation user with a unit, and two letter subjects.
std::vector<io::xlsx_sheet> base_workbook() {
    return {
        sheet(bank, {{"serial", "bank", "no_hasab", "moein_bank", "taf_bank", "first_inventory"},
                     {"1", "صندوق مرکزي", "2", "1010001", "", "50000000"},
                     {"2", "بانک ملت", "1", "1020001", "5001"}}),
        sheet(accounts, {{"number", "name", "level_hasab"},
                         {"1010001", "صندوق", "4"},
                         {"1020001", "بانک", "4"},
                         {"2010001", "حسابهاي پرداختني", "4"}}),
        sheet(QStringLiteral("dabir_adari"), {{"name", "vahead", "person_add"}, {"مدير", "مالي", "مدير"}}),
        sheet(QStringLiteral("dabir_adari_vahead"), {{"name", "vahead"}, {"مدير", "مالي"}}),
        sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"2", "درخواست خريد"}, {"2", "پيگيري پرداخت"}}),
    };
}

class base_data_load_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        schema::run_sequence(conn(), schema::caller::rebuild);
    }
    qint64 count(const QString& table) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
    qint64 all_rows() {
        qint64 n = 0;
        for (const QString& t : tools::loadable_tables()) n += count(t);
        return n;
    }
};

}  // namespace

TEST_P(base_data_load_test, fills_each_table_for_the_company_with_defaults_for_the_rest) {
    const auto loaded = load_base_data(conn(), base_workbook(), 3);
    ASSERT_EQ(loaded.size(), 5u);
    EXPECT_EQ(loaded[0].table, bank);
    EXPECT_EQ(loaded[0].rows, 2);
    const db::row_set banks =
        conn().query(QStringLiteral("SELECT serial, bank, no_hasab, moein_bank, taf_bank, company, res_nagad, first_inventory "
                                    "FROM nagad_bank ORDER BY serial"));
    ASSERT_EQ(banks.record_count(), 2);
    EXPECT_EQ(banks.value_at(0, 1).toString(), QStringLiteral("صندوق مرکزي"));
    EXPECT_EQ(banks.value_at(0, 2).toInt(), 2);
    EXPECT_EQ(banks.value_at(1, 4).toString(), QStringLiteral("5001"));
    EXPECT_EQ(banks.value_at(1, 5).toInt(), 3);  // the company named, not a column of the sheet
    EXPECT_EQ(banks.value_at(1, 6).toInt(), 1);  // a column left out takes its default
    EXPECT_EQ(banks.value_at(0, 7).toLongLong(), 50000000);
    EXPECT_EQ(banks.value_at(1, 7).toLongLong(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM list_desc WHERE code = 2 AND company = 3")).toInt(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vahead FROM dabir_adari WHERE company = 3")).toString(),
              QStringLiteral("مالي"));

    // The same book again: every key is on record now, and nothing is added twice.
    const qint64 before = all_rows();
    EXPECT_THROW(load_base_data(conn(), base_workbook(), 3), load_refusal);
    EXPECT_EQ(all_rows(), before);
    // Another company takes the same book.
    EXPECT_NO_THROW(load_base_data(conn(), base_workbook(), 4));
    EXPECT_EQ(all_rows(), 2 * before);
}

TEST_P(base_data_load_test, a_bad_row_is_named_and_nothing_of_the_file_is_kept) {
    struct refused_case {
        const char* label;
        io::xlsx_sheet last;  // added after the sound sheets
        QString expected;     // part of the message
    };
    const refused_case cases[] = {
        {"letters in a number", sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"2", "الف"}, {"2x", "ب"}}),
         QStringLiteral("رديف 3")},
        {"number out of range", sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"99999999999", "الف"}}),
         QStringLiteral("رديف 2")},
        {"text too long", sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"2", QString(101, QChar(0x627))}}),
         QStringLiteral("100")},
        {"unknown column", sheet(QStringLiteral("list_desc"), {{"code", "explain", "colour"}, {"2", "الف", "سبز"}}),
         QStringLiteral("colour")},
        {"key missing", sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"2", "الف"}, {"", "ب"}}),
         QStringLiteral("رديف 3")},
        {"key twice", sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"2", "الف"}, {"2.0", "الف"}}),
         QStringLiteral("رديف 3")},
        {"other company", sheet(QStringLiteral("list_desc"), {{"code", "explain", "company"}, {"2", "الف", "9"}}),
         QStringLiteral("رديف 2")},
        {"value under no column", sheet(QStringLiteral("list_desc"), {{"code", "explain"}, {"2", "الف", "اضافه"}}),
         QStringLiteral("رديف 2")},
        {"not a loadable table", sheet(QStringLiteral("carbar"), {{"name"}, {"x"}}), QStringLiteral("carbar")},
        {"a table twice", sheet(QStringLiteral("NAGAD_BANK"), {{"serial"}, {"7"}}), QStringLiteral("NAGAD_BANK")},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<io::xlsx_sheet> book = base_workbook();
        book.pop_back();  // the sound letter subjects give way to the case's sheet
        book.push_back(c.last);
        try {
            load_base_data(conn(), book, 1);
            ADD_FAILURE() << "the workbook was taken";
        } catch (const load_refusal& r) {
            EXPECT_TRUE(r.message().contains(c.expected)) << r.message().toStdString();
            EXPECT_TRUE(r.message().contains(QStringLiteral("هيچ اطلاعاتي از اين فايل ثبت نشد")));
        }
        EXPECT_EQ(all_rows(), 0);
    }
}

// The clerk's first payment: refused on a new company, saved once the workbook is loaded; and
// the referral's recipients come from the loaded automation users.
TEST_P(base_data_load_test, a_new_company_takes_a_cash_payment_and_finds_recipients_after_the_load) {
    conn().exec(QStringLiteral(R"(INSERT INTO "company" ("serial", "name") VALUES (1, ?))"), {QStringLiteral("شرکت نمونه")});
    // The person as the persons screen makes it, with the detail account the voucher needs.
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, name, family, hasab, company) VALUES ('1001', ?, ?, '0101', 1)"),
                {QStringLiteral("علي"), QStringLiteral("رضايي")});
    treasury::treasury_context ctx;
    ctx.conn = &conn();
    ctx.company = 1;
    ctx.user_serial = 1;
    ctx.user_name = QStringLiteral("مدير");
    ctx.rights = rights_guard({QStringLiteral("MENU_NAGAD_UPDATEABLE")});
    treasury::cash_store store(ctx);
    treasury::cash_document d;
    d.kind = treasury::cash_payment_kind;
    d.date = QStringLiteral("1405/01/15");
    d.person = QStringLiteral("1001");
    d.amount = core::money::from_rials(2000000);
    d.babat = QStringLiteral("پيش پرداخت");
    d.hasab_finding = QStringLiteral("2010001");
    // No cash box to choose on a new company: the screen leaves the account empty.
    EXPECT_THROW(store.save(d, {}, {}), std::exception);
    EXPECT_EQ(count(QStringLiteral("nagad_sanad")), 0);
    office::office_context office;
    office.conn = &conn();
    office.company = 1;
    office.user_name = QStringLiteral("مدير");
    EXPECT_TRUE(office::office_store(office).recipients({}).empty());

    load_base_data(conn(), base_workbook(), 1);
    d.bank = 1;  // the loaded cash box
    const treasury::cash_save_outcome saved = store.save(d, {}, {});
    EXPECT_EQ(saved.serial, 1);
    EXPECT_EQ(count(QStringLiteral("nagad_sanad")), 1);
    const auto recipients = office::office_store(office).recipients({});
    ASSERT_EQ(recipients.size(), 1u);
    EXPECT_EQ(recipients.front().name, QStringLiteral("مدير"));
    QStringList subjects = office::office_store(office).standard_texts(2);
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("درخواست خريد"), QStringLiteral("پيگيري پرداخت")}));
}

// The workbook that ships with the program has a sheet for every table the loader takes, each
// headed by the table's declared columns, and its example records load as they stand.
TEST_P(base_data_load_test, the_sample_workbook_names_every_table_and_loads_as_it_is) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.xlsx"));
    QString error;
    ASSERT_TRUE(tools::write_sample_workbook(path, &error)) << error.toStdString();
    const auto sheets = io::read_xlsx(path, &error);
    ASSERT_TRUE(sheets) << error.toStdString();
    QStringList names;
    for (const io::xlsx_sheet& sh : *sheets) {
        names << sh.name;
        ASSERT_EQ(sh.rows.size(), 2u) << sh.name.toStdString();
        const QStringList header = sh.rows.front().cells;
        QStringList declared;
        for (int step = 1; step <= 4; ++step)
            for (const schema::table_decl& t : schema::step_tables(step))
                if (t.name == sh.name)
                    for (const schema::column_decl& c : t.columns)
                        if (c.name != QLatin1String("company")) declared << c.name;
        EXPECT_EQ(header, declared) << sh.name.toStdString();
    }
    EXPECT_EQ(names, tools::loadable_tables());
    EXPECT_TRUE(names.contains(bank) && names.contains(accounts));

    const auto loaded = load_base_data(conn(), *sheets, 1);
    ASSERT_EQ(loaded.size(), size_t(tools::loadable_tables().size()));
    for (const tools::loaded_table& t : loaded) EXPECT_EQ(t.rows, 1) << t.table.toStdString();
    // The cash box and its ledger account of level 4 belong together.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT h.level_hasab FROM nagad_bank b JOIN hasab_hasab h ON h.number = b.moein_bank "
                                           "WHERE b.no_hasab = 2 AND b.company = 1"))
                  .toInt(),
              4);
}

ZAVLIN_BOTH_BACKENDS(base_data_load_test);
