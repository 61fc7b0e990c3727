/*
 * Checks, reads and writes one company's addition and deduction items. The free functions test an
 * item's own fields and derive its account rows without touching the database, while the store's
 * methods run queries bound to the company. The saves and the delete share one path: require the
 * right, open a transaction, change the row, add the activity rows, commit. The saves do not run
 * the field, account or name checks themselves, so a caller has to run those first. A single
 * column list drives the read, the insert and the update, and the bound values have to follow its
 * order.
 */
#include "salesmgmt/add_menu_store.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace salesmgmt {

namespace {

const QString table = QStringLiteral("sale_add_menus");

// The order here is the order in which values() binds. A column added, dropped or moved in one has
// to change in the other, or the insert and the update would put values under the wrong columns.
// The code and the company are left out because the insert names them separately and the update
// uses them only as its key.
const QStringList written_columns{
    QStringLiteral("name"),    QStringLiteral("no_add"),  QStringLiteral("percent_add"),   QStringLiteral("num_add"),
    QStringLiteral("arzesh"),  QStringLiteral("takhfif"), QStringLiteral("zarib24"),       QStringLiteral("zarib36"),
    QStringLiteral("mabna"),   QStringLiteral("mabna_takhfif"), QStringLiteral("moein"),   QStringLiteral("taf"),
    QStringLiteral("moein1"),  QStringLiteral("taf1"),    QStringLiteral("moein2"),        QStringLiteral("taf2"),
    QStringLiteral("moein3"),  QStringLiteral("taf3"),    QStringLiteral("attach")};

// A text bound as a value: never null (a null QString binds as NULL, which compares with nothing).
QVariant text_value(const QString& t) {
    return QVariant(t.isNull() ? QStringLiteral("") : t);
}

QString text_of(const db::row_set& r, const char* column) {
    return r.text(QString::fromLatin1(column)).trimmed();
}

}  // namespace

// The first failing test throws, so the user gets one message at a time and the order of the tests
// decides which.
void check_add_menu(const add_menu& m) {
    if (m.name.trimmed().isEmpty()) throw refusal(QStringLiteral(" نام وارد نشده است . "), QStringLiteral("mname"));
    if (m.no_add != 1 && m.no_add != 2)
        throw refusal(QStringLiteral(" نوع ( كاهنده / افزاينده ) مشخص نشده است . "), QStringLiteral("mno1"));
    // Only filling both is refused. An item with percentage 0 and amount 0 passes here, unless it
    // is a tax item, which the share test then refuses for its zero percentage.
    if (!m.percent_add.is_zero() && !m.num_add.is_zero())
        throw refusal(QStringLiteral(" درصد و مبلغ هر دو  وارد شده است . "), QStringLiteral("mpercent_add"));
    check_add_menu_shares(m);
}

// For a tax item the two shares must add up to the percentage exactly: 6 and 3 pass for 9, while 6
// and 4 are refused. Other items return at once, whatever their shares hold.
void check_add_menu_shares(const add_menu& m) {
    if (!m.arzesh) return;
    if (m.percent_add.is_zero())
        throw refusal(QStringLiteral(" بايد ضريب درصد مشخص گردد "), QStringLiteral("mpercent_add"));
    // The addition can come back without a value. That counts as a mismatch, and testing it first
    // keeps the comparison from reading an empty result.
    const auto sum = m.zarib24.plus(m.zarib36);
    if (!sum || *sum != m.percent_add)
        throw refusal(QStringLiteral(" جمع ضريب ماليات و عوارض بايد با ضريب درصد برابر باشد "), QStringLiteral("mzarib24"));
}

