#pragma once

#include <QWidget>

#include "sales/services/technician_store.h"

struct session_state;

namespace widgets {
class data_grid;
}

namespace services {

// The technicians list " ليست سرويسکاران & فروش": one editable grid of names (`SSDBGrid1`) with
// a drop-down of the company's employees, saved as a whole by `ok` and closed by `anseraf`
// without saving. Save needs the purchase-side edit right, as the list always has.
class sale_pas_person : public QWidget {
    Q_OBJECT
public:
    explicit sale_pas_person(session_state& s, QWidget* parent = nullptr);

    QStringList names() const;
    // The `ok` button: the duplicate check, then the whole list written.
    void save();

protected:
    void changeEvent(QEvent* e) override;

private:
    void load();

    session_state& session_;
    widgets::data_grid* grid_ = nullptr;
    QString fingerprint_;
};

}  // namespace services
