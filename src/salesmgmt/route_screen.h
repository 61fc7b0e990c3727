#pragma once

#include "library/lookup_catalogue.h"
#include "library/record_screen.h"
#include "salesmgmt/marketing_store.h"

class QLineEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

// `sale_masir`: the marketing routes, one at a time (number, name, date, agent, remark and the
// regions in order), the list of routes, and the persons whose address lies on the route shown.
class route_screen : public record_screen {
    Q_OBJECT
public:
    explicit route_screen(session_state& s, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override { return false; }
    route_entry on_screen() const;
    widgets::data_grid* regions_grid() const { return regions_; }
    widgets::data_grid* persons_grid() const { return persons_; }
    // Fills the persons tab for the route shown.
    void show_persons();

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه "); }
    std::optional<QString> code_after_delete(const QString& deleted) override;
    db::row_set list_rows() override;

private:
    route_entry loaded_;
    QLineEdit *serial_ = nullptr, *name_ = nullptr, *attach_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    widgets::data_grid* regions_ = nullptr;
    widgets::data_grid* persons_ = nullptr;
};

void register_route_screen();

}  // namespace salesmgmt
