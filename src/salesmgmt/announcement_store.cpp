/*
 * Checks, reads, saves, deletes and searches announcements, each stored as item rows of one table
 * that repeat the header values; the kind picks the table. A write asks for the right first, then
 * opens a transaction, takes the numbering lock, changes the rows, adds an activity row and
 * commits. A new announcement gets the last serial plus one, and a delete moves every later serial
 * down by one. A serial alone therefore does not name an announcement for long, and the save, the
 * delete and the in-place check start from the identity taken at reading. The activity texts are
 * also data, since the in-place check reads deleted serials back out of them.
 */
#include "salesmgmt/announcement_store.h"

#include "documents/document_numbering.h"
#include "library/refusal.h"

#include "library/jalali_calendar.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace salesmgmt {

namespace {

// The kinds the identities of announcements are read by and whose locks their writes take: rows
// of one table that share a serial, without lines of their own.
const documents::document_kind& identity_kind(announcement_kind k) {
    auto make = [](announcement_kind of) {
        documents::document_kind kind;
        kind.name = announcement_table(of);
        kind.header_table = announcement_table(of);
        return kind;
    };
    // Built once on first use and kept until the program ends, so the reference handed out stays
    // valid for callers that hold it through a whole transaction.
    static const documents::document_kind price = make(announcement_kind::price);
    static const documents::document_kind base_price = make(announcement_kind::base_price);
    static const documents::document_kind discount = make(announcement_kind::discount);
    return k == announcement_kind::price ? price : k == announcement_kind::base_price ? base_price : discount;
}

bool is_discount(announcement_kind k) {
    return k == announcement_kind::discount;
}

// Three spellings count as no date: empty or only spaces, the calendar's own empty constant, and a
// slash skeleton without a year. The constant is compared untrimmed because it may itself hold
// spaces.
bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date || d.trimmed() == QLatin1String("/  /");
}

// A typed number: group separators dropped, empty = 0; nullopt when the text is no number.
std::optional<core::quantity> number_of(const QString& text) {
    // Both the Latin comma and the Arabic thousands separator (U+066C) go before parsing, so
    // "1,250" is read as 1250.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0x066C));
    if (t.isEmpty()) return core::quantity();
    return core::quantity::parse(t);
}

// Text that is no number counts as 0 here, the same as a blank cell. Where that difference
// matters, call number_of and look at the nullopt.
core::quantity number_or_zero(const QString& text) {
    return number_of(text).value_or(core::quantity());
}

// The nearest whole number, halves to the even neighbour.
qint64 whole(core::quantity q) {
    // A quantity is held as a count of units, `one` of them to a whole, so dividing by `one` gives
    // the whole number. A tie goes to the even side: 2.5 gives 2 and 3.5 gives 4.
    qint64 out = 0;
    core::detail::divide_rounded(__int128(q.units()), core::quantity::one, core::rounding::half_even, out);
    return out;
}

// A percentage to the nearest hundredth, as stored text.
QString percent_text(const QString& text) {
    // The units are divided by a hundredth's worth of units, rounded, and multiplied back. A value
    // of 1234.5 hundredths is a tie, goes to the even 1234 and is stored as 12.34.
    const core::quantity q = number_or_zero(text);
    qint64 hundredths = 0;
    core::detail::divide_rounded(__int128(q.units()), core::quantity::one / 100, core::rounding::half_even,
                                 hundredths);
    return core::quantity::from_units(hundredths * (core::quantity::one / 100)).format(-1, false);
}

// Gives every blank spelling the same stored form, so the date columns never hold a mixture of
// empty texts and slash skeletons.
QString date_or_empty(const QString& d) {
    return blank_date(d) ? empty_jalali_date : d.trimmed();
}

const QString row_fault_head = QStringLiteral("خطا در خط ");

// A text for a column that keeps the empty text, never null.
QVariant text_value(const QString& t) {
    // In Qt a default QString is null while a literal "" is empty but not null; the swap keeps the
    // two from reaching the column as different values.
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

}  // namespace

// The name goes through the dialect's quoting into each statement and also names the document
// kind, so both follow from this one switch. A value outside the enum gives an empty name.
QString announcement_table(announcement_kind k) {
    switch (k) {
    case announcement_kind::price:
        return QStringLiteral("sale_price");
    case announcement_kind::base_price:
        return QStringLiteral("sale_price_base");
    case announcement_kind::discount:
        return QStringLiteral("sale_takhfif");
    }
    return {};
}

