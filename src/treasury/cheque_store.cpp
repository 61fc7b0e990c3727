/*
 * Stores and reads cheque documents, received and issued, whose cheques are the nagad_sanad rows
 * that share a company, a kind and a serial. A change to a stored document compares the identity
 * the screen loaded with the rows as they stand, inside the transaction that then writes, and a
 * refusal thrown on the way leaves before the commit. save replaces the rows of a document as a
 * whole, whereas change_state updates one cheque in place. Both keep the history of received
 * cheques in nagad_sanad_situation, found by serial and cheque number, in step with the rows.
 * Loading and moving between documents add the user's scope to their queries, so a document
 * outside it looks absent.
 */
#include "treasury/cheque_store.h"

#include <algorithm>
#include <map>

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/document_writers.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "library/session_state.h"
#include "library/settings_rows.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_states.h"
#include "treasury/treasury_store_parts.h"

namespace treasury {

namespace {

QString n(const char* s) {
    return QString::fromUtf8(s);
}

const QString cheque_word = QStringLiteral("چک");
const QString moved_by_others = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است ");

// Kind codes of the cheque documents in the tables that refer to them.
struct kind_codes {
    // The same document goes by a different number in each group of tables: `kind` in nagad_sanad
    // and its ordinary settlement links, `link_statement` for links to statements, `action_log` in
    // the log and the pictures. The numbers overlap: 4 is a received cheque in the pictures table
    // but an issued one in nagad_sanad, so a mix-up would reach the other kind's rows.
    int kind, link_statement, action_log, automation, inbox;
};
// Whatever is not the receipt kind gets the payment codes; an unknown kind raises no error here.
kind_codes codes(int kind) {
    return kind == cheque_receipt_kind ? kind_codes{3, 7, 4, 16, 16} : kind_codes{4, 8, 5, 17, 17};
}

// Describes one kind to the shared document routines, which follow, delete, renumber and audit
// documents by it. Another table that stores the serial of a cheque document needs its own entry
// in `references`, or its rows would not be dealt with when a document is deleted.
documents::document_kind declare(int kind) {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    const kind_codes k = codes(kind);
    documents::document_kind d;
    d.name = kind == cheque_receipt_kind ? n("cheque_receipt") : n("cheque_payment");
    d.header_table = n("nagad_sanad");
    // The cheques are the rows of the document itself: no separate lines table.
    d.kind_column = n("no_sanad");
    d.kind_value = k.kind;
    d.line_order_column = n("radif");
    d.update_right = kind == cheque_receipt_kind ? n("right_nagad_sanad_res_check") : n("right_nagad_sanad_pay_check");
    d.delete_right = d.update_right;
    d.audit_table = n("nagad_carbar_control");
    d.action_log_code = k.action_log;
    d.print_plan = kind == cheque_receipt_kind ? n("nagad_sanad_res_check") : n("nagad_sanad_pay_check");
    d.moved_columns = {n("barg")};  // leaf numbers of the same account move down with a delete
    // nagad_sanad_factor stands here twice because the links of one document are stored under two
    // numbers. The insert after the list counts on the first four entries: it puts the state
    // history at index 4, right after nagad_sanad and before the links.
    d.references = {
        {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), k.automation}}, on_delete::remove},
        {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(k.inbox)}}, on_delete::remove},
        {n("nagad_sanad_save"), n("sanad"), {{n("no_sanad"), k.action_log}}, on_delete::remove},
        {n("nagad_sanad"), n("serial"), {{n("no_sanad"), k.kind}}, on_delete::remove},
        {n("nagad_sanad_factor"), n("serial"), {{n("no_sanad"), k.kind}}, on_delete::remove},
        {n("nagad_sanad_factor"), n("serial"), {{n("no_sanad"), k.link_statement}}, on_delete::remove},
        {n("pictures"), n("sanad"), {{n("no_sanad"), k.action_log}}, on_delete::remove},
        // Voucher lines stay; only their link to the document moves.
        {n("hasab_sanad_radif"), n("nagad"), {{n("no_nagad"), k.kind}}, on_delete::unlink},
    };
    // The state history belongs to the received cheques alone.
    if (kind == cheque_receipt_kind)
        d.references.insert(d.references.begin() + 4,
                            serial_reference{n("nagad_sanad_situation"), n("serial"), {}, on_delete::remove});
    return d;
}

// The usage-log text that names a document of the kind.
QString document_words(int kind, qint64 serial) {
    return (kind == cheque_receipt_kind ? n(" سند دريافت چک به شماره ") : n(" سند پرداخت چک به شماره ")) +
           QString::number(serial);
}

// A currency amount as the `money` columns take it: exact decimal text.
QString currency_value(const core::quantity& q) {
    return q.is_zero() ? QStringLiteral("0") : q.format(2, false);
}

// A blank date is stored as empty_date, the same value that rows without a date carry; other text
// passes unchanged, surrounding blanks included.
QString trimmed_or_empty_date(const QString& d) {
    return d.trimmed().isEmpty() ? empty_date : d;
}

db::binds text_values(db::binds values) {
    return texts_not_null(std::move(values));
}

void write(db::connection& c, const QString& sql, const db::binds& values) {
    write_texts_bound(c, sql, values);
}

// The server clock as local wall-clock text, read as a column of a statement that reads other
// values too.
QString server_clock_sql(const db::connection& c) {
    // The two backends have different date functions, but both branches must give the same 19
    // characters, YYYY-MM-DD HH:MM:SS, because server_clock_text cuts the fields out by position.
    return c.kind() == db::backend::sqlite ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')")
                                           : QStringLiteral("to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS')");
}

// The usage-log date and time from the clock text that server_clock_sql read.
QString server_clock_text(db::connection& c, const QString& now) {
    // Text shorter than 19 characters, such as the empty text of a null value, cannot be cut into
    // fields, so the clock is then asked for through the connection. Otherwise the year starts at
    // position 0, the month at 5, the day at 8 and the time at 11.
    if (now.size() < 19) return server_now_jalali(c);
    return jalali_date_time_text(read_date_number(now.mid(0, 4)), read_date_number(now.mid(5, 2)),
                                 read_date_number(now.mid(8, 2)), now.mid(11, 8));
}

// A document's identity after an update of some of its rows: the rows read before, with those of
// the changed cheque (every row when `cheque` is empty) replaced by the rows the update returned.
documents::document_identity identity_after_update(const documents::document_kind& kind, qint64 serial,
                                                   const db::row_set& before, const db::row_set& changed,
                                                   const QString& cheque) {
    // Cells are copied by position, so `before` and `changed` must list the same columns in the
    // same order. A change to the column list of either query has to be made in both.
    const int at_number = before.column_index(QStringLiteral("check_hasab"));
    std::vector<QVector<QVariant>> rows;
    // With cheques 101, 102 and 103 and a change to 102, this loop keeps 101 and 103 and the next
    // one adds 102 as the update returned it. With an empty `cheque` nothing is kept here and the
    // result consists of the returned rows alone.
    for (int i = 0; i < before.record_count(); ++i) {
        if (!cheque.isEmpty() && before.value_at(i, at_number).toString() != cheque) {
            QVector<QVariant> r(int(before.columns().size()));
            for (int k = 0; k < r.size(); ++k) r[k] = before.value_at(i, k);
            rows.push_back(std::move(r));
        }
    }
    for (int i = 0; i < changed.record_count(); ++i) {
        QVector<QVariant> r(int(changed.columns().size()));
        for (int k = 0; k < r.size(); ++k) r[k] = changed.value_at(i, k);
        rows.push_back(std::move(r));
    }
    return documents::identity_from_rows(kind, serial, before.with_rows(std::move(rows)));
}

// A person's name as the persons list shows it: trimmed family, name and title joined by blanks;
// '' for an empty code or a code without its row.
QString person_name_of(db::connection& c, int company, const QString& code) {
    // load and history call this once for each row they read. Most states carry no endorsee, and a
    // blank code returns here without costing a query.
    if (code.trimmed().isEmpty()) return {};
    const db::row_set p = c.query(n("SELECT family, name, laghab FROM file_person WHERE company = ? AND serial = ?"),
                                  {company, code.trimmed()});
    if (p.empty()) return {};
    QStringList parts;
    for (int col = 0; col < 3; ++col) parts << p.value_at(0, col).toString().trimmed();
    return parts.join(QLatin1Char(' ')).trimmed();
}

}  // namespace

// Both descriptions are built on the first call and live as long as the program, so the returned
// reference may be held.
const documents::document_kind& cheque_document_kind(int kind) {
    static const documents::document_kind receipt = declare(cheque_receipt_kind);
    static const documents::document_kind payment = declare(cheque_payment_kind);
    return kind == cheque_receipt_kind ? receipt : payment;
}

// Takes out of the session what the store works with. The voucher writer is the one installed at
// the moment of this call; change_state tests it for null and posts no voucher when there is none.
treasury_context treasury_context::from(const session_state& s) {
    treasury_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.vouchers = documents::installed_document_writers().voucher;
    c.rights = rights_guard::of(s);
    return c;
}

cheque_store::cheque_store(treasury_context ctx) : ctx_(std::move(ctx)) {}

// Returns the conditions that confine a query to the user's scope and appends their values to
// `values`. The text must therefore be placed after the question marks already bound. For a
// receipt, an account of 12 and a centre of "5" give " AND pos = ? AND center = ?" with 12 and "5"
// added; an empty scope gives empty text and adds nothing.
QString scope_terms(const cash_scope& scope, int kind, std::vector<QVariant>& values, const QString& alias) {
    QString sql;
    if (scope.bank != 0) {
        sql += QStringLiteral(" AND %1%2 = ?").arg(alias, kind == cheque_receipt_kind ? n("pos") : n("bank"));
        values.push_back(scope.bank);
    }
    if (!scope.center.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1center = ?").arg(alias);
        values.push_back(scope.center.trimmed());
    }
    return sql;
}

