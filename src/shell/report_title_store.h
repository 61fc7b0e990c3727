#pragma once

#include <QString>
#include <vector>

namespace db {
class connection;
}

// One row of a company's report titles: the user's title (empty: the predefined one applies),
// the predefined title, the heading it is listed under and the report code layouts ask for.
struct report_title_row {
    QString user_title;
    QString title;
    QString heading;
    QString code;
};

// The fixed list of predefined titles the titles screen offers, in its order (514 rows).
const std::vector<report_title_row>& predefined_report_titles();

namespace report_title_store {

// The company's rows in the order they were saved.
std::vector<report_title_row> load(db::connection& c, int company);

// Replaces the company's rows with `rows` in one transaction: every text without edge blanks,
// the predefined title cut to 50 characters, radif 0, 1, 2 ... A user's title longer than the
// column takes fails the whole save and the earlier rows stay.
// A user who does not hold the titles right (`MENU_AMKAN_TITTLE_REPORT`) may only make the
// company's first set-up, which printing asks of whoever prints first: while the company holds no
// title row. Otherwise nothing is written and false is returned.
bool save(db::connection& c, int company, const std::vector<report_title_row>& rows, bool holds_titles_right);

// The title of a report code for the company: the user's title when set, else the predefined
// one, else empty. Codes compare without regard to letter case.
QString title_for(db::connection& c, int company, const QString& code);

}  // namespace report_title_store