// The serial has to stay last, with nothing after it: changed_in_place cuts off the text before it
// and parses the rest as a number. The words before it also tell the kinds apart in the shared
// activity table, so rewording them would stop rows already written from being found.
QString announcement_activity_text(announcement_kind k, qint64 serial) {
    switch (k) {
    case announcement_kind::price:
        return QStringLiteral(" اعلاميه فروش محصولات شماره سريال ") + QString::number(serial);
    case announcement_kind::base_price:
        return QStringLiteral(" اعلاميه قيمت پايه محصولات شماره سريال ") + QString::number(serial);
    case announcement_kind::discount:
        return QStringLiteral(" اعلاميه تخفيف محصولات به شماره سريال ") + QString::number(serial);
    }
    return {};
}

// Stops at the first fault and returns nullopt when there is none. A fault carries its text, the
// name of the control concerned and a row index, which is -1 when no single row is to blame. The
// save methods do not call this check, so it has to run before them.
std::optional<announcement_fault> check_announcement(announcement_kind k, const announcement& a) {
    if (a.lines.empty())
        return announcement_fault{is_discount(k) ? QStringLiteral("ليست کالاها وارد نشده است ")
                                                 : QStringLiteral(" کالا وارد نشده است "),
                                  QStringLiteral("SSDBGrid1"), -1};
    if (blank_date(a.date))
        return announcement_fault{QStringLiteral(" تاريخ وارد نشده است .... "), QStringLiteral("MDATE"), -1};
    for (int i = 0; i < int(a.lines.size()); ++i) {
        const announcement_line& l = a.lines[std::size_t(i)];
        // A line's own row counts from 1 and the index from 0: row 3 gives index 2, and the
        // message says 3 again. A line without a row number falls back on its place in the list.
        const int at = l.row > 0 ? l.row - 1 : i;
        auto fault = [&](const QString& text) {
            return announcement_fault{row_fault_head + QString::number(at + 1) + QLatin1Char('\r') + text,
                                      QStringLiteral("SSDBGrid1"), at};
        };
        // The date check names its own fault; it is shown without the row's heading.
        auto date_fault = [&](const QString& d) -> std::optional<announcement_fault> {
            // A blank date passes, because both ends of a line's period may be left open.
            if (blank_date(d)) return std::nullopt;
            const QString e = jalali_date_error(d.trimmed());
            if (e.isEmpty()) return std::nullopt;
            return announcement_fault{e, QStringLiteral("SSDBGrid1"), at};
        };
        const auto fee = number_of(l.fee);
        if (is_discount(k)) {
            const auto darsad = number_of(l.darsad);
            // Blank, zero and unreadable text all count as not entered, so a cell holding 0 beside
            // a filled percentage is no conflict.
            const bool has_fee = fee && !fee->is_zero();
            const bool has_percent = darsad && !darsad->is_zero();
            // Exactly 100 passes. The typed value is compared before percent_text rounds it, so
            // anything above 100, however little, is refused.
            if (darsad && *darsad > *core::quantity::from_whole(100))
                return fault(QStringLiteral(" درصد تخفيف نبايد از 100 بيشتر باشد . "));
            // Together with the next test this leaves exactly one of the two filled: an amount or
            // a percentage.
            if (has_fee && has_percent) return fault(QStringLiteral(" مبلغ تخفيف و درصد تخفيف هر دو وارد شده است . "));
            if (!has_fee && !has_percent)
                return fault(QStringLiteral(" مبلغ تخفيف و درصد تخفيف هيچکدام وارد نشده است . "));
            // For discounts the item is checked after the amounts, so an entirely blank row is
            // reported for its missing amount and percentage, not for its missing item.
            if (l.part.trimmed().isEmpty()) return fault(QStringLiteral(" کالا وارد نشده است . "));
        } else {
            if (l.part.trimmed().isEmpty()) return fault(QStringLiteral(" کالا وارد نشده است . "));
            // The fee is stored as a whole number, so one that rounds to 0 is refused as well: 0.4
            // and 0.5 both become 0, while 0.6 becomes 1 and passes.
            if (!fee || fee->is_zero() || whole(*fee) == 0) return fault(QStringLiteral(" في وارد نشده است . "));
        }
        // The dates are checked one by one before the order test below, which compares plain text
        // and would mean nothing for a malformed date.
        if (auto f = date_fault(l.date1)) return f;
        if (auto f = date_fault(l.date2)) return f;
        // Dates compare as texts: a start date with a blank end date is greater than the end.
        const QString d1 = l.date1.trimmed() == QLatin1String("/  /") ? QString() : l.date1;
        const QString d2 = l.date2.trimmed() == QLatin1String("/  /") ? QString() : l.date2;
        // Equal dates pass, and so does a blank start with any end.
        if (!blank_date(d1) && d1.trimmed() > (blank_date(d2) ? QString() : d2.trimmed()))
            return fault(QStringLiteral(" تاريخ ابتدا از تاريخ انتها نبايد بزرگتر باشد . "));
        // A blank end counts as 0, not as no limit: from 10 with a blank end is refused, while a
        // blank start up to 50, or both blank, passes.
        if (number_or_zero(l.quantity2) < number_or_zero(l.quantity1))
            return fault(QStringLiteral(" تعداد ابتدا از تعداد انتها نبايد بزرگتر باشد . "));
        // The amount range follows the same rule as the quantities and exists for discounts alone.
        if (is_discount(k) && number_or_zero(l.money2) < number_or_zero(l.money1))
            return fault(QStringLiteral(" مبلغ ابتدا از مبلغ انتها نبايد بزرگتر باشد . "));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

std::optional<qint64> announcement_store::first_serial() {
    const auto& d = c_.sql();
    const QVariant v = c_.scalar(QStringLiteral("SELECT min(%1) FROM %2 WHERE %3 = ?")
                                     .arg(d.quote(QStringLiteral("serial")), d.quote(announcement_table(kind_)),
                                          d.quote(QStringLiteral("company"))),
                                 {company_});
    // An aggregate over no rows still returns one row holding NULL, so a null value here means the
    // company has no announcement of this kind.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toLongLong();
}

// Navigation uses this, and so does save_new to find the next number; there it must be called
// under the numbering lock.
std::optional<qint64> announcement_store::last_serial() {
    const auto& d = c_.sql();
    const QVariant v = c_.scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 = ?")
                                     .arg(d.quote(QStringLiteral("serial")), d.quote(announcement_table(kind_)),
                                          d.quote(QStringLiteral("company"))),
                                 {company_});
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toLongLong();
}

// Takes the smallest serial above the given one instead of adding one, so the given serial need
// not exist any more. At the last announcement the result is nullopt.
std::optional<qint64> announcement_store::next_serial(qint64 after) {
    const auto& d = c_.sql();
    const QVariant v = c_.scalar(QStringLiteral("SELECT min(%1) FROM %2 WHERE %3 = ? AND %1 > ?")
                                     .arg(d.quote(QStringLiteral("serial")), d.quote(announcement_table(kind_)),
                                          d.quote(QStringLiteral("company"))),
                                 {company_, after});
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toLongLong();
}

// The mirror of next_serial: the largest serial below the given one, and nullopt when nothing
// stands before it.
std::optional<qint64> announcement_store::previous_serial(qint64 before) {
    const auto& d = c_.sql();
    const QVariant v = c_.scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 = ? AND %1 < ?")
                                     .arg(d.quote(QStringLiteral("serial")), d.quote(announcement_table(kind_)),
                                          d.quote(QStringLiteral("company"))),
                                 {company_, before});
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toLongLong();
}