// Tests both the stored document and the one about to replace it. Without the first test a user
// could take over a document outside the scope by typing an account of their own into it; without
// the second they could move a document out of the scope. A new document, serial 0, has no stored
// side to test.
void cheque_store::check_scope(const cheque_document& doc, qint64 serial) {
    if (!scope_.any()) return;
    if (serial != 0) {
        db::binds values{ctx_.company, doc.kind, serial};
        const QString scope = scope_sql(doc.kind, values);
        if (!ctx_.conn->scalar(ctx_.conn->sql().limit(
                                   n("SELECT 1 FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?") +
                                       scope,
                                   1),
                               values)
                 .isValid())
            throw refusal(n(" اين شماره سند وجود ندارد "));
    }
    // Receipts are confined by the account in `pos`, payments by the account the cheque is drawn
    // on. A payment without a cheque has account 0 and is refused when the scope names an account.
    const qint64 account =
        doc.kind == cheque_receipt_kind ? doc.pos : (doc.cheques.empty() ? 0 : doc.cheques.front().bank);
    if (scope_.bank != 0 && account != scope_.bank)
        throw refusal(n(" حساب مشخص نشده است ..... حساب بايد مشخص گردد "));
    if (!scope_.center.trimmed().isEmpty() && doc.center.trimmed() != scope_.center.trimmed())
        throw refusal(n(" مرکز مشخص نشده است ..... مرکز بايد مشخص گردد "));
}

const QString save_as_new_question = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");

// Returns true when the document is gone and throws when it still stands but was changed; false
// means it is as loaded.
bool deleted_since_loaded(db::connection& c, const documents::document_kind& kind, int company,
                          const documents::document_identity& loaded) {
    // The transaction serves the reading alone and is closed at once. save may put a question to
    // the user after this call, and an open transaction would wait for the answer.
    db::transaction t(c);
    const documents::identity_state now = documents::identity_now(c, kind, company, loaded);
    t.rollback();
    if (now == documents::identity_state::changed) throw refusal(moved_by_others);
    return now == documents::identity_state::gone;
}

bool statement_open(db::connection& c, int company, qint64 serial) {
    // The query selects a constant, so an invalid result means that no row matched; the other
    // existence tests below work the same way. A statement with a `batel` other than 0 counts as
    // not open.
    return c.scalar(c.sql().limit(n("SELECT 1 FROM nagad_sorat WHERE company = ? AND serial = ? AND batel = 0"), 1),
                    {company, serial})
        .isValid();
}

bool petty_cash_on_record(db::connection& c, int company, qint64 serial) {
    return c.scalar(c.sql().limit(n("SELECT 1 FROM nagad_tankhah WHERE company = ? AND serial = ?"), 1),
                    {company, serial})
        .isValid();
}

// Only a row at level_hasab 4 counts: the same number at another level is not accepted as a
// designation.
bool designation_on_record(db::connection& c, int company, const QString& number) {
    return c
        .scalar(c.sql().limit(db::named(c,
                                        u"SELECT 1 FROM hasab_hasab WHERE company = ? AND level_hasab = 4 AND "
                                        "{number} = ?"),
                              1),
                {company, number.trimmed()})
        .isValid();
}

bool contract_on_record(db::connection& c, int company, const QString& number) {
    return c
        .scalar(c.sql().limit(db::named(c, u"SELECT 1 FROM gharar_sanad WHERE company = ? AND {number} = ?"), 1),
                {company, number.trimmed()})
        .isValid();
}

bool invoice_on_record(db::connection& c, int company, int no_sanad, const QString& name, const QString& person) {
    // Sales documents by their printed number, purchases by their serial.
    const bool sales = no_sanad == 1 || no_sanad == 7;
    QString sql = sales ? n("SELECT 1 FROM sale_book WHERE company = ? AND no_sanad = ? AND factor = ?")
                        : n("SELECT 1 FROM sale_book WHERE company = ? AND no_sanad = ? AND serial = ?");
    db::binds values{company, no_sanad};
    if (sales) {
        values.push_back(name.trimmed());
    } else {
        // The numeric value of the text: its leading digits.
        const QString t = name.trimmed();
        // The text "125/3" is looked up as serial 125, and a text that does not begin with a digit
        // as serial 0.
        int i = 0;
        while (i < t.size() && t[i].isDigit()) ++i;
        values.push_back(t.left(i).toLongLong());
    }
    // A blank person drops this condition, so the invoice is found whoever it belongs to.
    if (!person.trimmed().isEmpty()) {
        sql += n(" AND person = ?");
        values.push_back(person.trimmed());
    }
    return c.scalar(c.sql().limit(sql, 1), values).isValid();
}

// Collects the stored facts and the settings into a context and lets check_before_save judge the
// document by them. save does not call this method: it repeats the voucher and state tests, but
// the other rules here are applied only if the caller runs check first.
void cheque_store::check(const cheque_document& doc, const cheque_save_options& options) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    cheque_check_context x;
    // Serial 0 marks a document that is not stored yet. Such a document cannot be final already,
    // so the query for stored_final is left out for it.
    x.adding = doc.serial == 0;
    x.may_change_final = may_change_final(ctx_.rights, options.may_change_final);
    x.user_center = options.user_center;
    if (!x.adding)
        x.stored_final = c.scalar(c.sql().limit(db::named(c,
                                                          u"SELECT {final} FROM nagad_sanad WHERE company = ? AND "
                                                          "no_sanad = ? AND serial = ? ORDER BY radif"),
                                                1),
                                  {company, doc.kind, doc.serial})
                             .toString()
                             .trimmed() == QLatin1String("1");
    const cheque_settings s = settings(doc.kind);
    x.lock_marked = s.lock_marked;
    x.unique_received = s.unique_received;
    x.cheque_books = s.cheque_books;
    x.any_person_invoice = s.any_person_invoice;
    x.compulsory_links = s.compulsory_links;
    // The lookups are handed over as functions, so a query runs only when a rule calls for it.
    // They capture local variables and the document by reference and must not be kept beyond this
    // call.
    x.statement_open = [&](qint64 serial) { return statement_open(c, company, serial); };
    x.petty_cash = [&](qint64 serial) { return petty_cash_on_record(c, company, serial); };
    x.designation = [&](const QString& number) { return designation_on_record(c, company, number); };
    x.contract = [&](const QString& number) { return contract_on_record(c, company, number); };
    x.invoice = [&](int no_sanad, const QString& name, const QString& person) {
        return invoice_on_record(c, company, no_sanad, name, person);
    };
    // Stored cheques of other documents: a new document meets every one.
    auto used_elsewhere = [&](QString sql, db::binds values) {
        // A stored document leaves its own serial out of the search; otherwise saving it again
        // would find its own cheque and report it as used twice.
        if (!x.adding) {
            sql += n(" AND serial <> ?");
            values.push_back(doc.serial);
        }
        return c.scalar(c.sql().limit(sql, 1), values).isValid();
    };
    // A received cheque is recognised by the drawee bank together with the number, since two banks
    // may issue the same number.
    x.received_cheque_used = [&](const QString& bank, const QString& number) {
        return used_elsewhere(n("SELECT 1 FROM nagad_sanad WHERE company = ? AND no_sanad = 3 AND bank_hasab = ? "
                                "AND check_hasab = ?"),
                              {company, bank, number});
    };
    // An issued cheque is recognised by the drawing account and number_check, which write_rows
    // fills for payments alone. Rows with a `batel` other than 0 are passed over, so their numbers
    // can be used again.
    x.issued_cheque_used = [&](qint64 account, const QString& number) {
        return used_elsewhere(n("SELECT 1 FROM nagad_sanad WHERE company = ? AND no_sanad = 4 AND batel = 0 AND "
                                "bank = ? AND number_check = ?"),
                              {company, account, number});
    };
    // Both ends of a cheque book belong to it: a book from 1001 to 1050 accepts 1001 and 1050 and
    // rejects 1051. An account without a book gives false for whatever number is asked.
    x.in_cheque_book = [&](qint64 account, qint64 number) {
        const db::row_set books =
            c.query(n("SELECT number1, number2 FROM nagad_check_box WHERE company = ? AND bank = ?"), {company, account});
        for (int i = 0; i < books.record_count(); ++i) {
            const qint64 first = books.value_at(i, 0).toString().trimmed().toLongLong();
            const qint64 last = books.value_at(i, 1).toString().trimmed().toLongLong();
            if (number >= first && number <= last) return true;
        }
        return false;
    };
    check_linked_vouchers(doc, no_linked_changes_);
    check_before_save(doc, x);
}

namespace {

// write_rows inserts by this list and load selects by it. The values in write_rows are matched by
// position, so a column added here needs a value at the same place there and a higher count of
// question marks, now 52.
const char* row_columns =
    "serial, \"date\", no_sanad, \"no\", person, person_trans, babat, babat_trans, money_res, money_pay, no_dollar, "
    "bank, attach, center, projeh, gharar, zavlin, kharid, hasab, vosol_hasab, resead_date, out_of_city, "
    "check_hasab, number_check, bank_hasab, shoab_hasab, number_hasab, situation, situation_date, vosol, "
    "vosol_date, sorat_bank, hamel, tahvil, sorat, hasab_finding, hasab_finding_vaghozar, \"final\", final_final, "
    "batel, barg, pos, control_red, control_green, radif, daftar, dabir, no_dabir, company, dollar_res, dollar_pay, "
    "dollar_change";

// The nature of each of the company's accounts (`no_hasab`: 1 bank, 2 cash box), by serial.
std::map<qint64, int> account_natures(db::connection& c, int company) {
    std::map<qint64, int> out;
    const db::row_set r = c.query(n("SELECT serial, no_hasab FROM nagad_bank WHERE company = ?"), {company});
    for (int i = 0; i < r.record_count(); ++i) out[r.value_at(i, 0).toLongLong()] = r.value_at(i, 1).toInt();
    return out;
}

}  // namespace

