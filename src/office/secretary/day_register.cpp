/*
 * Loads and saves one day of a secretary's register as rows of monshi_rozaneh, told apart by the
 * number in no_sanad. A day travels as a vector of register_line: load_register_day fills it from
 * a query that joins file_person, and save_register_day deletes the day's rows and writes the
 * vector back. Before any row is touched the save checks the user's right and then the column
 * widths, and its delete, inserts and audit row share one transaction. The table of register
 * screens and the audit prefixes are fixed data that depend on the kind alone.
 */
#include "office/secretary/day_register.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace office {

namespace {

// Turns a null string into an empty, non-null one and trims any other. The width check and the
// inserts both go through it, so the length that is checked is the length that is stored.
QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s.trimmed();
}

// The widths of the typed columns, so that both back-ends refuse what does not fit alike.
void refuse_too_long(const std::vector<register_line>& lines, bool notes) {
    // One checked column: the member that holds the value, the limit in UTF-16 units as
    // QString::size counts them, the caption for the message, and whether the daily notes store
    // the column at all.
    struct width {
        QString register_line::*value;
        int chars;
        const char* caption;
        bool in_notes;
    };
    // The notes' insert has no result or projeh, so those two entries are skipped for notes. A
    // limit must change together with its database column.
    static const width widths[] = {{&register_line::person_name, 150, "نام", true},
                                   {&register_line::time, 5, "ساعت", true},
                                   {&register_line::result, 20, "موضوع", false},
                                   {&register_line::projeh, 5, "پروژه", false},
                                   {&register_line::attach, 200, "توضيحات", true},
                                   {&register_line::person, 10, "كد شخص", true}};
    int line = 0;
    for (const register_line& l : lines) {
        ++line;
        if (l.person_name.trimmed().isEmpty()) continue;
        for (const width& w : widths)
            if ((w.in_notes || !notes) && text(l.*w.value).size() > w.chars)
                throw refusal(QStringLiteral("خطا در خط %1\r %2 بيشتر از %3 حرف است . ثبت امكان پذير نيست ")
                                  .arg(line)
                                  .arg(QString::fromUtf8(w.caption))
                                  .arg(w.chars),
                              QStringLiteral("SSDBGrid2"));
    }
}

}  // namespace

// The vector is built once and lives until the program ends, so pointers and references to its
// elements stay valid; register_screen_of and the screen factories rely on that.
const std::vector<register_screen_info>& register_screens() {
    static const std::vector<register_screen_info> screens{
        {register_kind::calls_in, "monshi_rozaneh_in", "فرم تماسهاي تلفني به شركت & منشي", "اشخاص حقيقي و حقوقي", true},
        {register_kind::calls_out, "monshi_rozaneh_out", "فرم تماسهاي تلفني از شركت & منشي", "اشخاص حقيقي و حقوقي", false},
        {register_kind::visits, "monshi_hozor", "فرم مراجعات حضوري & منشي", "اشخاص حقيقي و حقوقي", true},
        {register_kind::appointments, "monshi_gharar", "فرم قرارهاي ملاقات & منشي", "شخص", true},
        {register_kind::notes, "monshi_rozaneh", "يادداشت روزانه & منشي", "اشخاص حقيقي و حقوقي", true}};
    return screens;
}

