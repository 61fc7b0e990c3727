/*
 * Reads and writes the marketers' diary contacts, the marketing routes, the scores of invoices and
 * persons, and the ties between users and marketers. A contact is a row of monshi_rozaneh with
 * no_sanad 5, keyed by company, day and marketer code, and the diary, history, follow-up and
 * analysis reads all start from those rows. diary_day touches no database: it keeps the month and
 * the chosen day, and tells whether there is a date to save under. The saves share one order:
 * demand the right, open a transaction, delete the stored rows, insert the new ones, log, commit.
 * Dates are zero-padded year/month/day text, so comparing them as text compares them as dates.
 */
#include "salesmgmt/marketing_store.h"

#include "platform/core/money.h"

#include <array>
#include <map>
#include <optional>

#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "reports/query/grouped_read.h"
#include "salesmgmt/announcement_store.h"

namespace salesmgmt {

namespace {

// Trims a value for binding and turns a null string into a non-null empty one, so that what is
// stored or compared is an empty text and not a null.
QString text(const QString& s) {
    const QString t = s.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

// A window of contacts of less than four weeks, both its ends given in one year.
bool short_window(const QString& from, const QString& to) {
    // Ten characters is the length of a full date such as 1402/05/07, so a half-filled box fails
    // here, before any day arithmetic.
    if (from.trimmed().size() != 10 || to.trimmed().size() != 10 || from.left(4) != to.left(4)) return false;
    // Copies are handed on, so the filter texts of the caller stay as they were given.
    QString first = from, second = to;
    const int days = days_between_jalali(first, second);
    // A difference of 0 to 27 days passes, and 28 does not. A negative difference fails as well.
    return days >= 0 && days < 28;
}

// SQL for a person's name from family, name and title. The coalesce calls are needed because one
// NULL part would make the whole concatenation NULL. The outer trim removes the blanks left by
// absent parts at the ends: family "A" alone gives "A". An absent middle part still leaves two
// blanks, "A  T". The alias goes into the SQL as it is, so it has to be a plain table alias.
QString full_name_sql(const QString& alias) {
    return QStringLiteral("trim(trim(coalesce(%1.family, '')) || ' ' || trim(coalesce(%1.name, '')) || ' ' ||"
                          " trim(coalesce(%1.laghab, '')))")
        .arg(alias);
}

// The name as the lists and analyses show a marketer: the three parts as stored, joined by
// single blanks.
QString joined_name_sql(const QString& alias) {
    // Unlike full_name_sql nothing is trimmed, so a family "A" without name and title comes out as
    // "A" followed by two blanks. Texts from the two functions are therefore not interchangeable
    // in a comparison.
    return QStringLiteral("coalesce(%1.family, '') || ' ' || coalesce(%1.name, '') || ' ' || coalesce(%1.laghab, '')")
        .arg(alias);
}

// The person columns the customers list shows or a saved layout may add (the pictures left out).
const char* const customer_columns =
    "f.serial, f.date, f.name, f.family, f.laghab, f.address, f.city, f.ostan, f.attach, f.tabag, f.faliat, f.bakhsh,"
    " f.shoghol, f.artabat, f.economy, f.post_code, f.e_mail, f.internet, f.seller, f.active, f.buyer, f.no_person,"
    " f.atabar, f.atabar2, f.atabar3, f.atabar4, f.atabar5, f.atabar_date, f.seller_person, f.buyer_person, f.sayer,"
    " f.sex, f.hasab, f.sabat, f.company, f.char_name, f.fax1, f.fax2, f.mobile, f.shenaseh, f.fax3, f.nahiyeh,"
    " f.mantageh, f.person_sale, f.matrix, f.kharej, f.dollat";

}  // namespace

// Weekday, 1 to 7, of the first day of a month, from the weekday of the year's first day. A month
// at or below 1 gives the year's own weekday, and one above 12 is taken as 12.
int month_first_weekday(int first_day_year, int month) {
    // Weekday shift up to the start of each month: 31 days move it by 3 for the first six months,
    // 30 days by 2 after that. Whole weeks are left in, since the remainder by 7 drops them.
    static const int shift[] = {0, 3, 6, 9, 12, 15, 18, 20, 22, 24, 26, 28};
    if (month <= 1) return first_day_year;
    // Example: a year starting on weekday 5 has month 7 starting on (5 + 18) % 7 = 2. With weekday
    // 1 and month 3 the remainder is (1 + 6) % 7 = 0, which stands for weekday 7.
    const int w = (first_day_year + shift[std::min(month, 12) - 1]) % 7;
    return w == 0 ? 7 : w;
}

// Lays a month out over six weeks of seven cells, in day order. Cells before the first day and
// after the last stay 0, which diary_day treats as a cell without a date.
std::array<int, 42> month_cells(int first_day_year, int month) {
    std::array<int, 42> cells{};
    const int first = month_first_weekday(first_day_year, month);
    const int days = month <= 6 ? 31 : 30;
    // Day 1 lands at index first - 1. The latest case, first = 7 with 31 days, ends at index 36,
    // inside the 42 cells. A first below 1 would index before the array, which is why
    // first_day_of_year returns only 1 to 7.
    for (int i = 1; i <= days; ++i) cells[std::size_t(first + i - 2)] = i;
    return cells;
}

// Moves the month within 1 to 12 without crossing into another year. At either edge nothing
// changes, the chosen day included, and false tells the caller that there is no new month to show.
bool diary_day::step_month(int step) {
    const int m = std::clamp(month_ + step, 1, 12);
    if (m == month_) return false;
    month_ = m;
    // The chosen day belonged to the month just left. With it cleared, date() has no value and
    // save_refusal() refuses until choose() is called again, while selected_ keeps the last day's
    // text.
    day_.reset();
    return true;
}

namespace {

// Builds the date text used as a database key: 1402, 3, 7 gives 1402/03/07. The padding keeps text
// order equal to date order. A negative day is written as 00.
QString day_text(int year, int month, int day) {
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(std::max(day, 0), 2, 10, QLatin1Char('0'));
}

}  // namespace

// Only selected_ takes the starting day. day_ is not set from it, so a day has to be chosen before
// date() gives one to save under.
diary_day::diary_day(int year, int month, int day)
    : year_(year), month_(month), selected_(day_text(year, month, day)) {}

// Takes any cell value, the 0 of an empty cell too. choose(0) leaves a text ending in /00 in
// selected_, while date() and save_refusal() both turn that day down.
void diary_day::choose(int day) {
    day_ = day;
    selected_ = day_text(year_, month_, day);
}

// Having no chosen day and having chosen an empty cell give the same answer here. save_refusal()
// is the one that tells them apart.
std::optional<QString> diary_day::date() const {
    if (!day_ || *day_ <= 0) return std::nullopt;
    return day_text(year_, month_, *day_);
}

// The reason a save is refused, or nothing when it may go on. It accepts exactly the states in
// which date() has a value, so the two conditions must change together.
std::optional<QString> diary_day::save_refusal() const {
    if (!day_) return QStringLiteral(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست ");
    if (*day_ <= 0) return QStringLiteral(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست ");
    return std::nullopt;
}

// Finds the marketer a user is tied to in sale_control_bazar, provided the row's bazar column
// holds the expected word. An empty code in the result means that no tie applies. The active
// column reads in reverse: 0 is a tie in force, any other value one that is switched off.
marketer marketer_of(db::connection& c, int company, const QString& user_name) {
    marketer m;
    db::row_set r = c.query(QStringLiteral("SELECT person, active FROM sale_control_bazar WHERE company = ? AND carbar = ?"
                                           " AND bazar = ?"),
                            {company, user_name.trimmed(), QStringLiteral("دارد")});
    if (r.empty()) return m;
    r.move_first();
    // Ties switched off hold for nobody.
    if (r.integer(QStringLiteral("active")) != 0) return m;
    m.code = r.text(QStringLiteral("person")).trimmed();
    if (m.code.isEmpty()) return m;
    // The name is looked up apart from the tie, so a code without a row in file_person still comes
    // back as the marketer, with an empty name.
    m.name = c.scalar(QStringLiteral("SELECT %1 FROM file_person f WHERE f.company = ? AND f.serial = ?")
                          .arg(full_name_sql(QStringLiteral("f"))),
                      {company, m.code})
                 .toString();
    return m;
}

// Weekday of the year's first day from main_setup. NULL or a number outside 1 to 7 becomes 1,
// which keeps the cell index in month_cells within its array.
int first_day_of_year(db::connection& c) {
    const QVariant v = c.scalar(QStringLiteral("SELECT first_day_year FROM main_setup"));
    const int d = v.isNull() ? 1 : v.toInt();
    return d >= 1 && d <= 7 ? d : 1;
}

// One marketer's contacts on one day, in order of their time. The marketer goes through text(), as
// in save_diary_day, so both address the same rows. The date and time columns are quoted by the
// dialect because their names are also SQL type names.
std::vector<marketing_contact> diary_contacts(db::connection& c, int company, const QString& marketer,
                                              const QString& date) {
    const auto& d = c.sql();
    db::row_set r = c.query(QStringLiteral("SELECT person_name, %1 AS t, result, date_next, projeh, attach FROM"
                                           " monshi_rozaneh WHERE no_sanad = 5 AND company = ? AND %2 = ? AND person = ?"
                                           " ORDER BY %1")
                                .arg(d.quote(QStringLiteral("time")), d.quote(QStringLiteral("date"))),
                            {company, date, text(marketer)});
    std::vector<marketing_contact> out;
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back({r.text(QStringLiteral("person_name")).trimmed(), r.text(QStringLiteral("t")).trimmed(),
                       r.text(QStringLiteral("result")).trimmed(), r.text(QStringLiteral("date_next")),
                       r.text(QStringLiteral("projeh")).trimmed(), r.text(QStringLiteral("attach")).trimmed()});
    return out;
}

// Replaces the marketer's whole day with the given lines. They must be the full content of the day
// and not just the changed ones, and an empty list clears it. The date should be one that
// diary_day::date() returned.
void save_diary_day(db::connection& c, int company, const rights_guard& rights, const QString& marketer,
                    const QString& date, const std::vector<marketing_contact>& lines, const activity_user& u) {
    rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    const auto& d = c.sql();
    db::transaction t(c);
    // The delete is limited to this marketer and day, so other marketers' contacts of the same
    // date stay. It must come before the inserts, or the former lines would stand beside the new
    // ones.
    c.exec(QStringLiteral("DELETE FROM monshi_rozaneh WHERE no_sanad = 5 AND company = ? AND %1 = ? AND person = ?")
               .arg(d.quote(QStringLiteral("date"))),
           {company, date, text(marketer)});
    db::statement ins(c, QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, %1, %2, company, person, attach,"
                                        " person_name, result, projeh, center, date_next) VALUES (5, ?, ?, ?, ?, ?, ?,"
                                        " ?, ?, '', ?)")
                             .arg(d.quote(QStringLiteral("date")), d.quote(QStringLiteral("time"))));
    for (const marketing_contact& l : lines) {
        // A line without a customer is left out, so a stored contact whose customer was blanked in
        // the grid is gone after the save.
        if (l.person_name.trimmed().isEmpty()) continue;
        // Only a null next date becomes empty_jalali_date. An empty but non-null text is stored as
        // ''. Both forms of "no date" can therefore be in the table, and marketing_list_rows
        // excludes both.
        ins.exec({date, text(l.time), company, text(marketer), text(l.attach), text(l.person_name), text(l.result),
                  text(l.projeh), l.date_next.isNull() ? empty_jalali_date : l.date_next});
    }
    // The log entry is written before the commit, on the same connection, so it belongs to the
    // same transaction as the lines.
    log_sales_activity(c, company, u, QStringLiteral("بروزآوري"), QStringLiteral(" ثبت اطلاعات بازاريابي در تاريخ ") + date);
    t.commit();
}

// The marketer's customers, each with up to four telephones joined into the one column tel.
db::row_set marketer_customers(db::connection& c, int company, const QString& marketer) {
    // SQL for the telephone at position radif, with its own comma in front unless it is the first.
    // The comma sits inside the subquery, so an absent number adds nothing: with positions 0 and 2
    // filled the text has one comma. A NULL in mahal or tel makes the concatenation NULL and drops
    // that number. PostgreSQL raises an error when such a subquery finds two rows, so a person may
    // have only one telephone per radif.
    auto tel = [](int radif, bool first) {
        return QStringLiteral("coalesce((SELECT %1 t.mahal || ' ' || t.tel FROM file_person_tel t WHERE t.company ="
                              " f.company AND t.serial = f.serial AND t.radif = %2), '')")
            .arg(first ? QString() : QStringLiteral("' , ' ||"))
            .arg(radif);
    };
    // Every column but the two pictures: the later columns only where the table has them.
    QString columns = QString::fromLatin1(customer_columns);
    for (const QString& later : {QStringLiteral("person"), QStringLiteral("tob"), QStringLiteral("nagsh")})
        if (c.column_exists(QStringLiteral("file_person"), later)) columns += QStringLiteral(", f.") + later;
    return c.query(QStringLiteral("SELECT %1, %2 || %3 || %4 || %5 AS tel FROM file_person f WHERE f.company = ? AND"
                                  " f.person_sale = ? ORDER BY %6")
                       .arg(columns, tel(0, true), tel(1, false), tel(2, false), tel(3, false),
                            full_name_sql(QStringLiteral("f"))),
                   {company, text(marketer)});
}

// The short form of marketer_customers, without telephones. ORDER BY 1 sorts by the first output
// column, the composed name, so that column has to stay first.
db::row_set marketer_customer_names(db::connection& c, int company, const QString& marketer) {
    return c.query(QStringLiteral("SELECT %1 AS name, f.serial, f.no_person, f.char_name FROM file_person f WHERE"
                                  " f.company = ? AND f.person_sale = ? ORDER BY 1")
                       .arg(full_name_sql(QStringLiteral("f"))),
                   {company, text(marketer)});
}

db::row_set marketing_projects(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT projeh_code, projeh_name FROM projeh WHERE company = ? ORDER BY projeh_name"),
                   {company});
}

// The contacts of one marketer with one customer, oldest first. The customer is matched by the
// exact stored name, not by a code, so contacts saved under a former spelling of the name are not
// found.
db::row_set earlier_contacts(db::connection& c, int company, const QString& marketer, const QString& customer) {
    const auto& d = c.sql();
    return c.query(QStringLiteral("SELECT attach, result, date_next, %1 AS time, %2 AS date FROM monshi_rozaneh WHERE"
                                  " no_sanad = 5 AND company = ? AND person_name = ? AND person = ? ORDER BY %2, %1")
                       .arg(d.quote(QStringLiteral("time")), d.quote(QStringLiteral("date"))),
                   {company, text(customer), text(marketer)});
}

// Contacts of the company's marketers with customers whose name contains the given text.
// earlier_contacts is narrower on both counts: one marketer, whole name.
db::row_set customer_history(db::connection& c, int company, const QString& customer) {
    const auto& d = c.sql();
    const QString name = customer.trimmed();
    // A blank name would turn into a pattern that matches any name and list the contacts of the
    // whole company. The empty result carries the same columns in the same order as the query
    // below, so a reader of it needs no special case.
    if (name.isEmpty())
        return db::row_set({QStringLiteral("attach"), QStringLiteral("date_next"), QStringLiteral("result"),
                            QStringLiteral("time"), QStringLiteral("date"), QStringLiteral("person_name")},
                           {});
    return c.query(QStringLiteral("SELECT attach, date_next, result, %1 AS time, %2 AS date, person_name FROM monshi_rozaneh"
                                  " WHERE no_sanad = 5 AND company = ? AND person_name LIKE ? ESCAPE '\\' ORDER BY %2, %1")
                       .arg(d.quote(QStringLiteral("time")), d.quote(QStringLiteral("date"))),
                   {company, db::contains_pattern(name)});
}

// Contacts whose planned next date is the given day, ordered by when they were made. A blank
// marketer means the contacts of all marketers.
db::row_set follow_ups_due(db::connection& c, int company, const QString& date, const QString& marketer) {
    const auto& d = c.sql();
    QString sql = QStringLiteral("SELECT attach, person_name, result, %1 AS time, %2 AS date FROM monshi_rozaneh WHERE"
                                 " no_sanad = 5 AND company = ? AND date_next = ?")
                      .arg(d.quote(QStringLiteral("time")), d.quote(QStringLiteral("date")));
    db::binds b{company, date.trimmed()};
    if (!marketer.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND person = ?");
        b.push_back(marketer.trimmed());
    }
    return c.query(sql + QStringLiteral(" ORDER BY %1, %2").arg(d.quote(QStringLiteral("date")), d.quote(QStringLiteral("time"))),
                   b);
}

// The persons listed in sale_visitor with no_sanad 1. The inner join leaves out an agent without a
// row in file_person. The sort uses the separate name parts, not the joined text shown.
db::row_set marketing_list_agents(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT f.serial, %1 AS name FROM sale_visitor v JOIN file_person f ON f.company ="
                                  " v.company AND f.serial = v.person WHERE v.company = ? AND v.no_sanad = 1 ORDER BY"
                                  " f.family, f.name, f.laghab")
                       .arg(joined_name_sql(QStringLiteral("f"))),
                   {company});
}

