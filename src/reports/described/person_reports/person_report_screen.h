#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/described/person_reports/person_report_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace reports {

// The operations detail per person, `sale_person_gardesh` (buyers) and `kharid_person_gardesh`
// (suppliers): the persons with final documents in the period and their totals, the current
// person's documents, the current document's lines and (sales) its additions and deductions.
// Moving to another person or document reloads the lists below it; the person and the document
// open from their buttons.
class person_detail_screen : public report_frame {
    Q_OBJECT
public:
    person_detail_screen(session_state& s, report_side side, QWidget* parent = nullptr);

    static QString screen_name(report_side side);
    person_detail_filters filters() const;
    void filter_letter(const QString& letter);
    // The person step and the document step.
    void show_documents();
    void show_lines();
    QString open_person();
    QString open_sanad();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    report_side side_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QCheckBox *batel_ = nullptr, *by_pass_ = nullptr, *only_agent_ = nullptr;
    db::row_set persons_;
};

// The analytic person report, `sale_person_gardesh_tahlil` and `kharid_person_gardesh_tahlil`:
// each person's total quantity and amount of the period's lines under the item and warehouse
// filters, and the current person's lines per item with the average price.
class person_analysis_screen : public report_frame {
    Q_OBJECT
public:
    person_analysis_screen(session_state& s, report_side side, QWidget* parent = nullptr);

    static QString screen_name(report_side side);
    static QString layout_name(report_side side);
    person_analysis_filters filters() const;
    void filter_letter(const QString& letter);
    void show_items();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    report_side side_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    widgets::lookup_combo* stock_ = nullptr;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QCheckBox *only_agent_ = nullptr, *by_pass_ = nullptr, *by_pass_only_ = nullptr;
    lookup_lists lists_;
    db::row_set persons_;
    QString letter_;  // the index letter chosen, kept in force across runs
    // The sales screen's run made at opening lists the persons alone: the item breakdown waits
    // for a move or the next run.
    bool steps_held_ = false;
};

// The itemised person report, `sale_person_gardesh_tafsili` and `kharid_person_gardesh_tafsili`:
// the items of the period, the persons behind the current item with their quantity and amount,
// and the current person's lines of the item, from which the document opens.
class person_item_screen : public report_frame {
    Q_OBJECT
public:
    person_item_screen(session_state& s, report_side side, QWidget* parent = nullptr);

    static QString screen_name(report_side side);
    static QString layout_name(report_side side);
    person_item_filters filters() const;
    void filter_letter(const QString& letter);
    widgets::data_grid* lines_grid() const;
    // The item step and the person step.
    void show_persons();
    void show_lines();
    QString open_person();
    QString open_sanad();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    report_side side_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QCheckBox *by_pass_ = nullptr, *only_agent_ = nullptr;
    db::row_set persons_;
    // The sales screen's run made at opening lists the items alone: the persons and lines wait
    // for a move or the next run.
    bool steps_held_ = false;
};

}  // namespace reports
