#pragma once

#include "sales/services/service_request_store.h"
#include "sales/services/service_screen.h"

namespace widgets {
class data_grid;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace services {

// The service request screen "درخواست خدمات & فروش ": one request of the active company at a
// time, with its requester, contract, cancelled mark, remarks, the lines grid `SSDBGrid1` (item,
// serial number, kind of service, guarantee) and the request's picture on the tab " تصوير ".
// Load, checks, save and delete with renumbering are the request store's.
class sale_pas_request : public service_screen {
    Q_OBJECT
public:
    explicit sale_pas_request(session_state& s, QWidget* parent = nullptr);

    void empty_file() override;
    // The request as the screen holds it.
    service_request read_request() const;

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
    void build_search(QTabWidget* tabs);
    service_request_store store();
    void show_picture();

    QWidget* entry_ = nullptr;
    QWidget* picture_page_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    documents::item_drop_downs item_lists_;  // the lines' item drop-downs
    widgets::picture_panel* picture_ = nullptr;
    qint64 picture_serial_ = 0;  // the request whose picture the tab shows
};

}  // namespace services
