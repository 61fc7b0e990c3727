/*
 * Seeds a database with one small company, number 1, on which voucher tests can run.
 * create_company makes the tables and the master rows: accounts, a centre, a project, two persons,
 * two items and the settings that point at those accounts. The remaining public functions add
 * sales documents, their lines and their additions, so they need its tables and refer to its codes
 * by default. Rows reach the database through insert, which turns a map of column names and values
 * into one statement. Nothing is kept between calls except what the connection has stored.
 */
#include "sales_voucher_fixture.h"

#include <QStringList>

namespace vouchers_test {

// Column names are quoted, but the table name goes into the SQL as given, so pass only fixed
// names. The values are bound, never pasted into the text. One pass over the map fills columns,
// marks and binds, which keeps the n-th mark, column and value together. A column absent from the
// map is not mentioned in the statement and gets the database default.
void insert(db::connection& c, const QString& table, const QVariantMap& values) {
    QStringList columns, marks;
    db::binds binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << c.sql().quote(it.key());
        marks << QStringLiteral("?");
        // An empty text is written as '' (most text columns take no null).
        const QVariant& v = it.value();
        // Only a null QString is replaced. Numbers fail the type test and pass unchanged, and so
        // does an invalid QVariant, which is the way to ask for a real null.
        binds.push_back(v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral("")) : v);
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
           binds);
}

namespace {

// The default center and projeh are null strings, which insert stores as ''. Callers therefore
// name only the rules that matter for an account.
void account(db::connection& c, int level, const QString& number, int taf_ok = 0, const QString& center = {},
             const QString& projeh = {}) {
    insert(c, QStringLiteral("hasab_hasab"),
           {{QStringLiteral("company"), 1},
            {QStringLiteral("level_hasab"), level},
            {QStringLiteral("number"), number},
            {QStringLiteral("name"), QStringLiteral("حساب ") + number},
            {QStringLiteral("taf_ok"), taf_ok},
            {QStringLiteral("center"), center},
            {QStringLiteral("projeh"), projeh},
            {QStringLiteral("gharar"), QString()},
            {QStringLiteral("active"), 1}});
}

}  // namespace

void create_company(db::connection& c) {
    masterdata_test::create_tables(
        c, {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_setup"),
            QStringLiteral("hasab_sanad_save"), QStringLiteral("hasab_carbar_control"), QStringLiteral("sale_carbar_control"),
            QStringLiteral("hasab_hasab"), QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("file_person"),
            QStringLiteral("sale_setup"), QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
            QStringLiteral("sale_add_menus"), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("stock_part"),
            QStringLiteral("gharar_sanad"), QStringLiteral("sale_visitor"), QStringLiteral("list_desc"),
            QStringLiteral("list_group")});
    // Each level 4 account below starts with one of these numbers, as 101-01 does with 101. A new
    // prefix there needs its parent here too.
    for (const char* l : {"101", "103", "201", "202", "204", "205", "401", "402", "403", "601"})
        account(c, 3, QString::fromLatin1(l));
    account(c, 4, QStringLiteral("101-01"), 1);  // debtors
    account(c, 4, QStringLiteral("103-01"), 1);  // prepayments
    account(c, 4, QStringLiteral("201-01"));     // levy
    account(c, 4, QStringLiteral("202-01"));     // tax
    account(c, 4, QStringLiteral("204-01"));     // returned levy
    account(c, 4, QStringLiteral("205-01"));     // returned tax
    account(c, 4, QStringLiteral("401-01"), 1, QStringLiteral("باشد"));  // sales: centre required
    account(c, 4, QStringLiteral("402-01"), 1);                           // an item's own revenue
    account(c, 4, QStringLiteral("403-01"), 1);                           // sales returns
    account(c, 4, QStringLiteral("601-01"), 1, {}, QStringLiteral("نباشد"));  // deductions
    account(c, 4, QStringLiteral("601-02"));  // withholding tax: no detail
    // These detail codes are referred to by the rows below: 5001 and 5002 by the persons, 6001 by
    // the centre and the discount setting, 7001 by item B1 and the deductions.
    for (const char* t : {"5001", "5002", "6001", "7001"}) account(c, 5, QString::fromLatin1(t));
    // The centre carries two account pairs, 401-01 with 6001 for sales and 403-01 with 6001 for
    // returns.
    insert(c, QStringLiteral("center"),
           {{QStringLiteral("company"), 1},
            {QStringLiteral("center_code"), QStringLiteral("01")},
            {QStringLiteral("center_name"), QStringLiteral("مرکز")},
            {QStringLiteral("moein1"), QStringLiteral("401-01")},
            {QStringLiteral("taf1"), QStringLiteral("6001")},
            {QStringLiteral("moein2"), QStringLiteral("403-01")},
            {QStringLiteral("taf2"), QStringLiteral("6001")}});
    insert(c, QStringLiteral("projeh"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("projeh_code"), QStringLiteral("P1")},
            {QStringLiteral("projeh_name"), QStringLiteral("پروژه")}});
    // The Persian texts are written with the Arabic letter yeh (ي). An expected value typed with
    // the Persian yeh (ی) would not compare equal.
    insert(c, QStringLiteral("file_person"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("10")},
            {QStringLiteral("family"), QStringLiteral("احمدي")}, {QStringLiteral("name"), QStringLiteral("علي")},
            {QStringLiteral("hasab"), QStringLiteral("5001")}});
    insert(c, QStringLiteral("file_person"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("20")},
            {QStringLiteral("family"), QStringLiteral("رضايي")}, {QStringLiteral("hasab"), QStringLiteral("5002")}});
    insert(c, QStringLiteral("stock_part"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("B1")},
            {QStringLiteral("name"), QStringLiteral("کالاي ب")}, {QStringLiteral("moein3"), QStringLiteral("402-01")},
            {QStringLiteral("taf3"), QStringLiteral("7001")}});
    // A1 names no account of its own, unlike B1 with 402-01 and 7001. The pair lets a test cover
    // both cases.
    insert(c, QStringLiteral("stock_part"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("A1")},
            {QStringLiteral("name"), QStringLiteral("کالاي الف")}});
    QVariantMap setup{{QStringLiteral("company"), 1},
                      {QStringLiteral("moein1"), QStringLiteral("101-01")},
                      {QStringLiteral("moein3"), QStringLiteral("103-01")},
                      {QStringLiteral("moein_takhfif"), QStringLiteral("401-01")},
                      {QStringLiteral("taf_takhfif"), QStringLiteral("6001")},
                      {QStringLiteral("taf_person"), 0},
                      {QStringLiteral("sale_hasab"), 0}};
    // Fills moein_kosor1 to moein_kosor5 and their taf_kosor partners. Number 3 differs: it points
    // at 601-02, which takes no detail, so its detail is left empty. The others use 601-01 with
    // 7001.
    for (int k = 1; k <= 5; ++k) {
        setup.insert(QStringLiteral("moein_kosor%1").arg(k), k == 3 ? QStringLiteral("601-02") : QStringLiteral("601-01"));
        setup.insert(QStringLiteral("taf_kosor%1").arg(k), k == 3 ? QString() : QStringLiteral("7001"));
    }
    insert(c, QStringLiteral("sale_setup"), setup);
    insert(c, QStringLiteral("hasab_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("col_width"), 3},
                                               {QStringLiteral("first_sanad"), 50}});
}

