#pragma once

#include <memory>
#include <optional>

#include "reports/report_frame.h"
#include "sales/services/service_book_queries.h"
#include "sales/services/service_filter_boxes.h"

namespace services {

// The frame the three service books share on the report frame: the default period of the
// book's documents and the filter boxes. A book opens no document and prints nothing; its grids
// go to the toolbar like any grid.
class service_book_screen : public reports::report_frame {
    Q_OBJECT
public:
    service_book_screen(session_state& s, const QString& name, const QString& caption, service_book_kind kind,
                        QWidget* parent = nullptr);

protected:
    // The default period of the book's documents, by the company's period setting as it was read
    // at the first call (the screen's opening): Clear uses that setting again.
    void set_default_period();
    void clear_filters() override;

    filter_boxes* boxes_;

private:
    service_book_kind kind_;
    std::optional<int> date_report_;
};

// The service book `sale_book_pas`: the sheets of its sixteen filters, the service items and
// the consumed items they hold.
class sale_book_pas : public service_book_screen {
    Q_OBJECT
public:
    explicit sale_book_pas(session_state& s, QWidget* parent = nullptr);
    service_book_filters filters() const;

protected:
    calc_job prepare_calc() override;
};

// The service request book `sale_book_pas_request`: the request lines of its filters.
class sale_book_pas_request : public service_book_screen {
    Q_OBJECT
public:
    explicit sale_book_pas_request(session_state& s, QWidget* parent = nullptr);
    request_book_filters filters() const;

protected:
    calc_job prepare_calc() override;
};

// The periodic services book `sale_book_pas_doreh`: the planned service dates of its filters,
// so the services due in the period.
class sale_book_pas_doreh : public service_book_screen {
    Q_OBJECT
public:
    explicit sale_book_pas_doreh(session_state& s, QWidget* parent = nullptr);
    periodic_book_filters filters() const;

protected:
    calc_job prepare_calc() override;
};

}  // namespace services
