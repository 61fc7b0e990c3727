#pragma once

#include <QByteArray>

#include "masterdata/base_data/archive_store.h"
#include "masterdata/master_data_screen.h"

class QImage;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace masterdata::base_data {

// The miscellaneous-documents archive `sale_nameh` / `kharid_nameh`: the record, search, list,
// picture and text tabs.
class archive_screen : public master_data_screen {
    Q_OBJECT
public:
    archive_screen(session_state& s, archive_side side, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override { return false; }

    void search();        // `m_calc`
    void clear_search();  // `m_undo`
    void show_picture(int radif);
    void next_picture();                 // `picture_next`
    void previous_picture();             // `picture_pre`
    void set_view(const QImage& image);  // a picture chosen or scanned, not stored yet
    void store_picture();                // `picture_save`
    void delete_picture();               // `picture_delete`
    int picture_radif() const { return picture_radif_; }
    widgets::data_grid* list() const { return list_; }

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
    QString delete_question_text() const override { return QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه"); }

private:
    archive_record read_fields() const;
    int shown_serial() const;
    // The serial of the document loaded as it stands now; refuses when another user deleted it.
    int serial_now();
    void enter_picture_tab();

    archive_side side_;
    master_context ctx_;
    archive_store store_;
    archive_pictures pictures_;
    archive_record shown_;
    QTabWidget* tabs_;
    QLineEdit *serial_, *mozoh_, *tabag_, *band_, *place_;
    widgets::jalali_date_edit *date_, *baygan_date_;
    QPlainTextEdit *attach_, *nameh_;
    QLineEdit *serial1_, *serial2_, *mozoh1_, *tabag1_, *band1_, *place1_, *attach1_;
    widgets::jalali_date_edit *date1_, *date2_, *baygan1_, *baygan2_;
    widgets::data_grid* list_;
    widgets::picture_panel* view_;
    QByteArray view_bytes_;  // the picture the view shows, as stored or as it would be stored
    int picture_radif_ = 0;
    int pictures_serial_ = 0;
};

}  // namespace masterdata::base_data