// The sums are stored as passed and are not checked against any lines. A no_sanad of 1 gives the
// text for a sale, and any other number gives the one for a sales return. The factor text is 100
// plus the serial, so serial 7 becomes "107".
void add_document(db::connection& c, qint64 serial, int no_sanad, qint64 sum_amount, qint64 sum_amount_f,
                  const QVariantMap& more) {
    QVariantMap v{{QStringLiteral("company"), 1},
                  {QStringLiteral("serial"), serial},
                  {QStringLiteral("no_sanad"), no_sanad},
                  {QStringLiteral("person"), QStringLiteral("10")},
                  {QStringLiteral("center"), QStringLiteral("01")},
                  {QStringLiteral("in_out"), no_sanad == 1 ? QStringLiteral("فروش") : QStringLiteral("برگشت از فروش")},
                  {QStringLiteral("factor"), QString::number(100 + serial)},
                  {QStringLiteral("date"), QStringLiteral("1402/05/10")},
                  {QStringLiteral("date_pool"), QStringLiteral("1402/06/10")},
                  {QStringLiteral("final"), 1},
                  {QStringLiteral("sum_amount"), sum_amount},
                  {QStringLiteral("sum_amount_f"), sum_amount_f}};
    // This must follow the defaults, because QVariantMap::insert replaces the value of an existing
    // key. Passing person as "20" moves the document to the second person, and a new key adds a
    // column.
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    insert(c, QStringLiteral("sale_book"), v);
}

// A line is tied to its document only by serial and no_sanad, so pass the same two numbers as to
// add_document. The amount is stored as given, and the default quantity of 2 does not change it.
// Pass part as "B1" in more to use the item with its own revenue account.
void add_line(db::connection& c, qint64 serial, int no_sanad, int radif, qint64 amount, const QVariantMap& more) {
    QVariantMap v{{QStringLiteral("company"), 1},        {QStringLiteral("serial"), serial},
                  {QStringLiteral("no_sanad"), no_sanad}, {QStringLiteral("radif"), radif},
                  {QStringLiteral("amount"), amount},     {QStringLiteral("quantity"), 2},
                  {QStringLiteral("part"), QStringLiteral("A1")}, {QStringLiteral("center"), QStringLiteral("01")}};
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    insert(c, QStringLiteral("sale_book_radif"), v);
}

// Defines an addition without applying it to a document. Entries in values override the defaults,
// including serial and name.
void add_addition_item(db::connection& c, const QString& serial, const QVariantMap& values) {
    QVariantMap v{{QStringLiteral("company"), 1}, {QStringLiteral("serial"), serial},
                  {QStringLiteral("name"), QStringLiteral("عوارض")}};
    for (auto it = values.begin(); it != values.end(); ++it) v.insert(it.key(), it.value());
    insert(c, QStringLiteral("sale_add_menus"), v);
}

// Here item has to equal the serial text given to add_addition_item. The document number goes into
// factor unchanged, without the 100 that add_document adds for its own factor column.
void apply_addition(db::connection& c, qint64 document, int no_sanad, const QString& item, qint64 amount) {
    insert(c, QStringLiteral("sale_sanad_add_menus"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("factor"), document}, {QStringLiteral("no_sanad"), no_sanad},
            {QStringLiteral("serial"), item}, {QStringLiteral("amount"), amount}});
}

}  // namespace vouchers_test