// The query selects the constant 1, so a valid value means a row was found; one row is enough,
// however many items the announcement has.
bool announcement_store::exists(qint64 serial) {
    const auto& d = c_.sql();
    return c_.scalar(d.limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                 .arg(d.quote(announcement_table(kind_)), d.quote(QStringLiteral("company")),
                                      d.quote(QStringLiteral("serial"))),
                             1),
                     {company_, serial})
        .isValid();
}

// The caller keeps the result beside what it read and hands it back to save_existing, remove or
// changed_in_place, which use it to tell whether the announcement is still the same.
documents::document_identity announcement_store::identity(qint64 serial) {
    return documents::read_document_identity(c_, identity_kind(kind_), company_, serial);
}

// Reads the header from the first row and the item lines with a second query. Without any row
// under the serial the result is nullopt and `id` is left untouched; `id` may be null when the
// caller needs no identity.
std::optional<announcement> announcement_store::read(qint64 serial, documents::document_identity* id) {
    const auto& d = c_.sql();
    const db::quoter q(d);
    QStringList cols = {QStringLiteral("r.%1").arg(q("date")),     QStringLiteral("r.%1").arg(q("person")),
                        QStringLiteral("r.%1").arg(q("person_sale")), QStringLiteral("r.%1").arg(q("batel")),
                        QStringLiteral("r.%1").arg(q("fori")),     QStringLiteral("r.%1").arg(q("part")),
                        QStringLiteral("s.%1").arg(q("name")),     QStringLiteral("r.%1").arg(q("fee")),
                        QStringLiteral("r.%1").arg(q("date1")),    QStringLiteral("r.%1").arg(q("date2")),
                        QStringLiteral("r.%1").arg(q("quantity1")), QStringLiteral("r.%1").arg(q("quantity2"))};
    // The tables differ in these columns, so naming one of the other kind would make the query
    // fail. insert_rows makes the same split, and the two must change together.
    if (is_discount(kind_))
        cols << QStringLiteral("r.%1").arg(q("darsad")) << QStringLiteral("r.%1").arg(q("money1"))
             << QStringLiteral("r.%1").arg(q("money2")) << QStringLiteral("r.%1").arg(q("nobat"));
    else
        cols << QStringLiteral("r.%1").arg(q("onvan")) << QStringLiteral("r.%1").arg(q("tasviyeh"));
    // Header values come from any row; the item rows need their item (an item removed from the
    // item master is no longer shown).
    db::row_set head = c_.query(d.limit(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY %4")
                                            .arg(d.quote(announcement_table(kind_)), q("company"), q("serial"),
                                                 q("radif")),
                                        1),
                                {company_, serial});
    // Only a missing header row means there is no announcement. If all its items have left the
    // item master, the header still comes back, with an empty list of lines.
    if (head.empty()) return std::nullopt;
    head.move_first();
    announcement a;
    a.serial = serial;
    a.date = head.text(QStringLiteral("date"));
    a.person = head.text(QStringLiteral("person")).trimmed();
    a.person_sale = head.text(QStringLiteral("person_sale")).trimmed();
    // The names come from the persons file itself, not from the screen's lists: a buyer made
    // inactive or a former agent still shows, and a save keeps his code.
    auto name_of = [&](const QString& code) {
        if (code.isEmpty()) return QString();
        const db::row_set p = c_.query(db::named(d, u"SELECT trim(coalesce({family}, '')) || ' ' || "
                                                    u"trim(coalesce({name}, '')) || ' ' || trim(coalesce({laghab}, '')) "
                                                    u"AS {name} FROM {file_person} WHERE {company} = ? AND {serial} = ?"),
                                       {company_, code});
        // Blank name parts leave double spaces behind the joins, and simplified removes them: "A",
        // blank and "B" join to "A  B" and come out as "A B". An unknown code gives an empty name
        // while the code itself stays in the announcement.
        return p.empty() ? QString() : p.value_at(0, QStringLiteral("name")).toString().simplified();
    };
    a.person_name = name_of(a.person);
    a.person_sale_name = name_of(a.person_sale);
    a.batel = head.integer(QStringLiteral("batel")) != 0;
    a.fori = head.integer(QStringLiteral("fori")) != 0;
    if (!is_discount(kind_)) {
        a.onvan = head.text(QStringLiteral("onvan")).trimmed();
        a.tasviyeh = head.text(QStringLiteral("tasviyeh")).trimmed();
    }
    db::row_set r = c_.query(db::named(d,
                                       u"SELECT %1 FROM %2 r JOIN {stock_part} s ON s.{number} = r.{part} AND "
                                       u"s.{company} = r.{company} WHERE r.{company} = ? AND r.{serial} = ? "
                                       u"ORDER BY r.{radif}")
                                 .arg(cols.join(QStringLiteral(", ")), d.quote(announcement_table(kind_))),
                             {company_, serial});
    // NULL and zero both become blank text, so unused cells look empty. The way back agrees, since
    // number_or_zero turns a blank into 0 on saving.
    auto num = [&r](const char* col, int places) {
        const core::quantity v = core::quantity::from_db(r.value(QLatin1String(col))).value_or(core::quantity());
        return v.is_zero() ? QString() : v.format(places, false);
    };
    for (r.move_first(); !r.eof(); r.move_next()) {
        announcement_line l;
        l.part = r.text(QStringLiteral("part")).trimmed();
        l.name = r.text(QStringLiteral("name")).trimmed();
        l.fee = num("fee", 0);
        l.date1 = r.text(QStringLiteral("date1"));
        l.date2 = r.text(QStringLiteral("date2"));
        l.quantity1 = num("quantity1", 0);
        l.quantity2 = num("quantity2", 0);
        if (is_discount(kind_)) {
            l.darsad = num("darsad", -1);
            l.money1 = num("money1", 0);
            l.money2 = num("money2", 0);
            l.nobat = r.text(QStringLiteral("nobat")).trimmed();
        }
        a.lines.push_back(l);
    }
    if (id) *id = identity(serial);
    return a;
}

