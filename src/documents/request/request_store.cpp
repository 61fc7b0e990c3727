/*
 * Reads, checks, saves, deletes and approves the requests of one kind; the table names, messages
 * and variations between kinds come from `kind_`. `load` gives the request together with an
 * identity, which the later changes compare with the database to notice that someone else has
 * altered or deleted the request meanwhile. `save`, `remove`, `approve` and `answer_referral` each
 * write the documents, logs and audit inside one transaction and commit last. `save`, `remove` and
 * `approve` hand a refusal back in their outcome, while the picture methods and `answer_referral`
 * let it be thrown to the caller.
 */
#include "documents/request/request_store.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/document_pictures.h"
#include "library/action_log_store.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace documents {

namespace {

// Latin-1 only, so it serves for column names and SQL words; the Persian messages must stay in
// QStringLiteral.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The blank form of a date: four spaces, a slash, two spaces, a slash, two spaces. It is stored in
// place of a missing date, and `check` counts a date equal to it as not entered.
const QString empty_date = QStringLiteral("    /  /  ");
const QString cr = QStringLiteral("\r");
const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
// Put as a question by `save`, which can go on and store the screen as a new request; `gone` below
// is the plain refusal of `remove` and `approve`, which have nothing left to work on.
const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
const QString gone = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");
// The longest unit name the requests' `vahead` columns hold.
constexpr int vahead_width = 20;

// Strips the padding a stored text may carry, so that later comparisons with trimmed values and
// the isEmpty tests hold.
QString trimmed(const db::row_set& r, const char* column) {
    return r.text(n(column)).trimmed();
}

// A text bound for a column: trimmed, and never NULL (the text columns are not null).
QVariant text(const QString& s) {
    // A null QString stays null when trimmed and would be bound as SQL NULL, hence the replacement
    // by an empty, non-null text.
    const QString t = s.trimmed();
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// A date with any content is bound as it came, untrimmed; a null, empty or all-blank one becomes
// the blank form.
QVariant date_or_empty(const QString& s) {
    return s.trimmed().isEmpty() ? QVariant(empty_date) : QVariant(s);
}

// A value that cannot be converted, such as one `from_db` rejects, reads as a default quantity
// instead of failing the whole load.
core::quantity quantity_of(const QVariant& v) {
    return core::quantity::from_db(v).value_or(core::quantity());
}

// The control condition on the unqualified request columns, and its values.
QString control_sql(const db::connection& c, const std::optional<request_control>& control, db::binds& values) {
    // The two values are appended to whatever `values` already holds, so the caller must have put
    // in the values of all earlier marks and must place this fragment after them in the statement.
    // Without a control both the text and the values stay as they are.
    if (!control) return QString();
    values.push_back(control->vahead);
    values.push_back(control->person);
    return db::named(c, u" AND {vahead} = ? AND {name_person} = ?");
}

// `breaks` goes between the line number and the message: the callers pass one or two carriage
// returns, depending on the message.
QString line_error(qint64 position, const QString& breaks, const QString& text) {
    return QStringLiteral("خطا در خط") + documents::audit_number(position) + breaks + text;
}

// Only the column side is trimmed in the SQL, so `value` must arrive trimmed or a registered
// number would not be found. One row is enough for the answer, hence the limit.
bool exists(db::connection& c, const QString& table, const QString& column, int company, const QString& value) {
    return !c.query(c.sql().limit(db::named(c, u"SELECT 1 FROM %1 WHERE {company} = ? AND TRIM(%2) = ?")
                                      .arg(db::quoted(c, table), db::quoted(c, column)),
                                  1),
                    {company, value})
                .empty();
}

}  // namespace

// Formats the quantity and parses it back, so that what is stored is what the formatted text
// shows; if that text does not parse, the typed value is kept. `insert_line` and `approve` both
// store through here, which keeps the requested and approved quantities in the same precision.
core::quantity request_quantity(core::quantity typed) {
    return core::quantity::parse(typed.format(2, false)).value_or(typed);
}

request_store::request_store(request_context ctx, request_kind kind) : ctx_(std::move(ctx)), kind_(std::move(kind)) {}

// A company without a settings row gets the defaults of `request_settings`.
request_settings request_store::settings() {
    db::connection& c = *ctx_.conn;
    request_settings s;
    db::row_set r = c.query(db::named(c, u"SELECT * FROM %1 WHERE {company} = ?").arg(db::quoted(c, kind_.setup_table)),
                            {ctx_.company});
    if (r.empty()) return s;
    r.move_first();
    // All columns are selected and each is looked up by name, so a setup table lacking one of them
    // gives the fallback instead of an error. Inside the lambda `c` is the column name and hides
    // the connection.
    auto num = [&](const QString& c, qint64 fallback) { return r.has_column(c) ? r.integer(c) : fallback; };
    s.first_request = num(n("first_request"), 0);
    // With the fallback 1 a new request takes the latest stored date; just the value 2 makes
    // `new_request_date` answer today.
    s.add_new_date = int(num(n("add_new_date"), 1));
    const qint64 attribute = num(kind_.attribute_setting, 0);
    // The kinds read this setting differently: a stored 2 makes the attribute mandatory where any
    // value counts, and leaves it optional where it must be exactly 1.
    s.alzam_attribute = kind_.attribute_on_any_value ? attribute != 0 : attribute == 1;
    s.alzam_center = num(n("alzam_center_request"), 0) == 1;
    s.alzam_projeh = num(n("alzam_projeh_request"), 0) == 1;
    s.alzam_gharar = num(n("alzam_gharar_request"), 0) == 1;
    return s;
}

// The unit and requester this user is confined to, or nullopt for a user who is not restricted.
// The result is what the serial look-ups and `remove` expect as their `control`.
std::optional<request_control> request_store::control() {
    db::connection& c = *ctx_.conn;
    db::row_set r = c.query(c.sql().limit(db::named(c,
                                                    u"SELECT {vahead}, {person}, {active} FROM %1 "
                                                    "WHERE {company} = ? AND TRIM({carbar}) = ?")
                                              .arg(db::quoted(c, kind_.control_table)),
                                          1),
                            {ctx_.company, ctx_.user_name.trimmed()});
    if (r.empty()) return std::nullopt;
    r.move_first();
    // The restriction applies while `active` is 0; any other value lifts it, just as a missing row
    // does.
    if (r.integer(n("active")) != 0) return std::nullopt;
    // These values are later compared by plain equality in `control_sql`, so for a kind without
    // trimming they are passed on exactly as stored.
    if (kind_.control_trimmed) return request_control{trimmed(r, "vahead"), trimmed(r, "person")};
    return request_control{r.text(n("vahead")), r.text(n("person"))};
}

// Returns nullopt when the header is missing. A request whose lines are missing still loads, with
// an empty line list.
std::optional<loaded_request> request_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    const documents::document_kind& d = kind_.document;
    db::row_set h = c.query(
        db::named(c, u"SELECT * FROM %1 WHERE {company} = ? AND {serial} = ?").arg(db::quoted(c, d.header_table)),
        {ctx_.company, serial});
    if (h.empty()) return std::nullopt;
    h.move_first();
    loaded_request out;
    request_record& r = out.request;
    r.serial = serial;
    r.date = h.text(n("date"));
    r.person = trimmed(h, "person");
    r.name_person = trimmed(h, "name_person");
    // Here `person` holds a code, and the name to show is put together from the person's own
    // record. If that record is missing, `person_name` is left unset and the load goes on.
    if (kind_.approval_shows_coded_requester && !r.person.isEmpty()) {
        db::row_set p = c.query(db::named(c, u"SELECT {family}, {name}, {laghab} FROM {file_person} "
                                             "WHERE {company} = ? AND {serial} = ?"),
                                {ctx_.company, r.person});
        if (!p.empty()) {
            p.move_first();
            // Any of the three parts may be blank; simplified() removes the surplus spaces this
            // leaves, so a family name and a title without a first name are joined by a single
            // space.
            r.person_name = (p.text(n("family")).trimmed() + QLatin1Char(' ') + p.text(n("name")).trimmed() +
                             QLatin1Char(' ') + p.text(n("laghab")).trimmed())
                                .simplified();
        }
    }
    r.vahead = trimmed(h, "vahead");
    r.attach = trimmed(h, "attach");
    // Just the value 1 counts as set, for this flag and the approval flag below.
    r.batel = h.integer(n("batel")) == 1;
    r.tayid = h.integer(n("tayid")) == 1;
    r.tayid_date = h.text(n("tayid_date"));
    r.name_person_ok = trimmed(h, "name_person_ok");
    r.attach_ok = trimmed(h, "attach_ok");
    // These columns are read just for the kinds whose header table has them; for the others the
    // fields keep their defaults, so `serial_pish` does not come from the database.
    if (kind_.delivery_columns) {
        r.serial_pish = h.integer(n("serial_pish"));
        r.num_distribute = trimmed(h, "num_distribute");
        r.num_gomrok = trimmed(h, "num_gomrok");
        r.date_distribute = h.text(n("date_distribute"));
        r.car_driver = trimmed(h, "car_driver");
        r.num_barnameh = trimmed(h, "num_barnameh");
        r.name_driver = trimmed(h, "name_driver");
        r.no_car = trimmed(h, "no_car");
        r.name_barnameh = trimmed(h, "name_barnameh");
    }
    // The left join keeps a line whose item is no longer in the stock list; it loads with an empty
    // name. The order by line number matters beyond the display: `answer_referral` matches its
    // grid rows to these lines by position.
    db::row_set l = c.query(db::named(c,
                                      u"SELECT r.*, i.{name} AS {part_name} FROM %1 r "
                                      "LEFT JOIN {stock_part} i ON i.{company} = r.{company} AND TRIM(i.{number}) = "
                                      "TRIM(r.{part}) WHERE r.{company} = ? AND r.{serial} = ? ORDER BY r.{radif}")
                                .arg(db::quoted(c, d.lines_table)),
                            {ctx_.company, serial});
    for (l.move_first(); !l.eof(); l.move_next()) {
        request_line x;
        x.radif = l.integer(n("radif"));
        x.part = trimmed(l, "part");
        x.part_name = trimmed(l, "part_name");
        x.quantity = quantity_of(l.value(n("quantity")));
        x.quantity_ok = quantity_of(l.value(n("quantity_ok")));
        x.center = trimmed(l, "center");
        x.projeh = trimmed(l, "projeh");
        x.gharar = trimmed(l, "gharar");
        x.description = trimmed(l, "description");
        x.dish = trimmed(l, "dish");
        x.dish_serial = trimmed(l, "dish_serial");
        r.lines.push_back(x);
    }
    // The identity belongs to the state just read. `remove`, `approve`, the pictures and the
    // referral answer hand it back to find out whether the request is still the one that was
    // loaded.
    out.identity = documents::read_document_identity(c, d, ctx_.company, serial);
    return out;
}

