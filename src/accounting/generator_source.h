#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "accounting/draft_voucher.h"
#include "accounting/draft_voucher_checks.h"
#include "accounting/legal_deductions.h"
#include "accounting/voucher_generators.h"
#include "accounting/voucher_store.h"
#include "platform/db/row_set.h"

namespace accounting {

// What a generator reads from the screen that opened it, at the moment it builds, summarises or
// posts: the opener's listed document lines (or register rows) and its period texts.
struct generator_source {
    std::function<db::row_set()> listed;  // one row per listed document line
    // Shows the opener's list sorted by serial, as the post reads its first and last serial
    // (unset: the list stays as it is).
    std::function<void()> sort_listed;
    std::function<std::pair<QString, QString>()> period;
    // Legal deductions: the register's rows as typed (the other generators leave it unset).
    std::function<std::vector<deduction_row>()> deductions;
    std::function<std::vector<qint64>()> listed_serials;  // the register's invoices, for the usage-log text
    // Treasury voucher: the opener of a line's treasury document (its serial and kind 1 to 4).
    std::function<void(qint64 serial, int kind)> open_treasury_document;
    // A voucher its source area builds, checks and posts by rules of its own (the treasury voucher
    // from the treasury list); the window shows, edits and summarises the draft through these.
    struct own_steps {
        std::function<QString(db::connection&, int company)> read_layout;  // the stored layout, as it is
        std::function<void(db::connection&, int company, const QString& layout)> store_layout;
        std::function<QString()> guide;  // shown while the explanation box is empty
        // The draft of the chosen layout; the steps keep the source rows its post marks.
        std::function<std::vector<draft_row>(db::connection&, int company, const QString& layout, int col_width)> build;
        std::function<std::vector<QStringList>()> marked;  // those source rows as the taken list shows them
        std::function<std::vector<draft_row>(const std::vector<draft_row>&, const QString& from, const QString& to)>
            summarise;
        std::function<std::optional<draft_failure>(const QString& layout, const QString& date,
                                                   const std::vector<draft_row>&, const voucher_chart&, int col_width)>
            check;
        std::function<draft_post(const generator_context&, const QString& layout, const QString& date,
                                 const std::vector<draft_row>&)>
            post;
    } own;
    // Purchase voucher: the opener of a line's purchase invoice.
    std::function<void(qint64 serial)> open_source;
};

}  // namespace accounting