// Builds the list for the three kinds of marketing list. Conditions gather in `where` and their
// values in `b`, and the placeholders are matched by position, so the two must grow in the same
// order. The select list has no placeholders, which lets the values start with the company.
db::row_set marketing_list_rows(db::connection& c, int company, const marketing_list_filters& f) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date")), time = d.quote(QStringLiteral("time"));
    QStringList where{QStringLiteral("m.no_sanad = 5"), QStringLiteral("m.company = ?")};
    db::binds b{company};
    auto add = [&](const QString& condition, const QVariant& v) {
        where << condition;
        b.push_back(v);
    };
    // An unfilled date box still holds its slashes: four blanks, a slash, two blanks, a slash and
    // two blanks trim down to "/  /". That text has to count as not given, or it would be compared
    // as a date.
    auto given = [](const QString& box) { return !box.trimmed().isEmpty() && box.trimmed() != QStringLiteral("/  /"); };
    // With own_marketer set the condition is added even for an empty agent. A user without a
    // marketer code then gets only contacts with an empty person, not those of everybody.
    // Otherwise a blank agent means no limit.
    if (f.own_marketer || !f.agent.trimmed().isEmpty()) add(QStringLiteral("m.person = ?"), text(f.agent));
    switch (f.kind) {
    // Contacts that planned a next date which was not kept. date3 and date4 limit the day of the
    // contact itself here, while the other two kinds apply them to date_next.
    case marketing_list::paygir: {
        if (given(f.date3)) add(QStringLiteral("m.%1 >= ?").arg(date), f.date3);
        if (given(f.date4)) add(QStringLiteral("m.%1 <= ?").arg(date), f.date4);
        where << QStringLiteral("m.date_next <> ?") << QStringLiteral("m.date_next <> ''");
        b.push_back(empty_jalali_date);
        // Not done: no row of the marketer with the customer on the planned day (or, late, on or
        // after it).
        QString bound;
        // The bounds only save reading and must not change the result. An open or long window
        // skips them, and the NOT EXISTS then stands on its own.
        if (given(f.date3) && given(f.date4) && short_window(f.date3, f.date4)) {
            // A few weeks' contacts were paired with the rows of the same marketer and customer by
            // hashing every contact of the company (PostgreSQL), the year's thirty thousand for the
            // twenty of a day. The rows looked for lie on or after the first planned day of the
            // listed contacts (and, on time, on or before the last): said so, the database reads
            // only those days through the date index. The contacts are those of the list's own
            // conditions, the marketer's among them.
            QStringList listed{QStringLiteral("m2.no_sanad = 5"), QStringLiteral("m2.company = ?")};
            db::binds listed_values{company};
            // Without an agent the subquery covers all marketers. That can only widen the MIN to
            // MAX span, so no row that would prove a follow-up is cut off.
            if (!f.agent.trimmed().isEmpty()) {
                listed << QStringLiteral("m2.person = ?");
                listed_values.push_back(f.agent.trimmed());
            }
            listed << QStringLiteral("m2.%1 >= ?").arg(date) << QStringLiteral("m2.%1 <= ?").arg(date)
                   << QStringLiteral("m2.date_next <> ?") << QStringLiteral("m2.date_next <> ''");
            // Same order as the placeholders just added: the two window ends, then the empty date.
            // The company and, if given, the agent are already in front.
            listed_values.insert(listed_values.end(), {f.date3, f.date4, empty_jalali_date});
            const QString planned =
                QStringLiteral("(SELECT %2(m2.date_next) FROM monshi_rozaneh m2 WHERE %1)").arg(listed.join(u" AND "));
            bound = QStringLiteral(" AND x.%1 >= %2").arg(date, planned.arg(QStringLiteral("MIN")));
            // These values go behind the ones gathered so far because the NOT EXISTS is the last
            // condition added. A condition with a value added after it would have to append its
            // value after these.
            b.insert(b.end(), listed_values.begin(), listed_values.end());
            // The upper bound holds only when the contact must fall on the planned day itself.
            // With late set any later day counts too: planned for 1402/05/10 and contacted on
            // 1402/05/12 is done when late, and still listed when not. A MAX bound would hide such
            // later contacts. The subquery appears twice in the SQL, so its values are bound
            // twice.
            if (!f.late) {
                bound += QStringLiteral(" AND x.%1 <= %2").arg(date, planned.arg(QStringLiteral("MAX")));
                b.insert(b.end(), listed_values.begin(), listed_values.end());
            }
        }
        where << QStringLiteral(
                     "NOT EXISTS (SELECT 1 FROM monshi_rozaneh x WHERE x.company = m.company AND x.person ="
                     " m.person AND x.person_name = m.person_name AND x.%1 %2 m.date_next%3)")
                     .arg(date, f.late ? QStringLiteral(">=") : QStringLiteral("="), bound);
        break;
    }
    // Limits by the planned next date alone, whether or not a later contact took place.
    case marketing_list::daily:
        if (given(f.date3)) add(QStringLiteral("m.date_next >= ?"), f.date3);
        if (given(f.date4)) add(QStringLiteral("m.date_next <= ?"), f.date4);
        break;
    // The full search. date1 and date2 apply even when blank, and a blank date2 would match no
    // dated contact, so the caller has to fill both. marketing_date_range gives the outermost
    // dates for that. Customer and attach match a part of the text, result and projeh the whole of
    // it.
    case marketing_list::book:
        add(QStringLiteral("m.%1 >= ?").arg(date), f.date1);
        add(QStringLiteral("m.%1 <= ?").arg(date), f.date2);
        if (!f.customer.trimmed().isEmpty())
            add(QStringLiteral("m.person_name LIKE ? ESCAPE '\\'"), db::contains_pattern(f.customer));
        if (!f.attach.trimmed().isEmpty())
            add(QStringLiteral("m.attach LIKE ? ESCAPE '\\'"), db::contains_pattern(f.attach));
        if (!f.result.trimmed().isEmpty()) add(QStringLiteral("m.result = ?"), f.result.trimmed());
        if (given(f.date3)) add(QStringLiteral("m.date_next >= ?"), f.date3);
        if (given(f.date4)) add(QStringLiteral("m.date_next <= ?"), f.date4);
        if (!f.projeh.trimmed().isEmpty()) add(QStringLiteral("m.projeh = ?"), f.projeh.trimmed());
        break;
    }
    // The marketer's name comes from a subquery and not a join, so a contact whose marketer is not
    // in file_person stays in the list with a NULL name. The arg call with several texts fills the
    // places in one pass, so a percent sign in an inserted text is not taken for a place.
    return c.query(QStringLiteral("SELECT m.attach, m.person_name, (SELECT %1 FROM file_person f WHERE f.company ="
                                  " m.company AND f.serial = m.person) AS f_person, m.result, m.date_next, m.%2 AS time,"
                                  " m.%3 AS date, m.person, m.projeh FROM monshi_rozaneh m WHERE %4 ORDER BY m.%3, m.%2")
                       .arg(joined_name_sql(QStringLiteral("f")), time, date, where.join(QStringLiteral(" AND "))),
                   b);
}