cheque_settings cheque_store::read_settings(int kind) {
    cheque_settings s;
    // The receipt and payment queries differ in the columns at positions 4, 7 and 9 but keep the
    // same order, so the indexes below serve both. A column added to one query must be added to
    // the other at the same place.
    const bool receipt = kind == cheque_receipt_kind;
    const db::row_set r = ctx_.conn->query(
        receipt ? n("SELECT control_green, control_check_in, control_check, control_person_factor, alzam_res_check, "
                    "adam_situation, auto_final, res_check, control_date, clear_res_check, f2f5 "
                    "FROM nagad_setup WHERE company = ?")
                : n("SELECT control_green, control_check_in, control_check, control_person_factor, alzam_pay_check, "
                    "adam_situation, auto_final, pay_check, control_date, clear_pay_check, f2f5 "
                    "FROM nagad_setup WHERE company = ?"),
        {ctx_.company});
    // A company without a settings row works with the defaults of cheque_settings.
    if (r.empty()) return s;
    auto on = [&](int col) { return r.value_at(0, col).toInt() == 1; };
    s.lock_marked = on(0);
    s.unique_received = on(1);
    s.cheque_books = on(2);
    s.any_person_invoice = on(3);
    // Here a value other than 0 switches the rule on, while the settings read through `on` need
    // exactly 1.
    s.compulsory_links = r.value_at(0, 4).toInt() != 0;
    s.skip_account_rule = on(5);
    s.auto_final = on(6);
    // A missing, zero or negative number becomes 1, so a first document cannot get serial 0, which
    // stands for "not stored".
    s.first_serial = std::max<qint64>(1, r.value_at(0, 7).toLongLong());
    s.date_order = on(8);
    s.clear_on_new = on(9);
    s.f2f5 = on(10);
    return s;
}

cheque_new_settings cheque_store::new_document_settings(int kind) {
    cheque_new_settings out;
    const cheque_settings s = settings(kind);
    out.clear_on_new = s.clear_on_new;
    out.f2f5 = s.f2f5;
    // Only the value 2 asks for today's date. Without a settings row the reading converts to 0,
    // and the answer is no.
    out.new_date_today =
        ctx_.conn->scalar(n("SELECT add_new_date FROM nagad_setup WHERE company = ?"), {ctx_.company}).toInt() == 2;
    return out;
}

void cheque_store::ensure_settings() {
    ensure_settings_row(*ctx_.conn, n("nagad_setup"), ctx_.company);
}

// Holds the cheques against the rules of refuse_move one by one and throws the message of the
// first that fails. save calls this before it opens its transaction, so a refusal here has touched
// no rows.
void cheque_store::check_states(const cheque_document& doc) {
    db::connection& c = *ctx_.conn;
    const cheque_settings s = settings(doc.kind);
    // The accounts are read once and every row is matched against them (0: no such account).
    const std::map<qint64, int> natures =
        doc.kind == cheque_payment_kind ? std::map<qint64, int>{} : account_natures(c, ctx_.company);
    for (const cheque_row& row : doc.cheques) {
        state_move m;
        m.kind = doc.kind;
        m.to = row.situation;
        m.state_date = row.situation_date;
        m.due_date = row.resead_date;
        // No account (0) and an account the company does not have both end as nature 0, which
        // refuse_move reads as "no account chosen".
        const auto nature = row.bank == 0 ? natures.end() : natures.find(row.bank);
        m.account_nature_code = nature == natures.end() ? 0 : nature->second;
        m.endorsee_named = !row.person_trans.trimmed().isEmpty();
        m.skip_account_rule = s.skip_account_rule;
        // The map of natures is left empty for payments, so the lookup above finds nothing and the
        // nature is set here: an issued cheque is drawn on a bank account.
        if (doc.kind == cheque_payment_kind) m.account_nature_code = 1;
        if (const auto why = refuse_move(m)) throw refusal(*why);
    }
}

// Inserts the cheques and the settlement links under the given serial and leaf number. It deletes
// nothing, so the caller must have removed the former rows in the same transaction, as save does.
void cheque_store::write_rows(const cheque_document& doc, qint64 serial, qint64 barg) {
    db::connection& c = *ctx_.conn;
    // The row columns `zavlin` and `kharid` hold one reference each, while a document may have
    // many links. The first ordinary link with vagozar 0 and a non-blank reference is taken and
    // repeated on each cheque row; without one the column is empty.
    const QString first_invoice = [&] {
        for (const auto& l : doc.links)
            if (!l.statement_kind && l.vagozar == 0 && !l.zavlin.trimmed().isEmpty()) return l.zavlin.trimmed();
        return QString();
    }();
    // Searched apart from the invoice above, so the two references may come from different links.
    const QString first_purchase = [&] {
        for (const auto& l : doc.links)
            if (!l.statement_kind && l.vagozar == 0 && !l.kharid.trimmed().isEmpty()) return l.kharid.trimmed();
        return QString();
    }();
    // The 52 question marks must equal the number of names in row_columns and of values bound
    // below.
    const QString insert = QStringLiteral("INSERT INTO nagad_sanad (%1) VALUES (%2)")
                               .arg(n(row_columns), QStringList(52, QStringLiteral("?")).join(QLatin1Char(',')));
    const bool receipt = doc.kind == cheque_receipt_kind;
    for (size_t at = 0; at < doc.cheques.size(); ++at) {
        // Worked on as a copy, because the payment branch below overwrites some of its fields and
        // the caller's document must stay as given.
        cheque_row row = doc.cheques[at];
        // A row without a cheque number is an empty grid line and is not stored. `at` counts on
        // regardless, so the later cheques keep their places.
        if (row.check_hasab.trimmed().isEmpty()) continue;
        // The place in the grid is stored so that load, which sorts by radif, brings the cheques
        // back in the same order. Cheques on grid rows 0 and 3 are stored with 0 and 3, gap
        // included; a row that does not know its place takes its index.
        const int radif = row.grid_row >= 0 ? row.grid_row : int(at);
        // States 7 and 8 are the ones that name an endorsee. In other states the endorsee fields
        // are written empty, so nothing typed for a former state stays behind.
        const bool endorsed = receipt && (row.situation == 7 || row.situation == 8);
        const bool collected = row.situation == 3;
        // Only a received cheque in state 3 takes its state date as the collection date; in its
        // other states the column gets empty_date, so leaving state 3 also wipes the former date.
        QString vosol_date = empty_date;
        if (receipt && collected) vosol_date = row.situation_date;
        if (!receipt) {
            // An issued cheque carries the date, statement and voucher of its collection or return
            // only while it is marked so.
            if (row.situation == 3 || row.situation == 4) {
                vosol_date = trimmed_or_empty_date(row.vosol_date);
            } else {
                // Clearing these fields keeps an outstanding cheque from holding on to the
                // statement and voucher of a collection that was taken back. `collected` was
                // worked out earlier and stays right, as a cheque in state 3 does not come this
                // way.
                row.situation = 0;
                row.sorat_bank.clear();
                row.vosol_hasab = 0;
            }
            // The drawee bank, branch and account number are those of the drawing account.
            const db::row_set a = c.query(
                n("SELECT bank, shoab, num_hasab FROM nagad_bank WHERE company = ? AND serial = ?"),
                {ctx_.company, row.bank});
            // What the screen sent in these three fields is replaced for a payment. If the drawing
            // account has no row they are stored empty.
            row.bank_hasab = a.empty() ? QString() : a.value_at(0, 0).toString();
            row.shoab_hasab = a.empty() ? QString() : a.value_at(0, 1).toString();
            row.number_hasab = a.empty() ? QString() : a.value_at(0, 2).toString();
        }
        // The values follow row_columns name by name. The kind decides which of each pair is
        // filled: a receipt of 500 rials writes 500 to money_res and 0 to money_pay, a payment the
        // reverse, and likewise for the currency amounts. final_final, dabir and no_dabir are
        // written as constants, so a save resets them.
        write(c, insert,
              {serial,
               doc.date,
               doc.kind,
               cheque_word,
               doc.person.trimmed(),
               endorsed ? row.person_trans.trimmed() : QString(),
               doc.babat.trimmed(),
               endorsed ? row.babat_trans.trimmed() : QString(),
               receipt ? row.amount.rials() : 0,
               receipt ? 0 : row.amount.rials(),
               doc.no_dollar.trimmed(),
               row.bank,
               row.attach.trimmed(),
               doc.center.trimmed(),
               doc.projeh.trimmed(),
               doc.gharar.trimmed(),
               first_invoice,
               first_purchase,
               row.hasab,
               receipt ? 0 : row.vosol_hasab,
               trimmed_or_empty_date(row.resead_date),
               row.out_of_city ? 1 : 0,
               row.check_hasab.trimmed(),
               receipt ? QString() : row.check_hasab.trimmed(),
               row.bank_hasab.trimmed(),
               row.shoab_hasab.trimmed(),
               row.number_hasab.trimmed(),
               row.situation,
               receipt ? trimmed_or_empty_date(row.situation_date) : empty_date,
               collected ? 1 : 0,
               vosol_date,
               row.sorat_bank.trimmed(),
               doc.hamel ? 1 : 0,
               doc.tahvil ? 1 : 0,
               doc.sorat.trimmed(),
               doc.hasab_finding.trimmed(),
               endorsed ? row.hasab_finding_vaghozar.trimmed() : QString(),
               QString::number(doc.final),
               0,
               doc.batel,
               barg,
               receipt ? doc.pos : 0,
               doc.control_red,
               doc.control_green,
               receipt ? radif : 0,
               row.daftar,
               0,
               QString(),
               ctx_.company,
               receipt ? currency_value(doc.dollar) : QStringLiteral("0"),
               receipt ? QStringLiteral("0") : currency_value(doc.dollar),
               doc.dollar_change.is_zero() ? 0 : doc.dollar_change.format(0, false).toLongLong()});
    }
    // Settlement links: only lines with a reference and an amount.
    const kind_codes k = codes(doc.kind);
    for (const settlement_link& l : doc.links) {
        // One reference is enough, an invoice or a purchase; a line that has neither, or whose
        // amount is zero, settles nothing.
        if ((l.zavlin.trimmed().isEmpty() && l.kharid.trimmed().isEmpty()) || l.amount.rials() == 0) continue;
        // A link to a statement goes in under its own number, 7 for a receipt and 8 for a payment.
        // That number is the only stored trace of statement_kind, and links() reads the flag back
        // from it.
        write(c,
              db::named(
                  c,
                  u"INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, kharid, amount, number_check, {year}, "
                  "no_kharid_zavlin, vagozar, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {serial, l.statement_kind ? k.link_statement : k.kind, l.zavlin.trimmed(), l.kharid.trimmed(),
               l.amount.rials(), l.number_check.trimmed(), l.year, l.statement_kind ? 0 : l.no_kharid_zavlin, l.vagozar,
               ctx_.company});
    }
}

