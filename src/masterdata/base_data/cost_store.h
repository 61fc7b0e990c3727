#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "masterdata/base_data/cost_side.h"
#include "masterdata/master_context.h"

namespace masterdata::base_data {

// A cost centre or project as its screen shows it. The account pairs are the centre's only.
struct cost_record {
    QString code;
    QString name;
    QString attach;
    QString tabag;
    QString group;
    QString taf1, moein1, taf2, moein2;
    qint64 active = 1;
};

// Which rows `center_list` / `projeh_list` select: every row of the company, or the rows whose
// code is equal to, greater than or less than a given code. The code is always a bound value.
enum class code_match { all, equal, greater, less };

// With direction `first` only the lowest matching code is returned, with `last` the highest.
enum class list_end { none, first, last };

class cost_store {
public:
    cost_store(const master_context& ctx, const cost_side& side) : ctx_(ctx), side_(side) {}

    // The company's records that meet the condition, in code order.
    std::vector<cost_record> list(code_match match = code_match::all, const QString& code = {},
                                  list_end end = list_end::none);
    std::optional<cost_record> load(const QString& code);

    // The width new codes take: the longest stored code of the company, at least 3.
    int code_width();
    // A typed code as it is stored: blanks removed, zeros in front up to the code width.
    QString padded_code(const QString& typed);

    // The save checks in their order; the message of the first that fails, or the empty text.
    // `old_code` and `old_name` are those of the stored record (empty when adding).
    std::optional<refusal> check_save(const cost_record& r, bool adding, const QString& old_code,
                                      const QString& old_name);
    // The first of those checks, run before any other: a centre's sales and sales-returns pairs.
    std::optional<refusal> check_pairs(const cost_record& r);

    // Saves the record: a new one is inserted, an edited one updated in place (only the columns
    // the screen owns, so columns other programs of the suite keep stay as they are). The code
    // is padded with zeros to the code width. Stamp and audit row in the same transaction.
    // Throws master_refusal with the message of a failed check. Returns the saved code.
    QString save(cost_record r, bool adding, const QString& old_code = {}, const QString& old_name = {});

    // Deletes the record when nothing uses its code (master_refusal naming the first use
    // otherwise), with the stamp and the audit row, in one transaction.
    void remove(const QString& code);

private:
    const master_context& ctx_;
    const cost_side& side_;
};

}  // namespace masterdata::base_data
