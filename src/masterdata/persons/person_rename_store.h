#pragma once

#include <QString>
#include <optional>

#include "library/refusal.h"
#include "masterdata/master_context.h"
#include "masterdata/persons/person_record.h"
#include "masterdata/usage_check.h"

// Change of a person's code in every table of the suite, or of its name, in one transaction.
// Both are refused while approved requests or final documents name the person.
namespace masterdata::persons {

struct rename_request {
    QString old_code;  // the chosen person's code
    person_kind kind = person_kind::natural;
    QString old_display_name;  // for the audit row of a name change
    bool code_mode = true;     // true: change the code; false: change the name
    QString new_code;          // code mode: as typed (padded by normalise_code)
    QString new_name;          // name mode: first name (natural) or whole name (legal)
    QString new_family;        // name mode, natural persons
};


class person_rename_store {
public:
    explicit person_rename_store(master_context ctx) : ctx_(std::move(ctx)) {}

    // What leaving the new-code box makes of its text: its leading number zero-filled to the width.
    static QString normalise_code(const QString& typed, int width);

    // Checks 1 to 5 (missing values, code or name already defined); nullopt when they pass.
    std::optional<refusal> check(const rename_request& r);
    // The first approved request or final document naming the person; nullopt when free.
    std::optional<usage_hit> chk_exist(const QString& code);
    // Performs the change (after check, chk_exist and the confirmation) in one transaction.
    void apply(const rename_request& r);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
};

inline const QString rename_question = QStringLiteral(
    "\r اعمال تغييرات غير قابل برگشت ميباشد حتما قبل از تاييد يك نسخه پشتيبان از اطلاعات تهيه نماييد \r آيا شما مطمئن "
    "هستيد ..... ادامه");
inline const QString rename_done = QStringLiteral(" تغيير انجام شد ");

}  // namespace masterdata::persons