// Opens no transaction of its own: it relies on the caller holding one together with the numbering
// lock. Every row gets the full header, because read takes it from one row and search takes the
// maximum over all of them.
void announcement_store::insert_rows(const announcement& a, qint64 serial) {
    const auto& d = c_.sql();
    QStringList cols = {QStringLiteral("company"),   QStringLiteral("serial"),    QStringLiteral("radif"),
                        QStringLiteral("date"),      QStringLiteral("person"),    QStringLiteral("person_sale"),
                        QStringLiteral("batel"),     QStringLiteral("fori"),      QStringLiteral("part"),
                        QStringLiteral("fee"),       QStringLiteral("date1"),     QStringLiteral("date2"),
                        QStringLiteral("quantity1"), QStringLiteral("quantity2")};
    // These extra columns must stand in the same order as the values pushed for them in the loop
    // below, as the marks are filled by position.
    if (is_discount(kind_))
        cols << QStringLiteral("darsad") << QStringLiteral("money1") << QStringLiteral("money2")
             << QStringLiteral("nobat");
    else
        cols << QStringLiteral("onvan") << QStringLiteral("tasviyeh");
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    // Prepared once and run again for each line with fresh values.
    db::statement ins(c_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(d.quote(announcement_table(kind_)), d.quote_list(cols),
                                   marks.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        const announcement_line& l = a.lines[i];
        if (l.part.trimmed().isEmpty()) continue;
        // The values follow the order of `cols` exactly. Fee and quantities are rounded to whole
        // numbers here, which is why the check tests the rounded fee.
        db::binds b{company_,
                    serial,
                    qint64(l.row > 0 ? l.row : int(i) + 1),
                    text_value(a.date),
                    text_value(a.person.trimmed()),
                    text_value(a.person_sale.trimmed()),
                    a.batel ? 1 : 0,
                    a.fori ? 1 : 0,
                    text_value(l.part.trimmed()),
                    whole(number_or_zero(l.fee)),
                    date_or_empty(l.date1),
                    date_or_empty(l.date2),
                    whole(number_or_zero(l.quantity1)),
                    whole(number_or_zero(l.quantity2))};
        if (is_discount(kind_)) {
            b.push_back(percent_text(l.darsad));
            b.push_back(whole(number_or_zero(l.money1)));
            b.push_back(whole(number_or_zero(l.money2)));
            b.push_back(text_value(l.nobat.trimmed()));
        } else {
            b.push_back(text_value(a.onvan.trimmed()));
            b.push_back(text_value(a.tasviyeh.trimmed()));
        }
        ins.exec(b);
    }
}

// Takes the time from the server, so entries made on different workstations follow one clock. It
// opens no transaction, so inside a caller's transaction the entry stands or falls with the change
// it describes.
void log_sales_activity(db::connection& c, int company, const activity_user& u, const QString& amal,
                        const QString& attach) {
    const auto& d = c.sql();
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote(QStringLiteral("sale_carbar_control")),
                    d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                  QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
           {server_now_jalali(c), u.serial, u.name, amal, attach, company});
}

