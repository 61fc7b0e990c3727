/*
 * Turns typed and stored person values into the forms the tables and screens use, and builds the
 * texts of refusals and questions. The functions keep no state between calls: a record comes in by
 * const reference and goes back as a changed copy. Some readers of numbers fall back to 0 on text
 * they cannot read, while typed_amount and is_digits report it, so the choice of reader decides
 * whether a bad entry can be refused. The message functions take the person kind where wording or
 * outer blanks differ between natural and legal persons.
 */
#include "masterdata/persons/person_rules.h"

#include <QRegularExpression>
#include <cmath>

#include "library/key_filter_rules.h"

namespace masterdata::persons {

const person_kind_codes& codes_of(person_kind kind) {
    // The values are matched to the struct's fields by position and the first four are all int, so
    // reordering the fields would swap codes without a compile error. Being static, both sets
    // outlive the call and the returned reference stays valid.
    static const person_kind_codes natural{13, 6, 70, 13, QStringLiteral(" اشخاص حقيقي به شماره ")};
    static const person_kind_codes legal{14, 7, 71, 12, QStringLiteral(" اشخاص حقوقي به شماره ")};
    return kind == person_kind::legal ? legal : natural;
}

QString pad_code(const QString& code, int width) {
    QString t = code;
    return pad_left_zeros(t, width);
}

// "00042" gives 42. Blank text, letters and a number too large for 64 bits all give 0, so the
// result cannot tell them from a real code 0.
qint64 code_number(const QString& code) {
    bool ok = false;
    const qint64 n = code.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// With width 5, "00041" is read as 41 and comes back as "00042". A largest code that is no number
// counts as 0, so numbering starts at 1 just as it does for blank text.
QString next_code_after(const QString& largest, int width) {
    const qint64 next = largest.trimmed().isEmpty() ? 1 : code_number(largest) + 1;
    return pad_code(QString::number(next), width);
}

QString char_name_of(const QString& family) {
    const QString f = family.trimmed();
    return f.isEmpty() ? QString(QStringLiteral("")) : f.left(1);
}

QString display_name(const QString& family, const QString& name, const QString& laghab) {
    return (family.trimmed() + QLatin1Char(' ') + name.trimmed() + QLatin1Char(' ') + laghab.trimmed()).trimmed();
}

// The comparison is by text, not by value: " 0 " names no agent, but "00" counts as an agent's
// code.
bool names_no_agent(const QString& agent_code) {
    const QString code = agent_code.trimmed();
    return code.isEmpty() || code == no_agent_code;
}

person_record stored_form(const person_record& r, person_kind kind) {
    const bool natural = kind == person_kind::natural;
    const QString blanks20(20, QLatin1Char(' '));
    person_record s = r;
    s.kind = kind;
    // This must run before the blank lists are set below, as trimming would empty their 20 blanks.
    // The credit date is left out of the loop because its empty form begins and ends with blanks.
    for (QString* t : {&s.serial, &s.name, &s.family, &s.laghab, &s.sex, &s.tob, &s.shenaseh, &s.economy, &s.sabat,
                       &s.person, &s.nagsh, &s.address, &s.post_code, &s.ostan, &s.city, &s.mantageh, &s.nahiyeh,
                       &s.tabag, &s.shoghol, &s.artabat, &s.faliat, &s.bakhsh, &s.mobile, &s.fax1, &s.fax2, &s.fax3,
                       &s.e_mail, &s.internet, &s.attach, &s.hasab, &s.person_sale})
        *t = t->trimmed();
    s.char_name = char_name_of(s.family);
    s.active = r.active ? 1 : 0;
    s.kharej = r.kharej ? 1 : 0;
    s.dollat = natural ? 0 : (r.dollat ? 1 : 0);
    if (natural) {
        s.sabat.clear();
        s.faliat = blanks20;
        s.bakhsh = blanks20;
    } else {
        // The family field is kept for a legal person, so char_name, taken from it above, still
        // holds.
        s.name.clear();
        s.sex.clear();
        s.person.clear();
        s.shoghol = blanks20;
    }
    if (s.atabar_date.isEmpty()) s.atabar_date = empty_date;
    return s;
}

// Reading stops at the first character that is not a digit, so "-12abc" gives -12. A plus sign in
// front gives 0, and so does a number too large for 64 bits.
qint64 leading_number(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(-?\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

qint64 amount_of(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    const std::optional<core::money> v = read_amount_text(t);
    // Text that read_amount_text cannot read is not refused: its leading whole number counts, or 0
    // if it has none. Use typed_amount where a bad entry must be noticed.
    return v ? v->rials() : leading_number(t);
}

// A result of 0 is a valid amount and differs from no result, so callers must test the optional
// itself and not its value.
std::optional<qint64> typed_amount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    return read_whole_number_text(t);
}

// QChar::isDigit also accepts digits of other scripts, such as Persian ones. A sign or an inner
// blank fails, and length is not tested here.
bool is_digits(const QString& text) {
    for (const QChar ch : text.trimmed())
        if (!ch.isDigit()) return false;
    return true;
}

namespace text {

namespace {
// Natural persons' texts keep their outer blanks and legal persons' lose them, so one literal can
// serve both; blanks inside the text stay.
QString pad(person_kind k, const QString& s) {
    return k == person_kind::natural ? s : s.trimmed();
}
const QString cr2 = QStringLiteral("\r\r");
QString taken_tail(person_kind k, const QString& owner) {
    return cr2 + pad(k, QStringLiteral(" شماره سريال ")) + owner + cr2 +
           pad(k, QStringLiteral(" لطفا تصحيح بفرماييد "));
}
}  // namespace

QString code_missing(person_kind k) {
    return pad(k, QStringLiteral(" كد شخص وارد نشده است ."));
}
// The wording itself differs here, so pad is not enough: a natural person is asked for a first or
// family name, a legal one for its single name.
QString name_missing(person_kind k) {
    return k == person_kind::natural ? QStringLiteral(" نام و  يا فاميلي شخص بايد وارد شود .")
                                     : QStringLiteral("نام شخص وارد نشده است .");
}
// The text announces that the code is raised by one; person_screen::chk_sanad puts the code left
// by the store's check into the box before it shows a refusal.
QString code_taken(person_kind k) {
    return pad(k, QStringLiteral(" كد شخص قبلا ثبت شده است ")) + cr2 +
           pad(k, QStringLiteral(" كد شخص يک شماره اضافه ميگردد "));
}
QString name_taken(person_kind k) {
    return pad(k, QStringLiteral(" نام شخص قبلا ثبت شده است ")) + cr2 + pad(k, QStringLiteral(" لطفا تصحيح بفرماييد "));
}
QString mobile_taken(person_kind k, const QString& owner) {
    return pad(k, QStringLiteral(" شماره موبايل قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد")) +
           taken_tail(k, owner);
}
QString national_code_taken(const QString& owner) {
    return QStringLiteral(" شماره کد ملي قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد") +
           taken_tail(person_kind::natural, owner);
}
QString economy_taken(const QString& owner) {
    return QStringLiteral(" شماره کد اقتصادي قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد") +
           taken_tail(person_kind::natural, owner);
}
QString width_mismatch(person_kind k) {
    return pad(k, QStringLiteral(" طول شماره سريال با طول مشخص شده در تنظيمات برابر نيست ")) + cr2 +
           pad(k, QStringLiteral(" لطفا تصحيح بفرماييد "));
}
// person_screen::save_record asks this when the person is in use. On yes it puts the stored code
// and names back and saves the rest, which is what the text promises, so the two must change
// together.
QString used_question(person_kind k) {
    if (k == person_kind::natural)
        return QStringLiteral(" كد اشخاص داراي سابقه ثبت ميباشد امكان تغيير كد شخص , نام و فاميلي وجود ندارد. ") + cr2 +
               QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
    return QStringLiteral("كد شخص داراي سابقه ثبت ميباشد امكان تغيير كد شخص و نام  وجود ندارد.") + cr2 +
           QStringLiteral("در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد");
}

QString amount_not_number(const QString& caption) {
    return QStringLiteral(" مبلغ ") + caption.trimmed() + QStringLiteral(" عدد نيست ..... لطفا تصحيح بفرماييد ");
}
QString item_fee_not_number(int row) {
    return QStringLiteral(" في رديف ") + QString::number(row) +
           QStringLiteral(" محصولات عدد نيست ..... لطفا تصحيح بفرماييد ");
}
// The limit is written out in the text, so a change of max_members must be made here too.
QString too_many_members() {
    return QStringLiteral(" مشخصات كاركنان بيش از 256 رديف است ..... ثبت امكان پذير نيست ");
}
QString member_extension_invalid(int row) {
    return QStringLiteral(" شماره داخلي رديف ") + QString::number(row) +
           QStringLiteral(" مشخصات كاركنان حداکثر 5 رقم است ..... لطفا تصحيح بفرماييد ");
}
QString not_an_agent() {
    return QStringLiteral(" شخص انتخاب شده نماينده فروش نيست ..... ثبت امكان پذير نيست ");
}
QString list_entry_invalid() {
    return QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
}

}  // namespace text

}  // namespace masterdata::persons