// Dates of the first and last contact of the company. Without contacts the aggregates still return
// one row, of NULLs, and both texts come out empty.
std::pair<QString, QString> marketing_date_range(db::connection& c, int company) {
    const auto& d = c.sql();
    db::row_set r = c.query(QStringLiteral("SELECT MIN(%1) AS first_date, MAX(%1) AS last_date FROM monshi_rozaneh WHERE"
                                           " no_sanad = 5 AND company = ?")
                                .arg(d.quote(QStringLiteral("date"))),
                            {company});
    if (r.empty()) return {};
    return {r.value_at(0, QStringLiteral("first_date")).toString(), r.value_at(0, QStringLiteral("last_date")).toString()};
}

namespace {

// The count of each result among the contacts `m`: `col1` ... `col5`.
QString result_counts(const QStringList& results, db::binds& b) {
    QStringList cols;
    // Five columns and five values result whatever the length of `results`: shorter lists are
    // padded and entries past the fifth ignored. Callers rely on that fixed number, and must call
    // this before adding the values of their WHERE clause, since the columns stand earlier in the
    // statement.
    for (int k = 0; k < 5; ++k) {
        cols << QStringLiteral("SUM(CASE WHEN COALESCE(TRIM(m.result), '') = ? THEN 1 ELSE 0 END) AS col%1").arg(k + 1);
        // A column without a result counts the contacts without one (an empty text, never NULL).
        const QString text = k < results.size() ? results[k].trimmed() : QString();
        b.push_back(text.isEmpty() ? QStringLiteral("") : text);
    }
    return cols.join(QStringLiteral(", "));
}

}  // namespace

