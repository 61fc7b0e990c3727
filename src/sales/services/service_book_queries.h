#pragma once

// The queries of the three service books: the service book (`sale_book_pas`: the sheets with two
// item summaries), the request book (`sale_book_pas_request`: one row per request line) and the
// periodic-services book (`sale_book_pas_doreh`: one row per planned service date, so the dates
// due in a period are listed by the period). The screens read their filter boxes into the
// filter structs below (texts as typed, codes of the rows picked) and hand them here; every
// value reaches the statement as a bound parameter.

#include <QString>

#include "platform/db/row_set.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

namespace services {

struct service_book_filters {
    QString serial_from, serial_to;      // the leading number of the text counts
    QString date_from, date_to;          // the empty date adds nothing
    QString person;                      // requester's code
    QString service;                     // technician's name
    QString projeh;                      // project code
    QString garanti, khadamat;           // chosen entries
    QString darkhast_from, darkhast_to;  // request numbers, leading number
    QString sale_from, sale_to;          // sales invoice numbers, compared as text
    QString garanti_number_from, garanti_number_to;  // compared as text
    QString attach;                      // remarks contain it
    bool batel = false, un_batel = false;
    QString gharar;      // contract number
    QString service_part;  // a service line with this item
    QString used_part;     // a parts-used line with this item
};

struct service_book_result {
    db::row_set sheets;         // every column of the sheets, by serial
    db::row_set service_items;  // part, part_name, quantity (times serviced), by part
    db::row_set used_items;     // part, part_name, quantity (sum consumed), by part
};

// The sheets and both item summaries of the filters. The summaries are computed by the query
// itself (no work table), over the lines of the listed sheets whose item is in the item master.
// Refuses (refusal with the "condition too long" text) a condition that, written out with its
// values, would be longer than 1000 characters: the users' limit stays as they know it.
service_book_result service_book_rows(db::connection& c, int company, const service_book_filters& f);
// The length check alone, for the screen to refuse before it starts the query.
void check_service_book_condition(int company, const service_book_filters& f);

struct request_book_filters {
    QString serial_from, serial_to;  // leading number
    QString date_from, date_to;
    QString person;
    QString garanti, khadamat;
    QString serial_number_from, serial_number_to;    // compared as text
    QString garanti_number_from, garanti_number_to;  // compared as text
    QString attach;
    bool batel = false, un_batel = false;
    QString part;
    QString gharar;
};

// Request lines with their request's serial, date and remarks, the item's name (`part_name`),
// every column of the line and the requester's name (`person_name`), by request number; lines
// whose item or requester is missing from the master files are not listed.
db::row_set request_book_rows(db::connection& c, int company, const request_book_filters& f);

struct periodic_book_filters {
    QString date_from, date_to;
    QString person;
    QString doreh, khadamat;
    QString attach;
    QString part;
    QString gharar;
};

// The planned service dates of the filters, one row per date: every column of the plan's row,
// the item's name (`part_name`) and the customer's name (`person_name`), by plan number then
// date. A period of one day lists the services due that day.
db::row_set periodic_book_rows(db::connection& c, int company, const periodic_book_filters& f);

// The search tabs of the three document screens: the documents that meet the typed conditions,
// listed on the screen's list tab (which the navigation then walks).

struct request_search_filters {
    QString serial_from, serial_to;  // leading number
    QString date_from, date_to;
    QString person, gharar, part;
    QString serial_number_from, serial_number_to;    // compared as text
    QString garanti_number_from, garanti_number_to;  // compared as text
    QString garanti, khadamat, attach;
    bool ok_auto = false, not_ok_auto = false;  // a referral approved / refused
    QString recipient;                          // a referral to this user
};
// Requests meeting the filters, once each: `serial`, `date`, `person_name`.
db::row_set request_search(db::connection& c, int company, const request_search_filters& f);

struct sheet_search_filters : service_book_filters {
    bool only_open = false, only_final = false;
    bool ok_auto = false, not_ok_auto = false;
    QString recipient;
};
// Sheets meeting the filters: `serial`, `date`, `service`, `garanti`, `khadamat`, `attach`.
db::row_set sheet_search(db::connection& c, int company, const sheet_search_filters& f);

struct plan_search_filters {
    QString serial_from, serial_to;  // leading number
    QString date_from, date_to;      // the service dates
    QString person, part, khadamat, doreh, attach;
    QString gharar;  // the contract's number
};
// The plans' dates meeting the filters, once each: `serial`, `date`, `person_name`.
db::row_set plan_search(db::connection& c, int company, const plan_search_filters& f);

// The documents a book's default period is taken from.
enum class service_book_kind { sheets, requests, periodic };

// The default period of a book: empty dates when it has no document; else from the first
// (`date_report` 1) or the last document date to the last. The service book counts final
// sheets only.
reports::report_period service_book_period(db::connection& c, int company, service_book_kind kind, int date_report);

}  // namespace services