// Matches the screen name without regard to case and returns a pointer into the static table, or
// null for a name that is not a register, which the caller must test.
const register_screen_info* register_screen_of(const QString& screen) {
    for (const register_screen_info& i : register_screens())
        if (screen.compare(QString::fromLatin1(i.screen), Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

QString register_audit_prefix(register_kind kind) {
    // There is no default branch, so a compiler can warn when a new kind lacks its prefix. A value
    // outside the enum falls through to a null string.
    switch (kind) {
    case register_kind::calls_in: return QStringLiteral(" منشي - تماسهاي تلفني به شركت در تاريخ ");
    case register_kind::calls_out: return QStringLiteral(" منشي - تماسهاي تلفني از شركت در تاريخ ");
    case register_kind::appointments: return QStringLiteral(" منشي - قرار ملاقها در تاريخ ");
    case register_kind::visits: return QStringLiteral(" منشي - مراجعات حضوري در تاريخ ");
    case register_kind::notes: return QStringLiteral(" منشي - يادداشتهاي روزانه در تاريخ ");
    }
    return {};
}

// The kind condition is left out for the notes. The left join keeps entries without a person code,
// and entries whose code matches nobody.
std::vector<register_line> load_register_day(db::connection& c, int company, register_kind kind, const QString& date) {
    const auto& d = c.sql();
    QString sql = QStringLiteral("SELECT m.person_name, m.%1 AS t, m.result, m.projeh, m.attach, m.person, f.family, "
                                 "f.name AS first_name, f.laghab, f.no_person FROM monshi_rozaneh m LEFT JOIN file_person f "
                                 "ON f.company = m.company AND f.serial = m.person AND m.person <> '' WHERE m.company = ? AND "
                                 "m.%2 = ?")
                      .arg(d.quote(QStringLiteral("time")), d.quote(QStringLiteral("date")));
    db::binds b{company, date};
    if (kind != register_kind::notes) {
        sql += QStringLiteral(" AND m.no_sanad = ?");
        // The kind is bound last because its placeholder is appended last; the order of b must
        // follow the question marks in the text.
        b.push_back(static_cast<int>(kind));
    }
    // The order is that of text, not of clock time: "09.30" sorts before "10.00", but "9.30" sorts
    // after it.
    sql += QStringLiteral(" ORDER BY m.%1").arg(d.quote(QStringLiteral("time")));
    db::row_set r = c.query(sql, b);
    std::vector<register_line> out;
    for (r.move_first(); !r.eof(); r.move_next()) {
        register_line l;
        l.time = r.text(QStringLiteral("t")).trimmed();
        l.result = r.text(QStringLiteral("result")).trimmed();
        l.projeh = r.text(QStringLiteral("projeh")).trimmed();
        l.attach = r.text(QStringLiteral("attach")).trimmed();
        l.person = r.text(QStringLiteral("person")).trimmed();
        if (l.person.isEmpty()) {
            l.person_name = r.text(QStringLiteral("person_name")).trimmed();
        } else if (!r.value(QStringLiteral("no_person")).isNull()) {
            // Empty parts are left out so that no double spaces appear: family "A", no first name
            // and laghab "C" give "A C".
            QStringList parts;
            for (const char* p : {"family", "first_name", "laghab"}) {
                const QString t = r.text(QString::fromLatin1(p)).trimmed();
                if (!t.isEmpty()) parts << t;
            }
            l.person_name = parts.join(QLatin1Char(' '));
            l.no_person = static_cast<int>(r.integer(QStringLiteral("no_person")));
        }
        out.push_back(l);
    }
    return out;
}

void save_register_day(db::connection& c, int company, register_kind kind, const QString& date,
                       const std::vector<register_line>& lines, int user_serial, const QString& user_name,
                       const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_MONSHI_UPDATEABLE"));
    // Runs before the transaction opens and before the delete, so a refused value leaves the day's
    // rows untouched.
    refuse_too_long(lines, kind == register_kind::notes);
    const auto& d = c.sql();
    const QString date_col = d.quote(QStringLiteral("date"));
    const QString time_col = d.quote(QStringLiteral("time"));
    // The old rows are deleted and the new ones inserted as one unit; an exception anywhere below
    // leaves before the commit.
    db::transaction t(c);
    // The notes replace only rows without a kind: the registers' rows of the same date stay.
    if (kind == register_kind::notes)
        c.exec(QStringLiteral("DELETE FROM monshi_rozaneh WHERE no_sanad IS NULL AND company = ? AND %1 = ?").arg(date_col),
               {company, date});
    else
        c.exec(QStringLiteral("DELETE FROM monshi_rozaneh WHERE no_sanad = ? AND company = ? AND %1 = ?").arg(date_col),
               {static_cast<int>(kind), company, date});
    if (kind == register_kind::notes) {
        // no_sanad is left out of the column list, while the delete above finds notes by a null
        // no_sanad, so the two statements have to stay in step.
        db::statement ins(c, QStringLiteral("INSERT INTO monshi_rozaneh (%1, %2, company, person, attach, person_name) "
                                            "VALUES (?, ?, ?, ?, ?, ?)")
                                 .arg(date_col, time_col));
        for (const register_line& l : lines)
            if (!l.person_name.trimmed().isEmpty())
                ins.exec({date, text(l.time), company, text(l.person), text(l.attach), text(l.person_name)});
    } else {
        // The bound values must keep the order of this column list; center and date_next are
        // constants, the latter a date with spaces in place of its digits.
        db::statement ins(c, QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, %1, %2, company, person, attach, "
                                            "person_name, projeh, result, center, date_next) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, '', '    /  /  ')")
                                 .arg(date_col, time_col));
        for (const register_line& l : lines)
            if (!l.person_name.trimmed().isEmpty())
                ins.exec({static_cast<int>(kind), date, text(l.time), company, text(l.person), text(l.attach),
                          text(l.person_name), text(l.projeh), text(l.result)});
    }
    // Written even when no line names anyone, so emptying a day leaves a trace too. The time comes
    // from the server through server_now_jalali.
    c.exec(QStringLiteral("INSERT INTO carbar_control (%1) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                  QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
           {server_now_jalali(c), user_serial, user_name, QStringLiteral("بروزآوري"),
            register_audit_prefix(kind) + date.trimmed(), company});
    t.commit();
}

}  // namespace office