namespace {

// The number a received cheque's history is kept under: the number as loaded, or the one typed
// for a cheque new to the document.
QString known_number(const cheque_row& row) {
    // A cheque loaded as 100 and retyped as 200 gives 100 here. Its history stands under 100 until
    // save renames it as a late step, so searches before that must use the old number.
    const QString before = row.check_hasab_old.trimmed();
    return before.isEmpty() ? row.check_hasab.trimmed() : before;
}

}  // namespace

// Runs the rules and settles what has to be asked first, then does the numbering, the replacement
// of the rows, the history and the audit in one transaction. If the user declines to save a
// deleted document as new, a default outcome comes back and nothing is written.
save_outcome cheque_store::save(const cheque_document& doc_in, const documents::document_identity& asked,
                                 const cheque_save_options& options, const ask_user& ask) {
    // Whatever the screen enabled, only a user who may change treasury documents writes one.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    cheque_document doc = doc_in;
    // A payment document consists of one cheque. Further rows are cut off before the rules run, so
    // they are neither tested nor stored.
    if (doc.kind == cheque_payment_kind && doc.cheques.size() > 1) doc.cheques.resize(1);
    check_linked_vouchers(doc, no_linked_changes_);
    check_states(doc);
    const documents::document_kind& kind = cheque_document_kind(doc.kind);
    const cheque_settings s = settings(doc.kind);
    save_outcome out;
    // Automatic finalisation needs every document of the kind final; otherwise it is switched off
    // with a warning and the save goes on without it.
    if (s.auto_final && !options.auto_final_off) {
        // Looks for the lowest serial that is not final, to name it in the warning. A NULL mark
        // counts as not final and needs its own test, since in SQL a comparison with NULL does not
        // come out true.
        const QVariant open = c.scalar(
            c.sql().limit(
                db::named(c,
                          u"SELECT serial FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND ({final} IS NULL "
                          "OR {final} <> '1') ORDER BY serial"),
                1),
            {ctx_.company, doc.kind});
        if (open.isValid()) {
            out.auto_final_warning = n(" شماره سند ") + open.toString() +
                                     n(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست ");
            if (options.auto_final_warned) options.auto_final_warned(out.auto_final_warning);
        } else
            doc.final = 1;
    }
    // A document moved down by the delete of an earlier one is saved where it stands now; one
    // deleted meanwhile only as a new document, when the user says so.
    documents::document_identity loaded = documents::follow_moves(c, kind, ctx_.company, asked);
    // Saved as new so, it takes the next serial, 1 when no document is left: the settings' first
    // serial is only for a document begun as new.
    bool deleted_meanwhile = false;
    if (loaded.stored() && deleted_since_loaded(c, kind, ctx_.company, loaded)) {
        // Without a function to ask with, the answer counts as no: a deleted document is not
        // brought back unless the user agrees.
        if (!ask || !ask(save_as_new_question)) return {};
        loaded = {};
        deleted_meanwhile = true;
    }
    // The loaded identity decides whether this is a new document, not doc.serial, which may still
    // hold the number of a document that was moved or deleted since.
    const bool is_new = !loaded.stored();
    check_voucher_links(doc, is_new ? 0 : loaded.serial);
    // Leaves are numbered within an account: the one in `pos` for receipts, the drawing account
    // for payments. The column name and the account must be chosen by the same rule, because they
    // are used together in the query for the highest leaf.
    const qint64 leaf_account =
        doc.kind == cheque_receipt_kind ? doc.pos : (doc.cheques.empty() ? 0 : doc.cheques.front().bank);
    const QString leaf_column = doc.kind == cheque_receipt_kind ? n("pos") : n("bank");

    db::transaction t(c);
    // A negative leaf number is treated like 0, and 0 means that a number is still to be given.
    qint64 serial = 0, barg = std::max<qint64>(0, doc.barg);
    bool stored_final = false;
    if (is_new) {
        check_scope(doc, 0);
        serial = documents::next_document_serial(c, kind, ctx_.company);
        // A next serial of 1 means that the company has no document of this kind yet, so numbering
        // begins where the settings say: with 500 set there, the first document becomes 500.
        if (serial == 1 && !deleted_meanwhile) serial = s.first_serial;
    } else {
        // Tested again although deleted_since_loaded has just looked: that reading was closed
        // before this transaction began, and another user may have written in between.
        if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others);
        check_scope(doc, loaded.serial);
        serial = loaded.serial;
        // The highest values over the rows of the document: its leaf number, and "1" if one of its
        // cheques is marked final. As an aggregate the query gives one row even when nothing
        // matches.
        const db::row_set stored =
            c.query(c.sql().limit(db::named(c,
                                            u"SELECT MAX(barg), MAX({final}) FROM nagad_sanad WHERE company = ? AND "
                                            "no_sanad = ? AND serial = ?"),
                                  1),
                    {ctx_.company, doc.kind, serial});
        // Moved down by another user's delete, it keeps the leaf number the delete gave it.
        if (loaded.serial != asked.serial) barg = stored.empty() ? 0 : stored.value_at(0, 0).toLongLong();
        // Kept in a variable because the rows are deleted further down, and the audit entry still
        // needs to know whether the document was final before this save.
        stored_final = !stored.empty() && stored.value_at(0, 1).toString().trimmed() == QLatin1String("1");
        // A final document is changed only by a user who may change final documents.
        if (stored_final && !may_change_final(ctx_.rights, options.may_change_final))
            throw refusal(n(" سند قطعي شده ميباشد ") + QStringLiteral("\r\r") + refusal_line());
    }
    // The leaf number, under the same lock: one in the box (loaded or typed) is kept; else the
    // highest of the account + 1, or, while the account has none above 0, its start (1 when 0).
    if (barg == 0) {
        // If the account's highest leaf is 12, the document gets 13. If it has none and its start
        // is set to 200, it gets 200; with a start of 0 it gets 1.
        const QVariant top =
            c.scalar(QStringLiteral("SELECT MAX(barg) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND %1 = ?")
                         .arg(leaf_column),
                     {ctx_.company, doc.kind, leaf_account});
        if (top.toLongLong() > 0) {
            barg = top.toLongLong() + 1;
        } else {
            const QVariant start = c.scalar(QStringLiteral("SELECT %1 FROM nagad_bank WHERE company = ? AND serial = ?")
                                                .arg(doc.kind == cheque_receipt_kind ? n("res_check") : n("pay_check")),
                                            {ctx_.company, leaf_account});
            barg = start.toLongLong() > 0 ? start.toLongLong() : 1;
        }
    }
    // Must come after the serial is settled, because a stored document's neighbours are found by
    // it, and before the delete below, so that a refusal comes ahead of the first change.
    if (s.date_order) check_date_order(doc, serial, is_new);

    // The last recorded state of each cheque, before the rows are replaced.
    std::vector<qint64> next_radif(doc.cheques.size(), 0);
    // An entry of 0 in next_radif means that the cheque gets no new history row; another value is
    // the number that row will have. Issued cheques keep no history, so theirs stay 0.
    if (doc.kind == cheque_receipt_kind) {
        for (size_t i = 0; i < doc.cheques.size(); ++i) {
            const cheque_row& row = doc.cheques[i];
            if (row.check_hasab.trimmed().isEmpty()) continue;
            // A cheque's history is under its number as loaded, also when it was changed since.
            const db::row_set h = c.query(
                c.sql().limit(
                    n("SELECT radif, situation_code FROM nagad_sanad_situation WHERE company = ? AND serial = ? "
                      "AND check_hasab = ? ORDER BY radif DESC"),
                    1),
                {ctx_.company, serial, known_number(row)});
            // A cheque without history starts at 1. If its last row is number 3 with state 2,
            // asking for state 3 gives 4, while a cheque still in state 2 keeps 0 and its history
            // is left alone.
            if (h.empty())
                next_radif[i] = 1;
            else if (h.value_at(0, 1).toInt() != row.situation)
                next_radif[i] = h.value_at(0, 0).toLongLong() + 1;
        }
        // A changed state (every cheque of a new document) drops the voucher of the former one.
        for (size_t i = 0; i < doc.cheques.size(); ++i)
            if (next_radif[i] != 0) doc.cheques[i].hasab = 0;
    }

    const kind_codes k = codes(doc.kind);
    // The document is replaced as a whole, so added, dropped and reordered cheques need no
    // separate handling. What must survive, such as the last history number and the final mark,
    // has been read before this point.
    write(c, n("DELETE FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?"),
          {ctx_.company, doc.kind, serial});
    // Both numbers are named because ordinary links and links to statements of one document are
    // stored under different ones.
    write(c, n("DELETE FROM nagad_sanad_factor WHERE company = ? AND no_sanad IN (?, ?) AND serial = ?"),
          {ctx_.company, k.kind, k.link_statement, serial});
    write_rows(doc, serial, barg);
    if (doc.kind == cheque_receipt_kind) {
        // A cheque whose row was emptied leaves no history behind.
        for (const QString& emptied : doc.emptied_cheques) {
            // A document saved as new has no history under its serial, and a blank number would
            // name no cheque.
            if (is_new || emptied.trimmed().isEmpty()) continue;
            write(c, n("DELETE FROM nagad_sanad_situation WHERE company = ? AND serial = ? AND check_hasab = ?"),
                  {ctx_.company, serial, emptied.trimmed()});
        }
        for (size_t i = 0; i < doc.cheques.size(); ++i) {
            const cheque_row& row = doc.cheques[i];
            // The new row is stored under the number typed now, while next_radif was counted from
            // the history under the loaded one. For a cheque retyped from 100 to 200 with a
            // changed state, row 4 goes in under 200 and the loop after this one moves rows 1 to 3
            // over from 100, giving one unbroken sequence.
            if (next_radif[i] == 0 || row.check_hasab.trimmed().isEmpty()) continue;
            const auto st = received_state(row.situation);
            const bool endorsed = row.situation == 7 || row.situation == 8;
            // The voucher number starts at 0, matching the cheque row, whose `hasab` was cleared
            // above for the same change of state. The endorsee fields follow the rule of
            // write_rows and are filled for states 7 and 8 alone.
            write(c,
                  db::named(
                      c,
                      u"INSERT INTO nagad_sanad_situation (serial, check_hasab, radif, situation_code, situation_name, "
                      "{date}, bank, sorat_bank, person_trans, babat_trans, hasab, active, company) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                  {serial, row.check_hasab.trimmed(), next_radif[i], row.situation, st ? st->name : QString(),
                   trimmed_or_empty_date(row.situation_date), row.bank, row.sorat_bank.trimmed(),
                   endorsed ? row.person_trans.trimmed() : QString(), endorsed ? row.babat_trans.trimmed() : QString(),
                   ctx_.company});
        }
        // A cheque whose number was changed takes its history with it.
        for (const cheque_row& row : doc.cheques) {
            const QString before = row.check_hasab_old.trimmed(), now = row.check_hasab.trimmed();
            if (is_new || before.isEmpty() || now.isEmpty() || before == now) continue;
            write(c,
                  n("UPDATE nagad_sanad_situation SET check_hasab = ? WHERE company = ? AND serial = ? AND "
                    "check_hasab = ?"),
                  {now, ctx_.company, serial, before});
        }
    }
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::log_document_action(c, kind, who, serial, is_new ? documents::amal::insert : documents::amal::store);
    // The audit word for a final document depends on the mark as it stood before the save. A
    // document that becomes final through this very save is recorded as an ordinary update.
    const QString word = is_new ? documents::amal::insert
                                : (may_change_final(ctx_.rights, options.may_change_final) && stored_final ? n("بروزآوري قطعي")
                                                                            : documents::amal::update);
    documents::write_document_audit(c, kind, who, word, document_words(doc.kind, serial));
    out.serial = serial;
    out.barg = barg;
    // Read after the last write and before the commit, so that it describes the document as just
    // stored and the screen can save again without loading it first.
    out.identity = documents::read_document_identity(c, kind, ctx_.company, serial);
    t.commit();
    return out;
}

