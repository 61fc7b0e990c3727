#pragma once

// The printed purchase request and its approval sheet. The request prints on the layout the
// purchase setting `form_factor_request` chooses: `kharid_request_rep` (the lines' contracts) or
// `kharid_request2_rep` (their descriptions); the approval screen prints `kharid_request_ok_rep`
// with the requested and approved quantities. The header and the lines come from the screen as
// shown (typed and not yet saved included), the lines in line order.

#include <QHash>
#include <QString>
#include <vector>

#include "platform/report/report_page.h"
#include "purchase/kharid_request_store.h"

struct session_state;
class QWidget;

namespace purchase {

inline const QString kharid_request_contract_layout = QStringLiteral("kharid_request_rep");
inline const QString kharid_request_description_layout = QStringLiteral("kharid_request2_rep");
inline const QString kharid_request_ok_layout = QStringLiteral("kharid_request_ok_rep");

struct kharid_request_print_data {
    // The header as the screen shows it (the approval fields on the approval sheet only).
    QString serial, date, person, vahead, attach, person_ok, tayid_date, attach_ok;
    std::vector<kharid_request_line> lines;
    QHash<QString, QString> units;  // item code → unit
};

struct rendered_kharid_request {
    report::report_document document;
    QString message;  // a notice about the user's copy of the layout ('' none)
};

// The pages of `data` on `layout` (one of the three names above).
rendered_kharid_request render_kharid_request(const QString& layout, const kharid_request_print_data& data,
                                              const session_state& s);

// Renders `data` on `layout` and shows it in the preview over `screen`.
void show_kharid_request_print(QWidget* screen, const QString& layout, kharid_request_print_data data);

}  // namespace purchase
