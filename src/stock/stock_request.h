#pragma once

#include "documents/request/request_screen.h"
#include "stock/goods_request_store.h"

namespace stock {

// The goods request entry screen "درخواست كالا & انبارداري" (`stock_request`): the request
// screen of the warehouse's kind. Besides the common header it shows the pro-forma link and the
// requester's code, under the lines the remark, tools (the requester's staff picture),
// automation, history and the two delivery tabs, and a page for requests taken from a web
// service.
class stock_request_screen : public documents::request_screen {
    Q_OBJECT
public:
    explicit stock_request_screen(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

protected:
    // The screen under the review's name, built by the review.
    struct review_of_one {};
    stock_request_screen(session_state& session, review_of_one, QWidget* parent);

    documents::request_store store() const override;
    void add_header_fields(QWidget* panel, QGridLayout* grid) override;
    QTabWidget* build_inner_tabs(QWidget* page) override;
    picture_tab build_picture_tab() override;
    void add_pages(QTabWidget* tabs) override;
    QStringList requesters() override;
    QStringList units() override;
    void build_kind_lists() override;
    std::vector<action> history(qint64 serial) override;
    QString new_request_date() override;
    void show_kind_fields(const documents::request_record& r) override;
    void read_kind_fields(documents::request_record& r) const override;
    void clear_kind_fields() override;
    void apply_rights() override;
    void begin_new() override;
    void mode_changed() override;

private:
    QWidget* build_web_service_page();
    void refer_request();
    void show_staff_picture();
    void open_proforma();
    QLineEdit* box(const char* name) const;

    widgets::jalali_date_edit* date_distribute_ = nullptr;
    widgets::grid_drop_down* centres_ = nullptr;
    widgets::grid_drop_down* projects_ = nullptr;
    widgets::grid_drop_down* contracts_ = nullptr;
    widgets::grid_drop_down* dish_ = nullptr;
    widgets::grid_drop_down* dish_serial_ = nullptr;
};

}  // namespace stock