// Compares the voucher numbers in the document with the stored ones and asks for the right to
// change links as soon as one differs. Received cheques are matched by known_number, so retyping a
// cheque's number alone does not count as a change of voucher.
void cheque_store::check_voucher_links(const cheque_document& doc, qint64 serial) {
    // The vouchers each cheque names as stored (none for a new document), by cheque number.
    std::map<QString, std::pair<qint64, qint64>> stored;
    // For a new document nothing is stored to compare with, so a voucher number other than 0
    // already needs the right.
    if (serial != 0) {
        const db::row_set r =
            ctx_.conn->query(n("SELECT check_hasab, hasab, vosol_hasab FROM nagad_sanad WHERE company = ? AND "
                               "no_sanad = ? AND serial = ?"),
                             {ctx_.company, doc.kind, serial});
        for (int i = 0; i < r.record_count(); ++i)
            stored[r.value_at(i, 0).toString().trimmed()] = {r.value_at(i, 1).toLongLong(), r.value_at(i, 2).toLongLong()};
    }
    for (const cheque_row& row : doc.cheques) {
        // An issued cheque is the document's one row, whatever its number now.
        const auto it = doc.kind == cheque_receipt_kind ? stored.find(known_number(row)) : stored.begin();
        // A cheque without a stored counterpart is compared with 0 and 0: added without vouchers
        // it passes, added with one it needs the right.
        const std::pair<qint64, qint64> before = it == stored.end() ? std::pair<qint64, qint64>{0, 0} : it->second;
        // write_rows stores 0 as the collection voucher of a received cheque whatever the row
        // holds, so 0 is compared here too.
        const qint64 vosol = doc.kind == cheque_receipt_kind ? 0 : row.vosol_hasab;
        // The vouchers a cheque names are typed only by a user who may change document links.
        if (row.hasab != before.first || vosol != before.second)
            ctx_.rights.require(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE"));
    }
}

// Returns the reason why the document may not be deleted, or empty text when none is found. Empty
// text also comes back for a document that does not exist; remove has tested the identity before
// it asks. The marks are taken from the document's first row, as write_rows puts the same ones on
// each of its rows.
QString cheque_store::delete_refusal(int kind_code, qint64 serial) {
    db::connection& c = *ctx_.conn;
    const db::row_set r =
        c.query(c.sql().limit(
                    db::named(c,
                              u"SELECT {final}, hasab, vosol_hasab, control_red, control_green FROM nagad_sanad WHERE "
                              "company = ? AND no_sanad = ? AND serial = ? ORDER BY radif"),
                    1),
                {ctx_.company, kind_code, serial});
    if (r.empty()) return {};
    const QString tail = n(" .... حذف امكان پذير نيست ");
    if (r.value_at(0, 0).toString().trimmed() == QLatin1String("1") &&
        !ctx_.rights.holds(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL")))
        return n(" سند قطعي شده ميباشد") + tail;
    // Applies to payments alone. One voucher is enough to block the delete, be it in `hasab` or
    // the one for the collection in `vosol_hasab`.
    if (kind_code == cheque_payment_kind && no_linked_changes_ &&
        (r.value_at(0, 1).toLongLong() != 0 || r.value_at(0, 2).toLongLong() != 0))
        return n(" سند مالي مرتبط با اين سند صادر شده است") + tail + QStringLiteral("\r\r") +
               n("براي انجام اين عمل دسترسي لازم را نداريد");
    // Either control mark counts, but a marked document is locked only where the settings ask for
    // it.
    const bool marked = r.value_at(0, 3).toInt() == 1 || r.value_at(0, 4).toInt() == 1;
    if (marked && settings(kind_code).lock_marked)
        return n(" سند تاييد كنترل شده است") + tail;
    return {};
}

// Deletes a document and closes the gaps it leaves in the serials and in the leaf numbers of its
// account. The identity is tested first, because after another user's delete the same serial may
// belong to a different document.
void cheque_store::remove(int kind_code, const documents::document_identity& loaded) {
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_DELETEABLE"));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = cheque_document_kind(kind_code);
    db::transaction t(c);
    if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others);
    if (const QString refused = delete_refusal(kind_code, loaded.serial); !refused.isEmpty()) throw refusal(refused);
    if (scope_.any()) {
        // Only a document within the user's confinement is deleted.
        db::binds values{ctx_.company, kind_code, loaded.serial};
        const QString scope = scope_sql(kind_code, values);
        if (!c.scalar(c.sql().limit(n("SELECT 1 FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?") +
                                        scope,
                                    1),
                      values)
                 .isValid())
            throw refusal(n(" اين شماره سند وجود ندارد "));
    }
    const QString leaf_column = kind_code == cheque_receipt_kind ? n("pos") : n("bank");
    // The leaf number and the account have to be read before the delete, since the renumbering of
    // the leaves afterwards needs both and the rows are gone by then.
    const db::row_set r =
        c.query(c.sql().limit(
                    QStringLiteral("SELECT barg, %1 FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?")
                        .arg(leaf_column),
                    1),
                {ctx_.company, kind_code, loaded.serial});
    documents::delete_with_renumbering(c, kind, ctx_.company, loaded.serial);
    // Moves the later leaves of the same account down by one: with leaves 5, 6 and 7, deleting 6
    // turns 7 into 6. Leaves of other accounts stay as they are.
    if (!r.empty())
        write(c,
              QStringLiteral("UPDATE nagad_sanad SET barg = barg - 1 WHERE company = ? AND no_sanad = ? AND %1 = ? "
                             "AND barg > ?")
                  .arg(leaf_column),
              {ctx_.company, kind_code, r.value_at(0, 1), r.value_at(0, 0)});
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind, who, documents::amal::remove, document_words(kind_code, loaded.serial));
    t.commit();
}

// Moves one cheque into another state without rewriting its document. The order matters: the
// cheque is found and the rules are tested first, then the voucher is posted, because its number
// goes into the cheque row and the history row written after it.
state_change_outcome cheque_store::change_state(const state_change& ch) {
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = cheque_document_kind(ch.kind);
    const bool receipt = ch.kind == cheque_receipt_kind;
    db::transaction t(c);
    // The identity check reads the document's rows once; the cheque is found among them.
    db::row_set rows;
    if (!documents::identity_holds(c, kind, ctx_.company, ch.loaded, &rows)) throw refusal(moved_by_others);
    // An issued cheque is the one row of its document; a received one is named by its number.
    const int at_number = rows.column_index(n("check_hasab")), at_radif = rows.column_index(n("radif"));
    int found = -1;
    for (int i = 0; i < rows.record_count(); ++i) {
        // For a payment the number is not compared, so its row is found whatever number the caller
        // passes.
        if (receipt && rows.value_at(i, at_number).toString().trimmed() != ch.check_hasab.trimmed()) continue;
        // If several rows match, the one with the lowest radif is taken, whatever order the rows
        // came in.
        if (found < 0 || rows.value_at(i, at_radif).toLongLong() < rows.value_at(found, at_radif).toLongLong())
            found = i;
    }
    if (found < 0) throw refusal(moved_by_others);
    const int from = rows.value_at(found, rows.column_index(n("situation"))).toInt();
    const QString cheque = rows.value_at(found, at_number).toString().trimmed();
    state_change_outcome out;
    // Asking for the state the cheque is already in writes nothing, neither history nor audit. The
    // caller gets its own identity back, and `changed` is not set.
    if (from == ch.to) {
        out.identity = ch.loaded;
        return out;
    }
    // The settings and the nature of the account that is to hold the cheque, in one reading.
    // The settings, the nature of the account that is to hold the cheque and the server clock for
    // the usage-log row, in one reading.
    const db::row_set facts =
        c.query(QStringLiteral("SELECT (SELECT adam_situation FROM nagad_setup WHERE company = ? LIMIT 1), "
                               "(SELECT no_hasab FROM nagad_bank WHERE company = ? AND serial = ? LIMIT 1), %1")
                    .arg(server_clock_sql(c)),
                {ctx_.company, ctx_.company, receipt ? ch.bank : qint64(0)});
    state_move m;
    m.kind = ch.kind;
    m.from = from;
    m.to = ch.to;
    m.state_date = ch.date;
    m.due_date = rows.value_at(found, rows.column_index(n("resead_date"))).toString();
    // An account that is not found reads as null and becomes 0, "no account chosen". An issued
    // cheque counts as held by a bank account, as in check_states.
    m.account_nature_code = receipt ? (ch.bank == 0 ? 0 : facts.value_at(0, 1).toInt()) : 1;
    m.endorsee_named = !ch.person_trans.trimmed().isEmpty();
    m.skip_account_rule = facts.value_at(0, 0).toInt() == 1;
    if (const auto why = refuse_move(m)) throw refusal(*why);

    qint64 paygir = 0;
    // Without an installed writer, or without lines to post, paygir stays 0. That 0 is then
    // written as the voucher number, so the cheque does not keep the voucher of its former state.
    if (ctx_.vouchers && !ch.voucher_lines.empty()) {
        documents::voucher_request v;
        v.company = ctx_.company;
        v.date = ch.date;
        v.attach = ch.voucher_attach;
        v.station = n("سند چک");
        v.person_save = ctx_.user_name;
        v.user_serial = ctx_.user_serial;
        v.lines = ch.voucher_lines;
        // The lines get the document's serial and kind and the stored cheque number here, whatever
        // the caller had filled in.
        for (auto& l : v.lines) {
            l.nagad = ch.loaded.serial;
            l.no_nagad = ch.kind;
            l.check_number = cheque;
        }
        // Written through the same connection inside the open transaction, so the voucher is
        // committed together with the change of state.
        paygir = ctx_.vouchers->write(c, v).paygir;
    }
    const bool endorsed = receipt && (ch.to == 7 || ch.to == 8);
    // The changed rows come back from the update itself, so the document's new identity needs no
    // second reading.
    db::row_set changed;
    if (receipt) {
        // Holds a value whenever it is read below: refuse_move has already turned away codes that
        // are not in the table.
        const auto st = received_state(ch.to);
        // Sets each field that depends on the state, also to its empty value. A cheque going from
        // collected (3) to returned (4) thus loses its collection mark and date, and one leaving
        // state 7 for state 1 loses its endorsee.
        changed = c.query(
            n("UPDATE nagad_sanad SET situation = ?, situation_date = ?, bank = ?, sorat_bank = ?, vosol = ?, "
              "vosol_date = ?, hasab = ?, person_trans = ?, babat_trans = ? WHERE company = ? AND no_sanad = 3 "
              "AND serial = ? AND check_hasab = ? RETURNING *"),
            text_values({ch.to, trimmed_or_empty_date(ch.date), ch.bank, ch.sorat_bank.trimmed(), ch.to == 3 ? 1 : 0,
                         ch.to == 3 ? trimmed_or_empty_date(ch.date) : empty_date, paygir,
                         endorsed ? ch.person_trans.trimmed() : QString(),
                         endorsed ? ch.babat_trans.trimmed() : QString(), ctx_.company, ch.loaded.serial, cheque}));
        // The history row takes the next number of the cheque's history in the same statement.
        out.history_radif =
            c.scalar(
                 db::named(
                     c,
                     u"INSERT INTO nagad_sanad_situation (serial, check_hasab, radif, situation_code, situation_name, "
                     "{date}, bank, sorat_bank, person_trans, babat_trans, hasab, active, company) "
                     "SELECT ?, ?, COALESCE(MAX(radif), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, 0, ? FROM "
                     "nagad_sanad_situation WHERE company = ? AND serial = ? AND check_hasab = ? RETURNING radif"),
                 text_values({ch.loaded.serial, cheque, ch.to, st->name, trimmed_or_empty_date(ch.date), ch.bank,
                              ch.sorat_bank.trimmed(), endorsed ? ch.person_trans.trimmed() : QString(),
                              endorsed ? ch.babat_trans.trimmed() : QString(), paygir, ctx_.company, ctx_.company,
                              ch.loaded.serial, cheque}))
                .toLongLong();
    } else {
        // The voucher of a collection or return goes to vosol_hasab and `hasab` is left as it was.
        // Taking the cheque back to 0 empties the date and the statement, as write_rows does. No
        // history row is written, because history belongs to received cheques.
        const bool marked = ch.to == 3 || ch.to == 4;
        changed = c.query(
            n("UPDATE nagad_sanad SET situation = ?, vosol = ?, vosol_date = ?, sorat_bank = ?, vosol_hasab = ? "
              "WHERE company = ? AND no_sanad = 4 AND serial = ? RETURNING *"),
            text_values({ch.to, ch.to == 3 ? 1 : 0, marked ? trimmed_or_empty_date(ch.date) : empty_date,
                         marked ? ch.sorat_bank.trimmed() : QString(), paygir, ctx_.company, ch.loaded.serial}));
    }
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind, who, documents::amal::update,
                                    document_words(ch.kind, ch.loaded.serial) + n(" شماره چک ") + cheque,
                                    server_clock_text(c, facts.value_at(0, 2).toString()));
    out.changed = true;
    out.paygir = paygir;
    // The update of a payment matches by serial without a cheque number, so the empty number tells
    // identity_after_update to take the returned rows alone. For a receipt the other cheques are
    // carried over from the rows read at the start.
    out.identity = identity_after_update(kind, ch.loaded.serial, rows, changed, receipt ? cheque : QString());
    t.commit();
    return out;
}

