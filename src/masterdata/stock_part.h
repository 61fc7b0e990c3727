#pragma once

#include <QImage>

#include <memory>

#include "library/lookup_catalogue.h"
#include "library/mapped_record_screen.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/stock_part_queries.h"
#include "masterdata/stock_part_record.h"
#include "masterdata/stock_part_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace widgets {
class number_fields;
class grid_drop_down;
class data_grid;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace masterdata {

using item_frame = mapped_record_screen<stock_part_record, master_data_screen>;

// The item screen "فرم تعريف كالا & انبارداري ": one item of the active company at a time, its
// satellites, the search and its result list, and the item's pictures. Opens on the item named
// by `open_part_number` (session field), or on the item with the greatest code. The frame walks,
// loads and clears the item's fields; the store writes the item with its satellites.
class stock_part : public item_frame {
    Q_OBJECT
public:
    explicit stock_part(session_state& session, const QString& open_part_number = {}, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;
    bool code_box_empty() const override;

    // The search tab's calculate button and the result rows (for the printed item list).
    void search();
    const db::row_set& search_result() const { return result_; }
    // The main window's print button: the search result as the printed item list, in the
    // report viewer. Nothing happens while the result is empty.
    void print_list();
    // Picture tab: shows picture n of the shown item.
    bool show_picture(int n);
    int current_picture() const { return picture_no_; }
    // The code whose pictures the picture tab shows: the trimmed code in the code box.
    QString picture_code() const;
    void put_picture(const QImage& image);  // what the choose and scan buttons put into the view

    // Key finds: loads the item whose key column (number, number_latin, iran_code, barcode)
    // equals the text; otherwise shows the column's notice and keeps the item shown.
    void find_by_key(const QString& column, const QString& text);
    widgets::grid_drop_down* item_drop_down() const { return similar_list_; }

protected:
    void begin_new() override;
    void mode_changed() override;
    bool pictures_writable() const;
    QString listed_code(int row) const;
    // The first activation enlarges the barcode's font by the zoom step.
    void changeEvent(QEvent* e) override;

private:
    stock_part(session_state& session, const QString& open_part_number, std::shared_ptr<stock_part_store> store,
               QWidget* parent);
    void build_entry_tab(QWidget* page);
    // The satellite grids (places, similar items, indicators) shown from and read into the item.
    void show_satellites(const stock_part_record& r);
    void read_satellites(stock_part_record& r) const;
    void build_search_tab(QWidget* page);
    void build_picture_tab(QWidget* page);
    void fill_pickers();
    void fill_picker(QComboBox* box, int kind, bool with_code);
    // A picker takes an empty text, an entry of its list or the value loaded with the item.
    bool picker_accepts(QComboBox* box);
    // Leaving `box` with a text it does not take says so once and keeps the focus and the text.
    void refuse_unlisted_on_leaving(QComboBox* box);
    void on_tab_changed(int index);
    void on_build_code();
    void on_clear_search();
    void on_send_to_mix();
    void picture_next();
    void picture_previous();
    void picture_save();
    void picture_delete();
    void picture_choose();
    void picture_scan();
    void picture_print();
    void clear_view();
    void build_drop_downs();
    void open_list_editor(const QString& right_text, const QString& screen);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::shared_ptr<stock_part_store> store_;
    widgets::number_fields* numbers_ = nullptr;
    db::row_set result_;
    QTabWidget* tabs_ = nullptr;
    // entry tab
    QLineEdit *mnumber_, *mname_, *miran_code_, *mnagash_, *mbarcode_, *mname_latin_, *mnumber_latin_, *mfanni_;
    QLineEdit* mbarcode_view_;
    QComboBox *mtabag_, *mband_, *mband1_, *mband2_, *mcountry_, *munit_, *munit1_, *munit2_;
    QLineEdit *mzarib1_, *mzarib2_, *mstandard_, *mprice_, *marzesh_number_, *mgardesh_;
    QLineEdit *mmin_inv_, *mmax_inv_, *mlimit_inv_, *morder_inv_;
    QLineEdit *mquantity_, *mf_quantity_, *mmax_kharid_, *mlast_kharid_, *mmax_sale_, *mlast_sale_;
    widgets::jalali_date_edit* mdate_;
    QPlainTextEdit* mattach_;
    QCheckBox *mactive_, *mkhadamat_, *marzesh_;
    QCheckBox *f_product_, *f_stock_, *f_amval_, *f_kharid_, *f_sale_, *f_mavad_;
    widgets::data_grid *places_, *similar_, *shakhes_;
    widgets::grid_drop_down *similar_list_ = nullptr, *stock_list_ = nullptr;
    lookup_lists lookups_;  // the shared item list of the similar-items drop-down
    item_code_settings code_settings_;  // the company's item-code settings, read at opening
    QLineEdit* find_box_ = nullptr;
    // search tab
    QLineEdit *mnumber1_, *mname1_, *mbarcode1_, *miran_code1_, *comment_, *mfanni1_, *mnumber_latin1_, *mname_latin1_,
        *mtarif_;
    QComboBox *mtabag1_, *mband_1_, *mband_2_, *mband_3_, *munit_1_, *mcountry1_, *mshakhes1_;
    QLineEdit *mprice1_, *mprice2_, *mstandard1_, *mstandard2_, *mmin_inv1_, *mmin_inv2_, *mmax_inv1_, *mmax_inv2_;
    QLineEdit *mlimit_inv1_, *mlimit_inv2_, *morder_inv1_, *morder_inv2_;
    widgets::jalali_date_edit *mdate1_, *mdate2_;
    QCheckBox *mactive1_, *mun_active1_, *mkhadamat1_, *marzesh1_, *with_shenaseh_, *without_shenaseh_;
    QCheckBox *s_mavad_, *s_sale_, *s_kharid_, *s_amval_, *s_stock_, *s_product_;
    widgets::data_grid* results_;
    // picture tab
    widgets::picture_panel* view_ = nullptr;
    int picture_no_ = 0;
    QString pictures_of_;
    bool barcode_font_grown_ = false;
    bool picker_warning_ = false;
    QString kept_code_;  // the code a new item started from, selected again until the clerk clicks into it
};

// Registers the item and warehouse screens with the main window's screen registry, and the
// printed item list with the report engine.
void register_item_screens();

// The printed layouts of these screens for the main window's layout opener: opens `layout`
// for `screen` and returns true when it is one of them.
bool open_item_layout(const QString& layout, QWidget* screen);

}  // namespace masterdata
