#pragma once

// The marketer's contact diary (`monshi_rozaneh` rows of kind 5): the month calendar, the day
// that a save may write, and the store of a day's contacts. The secretary's day registers keep
// their own kinds in the same table; nothing here reads or writes them.

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace salesmgmt {

struct activity_user;

// The calendar of a month: 42 cells, cell (week - 1) × 7 + (weekday - 1) holding the day shown in
// that week (1 to 6) on that weekday (1 Saturday to 7 Friday), 0 where no day falls. The year
// begins on weekday `first_day_year`; months 1 to 6 have 31 days, 7 to 12 have 30.
std::array<int, 42> month_cells(int first_day_year, int month);
// The weekday of the month's first day.
int month_first_weekday(int first_day_year, int month);

// The day a save writes and the selected day the follow-up lists are opened on. Choosing a
// calendar cell sets both (a cell without a day leaves no valid day to save); a change of month
// forgets the day to save, so that the emptied contact grid can never be saved over a day of the
// earlier month, but keeps the selected day.
class diary_day {
public:
    // Opens on `day` of `month` as the selected day, with no day chosen to save.
    diary_day(int year, int month, int day = 1);
    int month() const { return month_; }
    // Steps the month back (-1) or forward (+1) within 1 to 12; true when it changed.
    bool step_month(int step);
    // A calendar cell was chosen: its day, 0 for a cell without one.
    void choose(int day);
    // The chosen day as yyyy/mm/dd; nothing when none was chosen in this month or the cell had
    // no day.
    std::optional<QString> date() const;
    // Why a save may not go ahead; nothing when it may.
    std::optional<QString> save_refusal() const;
    // The selected day as yyyy/mm/dd: the last cell chosen (day 00 for a cell without one), else
    // the opening day; a change of month leaves it as it was.
    const QString& selected() const { return selected_; }

private:
    int year_, month_;
    std::optional<int> day_;  // chosen in the month shown
    QString selected_;
};

struct marketing_contact {
    QString person_name, time, result, date_next, projeh, attach;
};

// The marketer of a user: the `person` of the user's marketer-control row, and the marketer's
// name; empty texts when the user has none.
struct marketer {
    QString code, name;
};
marketer marketer_of(db::connection& c, int company, const QString& user_name);
int first_day_of_year(db::connection& c);

// The marketer's contacts of a day, by time.
std::vector<marketing_contact> diary_contacts(db::connection& c, int company, const QString& marketer,
                                              const QString& date);
// Replaces the marketer's contacts of the day by the lines that name a customer, with the activity
// row, in one transaction; rows of other marketers, other days and other kinds stay. Only for a
// user who may change sales data.
void save_diary_day(db::connection& c, int company, const rights_guard& rights, const QString& marketer,
                    const QString& date, const std::vector<marketing_contact>& lines, const activity_user& u);

// The marketer's customers (the persons whose sales agent the marketer is): their person columns
// (the pictures left out) and `tel`, the first four telephone rows joined, by full name.
db::row_set marketer_customers(db::connection& c, int company, const QString& marketer);
// The customer picker's list of the same persons: `name` (the full name, each part trimmed,
// joined by single blanks, the whole trimmed), `serial`, `no_person`, `char_name`, by name.
db::row_set marketer_customer_names(db::connection& c, int company, const QString& marketer);
// Every project of the company: `projeh_code`, `projeh_name`, by name.
db::row_set marketing_projects(db::connection& c, int company);
// The marketer's contacts with the customer of exactly that name, by date and time: `attach`,
// `result`, `date_next`, `time`, `date`.
db::row_set earlier_contacts(db::connection& c, int company, const QString& marketer, const QString& customer);
// Every marketer's contacts with the customers whose stored name contains `customer` (a part of
// the name matches), by date and time: `attach`, `date_next`, `result`, `time`, `date`,
// `person_name`. An empty customer text lists nothing.
db::row_set customer_history(db::connection& c, int company, const QString& customer);
// The contacts whose next follow-up falls on `date`, of the marketer when one is given, by date
// and time: `attach`, `person_name`, `result`, `time`, `date`.
db::row_set follow_ups_due(db::connection& c, int company, const QString& date, const QString& marketer);

// The marketing lists: not done follow-ups, the daily programme and the marketing book.
enum class marketing_list { paygir, daily, book };
struct marketing_list_filters {
    marketing_list kind = marketing_list::book;
    QString date1, date2;       // the contact-date window (book)
    QString date3, date4;       // contact dates (not done follow-ups) or next-contact dates
    QString agent;              // the marketer's person code; empty: every marketer
    bool own_marketer = false;  // the agent applies even when empty (one marketer's own search)
    bool late = false;          // not done follow-ups: a later contact clears the entry too
    QString customer, attach, result, projeh;  // book only
};
// The contact rows of the list (`no_sanad` 5 of the company) with `f_person`, the marketer's
// name (the parts as stored, joined by single blanks), ordered by date and time. An empty date box puts no bound, except the book's contact
// window, which always applies.
db::row_set marketing_list_rows(db::connection& c, int company, const marketing_list_filters& f);
// The company's sales agents for the lists' agent picker: `serial` and the `name` as stored,
// by family, name and title.
db::row_set marketing_list_agents(db::connection& c, int company);
// The first and last contact dates of the company; empty without contacts.
std::pair<QString, QString> marketing_date_range(db::connection& c, int company);

// `results`: the first five texts of the marketing results list, trimmed.
// Per marketer with contacts in the window (by person code): `sale`, `pish`, `request` (the
// marketer's invoices, pro-formas and requests in the window, whatever their state, tied by their
// sales agent), `col5` ... `col1` (contacts with the fifth ... first result), `col_tel` (all
// contacts), `person_name`, `person`. An empty to-date gives no rows.
db::row_set marketer_performance(db::connection& c, int company, const QString& from, const QString& to,
                                 const QStringList& results);
// The same counts per Solar Hijri month of the year, twelve rows with `month` (its name) in
// place of the marketer, for one agent or (empty) for all.
db::row_set monthly_marketing(db::connection& c, int company, const QString& agent, const QStringList& results);

// A marketing route: its number, name, date, agent and remark, and its regions in order.
struct route_region {
    QString ostan, city, mantageh, nahiyeh;
};
struct route_entry {
    qint64 serial = 0;  // 0: not stored yet
    QString date, name, attach, person_sale, person_name;
    int no_person = 0;
    std::vector<route_region> regions;
};
// The first failed check before a route is saved (agent, name, date, regions): message and the
// control to focus.
std::optional<std::pair<QString, QString>> route_refusal(const route_entry& r);
std::optional<route_entry> load_route(db::connection& c, int company, qint64 serial);
qint64 first_route_serial(db::connection& c, int company);
qint64 last_route_serial(db::connection& c, int company);
// Saves the route with its activity row in one transaction, under the numbering lock: a new one
// under the next number, a stored one in place of its rows. Returns the number, or 0 when the
// stored route has gone meanwhile. Needs the sales edit right (the delete: the sales delete right).
qint64 save_route(db::connection& c, int company, const route_entry& r, const activity_user& u,
                  const rights_guard& rights);
// Deletes the route and moves the later routes down one number, in one transaction.
void delete_route(db::connection& c, int company, qint64 serial, const activity_user& u, const rights_guard& rights);
// The company's routes: `serial`, `name`, `date`, by number.
db::row_set route_list(db::connection& c, int company);
// The persons whose address is one of the route's regions: `address`, `mobile`, `name`, `serial`.
db::row_set route_persons(db::connection& c, int company, qint64 serial);

// The scores of the final, uncancelled, unreturned sales invoices of a period (a line's score is
// its item's score per unit times its quantity):
// per invoice whose buyer and agent have person rows, by serial: `serial`, `factor`, `date`,
// `person_name`, `person_sale_name`, `sum_amount`, `char_name`, `amtiyaz`;
db::row_set invoice_scores(db::connection& c, int company, const QString& from, const QString& to);
// per buyer (`agents` false) or per sales agent of the invoice's first slot (`agents` true) with
// a person row, those whose score is not 0, by name: `person_name`, `amtiyaz` (whole).
db::row_set person_scores(db::connection& c, int company, const QString& from, const QString& to, bool agents);

// One tie of a user to a marketer with the screens it holds for ("دارد" or "ندارد" each).
struct marketer_control {
    QString carbar, person, person_name, sale, pish, request, bazar;
};
// The company's ties whose marketer has a person row, as stored, and whether they are switched
// off (the last row's flag).
struct marketer_controls {
    std::vector<marketer_control> rows;
    bool inactive = false;
};
marketer_controls load_marketer_controls(db::connection& c, int company);
// Why the ties cannot be saved (the first line without a marketer, then without a user), or
// nothing.
std::optional<QString> marketer_controls_refusal(const std::vector<marketer_control>& rows);
// Replaces the company's ties by `rows`, all switched off when `inactive`, with the activity row,
// in one transaction; only for a user who may change sales data (a tie limits what its user sees).
void save_marketer_controls(db::connection& c, int company, const rights_guard& rights,
                            const std::vector<marketer_control>& rows, bool inactive,
                            const activity_user& u);

}  // namespace salesmgmt