// Sets `tahvil` on a payment document and leaves the other columns alone. The kind is fixed: the
// identity is tested as a payment, and the update names no_sanad 4.
void cheque_store::set_delivered(const documents::document_identity& loaded, bool delivered) {
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    if (!documents::identity_holds(c, cheque_document_kind(cheque_payment_kind), ctx_.company, loaded))
        throw refusal(moved_by_others);
    write(c, n("UPDATE nagad_sanad SET tahvil = ? WHERE company = ? AND no_sanad = 4 AND serial = ?"),
          {delivered ? 1 : 0, ctx_.company, loaded.serial});
    t.commit();
}

// Rebuilds a document from its rows. The shared fields are read from the first row, since
// write_rows repeats them on each cheque, and the cheques follow in the order of radif. nullopt
// means that there is no such document or that it lies outside the user's scope.
std::optional<loaded_cheque_document> cheque_store::load(int kind_code, qint64 serial) {
    db::connection& c = *ctx_.conn;
    db::binds values{ctx_.company, kind_code, serial};
    const QString scope = scope_sql(kind_code, values);
    const db::row_set r = c.query(QStringLiteral("SELECT %1 FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND "
                                                 "serial = ?%2 ORDER BY radif")
                                      .arg(n(row_columns), scope),
                                  values);
    if (r.empty()) return std::nullopt;
    loaded_cheque_document out;
    cheque_document& d = out.document;
    // Columns are looked up by name, so the order of row_columns matters to the insert but not
    // here.
    auto v = [&](int row, const char* col) { return r.value_at(row, r.column_index(n(col))); };
    auto t = [&](int row, const char* col) { return v(row, col).toString(); };
    auto i = [&](int row, const char* col) { return v(row, col).toLongLong(); };
    d.kind = kind_code;
    d.serial = serial;
    d.date = t(0, "date");
    d.person = t(0, "person");
    d.babat = t(0, "babat");
    d.center = t(0, "center");
    d.projeh = t(0, "projeh");
    d.gharar = t(0, "gharar");
    d.sorat = t(0, "sorat");
    d.hasab_finding = t(0, "hasab_finding");
    d.no_dollar = t(0, "no_dollar");
    // A receipt has its currency amount in dollar_res and a payment in dollar_pay; the other
    // column holds 0. A value that cannot be read as a quantity becomes zero.
    d.dollar = core::quantity::from_db(v(0, kind_code == cheque_receipt_kind ? "dollar_res" : "dollar_pay"))
                   .value_or(core::quantity());
    d.dollar_change = core::quantity::from_whole(i(0, "dollar_change")).value_or(core::quantity());
    d.pos = i(0, "pos");
    d.barg = i(0, "barg");
    d.final = t(0, "final").trimmed().toInt();
    d.batel = int(i(0, "batel"));
    d.control_red = int(i(0, "control_red"));
    d.control_green = int(i(0, "control_green"));
    d.hamel = i(0, "hamel") == 1;
    d.tahvil = i(0, "tahvil") == 1;
    for (int k = 0; k < r.record_count(); ++k) {
        cheque_row row;
        row.check_hasab = t(k, "check_hasab");
        // Keeps the number as loaded beside the one the user may retype. known_number and the
        // renaming step in save depend on it to find the cheque's history.
        row.check_hasab_old = row.check_hasab;
        row.bank_hasab = t(k, "bank_hasab");
        row.shoab_hasab = t(k, "shoab_hasab");
        row.number_hasab = t(k, "number_hasab");
        row.resead_date = t(k, "resead_date");
        row.amount = core::money::from_rials(kind_code == cheque_receipt_kind ? i(k, "money_res") : i(k, "money_pay"));
        row.situation = int(i(k, "situation"));
        row.situation_date = t(k, "situation_date");
        row.bank = i(k, "bank");
        row.sorat_bank = t(k, "sorat_bank");
        row.attach = t(k, "attach");
        row.out_of_city = i(k, "out_of_city") == 1;
        row.hasab = i(k, "hasab");
        row.person_trans = t(k, "person_trans");
        row.person_name = person_name_of(*ctx_.conn, ctx_.company, row.person_trans);
        row.babat_trans = t(k, "babat_trans");
        row.hasab_finding_vaghozar = t(k, "hasab_finding_vaghozar");
        row.daftar = i(k, "daftar");
        row.vosol = i(k, "vosol") == 1;
        row.vosol_date = t(k, "vosol_date");
        row.vosol_hasab = i(k, "vosol_hasab");
        d.cheques.push_back(row);
    }
    d.links = links(kind_code, serial);
    // The caller has to keep this and pass it back to save, remove or change_state, which use it
    // to notice that another user changed the document.
    out.identity = documents::read_document_identity(c, cheque_document_kind(kind_code), ctx_.company, serial);
    return out;
}

