#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "library/picture_scan.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/record_pictures_store.h"
#include "masterdata/stock_part.h"
#include "masterdata/stock_part_controls.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_part_rules.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/text_format.h"
#include "shell/screen_registry.h"

// The item screen's picture tab.
namespace masterdata {

using namespace stock_part_controls;

void stock_part::build_picture_tab(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    view_ = new widgets::picture_panel(page);
    view_->setObjectName(QStringLiteral("ImgEdit1"));
    view_->setMinimumSize(320, 240);
    v->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    struct b {
        const char* name;
        QString caption;
        void (stock_part::*slot)();
    };
    const b buttons[] = {{"mfind", QStringLiteral("انتخاب"), &stock_part::picture_choose},
                         {"mscanner", QStringLiteral("اسكنر"), &stock_part::picture_scan},
                         {"mzoom", QStringLiteral("بزرگ نمايي"), nullptr},
                         {"mclear", QStringLiteral("پاك كن"), &stock_part::clear_view},
                         {"picture_save", QStringLiteral("ذخيره تصوير"), &stock_part::picture_save},
                         {"picture_delete", QStringLiteral("حذف تصوير"), &stock_part::picture_delete},
                         {"picture_pre", QStringLiteral("تصوير قبلي"), &stock_part::picture_previous},
                         {"picture_next", QStringLiteral("تصوير بعدي"), &stock_part::picture_next},
                         {"mprint", QString(), &stock_part::picture_print}};
    for (const b& x : buttons) {
        QPushButton* p = widgets::push_button(page, x.name, x.caption);
        // The print button carries its picture, no caption.
        if (QByteArray(x.name) == "mprint") widgets::show_picture(p, widgets::picture::print);
        row->addWidget(p);
        // Pictures are stored and removed by a user who may change items.
        if (QByteArray(x.name).startsWith("picture_save") || QByteArray(x.name).startsWith("picture_delete"))
            p->setEnabled(can_update());
        if (x.slot) {
            auto slot = x.slot;
            connect(p, &QPushButton::clicked, this,
                    [this, slot, p] { guarded(p->objectName(), [this, slot] { (this->*slot)(); }); });
        } else {
            // Magnify: the picture shown is fitted to the panel again.
            connect(p, &QPushButton::clicked, this, [this] {
                if (view_->is_displayed()) view_->set_fit(true);
            });
        }
    }
    v->addLayout(row);
}

// The pictures shown are those of the code in the code box.
QString stock_part::picture_code() const {
    return mnumber_->text().trimmed();
}

// Pictures are written only under the code of the stored item shown, unchanged in the code box:
// a picture saved for a code no item has yet, or for another item's code, would belong to none
// of the items shown.
bool stock_part::pictures_writable() const {
    const QString code = stored_code().trimmed();
    return !code.isEmpty() && code == picture_code();
}

bool stock_part::show_picture(int n) {
    record_pictures_store pics(store_->context(), item_pictures);
    const auto bytes = pics.picture(picture_code(), n);
    if (!bytes) return false;
    if (!view_->set_bytes(*bytes)) return false;
    picture_no_ = n;
    return true;
}

void stock_part::clear_view() {
    view_->clear();
}

void stock_part::put_picture(const QImage& image) {
    view_->set_image(image);
}

void stock_part::picture_next() {
    if (show_picture(picture_no_ + 1)) return;
    record_pictures_store pics(store_->context(), item_pictures);
    show_picture(pics.last_radif(picture_code()));
}

void stock_part::picture_previous() {
    show_picture(picture_no_ - 1);
}

void stock_part::picture_save() {
    if (!pictures_writable()) return;
    record_pictures_store pics(store_->context(), item_pictures);
    const bool as_new = active_prompts().yes_no(
        this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد "));
    if (!as_new && !view_->is_displayed()) {
        // No image in the view: the current picture is deleted and the gap closed.
        if (picture_no_ <= 0) return;
        pics.remove(stored_code(), picture_no_);
        --picture_no_;
        picture_next();
        return;
    }
    if (!view_->is_displayed()) return;  // nothing to store as a new picture
    // Stored as an uncompressed bitmap with an 8-bit palette, whatever form the chosen file had.
    const QByteArray bytes = widgets::indexed_bitmap(view_->stored_bytes());
    if (bytes.isEmpty()) return;
    if (as_new)
        picture_no_ = pics.add(stored_code(), bytes);
    else
        pics.replace(stored_code(), picture_no_, bytes);
    active_prompts().notice(this, stock_part_msg::saved);
}

void stock_part::picture_delete() {
    if (!pictures_writable() || !view_->is_displayed() || picture_no_ <= 0) return;
    if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "))) return;
    record_pictures_store pics(store_->context(), item_pictures);
    pics.remove(stored_code(), picture_no_);
    const int left = pics.count(stored_code());
    if (left < picture_no_) --picture_no_;
    if (left > 0) {
        --picture_no_;
        picture_next();
    } else {
        clear_view();
        picture_no_ = 0;
    }
    active_prompts().notice(this, stock_part_msg::deleted);
}

void stock_part::picture_choose() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
    if (path.isEmpty()) return;
    view_->load_file(path);
}

void stock_part::picture_scan() {
    library::scan_into(this, view_);
}

void stock_part::picture_print() {
    print_shown_picture(this, view_);
}

}  // namespace masterdata
