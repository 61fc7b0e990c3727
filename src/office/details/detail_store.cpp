/*
 * Reads one office-automation item for display and records the answer a user gives it. The SQL
 * here is limited to the active company, and the detail_kind entry decides which tables, columns
 * and kind codes it uses, so the forms share one code path. The reading methods return an empty
 * result where the kind lacks that part. save() runs in a fixed order: check() refuses bad input,
 * the reply files and the letter draft are read from disk, and then one transaction writes the
 * answer, the message to the sender, the onward referrals, the notes and the files together.
 */
#include "office/details/detail_store.h"

#include <QFile>
#include <stdexcept>
#include <QFileInfo>
#include <QSqlQuery>

#include "documents/referral_check.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "office/office_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace office {

namespace {

// The Persian literals are decoded as UTF-8 explicitly, so the result does not depend on the
// locale.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The width of every answer column (the referral rows, the inbox rows, the answer message).
constexpr qsizetype answer_width = 500;

// One wording for the payslip answer, the plain answer and the answers per file; for the last,
// check() puts the line number in front of it.
QString answer_too_long() {
    return u(" متن پاسخ بيشتر از 500 حرف است ....  ثبت امكان پذير نيست");
}

// A NULL column reads as an empty string, so callers can trim and compare without a case of their
// own.
QString text_of(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// False for an empty path, a folder or a file that is not there. The two callers take false
// differently: store_note() reads it as "no note was made" and returns quietly, while save()
// refuses the answer when the letter draft fails this test.
bool note_file_usable(const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty() || p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'))) return false;
    return QFileInfo(p).isFile();
}

// The item supplies the sanad, inbox and radif that the queries below bind, so one store serves
// one item.
detail_store::detail_store(office_context ctx, const detail_kind& kind, detail_item item)
    : ctx_(std::move(ctx)), kind_(kind), item_(std::move(item)) {}

// Adds one row to the usage log, with amal cut to 20 characters and the text to 500. The
// connection is a parameter so that save() can log on the one that carries its transaction; such a
// row is lost with the answer if the commit is not reached.
void detail_store::usage(db::connection& c, const QString& amal, const QString& attach) {
    c.exec(db::named(c,
                     u"INSERT INTO dabir_carbar_control ({datetime}, serial, name, amal, {attach}, company) "
                     "VALUES (?, ?, ?, ?, ?, ?)"),
           {server_now_jalali(c), ctx_.user_serial, stored_text(ctx_.user_name), amal.left(20),
            stored_text(attach.left(500)), ctx_.company});
}

// For item 125 the text is the phrase, then " 125" with the blank that held_number() puts in
// front, then the sender.
void detail_store::log_seen() {
    if (kind_.seen_phrase.isEmpty()) return;
    usage(*ctx_.conn, u("رويت"), kind_.seen_phrase + held_number(item_.sanad) + u(" ارجاع شده از ") + item_.sender);
}

// Maps each box name to the text it shows. Empty optional both when the kind has no item table and
// when the item row is not found; a row that is found gives an entry for each configured field,
// blank or not.
std::optional<QMap<QString, QString>> detail_store::fields() {
    if (kind_.item_table.isEmpty()) return std::nullopt;
    // Table and column names cannot be bound as parameters, so they are quoted into the text; the
    // values are bound.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE company = ? AND %2 = ?")
                      .arg(db::quoted(*ctx_.conn, kind_.item_table), db::quoted(*ctx_.conn, kind_.item_key));
    db::binds values{ctx_.company, item_.sanad};
    // Kind 0 is a real kind and adds the condition; only a negative one leaves it out.
    if (kind_.item_kind >= 0) {
        sql += QStringLiteral(" AND no_sanad = ?");
        values.push_back(kind_.item_kind);
    }
    QSqlQuery r = ctx_.conn->exec(sql, values);
    if (!r.next()) return std::nullopt;
    db::connection& c = *ctx_.conn;
    // Names are those of the active company: another company's person, centre or project of the
    // same code never shows.
    const int company = ctx_.company;
    // Family, name and title are joined with one blank between them, and an empty part keeps its
    // blank: "A", "" and "B" give "A  B". An empty or unknown code gives an empty string.
    auto person = [&c, company](const QString& code) -> QString {
        if (code.trimmed().isEmpty()) return {};
        QSqlQuery p = c.exec(QStringLiteral("SELECT family, name, laghab FROM file_person WHERE company = ? AND serial = ?"),
                             {company, code.trimmed()});
        if (!p.next()) return {};
        return p.value(0).toString().trimmed() + QLatin1Char(' ') + p.value(1).toString().trimmed() + QLatin1Char(' ') +
               p.value(2).toString().trimmed();
    };
    // Here the table and column names go in unquoted, as they are literals given in the switch
    // below.
    auto named = [&c, company](const char* table, const char* code_column, const char* name_column,
                               const QString& code) -> QString {
        const QString t = code.trimmed();
        bool number = false;
        const double v = t.toDouble(&number);
        if (t.isEmpty() || (number && v == 0)) return {};  // no centre or project: "0", "00", "0.0"
        return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND %3 = ?")
                            .arg(QLatin1String(name_column), QLatin1String(table), QLatin1String(code_column)),
                        {company, t})
            .toString()
            .trimmed();
    };
    QMap<QString, QString> out;
    for (const detail_field& f : kind_.fields) {
        const QString value = text_of(r.value(f.column));
        switch (f.how) {
        case detail_field::lookup::plain:
            // A tick box is brought to "1" or "0": any nonzero integer ticks it, and NULL, blank
            // or non-numeric text leaves it clear.
            out[f.box] = f.check ? (value.trimmed().toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0")) : value.trimmed();
            break;
        case detail_field::lookup::centre: out[f.box] = named("center", "center_code", "center_name", value); break;
        case detail_field::lookup::project: out[f.box] = named("projeh", "projeh_code", "projeh_name", value); break;
        case detail_field::lookup::person: out[f.box] = person(value); break;
        case detail_field::lookup::person_or_text:
            // The fallback column is used only when the code is empty. A code that matches no
            // person shows an empty name, not the fallback.
            out[f.box] = value.trimmed().isEmpty() ? text_of(r.value(f.fallback)).trimmed() : person(value);
            break;
        }
    }
    return out;
}

// Three outcomes: true, false, and no value when the kind names no column, the database lacks that
// column or the user has no row. The column is looked for first because a SELECT on a missing one
// would fail. A NULL right counts as false.
std::optional<bool> detail_store::history_right() {
    if (kind_.right_column.isEmpty() || !ctx_.conn->column_exists(QStringLiteral("dabir_adari"), kind_.right_column))
        return std::nullopt;
    QSqlQuery r = ctx_.conn->exec(
        QStringLiteral("SELECT %1 FROM dabir_adari WHERE company = ? AND name = ?")
            .arg(db::quoted(*ctx_.conn, kind_.right_column)),
        {ctx_.company, ctx_.user()});
    if (!r.next()) return std::nullopt;
    return r.value(0).toLongLong() != 0;
}

// Reads the referral or copy rows first and then, in a second pass, marks those that have a voice
// or signature note. The rows are found by item_.sanad but the notes by note_number, so the caller
// decides under which number the notes are sought.
std::vector<history_row> detail_store::history(const history_source& h, qint64 note_number) {
    // Either pair of date columns lands in positions 2 and 3, so the reading loop does not need to
    // know which one was chosen.
    const QString dates = h.answer_times ? QStringLiteral("zaman_arja, zaman_pasokh") : QStringLiteral("arja_date, return_date");
    QString sql = QStringLiteral("SELECT radif, faras, %1, olaviat, mahal, aghdam, pasokh FROM %2 WHERE company = ? AND "
                                 "daftar_num = ?")
                      .arg(dates, db::quoted(*ctx_.conn, h.table));
    db::binds values{ctx_.company, item_.sanad};
    if (h.kind >= 0) {
        sql += db::named(*ctx_.conn, u" AND {no} = ?");
        values.push_back(h.kind);
    }
    sql += QStringLiteral(" ORDER BY radif");
    std::vector<history_row> out;
    QSqlQuery r = ctx_.conn->exec(sql, values);
    while (r.next()) {
        history_row x;
        x.radif = r.value(0).toInt();
        x.faras = r.value(1).toString().trimmed();
        x.date = r.value(2).toString().trimmed();
        x.return_date = r.value(3).toString().trimmed();
        x.olaviat = r.value(4).toString().trimmed();
        x.arja = r.value(5).toString().trimmed();
        x.aghdam = r.value(6).toString().trimmed();
        x.pasokh = r.value(7).toString().trimmed();
        out.push_back(x);
    }
    // Zero or a negative number means that no marks are wanted; voice and sign then stay as
    // history_row sets them up.
    if (note_number <= 0) return out;
    // The marks: the notes of each answer, stored under the answered row's number.
    for (history_row& x : out) {
        // Runs twice for each row, once per note table. A note row whose data is NULL or zero
        // bytes long does not count, in line with note(), which returns nothing for it. The
        // byte-length function depends on the database.
        auto exists = [&](const char* table) {
            return ctx_.conn
                       ->scalar(db::named(*ctx_.conn,
                                          u"SELECT COUNT(*) FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? "
                                          "AND {no} = ? AND radif = ? AND data IS NOT NULL AND %2 > 0")
                                    .arg(QLatin1String(table), ctx_.conn->kind() == db::backend::postgres
                                                                   ? QStringLiteral("octet_length(data)")
                                                                   : QStringLiteral("length(data)")),
                                {ctx_.company, kind_.note_kind, note_number, h.note_no, x.radif})
                       .toInt() > 0;
        };
        x.voice = exists("data_wav");
        x.sign = exists("data_sign");
    }
    return out;
}

// The list is read through a temporary office_store at each call, and nothing is kept here.
std::vector<recipient> detail_store::recipients() {
    return office_store(ctx_).recipients(kind_.list_kind_text);
}

QStringList detail_store::actions() {
    return office_store(ctx_).standard_texts(5);
}

QStringList detail_store::descriptions() {
    return office_store(ctx_).standard_texts(9);
}

// Lists number, title and path but not the content, which file_data() fetches for a single file.
// The answer of a file stays empty unless the kind refers files with an inbox row.
std::vector<item_file> detail_store::files() {
    std::vector<item_file> out;
    if (kind_.file_kind == 0) return out;
    QString sql = db::named(*ctx_.conn,
                            u"SELECT radif, {attach}, path FROM data_public WHERE company = ? AND no_sanad = ? AND "
                            "sanad = ?");
    db::binds values{ctx_.company, kind_.file_kind, item_.sanad};
    if (kind_.referred_file_kind > 0) {
        // Only the files referred with this very inbox row.
        sql += db::named(*ctx_.conn,
                         u" AND radif IN (SELECT radif FROM dabir_auto_arja_radif WHERE company = ? AND {no} = ? AND "
                         "daftar_num = ? AND inbox = ?)");
        // The subquery's four marks come after the first three, so its values are appended in that
        // same order.
        values.insert(values.end(), {ctx_.company, kind_.referred_file_kind, item_.sanad, item_.inbox});
    }
    sql += QStringLiteral(" ORDER BY radif");
    QSqlQuery r = ctx_.conn->exec(sql, values);
    while (r.next()) out.push_back({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(), {}});
    // The answer belongs to the pair of file and inbox row, so the same file can carry a different
    // answer for each recipient it was referred to.
    if (kind_.referred_file_kind > 0)
        for (item_file& f : out)
            f.answer =
                ctx_.conn
                    ->scalar(db::named(*ctx_.conn,
                                       u"SELECT pasokh FROM dabir_auto_arja_radif WHERE company = ? AND {no} = ? "
                                       "AND daftar_num = ? AND inbox = ? AND radif = ?"),
                             {ctx_.company, kind_.referred_file_kind, item_.sanad, item_.inbox, f.radif})
                    .toString()
                    .trimmed();
    return out;
}

// Unlike files(), this is not narrowed to one inbox row: it lists the reply files stored for the
// item as a whole, including those that earlier answers added through save().
std::vector<item_file> detail_store::reply_files() {
    std::vector<item_file> out;
    if (kind_.reply_file_kind == 0) return out;
    QSqlQuery r = ctx_.conn->exec(db::named(*ctx_.conn,
                                            u"SELECT radif, {attach}, path FROM data_public WHERE company = ? AND "
                                            "no_sanad = ? AND sanad = ? ORDER BY radif"),
                                  {ctx_.company, kind_.reply_file_kind, item_.sanad});
    while (r.next()) out.push_back({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(), {}});
    return out;
}

// The caller passes the data_public kind, so one query serves attached files, reply files and
// payslips. A missing row and an empty document both give no value.
std::optional<std::pair<QByteArray, QString>> detail_store::file_data(int kind, int radif) {
    QSqlQuery r = ctx_.conn->exec(QStringLiteral("SELECT data, path FROM data_public WHERE company = ? AND no_sanad = ? AND "
                                                 "sanad = ? AND radif = ?"),
                                  {ctx_.company, kind, item_.sanad, radif});
    if (!r.next()) return std::nullopt;
    const QByteArray data = r.value(0).toByteArray();
    if (data.isEmpty()) return std::nullopt;
    return std::pair{data, r.value(1).toString().trimmed()};
}

int detail_store::page_count() {
    if (kind_.page_kind == 0) return 0;
    return ctx_.conn
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ?"),
                 {ctx_.company, kind_.page_kind, item_.sanad})
        .toInt();
}

// The returned number is that of the page really read, which can differ from the one asked for.
// With pages 1 to 3, asking for 7 with last_instead gives page 3 and the number 3; without it,
// nothing. A page that exists but has no image gives nothing and is not replaced by the last one.
std::optional<std::pair<int, QByteArray>> detail_store::page(int radif, bool last_instead) {
    if (kind_.page_kind == 0) return std::nullopt;
    auto read = [this](int n) -> std::optional<std::pair<int, QByteArray>> {
        QSqlQuery r = ctx_.conn->exec(QStringLiteral("SELECT radif, picture FROM pictures WHERE company = ? AND no_sanad = ? "
                                                     "AND sanad = ? AND radif = ?"),
                                      {ctx_.company, kind_.page_kind, item_.sanad, n});
        if (!r.next()) return std::nullopt;
        return std::pair{r.value(0).toInt(), r.value(1).toByteArray()};
    };
    auto p = read(radif);
    if (!p && last_instead) {
        // With no pages at all MAX is NULL, which toInt() turns into 0; the second read then finds
        // no row and the result stays empty.
        const int last = ctx_.conn
                             ->scalar(QStringLiteral("SELECT MAX(radif) FROM pictures WHERE company = ? AND no_sanad = ? AND "
                                                     "sanad = ?"),
                                      {ctx_.company, kind_.page_kind, item_.sanad})
                             .toInt();
        p = read(last);
    }
    if (!p || p->second.isEmpty()) return std::nullopt;
    return p;
}

// Reads one voice or signature note. To find what store_note() wrote for this item, pass the
// kind's note_no and the item's radif.
std::optional<QByteArray> detail_store::note(bool voice, int no, int radif) {
    QSqlQuery r = ctx_.conn->exec(db::named(*ctx_.conn,
                                            u"SELECT data FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND "
                                            "{no} = ? AND radif = ?")
                                      .arg(voice ? QStringLiteral("data_wav") : QStringLiteral("data_sign")),
                                  {ctx_.company, kind_.note_kind, item_.sanad, no, radif});
    if (!r.next()) return std::nullopt;
    const QByteArray data = r.value(0).toByteArray();
    if (data.isEmpty()) return std::nullopt;
    return data;
}

// A payslip is a data_public document of kind 14 whose radif is that of the item; the stored path
// is dropped.
std::optional<QByteArray> detail_store::payslip() {
    auto d = file_data(14, item_.radif);
    if (!d) return std::nullopt;
    return d->first;
}

// Takes the row with the lowest radif and looks no further, even when that row is empty. save()
// replaces the rows of kind 11 with a single one, so after a stored draft there is only that one
// to find.
std::optional<QByteArray> detail_store::letter_body() {
    QSqlQuery r = ctx_.conn->exec(
        QStringLiteral("SELECT data FROM data_public WHERE company = ? AND no_sanad = 11 AND sanad = ? ORDER BY radif"),
        {ctx_.company, item_.sanad});
    if (!r.next()) return std::nullopt;
    const QByteArray data = r.value(0).toByteArray();
    if (data.isEmpty()) return std::nullopt;
    return data;
}

// Reads the answer from the inbox row itself, where save() writes it for payslips and other kinds
// alike. A missing row or a NULL answer gives an empty string.
QString detail_store::stored_answer() {
    return ctx_.conn
        ->scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE company = ? AND serial = ?"), {ctx_.company, item_.inbox})
        .toString()
        .trimmed();
}

// Throws a refusal at the first rule broken and writes nothing. The rules depend on the kind: a
// payslip needs only its text, a kind that does not refer onwards stops after the answers, and the
// others go on to reply files and recipients. The length is measured on the trimmed text, as that
// is what gets stored: 500 characters followed by blanks pass, 501 do not.
void detail_store::check(const detail_answer& a) const {
    // The answer columns hold 500 characters: a longer answer is refused, never stored cut short.
    const bool too_long = a.text.trimmed().size() > answer_width;
    // For a payslip an empty text means that it has not been seen yet, hence the different
    // message.
    if (kind_.payslip) {
        if (a.text.isEmpty()) throw refusal(u(" رويت نشده است ....  ثبت امكان پذير نيست"));
        if (too_long) throw refusal(answer_too_long(), QStringLiteral("mpasokh"));
        return;
    }
    if (a.text.isEmpty())
        throw refusal(u(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست") + (kind_.empty_answer_blank ? u(" ") : QString()),
                      QStringLiteral("mpasokh"));
    if (too_long) throw refusal(answer_too_long(), QStringLiteral("mpasokh"));
    for (size_t i = 0; i < a.files.size(); ++i)
        if (a.files[i].first.answer.trimmed().size() > answer_width)
            throw refusal(u("خطا در خط ") + QString::number(i + 1) + QLatin1Char('\r') + answer_too_long(),
                          QStringLiteral("SSDBGrid10"));
    // The checks below concern only kinds that refer onwards.
    if (!kind_.refers_on) return;
    // A cancelled item can still be answered; only sending it on to others is refused.
    if (a.cancelled && !a.rows.empty()) throw refusal(u("سند باطل شده است ....  امکان ارجاع مجدد آن وجود ندارد "));
    auto line = [](size_t i, const QString& text) {
        return u("خطا در خط ") + QString::number(i + 1) + QLatin1Char('\r') + text;
    };
    // Each file is tested in turn for a given path, an existing target, a real file and a
    // description, so the user gets the most specific message. save() reads the contents only once
    // all of this has passed.
    if (kind_.reply_file_kind > 0) {
        for (size_t i = 0; i < a.reply_files.size(); ++i) {
            const QString p = a.reply_files[i].path.trimmed();
            if (p.isEmpty()) throw refusal(line(i, u("  مسير مشخص نشده است ....")), QStringLiteral("SSDBGrid10"));
            // A path that names nothing is wrong; one that names a folder is no file.
            if (!QFileInfo::exists(p))
                throw refusal(line(i, u("  مسير بطور صحيح مشخص نشده است ")), QStringLiteral("SSDBGrid10"));
            if (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/')) || !QFileInfo(p).isFile())
                throw refusal(line(i, u("  لطفا فايلي را مشخص نماييد .... ")), QStringLiteral("SSDBGrid10"));
            if (a.reply_files[i].description.trimmed().isEmpty())
                throw refusal(line(i, u(" توضيحات فايل ارسالي بايد وارد گردد ")));
        }
    }
    // One row without a recipient refuses the whole answer, so the caller must not hand over blank
    // rows.
    for (size_t i = 0; i < a.rows.size(); ++i)
        if (a.rows[i].recipient.trimmed().isEmpty()) throw refusal(line(i, u(" گيرنده بايد وارد گردد ")));
    // The new recipient sees only the files referred with the new inbox row. With none chosen,
    // files() would show that person an empty list.
    if (kind_.referred_file_kind > 0 && !a.rows.empty()) {
        bool chosen = false;
        for (const auto& f : a.files) chosen = chosen || f.second;
        if (!chosen) throw refusal(u(" انتخابي صورت نگرفته است براي ارجاع مجدد بايد رديفي انتخاب گردد "));
    }
}

// Inbox serials are drawn with the company as the only scope set here, and kind and column are
// ignored. Other tables are numbered within the current item and, when kind is not negative,
// within that kind: for item 125 and reply kind 6 the scope is sanad 125 with no_sanad 6.
// data_public names these scope columns differently from the referral tables.
qint64 detail_store::next_number(db::connection& c, const QString& table, int kind, const QString& column) {
    db::serial_key key;
    key.table = table;
    key.company = ctx_.company;
    if (table == u"dabir_inbox") return db::next_serial(c, key);
    key.serial_column = column;
    key.record_column = table == u"data_public" ? QStringLiteral("sanad") : QStringLiteral("daftar_num");
    key.record = item_.sanad;
    if (kind >= 0) {
        key.kind_column = table == u"data_public" ? QStringLiteral("no_sanad") : QStringLiteral("no");
        key.kind = kind;
    }
    return db::next_serial(c, key);
}

// Replaces the voice or signature note of the answered row. It is called inside save()'s
// transaction, and an exception here leaves save() before its commit.
void detail_store::store_note(db::connection& c, bool voice, const QString& path) {
    if (!note_file_usable(path)) return;
    // The client reads its own file; the server is never handed a path.
    // A recorded note that cannot be read fails the answer: the form keeps its files and stays
    // open, instead of committing without the note and deleting the recording.
    QFile f(path.trimmed());
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("note file cannot be opened: " + f.fileName() + ": " + f.errorString()).toStdString());
    const QByteArray data = f.readAll();
    // readAll() hands back whatever it got before a failure, so without this test a half-read
    // recording would be stored as if it were complete.
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(("note file cannot be read: " + f.fileName() + ": " + f.errorString()).toStdString());
    const QString table = voice ? QStringLiteral("data_wav") : QStringLiteral("data_sign");
    // The delete uses the same five key columns that the insert fills, so a second recording takes
    // the place of the first instead of standing beside it.
    c.exec(db::named(c, u"DELETE FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND {no} = ? AND radif = ?")
               .arg(table),
           {ctx_.company, kind_.note_kind, item_.sanad, kind_.note_no, item_.radif});
    c.exec(db::named(c,
                     u"INSERT INTO %1 (company, sanad, no_sanad, {no}, radif, data, path, {attach}) VALUES "
                     "(?, ?, ?, ?, ?, ?, ?, '')")
               .arg(table),
           {ctx_.company, item_.sanad, kind_.note_kind, kind_.note_no, item_.radif, data,
            stored_text(path.trimmed().left(1000))});
}

// Stores the answer with all that follows from it and returns the text as stored, which is trimmed
// and so can differ from a.text. A refusal or a read error before the transaction leaves the
// database untouched; an exception after it has begun skips the commit.
QString detail_store::save(const detail_answer& a) {
    check(a);
    db::connection& c = *ctx_.conn;
    const QString answer = a.text.trimmed();
    // Files are read before anything is written: an unreadable one refuses the whole answer.
    std::vector<attached_file> replies;
    for (const reply_file& r : a.reply_files) replies.push_back(read_attachment(r.path, r.description.trimmed()));
    // A letter draft opened in this form is stored back as the editor left it; when that file can
    // no longer be read the answer is refused, so the edits are not lost behind a committed answer.
    std::optional<QByteArray> body;
    // Without a draft path body stays unset and the stored document is not touched. A file that is
    // readable but empty does set it, and the empty content then replaces the document.
    if (kind_.letter_body && !a.letter_body_path.trimmed().isEmpty()) {
        QFile f(a.letter_body_path.trimmed());
        const bool opened = note_file_usable(a.letter_body_path) && f.open(QIODevice::ReadOnly);
        const QByteArray data = opened ? f.readAll() : QByteArray();
        if (!opened || f.error() != QFileDevice::NoError)
            throw refusal(u(" فايل متن نامه ") + a.letter_body_path.trimmed() +
                          u(" قابل خواندن نيست ....  ثبت امكان پذير نيست "));
        body = data;
    }
    // The clock is read once, so the referral row, the inbox row and the message to the sender
    // carry the same answer time.
    const QString answered_at = server_now_jalali(c).trimmed();
    // The test for an open referral runs inside the transaction, together with the updates that
    // close it.
    db::transaction t(c);
    // Only the user the item went to, or that user's substitute, answers it, and only once.
    documents::require_open_referral(c, ctx_.company, item_.inbox, item_.sanad, kind_.inbox_kind, ctx_.user_name);
    // A payslip has no referral row, no message to the sender and no onward referral: only its
    // inbox row and the usage log are written, with a commit of its own.
    if (kind_.payslip) {
        c.exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = ?, return_date = ?, zaman_pasokh = ?, person_pasokh = ? "
                              "WHERE company = ? AND serial = ?"),
               {stored_text(answer), stored_text(ctx_.today), answered_at, stored_text(ctx_.user_name), ctx_.company, item_.inbox});
        usage(c, kind_.answer_amal, kind_.answer_log + kind_.answer_from + item_.sender);
        t.commit();
        return answer;
    }
    // The answered referral (or copy) row and the inbox row.
    {
        QString sql = QStringLiteral("UPDATE %1 SET pasokh = ?, return_date = ?, zaman_pasokh = ?, person_pasokh = ?")
                          .arg(db::quoted(*ctx_.conn, kind_.answered_table));
        db::binds values{stored_text(answer), stored_text(ctx_.today), answered_at, stored_text(ctx_.user_name)};
        // An item can have been referred to several people; the inbox serial picks out the one row
        // that is being answered.
        sql += QStringLiteral(" WHERE company = ? AND daftar_num = ? AND inbox = ?");
        values.insert(values.end(), {ctx_.company, item_.sanad, item_.inbox});
        // The extra condition ends the statement, so its value must be pushed last.
        if (kind_.answered_kind >= 0) {
            sql += db::named(c, u" AND {no} = ?");
            values.push_back(kind_.answered_kind);
        }
        c.exec(sql, values);
    }
    // The inbox row gets the same four values as the referral row, so stored_answer() and
    // history() show the same text.
    c.exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = ?, return_date = ?, zaman_pasokh = ?, person_pasokh = ? WHERE "
                          "company = ? AND serial = ?"),
           {stored_text(answer), stored_text(ctx_.today), answered_at, stored_text(ctx_.user_name), ctx_.company,
            item_.inbox});
    // The answer message to the sender.
    const QString number = held_number(item_.sanad);
    // Only the register_number and archive namings use this. As an integer, "0045" is shown as 45,
    // and text that is no number is shown as 0.
    const int shown = a.register_number.trimmed().toInt();
    QString message;
    // The item number brings its own leading blank (" 125") but the register number does not
    // ("125"), which matters when a prefix is written for either naming. Workflow remarks are cut
    // to 200 characters.
    switch (kind_.naming) {
    case answer_naming::register_number: message = kind_.answer_prefix + QString::number(shown); break;
    case answer_naming::item_number: message = kind_.answer_prefix + number; break;
    case answer_naming::archive:
        message = kind_.answer_prefix + QString::number(shown) + u(" با عنوان ") + a.title.trimmed() + u(" با موضوع ") +
                  a.subject.trimmed();
        break;
    case answer_naming::workflow: message = kind_.answer_prefix + a.remarks.left(200); break;
    }
    message += u(" پاسخ داده شد ");
    // This is a new inbox row addressed to the sender, with radif 0 and kind '0', and it is marked
    // urgent whatever the priority of the item. The sentence built above goes to aghdam, the
    // answer itself to pasokh2, and pasokh stays empty.
    c.exec(
        db::named(c,
                  u"INSERT INTO dabir_inbox (serial, sanad, radif, {date}, return_date, girandeh, company, {no}, "
                  "pasokh, mozoh, faras, olaviat, aghdam, pasokh2, zaman_arja) VALUES (?, ?, 0, ?, ?, ?, ?, '0', '', "
                  "?, ?, ?, ?, ?, ?)"),
        {next_number(c, QStringLiteral("dabir_inbox"), -1, {}), item_.sanad, stored_text(ctx_.today), empty_date(),
         stored_text(item_.sender), ctx_.company, stored_text(item_.subject.left(100)), stored_text(ctx_.user()),
         urgent_priority(), stored_text(message.left(1000)), stored_text(answer), answered_at});
    // The answers per file.
    if (kind_.referred_file_kind > 0)
        for (const auto& [file, chosen] : a.files)
            c.exec(
                db::named(c,
                          u"UPDATE dabir_auto_arja_radif SET pasokh = ? WHERE company = ? AND {no} = ? AND inbox = ? "
                          "AND daftar_num = ? AND radif = ?"),
                {stored_text(file.answer.trimmed()), ctx_.company, kind_.referred_file_kind, item_.inbox,
                 item_.sanad, file.radif});
    // The referrals onwards.
    if (kind_.refers_on && !kind_.referral_table.isEmpty()) {
        // Each recipient gets a referral row, an inbox row and a log row, plus one row for each
        // chosen file when the kind refers files.
        for (const referral_row& r : a.rows) {
            const QString to = r.recipient.trimmed();
            if (to.isEmpty()) continue;
            const QString action = r.action.trimmed().isEmpty() ? for_information() : r.action.trimmed();
            // This must test r.action, as action already holds the default text and is no longer
            // empty.
            if (kind_.needs_action && r.action.trimmed().isEmpty()) continue;
            const QString priority = r.priority.trimmed().isEmpty() ? normal_priority() : r.priority.trimmed();
            // Both numbers are drawn before either insert, because the two rows refer to each
            // other: the referral row stores the inbox serial and the inbox row stores the
            // referral's radif.
            const qint64 radif = next_number(c, kind_.referral_table, kind_.referral_kind, QStringLiteral("radif"));
            const qint64 inbox = next_number(c, QStringLiteral("dabir_inbox"), -1, {});
            const QString at = server_now_jalali(c).trimmed();
            QString columns = QStringLiteral("radif, daftar_num, arja_date, mahal, return_date, aghdam, pasokh, company, faras, "
                                             "olaviat, inbox, status, zaman_arja");
            // The answer column is the literal '' among the marks, so thirteen columns take twelve
            // bound values. A change to the columns has to be made in all three lists, in the same
            // order.
            QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?");
            // This row holds the recipient cut to 40 characters and the action cut to 100; the
            // inbox row below takes the recipient uncut and up to 1000 characters of the action.
            db::binds values{radif, item_.sanad, stored_text(ctx_.today), to.left(40), empty_date(), action.left(100),
                             ctx_.company, stored_text(ctx_.user_name), priority, inbox, referred_status(), at};
            // Column, mark and value are appended together, so the lists stay in step.
            if (kind_.referral_kind >= 0) {
                columns += QStringLiteral(", \"no\"");
                marks += QStringLiteral(", ?");
                values.push_back(kind_.referral_kind);
            }
            c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(db::quoted(c, kind_.referral_table), columns, marks),
                   values);
            if (kind_.referred_file_kind > 0)
                for (const auto& [file, chosen] : a.files)
                    if (chosen)
                        c.exec(db::named(
                                   c,
                                   u"INSERT INTO dabir_auto_arja_radif (daftar_num, arja_date, company, radif, {no}, "
                                   "pasokh, inbox, status) VALUES (?, ?, ?, ?, ?, '', ?, '')"),
                               {item_.sanad, stored_text(ctx_.today), ctx_.company, file.radif,
                                kind_.referred_file_kind, inbox});
            // The serial is the inbox number already written to the referral row. An answer finds
            // its referral row through that number, so the two must agree.
            c.exec(
                db::named(c,
                          u"INSERT INTO dabir_inbox (serial, sanad, radif, {date}, return_date, girandeh, company, "
                          "{no}, pasokh, mozoh, faras, olaviat, aghdam, status, zaman_arja) VALUES (?, ?, ?, ?, ?, ?, "
                          "?, ?, '', ?, ?, ?, ?, ?, ?)"),
                {inbox, item_.sanad, radif, stored_text(ctx_.today), empty_date(), to, ctx_.company,
                 QString::number(kind_.new_inbox_kind), stored_text(item_.subject.left(100)), stored_text(ctx_.user()),
                 priority, action.left(1000), stored_text(kind_.new_inbox_status), at});
            usage(c, u("ارجاع مجدد"), kind_.referral_log + number + u(" ارجاع مجدد به ") + to);
        }
    }
    // Both notes are optional and are filed under the radif of the answered row, not under that of
    // a new referral.
    store_note(c, true, a.voice_path);
    store_note(c, false, a.sign_path);
    usage(c, kind_.answer_amal, kind_.answer_log + number + kind_.answer_from + item_.sender);
    // The workflow's reply files and the draft's document go with the answer, so that a failure
    // leaves neither half written.
    if (!replies.empty()) {
        qint64 first = 0;
        for (size_t i = 0; i < replies.size(); ++i) {
            // Only the first number is drawn; the rest count up from it. If the first is 4, three
            // files get 4, 5 and 6.
            const qint64 radif = i == 0 ? (first = next_number(c, QStringLiteral("data_public"), kind_.reply_file_kind,
                                                                 QStringLiteral("radif")))
                                        : first + qint64(i);
            c.exec(db::named(c,
                             u"INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, {attach}) VALUES "
                             "(?, ?, ?, ?, ?, ?, ?)"),
                   {ctx_.company, item_.sanad, kind_.reply_file_kind, radif, replies[i].data,
                    stored_text(replies[i].path.left(1000)), stored_text(replies[i].title.left(1000))});
        }
    }
    // Tests whether a draft was read, not whether it has content.
    if (body) {
        // The old rows go first, as letter_body() reads just one row and an older one left at
        // radif 0 would compete with the new.
        c.exec(QStringLiteral("DELETE FROM data_public WHERE company = ? AND no_sanad = 11 AND sanad = ?"),
               {ctx_.company, item_.sanad});
        c.exec(db::named(c,
                         u"INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, {attach}) VALUES "
                         "(?, ?, 11, 0, ?, ?, '')"),
               {ctx_.company, item_.sanad, *body, stored_text(a.letter_body_path.trimmed().left(1000))});
    }
    // Last step on purpose: an exception in any write above leaves the function before this line.
    t.commit();
    return answer;
}

}  // namespace office
