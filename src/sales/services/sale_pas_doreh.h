#pragma once

#include "sales/services/periodic_service_store.h"
#include "sales/services/service_screen.h"

class QPlainTextEdit;
class QTabWidget;

namespace widgets {
class data_grid;
}

namespace services {

// The periodic services screen "خدمات دوره اي & فروش ": one plan of the active company at a time,
// its customer, serviced item, kind of service, delivery mode, contract and remark, and the
// grid `SSDBGrid1` of its service dates typed one per row. The periodic-services book lists the
// dates that fall in a period. Load, checks, save and delete are the plan store's.
class sale_pas_doreh : public service_screen {
    Q_OBJECT
public:
    explicit sale_pas_doreh(session_state& s, QWidget* parent = nullptr);

    void empty_file() override;
    periodic_plan read_plan() const;

protected:
    std::unique_ptr<service_store_base> base_store() override;
    bool load_serial(qint64 serial) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    db::row_set search_rows() override;

private:
    void build_search(QTabWidget* tabs);
    periodic_service_store store();
    void show_item(const QString& number);

    QWidget* entry_ = nullptr;
    widgets::data_grid* dates_ = nullptr;
    QPlainTextEdit* remark_ = nullptr;  // `Mattach`
};

}  // namespace services