// Per marketer, the contacts of a period by result, beside the invoices, pro-formas and requests
// of the same period. The list starts from the contacts, so an agent with invoices but no contact
// in the window has no row. The left joins turn an absent document count into 0.
db::row_set marketer_performance(db::connection& c, int company, const QString& from, const QString& to,
                                 const QStringList& results) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    // The contacts are grouped per marketer first; the invoices, pro-formas and requests of the
    // window are counted per agent once each and joined to the marketers, rather than counted
    // again for every marketer. Values in the order of the statement: the result counts, the
    // person join and the window, then the three document counts.
    db::binds b;
    const QString counts = result_counts(results, b);
    // Thirteen values follow the five result texts: the company for the person join, the company
    // and window for the contacts, then the company and window once for each of the three document
    // counts. Moving a part of the SQL means moving its values here.
    b.insert(b.end(), {company, company, from, to, company, from, to, company, from, to, company, from, to});
    return c.query(
        QStringLiteral("SELECT COALESCE(s.n, 0) AS sale, COALESCE(p.n, 0) AS pish, COALESCE(r.n, 0) AS request, g.col1,"
                       " g.col2, g.col3, g.col4, g.col5, g.col_tel, g.person_name, g.person FROM (SELECT %2, COUNT(*) AS"
                       " col_tel, %3 AS person_name, m.person FROM monshi_rozaneh m JOIN file_person f ON f.company = ?"
                       " AND f.serial = m.person WHERE m.no_sanad = 5 AND m.company = ? AND m.%1 >= ? AND m.%1 <= ?"
                       " GROUP BY m.person, f.family, f.name, f.laghab) g LEFT JOIN (SELECT person_sale, COUNT(*) AS n"
                       " FROM sale_book WHERE company = ? AND no_sanad = 1 AND %1 >= ? AND %1 <= ? GROUP BY person_sale)"
                       " s ON s.person_sale = g.person LEFT JOIN (SELECT person_sale, COUNT(*) AS n FROM sale_book WHERE"
                       " company = ? AND no_sanad = 3 AND %1 >= ? AND %1 <= ? GROUP BY person_sale) p ON p.person_sale ="
                       " g.person LEFT JOIN (SELECT person_sale, COUNT(*) AS n FROM sale_request WHERE company = ? AND"
                       " %1 >= ? AND %1 <= ? GROUP BY person_sale) r ON r.person_sale = g.person ORDER BY g.person")
            .arg(date, counts, joined_name_sql(QStringLiteral("f"))),
        b);
}

