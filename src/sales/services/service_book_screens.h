#pragma once

#include <QHash>
#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "sales/services/service_book_queries.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace services {

// The frame the three service books share on the report frame: the default period of the
// book's documents, the look-up boxes (requester, items, contract, technician, project, coded
// texts), the from-to boxes with their "تا" buttons, and the reading of a picked row's code.
// A book opens no document and prints nothing; its grids go to the toolbar like any grid.
class service_book_screen : public reports::report_frame {
    Q_OBJECT
public:
    service_book_screen(session_state& s, const QString& name, const QString& caption, service_book_kind kind,
                        QWidget* parent = nullptr);

protected:
    void set_default_period();
    void clear_filters() override;

    widgets::lookup_combo* person_picker(int row, int column);
    widgets::lookup_combo* item_picker(const QString& name, int row, int column, const QString& caption);
    widgets::lookup_combo* contract_picker(int row, int column);
    widgets::lookup_combo* technician_picker(int row, int column);
    widgets::lookup_combo* project_picker(int row, int column);
    QComboBox* text_choice(const QString& name, int row, int column, const QString& caption, const QStringList& items);
    QLineEdit* line(const QString& name, int row, int column, const QString& caption);
    void range(const QString& caption, const QString& from, const QString& to, int row, int column,
               bool numbers = false);
    QCheckBox* tick(const QString& name, const QString& caption, int row, int column);

    // The code (or, for the technician and the contract, the text) of the picked row; empty for
    // an empty box; a refusal for a text that names no row of the list.
    QString code_of(const QString& picker) const;
    QString text_of(const QString& name) const;
    bool ticked(const QString& name) const;
    QString date_from() const;
    QString date_to() const;

private:
    void place(const QString& caption, QWidget* w, int row, int column);

    service_book_kind kind_;
    lookup_lists lists_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> texts_;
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