// Returns the highest serial the user may see, or 0 when there is none, as MAX over no rows is
// null and converts to 0. check_date_order relies on that 0.
qint64 cheque_store::last_serial(int kind) {
    if (!scope_.any()) return documents::last_document_serial(*ctx_.conn, cheque_document_kind(kind), ctx_.company);
    db::binds values{ctx_.company, kind};
    const QString scope = scope_sql(kind, values);
    return ctx_.conn->scalar(n("SELECT MAX(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ?") + scope, values)
        .toLongLong();
}

documents::document_identity cheque_store::identity(int kind, qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, cheque_document_kind(kind), ctx_.company, serial);
}

// Lists the states a cheque went through, oldest first. The state's name is the one stored with
// the row, while the person's name is looked up now, so a later change to the person shows here
// too.
std::vector<history_row> cheque_store::history(qint64 serial, const QString& check_hasab) {
    const db::row_set r = ctx_.conn->query(
        db::named(
            *ctx_.conn,
            u"SELECT radif, situation_code, situation_name, {date}, bank, sorat_bank, person_trans, babat_trans, hasab "
            "FROM nagad_sanad_situation WHERE company = ? AND serial = ? AND check_hasab = ? ORDER BY radif"),
        {ctx_.company, serial, check_hasab.trimmed()});
    std::vector<history_row> out;
    for (int k = 0; k < r.record_count(); ++k) {
        history_row h;
        h.radif = r.value_at(k, 0).toLongLong();
        h.code = r.value_at(k, 1).toInt();
        h.name = r.value_at(k, 2).toString();
        h.date = r.value_at(k, 3).toString();
        h.bank = r.value_at(k, 4).toLongLong();
        h.sorat_bank = r.value_at(k, 5).toString();
        h.person_trans = r.value_at(k, 6).toString();
        h.babat_trans = r.value_at(k, 7).toString();
        h.hasab = r.value_at(k, 8).toLongLong();
        h.person_name = person_name_of(*ctx_.conn, ctx_.company, h.person_trans);
        out.push_back(h);
    }
    return out;
}

// Writes voucher numbers into history rows, each pair naming the row's radif and then the voucher.
// The cheque row in nagad_sanad keeps its own number, and a radif that does not exist changes
// nothing.
void cheque_store::set_history_vouchers(const documents::document_identity& loaded, const QString& check_hasab,
                                        const std::vector<std::pair<qint64, qint64>>& vouchers) {
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE"),
                        QStringLiteral(" ذخيره امكان پذير نيست ") + QStringLiteral("\r\r") +
                            QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    // With nothing to change, no transaction is opened and no audit entry is written. The right is
    // asked for even then.
    if (vouchers.empty()) return;
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = cheque_document_kind(cheque_receipt_kind);
    db::transaction t(c);
    if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others);
    for (const auto& [radif, hasab] : vouchers)
        write(c,
              n("UPDATE nagad_sanad_situation SET hasab = ? WHERE company = ? AND serial = ? AND check_hasab = ? AND "
                "radif = ?"),
              {hasab, ctx_.company, loaded.serial, check_hasab.trimmed(), radif});
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind, who, documents::amal::update,
                                    n(" شماره سند هاي مالي چک شماره ") + check_hasab.trimmed() +
                                        n(" از سند شماره ") + QString::number(loaded.serial) + n(" بروز آوري شد "));
    t.commit();
}

// Deletes an older row of a cheque's history and closes the gap in the numbering. The newest row
// is not given up.
void cheque_store::remove_history_row(const documents::document_identity& loaded, const QString& check_hasab,
                                      qint64 radif) {
    // A history row is part of the document: removed only by a user who may change documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = cheque_document_kind(cheque_receipt_kind);
    const QString cheque = check_hasab.trimmed();
    if (cheque.isEmpty()) return;
    db::transaction t(c);
    if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others);
    // Reads the newest number and the name of the row to be deleted in one query. The name is
    // needed for the audit text and could not be read after the delete; it is empty when no row
    // has that radif.
    const db::row_set r = c.query(n("SELECT MAX(radif), MAX(CASE WHEN radif = ? THEN situation_name END) FROM "
                                    "nagad_sanad_situation WHERE company = ? AND serial = ? AND check_hasab = ?"),
                                  {radif, ctx_.company, loaded.serial, cheque});
    const qint64 newest = r.empty() ? 0 : r.value_at(0, 0).toLongLong();
    // The newest row records the state the cheque is in, and save compares against it to decide
    // whether a state is new. The test also stops a number above the newest and, with newest at 0,
    // an attempt on a cheque without history.
    if (radif >= newest) throw refusal(n(" حذف آخرين وضعيت امکان پذير نيست "));
    const QString name = r.value_at(0, 1).toString().trimmed();
    // The delete must come before the renumbering. With rows 1 to 4 and radif 2, row 2 goes first
    // and then 3 and 4 become 2 and 3; the other way round, the old row 3 would already be number
    // 2 and be deleted along with it.
    write(c,
          n("DELETE FROM nagad_sanad_situation WHERE company = ? AND serial = ? AND check_hasab = ? AND radif = ?"),
          {ctx_.company, loaded.serial, cheque, radif});
    write(c,
          n("UPDATE nagad_sanad_situation SET radif = radif - 1 WHERE company = ? AND serial = ? AND check_hasab = ? "
            "AND radif > ?"),
          {ctx_.company, loaded.serial, cheque, radif});
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind, who, documents::amal::remove,
                                    n(" حذف سابقه ") + name + n(" از سند شماره ") + QString::number(loaded.serial) +
                                        n(" شماره چک ") + cheque);
    t.commit();
}

// Referrals are filed under the automation number, 16 for receipts and 17 for payments, and not
// under the kind of the document.
std::vector<cash_referral> cheque_store::referrals(int kind, qint64 serial) {
    return read_referrals(*ctx_.conn, ctx_.company, codes(kind).automation, serial);
}

std::vector<cash_action> cheque_store::actions(int kind, qint64 serial) {
    return read_actions(*ctx_.conn, ctx_.company, codes(kind).action_log, serial);
}

// Reads the settlement links of both sorts. Sorting by no_sanad puts the ordinary links first, as
// their numbers 3 and 4 lie below the statement numbers 7 and 8.
std::vector<settlement_link> cheque_store::links(int kind, qint64 serial) {
    const kind_codes k = codes(kind);
    const db::row_set r = ctx_.conn->query(
        db::named(
            *ctx_.conn,
            u"SELECT no_sanad, zavlin, kharid, amount, number_check, {year}, no_kharid_zavlin, vagozar FROM "
            "nagad_sanad_factor WHERE company = ? AND no_sanad IN (?, ?) AND serial = ? ORDER BY no_sanad, zavlin, "
            "kharid, "
            "number_check"),
        {ctx_.company, k.kind, k.link_statement, serial});
    std::vector<settlement_link> out;
    for (int i = 0; i < r.record_count(); ++i) {
        settlement_link l;
        // Undoes the coding of write_rows: for a receipt, 7 means a link to a statement and 3 an
        // ordinary one.
        l.statement_kind = r.value_at(i, 0).toInt() == k.link_statement;
        l.zavlin = r.value_at(i, 1).toString();
        l.kharid = r.value_at(i, 2).toString();
        l.amount = core::money::from_rials(r.value_at(i, 3).toLongLong());
        l.number_check = r.value_at(i, 4).toString();
        l.year = r.value_at(i, 5).toInt();
        l.no_kharid_zavlin = r.value_at(i, 6).toInt();
        l.vagozar = r.value_at(i, 7).toInt();
        out.push_back(l);
    }
    return out;
}

// Lists the received cheques due between two dates, both included. The dates are compared as text,
// which needs the fixed-width form with leading zeros. No state is left out, so a collected cheque
// appears too and the caller can tell it by `situation`.
std::vector<due_cheque> cheque_store::due_list(const QString& from, const QString& to) {
    const db::row_set r = ctx_.conn->query(
        n("SELECT serial, check_hasab, bank_hasab, resead_date, person, money_res, situation FROM nagad_sanad "
          "WHERE company = ? AND no_sanad = 3 AND resead_date >= ? AND resead_date <= ? ORDER BY resead_date, serial, "
          "radif"),
        {ctx_.company, from, to});
    std::vector<due_cheque> out;
    out.reserve(size_t(r.record_count()));
    for (int i = 0; i < r.record_count(); ++i) {
        due_cheque d;
        d.serial = r.value_at(i, 0).toLongLong();
        d.check_hasab = r.value_at(i, 1).toString();
        d.bank_hasab = r.value_at(i, 2).toString();
        d.resead_date = r.value_at(i, 3).toString();
        d.person = r.value_at(i, 4).toString();
        d.amount = core::money::from_rials(r.value_at(i, 5).toLongLong());
        d.situation = r.value_at(i, 6).toInt();
        out.push_back(d);
    }
    return out;
}

// Gives the range of dates to offer for finalising: from the date of the last final document, or
// of the first document when none is final, up to the last document. A company without documents
// gets empty_date at both ends.
std::pair<QString, QString> cheque_store::finalise_range(int kind) {
    db::connection& c = *ctx_.conn;
    const QVariant last_final = c.scalar(
        db::named(c, u"SELECT MAX({date}) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND {final} = '1'"),
        {ctx_.company, kind});
    const QVariant first = c.scalar(
        db::named(c, u"SELECT MIN({date}) FROM nagad_sanad WHERE company = ? AND no_sanad = ?"), {ctx_.company, kind});
    const QVariant last = c.scalar(
        db::named(c, u"SELECT MAX({date}) FROM nagad_sanad WHERE company = ? AND no_sanad = ?"), {ctx_.company, kind});
    // MAX over no rows gives a null value and not a missing one, so both are tested before the
    // date is used.
    const QString from = !last_final.isNull() && last_final.isValid() ? last_final.toString() : first.toString();
    return {from.isEmpty() ? empty_date : from, last.toString().isEmpty() ? empty_date : last.toString()};
}

