/*
 * Describes the purchase request to the shared request store and adds the work particular to it:
 * requests written from stock reports, the action history and the requesters list.
 * kharid_request_kind wraps the document and referral descriptions, and the kharid_request_store
 * constructor hands the result to the base class, whose behaviour it steers through tables,
 * rights, codes and wording. The requesters functions stand apart from the class and take their
 * connection and company as arguments. They work as a cycle: read_requesters returns the names
 * with a fingerprint, and save_requesters compares that fingerprint with the stored rows before it
 * replaces them.
 */
#include "purchase/kharid_request_store.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "library/session_state.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The codes a purchase request is filed under: the action log (17 the request, 18 its approval)
// and the pictures (15 the request's, 16 the approval's).
constexpr int action_log_request = 17;
constexpr int action_log_approval = 18;
// The action-log codes go to kharid_sanad_save and the picture codes to pictures, both in the
// column no_sanad. The same constants feed the list of references and the request kind, so a code
// changed here changes for both together.
constexpr int picture_request = 15;
constexpr int picture_approval = 16;

}  // namespace

// Takes the session's values as they are at the call. A store built from the context stays with
// that company, because its request kind is built once from ctx.company.
kharid_request_context kharid_request_context::from(const session_state& s) {
    kharid_request_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.today = s.today;
    c.rights = rights_guard::of(s);
    return c;
}

documents::document_kind kharid_request_document_kind(int company) {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    documents::document_kind d;
    d.name = n("kharid_request");
    d.header_table = n("kharid_request");
    d.lines_table = n("kharid_request_radif");
    // Purchase requests have no kind column: the company column stands in for it.
    d.kind_column = n("company");
    d.kind_value = company;
    d.line_order_column = n("radif");
    d.update_right = n("MENU_KHARID_UPDATEABLE");
    d.delete_right = n("MENU_KHARID_DELETEABLE");
    d.audit_table = n("kharid_carbar_control");
    d.action_log_code = action_log_request;
    // Builds one entry of the reference list. Without a kind column the entry has no further
    // condition, as for the request's own two tables; with one it is limited to a kind, so
    // pictures with no_sanad 15 leaves alone the pictures that other documents filed under the
    // same serial. The action is remove unless another is passed, as for sale_book_radif, whose
    // rows are kept and only unlinked.
    auto ref = [](const char* table, const char* column, const char* kind_column, QVariant kind,
                  on_delete action = on_delete::remove) {
        serial_reference r;
        r.table = n(table);
        r.column = n(column);
        if (kind_column) r.where = {{n(kind_column), kind}};
        r.action = action;
        return r;
    };
    // dabir_inbox is matched with the text "23", while dabir_auto_arja is matched with the number
    // 23.
    const QString automation = QString::number(kharid_request_automation_kind);
    d.references = {
        ref("kharid_request", "serial", nullptr, {}),
        ref("kharid_request_radif", "serial", nullptr, {}),
        ref("dabir_auto_arja", "daftar_num", "no", kharid_request_automation_kind),
        ref("dabir_inbox", "sanad", "no", automation),
        ref("kharid_sanad_save", "sanad", "no_sanad", action_log_request),
        // The approval's action-log rows and the purchase lines drawn from a request follow
        // their request as well, so that none of them names another request after a delete.
        ref("kharid_sanad_save", "sanad", "no_sanad", action_log_approval),
        ref("pictures", "sanad", "no_sanad", picture_request),
        ref("pictures", "sanad", "no_sanad", picture_approval),
        ref("sale_book_radif", "request_number", "no_sanad", QVariantList{2, 6, 8}, on_delete::unlink),
    };
    return d;
}

// Uses the same kind number as the two dabir entries in the reference list; the two places have to
// agree for a delete to reach the request's referrals.
documents::referred_kind kharid_request_referral() {
    const QString words = QStringLiteral("درخواست خريد به شماره سريال ");
    documents::referred_kind k{kharid_request_automation_kind, QStringLiteral("درخواست خريد"), words, words,
                               QStringLiteral(" پاسخ داده شد ")};
    k.audit_blank_led = false;  // "... به شماره سريال 5 ارسال شده از ..."
    return k;
}

