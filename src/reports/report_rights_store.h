#pragma once

#include <QString>
#include <QStringList>

#include "reports/report_period.h"

namespace db {
class connection;
}

// The report launchers' database work: the report right of a user (`carbar_report`, read only)
// and the user's favourite reports (`carbar_report_select`).
namespace reports {

// Whether the user holds the right to the report of that caption in the company, on the side's
// area. Both forms of the letter kaf are removed from both texts before they are compared, so a
// right written with either spelling grants the report.
bool holds_report_right(db::connection& c, int company, int user_serial, report_side side, const QString& caption);
// The same with the caption stored letter for letter as `caption` (the rights the document
// screens ask for before opening a report of theirs).
bool holds_exact_report_right(db::connection& c, int company, int user_serial, report_side side,
                              const QString& caption);
// The same on any area: a right of that caption under whatever area word.
bool holds_report_caption(db::connection& c, int company, int user_serial, const QString& caption);

// The user's favourites of the side's launcher in the company, in their stored order.
QStringList read_favourites(db::connection& c, int company, int user_serial, report_side side);

// Replaces the user's favourites with `captions`, each stored once (trimmed, in the order of
// its first appearance) and numbered 1, 2, 3 without gaps, in one transaction. The list is made
// in memory, so two users saving at once never meet in a shared work table.
void save_favourites(db::connection& c, int company, int user_serial, report_side side, const QStringList& captions);

// Removes the user's favourites of the side's launcher in the company.
void delete_favourites(db::connection& c, int company, int user_serial, report_side side);

// The captions a save stores, in order: trimmed, blanks dropped, each once.
QStringList distinct_favourites(const QStringList& captions);

}  // namespace reports
