// The pictures tab of the cash screens: the pictures of the document shown, one at a time with
// a counter, brought in from a file (no scanner is reachable from this program), kept as a new
// picture or over the one shown, browsed, deleted with the later ones renumbered, and printed.
// Nothing passes through a temporary file: the viewer's picture is encoded in memory and bound as
// the row's bytes.

#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/refusal.h"
#include "library/user_prompts.h"
#include "platform/widgets/picture_panel.h"
#include "treasury/cash/cash_screen.h"

namespace treasury {

QWidget* cash_screen::build_picture_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    picture_view_ = new widgets::picture_panel(page);
    picture_view_->setObjectName(QStringLiteral("ImgEdit1"));
    v->addWidget(picture_view_, 1);
    picture_situation_ = new QLineEdit(page);
    picture_situation_->setObjectName(QStringLiteral("picture_situation"));
    picture_situation_->setReadOnly(true);
    auto* buttons = new QGridLayout;
    buttons->addWidget(picture_situation_, 0, 0);
    const std::pair<const char*, const char*> names[] = {
        {"mfind", "انتخاب"},           {"mclear", "پاك كن"},          {"mprint", "چاپ"},
        {"mzoom", "بزرگ نمايي"},       {"mscanner", "اسكنر"},         {"picture_save", "ذخيره تصوير"},
        {"picture_pre", "تصوير قبلي"}, {"picture_next", "تصوير بعدي"}, {"picture_delete", "حذف تصوير"}};
    int column = 1;
    for (const auto& [name, caption] : names) {
        auto* b = new QPushButton(QString::fromUtf8(caption), page);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b, 0, column++);
    }
    v->addLayout(buttons);
    auto on = [&](const char* name, auto work) {
        auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, name, work] { guarded(QString::fromLatin1(name), work); });
    };
    on("mfind", [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("تصاوير (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.gif)"));
        if (!path.isEmpty() && picture_view_->load_file(path)) picture_view_->set_fit(true);
    });
    on("mclear", [this] { picture_view_->clear(); });
    on("mzoom", [this] {
        if (picture_view_->is_displayed()) picture_view_->set_fit(true);
    });
    on("mscanner", [this] { active_prompts().notice(this, QStringLiteral(" اسكنر قابل دسترس نميباشد ")); });
    on("mprint", [this] {
        if (!picture_view_->is_displayed()) return;
        if (!active_prompts().yes_no(this, QStringLiteral("آيا شما مطمئن هستيد ؟ "))) return;
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (!picture_view_->print(&printer))
            active_prompts().notice(this, QStringLiteral(" امکان پرينت تصوير وجود ندارد "));
    });
    on("picture_save", [this] { save_picture(); });
    on("picture_next", [this] { step_picture(+1); });
    on("picture_pre", [this] { step_picture(-1); });
    on("picture_delete", [this] { delete_picture(); });
    return page;
}

void cash_screen::show_picture_counter() {
    picture_situation_->setText(picture_count_ == 0 ? QString()
                                                    : QString::number(picture_no_) + QStringLiteral(" از ") +
                                                          QString::number(picture_count_));
}

void cash_screen::load_pictures() {
    // The tab loads the pictures of a document other than the one it last loaded.
    const qint64 serial = mode() == screen_mode::shown ? identity_.serial : 0;
    if (serial == picture_serial_) return;
    picture_serial_ = serial;
    picture_view_->clear();
    picture_no_ = 0;
    picture_count_ = serial == 0 ? 0 : store().picture_count(kind_, serial);
    if (picture_count_ > 0 && picture_view_->set_bytes(store().picture(kind_, serial, 1))) picture_no_ = 1;
    show_picture_counter();
}

void cash_screen::step_picture(int by) {
    const int wanted = picture_no_ + by;
    if (wanted < 1 || wanted > picture_count_ || mode() != screen_mode::shown) return;
    // A picture that cannot be read leaves the viewer as it was.
    const QByteArray bytes = store().picture(kind_, identity_.serial, wanted);
    picture_situation_->setText(QString::number(wanted) + QStringLiteral(" از ") + QString::number(picture_count_));
    if (bytes.isEmpty() || !picture_view_->set_bytes(bytes)) return;
    picture_view_->set_fit(true);
    picture_no_ = wanted;
}

void cash_screen::save_picture() {
    // Pictures belong to a stored document: a new one is saved first.
    if (!picture_view_->is_displayed() || mode() != screen_mode::shown) return;
    cash_store s = store();
    int replace = -1;
    if (active_prompts().yes_no(
            this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ")))
        replace = 0;
    else if (active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق بر روي تصوير قبلي و حذف "
                                                          "تصوير قبلي كليد تاييد را بزنيد ")))
        replace = std::max(picture_no_, 1);
    if (replace >= 0) {
        picture_no_ = s.keep_picture(kind_, identity_, replace, picture_view_->encoded("PNG"), save_options());
        picture_serial_ = identity_.serial;
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    }
    picture_count_ = s.picture_count(kind_, identity_.serial);
    show_picture_counter();
}

void cash_screen::delete_picture() {
    if (mode() != screen_mode::shown || identity_.serial == 0 || !picture_view_->is_displayed() || picture_no_ == 0)
        return;
    if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
        return;
    cash_store s = store();
    s.remove_picture(kind_, identity_, picture_no_, save_options());
    picture_count_ = s.picture_count(kind_, identity_.serial);
    if (picture_count_ == 0) {
        picture_no_ = 0;
        picture_view_->clear();
        picture_situation_->setText(QStringLiteral(" 0 , 0 "));
    } else {
        // The picture now at the deleted one's place, or the new last one.
        const int at = std::min(picture_no_, picture_count_);
        picture_no_ = at - 1;
        step_picture(+1);
    }
    active_prompts().notice(this, QStringLiteral(" حذف شد "));
}

}  // namespace treasury