// The serial and the date are each the highest among the final documents and need not belong to
// the same one. Without a final document the pair is 0 and empty_date.
std::pair<qint64, QString> cheque_store::last_final(int kind) {
    const db::row_set r = ctx_.conn->query(
        db::named(
            *ctx_.conn,
            u"SELECT MAX(serial), MAX({date}) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND {final} = '1'"),
        {ctx_.company, kind});
    if (r.empty() || r.value_at(0, 0).isNull()) return {0, empty_date};
    return {r.value_at(0, 0).toLongLong(), r.value_at(0, 1).toString()};
}

int cheque_store::finalise(int kind_code, const QString& from, const QString& to) {
    return finalise_documents_between(
        *ctx_.conn, ctx_.rights, cheque_document_kind(kind_code), {ctx_.company, ctx_.user_serial, ctx_.user_name},
        kind_code, from, to,
        kind_code == cheque_receipt_kind ? n(" اسناد نقدينگي دريافت چک از تاريخ ")
                                         : n(" اسناد نقدينگي پرداخت چک از تاريخ "),
        QStringLiteral("\n\n"), kind_code == cheque_payment_kind ? finalise_log::per_row : finalise_log::per_document);
}

// Refuses a change of pictures on a document that is final or locked by a control mark, by the
// same marks that stop a delete. A document without rows passes, so callers must test the identity
// first.
void cheque_store::check_picture_locks(int kind, qint64 serial, bool may_change_final) {
    db::connection& c = *ctx_.conn;
    const db::row_set r = c.query(
        c.sql().limit(
            db::named(c,
                      u"SELECT {final}, control_red, control_green FROM nagad_sanad WHERE company = ? AND no_sanad = ? "
                      "AND serial = ? ORDER BY radif"),
            1),
        {ctx_.company, kind, serial});
    if (r.empty()) return;
    // The parameter hides the function of the same name, which is why the call names its
    // namespace.
    if (r.value_at(0, 0).toString().trimmed() == QLatin1String("1") && !treasury::may_change_final(ctx_.rights, may_change_final))
        throw refusal(n(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    if (settings(kind).lock_marked && (r.value_at(0, 1).toInt() == 1 || r.value_at(0, 2).toInt() == 1))
        throw refusal(n(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست "));
}

// Pictures are filed under the action-log number, 4 for receipts and 5 for payments. The result
// holds the contents in order of radif but not the radif itself.
std::vector<QByteArray> cheque_store::pictures(int kind, qint64 serial) {
    const db::row_set r = ctx_.conn->query(
        n("SELECT picture FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ? ORDER BY radif"),
        {ctx_.company, codes(kind).action_log, serial});
    std::vector<QByteArray> out;
    for (int i = 0; i < r.record_count(); ++i) out.push_back(r.value_at(i, 0).toByteArray());
    return out;
}

// Stores a picture with the document and returns the radif it was stored under. The locks are
// tested after the identity and inside the same transaction, so they are read from the document
// the user has on screen.
int cheque_store::keep_picture(int kind, const documents::document_identity& loaded, int replace,
                               const QByteArray& bytes, bool may_change_final) {
    // Pictures belong to the document: changed by a user who may change treasury documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const int code = codes(kind).action_log;
    db::transaction t(c);
    if (!documents::identity_holds(c, cheque_document_kind(kind), ctx_.company, loaded)) throw refusal(moved_by_others);
    check_picture_locks(kind, loaded.serial, may_change_final);
    const int radif = store_treasury_picture(c, ctx_.company, code, loaded.serial, replace, bytes);
    t.commit();
    return radif;
}

// Takes the same steps as keep_picture in the same order: right, identity, locks, then the change.
void cheque_store::remove_picture(int kind, const documents::document_identity& loaded, int radif,
                                  bool may_change_final) {
    // Pictures belong to the document: changed by a user who may change treasury documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const int code = codes(kind).action_log;
    db::transaction t(c);
    if (!documents::identity_holds(c, cheque_document_kind(kind), ctx_.company, loaded)) throw refusal(moved_by_others);
    check_picture_locks(kind, loaded.serial, may_change_final);
    remove_treasury_picture(c, ctx_.company, code, loaded.serial, radif);
    t.commit();
}

// Keeps the dates of the documents in the order of their serials. Equal dates pass, and an empty
// date from date_of means that there is no neighbour to compare with on that side.
void cheque_store::check_date_order(const cheque_document& doc, qint64 serial, bool is_new) {
    db::connection& c = *ctx_.conn;
    auto date_of = [&](std::optional<qint64> at) {
        return treasury_document_date(c, ctx_.company, doc.kind, at);
    };
    // Zero-padded solar dates order correctly as text.
    if (is_new) {
        // A new document goes to the end, so only the last one limits its date. Within a scope
        // that is the last document the user may see.
        const qint64 last = last_serial(doc.kind);
        const QString before = date_of(last != 0 ? std::optional<qint64>(last) : std::nullopt);
        if (!before.isEmpty() && before > doc.date)
            throw refusal(n(" تاريخ سند از تاريخ آخرين سند ثبت شده كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "),
                          n("mdate"));
        return;
    }
    // The neighbours: the serials next to this one, or within the user's scope the nearest ones.
    const std::optional<qint64> earlier = scope_.any() ? serial_before(doc.kind, serial) : std::optional(serial - 1);
    // Without a scope the neighbours of serial 5 are 4 and 6. For a user whose scope holds 2, 5
    // and 9 they are 2 and 9, because the documents in between are hidden from that user and could
    // not be corrected by them.
    const std::optional<qint64> later = scope_.any() ? serial_after(doc.kind, serial) : std::optional(serial + 1);
    const QString before = date_of(earlier);
    if (!before.isEmpty() && before > doc.date)
        throw refusal(n(" تاريخ سند قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "), n("mdate"));
    const QString after = date_of(later);
    if (!after.isEmpty() && after < doc.date)
        throw refusal(n(" تاريخ سند بعدي كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "), n("mdate"));
}

// Turns the text of an account box back into the account's serial. Blank text gives 0, no account;
// -1 means that the text fits no account or more than one, so a caller must tell the two apart
// before using the result.
qint64 account_serial_of(const std::vector<account_choice>& accounts, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Three parts compare one by one; a text whose parts hold a "," themselves compares whole.
    const QStringList parts = t.split(QLatin1Char(','));
    // Splitting keeps empty parts, so "1,,X" has three of them and matches an account without a
    // branch. In this form blanks around the commas do not matter, while a text compared whole has
    // to match exactly.
    auto names = [&](const account_choice& a) {
        if (parts.size() == 3)
            return parts[0].trimmed() == a.number && parts[1].trimmed() == a.branch && parts[2].trimmed() == a.name;
        return t == a.text;
    };
    qint64 found = -1;
    for (const account_choice& a : accounts) {
        if (!names(a)) continue;
        if (found >= 0) return -1;  // two accounts read alike: the clerk must choose again
        found = a.serial;
    }
    return found;
}

std::vector<account_choice> cheque_store::accounts() {
    const db::row_set r = ctx_.conn->query(
        n("SELECT serial, bank, shoab, num_hasab, no_hasab FROM nagad_bank WHERE company = ? ORDER BY serial"),
        {ctx_.company});
    std::vector<account_choice> out;
    for (int i = 0; i < r.record_count(); ++i) {
        account_choice a;
        a.serial = r.value_at(i, 0).toLongLong();
        // Account number, branch and bank, an empty one kept in its place: number "1" with no branch
        // reads "1,,صندوق", never like number "1" on a branch named "صندوق".
        a.number = r.value_at(i, 3).toString().trimmed();
        a.branch = r.value_at(i, 2).toString().trimmed();
        a.name = r.value_at(i, 1).toString().trimmed();
        // account_serial_of reads this text back, so the order of the parts and the comma must
        // stay the same in both places. The parts are trimmed above because they are compared with
        // trimmed ones there.
        a.text = QStringList{a.number, a.branch, a.name}.join(QLatin1Char(','));
        a.nature = r.value_at(i, 4).toInt();
        out.push_back(a);
    }
    return out;
}

// MIN over no rows gives a null value, which becomes nullopt; the caller can thus tell an empty
// list from a serial. The searches below treat null the same way.
std::optional<qint64> cheque_store::first_serial(int kind) {
    db::binds values{ctx_.company, kind};
    const QString scope = scope_sql(kind, values);
    const QVariant v = ctx_.conn->scalar(n("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ?") + scope, values);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

// Finds the nearest lower serial by search and not by subtracting 1, so the documents a scope
// hides are stepped over.
std::optional<qint64> cheque_store::serial_before(int kind, qint64 serial) {
    db::binds values{ctx_.company, kind, serial};
    const QString scope = scope_sql(kind, values);
    const QVariant v = ctx_.conn->scalar(n("SELECT MAX(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial < ?") + scope, values);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

// The counterpart of serial_before; nullopt means that the given serial is the last one the user
// may see.
std::optional<qint64> cheque_store::serial_after(int kind, qint64 serial) {
    db::binds values{ctx_.company, kind, serial};
    const QString scope = scope_sql(kind, values);
    const QVariant v = ctx_.conn->scalar(n("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial > ?") + scope, values);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

// Finds a document by its leaf number. Leaves are counted within an account, so the number means
// nothing without the account, and of several documents on one leaf the lowest serial is returned.
// The scope's text stands at the end because its values were appended after the leaf number.
std::optional<qint64> cheque_store::serial_of_barg(int kind, qint64 account, qint64 barg) {
    db::binds values{ctx_.company, kind, account, barg};
    const QString scope = scope_sql(kind, values);
    const QVariant v = ctx_.conn->scalar(
        QStringLiteral("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND %1 = ? AND barg = ?")
                .arg(kind == cheque_receipt_kind ? n("pos") : n("bank")) +
            scope,
        values);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace treasury