void announcement_store::log(const activity_user& u, const QString& action, qint64 serial) {
    log_sales_activity(c_, company_, u, action, announcement_activity_text(kind_, serial));
}

// The right is checked before anything is opened or locked. The returned serial is the one really
// given, which the caller can't know beforehand.
qint64 announcement_store::save_new(const announcement& a, const activity_user& u) {
    rights_.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    db::transaction t(c_);
    // Two users adding announcements at once take their serials one after the other, and no
    // delete renumbers in between.
    documents::lock_document_serials(c_, identity_kind(kind_), company_);
    // Read after the lock is taken; read earlier, two users could both see 17 as the last and both
    // write 18. The first announcement of a company gets 1.
    const qint64 serial = last_serial().value_or(0) + 1;
    insert_rows(a, serial);
    log(u, QStringLiteral("درج"), serial);
    t.commit();
    return serial;
}

// Returns the serial the announcement was saved under, which may be lower than the loaded one, or
// nullopt with nothing written when it is no longer what the user read.
std::optional<qint64> announcement_store::save_existing(const announcement& a, const activity_user& u,
                                                        const documents::document_identity& loaded) {
    rights_.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    const auto& d = c_.sql();
    const documents::document_kind& kind = identity_kind(kind_);
    db::transaction t(c_);
    // Found under the numbering lock: a delete under way ends first, so the announcement is looked
    // for where that delete left it, never where it stood before.
    documents::lock_document_serials(c_, kind, company_);
    // Deletes made since the reading may have moved the announcement: loaded as 12, it stands at
    // 11 after 5 was deleted. The identity is then tested at the new place, so another
    // announcement now under 12 is not overwritten.
    const documents::document_identity now = documents::follow_moves(c_, kind, company_, loaded);
    if (!documents::identity_holds(c_, kind, company_, now)) {
        t.rollback();
        return std::nullopt;
    }
    // All old rows go and the lines on hand are written anew, so lines the user removed disappear
    // and no row has to be matched with its earlier self.
    c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(d.quote(announcement_table(kind_)), d.quote(QStringLiteral("company")),
                     d.quote(QStringLiteral("serial"))),
            {company_, now.serial});
    insert_rows(a, now.serial);
    log(u, QStringLiteral("بروزآوري"), now.serial);
    t.commit();
    return now.serial;
}