documents::request_kind kharid_request_kind(int company) {
    const QString no_save = QStringLiteral(" .... ثبت امكان پذير نيست  ");
    documents::request_kind k;
    k.document = kharid_request_document_kind(company);
    k.referral = kharid_request_referral();
    k.setup_table = n("kharid_setup");
    k.attribute_setting = n("alzam_kharid_request");
    k.attribute_on_any_value = true;
    k.control_table = n("kharid_control_request");
    k.control_trimmed = true;
    k.action_log_approval = action_log_approval;
    k.picture_request = picture_request;
    k.picture_approval = picture_approval;
    k.approver_code_from_requester = true;
    k.approval_needs_requester = true;
    k.approval_clears_approver_code = true;
    k.approval_shows_coded_requester = true;
    // The two placeholders are the company and then the request serial. The join needs company,
    // no_sanad and serial together to find the header of a line, and the result is that header's
    // factor, the invoice number that the drawn_by wording ends with.
    k.drawn_by_sql = QStringLiteral("SELECT h.\"factor\" FROM \"sale_book_radif\" r JOIN \"sale_book\" h ON "
                                    "h.\"company\" = r.\"company\" AND h.\"no_sanad\" = r.\"no_sanad\" AND "
                                    "h.\"serial\" = r.\"serial\" WHERE r.\"company\" = ? AND r.\"no_sanad\" = 2 "
                                    "AND r.\"request_number\" = ?");
    k.audit_words = QStringLiteral(" درخواست خريد شماره ");
    k.approval_words = QStringLiteral(" تاييد درخواست خريد شماره ");
    k.withdrawal_words = QStringLiteral("عدم تاييد درخواست خريد شماره ");
    k.no_save = no_save;
    k.no_delete = QStringLiteral(" .... حذف امكان پذير نيست  ");
    k.cancelled = QStringLiteral(" سند باطل شده ميباشد .... ثبت امكان پذير نيست ");
    k.attribute_missing = QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد ");
    k.over_approved = QStringLiteral(" تعداد تاييد شده از تعداد درخواست شده بيشتر است ");
    k.drawn_by = QStringLiteral(" كد درخواست خريد كالا در اسناد خريد داراي گردش ميباشد ... شماره فاكتور ");
    k.delete_question = QStringLiteral(" توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از "
                                       "عمل حذف كليه كاربران از صفحه سند خارج شده باشند \r\r سند بطور كامل حذف ميگردد ..... ادامه ");
    k.picture_delete_tail = no_save;
    return k;
}

kharid_request_store::kharid_request_store(kharid_request_context ctx)
    : documents::request_store(ctx, kharid_request_kind(ctx.company)) {}

// Needs an open connection, which is dereferenced at once. The right is checked before the
// transaction opens, so a refusal happens before a number is taken or a row written.
qint64 kharid_request_store::write_direct(const direct_kharid_request& request) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // A request raised from a stock report is a purchase request like those of the entry screen:
    // it is written only for a user who may change purchase documents.
    ctx_.rights.require(kind_.document.update_right);
    db::transaction tx(c);
    // Numbered under the lock, so that two users issuing at once get two serials.
    const qint64 serial = documents::next_document_serial(c, kind_.document, company);
    kharid_request r;
    r.date = ctx_.today;
    r.attach = request.attach;
    // direct_kharid_request has no field for a requester, so the header is given this fixed code.
    r.person = QStringLiteral("0");
    insert_header(serial, r);
    // Each line is copied so that its approved quantity can be reset without touching the caller's
    // request. A line passed in with 10 requested and 10 approved is stored with the 10 requested
    // only; approval is left to a later step.
    for (kharid_request_line l : request.lines) {
        l.quantity_ok = core::quantity();
        insert_line(serial, l);
    }
    // The audit row goes to the warehouse side's usage log, as the stock reports write it.
    documents::document_kind stock_side = kind_.document;
    // Only the copy is redirected; kind_ keeps kharid_carbar_control for the store's other work.
    stock_side.audit_table = n("stock_carbar_control");
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, stock_side, who, documents::amal::insert,
                                    request.audit_text + documents::audit_number(serial));
    tx.commit();
    return serial;
}

// Reads person_name as stored and does not resolve person codes, unlike read_requesters. A blank
// name stays in the result as an empty entry.
QStringList kharid_request_store::requesters() {
    db::row_set r = ctx_.conn->query(db::named(*ctx_.conn,
                                               u"SELECT {person_name} FROM {kharid_request_person} WHERE "
                                               "{company} = ? ORDER BY {person_name}"),
                                     {ctx_.company});
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(n("person_name")).trimmed();
    return out;
}

// A request and its approval share one serial, so the code alone separates their rows: 18 for the
// approval, 17 otherwise. Rows with an equal datetime come in no fixed order.
std::vector<kharid_request_store::action> kharid_request_store::history(qint64 serial, bool approval) {
    db::row_set r = ctx_.conn->query(db::named(*ctx_.conn,
                                               u"SELECT {carbar}, {amal}, {datetime} FROM {kharid_sanad_save} "
                                               "WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? "
                                               "ORDER BY {datetime}"),
                                     {ctx_.company, approval ? action_log_approval : action_log_request, serial});
    std::vector<action> out;
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back({r.text(n("carbar")), r.text(n("amal")), r.text(n("datetime"))});
    return out;
}