// Twelve rows, one per month, with the document and contact counts of one agent, or of all when
// the agent is blank.
db::row_set monthly_marketing(db::connection& c, int company, const QString& agent, const QStringList& results) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    // A row's month: characters 6 and 7 of its date, its day 01 to 31.
    const QString month = QStringLiteral("SUBSTR(m.%1, 6, 2)").arg(date);
    // The day part is checked as text, so 1402/07/15 is counted under "07", while a date ending in
    // /00 or an empty one is left out.
    const QString in_year = QStringLiteral("SUBSTR(m.%1, 9, 2) >= '01' AND SUBSTR(m.%1, 9, 2) <= '31'").arg(date);
    const bool one = !agent.trimmed().isEmpty();
    std::map<QString, std::array<qint64, 9>> counts;  // month → sale, pish, request, col5..col1, col_tel
    // The four counts are read at once on PostgreSQL, each on a connection of its own, and added
    // up here per month once all are read.
    std::vector<db::reads> reads;
    std::vector<std::vector<int>> columns;  // the places in `counts` of each read's counts
    // Adds one read and the places its counts go to. The two vectors are filled together, so index
    // n means the same read in both.
    auto add = [&](const QString& sql, db::binds b, const std::vector<int>& targets) {
        reads.push_back({{sql, std::move(b)}});
        columns.push_back(targets);
    };
    // sale_book holds both kinds: no_sanad 1 is added to place 0 and no_sanad 3 to place 1.
    for (int kind : {1, 3}) {
        db::binds b{company, kind};
        if (one) b.push_back(agent.trimmed());
        add(QStringLiteral("SELECT %1 AS mm, COUNT(*) FROM sale_book m WHERE m.company = ? AND m.no_sanad = ?%2 AND %3"
                           " GROUP BY %1")
                .arg(month, one ? QStringLiteral(" AND m.person_sale = ?") : QString(), in_year),
            b, {kind == 1 ? 0 : 1});
    }
    {
        db::binds b{company};
        if (one) b.push_back(agent.trimmed());
        add(QStringLiteral("SELECT %1 AS mm, COUNT(*) FROM sale_request m WHERE m.company = ?%2 AND %3 GROUP BY %1")
                .arg(month, one ? QStringLiteral(" AND m.person_sale = ?") : QString(), in_year),
            b, {2});
    }
    {
        // The result texts are bound first because their columns precede the WHERE clause. The
        // places run backwards, col1 to 7 down to col5 at 3, since the finished row lists col5
        // first, and the total number of contacts goes to 8.
        db::binds b;
        const QString by_result = result_counts(results, b);
        b.push_back(company);
        if (one) b.push_back(agent.trimmed());
        add(QStringLiteral("SELECT %1 AS mm, %2, COUNT(*) FROM monshi_rozaneh m WHERE m.no_sanad = 5 AND m.company = ?%3"
                           " AND %4 GROUP BY %1")
                .arg(month, by_result, one ? QStringLiteral(" AND m.person = ?") : QString(), in_year),
            b, {7, 6, 5, 4, 3, 8});
    }
    const std::vector<db::row_set> read = db::query_beside(c, reads);
    for (std::size_t n = 0; n < read.size(); ++n) {
        const db::row_set& r = read[n];
        const std::vector<int>& targets = columns[n];
        for (int i = 0; i < r.record_count(); ++i) {
            // The first use of a month creates its nine counts as zeros, so the order in which the
            // reads are added up does not matter.
            auto& row = counts[r.value_at(i, 0).toString()];
            // Column 0 of a read is the month, so count k is found in column k + 1.
            for (std::size_t k = 0; k < targets.size(); ++k) row[std::size_t(targets[k])] += r.value_at(i, int(k) + 1).toLongLong();
        }
    }
    static const QStringList names = {QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                                      QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                                      QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                      QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    std::vector<QVector<QVariant>> rows;
    // The months are walked by number, not by what was read. A month without rows yields nine
    // zeros, and a key outside 01 to 12 is never picked up.
    for (int m = 1; m <= 12; ++m) {
        const std::array<qint64, 9> n = counts[QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))];
        QVector<QVariant> row;
        // The counts are appended in place order, then the month's name and number. This must
        // match the column names given to the row_set below.
        for (qint64 v : n) row.push_back(v);
        row.push_back(names[m - 1]);
        row.push_back(m);
        rows.push_back(row);
    }
    return db::row_set({QStringLiteral("sale"), QStringLiteral("pish"), QStringLiteral("request"), QStringLiteral("col5"),
                        QStringLiteral("col4"), QStringLiteral("col3"), QStringLiteral("col2"), QStringLiteral("col1"),
                        QStringLiteral("col_tel"), QStringLiteral("month"), QStringLiteral("month_no")},
                       std::move(rows));
}