// Number 7 gives "007" and 123 stays "123". The padding makes text order equal number order for
// the codes up to 999, which the lookups and the list sort by. The width is a minimum, so 1000
// gives four digits.
QString add_menu_code(qint64 number) {
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// The rows are not in the order of their suffixes: they run plain, 2, 1, 3. Since check_accounts
// stops at the first bad row, this order decides which account the user hears about. Without the
// tax flag rows 1 and 3 are not listed and so not checked, though values() still stores them.
std::vector<add_menu_account> add_menu_accounts(const add_menu& m) {
    std::vector<add_menu_account> out{{m.moein, m.taf, QStringLiteral("moein_list")},
                                      {m.moein2, m.taf2, QStringLiteral("moein_list2")}};
    if (m.arzesh) {
        out.push_back({m.moein1, m.taf1, QStringLiteral("moein_list1")});
        out.push_back({m.moein3, m.taf3, QStringLiteral("moein_list3")});
    }
    return out;
}

// One code of the company's items: `aggregate` (min or max) of the codes, after `condition`
// ("" or a comparison of the code with the bound value).
std::optional<QString> add_menu_store::code_where(const char* aggregate, const char* condition, const QString& code) {
    const auto& d = c_.sql();
    db::binds b{company_};
    // The company fills the first mark. The code is bound only when the condition adds a second
    // mark to the text, so that marks and values stay equal in number.
    if (*condition) b.push_back(text_value(code.trimmed()));
    // The aggregate and the condition are pasted into the statement, so they may only be fixed
    // words such as those the header passes; the code itself travels as a bound value. With items
    // 001, 002 and 005, the next after 002 is the min of the codes above it, 005, and the previous
    // before 005 is the max of those below it, 002.
    const QVariant v = c_.scalar(
        db::named(d, u"SELECT %1({serial}) FROM %2 WHERE {company} = ?%3")
            .arg(QLatin1String(aggregate), d.quote(table),
                 *condition
                     ? QStringLiteral(" AND %1 %2 ?").arg(d.quote(QStringLiteral("serial")), QLatin1String(condition))
                     : QString()),
        b);
    // An aggregate over no rows still returns one row, holding NULL. That is how stepping past
    // either end, or an empty table, shows itself, and the caller gets nullopt.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toString().trimmed();
}

std::optional<add_menu> add_menu_store::read(const QString& code) {
    const auto& d = c_.sql();
    db::row_set r = c_.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %1 = ?")
                                 .arg(d.quote(QStringLiteral("serial")), d.quote_list(written_columns), d.quote(table),
                                      d.quote(QStringLiteral("company"))),
                             {company_, text_value(code.trimmed())});
    // A code that is not stored is an ordinary result, not an error: the caller gets nullopt.
    if (r.empty()) return std::nullopt;
    r.move_first();
    add_menu m;
    // The texts are trimmed here and again by values() on the way back, so blanks around them do
    // not survive a read and a save.
    m.serial = text_of(r, "serial");
    m.name = text_of(r, "name");
    m.no_add = int(r.integer(QStringLiteral("no_add")));
    // A stored value that from_db cannot turn into a rate or an amount is taken as the default
    // one, so the item can still be read.
    m.percent_add = core::rate::from_db(r.value(QStringLiteral("percent_add"))).value_or(core::rate());
    m.num_add = core::money::from_db(r.value(QStringLiteral("num_add"))).value_or(core::money());
    // Only a stored 1 sets a flag; a different number reads as not set. values() writes 1 or 0 to
    // match.
    m.arzesh = r.integer(QStringLiteral("arzesh")) == 1;
    m.takhfif = r.integer(QStringLiteral("takhfif")) == 1;
    m.zarib24 = core::rate::from_db(r.value(QStringLiteral("zarib24"))).value_or(core::rate());
    m.zarib36 = core::rate::from_db(r.value(QStringLiteral("zarib36"))).value_or(core::rate());
    m.mabna = int(r.integer(QStringLiteral("mabna")));
    m.mabna_takhfif = int(r.integer(QStringLiteral("mabna_takhfif")));
    m.moein = text_of(r, "moein");
    m.taf = text_of(r, "taf");
    m.moein1 = text_of(r, "moein1");
    m.taf1 = text_of(r, "taf1");
    m.moein2 = text_of(r, "moein2");
    m.taf2 = text_of(r, "taf2");
    m.moein3 = text_of(r, "moein3");
    m.taf3 = text_of(r, "taf3");
    m.attach = text_of(r, "attach");
    return m;
}

db::row_set add_menu_store::list() {
    const auto& d = c_.sql();
    return c_.query(db::named(d,
                              u"SELECT {serial}, {name}, {no_add}, {percent_add}, {num_add} FROM %1 WHERE {company} = "
                              u"? ORDER BY {serial}")
                        .arg(d.quote(table)),
                    {company_});
}