// Covers the person code as well as the name, so a row whose code alone changed counts as a
// change. Fingerprints can be compared only when they come from this same query, which is why both
// reading and saving call this function.
QString requesters_fingerprint(db::connection& c, int company) {
    return masterdata::base_data::rows_fingerprint(
        c, db::named(c, u"SELECT {person}, {person_name} FROM {kharid_request_person} WHERE {company} = ?"), {company});
}

// The left join keeps rows without a person code, which is how save_requesters writes them. The
// order follows the stored person_name, also for rows that show the name composed from
// file_person.
requester_list read_requesters(db::connection& c, int company) {
    requester_list out;
    db::row_set r =
        c.query(db::named(c,
                          u"SELECT k.{person}, k.{person_name}, f.{family}, f.{name}, f.{laghab} FROM "
                          "{kharid_request_person} k LEFT JOIN {file_person} f ON f.{company} = k.{company} AND "
                          "f.{serial} = k.{person} WHERE k.{company} = ? ORDER BY k.{person_name}"),
                {company});
    for (r.move_first(); !r.eof(); r.move_next()) {
        // A row without a code shows its stored name. A row with one shows family, name and title
        // joined by blanks; trimming removes only the outer ones, so a missing title leaves no
        // trace but a missing name leaves two blanks in the middle.
        if (r.text(n("person")).trimmed().isEmpty())
            out.names << r.text(n("person_name")).trimmed();
        else
            out.names << (r.text(n("family")) + QLatin1Char(' ') + r.text(n("name")) + QLatin1Char(' ') +
                          r.text(n("laghab")))
                             .trimmed();
    }
    out.seen = requesters_fingerprint(c, company);
    return out;
}

// Joining with NULL gives NULL in SQL, so each part falls back to an empty text first; a person
// without a family name is then listed by the name alone, and the outer TRIM drops the leftover
// blank.
db::row_set requester_personnel(db::connection& c, int company) {
    return c.query(db::named(c,
                             u"SELECT TRIM(TRIM(COALESCE(p.{name}, '')) || ' ' || TRIM(COALESCE(p.{family}, ''))) "
                             "AS {name} FROM {person_person} p WHERE p.{company} = ? AND p.{final} = 1 "
                             "ORDER BY p.{name}, p.{family}"),
                   {company});
}

// Checks the right and the names before it opens the transaction, then compares fingerprints,
// deletes, inserts and writes the audit row. A list with nothing but blank names is accepted and
// leaves the company without requesters.
QString save_requesters(db::connection& c, const rights_guard& rights, int company, int user_serial,
                        const QString& user_name, const QStringList& names, const QString& seen, bool overwrite) {
    rights.require(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    QStringList kept;
    for (const QString& name : names) {
        // Names are compared after trimming and with regard to case: "Ali" and " Ali " are refused
        // as a duplicate, "Ali" and "ALI" are both kept.
        const QString t = name.trimmed();
        if (t.isEmpty()) continue;
        if (kept.contains(t)) return QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
        kept << t;
    }
    // Opened before the fingerprint is compared, so that the check and the replacement belong to
    // one transaction. The check is skipped when overwrite is set or when no fingerprint was
    // passed.
    db::transaction tx(c);
    // The list is replaced whole: another user's save since it was read is not lost silently.
    if (!overwrite && !seen.isEmpty() && requesters_fingerprint(c, company) != seen)
        return masterdata::base_data::changed_meanwhile_refusal();
    c.exec(db::named(c, u"DELETE FROM {kharid_request_person} WHERE {company} = ?"), {company});
    // The person code is written blank for every row. A requester who was stored by code therefore
    // becomes a plain name after the first save, and read_requesters no longer takes that name
    // from file_person.
    for (const QString& t : kept)
        c.exec(db::named(c,
                         u"INSERT INTO {kharid_request_person} ({person}, {person_name}, {company}) "
                         "VALUES ('', ?, ?)"),
               {t, company});
    // Only the audit table is filled in, so this description serves for writing the audit row and
    // nothing else. The action is logged as an update even if the list was empty before.
    documents::document_kind audit;
    audit.audit_table = n("kharid_carbar_control");
    documents::write_document_audit(c, audit, {company, user_serial, user_name}, documents::amal::update,
                                    QStringLiteral(" اطلاعات درخواست کنندگان خريد کالا "));
    tx.commit();
    // An empty text means saved; callers treat any other text as a refusal to show.
    return {};
}

}  // namespace purchase