namespace {

// The first value must be the company, followed by those of `condition` in the order of its marks.
// An aggregate over no rows gives NULL, which becomes nullopt, so "no such request" differs from
// any number.
std::optional<qint64> one_serial(db::connection& c, const QString& table, const QString& aggregate,
                                 const QString& condition, const db::binds& values) {
    const QVariant v = c.scalar(db::named(c, u"SELECT %1({serial}) FROM %2 WHERE {company} = ?%3")
                                    .arg(aggregate, db::quoted(c, table), condition),
                                values);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace

std::optional<qint64> request_store::first_serial(const std::optional<request_control>& control) {
    db::binds v{ctx_.company};
    // This call also appends the control's values to `v`, so it has to run before `v` is handed to
    // the query.
    const QString cond = control_sql(*ctx_.conn, control, v);
    return one_serial(*ctx_.conn, kind_.document.header_table, n("MIN"), cond, v);
}

std::optional<qint64> request_store::last_serial(const std::optional<request_control>& control) {
    db::binds v{ctx_.company};
    const QString cond = control_sql(*ctx_.conn, control, v);
    return one_serial(*ctx_.conn, kind_.document.header_table, n("MAX"), cond, v);
}

// The greatest number below `serial`, so gaps do not matter: with requests 3, 5 and 9, the one
// before 5 is 3, and before 3 there is none. `serial` itself need not exist.
std::optional<qint64> request_store::serial_before(qint64 serial, const std::optional<request_control>& control) {
    db::binds v{ctx_.company, serial};
    // `serial` is already in `v` when `control_sql` adds its two values, matching the order of the
    // marks in the text.
    const QString cond = db::named(*ctx_.conn, u" AND {serial} < ?") + control_sql(*ctx_.conn, control, v);
    return one_serial(*ctx_.conn, kind_.document.header_table, n("MAX"), cond, v);
}

// The mirror of `serial_before`: with requests 3, 5 and 9, the one after 5 is 9.
std::optional<qint64> request_store::serial_after(qint64 serial, const std::optional<request_control>& control) {
    db::binds v{ctx_.company, serial};
    const QString cond = db::named(*ctx_.conn, u" AND {serial} > ?") + control_sql(*ctx_.conn, control, v);
    return one_serial(*ctx_.conn, kind_.document.header_table, n("MIN"), cond, v);
}

QString request_store::new_request_date() {
    return settings().add_new_date == 2 ? ctx_.today : latest_request_date();
}

// Looks at all requests of the company, without regard to a user's control. With no requests, or
// when the greatest date is blank, it returns the blank date form.
QString request_store::latest_request_date() {
    db::connection& c = *ctx_.conn;
    const QVariant v = c.scalar(
        db::named(c, u"SELECT MAX({date}) FROM %1 WHERE {company} = ?").arg(db::quoted(c, kind_.document.header_table)),
        {ctx_.company});
    return v.isNull() || v.toString().trimmed().isEmpty() ? empty_date : v.toString();
}

// Throws at the first failing rule, so the order of the tests decides which message the user sees.
// It also changes its arguments: a repeated attribute adds a warning and extends the remark in
// `r`, which `save` then stores. `failing_line` keeps the number of the line being tested when a
// refusal is thrown.
void request_store::check(request_record& r, const request_settings& s, QStringList& warnings, qint64& failing_line) {
    db::connection& c = *ctx_.conn;
    const QString& no_save = kind_.no_save;
    if (r.tayid) throw refusal(QStringLiteral(" سند تاييد شده ميباشد") + no_save);
    if (r.vahead.trimmed().isEmpty())
        throw refusal(QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود") + no_save, n("mvahead"));
    // The unit column holds 20 characters: a longer name is refused here on every back-end
    // instead of being cut off or failing in the middle of the save.
    if (r.vahead.trimmed().size() > vahead_width)
        throw refusal(QStringLiteral(" نام واحد درخواست كننده بيش از 20 حرف است") + no_save, n("mvahead"));
    if (r.date.trimmed().isEmpty() || r.date == empty_date)
        throw refusal(QStringLiteral(" تاريخ وارد نشده است") + no_save, n("MDATE"));
    bool any = false;
    for (const request_line& l : r.lines) {
        const QString part = l.part.trimmed();
        // Rows without an item are passed over here and again by the insert loop in `save`; a
        // request made up of such rows alone is refused after the loop.
        if (part.isEmpty()) continue;
        any = true;
        const qint64 at = l.radif;
        // A refusal below is about this line: the screen puts its grid on it.
        failing_line = at;
        // Kept as a lambda because the kinds test the item at different points, which decides the
        // message for a line that has both an unknown item and, say, a missing centre.
        auto check_item = [&] {
            if (!exists(c, n("stock_part"), n("number"), ctx_.company, part))
                throw refusal(line_error(at, cr, QStringLiteral(" كالا بطور صحيح وارد نشده است . ")));
        };
        if (kind_.item_checked_first) check_item();
        if (s.alzam_center && l.center.trimmed().isEmpty())
            throw refusal(line_error(at, cr + cr, QStringLiteral(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد ")));
        if (s.alzam_projeh && l.projeh.trimmed().isEmpty())
            throw refusal(
                line_error(at, cr + cr, QStringLiteral(" پروژه وارد نشده است مشخص نمودن پروژه الزامي ميباشد ")));
        if (s.alzam_gharar && l.gharar.trimmed().isEmpty())
            throw refusal(
                line_error(at, cr + cr, QStringLiteral(" قرارداد وارد نشده است مشخص نمودن قرارداد الزامي ميباشد ")));
        // Either of the two attributes satisfies the rule; the line is refused when both are
        // blank.
        if (s.alzam_attribute && l.dish.trimmed().isEmpty() && l.dish_serial.trimmed().isEmpty())
            throw refusal(line_error(at, cr + cr, kind_.attribute_missing));
        // A contract that was typed must be registered even when the settings leave it optional.
        if (!l.gharar.trimmed().isEmpty() && !exists(c, n("gharar_sanad"), n("number"), ctx_.company, l.gharar.trimmed()))
            throw refusal(line_error(at, cr, QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ")));
        if (!kind_.item_checked_first) check_item();
        // A new request arrives with serial 0 and is not compared with earlier ones. For a stored
        // request 12, an item and attribute also found in 4 and 7 give a warning naming 4, the
        // lowest number.
        if (kind_.warns_of_earlier_attribute && !l.dish.trimmed().isEmpty() && r.serial != 0) {
            const QVariant earlier = c.scalar(db::named(c,
                                                        u"SELECT MIN({serial}) FROM %1 WHERE {company} = ? AND "
                                                        "{serial} < ? AND TRIM({part}) = ? AND TRIM({dish}) = ?")
                                                  .arg(db::quoted(c, kind_.document.lines_table)),
                                              {ctx_.company, r.serial, part, l.dish.trimmed()});
            if (!earlier.isNull()) {
                const QString sentence = QStringLiteral(" قبلا براي اين مشخصه ") + l.dish.trimmed() +
                                         QStringLiteral(" کالاي ") + part + QStringLiteral(" درخواست شده است ") +
                                         QStringLiteral(" درخواست شماره ") + QString::number(earlier.toLongLong());
                warnings << line_error(at, cr + cr, sentence);
                // The sentence becomes part of the remark, so the caller must take the remark back
                // from `r` and not from the request it passed in.
                r.attach += sentence;
            }
        }
        // Tested through its own flag, not through the value. As it comes last, a line refused
        // here may already have added a warning.
        if (!l.quantity_given) throw refusal(line_error(at, cr, QStringLiteral(" تعداد درخواست وارد نشده است . ")));
    }
    // All lines passed, so the refusal below and any later one concern the request as a whole and
    // point at no line.
    failing_line = 0;
    if (!any) throw refusal(QStringLiteral(" كالايي وارد نشده است") + no_save);
}

// Plain insert without checks: the caller has settled the number, holds the transaction and, when
// replacing a request, has deleted the old rows.
void request_store::insert_header(qint64 serial, const request_record& r) {
    db::connection& c = *ctx_.conn;
    QStringList columns{n("serial"), n("date"), n("attach"), n("attach_ok"), n("person"), n("person_ok"),
                        n("name_person"), n("name_person_ok"), n("batel"), n("tayid"), n("tayid_date"),
                        n("company"), n("vahead")};
    // The values stand in the order of `columns` above; a column added to one list must be added
    // at the same place in the other, since the marks are bound by position.
    db::binds values{serial, text(r.date), text(r.attach), text(r.attach_ok), text(r.person),
                     kind_.approver_code_from_requester ? text(r.person) : QVariant(QStringLiteral("")),
                     text(r.name_person), text(r.name_person_ok), r.batel ? 1 : 0, r.tayid ? 1 : 0,
                     date_or_empty(r.tayid_date), ctx_.company, text(r.vahead)};
    if (kind_.delivery_columns) {
        columns << n("serial_pish") << n("name_driver") << n("car_driver") << n("num_distribute") << n("num_gomrok")
                << n("num_barnameh") << n("name_barnameh") << n("no_car") << n("date_distribute");
        // The same order as the nine columns appended just above. Blank texts and dates go in as
        // empty text and the blank date form, not as NULL.
        for (const QVariant& v : {QVariant(r.serial_pish), text(r.name_driver), text(r.car_driver),
                                  text(r.num_distribute), text(r.num_gomrok), text(r.num_barnameh),
                                  text(r.name_barnameh), text(r.no_car), date_or_empty(r.date_distribute)})
            values.push_back(v);
    }
    // Names and marks are built from the same list, so their number always agrees; what is left to
    // keep right is the number and order of `values`.
    QStringList quoted, marks;
    for (const QString& column : columns) {
        quoted << db::quoted(c, column);
        marks << n("?");
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(db::quoted(c, kind_.document.header_table), quoted.join(n(", ")), marks.join(n(", "))),
           values);
}

// Stores the line under the number it carries and does not test the item: both callers skip rows
// without one. The approved quantity is written as given, so a caller that wants none must clear
// it first.
void request_store::insert_line(qint64 serial, const request_line& l) {
    db::connection& c = *ctx_.conn;
    c.exec(db::named(c,
                     u"INSERT INTO %1 ({serial}, {radif}, {part}, {quantity}, {quantity_ok}, "
                     "{company}, {center}, {projeh}, {gharar}, {description}, {dish}, "
                     "{dish_serial}) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(db::quoted(c, kind_.document.lines_table)),
           {serial, l.radif, text(l.part), request_quantity(l.quantity).to_db(),
            request_quantity(l.quantity_ok).to_db(), ctx_.company, text(l.center), text(l.projeh), text(l.gharar),
            text(l.description), text(l.dish), text(l.dish_serial)});
}

// Checks first, then numbers and writes in one transaction. A stored request is replaced by
// deleting its rows and inserting them again under the same number. Refusals are caught and
// returned; other exceptions pass on to the caller.
request_outcome request_store::save(const request_save& asked, const std::function<bool(const QString&)>& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const documents::document_kind& kind = kind_.document;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    request_save request = asked;
    request.loaded = documents::follow_moves(c, kind, company, asked.loaded);
    request_outcome out;
    // Declared outside the try block so that the refusal branch can still read the remark as
    // `check` extended it.
    request_record r;
    try {
        // The save is refused here, not only by the screen's disabled button.
        ctx_.rights.require(kind.update_right);
        r = request.request;
        if (r.serial_pish != 0 && ctx_.no_linked_changes)
            throw refusal(QStringLiteral(" پيش فاکتور مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ") +
                          cr + cr + no_right);
        const request_settings s = settings();
        // A request saved again as new may still carry its old number; zero keeps `check` from
        // looking for earlier requests against it.
        if (request.new_request) r.serial = 0;
        check(r, s, out.warnings, out.refused_line);
        // A save on the entry screen always withdraws the approval, and its lines carry no
        // approved quantity.
        r.tayid = false;
        r.tayid_date = empty_date;
        r.name_person_ok.clear();
        r.attach_ok.clear();
        // Separate from `request.new_request`, as it can turn true later, when a deleted request
        // is stored again as new.
        bool is_new = request.new_request;
        // Runs twice at most: the second pass comes after the user agreed to store a deleted
        // request as new, and then takes the first branch.
        for (;;) {
            db::transaction tx(c);
            // Must come before the last number is read; otherwise two users saving at once could
            // both arrive at the same next number.
            documents::lock_document_serials(c, kind, company);
            qint64 serial = 0;
            if (is_new) {
                // With 41 as the last number the request becomes 42. With no requests the result
                // is 1, which a first number of 500 in the settings turns into 500.
                serial = documents::last_document_serial(c, kind, company) + 1;
                // The company's first request takes the first request number of its settings,
                // unless a request shown on the screen is saved again as new.
                if (serial == 1 && request.new_request && s.first_request != 0) serial = s.first_request;
            } else if (documents::gone_unless_changed(c, kind, company, request.loaded)) {
                // Ends the transaction before the question is put, so nothing stays locked while
                // the user makes up their mind.
                tx.rollback();
                // Without a callback, or when the user declines, nothing is stored and the outcome
                // is empty: neither a serial nor a refusal.
                if (!ask || !ask(deleted_by_others)) return request_outcome{};
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
                // Header and lines both go, as the inserts below write the complete request again.
                for (const QString& table : {kind.header_table, kind.lines_table})
                    c.exec(
                        db::named(c, u"DELETE FROM %1 WHERE {company} = ? AND {serial} = ?").arg(db::quoted(c, table)),
                        {company, serial});
            }
            insert_header(serial, r);
            // Each line is copied, so clearing the approved quantity does not touch `r`.
            for (request_line l : r.lines) {
                if (l.part.trimmed().isEmpty()) continue;
                l.quantity_ok = core::quantity();
                insert_line(serial, l);
            }
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            // The action log and the audit use different words for a changed request, `store` and
            // `update`; for a new one both say `insert`.
            documents::log_document_action(c, kind, who, serial,
                                           is_new ? documents::amal::insert : documents::amal::store);
            documents::write_document_audit(c, kind, who, is_new ? documents::amal::insert : documents::amal::update,
                                            kind_.audit_words + QString::number(serial));
            tx.commit();
            out.serial = serial;
            // The remark goes back because `check` may have added warning sentences to it, and the
            // screen should show what was stored.
            out.attach = r.attach.trimmed();
            return out;
        }
    } catch (const refusal& e) {
        // Built afresh, so that a refused save carries no serial; just the warnings, the line and,
        // where needed, the remark are taken over.
        request_outcome refused;
        refused.refused = e;
        refused.warnings = out.warnings;
        refused.refused_line = out.refused_line;
        // The warnings' sentences went into the remark before the refusal.
        if (!out.warnings.isEmpty()) refused.attach = r.attach.trimmed();
        return refused;
    }
}

// The outcome has three forms: refused with a message, deleted with the serial to show next, or
// neither, when nothing was loaded or the user said no to the question.
request_store::delete_outcome request_store::remove(const loaded_request& loaded,
                                                    const std::optional<request_control>& control,
                                                    const std::function<bool(const QString&)>& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = loaded.request.serial;
    delete_outcome out;
    if (serial == 0) return out;
    if (!ctx_.rights.holds(kind_.document.delete_right)) {
        out.refused = refusal(rights_guard::no_right_message());
        return out;
    }
    if (loaded.request.serial_pish != 0 && ctx_.no_linked_changes) {
        out.refused = refusal(QStringLiteral(" پيش فاکتور مرتبط با اين سند صادر شده است") + kind_.no_delete + cr + cr +
                              no_right);
        return out;
    }
    // This looks at the request as it was loaded; an approval given since then is left to the
    // identity check inside the transaction.
    if (loaded.request.tayid) {
        out.refused = refusal(QStringLiteral(" سند تاييد شده ميباشد") + kind_.no_delete);
        return out;
    }
    // Asked after all the refusals that need no database access. Unlike in `save`, a missing
    // callback counts as consent.
    if (ask && !ask(kind_.delete_question)) return out;
    {
        db::transaction tx(c);
        // Checked in the same transaction as the delete, and after the question, during which
        // another user may have changed the request.
        if (!documents::identity_holds(c, kind_.document, company, loaded.identity)) {
            out.refused = refusal(gone);
            return out;
        }
        documents::delete_with_renumbering(c, kind_.document, company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind_.document, who, documents::amal::remove,
                                        kind_.audit_words + QString::number(serial));
        tx.commit();
    }
    out.deleted = true;
    // The request that now holds the serial (the next one), or under the control the first one
    // above it the user may see; otherwise the last.
    std::optional<qint64> next = control ? serial_after(serial, control) : std::optional<qint64>(serial);
    // Without a control, deleting 7 out of 1 to 9 moves 8 down to 7, which is shown. Deleting 9
    // leaves nothing under 9, so the look-up fails and the last request, 8, is taken.
    if (next && !load(*next)) next.reset();
    if (!next) next = last_serial(control);
    // Zero when there is no request left to show.
    out.show_serial = next.value_or(0);
    return out;
}

// The approval box in `shown` decides the direction: ticked approves, cleared withdraws. The
// approver is taken from `loaded`, that is from the database and not from the screen. `shown` is a
// copy, since a withdrawal empties its approved quantities.
request_outcome request_store::approve(const loaded_request& loaded, request_record shown) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = loaded.request.serial;
    request_outcome out;
    try {
        // An approval is stored by a user who may change the kind's documents.
        ctx_.rights.require(kind_.document.update_right);
        const QString no_save = cr + cr + QStringLiteral(" ثبت امكان پذير نيست ");
        const QString approver = loaded.request.name_person_ok.trimmed();
        const QString user = ctx_.user_name.trimmed();
        // A cancelled request is refused whether the mark was stored or has just been set on the
        // screen.
        if (loaded.request.batel || shown.batel) throw refusal(kind_.cancelled);
        bool withdraw = false;
        if (!shown.tayid) {
            // With the box cleared and no approver stored there is nothing to withdraw, so the
            // user is told to approve.
            if (approver.isEmpty()) throw refusal(QStringLiteral(" درخواست بايد تاييد گردد ") + no_save, n("mtayid"));
            if (approver != user)
                throw refusal(QStringLiteral(" درخواست توسط شخص ديگري قبلا تاييد شده است ") + no_save, n("mtayid"));
            withdraw = true;
            // Set before the remaining checks, so that a refusal further down still tells the
            // screen it was a withdrawal that failed.
            out.withdrawing = true;
            // These empty quantities are what the update loop stores, so a withdrawal also takes
            // back the approved amounts.
            for (request_line& l : shown.lines) l.quantity_ok = core::quantity();
        } else if (!approver.isEmpty() && approver != user) {
            throw refusal(QStringLiteral(" درخواست توسط کاربر ديگري قبلا تاييد شده ميباشد ") + no_save);
        }
        // One of the two is enough; the refusal comes when requester and unit are both blank.
        if (kind_.approval_needs_requester && shown.name_person.trimmed().isEmpty() && shown.vahead.trimmed().isEmpty())
            throw refusal(QStringLiteral(" نام درخواست كننده و يا واحد درخواست كننده بايد حتما وارد شود") +
                          kind_.no_save);
        // Approving 5 where 3 were requested is refused, and 3 of 3 passes. The message counts the
        // rows shown, starting from 1, and does not use the stored line number.
        for (std::size_t i = 0; i < shown.lines.size(); ++i)
            if (shown.lines[i].quantity_ok > shown.lines[i].quantity)
                throw refusal(line_error(qint64(i + 1), cr, kind_.over_approved));
        // A withdrawal is refused once a later document has drawn on the request. The kind's query
        // takes the company and the serial in that order, and the first value it returns is named
        // in the message.
        if (withdraw) {
            const QVariant drawn = c.scalar(c.sql().limit(kind_.drawn_by_sql, 1), {company, serial});
            if (!drawn.isNull()) throw refusal(kind_.drawn_by + drawn.toString().trimmed());
        }
        db::transaction tx(c);
        // The identity is compared inside the transaction that writes, so the updates below apply
        // to the request the approver was looking at.
        if (!documents::identity_holds(c, kind_.document, company, loaded.identity)) throw refusal(gone);
        // Only the approval's own columns change (the lines' attributes where the kind's approver
        // types them); the rest of the request stays as stored.
        c.exec(db::named(c,
                         u"UPDATE %1 SET {tayid} = ?, {tayid_date} = ?, {name_person_ok} = ?, "
                         "{attach_ok} = ?%2%3 WHERE {company} = ? AND {serial} = ?")
                   .arg(db::quoted(c, kind_.document.header_table),
                        kind_.approval_clears_approver_code ? db::named(c, u", {person_ok} = ''") : QString(),
                        kind_.approval_shows_coded_requester ? db::named(c, u", {person} = '', {name_person} = ?")
                                                             : QString()),
               [&] {
                   // Order follows the statement: the four approval columns, then the requester's
                   // name if its column was added before WHERE, then company and serial. A
                   // withdrawal stores 0, the blank date and an empty approver name.
                   db::binds v{withdraw ? 0 : 1, withdraw ? empty_date : ctx_.today,
                               text(withdraw ? QString() : user), text(shown.attach_ok)};
                   if (kind_.approval_shows_coded_requester) v.push_back(text(shown.name_person));
                   v.push_back(company);
                   v.push_back(serial);
                   return v;
               }());
        // Rows are found by their stored line number, so the lines in `shown` must keep the
        // numbers they were loaded with; a number that matches no row changes nothing.
        for (const request_line& l : shown.lines) {
            if (kind_.approval_writes_attributes)
                c.exec(db::named(c,
                                 u"UPDATE %1 SET {quantity_ok} = ?, {dish} = ?, {dish_serial} = ? WHERE {company} = ? "
                                 "AND {serial} = ? AND {radif} = ?")
                           .arg(db::quoted(c, kind_.document.lines_table)),
                       {request_quantity(l.quantity_ok).to_db(), text(l.dish), text(l.dish_serial), company, serial,
                        l.radif});
            else
                c.exec(db::named(c,
                                 u"UPDATE %1 SET {quantity_ok} = ? WHERE {company} = ? AND "
                                 "{serial} = ? AND {radif} = ?")
                           .arg(db::quoted(c, kind_.document.lines_table)),
                       {request_quantity(l.quantity_ok).to_db(), company, serial, l.radif});
        }
        // A stored line without an item is not kept by the approval.
        c.exec(db::named(c, u"DELETE FROM %1 WHERE {company} = ? AND {serial} = ? AND TRIM({part}) = ''")
                   .arg(db::quoted(c, kind_.document.lines_table)),
               {company, serial});
        // Approval and withdrawal are logged as the same action here; the audit entry below tells
        // them apart by its words.
        log_document_action(c, ctx_.user_name, company, serial, kind_.action_log_approval, documents::amal::store);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(
            c, kind_.document, who, documents::amal::update,
            (withdraw ? kind_.withdrawal_words : kind_.approval_words) + QString::number(serial));
        tx.commit();
        out.serial = serial;
        return out;
    } catch (const refusal& e) {
        out.refused = e;
        return out;
    }
}

std::vector<document_referral> request_store::referrals(qint64 serial) {
    return document_referrals(*ctx_.conn, ctx_.company, kind_.referral.automation, serial);
}

// The first picture by line number, of the request or of its approval. nullopt means there is no
// picture row, which differs from a row whose picture is empty.
std::optional<QByteArray> request_store::picture(qint64 serial, bool approval) {
    db::row_set r =
        ctx_.conn->query(ctx_.conn->sql().limit(db::named(*ctx_.conn,
                                                          u"SELECT {picture} FROM {pictures} WHERE {company} = ? AND "
                                                          "{no_sanad} = ? AND {sanad} = ? ORDER BY {radif}"),
                                                1),
                         {ctx_.company, approval ? kind_.picture_approval : kind_.picture_request, serial});
    if (r.empty()) return std::nullopt;
    r.move_first();
    return r.value(n("picture")).toByteArray();
}

// The common way of all picture changes. `refused_tail` does two things: it ends the message, and
// when it is empty an approved request is not refused. Refusals are thrown, so the callers have to
// catch them.
void request_store::write_picture(const loaded_request& loaded, const QByteArray& image, const QString& refused_tail,
                                  int picture_kind) {
    // The request's pictures are changed by a user who may change its documents.
    ctx_.rights.require(kind_.document.update_right);
    if (!refused_tail.isEmpty() && loaded.request.tayid)
        throw refusal(QStringLiteral(" سند تاييد شده ميباشد") + refused_tail);
    documents::store_loaded_document_picture(*ctx_.conn, kind_.document, ctx_.company, loaded.identity, picture_kind,
                                             loaded.request.serial, image);
}

void request_store::save_picture(const loaded_request& loaded, const QByteArray& image) {
    write_picture(loaded, image, kind_.no_save, kind_.picture_request);
}

void request_store::delete_picture(const loaded_request& loaded) {
    // Deleting takes the same way as saving, with an empty image, and so has the same right and
    // approval checks.
    write_picture(loaded, QByteArray(), kind_.picture_delete_tail, kind_.picture_request);
}

void request_store::save_approval_picture(const loaded_request& loaded, const QByteArray& image) {
    // The empty tail lets this picture be stored on a request that is already approved, which is
    // when it is needed.
    write_picture(loaded, image, QString(), kind_.picture_approval);
}

// Sends the user's answer to a referral and, when the answer is a clear yes, approves the request
// with the quantities from the review's grid. All of it shares one transaction, and a refusal is
// thrown to the caller.
void request_store::answer_referral(qint64 serial, const cartable_context& context, const referral_answer& answer,
                                    const std::vector<request_line>& lines,
                                    const documents::document_identity& loaded) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const referred_kind& kind = kind_.referral;
    const reply_actor who_answers{company, ctx_.user_serial, ctx_.user_name, ctx_.today};
    db::transaction tx(c);
    // The answer is refused unless the referral is open to this user: the lines below are
    // rewritten by no one else.
    send_referral_answer(c, who_answers, kind, serial, context, answer);
    // An answer with both marks set, or with neither, is sent and audited but leaves the request
    // as it is.
    if (answer.ok && !answer.not_ok) {
        // The lines are written again from the review's grid: only over the request it showed.
        if (loaded.serial != serial || !documents::identity_holds(c, kind_.document, company, loaded))
            throw refusal(documents::changed_by_others_text);
        // The attributes of the stored lines are kept: the review shows and changes only the
        // approved quantities.
        std::vector<request_line> stored;
        // Must be read before the lines are deleted below, as the attributes would otherwise be
        // lost. The inner `loaded` is this fresh read and hides the identity passed in.
        if (auto loaded = load(serial)) stored = loaded->request.lines;
        // The answer's text becomes the approval remark, and the answering user the approver, by
        // name with the code left empty.
        c.exec(db::named(c,
                         u"UPDATE %1 SET {attach_ok} = ?, {tayid} = 1, {tayid_date} = ?, "
                         "{person_ok} = '', {name_person_ok} = ? WHERE {company} = ? AND {serial} = ?")
                   .arg(db::quoted(c, kind_.document.header_table)),
               {text(answer.text), ctx_.today, text(ctx_.user_name), company, serial});
        c.exec(db::named(c, u"DELETE FROM %1 WHERE {company} = ? AND {serial} = ?")
                   .arg(db::quoted(c, kind_.document.lines_table)),
               {company, serial});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            request_line l = lines[i];
            if (l.part.trimmed().isEmpty()) continue;
            // Numbers follow the grid position, counted from 1, and skipped rows leave a gap: with
            // the second of three rows blank, the lines are stored as 1 and 3.
            l.radif = qint64(i + 1);
            // Whatever attributes the grid row carries are dropped first. They are filled in again
            // just when the stored line at the same position has the same item, so a line does not
            // inherit the attributes of another item.
            l.dish.clear();
            l.dish_serial.clear();
            // The review shows one grid row per stored line in line-number order, so grid row i is
            // the i-th stored line whatever gaps its numbering had.
            if (i < stored.size() && stored[i].part.trimmed() == l.part.trimmed()) {
                l.dish = stored[i].dish;
                l.dish_serial = stored[i].dish_serial;
            }
            insert_line(serial, l);
        }
    }
    if (kind_.answer_logs_action)
        log_document_action(c, ctx_.user_name, company, serial, kind_.action_log_approval, documents::amal::store);
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    // Written for a yes and a no alike; the entry names the referral and its sender.
    documents::write_document_audit(c, kind_.document, who, QStringLiteral("پاسخ"),
                                    QLatin1Char(' ') + kind.words + kind.audit_serial(context.sanad) +
                                        QStringLiteral(" ارسال شده از ") + context.faras.trimmed() + kind.audit_tail);
    tx.commit();
}

}  // namespace documents