// Checks a route before it is saved. The first lack found is returned as the message and the name
// of the field it concerns, so one problem shows at a time in the order of the checks.
std::optional<std::pair<QString, QString>> route_refusal(const route_entry& r) {
    if (r.person_name.trimmed().isEmpty())
        return std::pair{QStringLiteral(" نام نماينده فروش وارد نشده است .... ثبت امكان پذير نيست "),
                         QStringLiteral("person_sale_list")};
    if (r.name.trimmed().isEmpty())
        return std::pair{QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("mname")};
    if (r.date == empty_jalali_date || r.date.trimmed().isEmpty())
        return std::pair{QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("mdate")};
    // This check matters to save_route, which writes one row per region: a route without regions
    // would leave no row at all.
    if (r.regions.empty())
        return std::pair{QStringLiteral(" مسير وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("SSDBGrid1")};
    return std::nullopt;
}

// A route is stored as one sale_masir row per region, all with the same serial and the heading
// repeated. The heading is therefore read from the first row and the regions from all of them, in
// radif order.
std::optional<route_entry> load_route(db::connection& c, int company, qint64 serial) {
    const auto& d = c.sql();
    db::row_set r = c.query(QStringLiteral("SELECT m.%1 AS date, m.name, m.attach, m.person_sale, m.ostan, m.city,"
                                           " m.mantageh, m.nahiyeh, %2 AS person_name, f.no_person FROM sale_masir m LEFT"
                                           " JOIN file_person f ON f.company = m.company AND f.serial = TRIM(m.person_sale)"
                                           " WHERE m.company = ? AND m.serial = ? ORDER BY m.radif")
                                .arg(d.quote(QStringLiteral("date")), full_name_sql(QStringLiteral("f"))),
                            {company, serial});
    if (r.empty()) return std::nullopt;
    route_entry e;
    e.serial = serial;
    r.move_first();
    e.date = r.text(QStringLiteral("date"));
    e.name = r.text(QStringLiteral("name")).trimmed();
    e.attach = r.text(QStringLiteral("attach"));
    // An agent no longer on file leaves the route without one.
    if (!r.value(QStringLiteral("no_person")).isNull()) {
        e.person_sale = r.text(QStringLiteral("person_sale")).trimmed();
        e.person_name = r.text(QStringLiteral("person_name")).trimmed();
        e.no_person = int(r.integer(QStringLiteral("no_person")));
    }
    // The cursor still stands on the first row, whose region belongs to the route as well, so the
    // loop starts without moving.
    for (; !r.eof(); r.move_next())
        e.regions.push_back({r.text(QStringLiteral("ostan")).trimmed(), r.text(QStringLiteral("city")).trimmed(),
                             r.text(QStringLiteral("mantageh")).trimmed(), r.text(QStringLiteral("nahiyeh")).trimmed()});
    return e;
}

// MIN over no rows is NULL and reads as 0, which no saved route has as its number, so 0 means that
// the company has no routes.
qint64 first_route_serial(db::connection& c, int company) {
    return c.scalar(QStringLiteral("SELECT MIN(serial) FROM sale_masir WHERE company = ?"), {company}).toLongLong();
}

// Gives 0 for a company without routes, from which save_route derives number 1 for the first one.
qint64 last_route_serial(db::connection& c, int company) {
    return c.scalar(QStringLiteral("SELECT MAX(serial) FROM sale_masir WHERE company = ?"), {company}).toLongLong();
}

// Saves a new route when serial is 0, otherwise replaces the stored one. Returns the route's
// number, or 0 when the route to change is no longer on file.
qint64 save_route(db::connection& c, int company, const route_entry& r, const activity_user& u,
                  const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    const auto& d = c.sql();
    db::transaction t(c);
    // Taken before the number is read: two users adding a route at once would otherwise both see
    // the same maximum and use the same number. delete_route takes the same lock because it shifts
    // the numbers.
    d.lock_numbering(c, QStringLiteral("sale_masir"), company);
    qint64 serial = r.serial;
    if (serial == 0) {
        serial = last_route_serial(c, company) + 1;
    } else {
        // Checked under the lock. Without it, saving a route that was deleted meanwhile would put
        // it back under its former number.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM sale_masir WHERE company = ? AND serial = ?"), {company, serial})
                 .isValid())
            return 0;
        c.exec(QStringLiteral("DELETE FROM sale_masir WHERE company = ? AND serial = ?"), {company, serial});
    }
    db::statement ins(c, QStringLiteral("INSERT INTO sale_masir (serial, %1, radif, person_sale, name, company, attach,"
                                        " ostan, city, mantageh, nahiyeh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(d.quote(QStringLiteral("date"))));
    // The position in the list becomes radif, counted from 1, and load_route returns the regions
    // in that order.
    for (std::size_t i = 0; i < r.regions.size(); ++i) {
        const route_region& g = r.regions[i];
        ins.exec({serial, r.date, qint64(i + 1), text(r.person_sale), text(r.name), company,
                  r.attach.isNull() ? QStringLiteral("") : r.attach, text(g.ostan), text(g.city), text(g.mantageh),
                  text(g.nahiyeh)});
    }
    // r.serial tells a new route from a changed one. The local serial cannot, as it is set by now
    // in both cases.
    log_sales_activity(c, company, u, r.serial == 0 ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                       QStringLiteral(" تعريف مسير بازاريابي به شماره ") + QString::number(serial));
    t.commit();
    return serial;
}

// Deletes a route and closes the gap in the numbering, under the same lock as save_route.
void delete_route(db::connection& c, int company, qint64 serial, const activity_user& u, const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_SALE_DELETEABLE"));
    db::transaction t(c);
    c.sql().lock_numbering(c, QStringLiteral("sale_masir"), company);
    c.exec(QStringLiteral("DELETE FROM sale_masir WHERE company = ? AND serial = ?"), {company, serial});
    // With routes 1 to 5 and 3 deleted, 4 becomes 3 and 5 becomes 4. A serial read before the
    // delete may thus name another route afterwards, and callers should read the numbers again.
    c.exec(QStringLiteral("UPDATE sale_masir SET serial = serial - 1 WHERE company = ? AND serial > ?"), {company, serial});
    log_sales_activity(c, company, u, QStringLiteral("حذف"),
                       QStringLiteral(" تعريف مسير بازاريابي به شماره ") + QString::number(serial));
    t.commit();
}

// DISTINCT folds the region rows of a route into one line. That works because save_route writes
// the same name and date on each row of a route.
db::row_set route_list(db::connection& c, int company) {
    const auto& d = c.sql();
    return c.query(QStringLiteral("SELECT DISTINCT serial, name, %1 AS date FROM sale_masir WHERE company = ? ORDER BY"
                                  " serial")
                       .arg(d.quote(QStringLiteral("date"))),
                   {company});
}

// Persons living in the regions of a route, in route order. All four parts must agree, with NULL,
// blank and empty taken as equal. An empty part of the route thus matches only persons who have it
// empty, and is no wildcard.
db::row_set route_persons(db::connection& c, int company, qint64 serial) {
    auto same = [](const char* column) {
        return QStringLiteral("COALESCE(TRIM(f.%1), '') = COALESCE(TRIM(m.%1), '')").arg(QLatin1String(column));
    };
    return c.query(QStringLiteral("SELECT f.address, f.mobile, %1 AS name, f.serial FROM file_person f JOIN sale_masir m"
                                  " ON m.company = f.company AND %2 AND %3 AND %4 AND %5 WHERE f.company = ? AND"
                                  " m.serial = ? ORDER BY m.radif, f.serial")
                       .arg(full_name_sql(QStringLiteral("f")), same("ostan"), same("city"), same("mantageh"),
                            same("nahiyeh")),
                   {company, serial});
}

namespace {

// The counted invoices `b` of a period (binds: company, from, to) and the score of one of them.
QString counted_invoices(const db::dialect& d) {
    // Uses the table alias b and expects its three values in the order company, from, to. A NULL
    // in batel or by_pass counts as 0, so only invoices marked in one of them are left out.
    return QStringLiteral("b.company = ? AND b.no_sanad = 1 AND b.final = 1 AND (b.batel = 0 OR b.batel IS NULL) AND"
                          " (b.by_pass = 0 OR b.by_pass IS NULL) AND b.%1 >= ? AND b.%1 <= ?")
        .arg(d.quote(QStringLiteral("date")));
}

// Points times quantity, summed over the invoice's lines. The inner coalesces keep a line with a
// NULL from spoiling its product, and the outer one gives 0 for an invoice without lines. It
// refers to the invoice as b and binds no values.
const QString invoice_score = QStringLiteral(
    "COALESCE((SELECT SUM(COALESCE(r.amtiyaz, 0) * COALESCE(r.quantity, 0)) FROM sale_book_radif r WHERE r.company ="
    " b.company AND r.no_sanad = b.no_sanad AND r.serial = b.serial), 0)");

}  // namespace

// Each counted invoice of the period with its score, 0 included. Both joins are inner, so an
// invoice whose customer or agent is not in file_person is not listed.
db::row_set invoice_scores(db::connection& c, int company, const QString& from, const QString& to) {
    const auto& d = c.sql();
    return c.query(db::named(d,
                             u"SELECT b.serial, b.factor, b.{date} AS date, %1 AS person_name, %2 AS person_sale_name,"
                             u" b.sum_amount, fb.char_name, %3 AS amtiyaz FROM sale_book b JOIN file_person fb ON"
                             u" fb.company = b.company AND fb.serial = b.person JOIN file_person fa ON fa.company ="
                             u" b.company AND fa.serial = b.person_sale WHERE %4 ORDER BY b.serial")
                       .arg(full_name_sql(QStringLiteral("fb")), full_name_sql(QStringLiteral("fa")), invoice_score,
                            counted_invoices(d)),
                   {company, from, to});
}

namespace {

}  // namespace

// Total score per customer, or per agent when `agents` is set, from the same kind of invoices as
// invoice_scores.
db::row_set person_scores(db::connection& c, int company, const QString& from, const QString& to, bool agents) {
    const auto& d = c.sql();
    // Only lines that carry points add to a score, and a person whose score is 0 is not listed:
    // the lines with points, each with its invoice, are summed per trimmed code by the one grouped
    // read, and the persons joined to those sums once per code, one row per person (code, family,
    // name and title), by name then code.
    reports::query::grouped_read r;
    r.from.company = company;
    r.from.documents = QStringLiteral("sale_book");
    r.from.lines = QStringLiteral("sale_book_radif");
    r.from.kinds = {1};
    r.from.from = from;
    r.from.to = to;
    QString counted = QStringLiteral("sr.amtiyaz <> 0 AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND"
                                     " (s.by_pass = 0 OR s.by_pass IS NULL)");
    db::binds values;
    // An end of the period not given is compared with the empty text all the same.
    if (from.isEmpty()) counted += QStringLiteral(" AND s.%1 >= ''").arg(d.quote(QStringLiteral("date")));
    if (to.isEmpty()) counted += QStringLiteral(" AND s.%1 <= ''").arg(d.quote(QStringLiteral("date")));
    // Only agents listed in sale_visitor count. The placeholder in this condition is the only one
    // in `counted`, so `values` holds the company or nothing.
    if (agents) {
        counted += QStringLiteral(" AND TRIM(s.person_sale) IN (SELECT v.person FROM sale_visitor v WHERE v.company = ?"
                                  " AND v.no_sanad = 1)");
        values.push_back(company);
    }
    r.from.fixed = {{counted, values}};
    const QString code = agents ? QStringLiteral("person_sale") : QStringLiteral("person");
    // Grouping by the trimmed code brings together invoices whose code differs only in surrounding
    // blanks.
    r.keys = {{QStringLiteral("s"), code, QStringLiteral("TRIM(s.%1)").arg(code)}};
    r.lookup = {QStringLiteral("file_person"),
                QStringLiteral("serial"),
                {full_name_sql(QStringLiteral("t")), QStringLiteral("t.family"), QStringLiteral("t.name"),
                 QStringLiteral("t.laghab")},
                {QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab")}};
    // The two numbers of a column point to a key or to one of the looked-up expressions, with -1
    // for the one not used: code is key 0, person_name is expression 0, the full name.
    r.columns = {{QStringLiteral("person_name"), -1, 0}, {QStringLiteral("code"), 0, -1},
                 {QStringLiteral("family"), -1, 1},      {QStringLiteral("name"), -1, 2},
                 {QStringLiteral("laghab"), -1, 3}};
    r.figures = {{QStringLiteral("score"), reports::query::figure_kind::sum,
                  QStringLiteral("COALESCE(sr.amtiyaz, 0) * COALESCE(sr.quantity, 0)"), {}}};
    r.order = {{0, -1, false}, {1, -1, false}};
    const db::row_set read = reports::query::run(c, r);
    // Scores are listed whole; a fraction from a fractional quantity is rounded half to even.
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < read.record_count(); ++i) {
        qint64 score = 0;
        // Column 5 is the score, right after the five columns named above. Halves go to the even
        // neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        core::detail::fixed_from_db(read.value_at(i, 5), 0, core::rounding::half_even, score);
        // Tested after rounding, because lines with points can still sum to nothing or to a
        // fraction such as 0.5, which rounds to 0.
        if (score != 0) rows.push_back({read.value_at(i, 0).toString().trimmed(), score});
    }
    return db::row_set({QStringLiteral("person_name"), QStringLiteral("amtiyaz")}, std::move(rows));
}

// The ties of users to marketers for the settings screen, switched-off ones included. A tie whose
// person is not in file_person is not returned.
marketer_controls load_marketer_controls(db::connection& c, int company) {
    db::row_set r = c.query(QStringLiteral("SELECT b.carbar, b.person, %1 AS person_name, b.active, b.sale, b.pish,"
                                           " b.request, b.bazar FROM sale_control_bazar b JOIN file_person f ON"
                                           " f.company = b.company AND f.serial = b.person WHERE b.company = ?")
                                .arg(full_name_sql(QStringLiteral("f"))),
                            {company});
    marketer_controls out;
    for (r.move_first(); !r.eof(); r.move_next()) {
        // One switch for the whole company, stored on every tie by save_marketer_controls. The
        // last row read decides, and without rows the default stays.
        out.inactive = r.integer(QStringLiteral("active")) != 0;
        out.rows.push_back({r.text(QStringLiteral("carbar")).trimmed(), r.text(QStringLiteral("person")).trimmed(),
                            r.text(QStringLiteral("person_name")).trimmed(), r.text(QStringLiteral("sale")).trimmed(),
                            r.text(QStringLiteral("pish")).trimmed(), r.text(QStringLiteral("request")).trimmed(),
                            r.text(QStringLiteral("bazar")).trimmed()});
    }
    return out;
}

// Stops at the first line that lacks a name, checking the marketer before the user. An empty list
// is accepted, and saving it removes the ties.
std::optional<QString> marketer_controls_refusal(const std::vector<marketer_control>& rows) {
    for (const marketer_control& m : rows) {
        if (m.person_name.trimmed().isEmpty()) return QStringLiteral(" نام بازارياب وارد نشده است . ");
        if (m.carbar.trimmed().isEmpty()) return QStringLiteral(" نام كاربر وارد نشده است . ");
    }
    return std::nullopt;
}

// Replaces all ties of the company, so `rows` has to be the complete list. The inactive switch is
// kept only on these rows: with an empty list there is nothing to hold it.
void save_marketer_controls(db::connection& c, int company, const rights_guard& rights,
                            const std::vector<marketer_control>& rows, bool inactive, const activity_user& u) {
    rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    db::transaction t(c);
    c.exec(QStringLiteral("DELETE FROM sale_control_bazar WHERE company = ?"), {company});
    db::statement ins(c, QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, sale, pish,"
                                        " bazar, request) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const marketer_control& m : rows)
        ins.exec({text(m.carbar), text(m.person), company, inactive ? 1 : 0, text(m.sale), text(m.pish), text(m.bazar),
                  text(m.request)});
    log_sales_activity(c, company, u, QStringLiteral("بروزآوري"), QStringLiteral(" كنترل بازارياب در تنظيمات فروش "));
    t.commit();
}

}  // namespace salesmgmt