void add_menu_store::check_accounts(const add_menu& m) {
    const auto& d = c_.sql();
    for (const add_menu_account& a : add_menu_accounts(m)) {
        // A row with either part blank is skipped, so a ledger account given without a detail
        // account is not looked up at all.
        if (a.moein.trimmed().isEmpty() || a.taf.trimmed().isEmpty()) continue;
        // Only the ledger account is looked up in the chart. The detail code has to be present for
        // the test to run, but is not itself searched for.
        const QVariant ok = c_.scalar(
            db::named(d,
                      u"SELECT {taf_ok} FROM {hasab_hasab} WHERE {company} = ? AND {level_hasab} = 4 AND {number} = ?"),
            {company_, a.moein.trimmed()});
        const QString second = QStringLiteral("\r\r") + QStringLiteral(" ثبت امکان پذير نميباشد ");
        // No row at all gives an invalid value, meaning that no level-4 account has this number. A
        // row whose flag is 0 is an account that exists but takes no detail accounts, which has
        // its own message.
        if (!ok.isValid()) throw refusal(QStringLiteral(" کد حساب معين تعريف نشده است ") + second, a.focus);
        if (ok.toLongLong() == 0) throw refusal(QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد ") + second, a.focus);
    }
}

bool add_menu_store::name_taken(const QString& name, const QString& except_code) {
    const auto& d = c_.sql();
    // The excepted code keeps an item from clashing with itself when it is saved under an
    // unchanged name. For a new item it is empty, so each item that has a code is compared. The
    // coalesce matters for a row whose code is NULL: comparing NULL with a value is never true,
    // and the row would drop out of the count.
    return c_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND trim(%3) = ? AND coalesce(%4, '') <> ?")
                         .arg(d.quote(table), d.quote(QStringLiteral("company")), d.quote(QStringLiteral("name")),
                              d.quote(QStringLiteral("serial"))),
                     {company_, text_value(name.trimmed()), text_value(except_code.trimmed())})
               .toLongLong() > 0;
}

std::optional<QString> add_menu_store::first_use(const QString& code) {
    const auto& d = c_.sql();
    // The applied row's factor column is joined to the document's serial, while the document's own
    // factor is the number shown to the user. An applied row with no matching document does not
    // count as use. The order settles which document is named: kind 1 comes before kind 2, and
    // within a kind the lowest serial comes first.
    db::row_set r = c_.query(db::named(d,
                                       u"SELECT b.{factor}, b.{serial}, b.{no_sanad} FROM {sale_sanad_add_menus} s "
                                       u"JOIN {sale_book} b ON b.{serial} = s.{factor} AND b.{no_sanad} = s.{no_sanad}"
                                       u" AND b.{company} = s.{company} WHERE s.{company} = ? AND s.{serial} = ? ORDER "
                                       u"BY b.{no_sanad}, b.{serial}"),
                             {company_, text_value(code.trimmed())});
    if (r.empty()) return std::nullopt;
    r.move_first();
    const qint64 kind = r.integer(QStringLiteral("no_sanad"));
    const QString factor = text_of(r, "factor"), serial = text_of(r, "serial");
    QString first, second;
    // Kinds 1 to 4 are named by their document number. Kinds 5 and 7, and the default that takes
    // in the remaining kinds, are returns and are named by their serial.
    switch (kind) {
    case 1:
        first = QStringLiteral(" كد كسور و اضافات در اسناد فروش داراي گردش ميباشد ");
        second = QStringLiteral(" فاكتور فروش شماره ") + factor;
        break;
    case 2:
        first = QStringLiteral(" كد كسور و اضافات در اسناد خريد داراي گردش ميباشد ");
        second = QStringLiteral(" فاكتور خريد شماره ") + factor;
        break;
    case 3:
        first = QStringLiteral(" كد كسور و اضافات در اسناد پيش فاكتور فروش داراي گردش ميباشد ");
        second = QStringLiteral(" پيش فاكتور شماره ") + factor;
        break;
    case 4:
        first = QStringLiteral(" كد كسور و اضافات در اسناد پيش فاكتور خريد داراي گردش ميباشد ");
        second = QStringLiteral(" پيش فاكتور شماره ") + factor;
        break;
    case 5:
    case 7:
        first = QStringLiteral(" كد كسور و اضافات در اسناد مرجوعي فروش داراي گردش ميباشد ");
        second = QStringLiteral(" سريال شماره ") + serial;
        break;
    default:
        first = QStringLiteral(" كد كسور و اضافات در اسناد مرجوعي خريد داراي گردش ميباشد ");
        second = QStringLiteral(" سريال شماره ") + serial;
        break;
    }
    return first + QStringLiteral("\r\r") + second;
}

bool add_menu_store::exists(const QString& code) {
    const auto& d = c_.sql();
    return c_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                         .arg(d.quote(table), d.quote(QStringLiteral("company")), d.quote(QStringLiteral("serial"))),
                     {company_, text_value(code.trimmed())})
               .toLongLong() > 0;
}