// The first ten characters of the server's time are its date. changed_in_place takes such a day as
// `read_on`, so both sides of its comparison come from the server's clock.
QString announcement_store::server_day() {
    return server_now_jalali(c_).left(10);
}

// Gives the identity as it is now when the same announcement still stands under the loaded serial,
// even with changed contents. The result is nullopt when nothing was loaded, when the serial is
// empty now, or when a delete may have put another announcement there.
std::optional<documents::document_identity> announcement_store::changed_in_place(
    const documents::document_identity& loaded, const QString& read_on) {
    if (!loaded.stored()) return std::nullopt;
    db::transaction t(c_);
    documents::lock_document_serials(c_, identity_kind(kind_), company_);
    const documents::document_identity now = identity(loaded.serial);
    if (!now.stored()) return std::nullopt;
    // Only a delete moves announcements, and every delete writes its activity row with the serial
    // it deleted in its own transaction. A delete of this serial or a lower one since the day of the
    // reading may have moved another announcement under the serial; a delete of a later one moves
    // nothing below it.
    const QString head = announcement_activity_text(kind_, 0).chopped(1);
    // The head is the activity text for serial 0 without its final digit, so the pattern finds
    // deletes of this kind alone. A bare day sorts before any time on that day, so deletes made on
    // the day of the reading are included, even those made before it.
    const db::row_set deletes =
        c_.query(db::named(c_.sql(), u"SELECT {attach} FROM {sale_carbar_control} WHERE {company} = ? AND {amal} = ?"
                                     u" AND {datetime} >= ? AND {attach} LIKE ?"),
                 {company_, QStringLiteral("حذف"), read_on.trimmed().left(10), head + QLatin1Char('%')});
    for (int i = 0; i < deletes.record_count(); ++i) {
        bool whole = false;
        const qint64 deleted = deletes.value_at(i, 0).toString().mid(head.size()).trimmed().toLongLong(&whole);
        // With 12 loaded, a delete of 5 or 12 ends the check and a delete of 20 does not matter. A
        // serial that can't be read counts as one that may have moved it. `whole` here is the
        // parse flag and hides the rounding function of that name.
        if (!whole || deleted <= loaded.serial) return std::nullopt;
    }
    t.commit();
    return now;
}

