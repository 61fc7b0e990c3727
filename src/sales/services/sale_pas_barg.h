#pragma once

#include <QDialog>

#include "sales/services/service_screen.h"
#include "sales/services/service_sheet_store.h"

class QLineEdit;

namespace widgets {
class data_grid;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace services {

// The service sheet screen "برگه خدمات & فروش ": one sheet of the active company at a time, with
// its requester, technician, contract, project, guarantee, kind of service, request and sales
// invoice numbers, the serviced items (`SSDBGrid1`) and the parts used (`SSDBGRID2`), the sheet's
// picture and the pages of its request pictures, and the button that finalises sheets in batch.
// A request number typed into a new sheet whose grids are still empty brings the request's
// requester, contract and lines in. Load, checks, save and delete are the sheet store's.
class sale_pas_barg : public service_screen {
    Q_OBJECT
public:
    explicit sale_pas_barg(session_state& s, QWidget* parent = nullptr);

    void empty_file() override;
    service_sheet read_sheet() const;
    // Fills a new sheet from the request whose number `mdarkhast` holds, when the sheet has no
    // line yet; false when nothing was filled.

protected:
    std::unique_ptr<service_store_base> base_store() override;
    bool load_serial(qint64 serial) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void mode_changed() override;
    void apply_rights() override;
    void tab_shown(int index) override;
    db::row_set search_rows() override;

private:
    service_sheet_store store();
    void build_search(QTabWidget* tabs);
    QWidget* build_header(QWidget* page);
    void build_grids(QWidget* page);
    void build_pictures(QTabWidget* tabs);
    void show_sheet_picture();
    void show_request_page(qint64 page);
    void show_items(const service_sheet& s);

    QWidget* entry_ = nullptr;
    QWidget* sheet_picture_page_ = nullptr;
    QWidget* request_picture_page_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::data_grid* items_ = nullptr;
    widgets::data_grid* parts_ = nullptr;
    widgets::picture_panel* sheet_picture_ = nullptr;
    widgets::picture_panel* request_picture_ = nullptr;
    bool loaded_final_ = false;
    qint64 picture79_serial_ = 0;
    qint64 picture80_serial_ = 0;
    qint64 picture80_page_ = 0;
};

// The batch finalisation "فرم قطعي نمودن برگه هاي خدمات & فروش ": every sheet dated from the
// fixed start (the last finalised date) to the chosen end date becomes final, in one
// transaction with its action-log and audit rows.
class sale_pas_barg_final : public QDialog {
    Q_OBJECT
public:
    explicit sale_pas_barg_final(session_state& s, QWidget* parent = nullptr);
    // The `ok` button: closes when done, stays open on a refusal or an error.
    void finalise();

private:
    session_state& session_;
    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
};

}  // namespace services