// One value for each entry of written_columns, in the same order, 19 in all. Blank texts go in as
// empty strings, not NULL.
db::binds add_menu_store::values(const add_menu& m) const {
    return {text_value(m.name.trimmed()),
            m.no_add,
            m.percent_add.to_db(),
            m.num_add.rials(),
            m.arzesh ? 1 : 0,
            m.takhfif ? 1 : 0,
            m.zarib24.to_db(),
            m.zarib36.to_db(),
            m.mabna,
            m.mabna_takhfif,
            text_value(m.moein.trimmed()),
            text_value(m.taf.trimmed()),
            text_value(m.moein1.trimmed()),
            text_value(m.taf1.trimmed()),
            text_value(m.moein2.trimmed()),
            text_value(m.taf2.trimmed()),
            text_value(m.moein3.trimmed()),
            text_value(m.taf3.trimmed()),
            text_value(m.attach.trimmed())};
}

// Writes the same activity row to the sales and the purchase log. The serial and name columns hold
// the user's, while the item's code and name go into the text. It opens no transaction of its own,
// so callers run it before their commit to keep the log and the change together.
void add_menu_store::log(const activity_user& u, const QString& action, const QString& code, const QString& name) {
    const auto& d = c_.sql();
    const QString when = server_now_jalali(c_);
    const QString text = QStringLiteral(" كسور و اضافات به شماره ") + code + QStringLiteral(" و نام ") + name.trimmed();
    for (const char* log_table : {"sale_carbar_control", "kharid_carbar_control"})
        c_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(d.quote(QString::fromLatin1(log_table)),
                         d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                       QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
                {when, u.serial, text_value(u.name), action, text, company_});
}

// The code in m.serial is ignored; the new code is worked out here and returned.
QString add_menu_store::save_new(const add_menu& m, const activity_user& u) {
    // Either right is enough. It is asked for before the transaction opens, so a refused user
    // takes no lock.
    rights_.require_any({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE")});
    const auto& d = c_.sql();
    db::transaction t(c_);
    // Two users adding items at once take their codes one after the other.
    d.lock_numbering(c_, table, company_);
    // The highest code is found by number, not by text: as text "999" sorts above "1000". A code
    // that is not a number converts to 0 and has no effect. With no items the first code is "001",
    // and a deleted highest code is given out again.
    qint64 highest = 0;
    const db::row_set codes = c_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(d.quote(QStringLiteral("serial")), d.quote(table), d.quote(QStringLiteral("company"))),
                                       {company_});
    for (int i = 0; i < codes.record_count(); ++i) highest = std::max(highest, codes.value_at(i, 0).toString().trimmed().toLongLong());
    const QString code = add_menu_code(highest + 1);
    // The code and the company lead because the insert names those two columns first. The marks
    // are then counted from the finished list, 21 with the 19 item values.
    db::binds b{code, company_};
    const db::binds v = values(m);
    b.insert(b.end(), v.begin(), v.end());
    QStringList marks;
    for (std::size_t i = 0; i < b.size(); ++i) marks << QStringLiteral("?");
    c_.exec(db::named(d, u"INSERT INTO %1 ({serial}, {company}, %2) VALUES (%3)")
                .arg(d.quote(table), d.quote_list(written_columns), marks.join(QStringLiteral(", "))),
            b);
    log(u, QStringLiteral("درج"), code, m.name);
    t.commit();
    return code;
}

bool add_menu_store::save_existing(const add_menu& m, const activity_user& u) {
    rights_.require_any({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE")});
    const auto& d = c_.sql();
    db::transaction t(c_);
    QStringList sets;
    for (const QString& col : written_columns) sets << d.quote(col) + QStringLiteral(" = ?");
    db::binds b = values(m);
    // The company and the code come after the column values, since their marks stand in the WHERE
    // part at the end of the statement.
    b.push_back(company_);
    b.push_back(m.serial.trimmed());
    const int changed = c_.exec_count(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                                          .arg(d.quote(table), sets.join(QStringLiteral(", ")),
                                               d.quote(QStringLiteral("company")), d.quote(QStringLiteral("serial"))),
                                      b);
    // Tested before the log is written, so an item that is gone leaves no activity row behind.
    if (changed == 0) {
        t.rollback();
        return false;
    }
    log(u, QStringLiteral("بروزآوري"), m.serial.trimmed(), m.name);
    t.commit();
    return true;
}

// Whether a document uses the item is not tested here; the caller has to ask first_use beforehand.
void add_menu_store::remove(const QString& code, const QString& name, const activity_user& u) {
    // The items are kept, deleted included, under the sales or the purchase edit right.
    rights_.require_any({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE")});
    const auto& d = c_.sql();
    db::transaction t(c_);
    c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(d.quote(table), d.quote(QStringLiteral("company")), d.quote(QStringLiteral("serial"))),
            {company_, text_value(code.trimmed())});
    // The row is already deleted at this point, so the name for the log has to come from the
    // caller.
    log(u, QStringLiteral("حذف"), code.trimmed(), name);
    t.commit();
}

}  // namespace salesmgmt