// Returns the serial the announcement had when it was deleted, which may differ from the loaded
// one. Where save_existing answers nullopt for a changed announcement, this throws a refusal with
// the text for the user.
qint64 announcement_store::remove(const documents::document_identity& loaded, const activity_user& u) {
    rights_.require(QStringLiteral("MENU_SALE_DELETEABLE"));
    const auto& d = c_.sql();
    const QString table = d.quote(announcement_table(kind_));
    const QString company = d.quote(QStringLiteral("company"));
    const QString ser = d.quote(QStringLiteral("serial"));
    const documents::document_kind& kind = identity_kind(kind_);
    db::transaction t(c_);
    documents::lock_document_serials(c_, kind, company_);
    const documents::document_identity now = documents::follow_moves(c_, kind, company_, loaded);
    if (!documents::identity_holds(c_, kind, company_, now)) throw refusal(documents::changed_by_others_text);
    c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, company, ser), {company_, now.serial});
    // Closes the gap: after deleting 5 out of 1 to 8, the old 6, 7 and 8 become 5, 6 and 7. It
    // must follow the delete, because shifting first would put the old 6 under 5 and the delete
    // would take both.
    c_.exec(QStringLiteral("UPDATE %1 SET %3 = %3 - 1 WHERE %2 = ? AND %3 > ?").arg(table, company, ser),
            {company_, now.serial});
    // Written with the serial at the time of the delete, not the loaded one, since
    // changed_in_place compares this number with serials as they stood then.
    log(u, QStringLiteral("حذف"), now.serial);
    t.commit();
    return now.serial;
}

// Blank texts, blank dates, zero serials and unticked boxes set no condition, so an empty filter
// lists every announcement of the company.
db::row_set announcement_store::search(const search_filter& f) {
    const auto& d = c_.sql();
    const db::quoter q(d);
    QString where = QStringLiteral("%1 = ?").arg(q("company"));
    db::binds b{company_};
    // Adds a condition and its value together, which keeps the marks and the binds in the same
    // order.
    auto add = [&](const QString& cond, const QVariant& v) {
        where += QStringLiteral(" AND ") + cond;
        b.push_back(v);
    };
    if (!f.person_sale.trimmed().isEmpty()) add(QStringLiteral("%1 = ?").arg(q("person_sale")), f.person_sale.trimmed());
    if (!f.person.trimmed().isEmpty()) add(QStringLiteral("%1 = ?").arg(q("person")), f.person.trimmed());
    // A ticked box narrows the list to marked announcements; an unticked one shows marked and
    // unmarked alike.
    if (f.fori) where += QStringLiteral(" AND %1 = 1").arg(q("fori"));
    if (f.batel) where += QStringLiteral(" AND %1 = 1").arg(q("batel"));
    if (!blank_date(f.date_from)) add(QStringLiteral("%1 >= ?").arg(q("date")), f.date_from.trimmed());
    if (!blank_date(f.date_to)) add(QStringLiteral("%1 <= ?").arg(q("date")), f.date_to.trimmed());
    if (f.serial_from != 0) add(QStringLiteral("%1 >= ?").arg(q("serial")), f.serial_from);
    if (f.serial_to != 0) add(QStringLiteral("%1 <= ?").arg(q("serial")), f.serial_to);
    // Each use puts one more mark for the company into the statement, and the outer coalesce turns
    // a person who is not found into an empty name instead of NULL.
    auto name_of = [&](const char* code_col) {
        return db::named(
                   d,
                   u"coalesce((SELECT trim(coalesce(p.{family}, '')) || ' ' || trim(coalesce(p.{name}, '')) || ' ' || "
                   u"trim(coalesce(p.{laghab}, '')) FROM {file_person} p WHERE p.{company} = ? AND p.{serial} = h.%1), "
                   u"'')")
            .arg(q(code_col));
    };
    // One line per announcement; its header values are the same on every row.
    const QString sql =
        db::named(d,
                  u"SELECT h.{serial} AS serial, h.{date} AS date, %1 AS person_name, %2 AS person_sale_name FROM"
                  u" (SELECT {serial}, max({date}) AS {date}, max({person}) AS {person}, max({person_sale}) AS "
                  u"{person_sale} FROM %3 WHERE %4 GROUP BY {serial}) h"
                  u" ORDER BY h.{serial}")
            .arg(name_of("person"), name_of("person_sale"), d.quote(announcement_table(kind_)), where);
    // Marks are filled in the order they appear in the text. The two name lookups stand in the
    // select list, ahead of the inner WHERE, so their company values come first.
    db::binds all{company_, company_};
    all.insert(all.end(), b.begin(), b.end());
    return c_.query(sql, all);
}

