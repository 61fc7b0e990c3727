#pragma once

#include <QByteArray>

#include "library/mapped_record_screen.h"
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

using archive_frame = mapped_record_screen<archive_record, master_data_screen>;

// The miscellaneous-documents archive `sale_nameh` / `kharid_nameh`: the record, search, list,
// picture and text tabs.
class archive_screen : public archive_frame {
    Q_OBJECT
public:
    archive_screen(session_state& s, archive_side side, QWidget* parent = nullptr);

    void empty_file() override;
    void copy_to_mem() override;

    void search();        // `m_calc`
    void clear_search();  // `m_undo`
    void show_picture(int radif);
    void next_picture();                 // `picture_next`
    void previous_picture();             // `picture_pre`
    void set_view(const QImage& image);  // a picture scanned, not stored yet
    void store_picture();                // `picture_save`
    void delete_picture();               // `picture_delete`
    int picture_radif() const { return picture_radif_; }
    widgets::data_grid* list() const { return list_; }

protected:
    void begin_new() override;

private:
    record_source<archive_record> source();
    int shown_serial() const;
    // The serial of the document loaded as it stands now; refuses when another user deleted it.
    int serial_now();
    void enter_picture_tab();
    void forget_pictures();
    QByteArray shown_bitmap() const;

    archive_side side_;
    master_context ctx_;
    archive_store store_;
    archive_pictures pictures_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit *serial1_, *serial2_, *mozoh1_, *tabag1_, *band1_, *place1_;
    QPlainTextEdit* attach1_;
    widgets::jalali_date_edit *date1_, *date2_, *baygan1_, *baygan2_;
    widgets::data_grid* list_;
    widgets::picture_panel* view_ = nullptr;
    int picture_radif_ = 0;
    bool deleted_ = false;  // a delete renumbered the documents: the search runs again
    int pictures_serial_ = 0;
};

}  // namespace masterdata::base_data
