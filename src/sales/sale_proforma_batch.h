#pragma once

// Work on many pro-formas at once and on their marks outside the save: finalising by a range of
// dates or serials, the two approval marks, the conversion of listed pro-formas into internal
// goods requests to the warehouse, and the bulk assignment of the second and third sales agents.
// Each user action is one transaction; every value is bound.

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "sales/sale_proforma_store.h"

namespace sales {

// The company's pro-formas at a glance (all of them, or only the final ones): the first and last
// date and serial; `any` is false when there is none.
struct proforma_span {
    bool any = false;
    QString min_date, max_date;
    qint64 min_serial = 0, max_serial = 0;
};

// What the finalising dialogs open with: the last finalised pro-forma (serial 0 and the empty
// date while none is final) and the proposed range, which starts at the last finalised date or
// serial itself (the company's first pro-forma while none is final) and ends at the last one.
struct proforma_final_defaults {
    qint64 last_final_serial = 0;
    QString last_final_date = empty_date();
    QString from_date = empty_date(), to_date = empty_date();
    QString from_serial, to_serial;
};

// One row of the agent assignment's list.
struct proforma_agent_row {
    qint64 serial = 0;
    QString date;
    QString sum_amount;  // the pro-forma's total as stored
    QString person_name, person_sale_name, person_sale2_name, person_sale3_name;
};

// The filters of that list: the date range always applies; the others when given.
struct proforma_agent_filter {
    QString date_from, date_to;
    QString person;       // buyer code
    QString person_sale;  // first agent's code
    qint64 serial_from = 0, serial_to = 0;  // 0: no bound
};

// What a conversion into goods requests did: the requests written, in the order of the pro-formas.
struct proforma_goods_outcome {
    std::vector<qint64> requests;
    std::optional<refusal> refused;
};

enum class proforma_mark { red, green };

class sale_proforma_batch {
public:
    explicit sale_proforma_batch(sale_invoice_context ctx);

    proforma_span span(bool final_only);
    // Which finalising form the company uses: true by serials, false by dates; nullopt when the
    // company has no sales settings row.
    std::optional<bool> finalise_by_serials();
    proforma_final_defaults final_defaults();

    // Finalises every pro-forma dated (or numbered) within the range, both ends included, cancelled
    // ones too; the date form also records the user as the finaliser. One action-log row per
    // pro-forma that was not final and one audit row for the run, in the same transaction.
    // Throws `refusal` when the range starts after its end.
    void finalise_by_date(const QString& from, const QString& to);
    void finalise_by_serial(const QString& from, const QString& to);

    // Records an approval mark on the stored pro-forma `loaded` at once, as the invoice marks are
    // written: refused with nothing written when the pro-forma no longer holds its serial unchanged
    // (another user's delete renumbered it, or it was changed meanwhile).
    void set_mark(const documents::document_identity& loaded, proforma_mark mark, bool on);

    // Checks the listed pro-formas (each must be final and not cancelled); `confirm` is asked
    // before anything is written. Then, in one transaction, each pro-forma in this order gets a
    // new goods request (numbered under the requests' lock after the company's last) with its
    // lines, its action-log and audit rows, and its link to the request.
    proforma_goods_outcome convert_to_goods_requests(const std::vector<qint64>& serials,
                                                     const std::function<bool(const QString&)>& confirm);

    // The pro-forma's titles of the first, second and third sales agents in the sales settings
    // (empty without a settings row).
    std::array<QString, 3> agent_titles();
    // The final, not cancelled pro-formas the filter names, by serial.
    std::vector<proforma_agent_row> agent_list(const proforma_agent_filter& f);
    // Sets the second and/or third sales agent (a blank code leaves that agent alone) of the
    // listed pro-formas, in one transaction.
    void assign_agents(const std::vector<qint64>& serials, const QString& agent2, const QString& agent3);

private:
    void finalise(bool by_date, const QString& from, const QString& to);
    sale_invoice_context ctx_;
};

}  // namespace sales