// Starts from the active items open for sale and narrows them with each filter that is filled in;
// all of them must hold together.
db::row_set announcement_store::filtered_items(const item_filter& f) {
    const auto& d = c_.sql();
    const db::quoter q(d);
    QString sql = db::named(
        d, u"SELECT {number}, {name} FROM {stock_part} WHERE {company} = ? AND {active} = 1 AND {active_sale} = 1");
    db::binds b{company_};
    if (!f.tabag.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q("tabag"));
        b.push_back(f.tabag.trimmed());
    }
    if (!f.band.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q("band"));
        b.push_back(f.band.trimmed());
    }
    // A lone "%" would match any number, so it is treated as no filter. Otherwise the text goes to
    // LIKE as typed: "12%" finds numbers that begin with 12, and "12" without a wildcard just that
    // number.
    if (!f.pattern.trimmed().isEmpty() && f.pattern.trimmed() != QLatin1String("%")) {
        sql += QStringLiteral(" AND %1 LIKE ?").arg(q("number"));
        b.push_back(f.pattern.trimmed());
    }
    if (!f.mix.trimmed().isEmpty()) {
        sql += db::named(
            d, u" AND {number} IN (SELECT {part} FROM {stock_part_mix} WHERE {company} = ? AND {serial} = ?)");
        // The subquery has its own company mark, so the company is bound a second time, ahead of
        // the mix serial.
        b.push_back(company_);
        b.push_back(f.mix.trimmed().toLongLong());
    }
    sql += QStringLiteral(" ORDER BY %1").arg(q("number"));
    return c_.query(sql, b);
}

// Uses the same two activity conditions as filtered_items. If they drifted apart, the filters
// could fill rows with items this list does not offer.
db::row_set announcement_store::sellable_items() {
    const auto& d = c_.sql();
    return c_.query(
        db::named(
            d,
            u"SELECT trim({number}) AS {number}, trim({name}) AS {name}, {tabag}, {band}, {unit} FROM {stock_part}"
            u" WHERE {company} = ? AND {active} = 1 AND {active_sale} = 1 ORDER BY {number}"),
        {company_});
}

// DISTINCT folds a person with several matching visitor rows into one. The name parts are selected
// again as f, n and l because databases such as PostgreSQL let a DISTINCT query sort only by
// selected columns.
db::row_set announcement_store::sale_agents() {
    const auto& d = c_.sql();
    return c_.query(db::named(d,
                              u"SELECT DISTINCT p.{serial} AS {serial}, p.{no_person} AS {no_person},"
                              u" trim(coalesce(p.{family}, '')) || ' ' || trim(coalesce(p.{name}, '')) || ' ' || "
                              u"trim(coalesce(p.{laghab}, ''))"
                              u" AS {name}, p.{family} AS f, p.{name} AS n, p.{laghab} AS l"
                              u" FROM {sale_visitor} v JOIN {file_person} p ON p.{serial} = v.{person} AND p.{company} "
                              u"= v.{company} WHERE v.{company} = ? AND v.{no_sanad} = 1"
                              u" ORDER BY f, n, l"),
                    {company_});
}

// A mix has one row per part, so grouping by serial gives one entry per mix, and max picks a
// single name from its rows. The serial is what filtered_items compares with its mix filter.
db::row_set announcement_store::item_mixes() {
    const auto& d = c_.sql();
    const db::quoter q(d);
    return c_.query(QStringLiteral("SELECT %1, max(%2) AS %2 FROM %3 WHERE %4 = ? GROUP BY %1 ORDER BY %1")
                        .arg(q("serial"), q("name"), q("stock_part_mix"), q("company")),
                    {company_});
}

}  // namespace salesmgmt
