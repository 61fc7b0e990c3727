#pragma once

#include <QString>
#include <optional>

#include "library/refusal.h"
#include "masterdata/persons/person_record.h"

// Rules of person records without SQL: code form, names, the kind codes each kind of person
// uses in the shared tables, and the texts of the checks.
namespace masterdata::persons {

// Kind codes of the shared tables for each kind of person.
struct person_kind_codes {
    int action_log;        // `file_sanad_save.no_sanad`
    int signatures;        // `pictures.no_sanad` of the two signature specimens
    int pictures;          // `pictures.no_sanad` of the person's pictures
    int attachments;       // `data_public.no_sanad`
    QString audit_prefix;  // `carbar_control.attach` before the code
};
const person_kind_codes& codes_of(person_kind kind);

inline const QString empty_date = QStringLiteral("    /  /  ");
constexpr int default_code_width = 5;

// The code written without blanks and zero-filled to `width` (a longer code is kept whole).
QString pad_code(const QString& code, int width);
// The numeric value of a code as the tables keyed by number hold it (0 when it is no number).
qint64 code_number(const QString& code);
// The next code after the company's largest code `largest` ('' when it has none).
QString next_code_after(const QString& largest, int width);

// First character of the trimmed family name ('' when there is none).
QString char_name_of(const QString& family);
// Family name, first name and title, each trimmed, joined by single blanks, the whole trimmed: a
// part left empty between two others leaves its two blanks, and blanks inside a part stay.
QString display_name(const QString& family, const QString& name, const QString& laghab);

// The agent code of a person without a sales agent, as the agent box leaves it when emptied; an
// empty code says the same.
inline const QString no_agent_code = QStringLiteral("0");
bool names_no_agent(const QString& agent_code);

// A person as its kind stores it: every text trimmed, `char_name` from the family name, the
// other kind's columns empty (and its three lists as 20 blanks), the empty credit date as the
// empty date text.
person_record stored_form(const person_record& r, person_kind kind);

// The number at the start of a text ("12\tنام" gives 12; 0 when the text does not begin with one).
qint64 leading_number(const QString& text);
// An amount typed with thousands separators and at most two decimals, as whole rials (0 when empty).
qint64 amount_of(const QString& text);

// Strict readings of what was typed. An amount: digits with or without thousands separators
// (the empty text is 0); anything else gives nothing, never a part of it.
std::optional<qint64> typed_amount(const QString& text);
// Digits only (blanks around are ignored; the empty text passes): a contact's extension.
bool is_digits(const QString& text);
// The most contact persons a legal person can keep (`file_person_member.radif` is one byte).
constexpr int max_members = 256;

// Message texts (with their blanks as the screens show them).
namespace text {
QString code_missing(person_kind k);
QString name_missing(person_kind k);
QString code_taken(person_kind k);
QString name_taken(person_kind k);
QString mobile_taken(person_kind k, const QString& owner);
QString national_code_taken(const QString& owner);
QString economy_taken(const QString& owner);
QString width_mismatch(person_kind k);
QString used_question(person_kind k);
// Refusals of typed values that are not what their field takes.
QString amount_not_number(const QString& caption);
QString item_fee_not_number(int row);
QString too_many_members();
QString member_extension_invalid(int row);
QString not_an_agent();
QString list_entry_invalid();
inline const QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
}  // namespace text

}  // namespace masterdata::persons
